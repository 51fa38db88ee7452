#include "controller/ControllerDialogs.h"

#include "controller/CDKMessagePopup.h"
#include "dialogs/MenuDialog.h"
#include "dialogs/QuitDialog.h"
#include "dialogs/TheHighScoresConfigFile.h"
#include "dialogs/TheHighScoresDialog.h"
#include "foundation/ConfigFile.h"
#include "scene/Cast.h"
#include "shell/AppScript.h"

ControllerDialogs::~ControllerDialogs()
{
    DropAll();
    if (creditsDialog) {
        // The scene may be gone through before its next cycle: the dialog
        // leaves it now, and its deletion takes it off the list of sprites
        // that left.
        creditsDialog->SetCast(nullptr);
        delete creditsDialog;
        creditsDialog = nullptr;
    }
    creditsLayout.reset();
    delete highScores;
    delete menuDialogConfig;
    delete popupConfig;
    delete quitConfig;
}

void ControllerDialogs::DropShown(CastMemberDialog*& dialog)
{
    if (!dialog)
        return;
    Cast::ForgetDialogEverywhere(dialog);
    AppScript::DropDialog(dialog);
}

void ControllerDialogs::DropAll()
{
    DropOwn(menuPopup);
    DropOwn(messagePopup);
    DropOwn(quitDialog);
    DropOwn(highScoresDialog);
}

void ControllerDialogs::DropHighScores()
{
    DropOwn(highScoresDialog);
    delete highScores;
    highScores = nullptr;
}
