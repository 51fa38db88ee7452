// QuitDialog: the buttons, the Enter key and quitting.

#include "dialogs/QuitDialog.h"

#include "app/Application.h"
#include "dialogs/DialogSound.h"

// Asks for confirmation before the program ends: the constructor loads each button from the layout
// and then adds it, and only an OK click carrying this dialog's own id reaches the quit call.
// Enter takes a separate path that never gets there.
QuitDialog::QuitDialog(Framework* framework, AppScript* script, ConfigFile* layout, Cast* scene, int dialogId,
                       DialogAttributes* attributes, DialogListener* listener)
    : CastMemberDialogResizable(layout, scene, dialogId, attributes, listener, 0, true),
      _layout(layout),
      _framework(framework),
      _script(script)
{
    SetName("QuitDialog");
    _okButton.Load(layout, "okbutton");
    _okButton.AddTo(this, kOkButton, 1);
    _cancelButton.Load(layout, "cancelbutton");
    _cancelButton.AddTo(this, kCancelButton, 2);
}

bool QuitDialog::EnterKeyPressed()
{
    DialogSound::Play("AU_DIALOG_SELECT");
    DoState(2);
    return true;
}

void QuitDialog::DialogButtonClicked(int dialogId, int itemId, int /*how*/)
{
    DialogSound::Play("AU_DIALOG_SELECT");
    // Cancel fails this test, so here it only makes the sound.
    if (dialogId == GetID() && itemId == kOkButton)
        Application::Quit(0);
}

void QuitDialog::DialogItemSet(int /*dialogId*/, int /*itemId*/, int /*value*/, bool /*committed*/) {}
