// The main menu of the real game as a player meets it: the greeting names
// the current player after every way back from a game, and the menu's
// extra Credits button shows the game's credits over the menu and gives the
// menu back when they close.

#include <gtest/gtest.h>

#include <string>

#include "TestSupport.h"
#include "controller/TheScript.h"
#include "dialogs/TheCreditsDialog.h"
#include "game/controller/ControllerTestSupport.h"
#include "scene/Cast.h"
#include "sprites/CastMemberButton.h"
#include "sprites/CastMemberText.h"

using controllertest::ControllerFixture;
using controllertest::ScriptDouble;

namespace {

enum class Leave { MenuRequest, FinishedGame };

class MenuReturn : public ControllerFixture, public ::testing::WithParamInterface<Leave> {
protected:
    void LeaveGame(ScriptDouble* script)
    {
        if (GetParam() == Leave::MenuRequest)
            script->ChangeState(TheScript::APPSTATE_GAME_MENU_REQUEST); // Esc's main-menu answer
        else
            script->ReturnToMainMenu(); // the end of the story
    }
};

TEST_P(MenuReturn, TheGreetingNamesThePlayerEachTimeTheMenuComesBack)
{
    ScriptDouble* script = Start("fullscreen=0\nallowloadingthread=0\nvorn_hack=777\n");
    ASSERT_TRUE(PlayFromMenu());
    for (int round = 1; round <= 2; ++round) {
        LeaveGame(script);
        ASSERT_TRUE(RunUntil(AppScript::SHELL_MENU_NEWS)) << "round " << round;
        // Before anything is pressed in the menu.
        ASSERT_NE(script->GetPlayerNameText(), nullptr);
        EXPECT_EQ(script->GetPlayerNameText()->GetText(), "Welcome Ann") << "round " << round;
        if (round == 1) {
            ASSERT_TRUE(PressPlay());
            ASSERT_TRUE(RunUntil(TheScript::APPSTATE_GAME_STORY));
        }
    }
    EXPECT_EQ(_game->GetPlayerNameOnly(), "Ann");
}

INSTANTIATE_TEST_SUITE_P(Ways, MenuReturn, ::testing::Values(Leave::MenuRequest, Leave::FinishedGame));

TEST_F(ControllerFixture, TheMenusCreditsButtonShowsTheGamesCreditsAndTheMenuComesBack)
{
    ScriptDouble* script = Start("fullscreen=0\nallowloadingthread=0\n");
    ASSERT_TRUE(RunUntil(AppScript::SHELL_MENU_NEWS));
    Run(1000); // the menu has faded in
    CastMemberButton* button = nullptr;
    for (CastMemberButton* extra : script->GetExtraButtons())
        if (extra->GetID() == TheScript::kGameCreditsButton)
            button = extra;
    ASSERT_NE(button, nullptr) << "menu.cfg ships the credits as an extra button";
    EXPECT_TRUE(button->IsVisible());
    Cast* menu = Primary()->GetCast();
    EXPECT_TRUE(menu->Contains(button));

    // A press and release over the button, as the pointer gives them to the menu.
    const int x = button->GetX() + button->GetW() / 2;
    const int y = button->GetY() + button->GetH() / 2;
    Primary()->MouseMove(x, y);
    Primary()->MouseDown(x, y, 1);
    Run(20);
    Primary()->MouseUp(x, y, 1);
    Run(300);
    auto* credits = dynamic_cast<TheCreditsDialog*>(script->credits.dialog);
    ASSERT_NE(credits, nullptr) << "the click reached the game's credits";
    EXPECT_TRUE(menu->Contains(credits));
    EXPECT_EQ(script->GetState(), AppScript::SHELL_MENU_NEWS);

    credits->EscKeyPressed();
    Run(500);
    EXPECT_FALSE(menu->Contains(credits) && credits->IsVisible()) << "Esc closes the credits";
    EXPECT_EQ(Primary()->GetCast(), menu) << "the menu is shown again";
    EXPECT_EQ(script->GetState(), AppScript::SHELL_MENU_NEWS);
}

} // namespace
