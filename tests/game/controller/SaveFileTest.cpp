// The player save file (what is written, what a load makes of it, when
// nothing is written) and the resume at the saved screen, on the real game
// in a temporary user folder with small hand-written save files.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controller/MyFadeOutCastMemberImage.h"
#include "controller/TheGame.h"
#include "controller/TheScript.h"
#include "foundation/ConfigFileGame.h"
#include "game/controller/GameFlowTestSupport.h"
#include "screens/journal/CJournalScreen.h"
#include "screens/map/CMapLocationButton.h"
#include "screens/map/CMapScreen.h"
#include "screens/match3/CMatch3.h"
#include "screens/search/CSearchScreen.h"
#include "state/CDKGameStateData.h"
#include "state/CGameDonations.h"
#include "state/CGameHints.h"
#include "state/CGameTime.h"
#include "state/Journal_GameStateData.h"
#include "state/Map_GameStateData.h"
#include "state/Search_GameStateData.h"

using gameflowtest::GameFlowFixture;
using gameflowtest::PanelScript;

namespace {

// Each test enters a running game, then works one of three ways. It feeds a short INI text to
// LoadState and checks the live values, or changes the live state and reads back the file
// SaveState wrote. The resume tests write a file and call GoCurrentStoryStepSAVELOAD, which reads
// it and also brings up the screen its CurrentScreen key asks for. Values land in several owners:
// the script's counters and tool tips, the game config's volumes, and the map, journal and pool
// objects of the game state. Enter has to come first, because it sets the state pointer that
// everything else goes through.
const char* const kNoStory = "vorn_hack=777\n";

// Successive loads within one test act on the same live game, so a key that the new text leaves
// out can show either a default or the value left by the previous step. The volume and variant
// test depends on this.
class SaveFileTest : public GameFlowFixture {
protected:
    // Returns null when the game could not be entered, and then _state stays null too. Each test
    // therefore asserts on the returned script before it touches _state.
    PanelScript* Enter()
    {
        PanelScript* script = EnterGame(kNoStory);
        if (script)
            _state = script->gameState;
        return script;
    }
    // Replaces the save file with the text and reads it through LoadState alone. The resume tests
    // use WriteSave instead, because the resume call reads the file itself.
    void Load(const std::string& text)
    {
        WriteSave(text);
        _state->LoadState(SavePath());
    }
    // The default of -99 is a value that no test here expects, so a missing key cannot pass for a
    // written 0 or 1.
    static int Int(ConfigFile& file, const char* section, const char* key)
    {
        return int(double(file.Value(section, key, -99.0)));
    }
    // The default text tells a missing key from one that is present but empty, which is what the
    // checks for removed keys need.
    static std::string Str(ConfigFile& file, const char* section, const char* key)
    {
        return std::string(file.Value(section, key, "<none>"));
    }

    CDKGameStateData* _state = nullptr; // not owned; the script's
};

// At level 0 the writer puts out fixed values in place of the live ones: LevelState 2 is written
// as 1 and the found pet is left out. The live state keeps both, as the second save shows.
TEST_F(SaveFileTest, ASaveAtLevelZeroWritesLevelStateOneAndNoFoundPets)
{
    PanelScript* script = Enter();
    ASSERT_NE(script, nullptr);
    _state->Level = 0;
    _state->LevelState = 2;
    _state->AddFoundPet("pepper");
    ASSERT_TRUE(_state->SaveState(SavePath()));
    auto save = ReadSave();
    EXPECT_EQ(Int(*save, "Main", "LevelState"), 1);
    EXPECT_EQ(Int(*save, "FoundPets", "Count"), 0);
    // A count of 0 alone would not prove that the pet's own key is absent, so the key is looked up
    // as well.
    EXPECT_EQ(Str(*save, "FoundPets", "Pet0"), "<none>");

    // Only the level changes here. That LevelState 2 and pepper now reach the file shows that the
    // first save filtered its output and did not reset the state.
    _state->Level = 2;
    ASSERT_TRUE(_state->SaveState(SavePath()));
    save = ReadSave();
    EXPECT_EQ(Int(*save, "Main", "LevelState"), 2);
    EXPECT_EQ(Int(*save, "FoundPets", "Count"), 1);
    EXPECT_EQ(Str(*save, "FoundPets", "Pet0"), "pepper");
}

// Saving has to be repeatable, and it has to clean up its own numbered keys while keeping sections
// it does not know. The two rules pull against each other: a writer that only adds keys would
// leave Loc1 behind, and one that starts from an empty file would lose [Other].
TEST_F(SaveFileTest, SavingTwiceGivesTheSameFileAndASmallerLevelLeavesNoStaleKeys)
{
    PanelScript* script = Enter();
    ASSERT_NE(script, nullptr);
    Load("[Main]\nLevel=1\nLevelState=1\n[Journal]\nCount=2\nRecord0=1\nRecord1=1_note\n"
         "[SearchLocations]\nCount=2\nLoc0=BaseCamp,1,Open,,Yes\nLoc1=Market,1,Open,,No\n[Other]\nkeep=1\n");
    ASSERT_TRUE(_state->SaveState());
    // The raw bytes are compared, not parsed values, so a changed key order, line end or repeated
    // entry would show as well.
    const std::string first = testsupport::ReadFile(SaveBytesPath());
    ASSERT_TRUE(_state->SaveState());
    EXPECT_EQ(testsupport::ReadFile(SaveBytesPath()), first);
    auto written = ReadSave();
    EXPECT_EQ(Str(*written, "SearchLocations", "Loc1"), "Market,1,Open,,No");
    EXPECT_EQ(Str(*written, "Other", "keep"), "1") << "other sections survive";

    // The argument is a position in the list and not a set number. Both entries have set 1, yet
    // Market at position 1 goes and BaseCamp at position 0 stays.
    _state->mapState->RemoveLocationSet(1);
    _state->journalState->records.pop_back();
    ASSERT_TRUE(_state->SaveState());
    auto save = ReadSave();
    // With one location and one journal record left, the keys numbered 1 lie past the new counts
    // and must be gone, or they would be picked up again once a count grew.
    EXPECT_EQ(Str(*save, "SearchLocations", "Loc1"), "<none>");
    EXPECT_EQ(Str(*save, "Journal", "Record1"), "<none>");
    EXPECT_EQ(Str(*save, "SearchLocations", "Loc0"), "BaseCamp,1,Open,,Yes");
}

// Under map debugging SaveState returns false and leaves the file as it was, so the score of 40
// saved earlier is what a later load brings back.
TEST_F(SaveFileTest, MapDebuggingNeverWritesAndALaterLoadStillFindsTheLastSave)
{
    PanelScript* script = Enter();
    ASSERT_NE(script, nullptr);
    script->counters.score = 40;
    ASSERT_TRUE(_state->SaveState(SavePath()));
    const std::string before = testsupport::ReadFile(SaveBytesPath());
    script->mapDebugging = true;
    // The score moves to 70 so that a write would change the bytes, and so that the load below has
    // something to undo.
    script->counters.score = 70;
    EXPECT_FALSE(_state->SaveState(SavePath()));
    EXPECT_EQ(testsupport::ReadFile(SaveBytesPath()), before);
    script->mapDebugging = false;
    _state->LoadState(SavePath());
    EXPECT_EQ(script->counters.score, 40);
}

// Loading does not take numbers as they stand. Levels are raised to a minimum, the maxima come out
// at fixed values whatever the file holds, and negative pools become 0. Where a counter has two
// spellings, the capitalised key is the one that counts.
TEST_F(SaveFileTest, LoadedCountersTakeTheCapitalisedKeysAndTheirBounds)
{
    PanelScript* script = Enter();
    ASSERT_NE(script, nullptr);
    // Score=250 stands beside score=100 to show which spelling is read. The other values lie
    // outside their bounds or differ from the fixed maxima, and journalStudyMax and zovorBoardMax
    // are left out to show what a missing key gives.
    Load("[Main]\nscore=100\nScore=250\nHints=-5\nDonations=-5\nintuitionLevel=1\nintuitionMax=3\n"
         "journalStudyLevel=-3\npreparationMax=99\nzovorSenseMax=0\nnumCoins=9\nNumCoins=7\n");
    EXPECT_EQ(script->counters.score, 250);
    EXPECT_EQ(_state->hintsPool->GetBaseHintsCount(), 0);
    EXPECT_EQ(_state->donationsPool->GetBaseDonations(), 0);
    // The file says 1, which is below the minimum of 2 for this level; journalStudyLevel has a
    // minimum of 1, so its -3 becomes 1.
    EXPECT_EQ(script->counters.intuitionLevel, 2);
    // The maximum is 10 although the file says 3, and preparationMax falls from 99 to 5 while
    // zovorSenseMax rises from 0 to 1. A level cannot be given more room by editing its maximum in
    // the file.
    EXPECT_EQ(script->counters.intuitionMax, 10);
    EXPECT_EQ(script->counters.journalStudyLevel, 1);
    EXPECT_EQ(script->counters.journalStudyMax, 10);
    EXPECT_EQ(script->counters.preparationMax, 5);
    EXPECT_EQ(script->counters.zovorSenseMax, 1);
    EXPECT_EQ(script->counters.zovorBoardMax, 5);
    // NumCoins=7 is cut to 3. The lower-case 9 would be cut to the same number, so the choice of
    // key is shown by the score and not by this line.
    EXPECT_EQ(script->counters.numCoins, 3) << "no more coins than coin places";

    // The second text has only the lower-case score. The result is 0 and neither 100 nor the 250
    // of the load before, so a missing Score counts as zero and does not fall back.
    Load("[Main]\nscore=100\nintuitionLevel=0\njournalStudyLevel=0\nNumCoins=-2\n");
    EXPECT_EQ(script->counters.score, 0) << "the capitalised key wins, also when it is missing";
    EXPECT_EQ(script->counters.intuitionLevel, 2);
    EXPECT_EQ(script->counters.journalStudyLevel, 1);
    // Coins are bounded below as well: -2 becomes 0.
    EXPECT_EQ(script->counters.numCoins, 0);
}

// The volume and the variant have a third outcome besides being set and being clamped: they can be
// left alone. A volume above the range becomes 127, while -1 or a missing key keeps the current
// one.
TEST_F(SaveFileTest, VolumesAndTheRelaxedVariantChangeOnlyAsTheFileSays)
{
    PanelScript* script = Enter();
    ASSERT_NE(script, nullptr);
    ConfigFileGame* settings = _game->GetGameConfig();
    ASSERT_NE(settings, nullptr);
    Load("[Main]\nMusicVol=200\n");
    EXPECT_EQ(settings->GetMusicVolume(), 127);
    // 60 is neither the upper bound nor the file's -1, so finding it again after the next two
    // loads can only mean that they left the volume untouched.
    settings->SetMusicVolume(60, true);
    Load("[Main]\nMusicVol=-1\n");
    EXPECT_EQ(settings->GetMusicVolume(), 60);
    Load("[Main]\nLevel=1\n");
    EXPECT_EQ(settings->GetMusicVolume(), 60);

    // Variant 2 is the relaxed one. Starting from it means that the load of lower-case yes must
    // actively change the variant to 1, not merely fail to set it.
    script->SetGameVariant(2);
    Load("[Main]\nRelaxedMode=yes\n");
    EXPECT_EQ(script->GetGameVariant(), 1) << "only exactly Yes is relaxed";
    Load("[Main]\nRelaxedMode=Yes\n");
    EXPECT_EQ(script->GetGameVariant(), 2);
    // An empty text differs from a [Main] section whose RelaxedMode is not Yes: the former changes
    // nothing, the latter selects variant 1.
    Load("");
    EXPECT_EQ(script->GetGameVariant(), 2) << "a file without entries keeps the variant";
    script->SetGameVariant(1);
}

// An entry is split at its commas into location, set number, Open or Locked, board name, and Yes
// or No for the button. An entry with any other number of pieces is skipped as a whole, and the
// accepted ones close ranks in the list.
TEST_F(SaveFileTest, LocationEntriesAreReadOnlyWithFivePiecesAndOpenEveryButtonOfTheirLocation)
{
    PanelScript* script = Enter();
    ASSERT_NE(script, nullptr);
    // Loc1 has four pieces and Loc2 has six, so both are dropped. Loc0 and Loc3 have five and
    // become positions 0 and 1. Loc0 counts as five because the empty text between its two commas
    // is a piece too.
    Load("[SearchLocations]\nCount=4\nLoc0=Market,1,Open,,Yes\nLoc1=Temple,1,Locked,TempleGate\n"
         "Loc2=Temple,1,Locked,TempleGate,No,x\nLoc3=Market,2,Locked,Gate,No\n");
    const auto& sets = _state->mapState->locationSets;
    ASSERT_EQ(sets.size(), 2u);
    EXPECT_EQ(sets[0].location, "Market");
    EXPECT_TRUE(sets[0].open);
    EXPECT_EQ(sets[0].zovorBoardName, "");
    EXPECT_TRUE(sets[1].locked);
    EXPECT_EQ(sets[1].zovorBoardName, "Gate");
    const int market = script->mapScreen->FindLocationButtonIndex("Market");
    ASSERT_GE(market, 0);
    // Both accepted entries name Market and share its one button. They are applied in file order,
    // so the Yes of Loc0 is overwritten by the No of Loc3.
    EXPECT_FALSE(script->mapScreen->buttons[size_t(market)]->isRevealed) << "the later entry said No";
    // Each accepted entry also leaves a search screen in the cache, the locked set 2 included,
    // while the rejected Temple entries leave none.
    EXPECT_NE(script->FindLoadedSearchScreen("Market", 1, false), nullptr);
    EXPECT_NE(script->FindLoadedSearchScreen("Market", 2, false), nullptr);
    EXPECT_EQ(script->FindLoadedSearchScreen("Temple", 1, false), nullptr);

    ASSERT_TRUE(_state->SaveState());
    auto save = ReadSave();
    // Saving numbers the entries by list position, so what was read as Loc3 is written back as
    // Loc1.
    EXPECT_EQ(Str(*save, "SearchLocations", "Loc1"), "Market,2,Locked,Gate,No");
}

// Saved items find their screen by location and set together. Both screens here are Market, so
// matching by name alone would give one of them the wrong item or both items.
TEST_F(SaveFileTest, SavedItemsFeedTheCachedScreenOfTheSameLocationAndSet)
{
    PanelScript* script = Enter();
    ASSERT_NE(script, nullptr);
    Load("[SearchLocations]\nCount=2\nLoc0=Market,1,Open,,Yes\nLoc1=Market,2,Open,,Yes\n"
         "[SearchScreen]\nNumSearchScreen=2\nSS0Name=Market\nSS0Set=1\nSS0FoundItemsNum=1\n"
         "SS0FoundItem0Name=lamp\nSS0FoundItem0Found=Yes\nSS1Name=Market\nSS1Set=2\nSS1FoundItemsNum=1\n"
         "SS1FoundItem0Name=rope\nSS1FoundItem0Found=No\n");
    CSearchScreen* one = script->FindLoadedSearchScreen("Market", 1, false);
    CSearchScreen* two = script->FindLoadedSearchScreen("Market", 2, false);
    ASSERT_NE(one, nullptr);
    ASSERT_NE(two, nullptr);
    ASSERT_EQ(one->itemStates.size(), 1u);
    EXPECT_EQ(one->itemStates[0].name, "lamp");
    EXPECT_TRUE(one->itemStates[0].found);
    ASSERT_EQ(two->itemStates.size(), 1u);
    // Rope was saved as not found and is still in the list: the found flag is carried along and
    // does not decide whether the item is kept.
    EXPECT_EQ(two->itemStates[0].name, "rope");
}

// The counts in the file are only upper limits. Reading stops short where keys are missing, and a
// repeated name or record is taken once.
TEST_F(SaveFileTest, FoundPetsAndJournalRecordsLoadOnceEachAndAHugeCountReadsWhatIsThere)
{
    PanelScript* script = Enter();
    ASSERT_NE(script, nullptr);
    Load("[Main]\nLevel=1\n[FoundPets]\nCount=3\nPet0=pepper\nPet1=pepper\n"
         "[Journal]\nCount=2000000000\nRecord0=1\nRecord1=1\nBeenToJournal=Yes\n");
    // Count says 3, but Pet1 repeats pepper and Pet2 does not exist. One pet remains, with no
    // empty name for the missing key.
    ASSERT_EQ(_state->foundPets.size(), 1u);
    // The count of two billion has two keys behind it, both with the value 1, so one record
    // results. Reserving space for the count, or looping through all of it, would make this load
    // extremely slow or exhaust memory.
    EXPECT_EQ(_state->journalState->records.size(), 1u);
    EXPECT_TRUE(_state->BeenToJournal);
}

// A save as the game wrote it before, in plain mode: every [Main] key away
// from its default, journal records, a found pet, the board's section.
const char* const kWrittenSave = "\n"
                                 "[EarlyZovorBoard]\r\n"
                                 "EJB_nextScreenButtonIndex=0\r\n"
                                 "EJBcanEndGame=False\r\n"
                                 "EJBendGameASAP=False\r\n"
                                 "EJBfloatingGridShow=False\r\n"
                                 "EJBhotSpotsAllowed=False\r\n"
                                 "EJBhotSpotsSucceededReached=False\r\n"
                                 "EJBoriginal8x8=False\r\n"
                                 "EJBvarD=False\r\n"
                                 "NumFloatingJewels=0\r\n"
                                 "NumInLayedJewels=0\r\n"
                                 "\n"
                                 "[FoundPets]\r\n"
                                 "Count=1\r\n"
                                 "Pet0=pepper\r\n"
                                 "\n"
                                 "[Journal]\r\n"
                                 "BeenToJournal=Yes\r\n"
                                 "Count=2\r\n"
                                 "Record0=1\r\n"
                                 "Record1=1_note\r\n"
                                 "\n"
                                 "[Main]\r\n"
                                 "CurrentScreen=2\r\n"
                                 "Donations=60\r\n"
                                 "ElapsedTime=300000\r\n"
                                 "FullScreen=No\r\n"
                                 "Hints=5\r\n"
                                 "Level=1\r\n"
                                 "LevelState=2\r\n"
                                 "MusicVol=70\r\n"
                                 "NumCoins=2\r\n"
                                 "NumSpecials=3\r\n"
                                 "RelaxedMode=No\r\n"
                                 "Score=420\r\n"
                                 "SoundVol=90\r\n"
                                 "Time=0\r\n"
                                 "ToolTipsOn=No\r\n"
                                 "_marketingDone=True\r\n"
                                 "_toolTip10Completed=No\r\n"
                                 "_toolTip10Done=No\r\n"
                                 "_toolTip11Completed=No\r\n"
                                 "_toolTip11Done=No\r\n"
                                 "_toolTip12Completed=No\r\n"
                                 "_toolTip12Done=No\r\n"
                                 "_toolTip13Completed=No\r\n"
                                 "_toolTip13Done=No\r\n"
                                 "_toolTip14Completed=No\r\n"
                                 "_toolTip14Done=No\r\n"
                                 "_toolTip15Completed=No\r\n"
                                 "_toolTip15Done=No\r\n"
                                 "_toolTip16Completed=No\r\n"
                                 "_toolTip16Done=No\r\n"
                                 "_toolTip17Completed=No\r\n"
                                 "_toolTip17Done=No\r\n"
                                 "_toolTip18Completed=No\r\n"
                                 "_toolTip18Done=No\r\n"
                                 "_toolTip19Completed=No\r\n"
                                 "_toolTip19Done=No\r\n"
                                 "_toolTip1Completed=No\r\n"
                                 "_toolTip1Done=Yes\r\n"
                                 "_toolTip20Completed=No\r\n"
                                 "_toolTip20Done=No\r\n"
                                 "_toolTip21Completed=No\r\n"
                                 "_toolTip21Done=No\r\n"
                                 "_toolTip22Completed=No\r\n"
                                 "_toolTip22Done=No\r\n"
                                 "_toolTip23Completed=No\r\n"
                                 "_toolTip23Done=No\r\n"
                                 "_toolTip24Completed=Yes\r\n"
                                 "_toolTip24Done=No\r\n"
                                 "_toolTip2Completed=No\r\n"
                                 "_toolTip2Done=No\r\n"
                                 "_toolTip3Completed=No\r\n"
                                 "_toolTip3Done=No\r\n"
                                 "_toolTip4Completed=No\r\n"
                                 "_toolTip4Done=No\r\n"
                                 "_toolTip5Completed=No\r\n"
                                 "_toolTip5Done=Yes\r\n"
                                 "_toolTip6Completed=No\r\n"
                                 "_toolTip6Done=No\r\n"
                                 "_toolTip7Completed=No\r\n"
                                 "_toolTip7Done=No\r\n"
                                 "_toolTip8Completed=No\r\n"
                                 "_toolTip8Done=No\r\n"
                                 "_toolTip9Completed=No\r\n"
                                 "_toolTip9Done=No\r\n"
                                 "intuitionLevel=4\r\n"
                                 "intuitionMax=10\r\n"
                                 "journalStudyLevel=3\r\n"
                                 "journalStudyMax=10\r\n"
                                 "lastLevelScore=300\r\n"
                                 "levelClicks=17\r\n"
                                 "levelNumJewels=4\r\n"
                                 "levelScore=120\r\n"
                                 "levelSuccessfulClicks=11\r\n"
                                 "numCoins=2\r\n"
                                 "numJewels=9\r\n"
                                 "numSpecials=3\r\n"
                                 "preparationLevel=2\r\n"
                                 "preparationMax=5\r\n"
                                 "score=420\r\n"
                                 "skippedMiniGame=Yes\r\n"
                                 "zovorBoardLevel=3\r\n"
                                 "zovorBoardMax=5\r\n"
                                 "zovorSenseLevel=1\r\n"
                                 "zovorSenseMax=1\r\n"
                                 "\n"
                                 "[SearchLocations]\r\n"
                                 "Count=0\r\n";

// This test pins the file format in both directions: each listed key must reach its live value,
// and saving at once must give the same bytes again except for one added line. Renaming a key,
// changing its default or reordering sections breaks it, and with it the saves that players
// already have.
TEST_F(SaveFileTest, AnEarlierSaveReadsTheSameValuesAndWritesBackTheSameBytes)
{
    PanelScript* script = Enter();
    ASSERT_NE(script, nullptr);
    // The fixture is the plain file; the scrambled twin is made line by line from it.
    struct PlainMode {
        // The encryption switch is global to ConfigFile. This initialiser runs before the
        // constructor's body, so it holds the setting from before the switch is turned off.
        bool was = ConfigFile::EncryptionOn();
        PlainMode() { ConfigFile::TurnEncryption(false); }
        // Restoring in the destructor matters because a failed ASSERT returns from the test at
        // once; later tests would otherwise run in plain mode.
        ~PlainMode() { ConfigFile::TurnEncryption(was); }
    } plain;
    Load(kWrittenSave);
    EXPECT_EQ(_state->Level, 1);
    EXPECT_EQ(_state->LevelState, 2);
    // The file holds the score under both spellings with the same number, so this check does not
    // depend on which one is read.
    EXPECT_EQ(script->counters.score, 420);
    EXPECT_EQ(script->counters.levelScore, 120);
    EXPECT_EQ(script->counters.lastLevelScore, 300);
    EXPECT_EQ(script->counters.numJewels, 9);
    EXPECT_EQ(script->counters.levelNumJewels, 4);
    EXPECT_EQ(script->counters.levelClicks, 17);
    EXPECT_EQ(script->counters.levelSuccessfulClicks, 11);
    EXPECT_EQ(script->counters.intuitionMax, 10);
    EXPECT_EQ(script->counters.intuitionLevel, 4);
    EXPECT_EQ(script->counters.numSpecials, 3);
    EXPECT_EQ(script->counters.numCoins, 2);
    EXPECT_EQ(script->counters.journalStudyLevel, 3);
    EXPECT_EQ(script->counters.preparationLevel, 2);
    EXPECT_EQ(script->counters.zovorSenseLevel, 1);
    EXPECT_EQ(script->counters.zovorBoardLevel, 3);
    EXPECT_TRUE(script->counters.skippedMiniGame);
    // Tool tips are numbered from 1 in the keys and from 0 in the arrays: _toolTip1Done is
    // done[0], _toolTip5Done is done[4] and _toolTip24Completed is completed[23]. Done and
    // Completed are separate flags, as tip 1 has only the first and tip 24 only the second.
    EXPECT_TRUE(script->toolTips.done[0]);
    EXPECT_FALSE(script->toolTips.completed[0]);
    EXPECT_TRUE(script->toolTips.completed[23]);
    EXPECT_TRUE(script->toolTips.done[4]);
    EXPECT_TRUE(script->toolTips.marketingDone);
    EXPECT_FALSE(script->toolTips.On());
    EXPECT_EQ(_game->GetGameConfig()->GetMusicVolume(), 70);
    EXPECT_EQ(_game->GetGameConfig()->GetSoundsVolume(), 90);
    // The number 2 in the file is the map's id, so the values of these screen constants are part
    // of the save format and cannot be renumbered freely.
    EXPECT_EQ(script->CurrentScreen, TheScript::kMapScreen);
    EXPECT_EQ(_state->hintsPool->GetBaseHintsCount(), 5);
    EXPECT_EQ(_state->donationsPool->GetBaseDonations(), 60);
    EXPECT_TRUE(_state->BeenToJournal);
    EXPECT_EQ(_state->foundPets, std::vector<std::string>{"pepper"});
    EXPECT_EQ(_state->journalState->records.size(), 2u);

    // The earlier save knew nothing of what boards add to the level's clock:
    // the clock is the level's own, as before, and a board resumed on it
    // tops it up as before. Written back, it says that nothing was added.
    EXPECT_FALSE(_state->clockAsLeft);
    EXPECT_EQ(_state->timePool->GetBaseTime(), _state->levelClockMs);

    ASSERT_TRUE(_state->SaveState());
    // The expected text is the old file plus one key, placed where the sorted section puts it.
    std::string written = kWrittenSave;
    // The search text is 8 characters long, so adding 8 lands just behind that line. It cannot
    // stop earlier at ElapsedTime=300000, because there the character after the equals sign is 3
    // and not 0.
    written.insert(written.find("Time=0\r\n") + 8, "TimeAdded=0\r\n");
    EXPECT_EQ(testsupport::ReadFile(SaveBytesPath()), written);
}

// ---- the resume ----

const char* const kTwoSearches =
    "[Main]\nLevel=1\nLevelState=1\nCurrentScreen=%d\nScore=33\n"
    "[SearchLocations]\nCount=2\nLoc0=BaseCamp,1,Open,,Yes\nLoc1=Market,1,Open,,Yes\n"
    "[SearchScreen]\nNumSearchScreen=3\nCurrentSearchScreen=Market\nReplay=False\n"
    "SS0Name=BaseCamp\nSS0Set=1\nSS0FoundItemsNum=2\nSS0FoundItem0Name=cup\nSS0FoundItem0Found=Yes\n"
    "SS0FoundItem1Name=group:3\nSS0FoundItem1Found=No\n"
    "SS1Name=Market\nSS1Set=1\nSS1FoundItemsNum=1\nSS1FoundItem0Name=lamp\nSS1FoundItem0Found=Yes\n"
    "SS2Name=BaseCamp\nSS2Set=2\nSS2FoundItemsNum=1\nSS2FoundItem0Name=rope\nSS2FoundItem0Found=No\n";

// Fills in the placeholder by plain text replacement; with the map's id the line becomes
// CurrentScreen=2. The placeholder must be in the text, since std::string::replace throws when
// given the npos of a failed search.
std::string SaveWithScreen(int screen)
{
    std::string text(kTwoSearches);
    const size_t at = text.find("%d");
    text.replace(at, 2, std::to_string(screen));
    return text;
}

// The saved text has two location entries but three search records, and the resume rebuilds a
// screen from each record. No frame is run after the call, so everything checked here is finished
// when the resume returns.
TEST_F(SaveFileTest, AResumeOnTheMapRebuildsTheSavedSearchesAndShowsTheMapAtOnce)
{
    PanelScript* script = Enter();
    ASSERT_NE(script, nullptr);
    WriteSave(SaveWithScreen(TheScript::kMapScreen));
    _state->GoCurrentStoryStepSAVELOAD();
    EXPECT_EQ(script->CurrentScreen, TheScript::kMapScreen);
    EXPECT_TRUE(script->mapScreen->IsScreenActive()) << "the map arrived without the splash";
    ASSERT_NE(script->searchScreen, nullptr);
    // The current search comes from CurrentSearchScreen and is restored even though the map is the
    // screen being shown.
    EXPECT_EQ(script->searchScreen->locationName, "Market");
    CSearchScreen* base1 = script->FindLoadedSearchScreen("BaseCamp", 1, false);
    // BaseCamp set 2 appears only among the search records and not under SearchLocations, so this
    // screen can be found only if the records themselves are rebuilt.
    CSearchScreen* base2 = script->FindLoadedSearchScreen("BaseCamp", 2, false);
    ASSERT_NE(base1, nullptr);
    ASSERT_NE(base2, nullptr);
    // The record lists cup and group:3. The second names a group and not an item, so one state
    // remains.
    ASSERT_EQ(base1->itemStates.size(), 1u) << "the group reference is dropped";
    EXPECT_EQ(base1->itemStates[0].name, "cup");
    ASSERT_EQ(base2->itemStates.size(), 1u) << "each set keeps its own items";
    EXPECT_EQ(base2->itemStates[0].name, "rope");
    // Cup and lamp were saved as found. Removing them again during the rebuild must not pay for
    // them twice, so the score is still the 33 from the file.
    EXPECT_EQ(script->counters.score, 33) << "culled items bring no score";
}

TEST_F(SaveFileTest, AResumeInTheJournalShowsItAtOnce)
{
    PanelScript* script = Enter();
    ASSERT_NE(script, nullptr);
    WriteSave(SaveWithScreen(TheScript::kJournalScreen));
    _state->GoCurrentStoryStepSAVELOAD();
    EXPECT_EQ(script->CurrentScreen, TheScript::kJournalScreen);
    ASSERT_NE(script->journalScreen, nullptr);
    EXPECT_TRUE(script->journalScreen->IsScreenActive());
    EXPECT_FALSE(script->journalScreen->finalPage);
    // The resume reopens the journal at the saved level and does not move the story forward.
    EXPECT_EQ(_state->Level, 1);
}

// The journal is saved at the last level in its state 3 only when it shows
// the final page after the last board (the panel's journal button is off on
// a board): that page again, whose close leads to the final board, with the
// epilogue's records. Anywhere else the ordinary journal.
TEST_F(SaveFileTest, AResumeInTheJournalAfterTheLastBoardShowsTheFinalPage)
{
    struct Case {
        int level;
        int levelState;
        bool finalPage;
    };
    // The final-page case stands first on purpose of order: the three after it run in the same
    // game, so they also show that the page flag and the epilogue's records do not linger after
    // another save is resumed.
    const Case cases[] = {{3, 3, true}, {3, 1, false}, {3, 2, false}, {2, 3, false}};
    PanelScript* script = Enter();
    ASSERT_NE(script, nullptr);
    // The table takes level 3 as the last one, which holds only while the storyline has three
    // levels. If the story grows, this fails first and points at the table.
    ASSERT_EQ(_state->storyline.LevelsCount(), 3);
    for (const Case& c : cases) {
        // Names the case in each failure message, since all four run through the same checks.
        const std::string position =
            "level " + std::to_string(c.level) + ", state " + std::to_string(c.levelState);
        WriteSave("[Main]\nLevel=" + std::to_string(c.level) +
                  "\nLevelState=" + std::to_string(c.levelState) +
                  "\nCurrentScreen=1\n[Journal]\nCount=1\nRecord0=3\n"
                  "[SearchLocations]\nCount=0\n");
        _state->GoCurrentStoryStepSAVELOAD();
        EXPECT_EQ(script->CurrentScreen, TheScript::kJournalScreen) << position;
        ASSERT_NE(script->journalScreen, nullptr) << position;
        EXPECT_TRUE(script->journalScreen->IsScreenActive()) << position;
        EXPECT_EQ(script->journalScreen->finalPage, c.finalPage) << position;
        // The file holds a single record, 3, so the farewell record can come only from the resume
        // itself. For the ordinary cases it must be absent, although the first case has just added
        // it.
        EXPECT_EQ(_state->journalState->HasRecord("4_farewell"), c.finalPage)
            << position << ": the epilogue's records come with the final page";
    }
}

// Unlike an ordinary switch, which waits for the splash to turn opaque, this arrival is complete
// within the call.
TEST_F(SaveFileTest, AResumeInASearchActivatesItAtOnceWithoutTheSplash)
{
    PanelScript* script = Enter();
    ASSERT_NE(script, nullptr);
    WriteSave(SaveWithScreen(TheScript::kSearchScreen));
    _state->GoCurrentStoryStepSAVELOAD();
    EXPECT_EQ(script->CurrentScreen, TheScript::kSearchScreen);
    ASSERT_NE(script->searchScreen, nullptr);
    EXPECT_EQ(script->searchScreen->locationName, "Market");
    EXPECT_TRUE(script->searchScreen->IsScreenActive());
    // The splash may not have been created at all on this path, so the null test has to come
    // before the visibility test.
    EXPECT_TRUE(script->loadingSplash == nullptr || !script->loadingSplash->IsVisible());
}

// This board is not reopened. The resume unlocks the location whose board was being played, leaves
// its button waiting for the board, and starts an ordinary switch to the map.
TEST_F(SaveFileTest, AResumeOnTheJewelBoardUnlocksItsSetAndGoesToTheMapThroughTheSplash)
{
    PanelScript* script = Enter();
    ASSERT_NE(script, nullptr);
    WriteSave("[Main]\nLevel=2\nLevelState=1\nCurrentScreen=7\n"
              "[SearchLocations]\nCount=1\nLoc0=Temple,1,Locked,TempleGate,No\n");
    _state->GoCurrentStoryStepSAVELOAD();
    // No frame has run, so the switch is still under way: the target is already the map, while the
    // current id is still the board's 7 from the file.
    EXPECT_EQ(script->targetScreen, TheScript::kMapScreen);
    EXPECT_EQ(script->CurrentScreen, TheScript::kZovorBoardScreen);
    ASSERT_NE(script->loadingSplash, nullptr);
    EXPECT_TRUE(script->loadingSplash->IsVisible());
    EXPECT_TRUE(script->mapScreen->resumePending);
    const int temple = script->mapScreen->FindLocationButtonIndex("Temple");
    ASSERT_GE(temple, 0);
    CMapLocationButton* button = script->mapScreen->buttons[size_t(temple)];
    EXPECT_TRUE(button->waitingForBoard);
    // The file marks Temple as Locked, so the resume must have lifted the lock.
    EXPECT_FALSE(button->IsLocked("Temple", 0));
}

// In contrast to the jewel board, this one comes back directly and in its own state for a resumed
// board, without a detour over the map.
TEST_F(SaveFileTest, AResumeOnTheMatchThreeBoardReopensItsSavedBoardAtOnce)
{
    PanelScript* script = Enter();
    ASSERT_NE(script, nullptr);
    WriteSave("[Main]\nLevel=2\nLevelState=3\nCurrentScreen=8\n");
    _state->GoCurrentStoryStepSAVELOAD();
    EXPECT_EQ(script->CurrentScreen, TheScript::kMatch3Screen);
    ASSERT_NE(script->match3Screen, nullptr);
    EXPECT_TRUE(script->match3Screen->IsScreenActive());
    EXPECT_EQ(script->match3Screen->GetState(), CMatch3::kStateResumedBoard);
}

// With id 0 or 4 at the very start of the story there is no screen to reopen. The resume then runs
// the story step for the saved level and state, which here is the intro cutscene, so the player is
// not left without a screen.
TEST_F(SaveFileTest, AResumeThatWouldOpenNothingTakesTheStoryStepInstead)
{
    PanelScript* script = Enter();
    ASSERT_NE(script, nullptr);
    for (int screen : {0, 4}) {
        WriteSave("[Main]\nLevel=0\nLevelState=1\nCurrentScreen=" + std::to_string(screen) + "\n");
        _state->GoCurrentStoryStepSAVELOAD();
        EXPECT_EQ(script->CurrentScreen, TheScript::kCutsceneScreen) << screen << ": the intro plays";
    }
}

} // namespace
