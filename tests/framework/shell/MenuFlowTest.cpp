// One run of the menu through the shell's frames, as a player makes it: a
// new player, Play, the game's first state, Esc back to the menu (state 18
// with the lock, as the game does it), Quit, and the program's exit code 0.
#include "framework/shell/ShellTestSupport.h"

#include "app/Application.h"
#include "dialogs/EnterNameDialog.h"
#include "foundation/ConfigFilePlayers.h"
#include "shell/PlayAsDialog.h"
#include "sprites/CastMemberText.h"

using shelltest::ShellFixture;
using State = AppScript::ShellState;

namespace {

TEST_F(ShellFixture, ANewPlayerPlaysReturnsToTheMenuAndQuitsWithZero)
{
    Start("fullscreen=0\nallowloadingthread=0\n");
    ASSERT_TRUE(RunUntil(State::SHELL_MENU_NEWS));

    // Play without a player opens the profiles, whose name entry opens by itself.
    _script->ButtonClicked(AppScript::kCreditsButton, 1);
    Run(800);
    auto* profiles = dynamic_cast<PlayAsDialog*>(_script->GetPlayAsDialog());
    ASSERT_NE(profiles, nullptr);
    auto* entry = dynamic_cast<EnterNameDialog*>(_script->GetEnterNameDialog());
    ASSERT_NE(entry, nullptr);
    entry->SetTextInputString("Ann");
    // Each OK leaves the scene before its click is handled, as a click on
    // it does.
    entry->DetachDialog();
    profiles->DialogButtonClicked(PlayAsDialog::kNameEntryDialog, 1, 1);
    Run(500);
    ASSERT_TRUE(profiles->ValidateCloseDialog(PlayAsDialog::kOkId));
    profiles->DetachDialog();
    profiles->DialogButtonClicked(AppScript::kPlayAsDialog, PlayAsDialog::kOkId, 1);
    EXPECT_EQ(_script->GetPlayerNameText()->GetText(), "Welcome Ann");

    // The start resumes by itself once a player is chosen: no save and no
    // play-mode dialog in the shell alone, so the game starts.
    ASSERT_TRUE(RunUntilEntered(AppScript::SHELL_GAME_FIRST, 5000));
    EXPECT_EQ(_script->inits, 1);
    EXPECT_EQ(Primary()->GetCast(), _script->GetGameCast());

    // Esc in the game: back to the menu.
    _script->ChangeState(State::SHELL_GAME_TO_MENU, 50);
    _script->ChangeStateLock(true);
    ASSERT_TRUE(RunUntil(State::SHELL_MENU_NEWS, 10000));
    EXPECT_EQ(_script->destroys, 1);
    EXPECT_EQ(Primary()->GetCast(), _script->GetMenuCast());
    EXPECT_EQ(_script->menuBuilds, 1) << "the menu is not built twice";

    // Quit: the quit states end the program with 0.
    _script->ButtonClicked(AppScript::kQuitButton, 1);
    for (int i = 0; i < 500 && !Application::IsQuitting(); ++i)
        Run(10);
    EXPECT_TRUE(Application::IsQuitting());
    EXPECT_EQ(Application::GetQuitCode(), 0);
    EXPECT_EQ(_script->GetPlayers()->GetCurrentPlayer(), "Ann");
}

} // namespace
