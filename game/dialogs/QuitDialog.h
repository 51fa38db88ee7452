#pragma once
// QuitDialog: asks the player to confirm leaving the program. A resizable
// dialog laid out from cfg/dquit.cfg: OK (1, commits) quits with code 0;
// Cancel (2, reverts) and the Enter key only close it. Every answer plays
// the select sound.
//
// Ownership: the framework, the script and the layout file are not owned;
// they outlive the dialog. The button controls are members.

#include "dialogs/CastMemberDialogResizable.h"
#include "dialogs/ControlButton.h"

class AppScript;
class Framework;

class QuitDialog : public CastMemberDialogResizable {
public:
    // Idle pacing: nothing clocked beyond the dialog's own work.
    unsigned int NextDueTime(unsigned int now) override { return DueTimeIfKind(now, typeid(QuitDialog)); }
    enum Button { kOkButton = 1, kCancelButton = 2 };

    QuitDialog(Framework* framework, AppScript* script, ConfigFile* layout, Cast* scene, int dialogId,
               DialogAttributes* attributes, DialogListener* listener);
    ~QuitDialog() override = default;

    // Closes the dialog at once, as a time-out would; never quits.
    bool EnterKeyPressed() override;
    void DialogButtonClicked(int dialogId, int itemId, int how) override;
    void DialogItemSet(int dialogId, int itemId, int value, bool committed) override;
    using CastMemberDialog::DialogItemSet;

private:
    ConfigFile* _layout;   // not owned; the controller keeps it with its menu resources
    Framework* _framework; // not owned
    ControlButton _okButton;
    ControlButton _cancelButton;
    AppScript* _script; // not owned
};
