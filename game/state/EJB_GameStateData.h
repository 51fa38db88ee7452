#pragma once
// The saved Early Zovor Board puzzle in progress: its flags, its board square
// by square, its floating jewels and its in-laid border jewels, so that a
// puzzle left through the pause menu or by quitting resumes as it was. The
// jewel-board screen stores its puzzle here and reads it back; the save file
// keeps it as the section [EarlyZovorBoard].
//
// Ownership: the holder owns the grid (null while no board is stored), the
// grid its rows, each row its squares, and both jewel lists their records;
// all but the grid are values. Nothing outside keeps a reference to them.
//
// A save file is outside input: the square getters answer false or 0 outside
// the stored grid or without a grid, and the screen reads the jewel lists by
// their own length.

#include <string>
#include <vector>

class ConfigFile;

// One square of the board.
struct EJB_gSquare {
    int goldAmount = 0; // the square's counter; gold while odd
    bool isHotSpot = false;
    int slideX = 0;
    int slideY = 0;
    int slideXAffect = 0;
    int slideYAffect = 0;
    bool vertical = false;
    bool isCorrect = false;
    bool isOccupied = false; // a floating jewel's tile lies on it
    // Number of the floating jewel lying on the square, -1 for none; -999
    // when read from a file that did not give it.
    int zovorID = -1;
};

// One row, leftmost square first; rows may differ in length.
struct EJB_gSquareRow {
    std::vector<EJB_gSquare> squares;
};

// The board, top row first.
struct EJB_gSquareGrid {
    std::vector<EJB_gSquareRow> rows;
};

// One floating jewel: a shape the player drags onto the board.
struct EJB_floatingZovor {
    bool tilesVisible = false;
    int type = -1;
    int slideX = 0;
    int slideY = 0;
    bool isSnapped = false; // lies on the board
    int homeX = 0;          // where it returns when not placed
    int homeY = 0;
    bool vertical = false;
    int zovorID = -1;        // its number when the screen last stored the puzzle
    std::string theImage;    // its image's name
    std::string theImageRed; // its image when placed wrongly
    int x = 0;               // its position when stored
    int y = 0;
};

// One in-laid jewel on the board's border.
struct EJB_inLayedZovor {
    bool on = false;
    int row = 0;
    int col = 0;
};

class EJB_GameStateData {
public:
    static const char* const kSection; // "EarlyZovorBoard"

    EJB_GameStateData() = default;
    virtual ~EJB_GameStateData();
    EJB_GameStateData(const EJB_GameStateData&) = delete;
    EJB_GameStateData& operator=(const EJB_GameStateData&) = delete;

    // Creates the grid when there is none, then appends an empty row.
    void AddRow();
    // Appends a square to the last row (a row is added first when the grid
    // has none). The parameters come in the order of the save-file keys.
    void AddSquare(int goldAmount, bool isCorrect, bool isHotSpot, bool isOccupied, int slideX,
                   int slideXAffect, int slideY, int slideYAffect, bool vertical, int zovorID);
    // The same with zovorID -1.
    void AddSquare(int goldAmount, bool isCorrect, bool isHotSpot, bool isOccupied, int slideX,
                   int slideXAffect, int slideY, int slideYAffect, bool vertical);
    // Appends a floating jewel.
    void AddZovor(int homeX, int homeY, bool isSnapped, int zovorID, int slideX, int slideY,
                  const std::string& theImage, const std::string& theImageRed, bool tilesVisible, int type,
                  bool vertical, int x, int y);
    // Appends an in-laid jewel.
    void AddZovor(int col, int row, bool on);
    // Releases the grid and both jewel lists; the flags, the index, status,
    // timeLimit and the reserved lists stay.
    void ClearZovorGrid();

    bool HasGrid() const { return zovorGrid != nullptr; }
    int NumRows() const;
    // Squares of the row; 0 outside the grid.
    int NumColumns(int row) const;

    int getgoldAmount(int row, int column) const;
    int getslideX(int row, int column) const;
    int getslideXAffect(int row, int column) const;
    int getslideY(int row, int column) const;
    int getslideYAffect(int row, int column) const;
    bool getisCorrect(int row, int column) const;
    bool getisHotSpot(int row, int column) const;
    bool getisOccupied(int row, int column) const;
    bool getvertical(int row, int column) const;

    // Replaces the section [EarlyZovorBoard] of the save-file object by the
    // holder's content. A null file is logged.
    void WriteToConfig(ConfigFile* file);
    // Rebuilds the puzzle from [EarlyZovorBoard]: the grid and jewels are
    // cleared first; a missing section, or one whose counts are not
    // believable, gives the flags false, the index 0 and no grid or jewels.
    // status and timeLimit are not part of the file: both read as 0.
    void ReadFromConfig(const ConfigFile* file);

    bool EJBhotSpotsAllowed = false;
    bool EJBvarD = false;
    bool EJBoriginal8x8 = false;
    bool EJBfloatingGridShow = false;
    int EJB_nextScreenButtonIndex = 0; // the map button the solved puzzle unlocks
    bool EJBcanEndGame = false;
    bool EJBendGameASAP = false;
    bool EJBhotSpotsSucceededReached = false;
    EJB_gSquareGrid* zovorGrid = nullptr; // owned; null while no board is stored
    std::vector<EJB_inLayedZovor> inLayedJewels;
    std::vector<EJB_floatingZovor> floatingJewels;
    // Puzzle progress as the jewel-board screen records it, not saved: 0 no
    // puzzle, 1 fresh puzzle set up, 2 puzzle in play, 3 finished when stored.
    int status = 0;
    // Declared with the holder and never filled or read; the screen empties
    // the first pair when it stores its puzzle.
    std::vector<std::string> reservedTexts1;
    std::vector<bool> reservedFlags1;
    std::vector<std::string> reservedTexts2;
    std::vector<bool> reservedFlags2;
    int timeLimit = 0; // the puzzle's time allowance when it was set up

private:
    // The square at (row, column), or null outside the grid.
    const EJB_gSquare* Square(int row, int column) const;
    EJB_gSquareRow& LastRow();
    // The eight flags false and the index 0.
    void ResetFlags();
};
