#pragma once
// The match-3 board's records: the grid of squares, the jewel each square
// holds, one parsed level row and the empty spaces that gravity cannot fill,
// with the table of jewel types. Plain records without virtual operations:
// the board rules (Match3Level, Match3Fill, Match3Match, Match3States) read
// and change them, the screen's sprites only show them.
//
// Ownership: a grid owns its rows, a row its squares, a square its jewel
// record. Sprite pointers are the screen's: each is deleted through its
// scene's deferred removal, never by these records. Records may hold null
// sprites (the board rules run without any in the tests).

#include <string>
#include <vector>

class CMButton;
class CastMemberImage;
class MyTile;
class SFXGoldTile;

// Jewel type codes are kZovorTypeBase plus an index 0..9; index 9 is the gold
// coin, made only by the coin rule of the fills.
constexpr int kZovorTypeBase = 1000;
constexpr int kNumJewelTypes = 9;
constexpr int kGoldCoinIndex = 9;
constexpr int kGoldCoinType = kZovorTypeBase + kGoldCoinIndex;

// Cell codes of a parsed level row.
enum Match3Cell : int {
    kCellDisabled = 0,   // "-"
    kCellPlain = 1,      // "W"
    kCellBuried = 2,     // "B"
    kCellExtraBuried = 3 // "E"
};

// The jewel a square holds.
struct Match3Zovor {
    CMButton* sprite = nullptr;            // not owned; the screen's, deleted through its scene
    CastMemberImage* fadeSprite = nullptr; // not owned; as sprite
    CMButton* buriedSprite = nullptr;      // not owned; as sprite
    CMButton* extraBuriedSprite = nullptr; // not owned; as sprite
    bool isInPlace = false;
    bool isAssigned = false;
    bool isWaiting = false;
    int type = -1;
};

// One square of the board. x and y are the position of its wooden tile (the
// square's position on the screen), kept here so that the rules need no
// sprite to know where a square lies.
struct Match3Square {
    SFXGoldTile* goldTile = nullptr; // not owned; deleted through its scene
    MyTile* woodenTile = nullptr;    // not owned; deleted through its scene
    bool isGold = false;
    bool hasZovor = false;
    bool isEnabled = false;
    bool isTotalBuried = false;
    bool isBuried = false;
    Match3Zovor* zovor = nullptr; // owned
    int x = 0;
    int y = 0;
};

struct Match3SquareRow {
    std::vector<Match3Square*> squares; // owned, left to right
};

struct Match3SquareGrid {
    std::vector<Match3SquareRow*> rows; // owned, top row first
};

// One parsed level row: Match3Cell codes.
struct Match3ZovorArray {
    std::vector<int> cells;
};

// An enabled empty square that gravity cannot fill: its tile's rectangle and
// its indexes.
struct EmptySpace {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int row = 0;
    int column = 0;
};

// Names and image keys of one jewel type.
struct ZovorTypeInfo {
    const char* configName; // ZovorType%d value; empty for the gold coin
    const char* spriteName;
    const char* idleImage;
    const char* fadeImage;
    const char* buriedName;
    const char* buriedImage;
    const char* extraBuriedName;
    const char* extraBuriedImage;
};

// The type of index 0..9; indexes out of range give index 0's.
const ZovorTypeInfo& ZovorTypeOf(int index);
// The index 0..8 named by a ZovorType%d value (exact, case-sensitive), or -1.
int ZovorIndexOfName(const std::string& name);

// The square at (row, column), or null when the board has no such square (a
// row shorter than the column counts as a hole).
Match3Square* SquareAt(const Match3SquareGrid* grid, int row, int column);
int RowCount(const Match3SquareGrid* grid);
// Squares of the board, disabled ones included.
int SquareCount(const Match3SquareGrid* grid);
int EnabledSquareCount(const Match3SquareGrid* grid);
// Deletes the rows, squares and jewel records (not the sprites).
void DeleteGridRecords(Match3SquareGrid* grid);
