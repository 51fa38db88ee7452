// Configuration lookups: the chain of files, the substitutions, typed
// values with their error counts, the global files and fast failure.

#include "foundation/ConfigFile.h"
#include "framework/foundation/ConfigFileFixture.h"
#include "app/Framework.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

using cftest::Entries;
using testsupport::WriteFile;

namespace {

// Starts each test without global files; a test that wants them calls LoadGlobals itself. That
// choice also selects the substitution syntax, so it matters even where no global value is looked
// up.
class ConfigFileLookup : public cftest::ConfigFileTestBase {
protected:
    void SetUp() override
    {
        cftest::ConfigFileTestBase::SetUp();
        // The range tests draw at random and expect every value to turn up, so a fixed seed keeps
        // a run repeatable.
        Framework::SetSeed(1234);
    }
};

// Shared by most tests below. DOUBLE needs two rounds of substitution, SELF names itself, PING and
// PONG name each other, and [menu] repeats a section of the test files so that the chain has
// something to find at its far end.
const char* const kGlobals = "[Defines]\n"
                             "SPEED=5\n"
                             "DOUBLE=<SPEED><SPEED>\n"
                             "SELF=x<SELF>\n"
                             "PING=<PONG>\n"
                             "PONG=<PING>\n"
                             "RANGE=[1,3]\n"
                             "[globals]\n"
                             "g=globalG\n"
                             "[menu]\n"
                             "m=fromGlobalsMenu\n"
                             "x=globalsMenuX\n";

// The text of raw looks like a define, to show that texts from this file are taken as they are.
const char* const kStrings = "[text]\n"
                             "title=Zelmora Cases\n"
                             "raw=<SPEED>\n";

// ---------------------------------------------------------------- the chain

TEST_F(ConfigFileLookup, ChainOrder)
{
    LoadGlobals(kGlobals, kStrings);
    WriteFile("parent.cfg", "[menu]\np=fromParent\nx=parentX\n[globals]\npg=parentGlobals\n");
    WriteFile("child.cfg", "[menu]\nown=1\n[globals]\nx=childGlobals\n");
    ConfigFile parent("parent.cfg");
    // The child keeps the parent's address, so the parent is declared first and destroyed last.
    ConfigFile child("child.cfg", &parent);

    // Order of the search: the file's own section, its own [globals], then the same for the
    // parent, then for globals.cfg. The key x stands in the child's [globals], the parent's [menu]
    // and the [menu] of globals.cfg, and the child's wins.
    const struct {
        const char* key;
        const char* expected;
    } cases[] = {
        {"own", "1"},        {"x", "childGlobals"}, // own [globals] before the parent's own section
        {"p", "fromParent"}, {"pg", "parentGlobals"},  {"m", "fromGlobalsMenu"},
        {"g", "globalG"},    {"none", "DoesNotExist"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(child.Find("menu", c.key).Text(), c.expected);
    }
    EXPECT_TRUE(child.ValueExists("menu", "own"));
    EXPECT_FALSE(child.ValueExists("menu", "p")) << "only the file's own entries count";
    EXPECT_FALSE(child.ValueExists("menu", "m"));
}

TEST_F(ConfigFileLookup, OwnGlobalsSectionTakesPartOnlyWithGlobalsCfg)
{
    WriteFile("child.cfg", "[globals]\nx=childGlobals\n");
    ConfigFile child("child.cfg");
    // No LoadGlobals here: the same kind of entry that is found in the chain test is passed over
    // without globals.cfg.
    EXPECT_EQ(child.Find("menu", "x").Text(), "DoesNotExist");
}

TEST_F(ConfigFileLookup, ParentRingEnds)
{
    WriteFile("a.cfg", "k=1\n");
    ConfigFile a("a.cfg");
    ConfigFile b("a.cfg", &a);
    // Now each file is the other's parent. A search for a missing key would go round for ever if
    // the lookup put no limit on it.
    a.SetParent(&b);
    EXPECT_EQ(a.Find("menu", "none").Text(), "DoesNotExist");
    // Locals are destroyed in reverse order, b before a, so a must not be left with the address of
    // b.
    a.SetParent(nullptr);
}

// ---------------------------------------------------------------- substitutions

struct SubstitutionCase {
    const char* value;
    const char* expected;
};

TEST_F(ConfigFileLookup, NewSyntaxSubstitutions)
{
    LoadGlobals(kGlobals, kStrings);
    // A strings reference at the start of a value, or after an equals sign, replaces the whole
    // value: "(title) and more" loses its ending and "x=(title)" its beginning, while "x(title)"
    // is no reference at all. Defines are replaced in place instead, and DOUBLE goes through two
    // SPEEDs to become 55. An unknown define turns into a fixed number, not an empty text.
    const SubstitutionCase cases[] = {
        {"<SPEED>", "5"},
        {"<SPEED>0", "50"},
        {"a<SPEED>b<SPEED>c", "a5b5c"},
        {"<DOUBLE>", "55"},
        {"<NOPE>", "-92573.000000"},
        {"(title)", "Zelmora Cases"},
        {"x=(title)", "Zelmora Cases"},
        {"(title) and more", "Zelmora Cases"},
        {"x(title)", "x(title)"},
        {"(raw)", "<SPEED>"}, // a strings-file text is not substituted further
        {"<unclosed", "<unclosed"},
        {"[1,3", "[1,3"},
        {">>SPEED", ">>SPEED"}, // old syntax is off while globals.cfg is loaded
        {"plain text", "plain text"},
    };
    std::string file = "[v]\n";
    // Each value gets a numbered key, so k6 holds "x=(title)": the line is split at its first
    // equals sign and the second belongs to the value.
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; i++)
        file += "k" + std::to_string(i) + "=" + cases[i].value + "\n";
    WriteFile("sub.cfg", file);
    ConfigFile sub("sub.cfg");
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; i++) {
        SCOPED_TRACE(cases[i].value);
        EXPECT_EQ(sub.Value("v", "k" + std::to_string(i)).Text(), cases[i].expected);
    }
}

TEST_F(ConfigFileLookup, SelfReferringDefinesEnd)
{
    LoadGlobals(kGlobals, kStrings);
    // Key a refers to a define that grows with each round, b to two that swap for ever, and c puts
    // a range and a normal define behind the endless one.
    WriteFile("loop.cfg", "[v]\na=<SELF>\nb=<PING>\nc=<SELF>[1,1]<SPEED>\n");
    ConfigFile loop("loop.cfg");
    // What the text becomes is not important; that the lookup returns is.
    EXPECT_FALSE(loop.Value("v", "a").Text().empty());
    EXPECT_FALSE(loop.Value("v", "b").Text().empty());
    // No bracket may be left, so the range behind the endless define has still been dealt with.
    EXPECT_EQ(loop.Value("v", "c").Text().find('['), std::string::npos);
    // The next lookup is substituted normally again.
    WriteFile("ok.cfg", "[v]\nk=<SPEED>\n");
    EXPECT_EQ(ConfigFile("ok.cfg").Value("v", "k").Text(), "5");
}

TEST_F(ConfigFileLookup, OldSyntaxWithoutGlobalsCfg)
{
    // The old syntax marks a define with two angle brackets in front and a range with double
    // square brackets and a slash. The defines come from the file's own [Defines] section.
    WriteFile("old.cfg",
              "[Defines]\nSPEED=5\n[v]\nspeed=>>SPEED px\nnew=<SPEED>\nrange=[[1/3]]\nunclosed=[[1/3\n"
              "missing=>>NOPE!\n");
    ConfigFile old("old.cfg");
    // The name ends at the blank, which stays in the value; for the key missing it ends at the
    // exclamation mark.
    EXPECT_EQ(old.Value("v", "speed").Text(), "5 px");
    EXPECT_EQ(old.Value("v", "new").Text(), "<SPEED>");
    EXPECT_EQ(old.Value("v", "unclosed").Text(), "[[1/3");
    EXPECT_EQ(old.Value("v", "missing").Text(), "-92573.000000!");
    std::set<std::string> seen;
    // 200 draws make it practically certain that all three values appear. Comparing whole sets
    // also catches a draw outside 1 to 3.
    for (int i = 0; i < 200; i++)
        seen.insert(old.Value("v", "range").Text());
    EXPECT_EQ(seen, (std::set<std::string>{"1", "2", "3"}));
}

TEST_F(ConfigFileLookup, RandomRangesDrawOnEveryLookup)
{
    LoadGlobals(kGlobals, kStrings);
    // The key dot is the range 1 to 3 with a point behind the bracket, d reaches the same range
    // through a define, and back has its ends the wrong way round.
    WriteFile("r.cfg", "[v]\nn=[1,3]\nf=[0.5,1.5]\ndot=[1,3].\nd=<RANGE>\nback=[3,1]\n");
    ConfigFile r("r.cfg");
    std::set<std::string> ints, defined, backwards;
    bool sawFraction = false;
    for (int i = 0; i < 300; i++) {
        ints.insert(r.Value("v", "n").Text());
        defined.insert(r.Value("v", "d").Text());
        backwards.insert(r.Value("v", "back").Text());
        const double f = r.Value("v", "f");
        EXPECT_GE(f, 0.5);
        // The small excess over 1.5 leaves room for rounding; the same holds for the limit of dot.
        EXPECT_LE(f, 1.500001);
        const double dot = r.Value("v", "dot");
        EXPECT_GE(dot, 1.0);
        EXPECT_LE(dot, 3.000001);
        // This is a fresh draw, not the number checked just above, since each lookup draws again.
        const std::string dotText = r.Value("v", "dot").Text();
        sawFraction = sawFraction || dotText.find('.') != std::string::npos;
    }
    const std::set<std::string> oneToThree = {"1", "2", "3"};
    EXPECT_EQ(ints, oneToThree);
    EXPECT_EQ(defined, oneToThree);
    EXPECT_EQ(backwards, oneToThree);
    EXPECT_TRUE(sawFraction) << "a point after the bracket makes a fractional range";
}

TEST_F(ConfigFileLookup, RawUserFileIsNotSubstituted)
{
    LoadGlobals(kGlobals, kStrings);
    WriteFile("save.cfg", "[game]\nname=(title)\nspeed=<SPEED>\nr=[1,3]\n");
    ConfigFile save("save.cfg", false, true, false, true, false, true);
    // In an ordinary file these three would read "Zelmora Cases", "5" and a number from 1 to 3.
    EXPECT_EQ(save.Value("game", "name").Text(), "(title)");
    EXPECT_EQ(save.Value("game", "speed").Text(), "<SPEED>");
    EXPECT_EQ(save.Value("game", "r").Text(), "[1,3]");
    EXPECT_EQ(save.Value("game", "g").Text(), "globalG") << "the chain still reaches the global files";
}

// ---------------------------------------------------------------- typed values

TEST_F(ConfigFileLookup, DefaultsOfValue)
{
    WriteFile("v.cfg", "[game]\nseven=7\n");
    ConfigFile v("v.cfg");
    EXPECT_EQ(v.Value("game", "missing").Text(), "0");
    EXPECT_EQ(v.Value("game", "missing", "abc").Text(), "abc");
    // A number given as default is held as text with six decimals, so the text is "64.000000"
    // although 64 was passed. A text default stays as it is.
    EXPECT_EQ(v.Value("game", "missing", 64).Text(), "64.000000");
    EXPECT_EQ(static_cast<double>(v.Value("game", "seven", 5)), 7.0);
    EXPECT_EQ(static_cast<double>(v.Value("game", "missing", 5)), 5.0);
    EXPECT_EQ(v.NumErrors(), 0) << "missing keys are not errors";
}

TEST_F(ConfigFileLookup, ColoursPointsAndSizes)
{
    // A colour takes three numbers and ignores a fourth; fewer than three count as an error. A
    // point takes exactly two. Blanks before a number are allowed.
    WriteFile("t.cfg",
              "[t]\nred=255,0,0\nwide=300,0,0\nneg=-1,0,0\nfour=1,2,3,4\ntwo=1,2\nblank= 10, 20, 30\n"
              "p=3,4\np3=3,4,5\np1=3\npn= 7,-8\nsize=640,480\n");
    ConfigFile t("t.cfg");
    // No colour in the file reads as four nines, so a result equal to this one can only be the
    // default.
    const Color def(9, 9, 9, 9);
    // A channel outside 0 to 255 wraps and also makes alpha 0: 300 gives 44 and -1 gives 255,
    // neither counted as an error. With all channels in range alpha is 255. A missing key gives
    // the default without an error, a malformed value gives it with one.
    const struct {
        const char* key;
        Color expected;
        int errors;
    } colours[] = {
        {"red", Color(255, 0, 0, 255), 0},
        {"wide", Color(44, 0, 0, 0), 0},
        {"neg", Color(255, 0, 0, 0), 0},
        {"four", Color(1, 2, 3, 255), 0},
        {"two", def, 1},
        {"blank", Color(10, 20, 30, 255), 0},
        {"missing", def, 0},
    };
    for (const auto& c : colours) {
        SCOPED_TRACE(c.key);
        // The counter runs on over the life of the file object, so each case looks at the
        // difference.
        const int before = t.NumErrors();
        EXPECT_TRUE(t.ValueAsColor("t", c.key, def) == c.expected);
        EXPECT_EQ(t.NumErrors() - before, c.errors);
    }
    const FrPoint pdef(-1, -1);
    const struct {
        const char* key;
        FrPoint expected;
        int errors;
    } points[] = {
        {"p", FrPoint(3, 4), 0},   {"p3", pdef, 1},      {"p1", pdef, 1},
        {"pn", FrPoint(7, -8), 0}, {"missing", pdef, 0},
    };
    for (const auto& c : points) {
        SCOPED_TRACE(c.key);
        const int before = t.NumErrors();
        EXPECT_EQ(t.ValueAsPoint("t", c.key, pdef), c.expected);
        EXPECT_EQ(t.NumErrors() - before, c.errors);
    }
    EXPECT_EQ(t.ValueAsDimension("t", "size", Dimension(1, 1)), Dimension(640, 480));
    // A size follows the rule for points: three numbers are refused and the default comes back.
    EXPECT_EQ(t.ValueAsDimension("t", "p3", Dimension(1, 2)), Dimension(1, 2));
}

// ---------------------------------------------------------------- global files

TEST_F(ConfigFileLookup, GlobalFilesAndStrings)
{
    // Without any strings file a text is simply empty. Once strings.cfg is loaded, asking it for a
    // missing text ends the program, as the last test shows.
    EXPECT_EQ(ConfigFile::GetString("title"), "") << "no strings file yet";
    EXPECT_EQ(ConfigFile::GetGlobalConfig("cfg/none.cfg"), nullptr);

    WriteFile("cfg/globals.cfg", kGlobals);
    WriteFile("cfg/oldstrings.cfg", "[text]\nold=Old text\n");
    ConfigFile::LoadGlobals();
    ASSERT_NE(ConfigFile::_globalCfg, nullptr);
    EXPECT_EQ(ConfigFile::_stringsCfg, nullptr);
    ASSERT_NE(ConfigFile::_oldStringsCfg, nullptr) << "stands in for a missing strings file";
    EXPECT_EQ(ConfigFile::GetString("old"), "Old text");
    EXPECT_EQ(ConfigFile::GetString("none"), "") << "the old strings file falls through to an empty text";
    EXPECT_FALSE(ConfigFile::_globalCfg->FlushesAllowed()) << "shipped files are never written back";

    WriteFile("cfg/strings.cfg", kStrings);
    // Loading again replaces the earlier set: the real strings file has appeared, so the old one
    // is dropped.
    ConfigFile::LoadGlobals();
    ASSERT_NE(ConfigFile::_stringsCfg, nullptr);
    EXPECT_EQ(ConfigFile::_oldStringsCfg, nullptr);
    EXPECT_EQ(ConfigFile::GetString("title"), "Zelmora Cases");
}

TEST_F(ConfigFileLookup, GlobalFilesFromTwinsInScrambledMode)
{
    ConfigFile::TurnEncryption(true);
    WriteFile("cfg/globals.cfg", kGlobals);
    WriteFile("cfg/strings.cfg", kStrings);
    // Loading in scrambled mode leaves a twin beside each plain file. The loaded objects are then
    // deleted and the plain files removed, so the second load has nothing but the twins to read.
    ConfigFile::LoadGlobals();
    ConfigFile::DeleteGlobalConfigs();
    std::remove("cfg/globals.cfg");
    std::remove("cfg/strings.cfg");
    ConfigFile::LoadGlobals();
    ASSERT_NE(ConfigFile::_stringsCfg, nullptr) << "the twin alone is enough";
    EXPECT_EQ(ConfigFile::GetString("title"), "Zelmora Cases");
    ASSERT_NE(ConfigFile::_globalCfg, nullptr);
    EXPECT_EQ(ConfigFile::_globalCfg->Value("Defines", "SPEED").Text(), "5");
}

TEST_F(ConfigFileLookup, FastFailureLogsMissingValuesOfFilesReadAfterTheGlobals)
{
    WriteFile("early.cfg", "k=1\n");
    // Read before the globals on purpose: the globals switch fast failure on, and this file must
    // still not report its missing value.
    ConfigFile early("early.cfg");
    LoadGlobals(kGlobals, kStrings);
    WriteFile("late.cfg", "k=1\n");
    ConfigFile late("late.cfg");

    // Made after all files are read, so lines logged while loading do not count.
    cftest::LogWatch log;
    EXPECT_EQ(early.Value("s", "missing").Text(), "0");
    // A lookup that brings its own default is not reported, even in a file read after the globals.
    EXPECT_EQ(late.Value("s", "withdefault", "d").Text(), "d");
    EXPECT_EQ(log.Since().find("Missing Value"), std::string::npos);
    EXPECT_EQ(late.Value("s", "missing").Text(), "0");
    EXPECT_NE(log.Since().find("Missing Value for late.cfg::[s]missing - Default Used - NoDefault"),
              std::string::npos);

    ConfigFile::SetFastFailure(false);
    // A new watch starts here, because the line found above must not be taken for a new one.
    cftest::LogWatch quiet;
    late.Value("s", "missing2");
    EXPECT_EQ(quiet.Since().find("Missing Value"), std::string::npos);
}

TEST_F(ConfigFileLookup, ShippedGlobalFilesReadCleanly)
{
    // Leaves the test's empty folder for the shipped resources until the end of the test, so the
    // "cfg/" paths now mean the real files.
    testsupport::ScopedChdir resources(testsupport::ResourcesDir());
    ConfigFile::LoadGlobals();
    ASSERT_NE(ConfigFile::_globalCfg, nullptr);
    ASSERT_NE(ConfigFile::_stringsCfg, nullptr);
    EXPECT_EQ(ConfigFile::_globalCfg->NumErrors(), 0);
    EXPECT_EQ(ConfigFile::GetString("title"), "Zelmora Cases: Kestrov");
    EXPECT_EQ(ConfigFile::_globalCfg->DefinedValue("SCREEN_W").Text(), "800");
    // The define is a random range, so the test checks its limits and not one value.
    const double wobble = ConfigFile::_globalCfg->DefinedValue("WOBBLE_MS");
    EXPECT_GE(wobble, 80);
    EXPECT_LE(wobble, 140);
    EXPECT_EQ(ConfigFile::_globalCfg->Value("anysection", "fadetime").Text(), "500");
}

// ---------------------------------------------------------------- fatal errors

using ConfigFileLookupDeathTest = ConfigFileLookup;

// GoogleTest runs suites whose names end in DeathTest before the others, which is why this test
// has a suite name of its own.
TEST_F(ConfigFileLookupDeathTest, MissingStringsAreFatalAndNameFileAndKey)
{
    // In this style the child process starts the test program again and runs this test from the
    // top, so it builds its own files before it reaches the statement that must die. It has to be
    // set before the first EXPECT_DEATH.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    LoadGlobals(kGlobals, kStrings);
    WriteFile("ref.cfg", "[menu]\nlabel=(nosuch)\n");
    ConfigFile ref("ref.cfg");
    // The pattern is searched for in what the child writes to standard error. The pairs of dots
    // match any two characters, which spares escaping the punctuation around the text.
    EXPECT_DEATH(ConfigFile::GetString("nosuch"),
                 "ConfigFileLookup.cpp:[0-9]+: Assertion `out != W..DoesNotExist..' failed: "
                 "configuration file cfg/strings.cfg, \\[text\\] nosuch");
    // A text missing behind a reference names both places: the strings file and key that were
    // wanted, and the file, section and key that asked for them.
    EXPECT_DEATH(ref.Value("menu", "label"), "cfg/strings.cfg, \\[text\\] nosuch \\(referenced by ref.cfg "
                                             "\\[menu\\] label\\)");
    // Even a bare Find dies on the strings file, where other files answer "DoesNotExist".
    EXPECT_DEATH(ConfigFile::_stringsCfg->Find("text", "gone"), "\\[text\\] gone");
}

} // namespace
