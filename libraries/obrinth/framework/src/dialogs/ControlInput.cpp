// ControlInput: the box keys and the text-input item.

#include "dialogs/ControlInput.h"

#include "dialogs/CastMemberDialog.h"
#include "dialogs/DialogItem.h"
#include "foundation/ConfigFile.h"

namespace {

// Turns a section into a text-input item: Load reads the box's own keys and then the label's, and
// AddTo hands text, box size, colours and limits to the dialog.
constexpr int kDefaultInputId = 6;

} // namespace

ControlInput::ControlInput()
    : ControlLabel(CONTROL_INPUT), _backColor(0, 0, 0, 255), _limit(12), _alphaNumeric(true)
{
    // _id is a base class member, so it cannot stand in the initialiser list.
    _id = kDefaultInputId;
}

bool ControlInput::Load(ConfigFile* cfg, const std::string& section)
{
    _backColor = cfg->ValueAsColor(section, "backcol", _backColor);
    _limit = Number(cfg, section, "limit", _limit);
    _alphaNumeric = Switch(cfg, section, "alphanumeric", _alphaNumeric);
    return ControlLabel::Load(cfg, section);
}

void ControlInput::AddTo(CastMemberDialog* dialog)
{
    AddTo(dialog, _id);
}

void ControlInput::AddTo(CastMemberDialog* dialog, int id)
{
    _id = id;
    // The call gets copies, so the control's own colours stay as loaded.
    Color text = _color;
    Color back = _backColor;
    DialogItem* item = dialog->AddTextInput(_text, _pos.x, _pos.y, _dim.w, _dim.h, _id, _font, text, back,
                                            _limit, _alphaNumeric, 0);
    if (!item) {
        NoItem("text input");
        return;
    }
    SetItem(item);
}

// The box keeps its configured size whatever the text, and reports it even before an item exists.
int ControlInput::GetW()
{
    return _dim.w;
}
int ControlInput::GetH()
{
    return _dim.h;
}
