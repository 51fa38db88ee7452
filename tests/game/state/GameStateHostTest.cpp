// The game state over a recording host, without the game: what the save file
// keeps of the controller, and what a resume and a story step ask the
// controller to do.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/ConfigFile.h"
#include "state/CDKGameStateData.h"
#include "state/GameStateHost.h"
#include "state/LocationSetId.h"
#include "state/Search_GameStateData.h"
#include "state/ToolTipFlags.h"
#include "TestSupport.h"

namespace {

// Answers the game state's questions from plain public fields that a test sets beforehand, and
// notes its requests as text in calls, in the order they arrive. The Switch and Show methods just
// record: they don't change currentScreen, so a changed screen number comes from the game state
// itself.
class RecordingHost : public GameStateHost {
public:
    // Handed out by reference: the game state reads and writes the host's own counters, so after a
    // load the tests look at this field directly.
    PlayerCounters& Counters() override { return counters; }
    int GetCurrentScreenId() override { return currentScreen; }
    void SetCurrentScreenId(int screen) override { currentScreen = screen; }
    SavedSettings GetSavedSettings() override { return settings; }
    // Kept apart from settings, so that a test sees what the load handed over and not what the
    // host held before.
    void ApplySavedSettings(const SavedSettings& values) override { applied = values; }
    ToolTipFlags& ToolTips() override { return toolTips; }
    bool MapDebugging() const override { return false; }
    std::string GetPlayerName(int) override { return "Ann"; }
    std::string GetPlayerSaveFile() override { return savePath; }
    // Offers every location except "Nowhere", provided the set is at least 1. This gives the tests
    // a saved location that the map refuses.
    bool MapOffers(const std::string& location, int set) override
    {
        return location != "Nowhere" && set >= 1;
    }
    void ResetMapForSave() override { calls.push_back("reset map"); }
    void RevealMapLocation(const std::string& location, bool open) override
    {
        calls.push_back("reveal " + location + (open ? " open" : " hidden"));
    }
    void DestroyLoadedSearchScreens() override { calls.push_back("destroy searches"); }
    // The recorded text is "preload Market 1", with " replay" added when that flag is set. Without
    // drawInto nothing is drawn and the call is merely noted.
    void PreloadSearch(const std::string& location, int set, bool replay) override
    {
        calls.push_back("preload " + location + " " + std::to_string(set) + (replay ? " replay" : ""));
        // As a real preloading does: a new draw, recorded in the game state.
        if (drawInto && drawInto->searchState) {
            SearchScreenData& drawn = drawInto->searchState->AddScreen();
            drawn.location = location;
            drawn.set = set;
            drawn.items.push_back(SearchItemData{"drawn-now", false});
        }
    }
    int SearchCluesLeft(const std::string&, int, bool) override { return cluesLeft; }
    // The index from splits the list: records before it were kept from the preloading and those
    // from it onwards came from the save. The list is copied, because the reference belongs to the
    // caller and may change after the call.
    void HandSavedItemsToSearches(const Map_GameStateData&, const Search_GameStateData& searches,
                                  std::size_t from, bool) override
    {
        calls.push_back("hand items");
        handedFrom = from;
        handed = searches.screens;
    }
    void PrepareMapForLevel() override { calls.push_back("prepare map"); }
    bool OpenLevelLocation(const LocationSetId& record, bool) override
    {
        calls.push_back("open " + record.location);
        return true;
    }
    void LockAllMapLocations() override { calls.push_back("lock map"); }
    void SetLevelUnderWay(bool) override {}
    void SetJournalOpened(bool) override {}
    void TakeBackLevelGains() override { calls.push_back("take back"); }
    void LeaveAtStoryEnd() override { calls.push_back("leave"); }
    void SwitchToCutsceneScreen(bool) override { calls.push_back("show cutscene"); }
    void SwitchToMapScreen(bool) override { calls.push_back("show map"); }
    void ShowJournalScreen() override { calls.push_back("show journal"); }
    void SwitchToZelmoraScreen(const std::string& level, bool, bool) override
    {
        calls.push_back("show match3 " + level);
    }
    bool ShowForcedSearch() override { return false; }
    // The returned value decides how a resume goes on: true means the saved screen stands, false
    // makes the game state take the story step.
    bool ReopenSavedScreen(int screen) override
    {
        calls.push_back("reopen " + std::to_string(screen));
        return reopens;
    }

    // Looks for the exact text anywhere in the list. It says nothing about order or repeats, so a
    // test of the order has to index calls itself.
    bool Called(const std::string& call) const
    {
        for (const std::string& made : calls)
            if (made == call)
                return true;
        return false;
    }

    PlayerCounters counters;
    int currentScreen = GameStateHost::kNoScreen;
    // Must stay declared before toolTips, which is initialised from it; members are initialised in
    // the order of their declaration.
    bool toolTipsOn = true;
    ToolTipFlags toolTips{toolTipsOn};
    SavedSettings settings;
    SavedSettings applied;
    std::string savePath;
    int cluesLeft = 3;
    bool reopens = true;
    std::vector<std::string> calls;
    // Not owned. A test that wants preloading to add search records points this at its game state
    // before the resume; left null, PreloadSearch draws nothing.
    CDKGameStateData* drawInto = nullptr;
    std::size_t handedFrom = 0;
    std::vector<SearchScreenData> handed;
};

class GameStateHostTest : public ::testing::Test {
protected:
    // Encryption is a static setting shared by the whole test program. It is remembered and turned
    // off here so that saves written as plain text can be read, and TearDown puts the old value
    // back for the tests that follow.
    void SetUp() override
    {
        _encryption = ConfigFile::EncryptionOn();
        ConfigFile::TurnEncryption(false);
        host.savePath = _dir.File("Ann.cfg");
    }
    void TearDown() override { ConfigFile::TurnEncryption(_encryption); }

    testsupport::TempUserFolder _user;
    testsupport::TempDir _dir;
    // The storyline and the contest settings are the shipped ones.
    testsupport::ScopedChdir _cd{testsupport::ResourcesDir()};
    bool _encryption = false;
    RecordingHost host;
};

TEST_F(GameStateHostTest, TheCountersAndSettingsComeBackFromTheFileAsTheyWereHanded)
{
    PlayerCounters& out = host.counters;
    out.skippedMiniGame = true;
    out.levelSuccessfulClicks = 11;
    out.levelClicks = 17;
    out.levelScore = 120;
    out.score = 420;
    out.lastLevelScore = 300;
    out.numJewels = 9;
    out.levelNumJewels = 4;
    out.intuitionLevel = 4;
    out.numSpecials = 3;
    out.numCoins = 2;
    out.journalStudyLevel = 3;
    out.preparationLevel = 2;
    out.zovorSenseLevel = 1;
    out.zovorBoardLevel = 3;
    // Different indexes in the two lists, so that a load that mixed up done and completed would be
    // caught by the check that done[23] is still false.
    host.toolTips.done[6] = true;
    host.toolTips.completed[23] = true;
    host.currentScreen = GameStateHost::kMapScreen;
    host.settings.toolTipsOn = false;
    host.settings.fullScreen = true;
    host.settings.musicVolume = 70;
    host.settings.soundVolume = 90;
    host.settings.gameVariant = 2;
    {
        // The writing state lives in its own block and is gone before another state opens the same
        // file.
        CDKGameStateData state(&host, host.savePath);
        state.Level = 1;
        state.LevelState = 2;
        ASSERT_TRUE(state.SaveState());
    }

    // A new host with default values: whatever matches below must have come through the file and
    // not from the host that was saved.
    RecordingHost reader;
    CDKGameStateData state(&reader, host.savePath);
    state.LoadState();
    const PlayerCounters& in = reader.counters;
    EXPECT_TRUE(in.skippedMiniGame);
    EXPECT_EQ(in.levelSuccessfulClicks, 11);
    EXPECT_EQ(in.levelClicks, 17);
    EXPECT_EQ(in.levelScore, 120);
    EXPECT_EQ(in.score, 420);
    EXPECT_EQ(in.lastLevelScore, 300);
    EXPECT_EQ(in.numJewels, 9);
    EXPECT_EQ(in.levelNumJewels, 4);
    EXPECT_EQ(in.intuitionLevel, 4);
    EXPECT_EQ(in.numSpecials, 3);
    EXPECT_EQ(in.numCoins, 2);
    EXPECT_EQ(in.journalStudyLevel, 3);
    EXPECT_EQ(in.preparationLevel, 2);
    EXPECT_EQ(in.zovorSenseLevel, 1);
    EXPECT_EQ(in.zovorBoardLevel, 3);
    EXPECT_TRUE(reader.toolTips.done[6]);
    EXPECT_FALSE(reader.toolTips.done[23]);
    EXPECT_TRUE(reader.toolTips.completed[23]);
    EXPECT_EQ(reader.currentScreen, GameStateHost::kMapScreen);
    // The maxima are the game's, whatever the file held.
    EXPECT_EQ(in.intuitionMax, 10);
    EXPECT_EQ(in.journalStudyMax, 10);
    EXPECT_EQ(in.preparationMax, 5);
    EXPECT_EQ(in.zovorSenseMax, 1);
    EXPECT_EQ(in.zovorBoardMax, 5);
    // These settings are optionals, and an empty one equals no value. The comparisons with false,
    // true, 70 and 90 therefore also prove that the load stated them.
    EXPECT_EQ(reader.applied.toolTipsOn, false);
    EXPECT_EQ(reader.applied.fullScreen, true);
    EXPECT_EQ(reader.applied.musicVolume, 70);
    EXPECT_EQ(reader.applied.soundVolume, 90);
    EXPECT_EQ(reader.applied.gameVariant, 2);
    EXPECT_EQ(state.Level, 1);
    EXPECT_EQ(state.LevelState, 2);
}

TEST_F(GameStateHostTest, ASaveStatingNoSettingsChangesNone)
{
    // The tooltip word has the wrong case and the music volume is -1, so both count as not stated,
    // just like the full screen and sound entries that are absent.
    testsupport::WriteFile(host.savePath, "[Main]\nToolTipsOn=yes\nMusicVol=-1\n");
    CDKGameStateData state(&host, host.savePath);
    state.LoadState();
    EXPECT_FALSE(host.applied.toolTipsOn.has_value()) << "only exactly Yes or No states it";
    EXPECT_FALSE(host.applied.fullScreen.has_value());
    EXPECT_FALSE(host.applied.musicVolume.has_value());
    EXPECT_FALSE(host.applied.soundVolume.has_value());
    // The file names no variant, yet 1 is handed over. The variant alone is stated without an
    // entry of its own.
    EXPECT_EQ(host.applied.gameVariant, 1) << "a file with entries states the variant";
}

TEST_F(GameStateHostTest, AResumeHandsTheSavedScreenToTheHostAndTakesTheStoryStepOnlyWhenItOpensNothing)
{
    // Two saved locations, one that MapOffers accepts and one that it refuses, together with a
    // saved screen number for the resume to reopen.
    const std::string save =
        "[Main]\nLevel=1\nLevelState=1\nCurrentScreen=2\n"
        "[SearchLocations]\nCount=2\nLoc0=Market,1,Open,,Yes\nLoc1=Nowhere,1,Open,,Yes\n";
    testsupport::WriteFile(host.savePath, save);
    {
        CDKGameStateData state(&host, host.savePath);
        // No LoadState call comes first: the resume gets the level, the locations and the screen
        // from the save without the test's help.
        state.GoCurrentStoryStepSAVELOAD();
        EXPECT_TRUE(host.Called("preload Market 1"));
        EXPECT_TRUE(host.Called("reveal Market open"));
        EXPECT_FALSE(host.Called("preload Nowhere 1")) << "the map does not offer it";
        EXPECT_TRUE(host.Called("reopen 2"));
        EXPECT_FALSE(host.Called("show map")) << "the reopened screen stands";
        EXPECT_EQ(host.currentScreen, GameStateHost::kMapScreen);
    }

    // The calls of the first resume are dropped, or "show map" and the positions counted from the
    // end would not belong to the second one.
    host.calls.clear();
    host.reopens = false;
    CDKGameStateData state(&host, host.savePath);
    state.GoCurrentStoryStepSAVELOAD();
    EXPECT_TRUE(host.Called("reopen 2"));
    // The first resume left kMapScreen in the host and the file states a screen too, so kNoScreen
    // has to be set by the resume once nothing could be reopened.
    EXPECT_EQ(host.currentScreen, GameStateHost::kNoScreen);
    // The step that led to level 1 searching: the map, then the level's journal.
    ASSERT_GE(host.calls.size(), 2u);
    // The order matters: the journal must be shown after the map, so the last two calls are
    // compared by position. The size check above keeps the index from running below 0.
    EXPECT_EQ(host.calls[host.calls.size() - 2], "show map");
    EXPECT_EQ(host.calls.back(), "show journal");
    EXPECT_EQ(state.Level, 1);
    EXPECT_EQ(state.LevelState, 1);
}

// A location set the save records was drawn when the player first saw it:
// the preloading's new draw of it gives way to the saved record, so that
// the search is rebuilt as it was (and a later save holds one record).
TEST_F(GameStateHostTest, ASavedSearchReplacesThePreloadingsNewDrawOfTheSameSet)
{
    // Both locations are open on the map, but only Market has a search record. Market must
    // therefore get its saved item back, while BaseCamp keeps what the preloading drew.
    testsupport::WriteFile(host.savePath, "[Main]\nLevel=1\nLevelState=1\nCurrentScreen=2\n"
                                          "[SearchLocations]\nCount=2\nLoc0=Market,1,Open,,Yes\n"
                                          "Loc1=BaseCamp,1,Open,,Yes\n"
                                          "[SearchScreen]\nNumSearchScreen=1\nSS0Name=Market\nSS0Set=1\n"
                                          "SS0FoundItemsNum=1\nSS0FoundItem0Name=drawn-before\n"
                                          "SS0FoundItem0Found=No\n");
    CDKGameStateData state(&host, host.savePath);
    // Has to be set after the state exists and before the resume, since the drawing happens inside
    // PreloadSearch during that call.
    host.drawInto = &state;
    state.GoCurrentStoryStepSAVELOAD();
    ASSERT_TRUE(host.Called("hand items"));
    std::vector<std::string> records;
    // front() needs at least one item in each record; both the new draw and the saved Market
    // record have exactly one.
    for (const SearchScreenData& record : host.handed)
        records.push_back(record.location + ":" + record.items.front().name);
    // The new Market draw is gone, BaseCamp's stays first and the saved Market follows it. The
    // saved records thus begin at index 1, which is what the host must be told.
    EXPECT_EQ(records, (std::vector<std::string>{"BaseCamp:drawn-now", "Market:drawn-before"}));
    EXPECT_EQ(host.handedFrom, 1u) << "the saved records follow what the preloading kept";
}

} // namespace
