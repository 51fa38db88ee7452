// The game's data files damaged one at a time, as a cut download or a
// careless edit leaves them: every case ends in the fatal configuration
// message naming the file, section and key, or goes on with a log line
// naming what was missing; none goes on in silence. The damaged files are
// written over the shipped ones in a temporary resources folder (every other
// file is the build's, linked in), read through the readers the game's
// screens use.

#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "TemporaryResources.h"
#include "LogWatch.h"
#include "TestSupport.h"
#include "screens/MusicTable.h"
#include "dialogs/CMConfigFile.h"
#include "foundation/ConfigFile.h"
#include "foundation/Debug.h"
#include "screens/board/EJBLevel.h"
#include "screens/match3/Match3Level.h"
#include "screens/search/CSearchScreen.h"
#include "screens/search/ConfigFileWithKeyOnlySections.h"
#include "state/StorylineConfigFile.h"

namespace {

using testsupport::LogText;

// ---- damages ----

std::string CutInHalf(const std::string& text)
{
    return text.substr(0, text.size() / 2);
}

// The text without the section: its header line and every line up to the
// next header.
std::string WithoutSection(const std::string& text, const std::string& name)
{
    std::string out;
    bool skipping = false;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        end = end == std::string::npos ? text.size() : end + 1;
        const std::string line = text.substr(start, end - start);
        start = end;
        if (!line.empty() && line[0] == '[')
            skipping = line.compare(0, name.size() + 2, "[" + name + "]") == 0;
        if (!skipping)
            out += line;
    }
    return out;
}

// The text up to the end of the first place of the marker (all of it
// without one).
std::string CutAfter(const std::string& text, const std::string& marker)
{
    const size_t at = text.find(marker);
    return at == std::string::npos ? text : text.substr(0, at + marker.size());
}

std::string Replaced(const std::string& text, const std::string& from, const std::string& to)
{
    std::string out = text;
    const size_t at = out.find(from);
    if (at != std::string::npos)
        out.replace(at, from.size(), to);
    return out;
}

// ---- the temporary resources folder ----

// The build's resources seen through a folder of the test's own: one of its
// configuration files is damaged at a time and put back afterwards.
class TemporaryResources : public testsupport::TemporaryResources {
public:
    // Replaces the file by what the damage makes of it.
    void Damage(const std::string& file, const std::function<std::string(const std::string&)>& damage)
    {
        _original = testsupport::ReadFile(File(file));
        _damaged = file;
        Write(file, damage(_original));
    }
    void Restore()
    {
        if (!_damaged.empty())
            Write(_damaged, _original);
        _damaged.clear();
    }

private:
    std::string _original;
    std::string _damaged;
};

// What a case expects: the fatal message, or a line of the log.
struct Outcome {
    bool fatal;
    std::string text; // a regular expression for the fatal message; a piece of the log line
};

struct Case {
    const char* name;
    const char* file;
    std::function<std::string(const std::string&)> damage;
    std::function<void()> read;
    Outcome outcome;
};

Outcome Fatal(const std::string& pattern)
{
    return Outcome{true, pattern};
}

Outcome Logged(const std::string& piece)
{
    return Outcome{false, piece};
}

// Runs every case, then every reader once more over the intact files: they
// neither stop nor log.
void RunCases(TemporaryResources& resources, const std::vector<Case>& cases)
{
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resources.Damage(c.file, c.damage);
        if (c.outcome.fatal) {
            EXPECT_DEATH(c.read(), c.outcome.text);
        } else {
            const size_t before = LogText().size();
            c.read();
            const std::string log = LogText().substr(before);
            EXPECT_NE(log.find(c.outcome.text), std::string::npos) << log;
        }
        resources.Restore();
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("intact: ") + c.name);
        const size_t before = LogText().size();
        c.read();
        const std::string log = LogText().substr(before);
        for (const char* reporter : {"DataFileCheck", "StorylineConfigFile", "MusicTable", "names the item"})
            EXPECT_EQ(log.find(reporter), std::string::npos) << log;
    }
}

class DamagedDataDeathTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::UseDummyDrivers();
        // The copies are read as they stand: no scrambled twin is made of them.
        _scrambled = ConfigFile::EncryptionOn();
        ConfigFile::TurnEncryption(false);
        ASSERT_EQ(TTF_Init(), 0);
    }
    void TearDown() override
    {
        _cd.reset();
        TTF_Quit();
        ConfigFile::TurnEncryption(_scrambled);
        // The next test's log lives in its own user folder.
        Debug::CloseDebugFile();
    }

    bool _scrambled = true;
    testsupport::TempUserFolder _user;
    TemporaryResources _resources;
    std::unique_ptr<testsupport::ScopedChdir> _cd{new testsupport::ScopedChdir(_resources.Path())};
};

// The storyline as the game state opens it.
void ReadStoryline()
{
    StorylineConfigFile story;
    story.Validate();
}

// The music table as the controller reads it with the game's resources.
void ReadMusic()
{
    ConfigFile music("cfg/music.cfg");
    MusicTable::CheckScreenSymbols(music);
}

// The match-3 board's settings as the board takes them.
void ReadBoardSettings()
{
    CMConfigFile settings("cfg/zelmora.cfg");
    settings.CheckForTheBoard();
}

// Level 2's board as the board sets it up.
void ReadSecondBoard()
{
    ConfigFile levels("cfg/zelmora.cfg", false, false, false, false);
    ReadAnimation(levels);
    RequirePlayableSquare(levels, "Mini2", ReadLevelLayout(levels, "Mini2"), 2);
}

// The jewel board's first level as the board sets it up.
void ReadJewelBoard()
{
    ConfigFile levels("cfg/earlyjewelboard.cfg", false, false, false, false);
    EJBLevel::RequireRows(levels, "SunGate", EJBLevel::Read(levels, "SunGate"));
}

// The text with the first "from" after "after" replaced by "to".
std::string ReplacedAfter(const std::string& text, const std::string& after, const std::string& from,
                          const std::string& to)
{
    std::string out = text;
    const size_t at = out.find(from, out.find(after));
    if (at != std::string::npos)
        out.replace(at, from.size(), to);
    return out;
}

// A location's files as a search of the set reads them when it is built.
std::function<void()> ReadSearch(const std::string& location, int set)
{
    return [location, set] {
        const std::string folder = "cfg/animations/Search/" + location + "/";
        ConfigFileWithKeyOnlySections layout(folder + "layout.cfg", false, false, false, false, true);
        ConfigFileWithKeyOnlySections items(folder + "items.cfg", false, false, false, false, true);
        ConfigFileWithKeyOnlySections searches(folder + "searches.cfg", false, false, false, false, true);
        CSearchScreen::CheckSearchFiles(layout, items, searches, set);
    };
}

TEST_F(DamagedDataDeathTest, EachDamagedFileStopsWithItsEntryOrLogsWhatIsMissing)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::vector<Case> cases = {
        {"storyline cut in half", "cfg/storyline.cfg", CutInHalf, ReadStoryline,
         Fatal("configuration file cfg/storyline.cfg, \\[Level2\\] MinTime")},
        {"storyline without level 2", "cfg/storyline.cfg",
         [](const std::string& t) { return WithoutSection(t, "Level2"); }, ReadStoryline,
         Fatal(
             "Assertion `entry exists' failed: configuration file cfg/storyline.cfg, \\[Level2\\] MinTime")},
        {"storyline with LevelsCount=abc", "cfg/storyline.cfg",
         [](const std::string& t) { return Replaced(t, "LevelsCount=3", "LevelsCount=abc"); }, ReadStoryline,
         Fatal("Assertion `value is a whole number' failed: configuration file cfg/storyline.cfg, "
               "\\[Main\\] LevelsCount")},
        {"storyline with a cut location entry", "cfg/storyline.cfg",
         [](const std::string& t) { return Replaced(t, "Temple,1,Locked,TempleGate", "Temp"); },
         ReadStoryline, Logged("cfg/storyline.cfg [Level2] SearchLocation1=\"Temp\" has 1 fields")},
        {"music cut in half", "cfg/music.cfg", CutInHalf, ReadMusic,
         Logged("cfg/music.cfg [music] map is missing")},
        {"music of nonsense", "cfg/music.cfg",
         [](const std::string&) { return std::string("\x89PNG\r\n\x1a\n\x01\x02[[[=]]\nzz\n"); }, ReadMusic,
         Logged("cfg/music.cfg [music] journal is missing")},
        {"music naming no file", "cfg/music.cfg",
         [](const std::string& t) { return Replaced(t, "map=music/map.ogg", "map=music/nosuch.ogg"); },
         ReadMusic, Logged("cfg/music.cfg [music] map=\"music/nosuch.ogg\": no such music file")},
        {"board settings cut in half", "cfg/zelmora.cfg", CutInHalf, ReadBoardSettings,
         Fatal("configuration file cfg/zelmora.cfg, \\[ScoreText\\] font")},
        {"board settings without the heading font", "cfg/zelmora.cfg",
         [](const std::string& t) { return WithoutSection(t, "ClueHeader"); }, ReadBoardSettings,
         Fatal("configuration file cfg/zelmora.cfg, \\[ClueHeader\\] font")},
        {"board settings without the clue texts", "cfg/zelmora.cfg",
         [](const std::string& t) { return WithoutSection(t, "ClueList"); }, ReadBoardSettings,
         Logged("cfg/zelmora.cfg [ClueList] CluesText1 is missing")},
        {"levels without Mini2", "cfg/zelmora.cfg",
         [](const std::string& t) { return WithoutSection(t, "Mini2"); }, ReadSecondBoard,
         Fatal("configuration file cfg/zelmora.cfg, \\[Mini2\\] NumRows \\(referenced by cfg/storyline.cfg "
               "\\[Level2\\] MiniGame\\)")},
        {"levels with Mini2 cut short", "cfg/zelmora.cfg",
         [](const std::string& t) { return Replaced(t, "Row5=W,W,W,W,W,W,W,W\nRow6=-,B,W,E,E,W,B,-\n", ""); },
         ReadSecondBoard, Logged("cfg/zelmora.cfg [Mini2] Row5 is missing")},
        // Forty rows, each in the file: far more than the screen holds.
        {"levels with Mini2 of forty rows", "cfg/zelmora.cfg",
         [](const std::string& t) {
             std::string rows;
             for (int i = 7; i < 40; ++i)
                 rows += "Row" + std::to_string(i) + "=W,W,W\n";
             return ReplacedAfter(t, "[Mini2]", "NumRows=7\n", "NumRows=40\n" + rows);
         },
         ReadSecondBoard,
         Fatal("Assertion `the board's rows fit the screen' failed: configuration file cfg/zelmora.cfg, "
               "\\[Mini2\\] NumRows")},
        {"jewel board of zero rows", "cfg/earlyjewelboard.cfg",
         [](const std::string& t) { return ReplacedAfter(t, "[SunGate]", "NumRows=9", "NumRows=0"); },
         ReadJewelBoard,
         Fatal("Assertion `the board has a row' failed: configuration file cfg/earlyjewelboard.cfg, "
               "\\[SunGate\\] NumRows")},
        {"levels without timings", "cfg/zelmora.cfg",
         [](const std::string& t) { return WithoutSection(t, "Animation"); }, ReadSecondBoard,
         Logged("cfg/zelmora.cfg [Animation] ZovorSwapSpeed is missing")},
        // Cut in half, the files keep no root of the sets the levels play.
        {"camp searches cut in half", "cfg/animations/Search/BaseCamp/searches.cfg", CutInHalf,
         ReadSearch("BaseCamp", 2),
         Fatal("configuration file cfg/animations/Search/BaseCamp/searches.cfg, \\[search_2_required\\]")},
        {"temple searches cut in half", "cfg/animations/Search/Temple/searches.cfg", CutInHalf,
         ReadSearch("Temple", 1), Fatal("Temple/searches.cfg, \\[search_1_required\\]")},
        // Cut inside an id of the root.
        {"market searches cut inside an id", "cfg/animations/Search/Market/searches.cfg",
         [](const std::string& t) { return CutAfter(t, "cup\ntea"); }, ReadSearch("Market", 1),
         Fatal("Market/searches.cfg, \\[search_1_required\\] tea\n")},
        // Cut after a whole id: a shorter list that reads well, but for the
        // items it no longer names.
        {"oasis searches cut after an id", "cfg/animations/Search/Oasis/searches.cfg",
         [](const std::string& t) { return CutAfter(t, "feather\n"); }, ReadSearch("Oasis", 1),
         Logged("Oasis/searches.cfg names the item \"basket\"")},
        {"searches with a group of no section", "cfg/animations/Search/Oasis/searches.cfg",
         [](const std::string& t) { return Replaced(t, "os_more:2", "os_less:2"); }, ReadSearch("Oasis", 1),
         Fatal("Oasis/searches.cfg, \\[search_1_required\\] os_less:2")},
    };
    RunCases(_resources, cases);
}

} // namespace
