// The saved search state: the [SearchScreen] writer with its clean-up of the
// holder, the reader (which believes only what a damaged file can hold), and
// the lookup that keeps two sets of one location apart.

#include "state/Search_GameStateData.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/state/StateTestSupport.h"

namespace {

// Checks the saved search state in both directions and the lookup over its records. A record is
// one location with a set number and a list of items, each found or not; the holder also keeps the
// current screen's name and a replay flag. The writer first cleans the holder's item lists and
// then replaces the section, so a write changes memory as well as the file. The reader takes
// counts first and the numbered keys after them, and drops the section as a whole if a count
// cannot be right.
const char* kSection = "SearchScreen";

SearchScreenData Screen(const std::string& location, int set,
                        const std::vector<std::pair<std::string, bool>>& items)
{
    SearchScreenData screen;
    screen.location = location;
    screen.set = set;
    // Items go in exactly as given, duplicates and group references included, so that the clean-up
    // under test is left to the writer.
    for (const auto& item : items) {
        SearchItemData data;
        data.name = item.first;
        data.found = item.second;
        screen.items.push_back(data);
    }
    return screen;
}

std::vector<std::string> Names(const SearchScreenData& screen)
{
    std::vector<std::string> names;
    for (const SearchItemData& item : screen.items)
        names.push_back(item.name);
    return names;
}

class SearchStateTest : public statetest::StateTest {
protected:
    std::string Value(const ConfigFile& file, const std::string& key)
    {
        // The default marks an absent key, so a check for "<missing>" proves that the writer left
        // the key out.
        return file.Value(kSection, key, "<missing>").Text();
    }
    Search_GameStateData _holder;
};

} // namespace

TEST_F(SearchStateTest, DuplicatesKeepTheirFirstOccurrenceInFileAndInMemory)
{
    // A and B each come twice with different flags. The first entry wins and the flags are not
    // merged: B stays not found although its second entry says found.
    _holder.screens.push_back(
        Screen("Camp", 1, {{"A", true}, {"B", false}, {"A", false}, {"C", true}, {"B", true}}));
    auto save = OpenSave();
    _holder.WriteToConfig(save.get());

    EXPECT_EQ("1", Value(*save, "NumSearchScreen"));
    EXPECT_EQ("Camp", Value(*save, "SS0Name"));
    EXPECT_EQ("1", Value(*save, "SS0Set"));
    EXPECT_EQ("3", Value(*save, "SS0FoundItemsNum"));
    EXPECT_EQ("A", Value(*save, "SS0FoundItem0Name"));
    EXPECT_EQ("Yes", Value(*save, "SS0FoundItem0Found"));
    EXPECT_EQ("B", Value(*save, "SS0FoundItem1Name"));
    EXPECT_EQ("No", Value(*save, "SS0FoundItem1Found"));
    EXPECT_EQ("C", Value(*save, "SS0FoundItem2Name"));
    EXPECT_EQ("Yes", Value(*save, "SS0FoundItem2Found"));
    EXPECT_EQ("<missing>", Value(*save, "SS0FoundItem3Name"));

    // The clean-up works on the holder itself, not on a copy for the file: C moves from index 3 to
    // index 2. An item index taken before a write may therefore point at another item, or past the
    // end, afterwards.
    ASSERT_EQ(3u, _holder.screens[0].items.size());
    EXPECT_EQ((std::vector<std::string>{"A", "B", "C"}), Names(_holder.screens[0]));
    EXPECT_TRUE(_holder.screens[0].items[0].found);
    EXPECT_FALSE(_holder.screens[0].items[1].found);
    EXPECT_TRUE(_holder.screens[0].items[2].found);
}

TEST_F(SearchStateTest, GroupReferencesAreNeitherWrittenNorCounted)
{
    // Names with a colon are dropped whether they are marked found or not. The remaining items are
    // numbered without gaps, so Lamp, second in the list, is written as item 0.
    _holder.screens.push_back(Screen("Camp", 1, {{"pick:3", false}, {"Lamp", false}, {"x:y", true}}));
    _holder.screens.push_back(Screen("Ruins", 2, {{"group:1", false}, {"other:2", true}}));
    auto save = OpenSave();
    _holder.WriteToConfig(save.get());

    EXPECT_EQ("1", Value(*save, "SS0FoundItemsNum"));
    EXPECT_EQ("Lamp", Value(*save, "SS0FoundItem0Name"));
    EXPECT_EQ((std::vector<std::string>{"Lamp"}), Names(_holder.screens[0]));
    // A record of group references alone keeps its location, set and a 0.
    EXPECT_EQ("0", Value(*save, "SS1FoundItemsNum"));
    EXPECT_EQ("Ruins", Value(*save, "SS1Name"));
    EXPECT_EQ("2", Value(*save, "SS1Set"));
    EXPECT_EQ("<missing>", Value(*save, "SS1FoundItem0Name"));
}

TEST_F(SearchStateTest, ARecordWithoutItemsWritesOnlyItsNameAndSet)
{
    _holder.screens.push_back(Screen("Camp", 3, {}));
    auto save = OpenSave();
    _holder.WriteToConfig(save.get());
    // There is no SS0FoundItemsNum here, unlike the 0 written for a record of nothing but group
    // references. The choice to write the count thus depends on the list as it was before the
    // clean-up.
    EXPECT_EQ((std::vector<std::string>{"NumSearchScreen", "SS0Name", "SS0Set"}), Keys(*save, kSection));

    auto loaded = Reopen(std::move(save));
    Search_GameStateData read;
    read.LoadFromConfig(loaded.get());
    ASSERT_EQ(1u, read.screens.size());
    EXPECT_EQ("Camp", read.screens[0].location);
    EXPECT_EQ(3, read.screens[0].set);
    EXPECT_TRUE(read.screens[0].items.empty());
}

TEST_F(SearchStateTest, ReplayAndCurrentScreenAreWrittenOnlyWithACurrentScreen)
{
    // Replay is set but no current screen is named, so neither key is written. With no records
    // either, not even the count appears.
    _holder.replay = true;
    auto save = OpenSave();
    _holder.WriteToConfig(save.get());
    EXPECT_TRUE(Keys(*save, kSection).empty()) << "an empty holder leaves no section";
    Search_GameStateData read;
    // Both fields start with values the file does not contain, to show that loading resets them
    // and does not merely skip missing keys.
    read.replay = true;
    read.currentSearchScreen = "stale";
    read.LoadFromConfig(save.get());
    EXPECT_FALSE(read.replay);
    EXPECT_EQ("", read.currentSearchScreen);
    EXPECT_TRUE(read.screens.empty());

    // A current screen is enough for the two keys; no record is needed. Replay is spelled True or
    // False, whereas an item's found flag is spelled Yes or No.
    _holder.currentSearchScreen = "Ruins";
    _holder.WriteToConfig(save.get());
    EXPECT_EQ("True", Value(*save, "Replay"));
    EXPECT_EQ("Ruins", Value(*save, "CurrentSearchScreen"));
    // Reopen takes over the save object, so save is empty from here on. The reopened file lives
    // only until this call ends, which is long enough because the values are already in the
    // holder.
    read.LoadFromConfig(Reopen(std::move(save)).get());
    EXPECT_TRUE(read.replay);
    EXPECT_EQ("Ruins", read.currentSearchScreen);
}

TEST_F(SearchStateTest, ASmallerWriteLeavesNoKeyOfTheLargerOne)
{
    _holder.screens.push_back(Screen("Camp", 1, {{"A", true}, {"B", false}}));
    _holder.screens.push_back(Screen("Ruins", 1, {{"C", false}}));
    _holder.currentSearchScreen = "Ruins";
    auto save = OpenSave();
    save->Write("Main", "Level", 2); // other sections stay
    _holder.WriteToConfig(save.get());

    // A second holder writes to the same object. The old section had two records and a current
    // screen, so any surviving SS1, SS0FoundItem1 or CurrentSearchScreen key would show up in the
    // list below.
    Search_GameStateData smaller;
    smaller.screens.push_back(Screen("Camp", 1, {{"A", true}}));
    smaller.WriteToConfig(save.get());
    auto reopened = Reopen(std::move(save));
    EXPECT_EQ((std::vector<std::string>{"NumSearchScreen", "SS0FoundItem0Found", "SS0FoundItem0Name",
                                        "SS0FoundItemsNum", "SS0Name", "SS0Set"}),
              Keys(*reopened, kSection));
    EXPECT_EQ("2", reopened->Value("Main", "Level", "").Text());
}

TEST_F(SearchStateTest, WritingThenReadingGivesTheSameHolder)
{
    _holder.screens.push_back(Screen("Camp", 1, {{"Lamp", true}, {"Rope", false}}));
    // Same location and same item name as the record before, but another set and another flag: the
    // two must stay separate records through the round trip.
    _holder.screens.push_back(Screen("Camp", 2, {{"Lamp", false}}));
    _holder.screens.push_back(Screen("Ruins", 1, {{"Key", true}}));
    _holder.currentSearchScreen = "Camp";
    auto save = OpenSave();
    _holder.WriteToConfig(save.get());
    auto loaded = Reopen(std::move(save));

    for (int pass = 0; pass < 2; ++pass) { // reading twice gives the same holder
        Search_GameStateData read;
        read.LoadFromConfig(loaded.get());
        ASSERT_EQ(3u, read.screens.size());
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(_holder.screens[i].location, read.screens[i].location);
            EXPECT_EQ(_holder.screens[i].set, read.screens[i].set);
            ASSERT_EQ(_holder.screens[i].items.size(), read.screens[i].items.size());
            for (size_t j = 0; j < read.screens[i].items.size(); ++j) {
                EXPECT_EQ(_holder.screens[i].items[j].name, read.screens[i].items[j].name);
                EXPECT_EQ(_holder.screens[i].items[j].found, read.screens[i].items[j].found);
            }
        }
        EXPECT_EQ("Camp", read.currentSearchScreen);
        EXPECT_FALSE(read.replay);
    }
}

TEST_F(SearchStateTest, ValuesReadAsTheirLeadingDecimalAndExactWords)
{
    struct Case {
        const char* count;
        int screens;
    };
    // The number ends at the first character that does not fit: 2.9 and " 2x" give 2, and 0x2
    // gives 0 because reading stops at the x. Negative, empty and unreadable counts mean no
    // records.
    const Case counts[] = {{"2.9", 2}, {"2", 2},    {" 2x", 2}, {"-1", 0},
                           {"0", 0},   {"junk", 0}, {"0x2", 0}, {"", 0}};
    for (const Case& c : counts) {
        SCOPED_TRACE(c.count);
        // Three names are on offer while no case asks for more than two, so a count read too high
        // would bring in the record called Never.
        auto save = SaveWith(std::string("[SearchScreen]\nNumSearchScreen=") + c.count +
                             "\nSS0Name=Camp\nSS1Name=Ruins\nSS2Name=Never\n");
        Search_GameStateData read;
        read.LoadFromConfig(save.get());
        EXPECT_EQ(size_t(c.screens), read.screens.size());
    }

    // Only item 0 has the exact word Yes. Items 1 to 3 differ in case, word or a trailing space,
    // and item 4 has no keys, so all four read as not found. The set 2.7 is cut to 2.
    auto save = SaveWith("[SearchScreen]\nNumSearchScreen=1\nSS0Set=2.7\nSS0FoundItemsNum=5\n"
                         "SS0FoundItem0Name=A\nSS0FoundItem0Found=Yes\nSS0FoundItem1Found=yes\n"
                         "SS0FoundItem2Found=True\nSS0FoundItem3Found=Yes \nReplay=true\n"
                         "CurrentSearchScreen=Camp\n");
    Search_GameStateData read;
    read.LoadFromConfig(save.get());
    ASSERT_EQ(1u, read.screens.size());
    EXPECT_EQ(2, read.screens[0].set);
    ASSERT_EQ(5u, read.screens[0].items.size()) << "items are read as the count says, even without names";
    EXPECT_TRUE(read.screens[0].items[0].found);
    for (size_t k = 1; k < 5; ++k)
        EXPECT_FALSE(read.screens[0].items[k].found) << k;
    EXPECT_EQ("", read.screens[0].items[1].name);
    EXPECT_EQ("", read.screens[0].location);
    EXPECT_FALSE(read.replay) << "only the exact word True";
}

TEST_F(SearchStateTest, ReadingAppendsAfterTheRecordsAlreadyThere)
{
    _holder.screens.push_back(Screen("Camp", 1, {{"Preloaded", false}}));
    auto save = SaveWith("[SearchScreen]\nNumSearchScreen=1\nSS0Name=Camp\nSS0Set=1\nSS0FoundItemsNum=1\n"
                         "SS0FoundItem0Name=Saved\nSS0FoundItem0Found=Yes\n");
    // The saved record has the same location and set as the one already there, yet the two are not
    // merged. The saved one goes to the end, and FindScreens gives both indexes.
    _holder.ReadFromConfig(save.get());
    ASSERT_EQ(2u, _holder.screens.size());
    EXPECT_EQ("Preloaded", _holder.screens[0].items[0].name);
    EXPECT_EQ("Saved", _holder.screens[1].items[0].name);
    EXPECT_EQ((std::vector<int>{0, 1}), _holder.FindScreens("Camp", 1));
}

TEST_F(SearchStateTest, UnbelievableCountsReadTheSectionAsAbsent)
{
    // 1001 records is one more than the reader accepts. In the second text the record count is
    // fine but one item count is not, and that too rejects everything, including the current
    // screen and the replay flag that follow.
    for (const char* text : {"[SearchScreen]\nNumSearchScreen=1001\nSS0Name=Camp\nCurrentSearchScreen=Camp\n",
                             "[SearchScreen]\nNumSearchScreen=1\nSS0Name=Camp\nSS0FoundItemsNum=2000000000\n"
                             "CurrentSearchScreen=Camp\nReplay=True\n"}) {
        SCOPED_TRACE(text);
        statetest::LogWatch log;
        auto save = SaveWith(text);
        Search_GameStateData read;
        // The record added by hand must survive: a refused section adds nothing, but it does not
        // take away what was there either.
        read.screens.push_back(Screen("Preloaded", 1, {}));
        read.ReadFromConfig(save.get());
        EXPECT_EQ(1u, read.screens.size()) << "nothing of the section is added";
        EXPECT_EQ("", read.currentSearchScreen);
        EXPECT_FALSE(read.replay);
        EXPECT_NE(std::string::npos, log.Since().find("reads as absent"));
    }
    // Every screen has entries of its own: a count the section cannot hold
    // is not believed, however small.
    auto empty = SaveWith("[SearchScreen]\nNumSearchScreen=3\n");
    _holder.LoadFromConfig(empty.get());
    EXPECT_TRUE(_holder.screens.empty());
    std::string many = "[SearchScreen]\nNumSearchScreen=1000\n";
    for (int i = 0; i < 1000; ++i)
        many += "SS" + std::to_string(i) + "Name=Camp\n";
    auto save = SaveWith(many);
    _holder.LoadFromConfig(save.get());
    EXPECT_EQ(1000u, _holder.screens.size()) << "1,000 screens with their entries are still believed";
}

TEST_F(SearchStateTest, TwoSetsOfOneLocationAreFoundApart)
{
    _holder.screens.push_back(Screen("Camp", 1, {{"Lamp", true}}));
    _holder.screens.push_back(Screen("Camp", 2, {{"Lamp", false}}));
    _holder.screens.push_back(Screen("Camp", 1, {{"Rope", false}}));
    // FindScreens compares location and set together, with upper and lower case distinct, and
    // returns indexes in ascending order.
    EXPECT_EQ((std::vector<int>{0, 2}), _holder.FindScreens("Camp", 1));
    EXPECT_EQ((std::vector<int>{1}), _holder.FindScreens("Camp", 2));
    EXPECT_TRUE(_holder.FindScreens("camp", 1).empty());
    ASSERT_NE(nullptr, _holder.FindScreen("Camp", 2));
    EXPECT_FALSE(_holder.FindScreen("Camp", 2)->items[0].found);
    // Records 0 and 2 both match. Only record 0 has its item marked found, so true here shows that
    // FindScreen takes the first match.
    EXPECT_TRUE(_holder.FindScreen("Camp", 1)->items[0].found);
    EXPECT_EQ(nullptr, _holder.FindScreen("Camp", 3));

    // The reference points into the holder's own list, so it must not be used after ClearScreens
    // below.
    SearchScreenData& added = _holder.AddScreen();
    EXPECT_TRUE(added.items.empty());
    EXPECT_EQ("", added.location);
    EXPECT_EQ(0, added.set);
    _holder.currentSearchScreen = "Camp";
    _holder.replay = true;
    _holder.ClearScreens();
    EXPECT_TRUE(_holder.screens.empty());
    EXPECT_EQ("Camp", _holder.currentSearchScreen) << "a new level keeps the current screen";
    EXPECT_TRUE(_holder.replay);
}

TEST_F(SearchStateTest, NoSaveFileIsLoggedAndChangesNothing)
{
    statetest::LogWatch log;
    // The duplicate is there on purpose: if the write cleaned up before checking for a file, only
    // one item would be left. Two remain, so the null check comes first.
    _holder.screens.push_back(Screen("Camp", 1, {{"A", false}, {"A", false}}));
    _holder.WriteToConfig(nullptr);
    _holder.ReadFromConfig(nullptr);
    EXPECT_EQ(2u, _holder.screens[0].items.size());
    EXPECT_NE(std::string::npos, log.Since().find("without a save file"));
}
