// The one rule for player names and the one way from a name to a file.

#include <gtest/gtest.h>

#include <ostream>

#include <string>

#include "foundation/PlayerName.h"

namespace {

// The name is a std::string, not a character pointer, so that a case can contain a zero byte.
struct NameCase {
    std::string name;
    bool valid;
};

// GoogleTest finds this by argument lookup, so it must stay in the namespace of NameCase. It shows
// the name with control characters escaped, where the default would dump the bytes of the struct.
inline void PrintTo(const NameCase& c, std::ostream* os)
{
    *os << ::testing::PrintToString(c.name);
}

class PlayerNameValidity : public ::testing::TestWithParam<NameCase> {};

TEST_P(PlayerNameValidity, FollowsTheRule)
{
    // The quotes in the message make blanks at either end visible.
    EXPECT_EQ(PlayerName::IsValid(GetParam().name), GetParam().valid) << "\"" << GetParam().name << "\"";
}

// A valid name has 1 to 12 characters, all of them ASCII letters, digits, underscores or inner
// blanks; "ThirteenChars" is one too long. Reserved names are compared with their case, so "game"
// is refused and "Game" is accepted.
INSTANTIATE_TEST_SUITE_P(
    Names, PlayerNameValidity,
    ::testing::Values(
        NameCase{"Anna", true}, NameCase{"a", true}, NameCase{"Max Power_42", true}, // exactly 12
        NameCase{"B o b", true},                                                     // blanks inside a name
        NameCase{" Bob", false}, NameCase{"Bob ", false}, // blanks at the ends are normalised away first
        NameCase{"_", true}, NameCase{"", false}, NameCase{"   ", false}, NameCase{"ThirteenChars", false},
        NameCase{"../etc", false}, NameCase{"a/b", false}, NameCase{"a\\b", false}, NameCase{"..", false},
        NameCase{"Bob=1", false}, // would end the key inside a config line
        NameCase{"[players]", false}, NameCase{"Bob#x", false},
        NameCase{"<SPEED>", false}, // substitution marks
        NameCase{"Bob\nx=1", false}, NameCase{"Bob\tx", false}, NameCase{std::string("Bo\0b", 4), false},
        NameCase{"Jos\xC3\xA9", false}, // letters outside ASCII
        NameCase{"Bob.plr", false},
        // The program's own files in the user folder; other cases are other files.
        NameCase{"players", false}, NameCase{"game", false}, NameCase{"sweeps", false},
        NameCase{"scores", false}, NameCase{"Game", true}, NameCase{"players1", true}));

// One call with its expected outcome; path is the expected output and is empty wherever ok is
// false.
struct PathCase {
    std::string folder;
    std::string name;
    std::string suffix;
    bool ok;
    std::string path;
};

inline void PrintTo(const PathCase& c, std::ostream* os)
{
    *os << ::testing::PrintToString(c.folder) << " + " << ::testing::PrintToString(c.name) << " + "
        << ::testing::PrintToString(c.suffix);
}

class PlayerNameFiles : public ::testing::TestWithParam<PathCase> {};

// The three inputs are joined into a path only if the name, once its end blanks are gone, follows
// the rule and the suffix is acceptable too.
TEST_P(PlayerNameFiles, MapsOnlyIntoTheFolder)
{
    const PathCase& c = GetParam();
    // Filled beforehand, so a refused call must clear the output; a caller that ignores the result
    // then gets no old path.
    std::string path = "stale";
    EXPECT_EQ(PlayerName::FileInFolder(c.folder, c.name, c.suffix, path), c.ok);
    EXPECT_EQ(path, c.path);
}

// A slash is added only when a non-empty folder lacks one, so "/home/u/data" and "/home/u/data/"
// lead to the same place. Blanks are dropped before reserved names are checked: " game " becomes
// "game" and is refused.
INSTANTIATE_TEST_SUITE_P(
    Paths, PlayerNameFiles,
    ::testing::Values(PathCase{"/home/u/data/", "Anna", ".plr", true, "/home/u/data/Anna.plr"},
                      PathCase{"/home/u/data", "Anna", ".plre", true, "/home/u/data/Anna.plre"},
                      PathCase{"", "Anna", ".plr", true, "Anna.plr"},
                      PathCase{"/d/", "Max Power_42", ".plr", true, "/d/Max Power_42.plr"},
                      // One player, one file, whatever blanks the name came with.
                      PathCase{"/d/", " lead", ".cfg", true, "/d/lead.cfg"},
                      PathCase{"/d/", "  lead ", ".cfg", true, "/d/lead.cfg"},
                      PathCase{"/d/", "   ", ".cfg", false, ""},
                      PathCase{"/d/", "../../etc/passwd", "", false, ""},
                      PathCase{"/d/", "..", "", false, ""}, PathCase{"/d/", "", ".plr", false, ""},
                      PathCase{"/d/", "Anna", "/../../x", false, ""}, // the suffix cannot step out either
                      PathCase{"/d/", "Anna", std::string(".p\0r", 4), false, ""},
                      PathCase{"/d/", "players", ".cfg", false, ""},
                      PathCase{"/d/", " game ", ".cfge", false, ""}));

TEST(PlayerNameNormalised, DropsBlanksAtTheEndsOnly)
{
    // Blanks inside stay, so "  le ad  " becomes "le ad", and a name of blanks alone becomes
    // empty.
    const std::pair<std::string, std::string> cases[] = {
        {" lead", "lead"}, {"lead ", "lead"}, {"  le ad  ", "le ad"},
        {"lead", "lead"},  {"   ", ""},       {"", ""}};
    for (const auto& [given, expected] : cases) {
        EXPECT_EQ(PlayerName::Normalised(given), expected) << "\"" << given << "\"";
        // What remains of these names is either empty or valid, so normalising never leaves a
        // blank at an end for the rule to refuse.
        EXPECT_TRUE(PlayerName::Normalised(given).empty() ||
                    PlayerName::IsValid(PlayerName::Normalised(given)));
    }
}

} // namespace
