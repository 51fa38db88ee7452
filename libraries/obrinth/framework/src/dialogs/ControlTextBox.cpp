// ControlTextBox: the text-box item.

#include "dialogs/ControlTextBox.h"

#include "dialogs/CastMemberDialog.h"
#include "dialogs/DialogItem.h"

namespace {

constexpr int kTopJustify = 4;

} // namespace

ControlTextBox::ControlTextBox() : ControlLabel(CONTROL_TEXTBOX) {}

bool ControlTextBox::Load(ConfigFile* cfg, const std::string& section)
{
    return ControlLabel::Load(cfg, section);
}

void ControlTextBox::AddTo(CastMemberDialog* dialog)
{
    // The font is required and is checked before the item is made, since the text cannot be
    // measured or drawn without one.
    if (!_font)
        Fatal(__FILE__, __LINE__, "_font", "font");
    DialogItem* item =
        dialog->AddTextBox(_text, _pos.x, _pos.y, _color, _font, _justify, _dim, kTopJustify, _id);
    if (!item) {
        NoItem("text box");
        return;
    }
    FinishTextItem(item);
}

// Width and height come from the created item, not from "dim", so both are 0 until AddTo has
// succeeded.
int ControlTextBox::GetW()
{
    return _item ? _item->GetFrameWidth() : 0;
}
int ControlTextBox::GetH()
{
    return _item ? _item->GetFrameHeight() : 0;
}
