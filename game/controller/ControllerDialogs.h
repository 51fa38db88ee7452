#pragma once
// ControllerDialogs: the controller's own dialogs and their layouts: the
// pause menu (cfg/menudialog.cfg), the questions (cfg/popup.cfg), the quit
// dialog (cfg/dquit.cfg), the high-score table with its scores file, and the
// game's credits with their reader. The last dialog of each kind stays until
// the next one or the end; a dialog is deleted through its scene while in
// one, and before the layout or the scores it shows. The controller shows
// them (TheScriptDialogs.cpp) and owns this holder; the layouts are read on
// the shell's loading thread, everything else is the main thread's.

#include <memory>

class CastMemberDialog;
class CDKMessagePopup;
class ConfigFile;
class MenuDialog;
class QuitDialog;
class TheHighScoresConfigFile;
class TheHighScoresDialog;

struct ControllerDialogs {
    // Their ids, which their answers reach the controller with.
    enum Id {
        kQuitDialog = 4,
        kHighScoresDialog = 12,
        kPauseMenuDialog = 100,
        kQuitQuestion = 101,
        kNewGameQuestion = 102,
        kMainMenuQuestion = 103,
        kClearScoresQuestion = 104
    };

    ControllerDialogs() = default;
    ControllerDialogs(const ControllerDialogs&) = delete;
    ControllerDialogs& operator=(const ControllerDialogs&) = delete;
    ~ControllerDialogs();

    // Deletes a dialog that is replaced: out of its scene's dialog slot at
    // once (the deletion itself waits for the end of the frame, and the new
    // dialog must find the slot free), then through its scene or directly.
    static void DropShown(CastMemberDialog*& dialog);
    // The same for one of the controller's own dialogs, which hears nothing
    // more from it.
    template <typename Dialog> static void DropOwn(Dialog*& dialog)
    {
        if (!dialog)
            return;
        dialog->SetListener(nullptr);
        CastMemberDialog* shown = dialog;
        dialog = nullptr;
        DropShown(shown);
    }
    // The pause menu, the question, the quit dialog and the table's dialog.
    void DropAll();
    // The table's dialog, then the table.
    void DropHighScores();

    MenuDialog* menuPopup = nullptr;
    CDKMessagePopup* messagePopup = nullptr;
    QuitDialog* quitDialog = nullptr;
    TheHighScoresDialog* highScoresDialog = nullptr;
    TheHighScoresConfigFile* highScores = nullptr; // made on first use, outlives its dialog
    int highScoreRank = 11;                        // the rank the table shows lit (11: none)
    std::unique_ptr<ConfigFile> creditsLayout;     // a TheCreditsConfigFile, made on first use
    CastMemberDialog* creditsDialog = nullptr;     // the credits shown last
    ConfigFile* menuDialogConfig = nullptr;
    ConfigFile* popupConfig = nullptr;
    ConfigFile* quitConfig = nullptr;
};
