// The player list players.cfg: adding, sorting, selecting and deleting
// players, names from a file that fail the name rule, and where the list
// lives on disk in scrambled and plain mode.

#include <gtest/gtest.h>

#include <ostream>

#include <sys/stat.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "foundation/ConfigFile.h"
#include "foundation/ConfigFilePlayers.h"
#include "platform/Platform.h"
#include "TestSupport.h"

namespace {

using testsupport::Exists;
using testsupport::ReadFile;
using testsupport::TempUserFolder;
using testsupport::WriteFile;
using Names = std::vector<std::string>;

// Scrambled mode is switched on for each test, and the list's path is built from the platform's
// application support folder. Open gives the list as the class under test holds it, while OnDisk
// reads the file again through a separate ConfigFile, so a test can tell a change in memory from
// one that was written.
class ConfigFilePlayersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The mode is static state shared by all ConfigFile objects, so it has to be set before a
        // test opens one.
        ConfigFile::TurnEncryption(true);
        folder = platform::GetApplicationSupportFolder();
        ASSERT_FALSE(folder.empty());
        // No separator is added here or where the tests name save files, so the folder has to end
        // in one.
        path = folder + "players.cfg";
    }
    // PlainModeWritesThePlainFile switches the mode off; without this the plain mode would leak
    // into whatever runs next in the process.
    void TearDown() override { ConfigFile::TurnEncryption(true); }

    std::unique_ptr<ConfigFilePlayers> Open() { return std::make_unique<ConfigFilePlayers>(path); }
    // A plain fixture; in scrambled mode the reader makes the twin from it.
    std::unique_ptr<ConfigFilePlayers> OpenFixture(const std::string& contents)
    {
        // Written before the open, because the list is read on construction. In scrambled mode an
        // existing twin is read instead of the plain file, so a second fixture in the same test
        // would go unnoticed.
        WriteFile(path, contents);
        return Open();
    }
    // The entries as they are on disk now (through the twin in scrambled mode).
    ConfigFile::EntryMap OnDisk() const
    {
        // Quiet and raw: a missing list logs nothing, and keys and values keep their blanks, so
        // that "Bob " and "Bob" stay two different entries for the checks.
        ConfigFile file(path, false, false, false, true, false, true);
        return file.Entries();
    }
    std::string OnDisk(const std::string& fullKey) const
    {
        // OnDisk returns a new map at each call, so the map is held here; find and end taken from
        // two calls would be iterators of different maps.
        const ConfigFile::EntryMap entries = OnDisk();
        auto it = entries.find(fullKey);
        // An entry with an empty value gives "", so a marker text is needed to tell it from an
        // absent one.
        return it == entries.end() ? "<missing>" : it->second.Text();
    }

    // Constructed with the fixture, hence before SetUp asks the platform for the folder.
    TempUserFolder user;
    std::string folder;
    std::string path;
};

TEST_F(ConfigFilePlayersTest, EmptyListStartsAtOrderNumberOne)
{
    auto players = Open();
    EXPECT_TRUE(players->GetSortedPlayers().empty());
    EXPECT_EQ(players->GetNextOrderNumber(), 1);
    EXPECT_EQ(players->GetCurrentPlayer(), "");
    EXPECT_EQ(players->GetCurrentPlayerId(), 0);
    // Destroyed before the check, so that a write made by the destructor would be seen too.
    players.reset();
    EXPECT_FALSE(Exists(path + "e")) << "reading alone writes nothing";
}

TEST_F(ConfigFilePlayersTest, AddedPlayersAreWrittenAtOnceInOrder)
{
    auto players = Open();
    ASSERT_TRUE(players->AddPlayer("Anna"));
    ASSERT_TRUE(players->AddPlayer("Bob"));
    EXPECT_EQ(players->GetSortedPlayers(), (Names{"Anna", "Bob"}));
    // The list is still open while the disk is read, so these values can only come from a write
    // made by AddPlayer itself. info/n holds the next number to give out, not the last one used:
    // after 1 and 2 it is 3.
    EXPECT_EQ(OnDisk("players/Anna"), "1");
    EXPECT_EQ(OnDisk("players/Bob"), "2");
    EXPECT_EQ(OnDisk("info/n"), "3");
    for (const char* name : {"Anna", "Bob"}) {
        const std::string id = OnDisk(std::string("playerid/") + name);
        ASSERT_NE(id, "<missing>");
        // The id's value is not fixed, only its range. Parsing it as long long lets an id just
        // above the int limit fail the comparison below rather than throw.
        const long long value = std::stoll(id);
        EXPECT_GE(value, 0);
        EXPECT_LE(value, 2147483647LL);
    }
    // In scrambled mode the list exists on disk only as its twin.
    EXPECT_TRUE(Exists(path + "e"));
    EXPECT_FALSE(Exists(path));
    EXPECT_EQ(Open()->GetSortedPlayers(), (Names{"Anna", "Bob"}));
}

TEST_F(ConfigFilePlayersTest, PlainModeWritesThePlainFile)
{
    // Has to come before Open, so that the list is both read and written in plain mode.
    ConfigFile::TurnEncryption(false);
    Open()->AddPlayer("Anna");
    EXPECT_TRUE(Exists(path));
    EXPECT_FALSE(Exists(path + "e"));
    EXPECT_NE(ReadFile(path).find("Anna=1"), std::string::npos);
}

TEST_F(ConfigFilePlayersTest, ReaddingAPlayerRenumbersItAndKeepsItsLocation)
{
    auto players = Open();
    players->AddPlayer("Anna");
    players->AddPlayer("Bob");
    players->AddLocation("Anna", "tomb");
    // Anna held 1, Bob 2, and the next number was 3. Adding Anna again gives her that 3 and moves
    // the counter to 4, so she now sorts behind Bob; her playerloc entry is not touched.
    players->AddPlayer("Anna");
    EXPECT_EQ(players->GetSortedPlayers(), (Names{"Bob", "Anna"}));
    EXPECT_EQ(OnDisk("players/Anna"), "3");
    EXPECT_EQ(OnDisk("playerloc/Anna"), "tomb");
    EXPECT_EQ(players->GetNextOrderNumber(), 4);
}

struct SortCase {
    // Also becomes the suffix of the test's name, so it has to be unique and made of characters
    // that GoogleTest accepts there.
    const char* name;
    std::string file;
    Names expected;
};

// GoogleTest finds this by the argument's type and uses it to name the case in its output, in
// place of a dump of the object's bytes.
inline void PrintTo(const SortCase& c, std::ostream* os)
{
    *os << c.name;
}

class ConfigFilePlayersSorting : public ConfigFilePlayersTest,
                                 public ::testing::WithParamInterface<SortCase> {};

// Lower numbers come first; equal numbers fall back to the name in descending byte order. Cat=1
// and Dan=1 give Dan, Cat, and anna comes before Anna because 'a' (0x61) is greater than 'A'
// (0x41).
TEST_P(ConfigFilePlayersSorting, OrdersByNumberThenDescendingName)
{
    auto players = OpenFixture(GetParam().file);
    EXPECT_EQ(players->GetSortedPlayers(), GetParam().expected);
}

// In InvalidNamesSkipped four of six names fail: one with path characters, one of blanks only, one
// of 13 characters and one with angle brackets. An underscore, a digit and a blank inside the name
// pass, as "Cy_d 1" shows.
INSTANTIATE_TEST_SUITE_P(
    Sorting, ConfigFilePlayersSorting,
    ::testing::Values(SortCase{"ByNumber", "[players]\r\nZoe=1\r\nAnna=3\r\nMo=2\r\n", {"Zoe", "Mo", "Anna"}},
                      SortCase{"TiesDescending", "[players]\r\nCat=1\r\nDan=1\r\n", {"Dan", "Cat"}},
                      SortCase{"CaseKept", "[players]\r\nanna=1\r\nAnna=1\r\n", {"anna", "Anna"}},
                      // Only the section [players]: a full key that merely contains the text
                      // "players/" belongs to another section.
                      SortCase{"OnlyItsSection",
                               "[oldplayers]\r\nGhost=0\r\n[playersX]\r\nImp=0\r\n[players]\r\nBob=5\r\n["
                               "playerid]\r\nBob=77\r\n",
                               {"Bob"}},
                      SortCase{"InvalidNamesSkipped",
                               "[players]\r\n../../evil=1\r\nBob=2\r\n   =3\r\nThirteenChars=4\r\nx<y>=5\r\n"
                               "Cy_d 1=6\r\n",
                               {"Bob", "Cy_d 1"}}),
    [](const ::testing::TestParamInfo<SortCase>& param) { return std::string(param.param.name); });

TEST_F(ConfigFilePlayersTest, InvalidNamesFromTheFileAreDroppedEverywhere)
{
    auto players = OpenFixture(
        "[info]\r\nn=3\r\ncurplayer=../x\r\ncurplayerid=9\r\n"
        "[players]\r\n../x=1\r\nBob=2\r\n[playerid]\r\n../x=5\r\nBob=6\r\n[playerloc]\r\n../x=far\r\n");
    EXPECT_EQ(players->GetCurrentPlayer(), "");
    // The stored id 9 belonged to the dropped name, so it goes with it and the getter falls back
    // to 0.
    EXPECT_EQ(players->GetCurrentPlayerId(), 0);
    EXPECT_EQ(players->ContainsPlayer("../x"), "");
    EXPECT_FALSE(players->DeletePlayer("../x"));
    // Adding a valid player forces a rewrite of the list, so the file can then be searched for
    // traces of the dropped name.
    players->AddPlayer("Cy");
    const ConfigFile::EntryMap disk = OnDisk();
    for (const auto& entry : disk)
        EXPECT_EQ(entry.first.find("../x"), std::string::npos) << entry.first << " survived the rewrite";
    EXPECT_EQ(OnDisk("playerid/Bob"), "6");
    // Nor does the dropped current player come back with the next flush.
    EXPECT_EQ(OnDisk("info/curplayer"), "<missing>");
    EXPECT_EQ(OnDisk("info/curplayerid"), "<missing>");
}

// A list written before names were normalised: " lead" becomes "lead" with
// its files (the save a greeting's blank put at " lead.cfg", its twin, its
// player file), so the player keeps playing from where it was; a blank name
// whose normalised self is listed too is dropped, since the two shared one
// save already. Deleting the player then finds every file.
TEST_F(ConfigFilePlayersTest, NamesStoredWithBlanksAtTheEndsBecomeTheirNormalisedSelvesWithTheirFiles)
{
    // The save files have to exist before the list is opened, since opening it is what renames
    // them. The different levels, 2 and 3, show whose save ends up under which name.
    WriteFile(folder + " lead.cfg", "[Main]\nLevel=2\n");
    WriteFile(folder + " lead.cfge", "twin");
    WriteFile(folder + " lead.plr", "player");
    WriteFile(folder + "Bob.cfg", "[Main]\nLevel=3\n");
    auto players = OpenFixture("[info]\r\nn=4\r\ncurplayer= lead\r\ncurplayerid=1\r\n"
                               "[players]\r\n lead=1\r\nBob=2\r\nBob =3\r\n"
                               "[playerid]\r\n lead=1\r\nBob=2\r\nBob =3\r\n");
    EXPECT_EQ(players->GetCurrentPlayer(), "lead");
    EXPECT_EQ(players->ContainsPlayer("lead"), "lead");
    // The lookup does not trim what it is asked for, so the old spelling no longer finds anybody.
    EXPECT_EQ(players->ContainsPlayer(" lead"), "");
    EXPECT_EQ(players->GetSortedPlayers().size(), 2u);
    EXPECT_EQ(ReadFile(folder + "lead.cfg"), "[Main]\nLevel=2\n");
    EXPECT_TRUE(Exists(folder + "lead.cfge"));
    EXPECT_TRUE(Exists(folder + "lead.plr"));
    EXPECT_FALSE(Exists(folder + " lead.cfg"));
    EXPECT_EQ(ReadFile(folder + "Bob.cfg"), "[Main]\nLevel=3\n") << "Bob's own save is untouched";

    ASSERT_TRUE(players->DeletePlayer("lead"));
    EXPECT_FALSE(Exists(folder + "lead.plr"));
    players->AddPlayer("Cy");
    EXPECT_EQ(OnDisk("players/ lead"), "<missing>");
    EXPECT_EQ(OnDisk("players/Bob "), "<missing>");
    // Bob keeps his own number 2; the 3 of the dropped "Bob " does not replace it.
    EXPECT_EQ(OnDisk("players/Bob"), "2");
}
TEST_F(ConfigFilePlayersTest, OrderNumberStopsAtTheIntLimit)
{
    // Ann takes 2147483647 and the counter stays there, since one more would overflow a signed
    // int. Bob then gets the same number, so the two are ordered by name alone.
    auto players = OpenFixture("[info]\r\nn=2147483647\r\n");
    ASSERT_TRUE(players->AddPlayer("Ann"));
    ASSERT_TRUE(players->AddPlayer("Bob"));
    EXPECT_EQ(OnDisk("info/n"), "2147483647");
    EXPECT_EQ(OnDisk("players/Ann"), "2147483647");
    EXPECT_EQ(OnDisk("players/Bob"), "2147483647");
}

TEST_F(ConfigFilePlayersTest, InvalidNamesAreRefusedAndNothingIsWritten)
{
    auto players = Open();
    // A slash would turn the name into a path, '=' would end the key early, a leading '[' would
    // read as a section header, and the line break would plant an entry n=9. The last name is too
    // long, with 14 characters.
    for (const std::string& name :
         {std::string(""), std::string("   "), std::string("a/b"), std::string("Bob=1"),
          std::string("[info]"), std::string("Bob\r\nn=9"), std::string("TooLongAName13")}) {
        EXPECT_FALSE(players->AddPlayer(name)) << name;
        EXPECT_FALSE(players->SetCurrentPlayer(name)) << name;
        EXPECT_FALSE(players->AddLocation(name, "x")) << name;
        EXPECT_FALSE(players->AddRating(name, 1)) << name;
    }
    // A refused name must not use up an order number.
    EXPECT_EQ(players->GetNextOrderNumber(), 1);
    EXPECT_FALSE(Exists(path + "e"));
}

TEST_F(ConfigFilePlayersTest, ContainsPlayerIgnoresCaseAndGivesTheStoredName)
{
    auto players = OpenFixture("[players]\r\nAnna=1\r\nBob=2\r\n");
    struct Case {
        const char* asked;
        const char* found;
    };
    // Only case is ignored: the whole name has to match, so the prefix "Ann" and "Anna " with a
    // blank at the end find nothing.
    for (const Case& c : {Case{"anna", "Anna"}, Case{"ANNA", "Anna"}, Case{"Anna", "Anna"}, Case{"Ann", ""},
                          Case{"bob", "Bob"}, Case{"Anna ", ""}, Case{"", ""}})
        EXPECT_EQ(players->ContainsPlayer(c.asked), c.found) << c.asked;
}

TEST_F(ConfigFilePlayersTest, SetCurrentPlayerWritesNameAndId)
{
    auto players = OpenFixture("[players]\r\nBob=1\r\n[playerid]\r\nBob=123456\r\n");
    ASSERT_TRUE(players->SetCurrentPlayer("Bob"));
    EXPECT_EQ(players->GetCurrentPlayer(), "Bob");
    EXPECT_EQ(players->GetCurrentPlayerId(), 123456);
    EXPECT_EQ(OnDisk("info/curplayer"), "Bob");
    EXPECT_EQ(OnDisk("info/curplayerid"), "123456");

    // Being listed is not required, only a valid name. The 0 also has to replace Bob's 123456 on
    // disk, or Nobody would inherit his id.
    ASSERT_TRUE(players->SetCurrentPlayer("Nobody")); // no id: 0
    EXPECT_EQ(OnDisk("info/curplayerid"), "0");

    auto again = Open();
    EXPECT_EQ(again->GetCurrentPlayer(), "Nobody");
}

TEST_F(ConfigFilePlayersTest, LocationAndRatingAreWrittenRawAndTheReadValuesKept)
{
    auto players = OpenFixture("[info]\r\ncurplayerloc=old\r\ncurplayerrating=2\r\n[players]\r\nAnna=1\r\n");
    // Texts that the lookups would otherwise substitute must come back as written.
    ASSERT_TRUE(players->AddLocation("Anna", "[[1/3]] <X> >>Y"));
    ASSERT_TRUE(players->AddRating("Anna", -7));
    // The getters keep what was read when the list was opened, although the disk already holds the
    // new values; only the list opened again below shows them.
    EXPECT_EQ(players->GetCurrentLocation(), "old");
    EXPECT_EQ(players->GetCurrentRating(), "2");
    EXPECT_EQ(OnDisk("playerrating/Anna"), "-7");
    EXPECT_EQ(OnDisk("info/curplayerrating"), "-7");
    auto again = Open();
    EXPECT_EQ(again->GetCurrentLocation(), "[[1/3]] <X> >>Y");
    EXPECT_EQ(again->Value("playerloc", "Anna").Text(), "[[1/3]] <X> >>Y");
    EXPECT_FALSE(again->AddLocation("Anna", "a\nplayers/Evil=1")) << "a line break would plant entries";
}

class ConfigFilePlayersDeleting : public ConfigFilePlayersTest {
protected:
    void SetUp() override
    {
        // The base has to run first, because OpenFixture needs the path it builds.
        ConfigFilePlayersTest::SetUp();
        players = OpenFixture("[players]\r\nAnna=1\r\nBob=2\r\n[playerid]\r\nAnna=11\r\nBob=22\r\n");
        for (const char* file : {"Anna.plr", "Anna.plre", "Bob.plr"})
            WriteFile(folder + file, "save");
        // Stands directly under the root for the names with ../ in
        // UnknownOrUnsafeNamesTouchNothing, which checks that it is still there.
        WriteFile(user.Root() + "/outside.plr", "keep");
    }
    // A member of the derived class, so it is destroyed before the base's members and the list is
    // closed while the TempUserFolder object still exists.
    std::unique_ptr<ConfigFilePlayers> players;
};

TEST_F(ConfigFilePlayersDeleting, RemovesTheEntryAndTheSavesButKeepsTheId)
{
    ASSERT_TRUE(players->DeletePlayer("Anna"));
    EXPECT_EQ(players->GetSortedPlayers(), Names{"Bob"});
    EXPECT_EQ(OnDisk("players/Anna"), "<missing>");
    // The id outlives the player's entry, so code that reads playerid must not take it as proof
    // that the player is listed.
    EXPECT_EQ(OnDisk("playerid/Anna"), "11");
    EXPECT_FALSE(Exists(folder + "Anna.plr"));
    EXPECT_FALSE(Exists(folder + "Anna.plre"));
    EXPECT_TRUE(Exists(folder + "Bob.plr"));
}

TEST_F(ConfigFilePlayersDeleting, MissingSaveFilesAreNoError)
{
    ASSERT_TRUE(players->DeletePlayer("Bob")); // Bob has no .plre
    EXPECT_FALSE(Exists(folder + "Bob.plr"));
}

TEST_F(ConfigFilePlayersDeleting, UnknownOrUnsafeNamesTouchNothing)
{
    const std::string before = ReadFile(path + "e");
    // "anna" is refused although Anna is listed: deleting needs the exact stored name, unlike
    // ContainsPlayer, which ignores case.
    for (const char* name : {"Zed", "anna", "../../outside", "../outside", ""})
        EXPECT_FALSE(players->DeletePlayer(name)) << name;
    EXPECT_EQ(ReadFile(path + "e"), before);
    // A change left pending in memory would reach the disk with a later flush, even though the
    // file is still the same now.
    EXPECT_FALSE(players->IsDirty());
    EXPECT_TRUE(Exists(user.Root() + "/outside.plr"));
    EXPECT_TRUE(Exists(folder + "Anna.plr"));
}

TEST_F(ConfigFilePlayersDeleting, SavesStayWhenTheListCannotBeWritten)
{
    // A folder in place of the twin makes every rewrite of the list fail.
    ASSERT_EQ(std::remove((path + "e").c_str()), 0);
    // The twin had to be removed first, since mkdir fails on a name that is taken.
    ASSERT_EQ(::mkdir((path + "e").c_str(), 0700), 0);
    // The list is rewritten before the saves are removed. The other order would lose Anna's saves
    // here while the list still named her.
    EXPECT_FALSE(players->DeletePlayer("Anna"));
    EXPECT_TRUE(Exists(folder + "Anna.plr")) << "the list on disk still names Anna, so her saves stay";
    EXPECT_TRUE(Exists(folder + "Anna.plre"));
    // Keeps the destructor from trying the impossible write once more.
    players->AllowFlushes(false);
}

} // namespace
