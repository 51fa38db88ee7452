#pragma once
// CMConfigFile: the match-3 screen's presentation settings from
// cfg/zelmora.cfg: the time restriction ([Main]), the score font
// ([ScoreText]), the texts, places and colour of the clue panel ([ClueList])
// and the clue header's colour and font ([ClueHeader]). Read once in the
// constructor; nothing is written back.
//
// The constructor reads as the file stands, a missing key giving its default.
// The match-3 screen then asks CheckForTheBoard: the two fonts the board draws
// with are required (a board without them cannot show a text), the rest falls
// back with a log line.
//
// Ownership: both fonts are the reader's (released with
// ConfigFile::SafeFontDelete, so a registered font stays alive): texts drawn
// with the clue header font (clueHeaderFont, see ClueListConfigFile) must be
// removed before the reader is deleted.

#include <string>

#include "dialogs/ClueListConfigFile.h"
#include "foundation/Color.h"
#include "foundation/FrPoint.h"

class Font;

class CMConfigFile : public ClueListConfigFile {
public:
    explicit CMConfigFile(const std::string& path = "cfg/zelmora.cfg", bool yield = false);
    ~CMConfigFile() override;

    // Stops with the fatal configuration message when a font the board draws
    // with is missing or does not open; logs every other entry the file lacks
    // and the default used instead.
    void CheckForTheBoard() const;

    int timeRestriction = 0;
    Font* scoreFont = nullptr; // owned unless registered
    FrPoint cluesPos1;
    std::string cluesText1;
    FrPoint cluesPos2;
    std::string cluesText2;
    FrPoint cluesRemainingPos;
    std::string cluesRemainingText;
    FrPoint cluesRemainingNumPos;
    Color clueListColor;
    Color clueHeaderColor;
};
