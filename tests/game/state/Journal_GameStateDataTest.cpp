// The journal and map holders: journal records taken from cfg/journal.cfg
// (caption and text split at "|", unknown ids still added, no duplicates),
// and the map's list of location sets that the holder alone edits.

#include "state/Journal_GameStateData.h"
#include "state/LocationSetId.h"
#include "state/Map_GameStateData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "game/state/StateTestSupport.h"

namespace {

// The id capText appears three times: in two spellings under Records and once more under Layout.
// This shows that ids are matched by case and that other sections are not read. The remaining
// entries vary the number of bars from none to two.
const char* kJournal = "[Records]\n"
                       "capText=The camp|We pitched the tents by the river.\n"
                       "three=a|b|c\n"
                       "plain=No bar at all\n"
                       "capOnly=cap|\n"
                       "CAPTEXT=Upper|Another record\n"
                       "[Layout]\n"
                       "capText=not a record\n";

class JournalTest : public statetest::StateTest {
protected:
    // The base class sets up first; the relative paths after it depend on the current directory at
    // that moment.
    void SetUp() override
    {
        StateTest::SetUp();
        std::filesystem::create_directories("cfg");
        testsupport::WriteFile("cfg/journal.cfg", kJournal);
    }
    Journal_GameStateData _journal;
};

} // namespace

TEST_F(JournalTest, EntriesSplitIntoCaptionAndText)
{
    struct Case {
        const char* id;
        const char* caption;
        const char* text;
    };
    // Example: "a|b|c" gives caption "a" and text "b", and the "c" is dropped. A text with no bar
    // becomes the text and not the caption, whereas "cap|" has a caption and an empty text.
    const Case cases[] = {
        {"capText", "The camp", "We pitched the tents by the river."},
        {"three", "a", "b"},            // pieces past the second are ignored
        {"plain", "", "No bar at all"}, // no "|": all of it is the text
        {"capOnly", "cap", ""},
        {"unknown", "", ""}, // an id the file does not know is still added
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // A refused id would leave back() on the previous record, or on an empty list, so the test
        // stops here if the add fails. The cases share one journal, which is why five records
        // stand at the end.
        ASSERT_TRUE(_journal.AddRecord(c.id));
        const Journal_GameStateData::RecordsDesc& record = _journal.records.back();
        EXPECT_EQ(c.id, record.id);
        EXPECT_EQ(c.caption, record.caption);
        EXPECT_EQ(c.text, record.text);
    }
    EXPECT_EQ(5u, _journal.records.size());
}

TEST_F(JournalTest, EmptyAndRepeatedIdsAddNothing)
{
    EXPECT_FALSE(_journal.AddRecord(""));
    EXPECT_TRUE(_journal.records.empty());

    EXPECT_TRUE(_journal.AddRecord("capText"));
    // The file changes between the two calls, so a second add that refreshed the record would show
    // "Changed". The repeated id is refused and the stored texts stay.
    testsupport::WriteFile("cfg/journal.cfg", "[Records]\ncapText=Changed|Changed\n");
    EXPECT_FALSE(_journal.AddRecord("capText"));
    ASSERT_EQ(1u, _journal.records.size());
    EXPECT_EQ("The camp", _journal.records[0].caption) << "the first record keeps its texts";
}

TEST_F(JournalTest, IdsThatDifferInCaseAreTwoRecordsInOrderEarned)
{
    // Added in the reverse of the file's order, so the check below tells the order of adding from
    // the order in the file.
    EXPECT_TRUE(_journal.AddRecord("CAPTEXT"));
    EXPECT_TRUE(_journal.AddRecord("capText"));
    ASSERT_EQ(2u, _journal.records.size());
    EXPECT_EQ("Upper", _journal.records[0].caption);
    EXPECT_EQ("The camp", _journal.records[1].caption);
    EXPECT_TRUE(_journal.HasRecord("CAPTEXT"));
    EXPECT_FALSE(_journal.HasRecord("captext"));
}

TEST_F(JournalTest, AMissingJournalFileStillAddsTheRecordEmpty)
{
    // The id is still recorded, with empty texts, so a journal entry that was earned is not lost
    // when its file can't be read.
    std::filesystem::remove("cfg/journal.cfg");
    EXPECT_TRUE(_journal.AddRecord("capText"));
    ASSERT_EQ(1u, _journal.records.size());
    EXPECT_EQ("", _journal.records[0].caption);
    EXPECT_EQ("", _journal.records[0].text);
}

TEST_F(JournalTest, ShippedJournalGivesEveryRecordACaptionAndAText)
{
    // Leaves the fixture's small journal for the shipped one. Both the ids listed here and the
    // texts that AddRecord looks up must come from that same file.
    testsupport::ScopedChdir resources(testsupport::ResourcesDir());
    ConfigFile shipped("cfg/journal.cfg");
    // This is a shipped file, so the test keeps the object from writing it back.
    shipped.AllowFlushes(false);
    const std::vector<std::string> ids = shipped.GetKeysInSection("Records");
    // With no ids the loop below would check nothing and still pass.
    ASSERT_FALSE(ids.empty());
    for (const std::string& id : ids) {
        SCOPED_TRACE(id);
        ASSERT_TRUE(_journal.AddRecord(id));
        EXPECT_FALSE(_journal.records.back().caption.empty());
        EXPECT_FALSE(_journal.records.back().text.empty());
    }
}

TEST(MapStateTest, RecordsStartEmptyAndTheHolderEditsItsList)
{
    // Built without arguments, so the checks show that the members have starting values of their
    // own; a plain int or bool without one would be undefined to read.
    const LocationSetId fresh;
    EXPECT_EQ("", fresh.zovorBoardName);
    EXPECT_EQ("", fresh.location);
    EXPECT_EQ(0, fresh.set);
    EXPECT_FALSE(fresh.locked);
    EXPECT_FALSE(fresh.open);

    Map_GameStateData map;
    LocationSetId camp;
    camp.location = "BaseCamp";
    camp.set = 1;
    camp.open = true;
    map.AddLocationSet(camp);
    // The same object is changed and added again. Finding set 2 at index 1 and not at 0 proves
    // that the first record kept its own values.
    camp.set = 2; // a second set of the same location
    camp.locked = true;
    camp.zovorBoardName = "Board1";
    map.AddLocationSet(camp);
    ASSERT_EQ(2u, map.locationSets.size());
    EXPECT_EQ(1, map.FindLocationSet("BaseCamp", 2));
    EXPECT_EQ(-1, map.FindLocationSet("BaseCamp", 3));
    EXPECT_EQ(-1, map.FindLocationSet("basecamp", 1));

    // With two records the valid indexes are 0 and 1, so 2 is the first one too far. Both bad
    // indexes are refused and the list stays whole.
    EXPECT_FALSE(map.RemoveLocationSet(2));
    EXPECT_FALSE(map.RemoveLocationSet(-1));
    EXPECT_TRUE(map.RemoveLocationSet(0));
    ASSERT_EQ(1u, map.locationSets.size());
    // Removing index 0 moves the second record down to 0, so an index obtained from
    // FindLocationSet is out of date after a removal.
    EXPECT_EQ("Board1", map.locationSets[0].zovorBoardName);
    map.Clear();
    EXPECT_TRUE(map.locationSets.empty());
}
