#pragma once
// StorylineConfigFile: cfg/storyline.cfg, the levels of the story. [Main]
// LevelsCount is the number of the last level; each level n from 1 to it has
// a section [Level<n>] with its clock (MinTime, seconds), its match-3 board
// (MiniGame, a level section of cfg/zelmora.cfg), its location sets
// (SearchLocations and SearchLocation0..: location, set, lock, board) and the
// journal records it adds (JournalRecordsCount and JournalRecord0..). The
// section after the last level is the epilogue that the final journal page
// reads.
//
// What the story cannot be played without is required: LevelsCount, and
// each level's MinTime and MiniGame (a level without them would end at once
// or score a board never played); such an entry missing or malformed stops
// the program with the fatal configuration message. The location sets and
// journal records fall back to none, with a log line. Every count is bounded
// by the entries its section holds, so a damaged count never drives a loop.
//
// Shipped data: never written back. Main thread only.

#include <string>
#include <vector>

#include "foundation/ConfigFile.h"

class StorylineConfigFile : public ConfigFile {
public:
    static const char* const kPath; // "cfg/storyline.cfg"

    // One location-set entry of a level, split into its four fields.
    struct LocationEntry {
        std::string location;
        int set = 0; // counted from 1; the leading number of the field, 0 without one
        bool locked = false;
        std::string board; // the jewel-board level of a locked set
    };

    explicit StorylineConfigFile(const std::string& path = kPath);

    // Checks every level the story plays (the required entries, and the
    // optional ones with their log lines); stops on the first required entry
    // missing or malformed.
    void Validate() const;

    // "Level<n>".
    static std::string LevelSection(int level);
    // [Main] LevelsCount: required, 1 or more.
    int LevelsCount() const;
    // [Level<n>] MinTime: required, 0 to kMaxMinTime seconds.
    int MinTime(int level) const;
    // [Level<n>] MiniGame: required.
    std::string MiniGame(int level) const;
    // The entries SearchLocation0.. of the level, in order; entries without
    // exactly four fields are left out with a log line.
    std::vector<LocationEntry> LocationEntries(int level) const;
    // The ids JournalRecord0.. of the level, in order, empty ones left out.
    std::vector<std::string> JournalRecords(int level) const;
    // [Level<n>] IntroCutscene (nothing acts on it), empty when missing.
    std::string IntroCutscene(int level) const;

    // A day: keeps the clock's milliseconds, doubled, inside an int.
    static constexpr int kMaxMinTime = 86400;

private:
    // The count under the key, from 0 to the entries the section holds;
    // missing or malformed counts are 0, each fallback with a log line.
    int Count(const std::string& section, const std::string& key) const;
};
