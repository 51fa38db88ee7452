// The menu's Play button in the real game: the shell's start request with
// the game's play-mode dialog. Without a player the profiles open; a player
// without a save chooses the mode (the variant reaches the game, Close starts
// nothing); a player with a save, its scrambled twin included, resumes it
// without the dialog, also on a second start in the same run. Play pressed
// while the menu still fades in, before the game's loader has begun, still
// loads the game.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "TestSupport.h"
#include "controller/TheScript.h"
#include "dialogs/PlayDialog.h"
#include "foundation/ConfigFile.h"
#include "foundation/ConfigFilePlayers.h"
#include "game/controller/ControllerTestSupport.h"
#include "platform/Platform.h"
#include "sprites/CastMemberText.h"

using controllertest::ControllerFixture;
using controllertest::ScriptDouble;

namespace {

class PlayStart : public ControllerFixture {
protected:
    ScriptDouble* AtTheMenu()
    {
        ScriptDouble* script = Start("fullscreen=0\nallowloadingthread=0\nvorn_hack=777\n");
        EXPECT_TRUE(RunUntil(AppScript::SHELL_MENU_NEWS));
        return script;
    }
    // The dialog the Play button opened, past its fade-in.
    PlayDialog* ModeDialog()
    {
        auto* dialog = dynamic_cast<PlayDialog*>(_script->GetPlayDialog());
        if (dialog)
            Run(500);
        return dialog;
    }
    std::string SavePath() { return platform::GetApplicationSupportFolder() + "Ann.cfg"; }
};

TEST_F(PlayStart, WithoutAPlayerPlayOpensTheProfilesAndStartsNothing)
{
    ScriptDouble* script = AtTheMenu();
    script->ShowCredits(1);
    Run(100);
    EXPECT_NE(script->GetPlayAsDialog(), nullptr);
    EXPECT_EQ(script->GetPlayDialog(), nullptr);
    EXPECT_EQ(script->GetState(), AppScript::SHELL_MENU_NEWS);
}

struct ModeCase {
    int button;  // the play-mode dialog's button
    int variant; // the game variant the game starts with; -1 none
    bool starts; // the menu hands over to the game
};

class PlayModeChoice : public PlayStart, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(PlayModeChoice, APlayerWithoutASaveChoosesTheModeInTheDialog)
{
    const ModeCase c = GetParam();
    ScriptDouble* script = AtTheMenu();
    ChoosePlayer("Ann");
    script->ShowCredits(1);
    PlayDialog* dialog = ModeDialog();
    ASSERT_NE(dialog, nullptr) << "a new game asks for its mode";
    EXPECT_EQ(dialog->GetID(), AppScript::kPlayModeDialog);
    EXPECT_FALSE(script->ResumingSavedGame());
    // A click on the button, as the dialog takes it: commit, close, report.
    ASSERT_TRUE(dialog->ProcessDialogClosing(dialog->GetItemByID(c.button), 1));
    dialog->DetachDialog();
    dialog->DialogButtonClicked(dialog->GetID(), c.button, 1);
    Run(600);
    if (!c.starts) {
        EXPECT_EQ(script->GetState(), AppScript::SHELL_MENU_NEWS);
        EXPECT_EQ(script->Count(TheScript::APPSTATE_GAME_FIRST), 0);
        return;
    }
    ASSERT_TRUE(RunUntil(TheScript::APPSTATE_GAME_STORY));
    EXPECT_EQ(script->GetGameVariant(), c.variant);
    EXPECT_EQ(script->gameVariant, c.variant) << "the game reads the variant as it starts";
}

INSTANTIATE_TEST_SUITE_P(Buttons, PlayModeChoice,
                         ::testing::Values(ModeCase{PlayDialog::kNormalButton, 1, true},
                                           ModeCase{PlayDialog::kRelaxedButton, 2, true},
                                           ModeCase{PlayDialog::kCloseButton, -1, false}));

TEST_F(PlayStart, APlayerWithASaveResumesItWithoutTheDialogAlsoTheSecondTime)
{
    ScriptDouble* script = AtTheMenu();
    ChoosePlayer("Ann");
    // The save as the game writes it: its scrambled twin alone.
    testsupport::WriteFile(SavePath(), "[Main]\nLevel=1\nLevelState=1\nCurrentScreen=2\n");
    {
        ConfigFile twin(SavePath(), false, false, false, true, false, true);
    }
    if (ConfigFile::EncryptionOn())
        std::remove(SavePath().c_str());
    script->ShowCredits(1);
    EXPECT_EQ(script->GetPlayDialog(), nullptr);
    EXPECT_TRUE(script->ResumingSavedGame());
    ASSERT_TRUE(RunUntil(TheScript::APPSTATE_GAME_STORY));
    EXPECT_TRUE(script->ResumingSavedGame());

    // Back in the menu the greeting names the player, and Play resumes again.
    script->ChangeState(TheScript::APPSTATE_GAME_MENU_REQUEST);
    ASSERT_TRUE(RunUntil(AppScript::SHELL_MENU_NEWS));
    script->SetResumingSavedGame(false);
    script->ShowCredits(1);
    EXPECT_EQ(script->GetPlayDialog(), nullptr);
    EXPECT_TRUE(script->ResumingSavedGame()) << "the second start finds the same player's save";
    EXPECT_EQ(script->GetPlayerNameText()->GetText(), "Welcome Ann");
    EXPECT_EQ(_game->GetPlayerNameOnly(), "Ann");
}

TEST_F(PlayStart, AnotherPlayersSaveIsNotResumed)
{
    ScriptDouble* script = AtTheMenu();
    testsupport::WriteFile(platform::GetApplicationSupportFolder() + "Bob.cfg", "[Main]\nLevel=2\n");
    ChoosePlayer("Ann");
    script->ShowCredits(1);
    EXPECT_NE(script->GetPlayDialog(), nullptr);
    EXPECT_FALSE(script->ResumingSavedGame());
}

TEST_F(PlayStart, ASecondPressWhileTheMenuHandsOverStartsNothingMore)
{
    ScriptDouble* script = AtTheMenu();
    ChoosePlayer("Ann");
    ASSERT_TRUE(PressPlay());
    CastMemberDialog* answered = script->GetPlayDialog();
    ASSERT_TRUE(RunUntilEntered(AppScript::SHELL_MENU_TO_GAME));
    script->ShowCredits(1);
    EXPECT_EQ(script->GetPlayDialog(), answered) << "no second play-mode dialog";
    ASSERT_TRUE(RunUntil(TheScript::APPSTATE_GAME_STORY));
    EXPECT_EQ(script->Count(AppScript::SHELL_MENU_TO_GAME), 1);
}

TEST_F(PlayStart, PlayWhileTheMenuFadesInStillLoadsTheGame)
{
    ScriptDouble* script = Start("fullscreen=0\nallowloadingthread=1\nvorn_hack=777\n");
    // The menu's loader is done and the menu fades in; its loader of the
    // game's resources starts only once the fade-in ends.
    ASSERT_TRUE(RunUntil(AppScript::SHELL_MENU_ENTER));
    ASSERT_EQ(script->Count(AppScript::SHELL_LOAD_GAME), 0);
    ChoosePlayer("Ann");
    testsupport::WriteFile(SavePath(), "[Main]\nLevel=1\nLevelState=1\nCurrentScreen=2\n");
    script->ShowCredits(1);
    ASSERT_TRUE(script->ResumingSavedGame());
    ASSERT_TRUE(RunUntil(TheScript::APPSTATE_GAME_STORY)) << "state " << script->GetState();
    EXPECT_TRUE(script->gameResourcesLoaded);
    EXPECT_EQ(script->Count(AppScript::SHELL_LOAD_GAME), 0);
}

} // namespace
