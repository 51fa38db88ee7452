#pragma once
// The saved match-3 board of the level in play, square by square, so that a
// level left through the pause menu or by quitting resumes with the same
// board. The match-3 screen stores its board here and reads it back; the
// save file keeps it as the section [Zelmora].
//
// Ownership: the holder owns the grid (null while no board is stored), the
// grid its rows, each row its squares and each square its jewel; rows and
// squares are values. Nothing outside the holder keeps a reference to them.
//
// A save file is outside input: the getters answer false or 0 for a square
// outside the stored grid, without a grid, and (the jewel getters) for a
// square without a jewel, so a screen reading over its own board never reads
// past what an edited or cut file holds.

#include <string>
#include <vector>

class ConfigFile;

// The jewel lying on one square.
struct MTF_Match3Zovor {
    bool isInPlace = false;
    bool isAssigned = false;
    bool isWaiting = false;
    int type = 0; // 1000 plus the index of the jewel's kind
};

// One square: five flags, then the jewel when the square was stored with one.
struct MTF_Match3Square {
    bool isGold = false;
    bool hasZovor = false;
    bool isEnabled = false;
    bool isTotalBuried = false;
    bool isBuried = false;
    bool hasJewel = false; // whether `jewel` was given
    MTF_Match3Zovor jewel;
};

// One row, leftmost square first; rows may differ in length.
struct MTF_Match3SquareRow {
    std::vector<MTF_Match3Square> squares;
};

// The board, top row first.
struct MTF_Match3SquareGrid {
    std::vector<MTF_Match3SquareRow> rows;
};

class MTF_GameStateData {
public:
    static const char* const kSection; // "Zelmora"

    MTF_GameStateData() = default;
    virtual ~MTF_GameStateData();
    MTF_GameStateData(const MTF_GameStateData&) = delete;
    MTF_GameStateData& operator=(const MTF_GameStateData&) = delete;

    // Creates the grid when there is none, then appends an empty row.
    void AddRow();
    // Appends to the last row a square with its jewel (a row is added first
    // when the grid has none).
    void AddSquare(bool isGold, bool hasZovor, bool isEnabled, bool isTotalBuried, bool isBuried,
                   bool isInPlace, bool isAssigned, bool isWaiting, int type);
    // Appends to the last row a square without a jewel.
    void AddSquare(bool isGold, bool hasZovor, bool isEnabled, bool isTotalBuried, bool isBuried);
    // Releases the grid; status, timeLimit and the reserved lists stay.
    void ClearZovorGrid();

    bool HasGrid() const { return zovorGrid != nullptr; }
    int NumRows() const;
    // Squares of the row; 0 outside the grid.
    int NumColumns(int row) const;

    bool gethasZovor(int row, int column) const;
    bool getisBuried(int row, int column) const;
    bool getisEnabled(int row, int column) const;
    bool getisGold(int row, int column) const;
    bool getisTotalBuried(int row, int column) const;
    bool getisAssigned(int row, int column) const;
    bool getisInPlace(int row, int column) const;
    bool getisWaiting(int row, int column) const;
    int gettype(int row, int column) const;

    // Replaces the section [Zelmora] of the save-file object by the board;
    // without a board the section is left out. A null file is logged.
    void WriteToConfig(ConfigFile* file);
    // Rebuilds the board from [Zelmora]: the grid is cleared first, and a
    // missing section, or one whose counts are not believable, leaves no
    // grid. status and timeLimit are not part of the file: both read as 0.
    void ReadFromConfig(const ConfigFile* file);

    MTF_Match3SquareGrid* zovorGrid = nullptr; // owned; null while no board is stored
    // Board progress as the match-3 screen records it, not saved: 0 no board,
    // 1 fresh board set up, 2 board in play, 3 board finished when stored.
    int status = 0;
    int timeLimit = 0; // the level's time allowance when the board was set up
    // Declared with the holder and never filled or read.
    std::vector<std::string> reservedTexts1;
    std::vector<bool> reservedFlags1;
    std::vector<std::string> reservedTexts2;
    std::vector<bool> reservedFlags2;

private:
    // The square at (row, column), or null outside the grid.
    const MTF_Match3Square* Square(int row, int column) const;
    // The jewel of the square, or null when there is none.
    const MTF_Match3Zovor* Jewel(int row, int column) const;
    MTF_Match3SquareRow& LastRow();
};
