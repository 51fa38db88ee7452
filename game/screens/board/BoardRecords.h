#pragma once
// The records of one jewel board in memory: squares in rows, the in-laid
// border jewels, the floating jewels with their tiles, and the hot spots read
// while a level is set up. They are plain structures; the board (CEJBBoard)
// creates them with new, lists them by plain pointer and deletes them at its
// next set-up or with itself. Sprite pointers in them are never owned by the
// record: the board takes every sprite off its scene, which deletes it at the
// end of the animation cycle.

#include <string>
#include <vector>

class CEJBButton;
class LaidZovor;
class SFXFRCastMemberImage;
class SFXGCastMemberImage;
struct floatingZovor;

// Cell codes of a level row ("Row%d").
enum EJBCellCode : int {
    kCellEmpty = 0,  // "-"
    kCellSquare = 1, // "B"
    kCellGold = 2,   // "G": a square that starts gold
    kCellInLaid = 3, // "M": an in-laid border jewel
    kCellHotSpot = 4 // "H<n>": a hot-spot square (variations C and D)
};

// Tile codes of a floating jewel's tile row ("Zovor%dRow%d").
enum EJBTileCode : int {
    kTileNone = 0, // "-"
    kTileGold = 1, // "G"
    kTileJewel = 2 // "J": the jewel's own tile, under the jewel sprite
};

// One square of the board. Its place on the screen is the position of its
// woodenTile.
struct gSquare {
    SFXGCastMemberImage* hotSpotTile = nullptr; // not owned; deleted through the scene
    SFXGCastMemberImage* goldTile = nullptr;    // not owned; deleted through the scene
    SFXGCastMemberImage* woodenTile = nullptr;  // not owned; deleted through the scene
    int goldAmount = 0;                         // parity counter: gold while odd
    bool isHotSpot = false;
    int slideX = 0;         // hot spot: slide in squares along x
    int slideY = 0;         // hot spot: slide in squares along y
    int slideXAffect = 0;   // neighbours of the row that slide with it (sign: direction)
    int slideYAffect = 0;   // neighbours of the column that slide with it
    bool vertical = false;  // slideX is not 0
    bool isCorrect = false; // a hot-spot jewel rests on it
    bool isOccupied = false;
    floatingZovor* occupyingZovor = nullptr; // not owned; one of the board's floating jewels
};

struct gSquareRow {
    std::vector<gSquare*> squares; // owned through the board
};

struct gSquareGrid {
    std::vector<gSquareRow*> rows; // owned through the board
};

// A row of integers: the codes of a parsed level row or tile row, or one
// board row of start values.
struct intZovorArray {
    std::vector<int> values;
};

struct floatingTile {
    SFXFRCastMemberImage* tileImage = nullptr; // not owned; deleted through the scene
    int code = kTileNone;
    int offsetX = -1; // tile sprite position minus jewel sprite position
    int offsetY = -1;
};

struct floatingTileArray {
    std::vector<floatingTile*> tiles; // owned through the board
};

// One draggable jewel.
struct floatingZovor {
    CEJBButton* zovorButton = nullptr;        // not owned; deleted through the scene
    std::vector<floatingTileArray*> tileRows; // owned through the board
    bool tilesVisible = false;
    int type = -1; // 1: a hot-spot jewel that slides; other values: a tile jewel
    int slideX = 0;
    int slideY = 0;
    bool isSnapped = false;
    int homeX = 0;
    int homeY = 0;
    bool vertical = false;
    int zovorID = -999; // numbered when the board is saved
};

// One in-laid border jewel and its beam.
struct inLayedZovor {
    LaidZovor* laidZovor = nullptr; // not owned; deleted through the scene
    bool on = false;
    int row = -1;     // level row of its "M" cell
    int col = -1;     // level column of its "M" cell
    int lastRow = -1; // level rows minus 1
    int lastCol = -1; // cells of its own level row minus 1
};

// A hot spot as read from the level; only alive during set-up.
struct hotSpot {
    int x = 0;
    int y = 0;
    int xA = 0;
    int yA = 0;
    bool vertical = false;
};
