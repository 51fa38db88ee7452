#pragma once
// PlayerName: the one rule for player names and the one way from a player
// name to a file. A name comes from the keyboard or from a user file and ends
// up as a configuration key and in file names, so it must never be able to
// carry "=", "[", "#", a line break, a substitution mark or a path step.
// Every path built from a player name goes through FileInFolder; nothing is
// read, written or deleted by name otherwise.

#include <string>

class PlayerName {
public:
    PlayerName() = delete;

    static constexpr size_t kMaxLength = 12;

    // 1 to 12 characters, each an ASCII letter, digit, blank or underscore,
    // and not only blanks.
    static bool IsValid(const std::string& name);

    // Maps the name to a file in folder: the folder (a final "/" added when
    // missing; an empty folder means the working directory), the name, then
    // suffix (".plr", say). Returns false, leaving path empty, when the name
    // fails IsValid or the file name would not lie directly inside the folder.
    static bool FileInFolder(const std::string& folder, const std::string& name, const std::string& suffix,
                             std::string& path);
};
