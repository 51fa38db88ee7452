/*
 * Turns a release on the box into a flip of the screen's tool-tips switch and of the shown frame.
 */
#include "screens/search/SCheckBoxClass.h"

#include "screens/search/CSearchScreen.h"

SCheckBoxClass::SCheckBoxClass(CSearchScreen* owner, Cast* scene, const std::string& imageKey, int x, int y,
                               int priority)
    : CastMemberImage(scene, imageKey, x, y, priority, false), screen(owner)
{
    SetName("SCheckBoxClass");
    SetFrame(0, 0);
    AllowInput(true);
}

bool SCheckBoxClass::MouseUp(int /*x*/, int /*y*/, int /*button*/)
{
    screen->ToggleToolTips();
    // Frame 0 becomes 1, and 1 wraps back to 0.
    SetFrame((GetFrame() + 1) % 2, 0);
    return true;
}
