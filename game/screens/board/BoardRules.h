#pragma once
// The jewel board's rules as free functions on plain values, apart from any
// sprite: which squares a border jewel's beam lights, the recount of the
// parity counters, the solved test, the exact-position tile check, the
// displacement of a hot-spot slide and the squares that slide with it, and
// the red picture a jewel flashes with. The board (CEJBBoard) reads positions
// off its sprites and calls these; tests call them directly.

#include <string>
#include <vector>

namespace ejbrules {

// Square (row, col) of the board: the col-th square of board row 'row'.
struct Cell {
    int row = 0;
    int col = 0;
    bool operator==(const Cell& other) const { return row == other.row && col == other.col; }
};

struct Pixel {
    int x = 0;
    int y = 0;
    bool operator==(const Pixel& other) const { return x == other.x && y == other.y; }
};

// A lit border jewel: its level row and column, and the last column of its
// own level row.
struct Beam {
    int row = 0;
    int col = 0;
    int lastCol = 0;
};

// The squares a border jewel lights on a board whose rows have these
// lengths. The top-left corner (row 0, col 0) lights the main diagonal; the
// top-right corner (row 0, lastCol) the anti-diagonal (n_i - j = i + 1); a
// jewel above or below the board the column col - 2; a jewel beside it the
// row row - 2. Indices that name no square select nothing.
std::vector<Cell> BeamSquares(const std::vector<int>& rowLengths, const Beam& beam);

// Start values, plus one for every lit beam over a square, plus one for every
// tile lying on a square. 'start' must have the board's shape; cells outside
// it are ignored.
std::vector<std::vector<int>> CountGold(const std::vector<std::vector<int>>& start,
                                        const std::vector<Beam>& litBeams,
                                        const std::vector<Cell>& tileSquares);

// Every square odd. A board without squares is never solved: there is
// nothing to play.
bool IsSolved(const std::vector<std::vector<int>>& amounts);

// The index of the first position equal to p, or -1.
int IndexAt(const std::vector<Pixel>& positions, const Pixel& p);

// For each tile, the index of the square it lies exactly on, or -1 when it
// lies on none (a stray tile).
std::vector<int> PlaceTiles(const std::vector<Pixel>& squares, const std::vector<Pixel>& tiles);

// The tile check of a drop: passes when no tile strays and no other jewel
// stands exactly at the jewel's position.
bool TileCheckPasses(const std::vector<Pixel>& squares, const std::vector<Pixel>& tiles, const Pixel& jewel,
                     const std::vector<Pixel>& otherJewels, bool testOtherJewels);

// The displacement of a hot spot's slide, in pixels. Along x when the
// square's slideX is not 0, else along y; the amount in whole squares is the
// square's slide, or the jewel's own slide on that axis when it is not 0 and
// smaller. The outward slide (lifting a jewel, taking it back) moves with the
// sign of the square's slide, the inward one (placing a jewel) against it.
struct Slide {
    int dx = 0;
    int dy = 0;
    int squares = 0; // g: whole squares covered by the square itself
};
Slide SlideDisplacement(int squareSlideX, int squareSlideY, int jewelSlideX, int jewelSlideY, bool inward);

// The neighbours that slide with hot spot (row, col): along its row the
// squares col+1 .. col+xAffect (or col-1 down to col+xAffect), along its
// column square col of rows row+1 .. row+yAffect (or upwards). Neighbours
// that name no square are left out and counted in 'skipped'.
struct Neighbours {
    std::vector<Cell> alongRow;
    std::vector<Cell> alongColumn;
    int skipped = 0;
};
Neighbours SlideNeighbours(const std::vector<int>& rowLengths, int row, int col, int xAffect, int yAffect);

// The red picture a jewel flashes with, by the key of the picture it shows;
// empty when it has none (such a jewel never flashes).
std::string RedImageFor(const std::string& imageKey);

// A coin is a jewel showing "img_goldCoin" or "img_silverCoin".
bool IsCoinImage(const std::string& imageKey);

} // namespace ejbrules
