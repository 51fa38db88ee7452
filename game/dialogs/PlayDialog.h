#pragma once
// PlayDialog: the choice of game mode for a new game. A resizable dialog
// whose body comes from cfg/dplay.cfg and whose three buttons the dialog
// places itself: 48 the normal game (variant 1, [play] closeimg, Enter),
// 49 the relaxed game (variant 2, [play] clearimg), 50 close ([okbutton]
// img at [okbutton] pos, Esc). A mode sets the game variant and starts the
// game (the shell's state 13); with no player selected it stores the variant
// and opens the player-profile dialog (menu button 16) instead.
//
// The game controller's override of the shell's CreatePlayDialog() hook
// makes it, with dialog id 6.
//
// Ownership: the two mode pictures and the close picture are the dialog's.
// The framework, the script, the settings and the layout files are not
// owned; they outlive the dialog.

#include "dialogs/CastMemberDialogResizable.h"

class AppScript;
class ConfigFileGame;
class ConfigFileHighDetailDialog;
class ConfigFileTellAFriendDialog;
class Framework;

class PlayDialog : public CastMemberDialogResizable {
public:
    // Idle pacing: nothing clocked beyond the dialog's own work.
    unsigned int NextDueTime(unsigned int now) override { return DueTimeIfKind(now, typeid(PlayDialog)); }
    enum Button { kNormalButton = 48, kRelaxedButton = 49, kCloseButton = 50 };

    PlayDialog(Framework* framework, AppScript* script, ConfigFileGame* settings, ConfigFile* layout,
               ConfigFileHighDetailDialog* highDetail, ConfigFileTellAFriendDialog* tellAFriend, Cast* scene,
               int dialogId, DialogAttributes* attributes, DialogListener* listener);
    ~PlayDialog() override;

    void SliderStart() override {}
    void SliderStop() override {}
    void DialogButtonClicked(int dialogId, int itemId, int how) override;
    void DialogItemSet(int dialogId, int itemId, int value, bool committed) override;
    using CastMemberDialog::DialogItemSet;

private:
    Image* _normalPicture = nullptr;           // owned
    Image* _relaxedPicture = nullptr;          // owned
    Image* _closePicture = nullptr;            // owned
    ConfigFile* _layout;                       // not owned; the shell keeps it with its menu resources
    AppScript* _script;                        // not owned; may be null
    Framework* _framework;                     // not owned
    ConfigFileGame* _settings;                 // not owned
    ConfigFileHighDetailDialog* _highDetail;   // not owned
    ConfigFileTellAFriendDialog* _tellAFriend; // not owned
};
