#pragma once
// SweepsRecord: the record of intro cut-scenes seen, sweeps.cfg in the user
// folder, section [IntroCutScene]: one key per player (the name with one
// leading blank dropped) whose value is "Done" once the player has reached
// the journal. A user file: read raw, rewritten whole and crash-safely. A
// name that the player-name rule refuses is never used as a key: it reads
// as not seen and is not written.
//
// Stateless; every call opens and closes the file. Main thread only.

#include <string>

class SweepsRecord {
public:
    SweepsRecord() = delete;

    static const char* const kFileName;  // "sweeps.cfg"
    static const char* const kSection;   // "IntroCutScene"
    static const char* const kDoneValue; // "Done"

    // The key of a player: the name without one leading blank; empty when
    // the rest is no valid player name.
    static std::string KeyOf(const std::string& playerName);
    // True when the player's entry is exactly "Done".
    static bool IntroSeen(const std::string& playerName);
    // Writes "Done" for the player; false (and one log line) when the name
    // is refused or the file cannot be written.
    static bool MarkIntroSeen(const std::string& playerName);
};
