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
#include "screens/search/CSearchScreen.h"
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

// A game left for the menu from a search (the search's own menu answer)
// leaves its search screen current in the game's scene; the next game's
// start, run while the menu's scene is current, destroys the cached screens.
// The screen leaves the game's scene and is deleted there, once: taken
// through the menu's scene as well, it waited in both, and the game's scene
// reached it after the menu's had deleted it.
TEST_F(ControllerFixture, ASearchScreenLeftForTheMenuIsDeletedOnceWhenTheNextGameStarts)
{
    ScriptDouble* script = Start("fullscreen=0\nallowloadingthread=0\nvorn_hack=777\n");
    ASSERT_TRUE(PlayFromMenu());
    script->SwitchToSearchScreen("BaseCamp", 1, false, false);
    for (int t = 0; t < 5000 && script->CurrentScreen != TheScript::SCREEN_SEARCH; t += 10)
        Run(10);
    Run(100);
    CSearchScreen* screen = script->searchScreen;
    ASSERT_NE(screen, nullptr);
    Cast* game = script->GetGameCast();
    Cast* menu = script->GetMenuCast();
    ASSERT_TRUE(game->Contains(screen));

    script->ChangeState(TheScript::APPSTATE_GAME_MENU_REQUEST);
    ASSERT_TRUE(RunUntil(AppScript::SHELL_MENU_NEWS));
    ASSERT_EQ(Primary()->GetCast(), menu);
    ASSERT_TRUE(game->Contains(screen)) << "nothing took the screen down on the way to the menu";

    script->RefreshForNewGame(); // what the Play button's start does first
    EXPECT_TRUE(script->searchScreenCache.empty());
    EXPECT_FALSE(menu->RemovedMembersContains(screen)) << "the menu's scene never holds the screen";
    EXPECT_TRUE(game->RemovedMembersContains(screen)) << "the game's scene deletes it at its cycle's end";

    ASSERT_TRUE(PressPlay());
    ASSERT_TRUE(RunUntil(TheScript::APPSTATE_GAME_STORY));
    Run(200);
    EXPECT_FALSE(game->RemovedMembersContains(screen));
}
