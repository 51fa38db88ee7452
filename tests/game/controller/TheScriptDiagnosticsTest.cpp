// The developer's walk over the search locations (game.cfg [game]
// vorn_hack): the ordered list of cfg/searchscreen.cfg, each entry "repeat"
// times, the final report once, then the cyclic order whose sets run 1 to 4;
// the report's text; and the contest hooks of a game without a contest.

#include <gtest/gtest.h>
#include "screens/search/CSearchScreen.h"

#include <string>
#include <utility>
#include <vector>

#include "controller/SearchItemDiagnostics.h"
#include "controller/ZL3ContestInfo.h"
#include "dialogs/MenuDialog.h"
#include "foundation/ConfigFile.h"
#include "game/controller/InputTestSupport.h"

using inputtest::InputFixture;
using inputtest::PanelScript;

namespace {

using Visit = std::pair<std::string, int>;

// Each walk test writes its own order file, lets the game make the first step, and compares it
// with Asked; further steps are forced with Step, without waiting for the search screens to
// finish.
class WalkFixture : public InputFixture {
protected:
    // Into a game with this walk switch and these order sections; the first
    // step is made by the story state.
    PanelScript* Walk(int walk, const std::string& orders)
    {
        // The orders must be on disk and orderFile pointed at them before the story state is
        // reached, because that state takes the first step and would otherwise read the game's own
        // list.
        testsupport::WriteFile(OrderFile(), orders);
        PanelScript* script = StartGame("vorn_hack=" + std::to_string(walk) + "\n");
        script->diagnosticsWalk.orderFile = OrderFile();
        // Each stage that is not reached returns null, so a test has to assert on the result
        // before it calls Asked or Step.
        if (!RunUntil(AppScript::SHELL_MENU_NEWS))
            return nullptr;
        _game->SetPlayerName("Ann");
        ChoosePlayer("Ann");
        if (!PressPlay())
            return nullptr;
        if (!RunUntil(TheScript::APPSTATE_GAME_STORY))
            return nullptr;
        return script;
    }
    std::string OrderFile() { return UserFile("orders.cfg"); }
    // The location the last step asked for.
    Visit Asked() { return Visit(_script->pendingSearchLocation, _script->pendingSearchSet); }
    // Calls the walk directly and returns the new request; the step made on entering the game is
    // not repeated by it.
    Visit Step()
    {
        _script->SwitchToNextSearchScreen();
        return Asked();
    }
    bool FinalWritten() { return testsupport::Exists(UserFile("final_diagnostics.txt")); }
};

// The list runs from starting_number to count, here 1 to 2, with each entry given twice: Market:2,
// Market:2, Oasis:1, Oasis:1. The fifth request finds the list used up, writes the report and
// takes the first entry of the cycle.
TEST_F(WalkFixture, TheOrderedListRepeatsItsEntriesThenTheFinalReportAndTheCycle)
{
    PanelScript* script = Walk(666, "[GameStateDiagnosticsOrder]\nstarting_number=1\ncount=2\nrepeat=2\n"
                                    "search_001=Market:2\nsearch_002=Oasis\n"
                                    "[HackedSearchOrder]\ncount=1\nsearch_000=Temple\nsearch_001=Camp:3\n");
    ASSERT_NE(script, nullptr);
    EXPECT_EQ(Asked(), Visit("Market", 2));
    EXPECT_EQ(Step(), Visit("Market", 2));
    EXPECT_EQ(Step(), Visit("Oasis", 1)) << "no set: set 1";
    EXPECT_EQ(Step(), Visit("Oasis", 1));
    EXPECT_FALSE(FinalWritten());
    EXPECT_EQ(Step(), Visit("Temple", 1)) << "the cycle starts at search_000";
    ASSERT_TRUE(FinalWritten()) << "written once the list has run out";
    EXPECT_EQ(testsupport::ReadFile(UserFile("final_diagnostics.txt")), "\n0 Pets found in 0 locations");
    EXPECT_FALSE(testsupport::Exists("final_diagnostics.txt")) << "never into the resources folder";
    // The file is deleted so that its absence after two more steps proves that it is not written a
    // second time.
    std::remove(UserFile("final_diagnostics.txt").c_str());
    EXPECT_EQ(Step(), Visit("Camp", 3));
    // With count=1 the cycle holds entries 0 and 1. After 1 it wraps to 1, not to 0, so Temple is
    // visited just once.
    EXPECT_EQ(Step(), Visit("Camp", 3)) << "past count: back to entry 1, whose set wins";
    EXPECT_FALSE(FinalWritten()) << "only once";
}

// A list that starts at 3 and ends at 2 has no entries, so the very first request already comes
// from the cycle, and the report follows one step later than the switch. The cycle runs 2, 3 and
// then wraps to 1 with set 2; search_001 is not in the file, which brings in the [Defines]
// fallback.
TEST_F(WalkFixture, AnEmptyOrderedListStartsWithTheCycleAndWritesTheReportAtTheNextStep)
{
    PanelScript* script = Walk(666, "[GameStateDiagnosticsOrder]\nstarting_number=3\ncount=2\n"
                                    "[HackedSearchOrder]\nstarting_number=2\ncount=3\nsearch_002=Market\n"
                                    "search_003=Oasis\n[Defines]\nBaseCamp=Camp\n");
    ASSERT_NE(script, nullptr);
    EXPECT_EQ(Asked(), Visit("Market", 1));
    EXPECT_FALSE(FinalWritten());
    EXPECT_EQ(Step(), Visit("Oasis", 1));
    EXPECT_TRUE(FinalWritten());
    EXPECT_EQ(Step(), Visit("Camp", 2)) << "entry 1 is missing: the base camp of [Defines], the next set";
}

// Neither count nor starting_number is given, so this pins their defaults: the cycle covers
// entries 0 to 22.
TEST_F(WalkFixture, TheCycleWithDefaultKeysRunsItsSetsOneToFour)
{
    std::string entries = "[HackedSearchOrder]\n";
    // Builds keys with three digits, such as search_007=L7 and search_022=L22; the extra zero is
    // added below 10.
    for (int i = 0; i <= 22; ++i)
        entries +=
            "search_0" + std::string(i < 10 ? "0" : "") + std::to_string(i) + "=L" + std::to_string(i) + "\n";
    PanelScript* script = Walk(1, entries);
    ASSERT_NE(script, nullptr);
    std::vector<Visit> expected;
    // The first round takes all 23 entries with set 1. The later rounds leave out entry 0 and have
    // 22 entries each.
    for (int i = 0; i <= 22; ++i)
        expected.emplace_back("L" + std::to_string(i), 1);
    // Four more rounds, ending with set 1 again to show that the sets wrap after 4. Together that
    // is 23 + 4 * 22 = 111 visits.
    for (int set : {2, 3, 4, 1})
        for (int i = 1; i <= 22; ++i)
            expected.emplace_back("L" + std::to_string(i), set);
    std::vector<Visit> seen{Asked()};
    // Stops at the expected length, as the cycle itself has no end; the first visit was already
    // made on entering.
    while (seen.size() < expected.size())
        seen.push_back(Step());
    EXPECT_EQ(seen, expected);
    EXPECT_FALSE(FinalWritten()) << "only the walk of 666 writes reports";
}

// B:3 changes the current set from 1 to 3 in the middle of a round, and C and D, which name none,
// inherit it. At the wrap the set would go up to 4, but B names its own again.
TEST_F(WalkFixture, AnEntryWithASetSwitchesTheCycleToIt)
{
    PanelScript* script = Walk(5, "[HackedSearchOrder]\ncount=3\nsearch_000=A\nsearch_001=B:3\nsearch_002=C\n"
                                  "search_003=D\n");
    ASSERT_NE(script, nullptr);
    EXPECT_EQ(Asked(), Visit("A", 1));
    EXPECT_EQ(Step(), Visit("B", 3));
    EXPECT_EQ(Step(), Visit("C", 3)) << "the set stays for the following entries";
    EXPECT_EQ(Step(), Visit("D", 3));
    EXPECT_EQ(Step(), Visit("B", 3)) << "the next round would be set 4, the entry says 3";
}

// The real screens take part: a search on the walk records its items after
// its short stay.
TEST_F(WalkFixture, ASearchOnTheWalkWritesItsItems)
{
    PanelScript* script = Walk(666, "[GameStateDiagnosticsOrder]\nstarting_number=1\ncount=2\nrepeat=1\n"
                                    "search_001=BaseCamp:1\nsearch_002=Market:1\n"
                                    "[HackedSearchOrder]\ncount=0\nsearch_000=BaseCamp\n");
    ASSERT_NE(script, nullptr);
    const std::string report = UserFile("wip_diagnostics.txt");
    // Lets the game run on its own and looks for the file between short runs. The limit makes the
    // test fail at the assertion below when the report never comes.
    for (int frame = 0; frame < 6000 && !testsupport::Exists(report); ++frame)
        Run(10);
    ASSERT_TRUE(testsupport::Exists(report)) << "the visited search wrote its items";
    // One location is counted, as only the first search has written its items by the time the file
    // appears. The file's text is printed on failure.
    EXPECT_NE(testsupport::ReadFile(report).find("0 Pets found in 1 locations"), std::string::npos)
        << testsupport::ReadFile(report);
}

class ReportTest : public InputFixture {};

// Fills the two static tables by hand instead of playing. _infoMap leads from a location to its
// items, _petMap from a pet's id to the places where it was found; the first gives the number of
// locations in the heading and the second the number of pets.
TEST_F(ReportTest, TheReportCountsAndListsThePetsById)
{
    PanelScript* script = Enter();
    ASSERT_NE(script, nullptr);
    ASSERT_NE(script->petsInfo, nullptr);
    // Empties the tables, which are static and may hold entries from an earlier walk in the same
    // process.
    SearchItemDiagnostics::Start();
    using Key = SearchItemDiagnostics::LocationKey;
    SearchItemDiagnostics::_infoMap[Key("BaseCamp", 1)]["cat"] = {"cat", "pepper", true};
    SearchItemDiagnostics::_infoMap[Key("Market", 1)]["dog"] = {"dog", "biscuit", false};
    SearchItemDiagnostics::_infoMap[Key("BaseCamp", 2)]["ghost"] = {"ghost", "ghost", false};
    // The same place is entered twice, and the report is expected to list it twice: repeated finds
    // are not merged.
    SearchItemDiagnostics::_petMap["pepper"] = {Key("BaseCamp", 1), Key("BaseCamp", 1)};
    SearchItemDiagnostics::_petMap["biscuit"] = {Key("Market", 1)};
    SearchItemDiagnostics::_petMap["ghost"] = {Key("BaseCamp", 2)};
    // Pets come out in order of id (biscuit, ghost, pepper), not in the order they were entered.
    // The ghost id has no record in petsInfo and gets the remark about Pets.cfg in place of a
    // description.
    const std::string expected = "\n3 Pets found in 3 locations"
                                 "\n01) Pet \"biscuit\" \n\tMarket:1, \n"
                                 "\n02) Pet \"ghost\" DOESN'T HAVE PET RECORD IN Pets.cfg?\n\tBaseCamp:2, \n"
                                 "\n03) Pet \"pepper\" STORY PET - should be found The old ruins"
                                 "\n\tBaseCamp:1, BaseCamp:1, \n";
    EXPECT_EQ(SearchItemDiagnostics::Report(script->petsInfo), expected);
    const std::string path = SearchItemDiagnostics::ReportPath("wip_diagnostics.txt");
    EXPECT_EQ(path, UserFile("wip_diagnostics.txt"));
    ASSERT_TRUE(SearchItemDiagnostics::SaveDiagnosticsTo(path, script));
    EXPECT_EQ(testsupport::ReadFile(path), expected);
    // A folder that doesn't exist makes the save return false; it is neither created nor treated
    // as fatal.
    EXPECT_FALSE(SearchItemDiagnostics::SaveDiagnosticsTo(UserFile("no/such/folder/x.txt"), script));
    // Leaves the tables empty for the tests that follow, and the empty report shows that Start
    // clears both of them.
    SearchItemDiagnostics::Start();
    EXPECT_EQ(SearchItemDiagnostics::Report(script->petsInfo), "\n0 Pets found in 0 locations");
}

class ContestTest : public InputFixture {};

// The hooks are called with real contest ids while contestInfo is null, so each has to cope
// without it.
TEST_F(ContestTest, WithoutAContestOnlyTheHijackHookDoesAnything)
{
    PanelScript* script = Enter();
    ASSERT_NE(script, nullptr);
    ASSERT_EQ(script->contestInfo, nullptr);
    // Opens the menu so that there is a dialog a hook could wrongly close; the check after the
    // calls expects the same popup to be up still.
    script->ButtonClicked(CLeftPanel::kMenuButtonId, 1);
    ASSERT_NE(script->dialogs.menuPopup, nullptr);
    script->CONTEST_ButtonClicked(ZL3ContestInfo::kContestButton, 1);
    script->CONTEST_DialogButtonClicked(ZL3ContestInfo::kConfirmationDialog, 1, 1);
    script->CONTEST_DialogItemSet(ZL3ContestInfo::kInformationDialog, 714, 1, true);
    script->CONTEST_AddContentToCast();
    script->CONTEST_EnableControls(true);
    script->CONTEST_DialogDetached(ZL3ContestInfo::kQuestionDialog);
    script->CONTEST_ClearContentFromCast();
    EXPECT_EQ(Scene()->GetDialog(), static_cast<CastMemberDialog*>(script->dialogs.menuPopup))
        << "no dialog was closed";
    // Passes when there is no sweeps.cfg or when it has no Sweepstakes entry. The file is read
    // only if it exists, as && stops at the first false.
    EXPECT_FALSE(testsupport::Exists(UserFile("sweeps.cfg")) &&
                 testsupport::ReadFile(UserFile("sweeps.cfg")).find("Sweepstakes") != std::string::npos);

    script->CONTEST_HijackGameContentForContest();
    EXPECT_TRUE(script->contestActive);
    EXPECT_EQ(script->GetNextState(), -1) << "no contest state without a contest";
    // Without a holder this state does nothing, so contestActive stays true; the next test shows
    // it being cleared when there is one.
    script->CONTEST_DoState(TheScript::kContestState);
    EXPECT_TRUE(script->contestActive);
    script->CONTEST_Shutdown();
    EXPECT_EQ(script->contestInfo, nullptr);
}

TEST_F(ContestTest, AHolderLetsTheHijackReachTheContestStateAndRecordsTheEntry)
{
    PanelScript* script = Enter();
    ASSERT_NE(script, nullptr);
    // The pointer is handed to the script and the test does not delete it.
    script->contestInfo = new ZL3ContestInfo();
    // Needed for the hijack to request the contest state; running that state then clears
    // contestActive again.
    script->contestInfo->hijackEnabled = true;
    script->CONTEST_HijackGameContentForContest();
    EXPECT_TRUE(script->contestActive);
    EXPECT_EQ(script->GetNextState(), TheScript::kContestState);
    script->CONTEST_DoState(TheScript::kContestState);
    EXPECT_FALSE(script->contestActive);

    script->CONTEST_DialogButtonClicked(ZL3ContestInfo::kConfirmationDialog, 1, 1);
    EXPECT_TRUE(script->contestInfo->entered);
    EXPECT_TRUE(script->toolTips.marketingDone);
    // Opened anew after the hook, so the value comes from the file on disk and not from something
    // the script holds in memory. The entry is stored under the player's name, Ann.
    ConfigFile sweeps(UserFile("sweeps.cfg"), false, false, false, true, false, true);
    EXPECT_EQ(std::string(sweeps.Value("Sweepstakes", "Ann", "")), "Done");
}

} // namespace
