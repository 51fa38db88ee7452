#pragma once
// EJBLevel: one jewel-board level as written in a section of
// cfg/earlyjewelboard.cfg, parsed into plain values before any sprite is
// made. Four variations share the format: "A" border jewels only, "B" border
// jewels and floating tile jewels, "C" hot spots and floating jewels without
// tiles, "D" everything of "B" and "C". Read() applies the per-variation
// rules (which pieces are codes, which keys are read, the level flags); the
// board (CEJBBoard::SetUpGrid) builds squares and sprites from the result.
//
// Numbers are read as text through atof and truncated; counts and slides
// from the file are bounded so that a malformed level never makes the board
// walk far (each bound hit is logged).

#include <string>
#include <vector>

#include "screens/board/BoardRecords.h"

class ConfigFile;

struct EJBLevel {
    // One floating jewel as read.
    struct Jewel {
        std::vector<std::vector<int>> tileRows; // tile codes ("B", "D")
        int homeX = 0;
        int homeY = 0;
        std::string image;
        int slideX = 0;
        int slideY = 0;
        int type = -1;
    };

    char variation = 0; // 'A' .. 'D', or 0 when the section names none of them
    int numRows = 0;
    std::vector<std::vector<int>> rows; // recognised cell codes per level row
    std::vector<hotSpot> hotSpots;      // in reading order
    std::vector<Jewel> jewels;
    bool varD = false;
    bool floatingGridShow = true;
    bool hotSpotsSucceededReached = true;

    bool IsValid() const { return variation != 0; }
    bool HasInLaidJewels() const { return variation == 'A' || variation == 'B' || variation == 'D'; }
    bool HasTiles() const { return variation == 'B' || variation == 'D'; }
    bool HasHotSpots() const { return variation == 'C' || variation == 'D'; }
    // Codes that make a square (and mark a board row in a row's third cell).
    bool IsSquareCode(int code) const;

    static EJBLevel Read(const ConfigFile& file, const std::string& section);
    // A level of no rows shows an empty board that can never be won: it
    // stops the program with the configuration message naming the file, the
    // section and NumRows. A level of no usable variation is logged by Read.
    static void RequireRows(const ConfigFile& file, const std::string& section, const EJBLevel& level);

    // The code of one piece of a level row, or -1 when it is dropped.
    static int CellCode(const std::string& piece, bool hotSpots);
    // The code of one piece of a tile row, or -1 when it is dropped.
    static int TileCode(const std::string& piece);

    // Bounds on what a level may ask for.
    static constexpr int kMaxLevelRows = 64;
    static constexpr int kMaxCells = 64; // recognised pieces of one row or tile row
    static constexpr int kMaxJewels = 64;
    static constexpr int kMaxTileRows = 16;
    static constexpr int kMaxSlide = 16;
};
