// The storyline over cfg/storyline.cfg: the table of story steps, the level
// loader and the restart, on the real game in a temporary user folder. The
// story is driven by hand (vorn_hack keeps the game's own entry from taking
// a step); a level of the test's own is written into the storyline in memory.

#include <gtest/gtest.h>

#include <string>

#include "controller/TheScript.h"
#include "game/controller/GameFlowTestSupport.h"
#include "screens/map/CMapLocationButton.h"
#include "screens/map/CMapScreen.h"
#include "state/CDKGameStateData.h"
#include "state/CGameTime.h"
#include "state/EJB_GameStateData.h"
#include "state/Journal_GameStateData.h"
#include "state/MTF_GameStateData.h"
#include "state/Map_GameStateData.h"

using gameflowtest::GameFlowFixture;
using gameflowtest::PanelScript;

namespace {

const char* const kNoStory = "vorn_hack=777\n";

// A test puts Level and LevelState in place by hand, calls one step, loader or restart method on
// _state, and reads the result from the script, the map, the journal and the save. A position is
// written (Level, LevelState) in the notes below.
class StorylineTest : public GameFlowFixture {
protected:
    // Returns null when the game could not be entered. _state is then still null as well, so a
    // test has to assert on the returned script before it touches _state.
    PanelScript* Enter()
    {
        PanelScript* script = EnterGame(kNoStory);
        if (script)
            _state = script->gameState;
        return script;
    }
    // Replaces the whole sweeps.cfg. With Ann=Done under [IntroCutScene], the step from (0, 1)
    // runs on to level 1 instead of showing the cut-scene. It may be called after Enter, because
    // the step looks the entry up when it is taken.
    void IntroSeen() { testsupport::WriteFile(UserFile("sweeps.cfg"), "[IntroCutScene]\nAnn=Done\n"); }
    // A level of the test's own: one usable locked set and entries that are
    // dropped or skipped.
    void WriteTestLevel(int minTime)
    {
        // Entries read location, set, lock word, board name. SearchLocations=6 covers indices 0 to
        // 5, and of those just 0 (Temple) and 4 (Market) survive loading, so a load must give two
        // sets in that order. Calling this again overwrites the same keys, which lets a test
        // change MinTime alone.
        ConfigFile& story = _state->storyline;
        const std::string level = "Level9";
        story.Write(level, "MinTime", minTime);
        story.Write(level, "MiniGame", "Mini9");
        story.Write(level, "SearchLocations", 6);
        story.Write(level, "SearchLocation0", "Temple,1,Locked,TempleGate");
        story.Write(level, "SearchLocation1", "Temple,7,Open,");     // beyond the button's sets
        story.Write(level, "SearchLocation2", "BaseCamp,1,Open");    // three fields
        story.Write(level, "SearchLocation3", "Nowhere,1,Open,");    // no button
        story.Write(level, "SearchLocation4", "Market,1,locked,X");  // "Locked" is exact
        story.Write(level, "SearchLocation5", "Market,1,Open,,Yes"); // five fields
        story.Write(level, "SearchLocation6", "BaseCamp,1,Open,");   // beyond the count
        story.Write(level, "JournalRecordsCount", 2);
        story.Write(level, "JournalRecord0", "");
        story.Write(level, "JournalRecord1", "nine");
    }

    // Set by Enter and valid only as long as the script it came from.
    CDKGameStateData* _state = nullptr; // not owned; the script's
};

// Takes the step from (0, 1) twice, first without and then with the Done entry. The cut-scene
// shows up in CurrentScreen straight away, while the journal is a request and shows up in
// targetScreen, so the two halves check different fields.
TEST_F(StorylineTest, TheIntroStepPlaysTheCutSceneUnlessTheSweepsFileSaysDone)
{
    PanelScript* script = Enter();
    ASSERT_NE(script, nullptr);
    _state->Level = 0;
    _state->LevelState = 1;
    // Cleared first, so that finding it true afterwards proves the step set it.
    script->toolTips.marketingDone = false;
    _state->GoNextStoryStep();
    EXPECT_EQ(script->CurrentScreen, TheScript::kCutsceneScreen) << "the cut-scene changes at once";
    EXPECT_EQ(_state->Level, 0);
    EXPECT_EQ(_state->LevelState, 3);
    EXPECT_TRUE(script->toolTips.marketingDone) << "the demo's contest is disabled";

    // The first step left the state at (0, 3), so the position is put back to (0, 1) before the
    // same step is tried with the intro marked as seen.
    IntroSeen();
    _state->Level = 0;
    _state->LevelState = 1;
    _state->GoNextStoryStep();
    EXPECT_EQ(_state->Level, 1);
    EXPECT_EQ(_state->LevelState, 1);
    EXPECT_EQ(script->targetScreen, TheScript::kJournalScreen) << "the journal request comes last";
    EXPECT_TRUE(script->journalOpened);
    EXPECT_TRUE(_state->BeenToJournal);
    EXPECT_EQ(_state->mapState->locationSets.size(), 2u);
    EXPECT_TRUE(_state->journalState->HasRecord("1"));
    EXPECT_TRUE(_state->journalState->HasRecord("1_note"));
}

// One step from each of three positions, in sequence on one game: each block sets Level and
// LevelState again, but screens and journal carry over from the block before.
TEST_F(StorylineTest, AStepTableFromEachPosition)
{
    PanelScript* script = Enter();
    ASSERT_NE(script, nullptr);

    // (L, 0) without clues runs on to the mini-game with both grids cleared.
    _state->mapState->Clear();
    // Both grids get a row so that the HasGrid checks below show the step cleared them, not that
    // they were empty from the start.
    _state->match3State->AddRow();
    _state->zovorBoardState->AddRow();
    _state->Level = 1;
    _state->LevelState = 0;
    _state->GoNextStoryStep();
    EXPECT_EQ(_state->Level, 1);
    EXPECT_EQ(_state->LevelState, 3);
    EXPECT_EQ(script->targetScreen, TheScript::kMatch3Screen);
    EXPECT_EQ(script->match3LevelName, "Mini1");
    EXPECT_FALSE(script->match3Flag) << "a fresh board, not a resumed one";
    EXPECT_FALSE(_state->match3State->HasGrid());
    EXPECT_FALSE(_state->zovorBoardState->HasGrid());

    // (1, 5) does nothing.
    const int target = script->targetScreen;
    // The target is compared with its value from before the step, because the previous block has
    // already left a match-3 request there.
    _state->LevelState = 5;
    _state->GoNextStoryStep();
    EXPECT_EQ(_state->Level, 1);
    EXPECT_EQ(_state->LevelState, 5);
    EXPECT_EQ(script->targetScreen, target);

    // (2, 3) loads level 3.
    _state->Level = 2;
    _state->LevelState = 3;
    _state->GoNextStoryStep();
    EXPECT_EQ(_state->Level, 3);
    EXPECT_EQ(_state->LevelState, 1);
    EXPECT_TRUE(_state->journalState->HasRecord("3_note"));
}

// From (3, 3) there is no further level: the state wraps to (0, 1), the screens are dropped and
// the menu is requested. CurrentScreen is set to the match-3 screen first, so that the change to
// kNoScreen is visible.
TEST_F(StorylineTest, PastTheLastLevelTheStoryGoesToTheMenuAndLeavesTheFileAtLevelZero)
{
    PanelScript* script = Enter();
    ASSERT_NE(script, nullptr);
    script->CurrentScreen = TheScript::kMatch3Screen;
    _state->Level = 3;
    _state->LevelState = 3;
    _state->GoNextStoryStep();
    EXPECT_EQ(_state->Level, 0);
    EXPECT_EQ(_state->LevelState, 1);
    EXPECT_EQ(script->CurrentScreen, TheScript::kNoScreen);
    EXPECT_EQ(script->GetState(), TheScript::APPSTATE_GAME_MENU_REQUEST);
    EXPECT_TRUE(script->searchScreenCache.empty());
    // Reads the save back from the file. The default of -9 can't be mistaken for a stored 0 or 1,
    // so a missing key fails the check.
    auto save = ReadSave();
    EXPECT_EQ(int(double(save->Value("Main", "Level", -9.0))), 0);
    EXPECT_EQ(int(double(save->Value("Main", "LevelState", -9.0))), 1);
    EXPECT_EQ(int(double(save->Value("Main", "CurrentScreen", -9.0))), 0);
}

using StorylineDeathTest = StorylineTest;

// The suite name ends in DeathTest, which makes GoogleTest run it ahead of the ordinary suites.
TEST_F(StorylineDeathTest, WithoutLevelsCountTheStoryStopsAtTheStepThatNeedsIt)
{
    // In this style the child process starts the test binary anew and runs this test from its
    // beginning, so the set-up above EXPECT_DEATH happens there too and must not depend on earlier
    // tests.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    PanelScript* script = Enter();
    ASSERT_NE(script, nullptr);
    // Without the Done entry the step from (0, 1) would stop at the cut-scene and not go on to
    // level 1, where LevelsCount is needed.
    IntroSeen();
    _state->storyline.DeleteKey("Main", "LevelsCount");
    _state->Level = 0;
    _state->LevelState = 1;
    // The text is a regular expression matched against the child's error output, hence the escaped
    // brackets around Main.
    EXPECT_DEATH(_state->GoNextStoryStep(), "configuration file cfg/storyline.cfg, \\[Main\\] LevelsCount");
}

// GoCurrentStoryStep on a fresh save must end where GoNextStoryStep ends from (0, 1) with the
// intro unseen: the cut-scene is up and LevelState is 3.
TEST_F(StorylineTest, ANewGameReplaysTheStepBeforeItsPositionAndStartsWithTheIntro)
{
    PanelScript* script = Enter();
    ASSERT_NE(script, nullptr);
    _state->LoadState(SavePath());
    EXPECT_EQ(_state->Level, 0);
    EXPECT_EQ(_state->LevelState, 1) << "a save without entries";
    _state->GoCurrentStoryStep();
    EXPECT_EQ(script->CurrentScreen, TheScript::kCutsceneScreen);
    EXPECT_EQ(_state->LevelState, 3);
}

// Loads the test level once to check what is kept from its entries, then three more times to check
// the clock alone.
TEST_F(StorylineTest, LoadLevelKeepsTheUsableFourFieldEntriesAndSetsTheClockFromPreparationAndMinTime)
{
    PanelScript* script = Enter();
    ASSERT_NE(script, nullptr);
    WriteTestLevel(300);
    script->counters.preparationLevel = 2;
    script->SetGameVariant(1);
    const size_t records = _state->journalState->records.size();
    _state->LoadLevel(9, false);

    const auto& sets = _state->mapState->locationSets;
    ASSERT_EQ(sets.size(), 2u);
    EXPECT_EQ(sets[0].location, "Temple");
    EXPECT_EQ(sets[0].set, 1);
    EXPECT_TRUE(sets[0].locked);
    EXPECT_EQ(sets[0].zovorBoardName, "TempleGate");
    EXPECT_EQ(script->mapScreen->zovorBoardLevel, "TempleGate");
    EXPECT_EQ(sets[1].location, "Market");
    EXPECT_FALSE(sets[1].locked);
    // One search screen is loaded for each accepted set, none for the dropped entries. The last
    // argument of the lookup is the restart flag, which has to match the one given to LoadLevel.
    EXPECT_EQ(script->searchScreenCache.size(), 2u);
    EXPECT_NE(script->FindLoadedSearchScreen("Temple", 1, false), nullptr);
    const int temple = script->mapScreen->FindLocationButtonIndex("Temple");
    // The index is checked before the cast to size_t below, where a negative value would turn into
    // a huge one.
    ASSERT_GE(temple, 0);
    EXPECT_TRUE(script->mapScreen->buttons[size_t(temple)]->inCurrentLevel);
    EXPECT_EQ(_state->journalState->records.size(), records + 1) << "the empty id is skipped";
    // The clock is in milliseconds. The four cases in this test fit 240 seconds per preparation
    // level plus MinTime times the variant: here 2 * 240 + 300 * 1 = 780 s, and in the loop below
    // 480 + 600 = 1080, 240 + 120 = 360 and 240 + 240 = 480.
    EXPECT_EQ(_state->timePool->GetBaseTime(), 780000);
    EXPECT_FALSE(script->journalOpened);

    struct Clock {
        int preparation;
        int minTime;
        int variant;
        int ms;
    };
    for (const Clock& c : {Clock{2, 300, 2, 1080000}, Clock{1, 120, 1, 360000}, Clock{1, 120, 2, 480000}}) {
        WriteTestLevel(c.minTime);
        script->counters.preparationLevel = c.preparation;
        script->SetGameVariant(c.variant);
        _state->LoadLevel(9, false);
        EXPECT_EQ(_state->timePool->GetBaseTime(), c.ms)
            << c.preparation << " " << c.minTime << " " << c.variant;
    }
    script->SetGameVariant(1);
}

// Counters are given a total and a level share, and the restart subtracts the share: the score
// goes from 500 to 500 - 200 = 300 and the jewels from 9 to 9 - 4 = 5, with both shares back at 0.
TEST_F(StorylineTest, ARestartTakesBackExactlyTheLevelsGainsAndReloadsTheSameSetsWithTheRestartFlag)
{
    PanelScript* script = Enter();
    ASSERT_NE(script, nullptr);
    WriteTestLevel(60);
    _state->Level = 9;
    _state->LevelState = 1;
    _state->LoadLevel(9, false);
    // Counted after the load, so it includes the level's own record. An equal count after the
    // restart shows that reloading neither doubles that record nor loses it.
    const size_t records = _state->journalState->records.size();
    script->counters.score = 500;
    script->counters.levelScore = 200;
    script->counters.numJewels = 9;
    script->counters.levelNumJewels = 4;
    script->counters.journalStudyLevel = 2;
    script->counters.numSpecials = 5;
    // Coins have no level share to subtract; the restart simply empties them.
    script->counters.numCoins = 2;
    _state->RestartLevel();
    EXPECT_EQ(script->counters.score, 300);
    EXPECT_EQ(script->counters.levelScore, 0);
    EXPECT_EQ(script->counters.numJewels, 5);
    EXPECT_EQ(script->counters.levelNumJewels, 0);
    EXPECT_EQ(script->counters.numSpecials, 2) << "the journal-study level, also below the hints held";
    EXPECT_EQ(script->counters.numCoins, 0);
    EXPECT_EQ(_state->journalState->records.size(), records);
    EXPECT_TRUE(_state->restartFlag);
    // The same set is now found under restart flag true, where the first load had used false.
    EXPECT_NE(script->FindLoadedSearchScreen("Temple", 1, true), nullptr);
    EXPECT_EQ(_state->mapState->locationSets.size(), 2u);
    EXPECT_EQ(_state->Level, 9);
    EXPECT_EQ(_state->LevelState, 1);
    EXPECT_EQ(script->targetScreen, TheScript::kMapScreen);
}

} // namespace
