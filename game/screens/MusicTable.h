#pragma once
// MusicTable: what cfg/music.cfg gives a music symbol. A section named after
// the symbol holds a sequence (music1, music2, ... up to the first missing
// or empty key); otherwise [music] holds the one file that loops for the
// symbol. Music is optional: a symbol without an entry plays nothing, and a
// file that does not exist plays nothing, each with one log line naming the
// file and the entry, so that a damaged table is never silent.
//
// Static helpers over the music player's table; nothing is kept.

#include <string>
#include <vector>

class ConfigFile;

class MusicTable {
public:
    MusicTable() = delete;

    static const char* const kLoopSection; // "music"
    // The symbols the controller's screens play by name (the search screens
    // add their own, a location and a set).
    static const char* const kScreenSymbols[];

    // The files of the symbol's sequence, in order; never more than the
    // section's entries.
    static std::vector<std::string> Sequence(const ConfigFile& table, const std::string& symbol);
    // The file that loops for the symbol; empty when there is none (logged
    // unless the symbol has a sequence, which the caller asked first).
    static std::string LoopFile(const ConfigFile& table, const std::string& symbol);
    // Every file the table names, loops and sequences alike, once each, in
    // the table's order; nothing is logged.
    static std::vector<std::string> Files(const ConfigFile& table);
    // Logs every screen symbol that has neither a sequence nor a looped file;
    // run once when the table is read. Returns the number logged.
    static int CheckScreenSymbols(const ConfigFile& table);
};
