#pragma once
// SweepsRecord: the record of intro cut-scenes seen and of contest entries,
// sweeps.cfg in the user folder. Section [IntroCutScene]: one key per player
// (the name with one leading blank dropped) whose value is "Done" once the
// player has reached the journal; section [Sweepstakes]: the same, "Done"
// once the player's contest entry went through. A user file: read raw,
// rewritten whole and crash-safely. A name that the player-name rule refuses
// is never used as a key: it reads as not done and is not written.
//
// Stateless; every call opens and closes the file. Main thread only.

#include <string>

class SweepsRecord {
public:
    SweepsRecord() = delete;

    static const char* const kFileName;       // "sweeps.cfg"
    static const char* const kSection;        // "IntroCutScene"
    static const char* const kContestSection; // "Sweepstakes"
    static const char* const kDoneValue;      // "Done"

    // The key of a player: the name without one leading blank; empty when
    // the rest is no valid player name.
    static std::string KeyOf(const std::string& playerName);
    // True when the player's entry is exactly "Done".
    static bool IntroSeen(const std::string& playerName);
    // Writes "Done" for the player; false (and one log line) when the name
    // is refused or the file cannot be written.
    static bool MarkIntroSeen(const std::string& playerName);
    // The same for the player's contest entry.
    static bool ContestEntered(const std::string& playerName);
    static bool MarkContestEntered(const std::string& playerName);

private:
    static bool IsDone(const char* section, const std::string& playerName);
    // False (and one log line naming what) when refused or not written.
    static bool MarkDone(const char* section, const std::string& playerName, const char* what);
};
