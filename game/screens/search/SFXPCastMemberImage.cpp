/*
 * Plays a particle's frames once and then takes it out of the scene, keeping the screen's particle
 * list free of dead pointers.
 */
#include "screens/search/SFXPCastMemberImage.h"

#include "screens/search/CSearchScreen.h"

SFXPCastMemberImage::SFXPCastMemberImage(CSearchScreen* owner, int priority, const std::string& imageKey,
                                         int x, int y)
    : CastMemberImage(owner->GetScreenCast(), imageKey, x, y, priority, false), screen(owner)
{
    SetName("SFXPCastMemberImage");
}

SFXPCastMemberImage::SFXPCastMemberImage() = default;

SFXPCastMemberImage::~SFXPCastMemberImage()
{
    if (screen)
        screen->RemoveFromParticles(this);
}

void SFXPCastMemberImage::OnLooped()
{
    if (screen)
        screen->RemoveFromParticles(this);
    // Cleared so that the destructor doesn't ask for a second removal.
    screen = nullptr;
    passDone = true;
    SetCast(nullptr);
}

CastMemberImage* SFXPCastMemberImage::SetFrame(int frame, int row)
{
    // Once the pass is over the frame stays as it is, so a late frame change can't restart the
    // picture.
    if (passDone)
        return this;
    return CastMemberImage::SetFrame(frame, row);
}
