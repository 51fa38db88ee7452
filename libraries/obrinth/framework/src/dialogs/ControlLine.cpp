// ControlLine: the corners, the colour and the line item.

#include "dialogs/ControlLine.h"

#include "dialogs/CastMemberDialog.h"
#include "dialogs/DialogItem.h"
#include "foundation/ConfigFile.h"

// Draws a filled rectangle given by two corners. Load checks the corners and turns them into a
// position and size, and AddTo passes these to the dialog, using _rect and not _pos.
ControlLine::ControlLine() : Control(CONTROL_LINE), _rect(0, 0, 0, 0), _color(255, 255, 255, 255) {}

bool ControlLine::Load(ConfigFile* cfg, const std::string& section)
{
    Control::Load(cfg, section);
    const FrPoint upperLeft = cfg->ValueAsPoint(section, "upperleft", FrPoint(0, 0));
    const FrPoint lowerRight = cfg->ValueAsPoint(section, "lowerright", FrPoint(0, 0));
    // Equal corners pass, so the smallest result is one pixel by one; that is also what a section
    // with neither key gives, at (0, 0).
    if (lowerRight.x < upperLeft.x)
        Fatal(__FILE__, __LINE__, "lowerright._x >= upperLeft._x", "lowerright");
    if (lowerRight.y < upperLeft.y)
        Fatal(__FILE__, __LINE__, "lowerright._y >= upperLeft._y", "lowerright");
    // The + 1 counts both end pixels: x from 10 to 19 is 10 wide. Values are narrowed to 16 bits,
    // so coordinates have to fit that range.
    _rect.Set(Sint16(upperLeft.x), Sint16(upperLeft.y), Sint16(lowerRight.x - upperLeft.x + 1),
              Sint16(lowerRight.y - upperLeft.y + 1));
    _color = cfg->ValueAsColor(section, "col", _color);
    return true;
}

void ControlLine::AddTo(CastMemberDialog* dialog)
{
    SetItem(dialog->AddLine(_rect.x, _rect.y, _rect.w, _rect.h, _color, 1));
}

int ControlLine::GetW()
{
    return _rect.w;
}
int ControlLine::GetH()
{
    return _rect.h;
}
