// A whole game played headless from the menu's Play button over the real
// screens: the intro cut-scene, each level's journal and map, its searches
// (the locked set through its jewel board), its match-3 board, and after the
// last level the way back to the main menu; then playing again resumes where
// the player left. Each screen is played to its end by its own means (a
// press skips the cut-scene, the journal closes, the map opens a location,
// every clue of a search is found, the board is skipped), and the frames are
// written to the test-output folder for a person to look at.

#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "controller/MyFadeOutCastMemberImage.h"
#include "foundation/ConfigFile.h"
#include "game/controller/ControllerTestSupport.h"
#include "game/controller/ShownScreen.h"
#include "platform/Platform.h"
#include "screens/ScreenStub.h"
#include "screens/board/CEarlyZovorBoardScreen.h"
#include "screens/cutscene/CCutsceneScreen.h"
#include "screens/journal/CJournalScreen.h"
#include "screens/map/CMapLocationButton.h"
#include "screens/map/CMapScreen.h"
#include "screens/match3/CMatch3.h"
#include "screens/search/CSearchScreen.h"
#include "screens/search/CSearchScreenItem.h"
#include "state/CDKGameStateData.h"
#include "TestSupport.h"

using controllertest::ControllerFixture;
using controllertest::ScriptDouble;

namespace {

class PlayFixture : public ControllerFixture {
protected:
    void Snapshot(const std::string& name)
    {
        if (SDL_Surface* screen = SDL_GetVideoSurface())
            SDL_SaveBMP(screen, (testsupport::OutputDir() + "/controller_" + name + ".bmp").c_str());
    }
    // Frames until the splash has rested hidden for 100 ms (at most 10 s).
    void Settle()
    {
        int quiet = 0;
        for (int t = 0; t < 10000 && quiet < 100; t += 10) {
            Run(10);
            const bool covering = _script->loadingSplash && _script->loadingSplash->IsVisible();
            quiet =
                covering || _script->GetState() == TheScript::APPSTATE_GAME_SEARCH_SWITCH ? 0 : quiet + 10;
        }
    }
    CMTarsiScreen* Current() { return testsupport::ShownScreen(_script); }
    // Plays the search to its win: each clue item clicked in play and
    // collected, then the win dialog's OK.
    void SolveSearch(CSearchScreen* screen)
    {
        ASSERT_NE(screen, nullptr);
        // The props' pictures load within a frame; the next one takes them.
        for (int frame = 0; frame < 100 && !screen->propsLoading.empty(); ++frame)
            Run(1, 1);
        for (Uint32 t = 0; t < 5000 && screen->GetState() != CSearchScreen::kStatePlaying; t += 10)
            Run(10);
        while (!screen->clueItems.empty()) {
            for (Uint32 t = 0; t < 5000 && screen->GetState() != CSearchScreen::kStatePlaying; t += 10)
                Run(10);
            CSearchScreenItem* item = screen->clueItems.front();
            const size_t before = screen->clueItems.size();
            item->Clicked(nullptr, 1);
            for (Uint32 t = 0; t < 5000 && screen->clueItems.size() == before; t += 10)
                Run(10);
            ASSERT_LT(screen->clueItems.size(), before) << "every clue item is collected";
        }
        Run(100);
        ASSERT_EQ(screen->GetState(), CSearchScreen::kStateWon);
        screen->DialogOwnerChangeState(CSearchScreen::kStateContinue, 1);
        Run(800);
    }
    // Opens the first enabled location on the map that leaves it.
    void OpenLocation(CMapScreen* map)
    {
        for (CMapLocationButton* button : map->buttons) {
            if (_script->CurrentScreen != TheScript::SCREEN_MAP)
                return;
            if (!button->GetEnabled())
                continue;
            map->ButtonClicked(button->GetID(), 1);
            Run(100);
            Settle();
        }
    }
    // Plays the current screen to its end.
    void Finish(int current)
    {
        switch (current) {
        case TheScript::SCREEN_CUTSCENE:
            _script->cutsceneScreen->MouseDown(400, 300, 1);
            break;
        case TheScript::SCREEN_JOURNAL:
            _script->journalScreen->ButtonClicked(CJournalScreen::kCloseButtonId, 1);
            break;
        case TheScript::SCREEN_MAP:
            OpenLocation(_script->mapScreen);
            break;
        case TheScript::SCREEN_SEARCH:
            SolveSearch(_script->searchScreen);
            break;
        case TheScript::SCREEN_ZOVOR_BOARD:
            _script->zovorBoardScreen->ButtonClicked(CEarlyZovorBoardScreen::kContinueId, 0);
            Run(2000);
            break;
        case TheScript::SCREEN_MATCH3:
            _script->match3Screen->ButtonClicked(screenstub::kStubButtonId, 1);
            break;
        default:
            break;
        }
    }
    // Plays each screen to its end until the game hands back to the menu;
    // the screens shown, in order.
    std::vector<int> PlayThrough(int maxScreens)
    {
        std::vector<int> shown;
        for (int i = 0; i < maxScreens; ++i) {
            if (_script->GetState() < TheScript::APPSTATE_GAME_FIRST ||
                _script->GetState() == TheScript::APPSTATE_GAME_MENU_REQUEST)
                break;
            if (!Current())
                break;
            const int current = _script->CurrentScreen;
            shown.push_back(current);
            if (shown.size() <= 12)
                Snapshot("step" + std::to_string(shown.size()));
            Finish(current);
            if (::testing::Test::HasFatalFailure())
                break;
            // Each screen leaves for another one (or the menu) in its own time.
            for (int t = 0; t < 20000 && _script->CurrentScreen == current &&
                            _script->GetState() >= TheScript::APPSTATE_GAME_FIRST;
                 t += 10)
                Run(10);
            Settle();
        }
        return shown;
    }
};

int CountOf(const std::vector<int>& shown, int id)
{
    int n = 0;
    for (int s : shown)
        n += s == id ? 1 : 0;
    return n;
}

TEST_F(PlayFixture, ANewGameWalksTheStoryToTheMenuAndPlayingAgainResumesOnTheMap)
{
    ScriptDouble* script = Start("fullscreen=0\nallowloadingthread=1\n");
    ASSERT_TRUE(RunUntil(AppScript::SHELL_MENU_NEWS));
    _game->SetPlayerName("Ann");
    Run(300);
    Snapshot("menu");
    ASSERT_TRUE(PlayFromMenu());
    Settle();
    ASSERT_EQ(script->CurrentScreen, TheScript::SCREEN_CUTSCENE) << "a new player starts with the intro";
    Snapshot("intro");

    const std::vector<int> shown = PlayThrough(80);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front(), TheScript::SCREEN_CUTSCENE);
    ASSERT_GE(shown.size(), 2u);
    EXPECT_EQ(shown[1], TheScript::SCREEN_JOURNAL) << "the intro leads to level 1's journal";
    EXPECT_EQ(CountOf(shown, TheScript::SCREEN_CUTSCENE), 1);
    EXPECT_EQ(CountOf(shown, TheScript::SCREEN_JOURNAL), 3) << "one journal per level";
    EXPECT_EQ(CountOf(shown, TheScript::SCREEN_MATCH3), 3) << "one mini-game per level";
    EXPECT_GE(CountOf(shown, TheScript::SCREEN_ZOVOR_BOARD), 1) << "the temple waits for its board";
    EXPECT_GE(CountOf(shown, TheScript::SCREEN_SEARCH), 4);
    EXPECT_EQ(shown.back(), TheScript::SCREEN_MATCH3);

    ASSERT_TRUE(RunUntil(AppScript::SHELL_MENU_NEWS));
    EXPECT_EQ(script->CurrentScreen, TheScript::SCREEN_NONE);
    EXPECT_EQ(script->gameState->Level, 0);
    EXPECT_EQ(script->gameState->LevelState, 1);

    // A game left on the map resumes there.
    ASSERT_TRUE(PressPlay());
    ASSERT_TRUE(RunUntil(TheScript::APPSTATE_GAME_STORY));
    Settle();
    ASSERT_EQ(script->CurrentScreen, TheScript::SCREEN_JOURNAL) << "the intro was seen: level 1's journal";
    script->journalScreen->ButtonClicked(CJournalScreen::kCloseButtonId, 1);
    Settle();
    ASSERT_EQ(script->CurrentScreen, TheScript::SCREEN_MAP);
    script->ChangeState(TheScript::APPSTATE_GAME_MENU_REQUEST);
    ASSERT_TRUE(RunUntil(AppScript::SHELL_MENU_NEWS));
    ASSERT_TRUE(PressPlay());
    EXPECT_TRUE(script->ResumeFlag()) << "a player with a save resumes it, without the play-mode dialog";
    ASSERT_TRUE(RunUntil(TheScript::APPSTATE_GAME_STORY));
    Settle();
    EXPECT_EQ(script->CurrentScreen, TheScript::SCREEN_MAP);
    EXPECT_TRUE(script->mapScreen->IsScreenActive());
    EXPECT_EQ(script->gameState->Level, 1);
    Snapshot("resumed");
}

} // namespace
