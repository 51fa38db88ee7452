#pragma once
// PlayerName: the one rule for player names and the one way from a player
// name to a file. A name comes from the keyboard or from a user file and ends
// up as a configuration key and in file names, so it must never be able to
// carry "=", "[", "#", a line break, a substitution mark or a path step.
// Every path built from a player name goes through FileInFolder; nothing is
// read, written or deleted by name otherwise.

#include <string>
#include <vector>

class PlayerName {
public:
    PlayerName() = delete;

    static constexpr size_t kMaxLength = 12;

    // Blanks at either end are no part of a name: " lead", "lead " and "lead"
    // are one player, with one save file. Every name that enters the system
    // (typed, or read from players.cfg, scores or a save) is normalised
    // first; a name shown behind a greeting ("Welcome lead") comes back with
    // its separating blank and is normalised the same way.
    static std::string Normalised(const std::string& name);

    // 1 to 12 characters, each an ASCII letter, digit, blank or underscore,
    // neither starting nor ending with a blank: a normalised name. Never one
    // of the program's own file names (IsProgramFileName).
    static bool IsValid(const std::string& name);

    // The names of the files the program keeps in the user folder beside the
    // players' own ("game", "players", "sweeps" and "scores", each with
    // ".cfg"): a player of that name would have their save written over
    // that file, and deleting the player would delete it. Exact, as the
    // file names are; name entry refuses them in any case.
    static bool IsProgramFileName(const std::string& name);

    // Maps the name, normalised, to a file in folder: the folder (a final "/"
    // added when missing; an empty folder means the working directory), the
    // name, then suffix (".plr", say). Returns false, leaving path empty, when
    // the normalised name fails IsValid or the file name would not lie
    // directly inside the folder.
    static bool FileInFolder(const std::string& folder, const std::string& name, const std::string& suffix,
                             std::string& path);

    // For a name stored with blanks at its ends before names were
    // normalised: the file it had in folder under each suffix (the name as
    // stored, and as stored less one leading blank) is renamed to the file
    // of its normalised name, unless that one exists. Returns how many were.
    static int AdoptOldFiles(const std::string& folder, const std::string& storedName,
                             const std::vector<std::string>& suffixes);
};
