// ControlButton: the picture, the button keys and the button item.

#include "dialogs/ControlButton.h"

#include "dialogs/CastMemberDialog.h"
#include "dialogs/DialogItem.h"
#include "foundation/ConfigFile.h"
#include "media/Image.h"

// Loads a push button's picture and keys, then places it in a dialog as a button item. The short
// AddTo forwards the loaded id and exit code to the long one, so both ways of adding end in the
// same virtual method. The control's size comes from the item, so it is known only after adding.
ControlButton::ControlButton()
    : Control(CONTROL_BUTTON),
      _enter(false),
      _esc(false),
      _exitCode(1),
      _image(nullptr),
      _immediateAction(true)
{}

ControlButton::~ControlButton()
{
    delete _image;
}

bool ControlButton::Load(ConfigFile* cfg, const std::string& section)
{
    Control::Load(cfg, section);
    _image = LoadPicture(cfg, _image, section, "imgname", "img", Switch(cfg, section, "perpixel", false));
    _immediateAction = Switch(cfg, section, "immediateaction", _immediateAction);
    _exitCode = Number(cfg, section, "exitcode", _exitCode);
    _enabled = Switch(cfg, section, "enabled", _enabled);
    _enter = Switch(cfg, section, "enter", _enter);
    _esc = Switch(cfg, section, "esc", _esc);
    _sound = std::string(cfg->Value(section, "sound", _sound));
    return _image != nullptr;
}

void ControlButton::AddTo(CastMemberDialog* dialog)
{
    AddTo(dialog, _id, _exitCode);
}

void ControlButton::AddTo(CastMemberDialog* dialog, int id, int exitCode)
{
    // Stored before the item is made, so the getters report the values last asked for even if the
    // dialog returns no item.
    _id = id;
    _exitCode = exitCode;
    DialogItem* item = dialog->AddButton(_image, _pos.x, _pos.y, _id, exitCode);
    if (!item) {
        NoItem("button");
        return;
    }
    SetItem(item);
    // The key roles need a real item, so they are assigned only after the null check.
    if (_enter)
        dialog->SetEnterKeyItem(item);
    if (_esc)
        dialog->SetEscKeyItem(item);
}

int ControlButton::GetW()
{
    return _item ? _item->GetFrameWidth() : 0;
}
int ControlButton::GetH()
{
    return _item ? _item->GetFrameHeight() : 0;
}
