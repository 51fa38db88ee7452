// The save reader against edited and damaged saves: every value it takes
// from the file is kept to what the game can use, each value it did not
// keep leaves one log line naming its key, and a resume of such a save
// reaches its screen. The loads end because no loop of the reader or of the
// map's arrival takes its bound from the file unchecked; the table shows the
// bounds, not the time.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "controller/TheScript.h"
#include "foundation/Debug.h"
#include "game/controller/GameFlowTestSupport.h"
#include "screens/map/CMapLocationButton.h"
#include "screens/map/CMapScreen.h"
#include "state/CDKGameStateData.h"
#include "state/CGameDonations.h"
#include "state/CGameHints.h"
#include "state/EJB_GameStateData.h"
#include "state/Journal_GameStateData.h"
#include "state/MTF_GameStateData.h"
#include "state/Map_GameStateData.h"
#include "state/Search_GameStateData.h"
#include "LogWatch.h"

namespace fs = std::filesystem;
using gameflowtest::GameFlowFixture;
using gameflowtest::PanelScript;

namespace {

const char* const kNoStory = "vorn_hack=777\n";

using testsupport::LogText;

class SaveFileBoundsTest : public GameFlowFixture {
protected:
    PanelScript* Enter()
    {
        PanelScript* script = EnterGame(kNoStory);
        if (script)
            _state = script->gameState;
        return script;
    }

    CDKGameStateData* _state = nullptr; // not owned; the script's
};

// A run of n numbered entries "<prefix><i><suffix>=<value>".
std::string Entries(const std::string& prefix, const std::string& suffix, const std::string& value, int n)
{
    std::string text;
    for (int i = 0; i < n; ++i)
        text += prefix + std::to_string(i) + suffix + "=" + value + "\n";
    return text;
}

TEST_F(SaveFileBoundsTest, EveryValueOutsideWhatTheGameCanUseIsBoundedAndLogged)
{
    PanelScript* script = Enter();
    ASSERT_NE(script, nullptr);
    CDKGameStateData* state = _state;
    struct Case {
        std::string save;
        std::string logged; // the start of the line naming the key and value
        std::function<int()> read;
        int expected;
    };
    const Case cases[] = {
        // The position in the story: the demo storyline has three levels.
        {"[Main]\nLevel=99999999999999999999\nLevelState=1\n", "[Main] Level=2147483647",
         [&] { return state->Level; }, 3},
        {"[Main]\nLevel=7\nLevelState=1\n", "[Main] Level=7", [&] { return state->Level; }, 3},
        {"[Main]\nLevel=-3\nLevelState=2\n", "[Main] Level=-3", [&] { return state->Level; }, 0},
        {"[Main]\nLevel=-3\nLevelState=2\n", "[Main] LevelState=2", [&] { return state->LevelState; }, 1},
        {"[Main]\nLevel=2\nLevelState=9\n", "[Main] LevelState=9", [&] { return state->LevelState; }, 3},
        // Screens: an id of no screen, and one no screen of the intro has.
        {"[Main]\nLevel=2\nCurrentScreen=5\n", "[Main] CurrentScreen=5",
         [&] { return script->CurrentScreen; }, TheScript::kNoScreen},
        {"[Main]\nLevel=2\nCurrentScreen=-77\n", "[Main] CurrentScreen=-77",
         [&] { return script->CurrentScreen; }, TheScript::kNoScreen},
        {"[Main]\nLevel=0\nCurrentScreen=8\n", "[Main] CurrentScreen=8",
         [&] { return script->CurrentScreen; }, TheScript::kNoScreen},
        // Skills and counters.
        {"[Main]\npreparationLevel=2000000000\n", "[Main] preparationLevel=2000000000",
         [&] { return script->counters.preparationLevel; }, 5},
        {"[Main]\nintuitionLevel=40\n", "[Main] intuitionLevel=40",
         [&] { return script->counters.intuitionLevel; }, 10},
        {"[Main]\nNumSpecials=2000000000\n", "[Main] NumSpecials=2000000000",
         [&] { return script->counters.numSpecials; }, 10},
        {"[Main]\nScore=-40\n", "[Main] Score=-40", [&] { return script->counters.score; }, 0},
        // A number with an exponent is the number it writes, not its leading digit.
        {"[Main]\nScore=1e300\n", "[Main] Score=1e300", [&] { return script->counters.score; }, 1000000000},
        {"[Main]\nHints=-4e9\n", "[Main] Hints=-4e9", [&] { return state->hintsPool->GetBaseHintsCount(); },
         0},
        {"[Main]\nScore=2147483647\n", "[Main] Score=2147483647", [&] { return script->counters.score; },
         1000000000},
        {"[Main]\nScore=50\nlevelScore=80\n", "[Main] levelScore=80",
         [&] { return script->counters.levelScore; }, 50},
        {"[Main]\nHints=2147483647\n", "[Main] Hints=2147483647",
         [&] { return state->hintsPool->GetBaseHintsCount(); }, 1000000000},
        // Counts: what their sections hold is read, and no more.
        {"[Journal]\nCount=2000000000\nRecord0=1\nRecord1=2\n", "[Journal] Count=2000000000",
         [&] { return int(state->journalState->records.size()); }, 2},
        {"[SearchLocations]\nCount=2000000000\nLoc0=Market,1,Open,,Yes\n",
         "[SearchLocations] Count=2000000000", [&] { return int(state->mapState->locationSets.size()); }, 1},
        // Location sets the map does not offer are not built.
        {"[SearchLocations]\nCount=2\nLoc0=Nowhere,1,Open,,Yes\nLoc1=Market,2000000000,Open,,Yes\n",
         "[SearchLocations] Loc1=Market,2000000000", [&] { return int(script->searchScreenCache.size()); },
         0},
        // Boards and searches whose counts their sections cannot hold.
        {"[Zelmora]\nZovorGridRowCount=2000000000\nGridRow0NumColumns=1\n", "[Zelmora] ZovorGridRowCount",
         [&] { return int(state->match3State->HasGrid()); }, 0},
        {"[Zelmora]\nZovorGridRowCount=1\nGridRow0NumColumns=900\n" +
             Entries("GridRow0Column", "isGold", "True", 10),
         "[Zelmora] GridRow0NumColumns=900", [&] { return int(state->match3State->HasGrid()); }, 0},
        {"[EarlyZovorBoard]\nNumFloatingJewels=1\nFloatingZovor0x=2000000000\n",
         "[EarlyZovorBoard] FloatingZovor0x=2000000000",
         [&] { return int(state->zovorBoardState->floatingJewels.size()); }, 0},
        {"[SearchScreen]\nNumSearchScreen=1\nSS0Name=Market\nSS0Set=1\nSS0FoundItemsNum=2000000000\n",
         "[SearchScreen] SS0FoundItemsNum=2000000000",
         [&] { return int(state->searchState->screens.size()); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.save);
        WriteSave(c.save);
        const size_t before = LogText().size();
        state->LoadState(SavePath());
        EXPECT_EQ(c.read(), c.expected);
        const std::string log = LogText().substr(before);
        EXPECT_NE(log.find(c.logged), std::string::npos) << log;
    }
}

TEST_F(SaveFileBoundsTest, ValuesWithinTheirBoundsLeaveNoLine)
{
    PanelScript* script = Enter();
    ASSERT_NE(script, nullptr);
    WriteSave("[Main]\nLevel=3\nLevelState=3\nCurrentScreen=8\nScore=90\nlevelScore=90\nintuitionLevel=10\n"
              "preparationLevel=5\nNumSpecials=4\nNumCoins=3\n"
              "[SearchLocations]\nCount=1\nLoc0=Market,2,Open,,Yes\n[Journal]\nCount=1\nRecord0=1\n");
    const size_t before = LogText().size();
    _state->LoadState(SavePath());
    EXPECT_EQ(_state->Level, 3);
    EXPECT_EQ(script->CurrentScreen, TheScript::kMatch3Screen);
    EXPECT_EQ(script->counters.levelScore, 90);
    EXPECT_EQ(_state->mapState->locationSets.size(), 1u);
    EXPECT_EQ(LogText().substr(before).find("StateValues"), std::string::npos);
}

TEST_F(SaveFileBoundsTest, AResumeOfAHugeLevelReachesTheMapOfTheLastLevel)
{
    PanelScript* script = Enter();
    ASSERT_NE(script, nullptr);
    WriteSave("[Main]\nLevel=99999999999999999999\nLevelState=1\nCurrentScreen=2\n"
              "[SearchLocations]\nCount=1\nLoc0=Oasis,1,Open,,Yes\n");
    _state->GoCurrentStoryStepSAVELOAD();
    EXPECT_EQ(_state->Level, 3);
    EXPECT_EQ(script->CurrentScreen, TheScript::kMapScreen);
    // The arrival reveals the story so far, level by level.
    script->mapScreen->DoState(1);
    const int oasis = script->mapScreen->FindLocationButtonIndex("Oasis");
    ASSERT_GE(oasis, 0);
    EXPECT_TRUE(script->mapScreen->buttons[size_t(oasis)]->isRevealed);
}

TEST_F(SaveFileBoundsTest, AResumeOfAnUnknownScreenTakesTheStoryStep)
{
    PanelScript* script = Enter();
    ASSERT_NE(script, nullptr);
    testsupport::WriteFile(UserFile("sweeps.cfg"), "[IntroCutScene]\nAnn=Done\n");
    WriteSave("[Main]\nLevel=1\nLevelState=1\nCurrentScreen=6\n"
              "[SearchLocations]\nCount=1\nLoc0=Market,1,Open,,Yes\n");
    _state->GoCurrentStoryStepSAVELOAD();
    EXPECT_EQ(_state->Level, 1);
    EXPECT_EQ(_state->LevelState, 1);
    EXPECT_EQ(script->targetScreen, TheScript::kJournalScreen) << "the step into (1, 1): the level's journal";
}

TEST_F(SaveFileBoundsTest, ASavedSearchTheMapDoesNotOfferIsNeverBuilt)
{
    PanelScript* script = Enter();
    ASSERT_NE(script, nullptr);
    WriteSave("[Main]\nLevel=1\nLevelState=1\nCurrentScreen=2\n"
              "[SearchLocations]\nCount=1\nLoc0=Market,1,Open,,Yes\n"
              "[SearchScreen]\nNumSearchScreen=3\nSS0Name=Market\nSS0Set=1\nSS1Name=../../etc\nSS1Set=1\n"
              "SS2Name=Market\nSS2Set=77\n");
    const size_t before = LogText().size();
    _state->GoCurrentStoryStepSAVELOAD();
    EXPECT_NE(script->FindLoadedSearchScreen("Market", 1, false), nullptr);
    EXPECT_EQ(script->FindLoadedSearchScreen("../../etc", 1, false), nullptr);
    EXPECT_EQ(script->FindLoadedSearchScreen("Market", 77, false), nullptr);
    EXPECT_EQ(script->searchScreenCache.size(), 1u);
    const std::string log = LogText().substr(before);
    EXPECT_NE(log.find("[SearchScreen] SS1Name=../../etc,1"), std::string::npos) << log;
}

// Saves that hold nothing, or hide a good one: each gets a line naming the
// file, and a good plain file is read when its twin holds no save.
TEST_F(SaveFileBoundsTest, ASaveThatHoldsNothingIsNamedInTheLogAndAGoodPlainFileIsNotLostBehindItsTwin)
{
    PanelScript* script = Enter();
    ASSERT_NE(script, nullptr);
    const std::string good = "[Main]\nLevel=2\nLevelState=1\nScore=70\n[SearchLocations]\nCount=0\n";
    const auto onlyTwin = [&](const std::string& bytes) {
        WriteSave("");
        std::remove(SavePath().c_str());
        testsupport::WriteFile(SavePath() + "e", bytes);
    };
    struct Case {
        const char* name;
        std::function<void()> make;
        const char* logged;
        int level;
    };
    const Case cases[] = {
        {"zero bytes", [&] { WriteSave(""); }, "holds no save", 0},
        {"blank lines only", [&] { WriteSave("\n\n\n"); }, "holds no save", 0},
        {"an empty twin alone", [&] { onlyTwin(""); }, "holds no save", 0},
        {"a folder where the save should be",
         [&] {
             WriteSave("");
             std::remove(SavePath().c_str());
             fs::create_directory(SavePath());
         },
         "holds no save", 0},
        {"a garbage twin beside a good plain file",
         [&] {
             WriteSave(good);
             testsupport::WriteFile(SavePath() + "e", std::string("\x93\x07\xff\x00garbage\x01\x02", 14));
         },
         "its scrambled twin holds no save; the plain file is read", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.make();
        const size_t before = LogText().size();
        _state->LoadState(SavePath());
        EXPECT_EQ(_state->Level, c.level);
        const std::string log = LogText().substr(before);
        EXPECT_NE(log.find(SavePath() + ": " + c.logged), std::string::npos) << log;
        fs::remove_all(SavePath());
        std::remove((SavePath() + "e").c_str());
    }
    // A player without a save is no fault.
    const size_t before = LogText().size();
    _state->LoadState(SavePath());
    EXPECT_EQ(LogText().substr(before).find(SavePath() + ":"), std::string::npos);
}

// The save as the game writes it, in plain text: its sections and keys in order.
std::string PlainText(const ConfigFile& save)
{
    std::string text;
    std::string section;
    for (const auto& entry : save.Entries()) {
        const size_t slash = entry.first.find('/');
        if (entry.first.compare(0, slash, section) != 0 || section.size() != slash) {
            section = entry.first.substr(0, slash);
            text += "[" + section + "]\n";
        }
        text += entry.first.substr(slash + 1) + "=" + std::string(entry.second.Text()) + "\n";
    }
    return text;
}

// A save cut short of its list of location sets cannot say which searches
// are left: a level that was searching starts from its beginning, with its
// own sets, rather than take the missing sets for searches done and go on to
// the board.
TEST_F(SaveFileBoundsTest, AnIncompleteSaveSaysSoAndResumesNoFurtherThanItProves)
{
    PanelScript* script = Enter();
    ASSERT_NE(script, nullptr);
    testsupport::WriteFile(UserFile("sweeps.cfg"), "[IntroCutScene]\nAnn=Done\n");
    WriteSave("[Main]\nLevel=2\nLevelState=1\nCurrentScreen=2\n[SearchLocations]\nCount=1\n"
              "Loc0=Market,2,Open,,Yes\n");
    _state->LoadState(SavePath());
    ASSERT_TRUE(_state->SaveState(SavePath()));
    const std::string whole = PlainText(*ReadSave());
    ASSERT_NE(whole.find("[SearchLocations]"), std::string::npos);
    const std::string half = whole.substr(0, whole.rfind('\n', whole.size() / 2) + 1);
    const struct {
        const char* name;
        std::string save;
    } cases[] = {
        {"written whole, then cut in half", half},
        {"a mid-level save without its location sets",
         "[Main]\nLevel=2\nLevelState=1\nCurrentScreen=2\nScore=40\n[Journal]\nCount=0\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteSave(c.save);
        const size_t before = LogText().size();
        _state->GoCurrentStoryStepSAVELOAD();
        const std::string log = LogText().substr(before);
        EXPECT_NE(log.find(SavePath() + ": the save is incomplete"), std::string::npos) << log;
        EXPECT_EQ(_state->Level, 2);
        EXPECT_EQ(_state->LevelState, 1) << "searching, not on the board";
        EXPECT_NE(script->targetScreen, TheScript::kMatch3Screen);
        EXPECT_FALSE(_state->mapState->locationSets.empty()) << "the level's own sets";
    }
}

} // namespace
