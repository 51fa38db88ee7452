// A whole game played headless from the menu's Play button over the real
// screens: the intro cut-scene, each level's journal and map, its searches
// (the locked set through its jewel board), its match-3 board, and after the
// last level the way back to the main menu; then playing again resumes where
// the player left. Each screen is played to its end by its own means (a
// press skips the cut-scene, the journal closes, the map opens a location,
// every clue of a search is found, the board is skipped), and the frames are
// written to the test-output folder for a person to look at. The game is
// played in stretches, one case each, that end on a level's first map: the
// next stretch starts a fresh game on the user folder the map's arrival
// saved, kept under tests/game/controller/play/ (see KeptUserFolder.h), and
// Play resumes it there.

#include <gtest/gtest.h>

#include <SDL.h>

#include <functional>
#include <string>
#include <vector>

#include "controller/MyFadeOutCastMemberImage.h"
#include "foundation/ConfigFile.h"
#include "game/controller/ControllerTestSupport.h"
#include "game/controller/ShownScreen.h"
#include "platform/Platform.h"
#include "screens/board/CEarlyZovorBoardScreen.h"
#include "screens/cutscene/CCutsceneScreen.h"
#include "screens/journal/CJournalScreen.h"
#include "screens/map/CMapLocationButton.h"
#include "screens/map/CMapScreen.h"
#include "screens/match3/CMatch3.h"
#include "screens/search/CSearchScreen.h"
#include "screens/search/CSearchScreenItem.h"
#include "state/CDKGameStateData.h"
#include "KeptUserFolder.h"
#include "TestSupport.h"
#include "foundation/Debug.h"

using controllertest::ControllerFixture;
using controllertest::ScriptDouble;

namespace {

int CountOf(const std::vector<int>& shown, int id)
{
    int n = 0;
    for (int s : shown)
        n += s == id ? 1 : 0;
    return n;
}

class PlayFixture : public ControllerFixture {
protected:
    void Snapshot(const std::string& name)
    {
        if (SDL_Surface* screen = SDL_GetVideoSurface())
            SDL_SaveBMP(screen,
                        (testsupport::OutputDir() + "/controller_" + _stretch + "_" + name + ".bmp").c_str());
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
            if (_script->CurrentScreen != TheScript::kMapScreen)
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
        case TheScript::kCutsceneScreen:
            _script->cutsceneScreen->MouseDown(400, 300, 1);
            break;
        case TheScript::kJournalScreen:
            _script->journalScreen->ButtonClicked(CJournalScreen::kCloseButtonId, 1);
            break;
        case TheScript::kMapScreen:
            OpenLocation(_script->mapScreen);
            break;
        case TheScript::kSearchScreen:
            SolveSearch(_script->searchScreen);
            break;
        case TheScript::kZovorBoardScreen:
            _script->zovorBoardScreen->ButtonClicked(CEarlyZovorBoardScreen::kContinueId, 0);
            Run(2000);
            break;
        case TheScript::kMatch3Screen:
            _script->match3Screen->ButtonClicked(CMatch3::kDeveloperSkipId, 1);
            break;
        default:
            break;
        }
    }
    // Plays each screen to its end until the game hands back to the menu,
    // or, when a stop is given, until it holds of the screens shown; the
    // screens shown, in order.
    std::vector<int> PlayThrough(int maxScreens,
                                 const std::function<bool(const std::vector<int>&)>& stop = nullptr)
    {
        std::vector<int> shown;
        for (int i = 0; i < maxScreens; ++i) {
            if (_script->GetState() < TheScript::APPSTATE_GAME_FIRST ||
                _script->GetState() == TheScript::APPSTATE_GAME_MENU_REQUEST)
                break;
            if (stop && stop(shown))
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

    // The menu seeds the generator from the wall clock, and the framework
    // the twister (a new player's id) from the time its start took; a
    // stretch plays on seeds of its own, so that the folder it leaves is the
    // same from run to run.
    static void SeedAtMenu()
    {
        Framework::SetSeed(36);
        Framework::SeedRandom32(36);
    }
    static std::string Kept(int stretch) { return "game/controller/play/" + std::to_string(stretch); }
    // The game started on the user folder the stretch before kept: Play
    // resumes the save, without the play-mode dialog, on the map of its
    // level.
    void ResumeFrom(int stretch, int level)
    {
        ASSERT_TRUE(testsupport::RestoreGameFolder(Kept(stretch)))
            << "nothing kept in tests/" << Kept(stretch);
        ScriptDouble* script = Start("fullscreen=0\nallowloadingthread=1\n");
        ASSERT_TRUE(RunUntil(AppScript::SHELL_MENU_NEWS));
        SeedAtMenu();
        ASSERT_TRUE(PressPlay());
        EXPECT_TRUE(script->ResumingSavedGame())
            << "a player with a save resumes it, without the play-mode dialog";
        ASSERT_TRUE(RunUntil(TheScript::APPSTATE_GAME_STORY));
        Settle();
        EXPECT_EQ(_game->GetPlayerNameOnly(), "Ann");
        ASSERT_EQ(script->gameState->Level, level);
        ASSERT_EQ(script->CurrentScreen, TheScript::kMapScreen);
    }
    // On the level's map once the stretch has played that many searches.
    static std::function<bool(const std::vector<int>&)> MapAfterSearches(ScriptDouble* script, int level,
                                                                         int searches)
    {
        return [=](const std::vector<int>& shown) {
            return script->CurrentScreen == TheScript::kMapScreen && script->gameState->Level == level &&
                   CountOf(shown, TheScript::kSearchScreen) == searches;
        };
    }
    // The stretch ends on a map, whose arrival saved the game, and the game
    // ends there as main ends it: the user folder it leaves is what the next
    // stretch starts from.
    void KeepAtMap(int stretch, int level)
    {
        ASSERT_EQ(_script->CurrentScreen, TheScript::kMapScreen);
        ASSERT_EQ(_script->gameState->Level, level);
        EndAndKeep(stretch);
    }
    void EndAndKeep(int stretch)
    {
        Snapshot("kept");
        const std::string log = Debug::GetLogPath();
        _game->OnExit();
        delete _game;
        _game = nullptr;
        _script = nullptr;
        Framework::ExitChecks();
        testsupport::KeepGameFolder(Kept(stretch), log);
    }

    std::string _stretch; // the frames' prefix
};

// A new player starts with the intro, then level 1's journal and its first
// search, up to the map after it.
TEST_F(PlayFixture, Stretch1ANewGameStartsWithTheIntro)
{
    _stretch = "1";
    ScriptDouble* script = Start("fullscreen=0\nallowloadingthread=1\n");
    ASSERT_TRUE(RunUntil(AppScript::SHELL_MENU_NEWS));
    SeedAtMenu();
    _game->SetPlayerName("Ann");
    Run(300);
    Snapshot("menu");
    ASSERT_TRUE(PlayFromMenu());
    Settle();
    ASSERT_EQ(script->CurrentScreen, TheScript::kCutsceneScreen) << "a new player starts with the intro";
    Snapshot("intro");

    const std::vector<int> shown = PlayThrough(80, MapAfterSearches(script, 1, 1));
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_GE(shown.size(), 2u);
    EXPECT_EQ(shown.front(), TheScript::kCutsceneScreen);
    EXPECT_EQ(shown[1], TheScript::kJournalScreen) << "the intro leads to level 1's journal";
    EXPECT_EQ(CountOf(shown, TheScript::kCutsceneScreen), 1);
    EXPECT_EQ(CountOf(shown, TheScript::kJournalScreen), 1);
    EXPECT_EQ(CountOf(shown, TheScript::kMatch3Screen), 0);
    KeepAtMap(1, 1);
}

// Level 1's second search and its mini-game, then level 2's journal, up to
// its first map.
TEST_F(PlayFixture, Stretch2TheFirstLevelEndsOnItsMiniGame)
{
    _stretch = "2";
    ResumeFrom(1, 1);
    ASSERT_FALSE(HasFatalFailure());
    const std::vector<int> shown = PlayThrough(80, MapAfterSearches(_script, 2, 1));
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(CountOf(shown, TheScript::kCutsceneScreen), 0);
    EXPECT_EQ(CountOf(shown, TheScript::kJournalScreen), 1) << "level 2's journal";
    EXPECT_EQ(CountOf(shown, TheScript::kMatch3Screen), 1) << "level 1's mini-game";
    EXPECT_EQ(CountOf(shown, TheScript::kSearchScreen), 1);
    KeepAtMap(2, 2);
}

// Level 2's first search, and the temple, which waits for its board, up to
// the map after the board.
TEST_F(PlayFixture, Stretch3TheTempleWaitsForItsBoard)
{
    _stretch = "3";
    ResumeFrom(2, 2);
    ASSERT_FALSE(HasFatalFailure());
    const std::vector<int> shown = PlayThrough(80, [&](const std::vector<int>& so) {
        return _script->CurrentScreen == TheScript::kMapScreen &&
               CountOf(so, TheScript::kZovorBoardScreen) >= 1;
    });
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(CountOf(shown, TheScript::kCutsceneScreen), 0);
    EXPECT_EQ(CountOf(shown, TheScript::kJournalScreen), 0);
    EXPECT_EQ(CountOf(shown, TheScript::kMatch3Screen), 0);
    EXPECT_GE(CountOf(shown, TheScript::kZovorBoardScreen), 1) << "the temple waits for its board";
    EXPECT_EQ(CountOf(shown, TheScript::kSearchScreen), 1);
    KeepAtMap(3, 2);
}

// Level 2's last search and its mini-game, then level 3's journal, up to
// its first map.
TEST_F(PlayFixture, Stretch4TheSecondLevelEndsOnItsMiniGame)
{
    _stretch = "4";
    ResumeFrom(3, 2);
    ASSERT_FALSE(HasFatalFailure());
    const std::vector<int> shown = PlayThrough(80, MapAfterSearches(_script, 3, 1));
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(CountOf(shown, TheScript::kCutsceneScreen), 0);
    EXPECT_EQ(CountOf(shown, TheScript::kJournalScreen), 1) << "level 3's journal";
    EXPECT_EQ(CountOf(shown, TheScript::kMatch3Screen), 1) << "level 2's mini-game";
    EXPECT_EQ(CountOf(shown, TheScript::kSearchScreen), 1);
    KeepAtMap(4, 3);
}

// Level 3's first search, up to the map after it.
TEST_F(PlayFixture, Stretch5TheLastLevelsFirstSearch)
{
    _stretch = "5";
    ResumeFrom(4, 3);
    ASSERT_FALSE(HasFatalFailure());
    const std::vector<int> shown = PlayThrough(80, MapAfterSearches(_script, 3, 1));
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(CountOf(shown, TheScript::kJournalScreen), 0);
    EXPECT_EQ(CountOf(shown, TheScript::kMatch3Screen), 0);
    EXPECT_EQ(CountOf(shown, TheScript::kSearchScreen), 1);
    KeepAtMap(5, 3);
}

// Level 3's last search and its mini-game, to the story's end and back to
// the menu.
TEST_F(PlayFixture, Stretch6TheLastLevelWalksToTheMenu)
{
    _stretch = "6";
    ResumeFrom(5, 3);
    ASSERT_FALSE(HasFatalFailure());
    ScriptDouble* script = _script;
    const std::vector<int> shown = PlayThrough(80);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(CountOf(shown, TheScript::kCutsceneScreen), 0);
    EXPECT_EQ(CountOf(shown, TheScript::kJournalScreen), 0);
    EXPECT_EQ(CountOf(shown, TheScript::kMatch3Screen), 1) << "level 3's mini-game";
    EXPECT_EQ(CountOf(shown, TheScript::kSearchScreen), 1);
    EXPECT_EQ(shown.back(), TheScript::kMatch3Screen);

    ASSERT_TRUE(RunUntil(AppScript::SHELL_MENU_NEWS));
    EXPECT_EQ(script->CurrentScreen, TheScript::kNoScreen);
    EXPECT_EQ(script->gameState->Level, 0);
    EXPECT_EQ(script->gameState->LevelState, 1);
    EndAndKeep(6);
}

// Playing again after the story's end, in a game started on what the end
// left: the intro was seen, and a game left on the map resumes there.
TEST_F(PlayFixture, Stretch7PlayingAgainResumesOnTheMap)
{
    _stretch = "7";
    ASSERT_TRUE(testsupport::RestoreGameFolder(Kept(6))) << "nothing kept in tests/" << Kept(6);
    ScriptDouble* script = Start("fullscreen=0\nallowloadingthread=1\n");
    ASSERT_TRUE(RunUntil(AppScript::SHELL_MENU_NEWS));
    SeedAtMenu();
    ASSERT_TRUE(PressPlay());
    ASSERT_TRUE(RunUntil(TheScript::APPSTATE_GAME_STORY));
    Settle();
    EXPECT_EQ(_game->GetPlayerNameOnly(), "Ann");
    ASSERT_EQ(script->CurrentScreen, TheScript::kJournalScreen) << "the intro was seen: level 1's journal";
    script->journalScreen->ButtonClicked(CJournalScreen::kCloseButtonId, 1);
    Settle();
    ASSERT_EQ(script->CurrentScreen, TheScript::kMapScreen);
    script->ChangeState(TheScript::APPSTATE_GAME_MENU_REQUEST);
    ASSERT_TRUE(RunUntil(AppScript::SHELL_MENU_NEWS));
    ASSERT_TRUE(PressPlay());
    EXPECT_TRUE(script->ResumingSavedGame())
        << "a player with a save resumes it, without the play-mode dialog";
    ASSERT_TRUE(RunUntil(TheScript::APPSTATE_GAME_STORY));
    Settle();
    EXPECT_EQ(script->CurrentScreen, TheScript::kMapScreen);
    EXPECT_TRUE(script->mapScreen->IsScreenActive());
    EXPECT_EQ(script->gameState->Level, 1);
    Snapshot("resumed");
}

} // namespace
