#pragma once
// ClueListLayout: the clue panel as the screens' settings files lay it out.
// [ClueList] holds the clue texts and their places, the clues-remaining
// caption with its place and the place of its count, and the texts' colour;
// [ClueHeader] the headings' colour (and highlighted colour) and their font.
// Every screen's file has the common keys; the parts below name the keys only
// some files have, so each screen reads exactly the keys it uses. A missing
// point reads (0, 0), a missing colour opaque black and a missing text "0".
//
// Ownership: Read opens the header font through the file (GetFont); the
// caller's reader keeps it and releases it with ConfigFile::SafeFontDelete.

#include <string>
#include <tuple>
#include <vector>

#include "foundation/Color.h"
#include "foundation/FrPoint.h"

class ConfigFile;
class Font;

struct ClueListLayout {
    // The keys beyond the common ones (CluesRemainingPos, CluesRemainingText,
    // both TextColors and the [ClueHeader] font).
    enum Parts {
        kClueTexts = 1,      // CluesPos1, CluesText1, CluesPos2, CluesText2
        kRemainingCount = 2, // CluesRemainingNumPos
        kHighlight = 4,      // [ClueHeader] TextColorHighlighted
        kClickClues = 8      // ClickCluesPos, ClickCluesText (the search's heading)
    };

    FrPoint cluesPos1;
    std::string cluesText1;
    FrPoint cluesPos2;
    std::string cluesText2;
    FrPoint clickCluesPos;
    std::string clickCluesText;
    FrPoint cluesRemainingPos;
    std::string cluesRemainingText;
    FrPoint cluesRemainingNumPos;
    Color textColor;              // [ClueList] TextColor
    Color headerColor;            // [ClueHeader] TextColor
    Color headerColorHighlighted; // [ClueHeader] TextColorHighlighted
    Font* headerFont = nullptr;   // not owned; see above
    // "[section] key" of each text the file lacks, in reading order.
    std::vector<std::string> missingTexts;

    // Reads the common keys and the given parts (Parts, or-ed) of file.
    static ClueListLayout Read(ConfigFile& file, int parts);

    // The values by part, for a reader that keeps them under names of its
    // own: std::tie(pos1, text1, pos2, text2) = layout.ClueTexts().
    std::tuple<FrPoint, std::string, FrPoint, std::string> ClueTexts() const
    {
        return {cluesPos1, cluesText1, cluesPos2, cluesText2};
    }
    std::tuple<FrPoint, std::string> ClickClues() const { return {clickCluesPos, clickCluesText}; }
    // The clues-remaining caption's place and text, and its count's place.
    std::tuple<FrPoint, std::string, FrPoint> Remaining() const
    {
        return {cluesRemainingPos, cluesRemainingText, cluesRemainingNumPos};
    }
    // The texts' colour and the headings'.
    std::tuple<Color, Color> Colours() const { return {textColor, headerColor}; }
};
