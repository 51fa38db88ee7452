// SoakStart: the player list and the save file of a start, from the save
// format: [Main] with the level, its step and the screen to reopen, and
// [SearchLocations] with the level's location sets, one "location,set,lock,
// board,revealed" entry each.
//
// The saves are the ones the game itself writes on the way: the board's is
// the save of the map's arrival on the level whose location waits for its
// jewel board (the map points there, and the board opens from it); the
// match-3 board's is the level's end, all searches done, saved with no screen
// open, which the resume answers with the story's next step, the level's
// board. A save on a board itself needs the board's own records, which only
// the board writes (when the pause menu opens on it): the "again" start of
// the supervisor resumes those.

#include "SoakStart.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "controller/TheScript.h"
#include "foundation/ConfigFile.h"
#include "foundation/ConfigFilePlayers.h"
#include "foundation/MultiType.h"
#include "foundation/PlayerName.h"
#include "foundation/StringUtils.h"
#include "platform/Platform.h"

namespace {

const char* const kStoryline = "cfg/storyline.cfg";
const char* const kMatch3Prefix = "match3-";
// The level's steps as the save counts them: 1 searching, 3 at the board.
const int kSearching = 1;
const int kAtBoard = 3;
// No screen to reopen: the resume takes the story's step.
const int kNoScreen = 0;

struct LocationEntry {
    std::string location;
    int set = 0;
    bool locked = false;
    std::string board; // the jewel-board level that unlocks it; empty for none
};

int LevelsCount(const ConfigFile& story)
{
    return MultiType::ToInt(double(story.Value("Main", "LevelsCount", 0.0)));
}

std::vector<LocationEntry> LevelLocations(const ConfigFile& story, int level)
{
    const std::string section = "Level" + std::to_string(level);
    std::vector<LocationEntry> entries;
    const int count = MultiType::ToInt(double(story.Value(section, "SearchLocations", 0.0)));
    for (int k = 0; k < count && k < 64; ++k) {
        std::vector<std::string> pieces;
        StringUtils::SplitString(std::string(story.Value(section, "SearchLocation" + std::to_string(k), "")),
                                 ",", pieces, false);
        if (pieces.size() < 3 || pieces[0].empty())
            continue;
        LocationEntry entry;
        entry.location = pieces[0];
        entry.set = static_cast<int>(std::strtol(pieces[1].c_str(), nullptr, 10));
        entry.locked = pieces[2] == "Locked";
        entry.board = pieces.size() > 3 ? pieces[3] : "";
        entries.push_back(entry);
    }
    return entries;
}

// The save of a player at (level, step) on the screen, with the level's
// location sets; the locked ones stay locked when keepLocks.
bool WriteSave(const std::string& path, int level, int step, int screen, bool keepLocks, bool toolTips,
               const std::vector<LocationEntry>& locations)
{
    std::remove(path.c_str());
    std::remove((path + "e").c_str());
    ConfigFile save(path, false, false, false, true, false, true);
    save.Write("Main", "Level", level);
    save.Write("Main", "LevelState", step);
    save.Write("Main", "CurrentScreen", screen);
    save.Write("Main", "ToolTipsOn", toolTips ? "Yes" : "No");
    save.Write("Main", "Hints", 3);
    save.Write("Main", "NumSpecials", 3);
    save.Write("Main", "RelaxedMode", "No");
    save.Write("SearchLocations", "Count", static_cast<int>(locations.size()));
    for (size_t i = 0; i < locations.size(); ++i) {
        const LocationEntry& entry = locations[i];
        const bool locked = keepLocks && entry.locked;
        save.Write("SearchLocations", "Loc" + std::to_string(i),
                   entry.location + "," + std::to_string(entry.set) + "," + (locked ? "Locked" : "Open") +
                       "," + entry.board + ",Yes");
    }
    save.Write("Journal", "BeenToJournal", "Yes");
    save.Write("Journal", "Count", 0);
    const bool written = save.Flush();
    save.AllowFlushes(false);
    return written;
}

bool MakePlayer(const std::string& folder, const std::string& player, std::string& error)
{
    ConfigFilePlayers players(folder + "players.cfg");
    if (!players.AddPlayer(player) || !players.SetCurrentPlayer(player)) {
        error = "cannot write the player list in " + folder;
        return false;
    }
    return true;
}

} // namespace

std::vector<std::string> SoakStarts()
{
    std::vector<std::string> starts = {"menu", "player", "board"};
    ConfigFile story(kStoryline, false, false, false, true);
    story.AllowFlushes(false);
    for (int level = 1; level <= LevelsCount(story) && level < 100; ++level)
        starts.push_back(kMatch3Prefix + std::to_string(level));
    return starts;
}

bool PrepareStart(const std::string& start, const std::string& player, std::mt19937& random,
                  std::string& error)
{
    if (start == "menu")
        return true;
    const std::string folder = platform::GetApplicationSupportFolder();
    std::string save;
    if (!PlayerName::FileInFolder(folder, player, ".cfg", save)) {
        error = "the player name \"" + player + "\" names no file";
        return false;
    }
    if (start == "player")
        return MakePlayer(folder, player, error);
    ConfigFile story(kStoryline, false, false, false, true);
    story.AllowFlushes(false);
    const int levels = LevelsCount(story);
    const bool toolTips = random() % 2 == 0;

    if (start == "board") {
        for (int level = 1; level <= levels && level < 100; ++level) {
            const std::vector<LocationEntry> locations = LevelLocations(story, level);
            for (const LocationEntry& entry : locations) {
                if (!entry.locked || entry.board.empty())
                    continue;
                if (!MakePlayer(folder, player, error))
                    return false;
                if (!WriteSave(save, level, kSearching, TheScript::kMapScreen, true, toolTips, locations)) {
                    error = "cannot write the save " + save;
                    return false;
                }
                return true;
            }
        }
        error = std::string("no level of ") + kStoryline + " holds a jewel board";
        return false;
    }

    if (start.compare(0, std::string(kMatch3Prefix).size(), kMatch3Prefix) == 0) {
        const int level =
            static_cast<int>(std::strtol(start.c_str() + std::string(kMatch3Prefix).size(), nullptr, 10));
        if (level < 1 || level > levels) {
            error = "the storyline has no level " + std::to_string(level);
            return false;
        }
        if (!MakePlayer(folder, player, error))
            return false;
        if (!WriteSave(save, level, kAtBoard, kNoScreen, false, toolTips, LevelLocations(story, level))) {
            error = "cannot write the save " + save;
            return false;
        }
        return true;
    }
    error = "unknown start \"" + start + "\"";
    return false;
}
