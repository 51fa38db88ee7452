// The coin place's flash (see COINPARTICLECastMemberImage.h).
#include "hud/COINPARTICLECastMemberImage.h"

#include "hud/CLeftPanel.h"

// Puts a flash into the scene taken from owner, which therefore must not be null.
COINPARTICLECastMemberImage::COINPARTICLECastMemberImage(CLeftPanel* owner, int priority,
                                                         const std::string& key, int x, int y)
    : CastMemberImage(owner->GetScene(), key, x, y, priority, false), panel(owner)
{
    SetName("COINPARTICLECastMemberImage");
}

void COINPARTICLECastMemberImage::OnLooped()
{
    // Hidden, not deleted, so the panel can play the same sprite again.
    Hide();
}
