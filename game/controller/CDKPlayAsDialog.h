#pragma once
// CDKPlayAsDialog: the game's player-profile dialog, the framework's
// PlayAsDialog with the game's manners: Enter and Delete do nothing (a
// player is chosen and deleted only by clicking), picking a line of the list
// plays the select sound, the arrows draw with their colour key, and the
// delete button is shown only while the list holds a name to delete: as the
// dialog opens and after the arrows, the delete button itself, an added
// player or an answered delete question; any other button hides it. A
// deleted player's save files go with the profile.
//
// Ownership: as PlayAsDialog's; the dialog never has a listener of its own
// (it talks to the controller directly).

#include <string>

#include "shell/PlayAsDialog.h"

class TheScript;

class CDKPlayAsDialog : public PlayAsDialog {
public:
    CDKPlayAsDialog(ConfigFilePlayers* players, ConfigFilePlayAsDialog* layout, AppScript* script,
                    Cast* scene, int id, DialogAttributes* attributes, Framework* framework,
                    DialogListener* listener);
    ~CDKPlayAsDialog() override = default;

    bool EnterKeyPressed() override;
    bool DelKeyPressed() override;
    void DialogButtonClicked(int dialogId, int itemId, int how) override;
    using PlayAsDialog::DialogItemSet;
    void DialogItemSet(int dialogId, int itemId, int value, bool flag) override;
    void ScriptDeletedPlayer(const std::string& name) override;

    // The player names the list shows (its "click here" row not counted).
    int NameCount();

private:
    void ShowDeleteButton(bool show);

    TheScript* _controller; // not owned; the controller outlives its dialogs (null for another script)
};
