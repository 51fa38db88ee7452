/*
 * Turns a mouse release on the box into a flip of its owner's switch, then a frame change.
 */
#include "screens/match3/MCheckBoxClass.h"

#include "screens/match3/Match3Host.h"

MCheckBoxClass::MCheckBoxClass(Match3Host* owner, const std::string& imageKey, int x, int y, int priority)
    : CastMemberImage(owner->GameCast(), imageKey, x, y, priority, false), screen(owner)
{
    AllowInput(true);
}

MCheckBoxClass::~MCheckBoxClass() = default;

bool MCheckBoxClass::MouseUp(int x, int y, int button)
{
    (void)x;
    (void)y;
    (void)button;
    screen->ToggleToolTips();
    // With two frames, 0 becomes 1 and 1 becomes 0.
    if (GetNumFrames() > 1)
        SetFrame((GetFrame() + 1) % 2, 0);
    return true;
}
