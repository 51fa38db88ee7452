/*
 * On the release of any mouse button, has the screen toggle the tool tips, then turns the box's
 * own frame from 0 to 1 or back.
 */
#include "screens/board/ECheckBoxClass.h"

#include "screens/board/CEarlyZovorBoardScreen.h"

ECheckBoxClass::ECheckBoxClass(CEarlyZovorBoardScreen* screen, const std::string& key, int x, int y,
                               int priority)
    : CastMemberImage(screen->GetCast(), key, x, y, priority, false), _screen(screen)
{
    SetName("ECheckBoxClass");
    AllowInput(true);
    SetFrame(0, 0);
}

bool ECheckBoxClass::MouseUp(int /*x*/, int /*y*/, int /*button*/)
{
    _screen->ToggleToolTips();
    SetFrame((GetFrame() + 1) % 2, 0);
    return true;
}
