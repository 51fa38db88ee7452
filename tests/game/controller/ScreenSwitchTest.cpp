// Screen switching behind the loading splash, the arrivals' lasting effects,
// HideScreens, the search-screen cache, the clue count and the reset for a
// new game, on the driven clock with the screens' minimal bodies.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "controller/MyFadeOutCastMemberImage.h"
#include "game/controller/GameFlowTestSupport.h"
#include "screens/cutscene/CCutsceneScreen.h"
#include "screens/journal/CJournalScreen.h"
#include "screens/map/CMapScreen.h"
#include "screens/search/CSearchScreen.h"
#include "state/CDKGameStateData.h"
#include "state/Journal_GameStateData.h"
#include "state/Map_GameStateData.h"

using gameflowtest::GameFlowFixture;
using gameflowtest::PanelScript;

namespace {

// A switch request sets targetScreen and starts the splash fading in; the target arrives once the
// splash is opaque, and the splash then fades out. The tests follow this path by running the game
// in small steps and reading CurrentScreen and the splash between them. A request for the screen
// that is already current skips the splash, and a new request replaces a pending one. The later
// tests turn to what surrounds the switches: the cache of search screens keyed by location, set
// and replay flag, the clue count taken from it, the new-game reset and the counters.
const char* const kNoStory = "vorn_hack=777\n";

// The two measuring helpers drive the clock themselves in steps of 10 ms, so their results are
// game time and do not depend on the speed of the machine.
class ScreenSwitchTest : public GameFlowFixture {
protected:
    // In the game, before the story's first step: a map that starts at the
    // level's start does not move the story on.
    PanelScript* Enter(const std::string& player = "Ann")
    {
        PanelScript* script = EnterGame(kNoStory, player);
        if (script)
            script->gameState->LevelState = 0;
        return script;
    }
    // Frames until the current screen is the id; the ms it took, or -1.
    int RunUntilScreen(int id, int maxMs = 5000)
    {
        // The check comes before the step, so a screen that is already current gives 0. This is
        // why callers test for at least 0 and treat only -1 as a timeout.
        for (int t = 0; t <= maxMs; t += 10) {
            if (_script->CurrentScreen == id)
                return t;
            Run(10);
        }
        return -1;
    }
    // Frames until the splash is hidden; the ms it took, or -1.
    int RunUntilSplashHidden(int maxMs = 5000)
    {
        // Needs a splash that exists, so a switch through the splash must have been requested
        // before this is called.
        for (int t = 0; t <= maxMs; t += 10) {
            if (!_script->loadingSplash->IsVisible())
                return t;
            Run(10);
        }
        return -1;
    }
};

// The fade-in takes 500 ms and the fade-out 1000 ms. The screen changes exactly between them,
// while the splash covers everything.
TEST_F(ScreenSwitchTest, TheSplashFadesInOverHalfASecondThenTheMapArrivesAndTheSplashFadesOutOverOne)
{
    PanelScript* script = Enter();
    ASSERT_NE(script, nullptr);
    ASSERT_EQ(script->CurrentScreen, TheScript::kNoScreen);
    script->SwitchToMapScreen(true);
    ASSERT_NE(script->loadingSplash, nullptr);
    EXPECT_EQ(script->targetScreen, TheScript::kMapScreen);
    EXPECT_EQ(script->loadingSplash->GetAlpha(), 0);
    EXPECT_TRUE(script->loadingSplash->IsVisible());
    Run(250);
    // Half of the 500 ms has passed, so the alpha is about 255 * 250 / 500 = 127; the tolerance of
    // 10 allows for frame steps.
    EXPECT_NEAR(script->loadingSplash->GetAlpha(), 127, 10);
    EXPECT_EQ(script->CurrentScreen, TheScript::kNoScreen) << "nothing arrives before the splash is opaque";
    const int arrival = RunUntilScreen(TheScript::kMapScreen);
    // Counting starts after the 250 ms already run, so about 250 more are left of the fade-in.
    EXPECT_GE(arrival, 240);
    EXPECT_LE(arrival, 270);
    EXPECT_EQ(script->loadingSplash->GetAlpha(), 255);
    EXPECT_TRUE(script->mapScreen->IsScreenActive());
    const int fadeOut = RunUntilSplashHidden();
    EXPECT_GE(fadeOut, 990);
    EXPECT_LE(fadeOut, 1030);
    EXPECT_EQ(script->splashHiddenScreen, TheScript::kMapScreen);
}

// A search arrives in two steps: the id changes first, and state 107 opens the screen itself one
// frame later. With a cached screen that state restarts the splash at 255 with a two-second fade;
// otherwise the one-second fade that began at the arrival carries on.
TEST_F(ScreenSwitchTest, ACachedSearchOpensAFrameLaterAndFadesOutOverTwoSecondsAnUncachedOneOverOne)
{
    PanelScript* script = Enter();
    ASSERT_NE(script, nullptr);
    CSearchScreen* cached = script->PreloadSearchLevel("BaseCamp", 1, false);
    script->SwitchToSearchScreen("BaseCamp", 1, false, true);
    ASSERT_GE(RunUntilScreen(TheScript::kSearchScreen), 0);
    EXPECT_EQ(script->searchScreen, nullptr) << "the screen opens in state 107, a frame later";
    Run(20);
    EXPECT_EQ(script->searchScreen, cached);
    EXPECT_TRUE(cached->switchMarker);
    EXPECT_TRUE(cached->IsScreenActive());
    EXPECT_GE(script->loadingSplash->GetAlpha(), 240) << "the fade-out restarts at 255";
    EXPECT_EQ(script->GetState(), TheScript::APPSTATE_GAME_STORY)
        << "state 107 hands back to the story state";
    const int cachedFade = RunUntilSplashHidden();
    // The 20 ms run above already belong to the two-second fade, so about 1980 are left to
    // measure.
    EXPECT_GE(cachedFade, 1900);
    EXPECT_LE(cachedFade, 2010);

    // An uncached one is built in state 107 and the first fade-out goes on.
    script->SwitchToMapScreen(true);
    ASSERT_GE(RunUntilScreen(TheScript::kMapScreen), 0);
    // Waiting until the splash is gone keeps the rest of this fade out of the next measurement.
    ASSERT_GE(RunUntilSplashHidden(), 0);
    script->SwitchToSearchScreen("Market", 1, false, false);
    ASSERT_GE(RunUntilScreen(TheScript::kSearchScreen), 0);
    const int uncachedFade = RunUntilSplashHidden();
    EXPECT_GE(uncachedFade, 970);
    EXPECT_LE(uncachedFade, 1010);
    ASSERT_NE(script->searchScreen, nullptr);
    // The screen built on demand goes into the cache under its key, so a later switch to Market
    // would take the cached path.
    EXPECT_EQ(script->searchScreen, script->FindLoadedSearchScreen("Market", 1, false));
}

// There is one target at a time, not a queue. The journal request at 100 ms replaces the map,
// whose arrival effects, including its save, then do not happen.
TEST_F(ScreenSwitchTest, TheLastOfTwoRequestsArrivesAloneTheMapNeitherArrivesNorSaves)
{
    PanelScript* script = Enter();
    ASSERT_NE(script, nullptr);
    script->SwitchToMapScreen(true);
    Run(100);
    script->SwitchToJournalScreen(true);
    EXPECT_EQ(script->loadingSplash->GetAlpha(), 0) << "the second request starts the fade again";
    ASSERT_GE(RunUntilScreen(TheScript::kJournalScreen), 0);
    // This outlasts the one-second fade-out, giving a map arrival that was merely delayed the time
    // to show itself.
    Run(1100);
    EXPECT_EQ(script->CurrentScreen, TheScript::kJournalScreen);
    EXPECT_FALSE(script->mapScreen->IsScreenActive());
    EXPECT_FALSE(SaveExists()) << "no map arrival, no save";
    EXPECT_TRUE(script->journalOpened);
    EXPECT_TRUE(script->gameState->BeenToJournal);
}

TEST_F(ScreenSwitchTest, EveryMapArrivalSavesAndASwitchToTheCurrentScreenArrivesAtOnce)
{
    PanelScript* script = Enter();
    ASSERT_NE(script, nullptr);
    script->SwitchToMapScreen(true);
    ASSERT_GE(RunUntilScreen(TheScript::kMapScreen), 0);
    EXPECT_TRUE(SaveExists());
    Run(1100);
    // With the first arrival's file removed, a file found afterwards can come only from the second
    // arrival.
    std::remove(SaveBytesPath().c_str());
    script->SwitchToMapScreen(true);
    EXPECT_TRUE(SaveExists()) << "the map arrived again at once and saved";
    EXPECT_FALSE(script->loadingSplash->IsVisible());
    // Repeating the current screen still counts as a full arrival, so the previous screen becomes
    // the map itself.
    EXPECT_EQ(script->previousScreen, TheScript::kMapScreen);
}

TEST_F(ScreenSwitchTest, EveryJournalArrivalRecordsTheIntroAsSeenUnderThePlayersName)
{
    PanelScript* script = Enter("Ann");
    ASSERT_NE(script, nullptr);
    // The journal is marked as opened beforehand to show that the record is written on a later
    // arrival too and not just on the first.
    script->journalOpened = true;
    script->SwitchToJournalScreen(true);
    ASSERT_GE(RunUntilScreen(TheScript::kJournalScreen), 0);
    ConfigFile sweeps(UserFile("sweeps.cfg"), false, false, false, true, false, true);
    // The name shown behind the greeting comes back with its blank; the
    // record is kept under the player's name itself.
    EXPECT_EQ(std::string(sweeps.Value("IntroCutScene", "Ann", "")), "Done");
    EXPECT_EQ(std::string(sweeps.Value("IntroCutScene", " Ann", "")), "");
    EXPECT_FALSE(script->journalScreen->finalPage);
    EXPECT_TRUE(script->journalScreen->IsScreenActive());
}

TEST_F(ScreenSwitchTest, HideScreensTakesEveryScreenDownButAJournalThatIsFading)
{
    PanelScript* script = Enter();
    ASSERT_NE(script, nullptr);
    script->journalOpened = true;
    script->SwitchToJournalScreen(true);
    ASSERT_GE(RunUntilScreen(TheScript::kJournalScreen), 0);
    script->SwitchToCutsceneScreen(true);
    ASSERT_NE(script->cutsceneScreen, nullptr);
    EXPECT_TRUE(script->cutsceneScreen->IsScreenActive());
    EXPECT_FALSE(script->journalScreen->IsScreenActive());

    script->HideScreens();
    EXPECT_FALSE(script->cutsceneScreen->IsScreenActive());
    EXPECT_FALSE(script->cutsceneScreen->IsVisible());
    EXPECT_FALSE(script->mapScreen->IsScreenActive());

    // A fading journal keeps its state.
    script->journalScreen->ActivateScreen(true);
    script->journalScreen->Show();
    script->journalScreen->SetAlpha(0);
    script->journalScreen->FadeIn(255, 1000, nullptr);
    ASSERT_TRUE(script->journalScreen->Fading());
    script->HideScreens();
    EXPECT_TRUE(script->journalScreen->IsScreenActive());
    EXPECT_TRUE(script->journalScreen->IsVisible());
    EXPECT_EQ(script->CurrentScreen, TheScript::kCutsceneScreen) << "HideScreens keeps the current id";
}

TEST_F(ScreenSwitchTest, TheFinalJournalAddsTheEpilogueRecordsOnceAndChangesAtOnce)
{
    PanelScript* script = Enter();
    ASSERT_NE(script, nullptr);
    Journal_GameStateData* journal = script->gameState->journalState.get();
    ASSERT_NE(journal, nullptr);
    const size_t before = journal->records.size();
    script->SwitchToJournalScreenFinal();
    EXPECT_EQ(script->CurrentScreen, TheScript::kJournalScreen);
    EXPECT_TRUE(script->journalScreen->finalPage);
    EXPECT_TRUE(journal->HasRecord("4_epilogue"));
    EXPECT_TRUE(journal->HasRecord("4_farewell"));
    script->SwitchToJournalScreenFinal();
    // Exactly two records are added over both calls, so the second call found them present and
    // added nothing.
    EXPECT_EQ(journal->records.size(), before + 2);
    // The file may carry either ending, so both names have to be absent.
    EXPECT_FALSE(testsupport::Exists(UserFile("sweeps.cfg")) || testsupport::Exists(UserFile("sweeps.cfge")))
        << "the final page writes no intro record";
}

// The replay flag is part of the cache key, so the same location and set can have two screens side
// by side. Removed screens are deleted only at the end of the cycle, which keeps pointers to them
// usable until then.
TEST_F(ScreenSwitchTest, TheCacheKeepsOneScreenPerKeyAndDestroyedScreensLiveToTheCyclesEnd)
{
    PanelScript* script = Enter();
    ASSERT_NE(script, nullptr);
    CSearchScreen* first = script->PreloadSearchLevel("BaseCamp", 1, false);
    EXPECT_EQ(script->PreloadSearchLevel("BaseCamp", 1, false), first);
    CSearchScreen* replay = script->PreloadSearchLevel("BaseCamp", 1, true);
    EXPECT_NE(replay, first);
    EXPECT_EQ(script->searchScreenCache.size(), 2u);
    EXPECT_EQ(first->GetCast(), nullptr) << "a cached screen that is not current stands in no scene";

    // The resume's rebuild replaces the screen of its key.
    CSearchScreen* rebuilt = script->PreloadSearchLevelFromSave("BaseCamp", 1, false);
    // The replaced screen still exists at this point, so the new one cannot have been given the
    // same address by chance.
    EXPECT_NE(rebuilt, first);
    EXPECT_EQ(script->FindLoadedSearchScreen("BaseCamp", 1, false), rebuilt);

    // Making the cached screen the current one shows that clearing the cache also resets this
    // pointer, which would otherwise outlive its screen.
    script->searchScreen = rebuilt;
    script->DestroyLoadedSearchScreens();
    EXPECT_TRUE(script->searchScreenCache.empty());
    EXPECT_EQ(script->searchScreen, nullptr);
    // The screens go at the end of the cycle (a sanitizer build sees any
    // early or missing deletion).
    Run(30);
    // Clearing an empty cache must be harmless.
    script->DestroyLoadedSearchScreens();
    EXPECT_EQ(script->FindLoadedSearchScreen("BaseCamp", 1, true), nullptr);
}

// The count goes through the level's location sets and looks up each one's cached screen with
// restartFlag as the replay part of the key. A set without such a screen adds 0, so a count of 0
// can also mean that nothing has been loaded yet.
TEST_F(ScreenSwitchTest, CluesAreCountedOverTheCachedScreensOfTheLevelsSetsWithTheRestartFlag)
{
    PanelScript* script = Enter();
    ASSERT_NE(script, nullptr);
    CDKGameStateData* state = script->gameState;
    state->mapState->Clear();
    EXPECT_EQ(state->GetCluesCount(), 0);
    EXPECT_TRUE(state->CheckLevelRequirements()) << "no sets: nothing to find";
    script->mapDebugging = true;
    EXPECT_FALSE(state->CheckLevelRequirements()) << "never done under map debugging";
    script->mapDebugging = false;

    LocationSetId base;
    base.location = "BaseCamp";
    base.set = 1;
    LocationSetId market = base;
    market.location = "Market";
    state->mapState->AddLocationSet(base);
    state->mapState->AddLocationSet(market);
    CSearchScreen* screen = script->PreloadSearchLevel("BaseCamp", 1, false);
    const int clues = screen->GetCluesCount();
    ASSERT_GT(clues, 0);
    EXPECT_EQ(state->GetCluesCount(), clues) << "a set without a cached screen adds nothing";
    EXPECT_FALSE(state->CheckLevelRequirements());
    // The only cached screen was stored with the flag false, so no lookup matches now. The count
    // drops to 0 and the level's requirements read as met.
    state->restartFlag = true;
    EXPECT_EQ(state->GetCluesCount(), 0) << "screens cached without the restart flag do not count";
    EXPECT_TRUE(state->CheckLevelRequirements());
}

// Without the panel's texts the reset returns having changed nothing, not even the cache. Once
// they exist it resets the counters and tool tips and removes the map and the cached searches, so
// pointers to those screens must not be kept across it.
TEST_F(ScreenSwitchTest, ANewGameResetWaitsForThePanelsTextsThenRestoresTheStartingCounters)
{
    PanelScript* script = Enter();
    ASSERT_NE(script, nullptr);
    script->counters.score = 900;
    script->counters.numJewels = 7;
    script->counters.intuitionLevel = 5;
    script->toolTips.done[3] = true;
    script->toolTips.completed[23] = true;
    script->toolTips.marketingDone = false;
    script->PreloadSearchLevel("BaseCamp", 1, false);
    script->RefreshForNewGame();
    EXPECT_EQ(script->counters.score, 900) << "nothing before the panel's texts exist";
    EXPECT_EQ(script->searchScreenCache.size(), 1u);

    GivePanel(script);
    script->RefreshForNewGame();
    EXPECT_EQ(script->counters.score, 0);
    EXPECT_EQ(script->counters.numJewels, 0);
    EXPECT_EQ(script->counters.intuitionLevel, 2);
    EXPECT_EQ(script->counters.numSpecials, 1);
    EXPECT_EQ(script->counters.journalStudyLevel, 1);
    EXPECT_EQ(script->counters.zovorBoardMax, 5);
    EXPECT_FALSE(script->toolTips.done[3]);
    EXPECT_FALSE(script->toolTips.completed[23]);
    EXPECT_FALSE(script->toolTips.marketingDone) << "the marketing flag is kept";
    EXPECT_TRUE(script->searchScreenCache.empty());
    EXPECT_EQ(script->mapScreen, nullptr);
    EXPECT_NE(script->gameState, nullptr) << "the game state stays";
    // Lets the cycle end so that the screens taken down by the reset are deleted while the test is
    // still running.
    Run(30);
}

TEST_F(ScreenSwitchTest, CountersWithoutAPanelCountScoreJewelsCoinsAndHints)
{
    PanelScript* script = Enter();
    ASSERT_NE(script, nullptr);
    script->counters.score = 10;
    script->counters.levelScore = 0;
    script->counters.AddScore(-4);
    EXPECT_EQ(script->counters.score, 6);
    // The level's score has no lower bound at zero: 0 - 4 stays -4.
    EXPECT_EQ(script->counters.levelScore, -4);
    script->AddZovor();
    EXPECT_EQ(script->counters.numJewels, 1);
    EXPECT_EQ(script->counters.levelNumJewels, 1);

    struct Case {
        int specials;
        int intuition;
        int hintsAfter;
    };
    // Both cases add three coins with an intuition level of 2, which is the number of hint slots.
    // One hint leaves a slot free and becomes 2; two hints fill the slots and stay at 2.
    for (const Case& c : {Case{1, 2, 2}, Case{2, 2, 2}}) {
        script->counters.numCoins = 0;
        script->counters.numSpecials = c.specials;
        script->counters.intuitionLevel = c.intuition;
        script->AddCoin();
        script->AddCoin();
        EXPECT_EQ(script->counters.numSpecials, c.specials);
        script->AddCoin();
        EXPECT_EQ(script->counters.numSpecials, c.hintsAfter)
            << "the third coin adds a hint only to a free slot";
        script->ResetCoins();
        EXPECT_EQ(script->counters.numCoins, 0);
    }
    script->counters.numCoins = 3;
    script->AddCoin();
    // Adding does not stop at three or wrap around, so the caller has to reset the coins at three;
    // ResetCoins leaves a count of 4 alone.
    EXPECT_EQ(script->counters.numCoins, 4);
    script->ResetCoins();
    EXPECT_EQ(script->counters.numCoins, 4) << "only three coins are reset";
    script->RefreshHintCoins(7);
    // This sets the hint count directly: 7 is kept although the intuition level is still 2.
    EXPECT_EQ(script->counters.numSpecials, 7);
}

} // namespace
