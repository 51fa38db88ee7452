// The settings file game.cfg: defaults, the ranges that keep the program
// usable, the setters and what they write back, and that it stays a plain
// file in scrambled mode.

#include <gtest/gtest.h>

#include <ostream>

#include <functional>
#include <memory>
#include <string>

#include "foundation/ConfigFile.h"
#include "foundation/ConfigFileGame.h"
#include "foundation/Debug.h"
#include "TestSupport.h"

namespace {

using testsupport::Exists;
using testsupport::ReadFile;
using testsupport::TempDir;
using testsupport::TempUserFolder;
using testsupport::WriteFile;

// Scrambled mode and the debug switch are static and outlive a test, so both are put back after
// each one. Scrambled mode is on for every test here, since the settings file has to behave as a
// plain file even then.
class ConfigFileGameTest : public ::testing::Test {
protected:
    void SetUp() override { ConfigFile::TurnEncryption(true); }
    void TearDown() override
    {
        ConfigFile::TurnEncryption(true);
        // Reading a file with usedebugvar=1 switches this on for Debug objects made later, so it
        // must not leak into the next test.
        Debug::UseDebugVar(false);
    }

    // Writes the text, then reads it back through a new object that the caller owns. Unsaved
    // changes are written when that object is destroyed, so it has to go before the temporary
    // folder does; a local in a test body does, because the fixture's members outlive it.
    std::unique_ptr<ConfigFileGame> Open(const std::string& contents)
    {
        WriteFile(Path(), contents);
        return std::make_unique<ConfigFileGame>(Path());
    }
    std::string Path() const { return dir.File("game.cfg"); }

    TempUserFolder user;
    TempDir dir;
};

using Getter = std::function<int(const ConfigFileGame&)>;

// One row per setting. The getter is a pointer to a member function; std::function calls it on the
// object it is given and converts the result to int, so on/off settings are compared as 1 or 0.
struct DefaultCase {
    const char* key;
    Getter get;
    int expected;
};

TEST_F(ConfigFileGameTest, MissingAndEmptyFilesGiveTheDefaults)
{
    const DefaultCase defaults[] = {
        {"musicvol", &ConfigFileGame::GetMusicVolume, 64},
        {"soundsvol", &ConfigFileGame::GetSoundsVolume, 64},
        {"voicevol", &ConfigFileGame::GetVoiceVolume, 64},
        {"highdetail", &ConfigFileGame::GetHighDetail, 1},
        {"fullscreen", &ConfigFileGame::GetFullScreen, 1},
        {"betatracker", &ConfigFileGame::GetBetaTracker, 0},
        {"fps", &ConfigFileGame::GetFps, 0},
        {"checkcpu", &ConfigFileGame::GetCheckCpu, 1},
        {"cputhreshold", &ConfigFileGame::GetCpuThreshold, 400},
        {"cpusbthreshold", &ConfigFileGame::GetCpuSbThreshold, 800},
        {"videomemthreshold", &ConfigFileGame::GetVideoMemThreshold, 4096},
        {"appbytesperpixel", &ConfigFileGame::GetAppBytesPerPixel, 32},
        {"appwidth", &ConfigFileGame::GetAppWidth, 800},
        {"appheight", &ConfigFileGame::GetAppHeight, 600},
        {"testslow", &ConfigFileGame::GetTestSlow, 0},
        {"audiochannels", &ConfigFileGame::GetAudioChannels, 0},
        {"allowloadingthread", &ConfigFileGame::GetAllowLoadingThread, 1},
        {"allowdoublebuffered", &ConfigFileGame::GetAllowDoubleBuffered, 1},
        {"allowwebupdater", &ConfigFileGame::GetAllowWebUpdater, 0},
        {"audiobuffersize", &ConfigFileGame::GetAudioBufferSize, 256},
        {"usecastanimatetrycatch", &ConfigFileGame::GetUseCastAnimateTryCatch, 1},
        {"windowsdelay", &ConfigFileGame::GetWindowsDelay, 1},
        {"scrollbackground", &ConfigFileGame::GetScrollBackground, 0},
        {"paintall", &ConfigFileGame::GetPaintAll, 0},
        {"usenewsetframe", &ConfigFileGame::GetUseNewSetFrame, 0},
        {"stretchwidescreen", &ConfigFileGame::GetStretchWideScreen, 1},
    };
    // A file that cannot be read counts as one error but still gives a usable object, with every
    // setting of the table at its default.
    ConfigFileGame missing(dir.File("nothing-here.cfg"));
    EXPECT_EQ(missing.NumErrors(), 1);
    auto empty = Open("");
    // Both objects go through the same table, so a default cannot differ between a missing file
    // and an empty one.
    for (const DefaultCase& c : defaults) {
        EXPECT_EQ(c.get(missing), c.expected) << c.key << " (missing file)";
        EXPECT_EQ(c.get(*empty), c.expected) << c.key << " (empty file)";
    }
}

struct ValueCase {
    // May hold several lines and even a section header of its own: "[other]" followed by
    // "musicvol=10" ends [game] before the key, and the volume stays at its default of 64.
    std::string lines; // the [game] section's body
    Getter get;
    int expected;
};

// GoogleTest finds this function by the argument's type, so it has to stay in the namespace of
// ValueCase. PrintToString escapes the line breaks, which keeps a case on one line of the report.
inline void PrintTo(const ValueCase& c, std::ostream* os)
{
    *os << ::testing::PrintToString(c.lines) << " -> " << c.expected;
}

// The parameter interface is added to the existing fixture. TestWithParam would bring in a second
// ::testing::Test base, which GoogleTest cannot work with.
class ConfigFileGameValues : public ConfigFileGameTest, public ::testing::WithParamInterface<ValueCase> {};

TEST_P(ConfigFileGameValues, ReadsConvertsAndClamps)
{
    // The case "musicvol=200" becomes a file of two lines, the [game] header and the key, both
    // ended by a carriage return and a line feed.
    auto game = Open("[game]\r\n" + GetParam().lines + "\r\n");
    EXPECT_EQ(GetParam().get(*game), GetParam().expected) << GetParam().lines;
}

// The rows sit on or beyond the limits: volumes 0 to 127, width 320 to 4096, height 240 to 4096,
// channels 0 to 50, testslow 0 to 10 and windowsdelay 0 to 100. Two settings follow other rules:
// audiobuffersize=2048 still reads 256, and scrollbackground=1 turns paintall on against the
// file's own 0, while scrollbackground=2 does not.
INSTANTIATE_TEST_SUITE_P(
    Values, ConfigFileGameValues,
    ::testing::Values(
        ValueCase{"musicvol=200", &ConfigFileGame::GetMusicVolume, 127},
        ValueCase{"musicvol=-5", &ConfigFileGame::GetMusicVolume, 0},
        ValueCase{"musicvol=99.9", &ConfigFileGame::GetMusicVolume, 99}, // truncated
        ValueCase{"soundsvol=128", &ConfigFileGame::GetSoundsVolume, 127},
        ValueCase{"voicevol=-1", &ConfigFileGame::GetVoiceVolume, 0},
        ValueCase{"musicvol=loud", &ConfigFileGame::GetMusicVolume, 0}, // not a number reads 0
        ValueCase{"fullscreen=0", &ConfigFileGame::GetFullScreen, 0},
        ValueCase{"fullscreen=2", &ConfigFileGame::GetFullScreen, 1}, // non-zero is on
        ValueCase{"allowwebupdater=yes", &ConfigFileGame::GetAllowWebUpdater, 0},
        ValueCase{"appwidth=1024", &ConfigFileGame::GetAppWidth, 1024},
        ValueCase{"appwidth=100", &ConfigFileGame::GetAppWidth, 320},
        ValueCase{"appwidth=99999", &ConfigFileGame::GetAppWidth, 4096},
        ValueCase{"appwidth=1e300", &ConfigFileGame::GetAppWidth, 4096}, // no overflow on the way
        ValueCase{"appwidth=-1e300", &ConfigFileGame::GetAppWidth, 320},
        ValueCase{"appheight=0", &ConfigFileGame::GetAppHeight, 240},
        ValueCase{"appheight=5000", &ConfigFileGame::GetAppHeight, 4096},
        ValueCase{"audiochannels=32", &ConfigFileGame::GetAudioChannels, 32},
        ValueCase{"audiochannels=51", &ConfigFileGame::GetAudioChannels, 50},
        ValueCase{"audiochannels=-4", &ConfigFileGame::GetAudioChannels, 0},
        ValueCase{"testslow=3", &ConfigFileGame::GetTestSlow, 3},
        ValueCase{"testslow=11", &ConfigFileGame::GetTestSlow, 10},
        ValueCase{"testslow=-2", &ConfigFileGame::GetTestSlow, 0},
        ValueCase{"windowsdelay=100", &ConfigFileGame::GetWindowsDelay, 100},
        ValueCase{"stretchwidescreen=0", &ConfigFileGame::GetStretchWideScreen, 0},
        ValueCase{"windowsdelay=60000", &ConfigFileGame::GetWindowsDelay, 100},
        ValueCase{"windowsdelay=-7", &ConfigFileGame::GetWindowsDelay, 0},
        ValueCase{"cputhreshold=-5", &ConfigFileGame::GetCpuThreshold, -5}, // no range of its own
        ValueCase{"audiobuffersize=2048", &ConfigFileGame::GetAudioBufferSize, 256},
        ValueCase{"scrollbackground=1\r\npaintall=0", &ConfigFileGame::GetPaintAll, 1},
        ValueCase{"scrollbackground=2\r\npaintall=0", &ConfigFileGame::GetPaintAll, 0},
        ValueCase{"[other]\r\nmusicvol=10", &ConfigFileGame::GetMusicVolume, 64})); // only [game] counts

TEST_F(ConfigFileGameTest, UseDebugVarMustBeExactlyOne)
{
    struct Case {
        const char* value;
        bool verbose;
    };
    // The case "1" comes first on purpose: the false expected for "2" then shows that reading that
    // file switched the setting off again.
    for (const Case& c : {Case{"1", true}, Case{"2", false}, Case{"0", false}}) {
        // The object returned is destroyed at the end of this statement. What it read from
        // usedebugvar lives on in Debug, and the object made next picks it up.
        Open(std::string("[game]\r\nusedebugvar=") + c.value + "\r\n");
        Debug later("later");
        EXPECT_EQ(later.UsesDebugVar(), c.verbose) << "usedebugvar=" << c.value;
    }
}

// A setter call with what must follow from it: the value the getter gives and the exact bytes of
// the file. Values out of range are clamped before both, so 300 is stored and written as 127.
struct SetterCase {
    const char* name;
    std::function<bool(ConfigFileGame&)> set;
    Getter get;
    int member;
    std::string fileBody; // the whole file after flushing an empty one
};

// The callables in a case have no readable form, so a failure shows just the name.
inline void PrintTo(const SetterCase& c, std::ostream* os)
{
    *os << c.name;
}

class ConfigFileGameSetters : public ConfigFileGameTest, public ::testing::WithParamInterface<SetterCase> {};

TEST_P(ConfigFileGameSetters, StoreAndWriteBackAtOnce)
{
    const SetterCase& c = GetParam();
    auto game = Open("");
    // Each setter in the table is called with true as its second argument, which asks for the
    // write at once; the result tells whether that write worked.
    ASSERT_TRUE(c.set(*game));
    EXPECT_EQ(c.get(*game), c.member);
    // Written at once, sorted by key, under [game], without a byte-order mark.
    EXPECT_EQ(ReadFile(Path()), c.fileBody);
    // A second object reads the file afresh, so the value has to come from disk and not from the
    // memory of the first.
    ConfigFileGame reread(Path());
    EXPECT_EQ(c.get(reread), c.member);
}

// The expected texts show the layout of a written file: a line feed before the section header,
// then a carriage return and line feed after each line. Turning high detail off also writes
// checkcpu=0, which sorts before highdetail.
INSTANTIATE_TEST_SUITE_P(
    Setters, ConfigFileGameSetters,
    ::testing::Values(
        SetterCase{"music300", [](ConfigFileGame& g) { return g.SetMusicVolume(300, true); },
                   &ConfigFileGame::GetMusicVolume, 127, "\n[game]\r\nmusicvol=127\r\n"},
        SetterCase{"music-9", [](ConfigFileGame& g) { return g.SetMusicVolume(-9, true); },
                   &ConfigFileGame::GetMusicVolume, 0, "\n[game]\r\nmusicvol=0\r\n"},
        SetterCase{"sounds", [](ConfigFileGame& g) { return g.SetSoundsVolume(90, true); },
                   &ConfigFileGame::GetSoundsVolume, 90, "\n[game]\r\nsoundsvol=90\r\n"},
        SetterCase{"voice", [](ConfigFileGame& g) { return g.SetVoiceVolume(127, true); },
                   &ConfigFileGame::GetVoiceVolume, 127, "\n[game]\r\nvoicevol=127\r\n"},
        SetterCase{"detail", [](ConfigFileGame& g) { return g.SetHighDetail(false, true); },
                   &ConfigFileGame::GetHighDetail, 0, "\n[game]\r\ncheckcpu=0\r\nhighdetail=0\r\n"},
        SetterCase{"fullscreen", [](ConfigFileGame& g) { return g.SetFullScreen(false, true); },
                   &ConfigFileGame::GetFullScreen, 0, "\n[game]\r\nfullscreen=0\r\n"},
        SetterCase{"doublebuffer", [](ConfigFileGame& g) { return g.SetAllowDoubleBuffered(false, true); },
                   &ConfigFileGame::GetAllowDoubleBuffered, 0, "\n[game]\r\nallowdoublebuffered=0\r\n"}));

TEST_F(ConfigFileGameTest, SetterWithoutFlushWritesAtDestruction)
{
    auto game = Open("[game]\r\nfps=1\r\n");
    // With false the new value stays in memory and the file keeps its old bytes.
    game->SetFullScreen(true, false);
    EXPECT_EQ(ReadFile(Path()), "[game]\r\nfps=1\r\n");
    // Destroying the object writes what is pending. The key that was there, fps, is written along
    // with the new one, and the file gains the leading line feed of a rewrite.
    game.reset();
    EXPECT_EQ(ReadFile(Path()), "\n[game]\r\nfps=1\r\nfullscreen=1\r\n") << "other keys are kept";
}

TEST_F(ConfigFileGameTest, UntouchedFileIsNeverRewritten)
{
    // A rewrite could not go unnoticed: it would put a line feed before [game], as the setter
    // tests show, and 300 lies above the volume limit of 127.
    const std::string original = "[game]\r\nmusicvol=300\r\n# a note\r\n";
    Open(original).reset();
    EXPECT_EQ(ReadFile(Path()), original) << "a clamp on reading changes nothing on disk";
}

TEST_F(ConfigFileGameTest, StaysPlainInScrambledMode)
{
    ASSERT_TRUE(ConfigFile::EncryptionOn());
    auto game = Open("[game]\r\nappwidth=1024\r\n");
    EXPECT_EQ(game->GetAppWidth(), 1024);
    game->SetMusicVolume(10, true);
    // A scrambled twin would have the same name with an "e" at the end.
    EXPECT_FALSE(Exists(Path() + "e"));
    EXPECT_NE(ReadFile(Path()).find("musicvol=10"), std::string::npos);
}

TEST_F(ConfigFileGameTest, ValuesAreReadRaw)
{
    // No define or random-range substitution in a user file, in either syntax.
    auto game = Open("[game]\r\nmusicvol=[[1/3]]\r\nsoundsvol=<V>\r\n[Defines]\r\nV=100\r\n");
    // With substitution at work this would be 1, 2 or 3, and the sounds volume 100. Both read 0
    // because the untouched texts are not numbers.
    EXPECT_EQ(game->GetMusicVolume(), 0);
    EXPECT_EQ(game->GetSoundsVolume(), 0);
    EXPECT_EQ(game->Value("game", "musicvol").Text(), "[[1/3]]");
}

TEST_F(ConfigFileGameTest, FailedWriteIsReportedAndKeptPending)
{
    // The folder does not exist, so reading finds nothing and every write fails.
    ConfigFileGame game(dir.File("no-such-folder/game.cfg"));
    // The setter reports the failed write but keeps the new value, and the file object stays dirty
    // so that a later flush can try again.
    EXPECT_FALSE(game.SetMusicVolume(5, true));
    EXPECT_EQ(game.GetMusicVolume(), 5);
    EXPECT_TRUE(game.IsDirty());
    game.AllowFlushes(false); // nothing more to try at destruction
}

} // namespace
