#pragma once
// TheHighScoresConfigFile: the table of the ten best game scores, with the
// player name of each, and a personal best for every name that ever entered
// it, held in scores.cfg of the user folder; plus the high-score dialog's
// layout (cfg/dhighscores.cfg) and the skin built from it.
//
// scores.cfg is a user file: read raw, from its scrambled twin only (a plain
// scores.cfg is never read), and rewritten crash-safely on every change.
// Names pass the player-name rule before they become a value or a key: a
// name that fails it is not entered, a stored one reads as empty.
//
// The file is read once, when the object is made: two objects share only
// the disk, so an entry made through one shows through the other only when
// the other is made again.
//
// Ownership: the object owns its rows and its layout (fonts, pictures and
// skin); a dialog built on the skin must be gone before the object is.

#include <string>
#include <vector>

#include "foundation/ConfigFile.h"

class DialogAttributes;
class Framework;
class HighScoresLayout;

// One row of the table: a score and the player's name, empty for a row that
// holds no entry.
struct HighGameScore {
    int score = 0;
    std::string name;
};

class TheHighScoresConfigFile : public ConfigFile {
public:
    static constexpr int kRows = 10;
    // The rank CheckGameScore returns for a score that does not enter.
    static constexpr int kNoRank = kRows + 1;

    // app gives the skin's pixel format; null takes the screen's.
    explicit TheHighScoresConfigFile(Framework* app);
    ~TheHighScoresConfigFile() override;

    // Fills every row from the file held in memory.
    void ReadHighGameScores();
    // Stores every row and flushes; false when the file could not be written.
    bool WriteHighGameScores();
    // Enters a finished game's score; its row 1..10, or 11 when it does not
    // enter (or the name is not a valid player name). One leading blank of
    // the name is dropped.
    int CheckGameScore(int score, std::string name);
    // Empties the table and the personal bests of the names in it, flushes,
    // reads the table again.
    void ClearHighGameScores();
    // The player's personal best, 0 when there is none.
    int GetYourHighGameScore(const std::string& name) const;
    // The live rows, row 1 first; callers never change them.
    const std::vector<HighGameScore*>* GetHighGameScores() const { return &_rows; }
    void AddEmptyScore();

    HighScoresLayout& GetLayout() const { return *_layout; }
    DialogAttributes* GetSkin() const;

private:
    int ReadNumber(const std::string& key) const;

    std::vector<HighGameScore*> _rows; // owned
    HighScoresLayout* _layout;         // owned
};
