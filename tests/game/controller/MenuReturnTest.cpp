// The main menu of the real game as a player meets it: the greeting names
// the current player after every way back from a game, the story's end
// leaves for the menu as the main-menu answer does, and the menu's extra
// Credits button shows the game's credits over the menu and gives the menu
// back when they close. A game left while its screen switch's cover still
// fades leaves a menu whose Play works.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "controller/MyFadeOutCastMemberImage.h"
#include "controller/TheScript.h"
#include "dialogs/TheCreditsDialog.h"
#include "dialogs/TheHighScoresDialog.h"
#include "game/controller/ControllerTestSupport.h"
#include "game/controller/PlayerHands.h"
#include "scene/AnimationManager.h"
#include "scene/Cast.h"
#include "screens/match3/CMatch3.h"
#include "screens/search/CSearchScreen.h"
#include "sprites/CastMemberButton.h"
#include "sprites/CastMemberText.h"
#include "state/CDKGameStateData.h"
#include "state/StorylineConfigFile.h"

using controllertest::ControllerFixture;
using controllertest::ScriptDouble;

namespace {

enum class Leave { MenuRequest, FinishedGame };

// The story's last step: the level past the storyline's last one.
void PastTheLastLevel(ScriptDouble* script)
{
    script->gameState->Level = -1;
    script->gameState->GoNextStoryStep();
}

class MenuReturn : public ControllerFixture, public ::testing::WithParamInterface<Leave> {
protected:
    void LeaveGame(ScriptDouble* script)
    {
        if (GetParam() == Leave::MenuRequest)
            script->ChangeState(TheScript::APPSTATE_GAME_MENU_REQUEST); // Esc's main-menu answer
        else
            PastTheLastLevel(script); // the end of the story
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

// Another request of a state, made in the frame in which the story ends,
// after the screens have had their turn and before the controller has his.
class CompetingRequest : public Timer {
public:
    explicit CompetingRequest(ScriptDouble* script) : _script(script) {}
    void Tick(uint32_t /*frameTime*/) override
    {
        if (made || _script->GetNextState() != TheScript::APPSTATE_GAME_MENU_REQUEST)
            return;
        made = true;
        leaving = _script->leavingGame;
        _script->ChangeState(TheScript::APPSTATE_GAME_STORY);
    }
    bool made = false;
    bool leaving = false;

private:
    ScriptDouble* _script; // not owned; the test's game outlives the timer
};

// The story's end as the player meets it: the high-score table shown after
// the last level, closed with its close button. The game leaves as the
// main-menu question's Yes leaves it, with the state held until the menu
// request is entered, and the menu's music.
TEST_F(ControllerFixture, TheStorysEndLeavesForTheMenuAsTheMainMenuAnswerDoes)
{
    ScriptDouble* script = Start("fullscreen=0\nallowloadingthread=0\nvorn_hack=777\n");
    ASSERT_TRUE(PlayFromMenu());
    script->gameState->Level = StorylineConfigFile().LevelsCount();
    script->SwitchToZelmoraScreenFinal();
    CMatch3* board = script->match3Screen;
    ASSERT_NE(board, nullptr);
    board->finalCountdown = 1; // the congratulation's length is the board's own test
    controllertest::PlayerHands hands(_game);
    for (int t = 0; t < 2000 && !board->highScoresDialog; t += 10)
        hands.Frame();
    CastMemberDialog* table = board->highScoresDialog;
    ASSERT_NE(table, nullptr);
    hands.Run(700);

    CompetingRequest competing(script);
    Primary()->AttachTimer(&competing);
    const size_t before = script->states.size();
    ASSERT_TRUE(hands.ClickItem(table, TheHighScoresDialog::kCloseId));
    for (int t = 0; t < 3000 && script->GetState() != AppScript::SHELL_MENU_NEWS; t += 10)
        hands.Frame();
    Primary()->DetachTimer(&competing);
    ASSERT_TRUE(competing.made) << "the table's close ended the story";
    EXPECT_TRUE(competing.leaving) << "the game is being left from the moment of the request";
    const std::vector<int> states = script->StatesFrom(before);
    EXPECT_EQ(std::count(states.begin(), states.end(), int(TheScript::APPSTATE_GAME_MENU_REQUEST)), 1);
    EXPECT_EQ(std::count(states.begin(), states.end(), int(TheScript::APPSTATE_GAME_STORY)), 0)
        << "the request made in the same frame did not take the menu's place";
    EXPECT_EQ(script->GetState(), AppScript::SHELL_MENU_NEWS);
    EXPECT_EQ(script->music.currentMusicName, "music/main_menu.ogg");
}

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
    auto* credits = dynamic_cast<TheCreditsDialog*>(script->dialogs.creditsDialog);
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
    for (int t = 0; t < 5000 && script->CurrentScreen != TheScript::kSearchScreen; t += 10)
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

TEST_F(ControllerFixture, AGameLeftWhileItsLoadingCoverFadesLeavesAMenuWhosePlayWorks)
{
    ScriptDouble* script = Start("fullscreen=0\nallowloadingthread=0\nvorn_hack=777\n");
    ASSERT_TRUE(PlayFromMenu());
    script->SwitchToJournalScreen(false);
    Run(200); // into the cover's fade-in
    ASSERT_NE(script->loadingSplash, nullptr);
    ASSERT_GT(script->loadingSplash->GetAlpha(), 0);
    script->ChangeState(TheScript::APPSTATE_GAME_MENU_REQUEST);
    ASSERT_TRUE(RunUntil(AppScript::SHELL_MENU_NEWS));
    Run(2000);
    // The game's scene stands still under the menu: its cover is put away.
    EXPECT_FALSE(script->loadingSplash->IsVisible() && script->loadingSplash->GetAlpha() > 0);

    // The Play button the menu shows: the saved game resumes, or a new one
    // asks for its mode.
    // A dialog left from the first game is in no scene; the one Play asks
    // with is shown (it may be made where the old one lay in memory).
    CastMemberDialog* earlier = script->GetPlayDialog();
    const bool askedBefore = earlier && earlier->GetCast();
    script->ButtonClicked(AppScript::kCreditsButton, 1);
    CastMemberDialog* mode = script->GetPlayDialog();
    const bool asks = mode && mode->GetCast() && !askedBefore;
    ASSERT_TRUE(script->GetNextState() == AppScript::SHELL_MENU_TO_GAME || asks) << "Play did nothing";
    if (asks) {
        Run(500);
        ASSERT_TRUE(mode->EnterKeyPressed());
    }
    ASSERT_TRUE(RunUntil(TheScript::APPSTATE_GAME_STORY));
}
