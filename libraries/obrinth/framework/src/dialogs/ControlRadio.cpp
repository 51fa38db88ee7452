// ControlRadio: the sub id and the radio-button item.

#include "dialogs/ControlRadio.h"

#include "dialogs/CastMemberDialog.h"
#include "dialogs/DialogItem.h"
#include "foundation/ConfigFile.h"

// Adds a sub id to the check box and makes a radio-button item instead; loading of picture and
// label is left to ControlCheckBox.
ControlRadio::ControlRadio() : ControlRadio(CONTROL_RADIO) {}

ControlRadio::ControlRadio(int kind) : ControlCheckBox(kind), _reportAtOnce(true), _subId(0) {}

bool ControlRadio::Load(ConfigFile* cfg, const std::string& section)
{
    _subId = Number(cfg, section, "subid", _subId);
    return ControlCheckBox::Load(cfg, section);
}

void ControlRadio::AddTo(CastMemberDialog* dialog)
{
    // Passes _reportAtOnce, not the _immediateAction that ControlCheckBox::Load reads, so the
    // section's "immediateaction" key does not reach the item.
    AddTo(dialog, _id, _subId, _state, _reportAtOnce);
}

void ControlRadio::AddTo(CastMemberDialog* dialog, int id, int subId, bool on, bool immediateAction)
{
    _id = id;
    _subId = subId;
    DialogItem* item = dialog->AddRadioButton(_text, _pos.x, _pos.y, _id, _subId, on, _color, _font,
                                              immediateAction, _image);
    if (!item) {
        NoItem("radio button");
        return;
    }
    FinishTextItem(item);
}
