#pragma once
// DataFileCheck: how the game's readers of shipped data files (the
// storyline, the match-3 levels, the search locations, the music) take what
// they need, so that a damaged file is never played on in silence:
//  - a required entry (one with no sensible default that decides play) that
//    is missing or malformed stops the program with the one fatal
//    configuration message: the file, the section and the key, and the entry
//    of another file that referred to it, when there is one;
//  - an optional entry that is missing or malformed falls back to its
//    default with one log line naming the file, section and key.
// Entries are looked up through the file's whole chain (its own section, its
// [globals], the parent, cfg/globals.cfg), as every reader looks them up.
// Static helpers only; nothing is kept.

#include <string>

class ConfigFile;

class DataFileCheck {
public:
    DataFileCheck() = delete;

    // "cfg/storyline.cfg [Level2] MiniGame": names an entry, for the message
    // of an entry it refers to.
    static std::string Entry(const ConfigFile& file, const std::string& section, const std::string& key);
    // Stops the program: the fatal configuration message naming the file,
    // the section and the key (and the referring entry when not empty).
    [[noreturn]] static void Fail(const char* condition, const ConfigFile& file, const std::string& section,
                                  const std::string& key, const std::string& referredBy = "");

    // Whether the chain holds the entry at all.
    static bool Has(const ConfigFile& file, const std::string& section, const std::string& key);
    // Whether some entry of the file itself stands in the section.
    static bool HasSection(const ConfigFile& file, const std::string& section);
    // The entries of the file itself in the section (all of them, also those
    // no reader asks for): what a count read from the section can refer to.
    static int SectionSize(const ConfigFile& file, const std::string& section);
    // A whole decimal number, blanks around it allowed, nothing else; false
    // (value unchanged) for any other text, also one out of the int range.
    static bool ParseWhole(const std::string& text, int& value);

    // The entry's text; fatal when it is missing or empty.
    static std::string RequiredText(const ConfigFile& file, const std::string& section,
                                    const std::string& key, const std::string& referredBy = "");
    // The entry as a whole number from low to high; fatal when it is missing,
    // is no whole number or lies outside.
    static int RequiredNumber(const ConfigFile& file, const std::string& section, const std::string& key,
                              int low, int high, const std::string& referredBy = "");
    // The entry as a whole number from low to high; the default, with one
    // log line, when it is missing, is no whole number or lies outside.
    static int OptionalNumber(const ConfigFile& file, const std::string& section, const std::string& key,
                              int def, int low, int high);
    // A value as a log line shows it: cut to a few dozen characters, so that
    // a damaged file cannot flood the log.
    static std::string Shown(const std::string& value);
    // One log line: the entry is missing (or unusable) and what is done instead.
    static void LogFallback(const ConfigFile& file, const std::string& section, const std::string& key,
                            const std::string& instead);
};
