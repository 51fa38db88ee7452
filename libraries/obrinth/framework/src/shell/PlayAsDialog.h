#pragma once
// PlayAsDialog: the player-profile dialog of the main menu. It lists the
// profiles of the player list and lets the player choose one, make a new one
// through the name entry (dialog 2, stacked over it) and delete one after the
// delete-player confirmation (dialog 3). It talks to the application script
// directly: the chosen player, a cancellation and a deleted player go to the
// script, and the two sub-dialogs live in the script's members.
//
// Rows: without an Add button row 0 is the "click here" row and player k is
// row k + 1; with one, player k is row k.
//
// Items: 1 OK (Enter), 2 Cancel (Esc), 3 Up, 4 Down, 5 list box, 50 slider,
// 51 Add, 100 Delete.
//
// Ownership: the script, the player list, the framework and the reader are
// not owned and outlive the dialog; the layout of the confirmation is owned.

#include <string>
#include <vector>

#include "dialogs/CastMemberDialogResizable.h"
#include "dialogs/ControlSlider.h"

class AppScript;
class ConfigFilePlayAsDialog;
class ConfigFilePlayers;
class DialogItem;
class Framework;

class PlayAsDialog : public CastMemberDialogResizable {
public:
    static constexpr int kOkId = 1;
    static constexpr int kCancelId = 2;
    static constexpr int kUpId = 3;
    static constexpr int kDownId = 4;
    static constexpr int kListId = 5;
    static constexpr int kSliderId = 50;
    static constexpr int kAddId = 51;
    static constexpr int kDeleteId = 100;
    static constexpr int kNameEntryDialog = 2;
    static constexpr int kConfirmDialog = 3;
    static constexpr Uint32 kDoubleClickMs = 500;

    PlayAsDialog(ConfigFilePlayers* players, ConfigFilePlayAsDialog* reader, AppScript* script, Cast* scene,
                 int id, DialogAttributes* attributes, Framework* framework, DialogListener* listener,
                 int value);
    ~PlayAsDialog() override;

    void Animate(unsigned int now) override;
    bool ValidateCloseDialog(int itemId) override;
    bool DelKeyPressed() override;
    bool ArrowKeyPressed(int key) override;
    void DialogButtonClicked(int dialogId, int itemId, int how) override;
    using CastMemberDialogResizable::DialogItemSet;
    void DialogItemSet(int dialogId, int itemId, int value, bool flag) override;

    virtual void DeletedPlayer(const std::string& name);
    virtual bool PlayerIsSelected() { return true; }
    // For a game's own profile dialog; nothing here.
    virtual void ScriptDeletedPlayer(const std::string& name) { (void)name; }
    virtual void SetUppercaseOnly(bool on) { _uppercaseOnly = on; }
    // The rows, the "click here" row included when there is one.
    virtual std::vector<std::string> GetNameList() { return _listBoxEntries; }

    DialogItem* GetDeleteButton() const { return _deleteButton; }
    DialogItem* GetAddButton() const { return _addButton; }
    bool HasPlayerRowSelected();

private:
    int PlayerRowCount();
    void SetDeleteActive(bool on);
    void OpenNameEntry();
    void AskToDelete();
    void NameEntryEnded(int itemId);
    void DeleteConfirmed();
    void ScrollToEnd();
    void ForgetSweepsKeys(const std::string& name);

    AppScript* _script;              // not owned; the script outlives its dialogs
    ConfigFilePlayers* _players;     // not owned; the script's player list
    Framework* _framework;           // not owned; may be null in tests
    ConfigFilePlayAsDialog* _config; // not owned; the script's reader
    ConfigFile* _deleteConfig;       // owned; the layout of the confirmation
    DialogItem* _deleteButton;       // not owned; one of the dialog's items
    int _deleteRow = -1;
    int _lastClickRow = -1;
    Uint32 _lastClickTime = 0;
    ControlSlider _slider;
    DialogItem* _addButton = nullptr; // not owned; one of the dialog's items, or null
    bool _autoOpenDone = false;
    bool _hasAddButton = false;
    bool _uppercaseOnly = false;
};
