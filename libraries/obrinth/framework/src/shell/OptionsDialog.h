#pragma once
// OptionsDialog: the player's settings. A sounds slider and a music slider
// change the mixer volumes while they move (the sounds slider with its
// sample, the music slider with the menu music as a preview), a full-screen
// and a tooltips check box, the credits button and, when configured, a
// tell-a-friend button. A relaxed-mode check box of the layout (item 58)
// shows whether the game under way is a relaxed one; a click on it while a
// level is under way opens the game's relaxed-mode notice, and the box goes
// back to the game's mode (a game's mode is chosen when it starts). Settings go
// to game.cfg in memory at once and to disk on OK; the screen mode changes
// only on OK; Esc puts the full-screen setting back.
//
// Items: 1 OK (closes), 9 credits (stays open under them), 20 the version label, 50 sounds
// slider, 51 music slider, 53 full screen, 55 tell-a-friend, 57 tooltips,
// 58 relaxed mode. Dialogs: 10 tell-a-friend, 11 the mail confirmation.
//
// Ownership: the controls and the mail confirmation are the dialog's; the
// framework, the script, the settings and the readers are not owned and
// outlive it. The tell-a-friend dialog is the script's.

#include <string>

#include "dialogs/CastMemberDialogResizable.h"
#include "dialogs/ControlButton.h"
#include "dialogs/ControlCheckBox.h"
#include "dialogs/ControlLabel.h"
#include "dialogs/ControlSlider.h"

class AppScript;
class Channel;
class ConfigFileGame;
class ConfigFileHighDetailDialog;
class ConfigFileTellAFriendDialog;
class Framework;

class OptionsDialog : public CastMemberDialogResizable {
public:
    enum Item {
        kOkItem = 1,
        kCreditsItem = 9,
        kVersionItem = 20,
        kSoundsItem = 50,
        kMusicItem = 51,
        kFullScreenItem = 53,
        kTellAFriendItem = 55,
        kTooltipsItem = 57,
        kRelaxedItem = 58
    };
    enum SubDialog { kTellAFriendDialog = 10, kConfirmationDialog = 11, kRelaxedDialog = 15 };
    static constexpr int kConfirmationState = 100;
    static constexpr int kConfirmationDelayMs = 800;

    OptionsDialog(Framework* framework, AppScript* script, ConfigFileGame* settings, ConfigFile* cfg,
                  ConfigFileHighDetailDialog* highDetail, ConfigFileTellAFriendDialog* tellAFriend,
                  Cast* scene, int dialogId, DialogAttributes* attributes, DialogListener* listener);
    ~OptionsDialog() override;
    unsigned int NextDueTime(unsigned int now) override;

    void DoState(int state) override;
    bool EscKeyPressed() override;
    void SliderStart() override;
    void SliderStop() override;
    void DialogButtonClicked(int dialogId, int itemId, int how) override;
    using CastMemberDialogResizable::DialogItemSet;
    void DialogItemSet(int dialogId, int itemId, int value, bool on) override;
    using CastMemberDialogResizable::Init;
    void Init(ConfigFile* cfg, const std::string& section) override;

    // The mixer volume of a slider value 0..100 (100 gives 128).
    static int VolumeOfSlider(int value);
    // The slider value 0..100 of a stored volume 0..127 (127 gives 99).
    static int SliderOfVolume(int volume);

    bool Changed() const { return _changed; }
    int SavedFullScreen() const { return _savedFullScreen; }
    ConfigFileHighDetailDialog* GetHighDetailConfig() const { return _highDetailCfg; }
    CastMemberDialogResizable* GetConfirmation() const { return _confirmation; }

private:
    void StopPreviews();
    // The relaxed-mode box set to the mode of the game under way.
    void ShowRelaxedMode();
    void OpenTellAFriend();
    void SendTellAFriend();

    ConfigFile* _cfg;                           // not owned; the script's reader of cfg/doptions.cfg
    ConfigFileGame* _gameCfg;                   // not owned; the framework's settings
    ConfigFileHighDetailDialog* _highDetailCfg; // not owned; kept only
    Framework* _framework;                      // not owned; may be null in tests
    ControlCheckBox _fullScreenBox;
    ControlLabel _musicLabel;
    ControlSlider _musicSlider;
    bool _musicPreviewing = false;
    ControlButton _okButton;
    ControlButton _creditsButton;
    ControlLabel _optionsLabel;
    AppScript* _script; // not owned; the script outlives its dialogs
    bool _changed = false;
    ControlLabel _soundsLabel;
    ControlSlider _soundsSlider;
    Channel* _previewChannel = nullptr; // not owned; a mixer channel
    int _soundControlsMusic = 0;
    ControlButton _tellAFriendButton;
    ConfigFileTellAFriendDialog* _tellAFriendCfg; // not owned; the script's reader
    int _tellAFriendEnabled = 0;
    int _savedFullScreen = -1;
    CastMemberDialogResizable* _confirmation = nullptr; // owned; the mail confirmation
    ControlCheckBox _tooltipsBox;
    DialogItem* _soundsItem = nullptr; // not owned; one of the dialog's items
    DialogItem* _musicItem = nullptr;  // not owned; one of the dialog's items
};
