// The jewel board's rules on plain values (see BoardRules.h).
#include "screens/board/BoardRules.h"

#include <cstdlib>

namespace ejbrules {

namespace {

// Rows may differ in length, so the column is checked against its own row, and only after the row
// index has passed.
bool IsSquare(const std::vector<int>& rowLengths, int row, int col)
{
    return row >= 0 && row < static_cast<int>(rowLengths.size()) && col >= 0 && col < rowLengths[row];
}

int Sign(int v)
{
    return v < 0 ? -1 : (v > 0 ? 1 : 0);
}

// A board has at most 8 by 8 squares; a reach past that names none, so the
// walk stops there whatever the level file says.
const int kMaxReach = 64;

int Reach(int affect)
{
    // Widened before the sign is dropped, because the lowest int has no positive counterpart in an
    // int.
    const long long size = affect < 0 ? -static_cast<long long>(affect) : affect;
    return size > kMaxReach ? kMaxReach : static_cast<int>(size);
}

// The whole squares of a slide: the square's own, or the jewel's when that
// is set and smaller in size.
int SlideSquares(int squareSlide, int jewelSlide)
{
    int g = std::abs(squareSlide);
    // A jewel slide of 0 sets no limit: square 3 with jewel -2 gives 2, with jewel 5 or 0 it gives
    // 3.
    if (jewelSlide != 0 && std::abs(jewelSlide) < g)
        g = std::abs(jewelSlide);
    return g;
}

} // namespace

std::vector<Cell> BeamSquares(const std::vector<int>& rowLengths, const Beam& beam)
{
    std::vector<Cell> cells;
    const int rows = static_cast<int>(rowLengths.size());
    // The corners are tested first, since a top corner's column would otherwise send it to the
    // side-jewel branch at the end.
    if (beam.row == 0 && beam.col == 0) {
        for (int i = 0; i < rows; ++i)
            if (IsSquare(rowLengths, i, i))
                cells.push_back({i, i});
    } else if (beam.row == 0 && beam.col == beam.lastCol) {
        for (int i = 0; i < rows; ++i) {
            // In a row of 8 squares this takes column 7 in row 0 and column 0 in row 7; a shorter
            // row can give a negative column, which IsSquare drops.
            const int j = rowLengths[i] - i - 1;
            if (IsSquare(rowLengths, i, j))
                cells.push_back({i, j});
        }
    } else if (beam.col != 0 && beam.col != beam.lastCol) {
        // Board columns start two level cells in, so level column 5 lights board column 3 in each
        // row long enough to have it.
        const int j = beam.col - 2;
        for (int i = 0; i < rows; ++i)
            if (IsSquare(rowLengths, i, j))
                cells.push_back({i, j});
    } else {
        // A side jewel in level row 4 lights all of board row 2; level row 1 gives -1 and lights
        // nothing.
        const int i = beam.row - 2;
        if (i >= 0 && i < rows)
            for (int j = 0; j < rowLengths[i]; ++j)
                cells.push_back({i, j});
    }
    return cells;
}

std::vector<std::vector<int>> CountGold(const std::vector<std::vector<int>>& start,
                                        const std::vector<Beam>& litBeams,
                                        const std::vector<Cell>& tileSquares)
{
    std::vector<std::vector<int>> amounts = start;
    std::vector<int> rowLengths;
    for (const auto& row : start)
        rowLengths.push_back(static_cast<int>(row.size()));
    // Beams add up, so a square under two crossing beams gains 2 and keeps its parity. BeamSquares
    // returns only cells on the board, so they index directly.
    for (const Beam& beam : litBeams)
        for (const Cell& c : BeamSquares(rowLengths, beam))
            ++amounts[c.row][c.col];
    // Tile cells come from the caller and are checked here; a stray tile's negative index is
    // dropped.
    for (const Cell& c : tileSquares)
        if (IsSquare(rowLengths, c.row, c.col))
            ++amounts[c.row][c.col];
    return amounts;
}

bool IsSolved(const std::vector<std::vector<int>>& amounts)
{
    bool anySquare = false;
    for (const auto& row : amounts)
        for (int amount : row) {
            anySquare = true;
            if (amount % 2 == 0)
                return false;
        }
    return anySquare;
}

int IndexAt(const std::vector<Pixel>& positions, const Pixel& p)
{
    for (size_t k = 0; k < positions.size(); ++k)
        if (positions[k] == p)
            return static_cast<int>(k);
    return -1;
}

std::vector<int> PlaceTiles(const std::vector<Pixel>& squares, const std::vector<Pixel>& tiles)
{
    std::vector<int> placed;
    placed.reserve(tiles.size());
    for (const Pixel& tile : tiles)
        placed.push_back(IndexAt(squares, tile));
    return placed;
}

bool TileCheckPasses(const std::vector<Pixel>& squares, const std::vector<Pixel>& tiles, const Pixel& jewel,
                     const std::vector<Pixel>& otherJewels, bool testOtherJewels)
{
    for (int index : PlaceTiles(squares, tiles))
        if (index < 0)
            return false;
    // The jewel's own position must not be among otherJewels, or it would match itself and fail
    // the check.
    return !(testOtherJewels && IndexAt(otherJewels, jewel) >= 0);
}

Slide SlideDisplacement(int squareSlideX, int squareSlideY, int jewelSlideX, int jewelSlideY, bool inward)
{
    Slide slide;
    const int direction = inward ? -1 : 1;
    if (squareSlideX != 0) {
        slide.squares = SlideSquares(squareSlideX, jewelSlideX);
        // A square slide of -3 with a jewel slide of 2, inward, gives -1 * -1 * 2 * 40, so 80
        // pixels to the right.
        slide.dx = direction * Sign(squareSlideX) * slide.squares * 40;
    } else {
        // With both square slides 0 the count is 0 and nothing moves.
        slide.squares = SlideSquares(squareSlideY, jewelSlideY);
        slide.dy = direction * Sign(squareSlideY) * slide.squares * 40;
    }
    return slide;
}

Neighbours SlideNeighbours(const std::vector<int>& rowLengths, int row, int col, int xAffect, int yAffect)
{
    Neighbours n;
    const int xStep = xAffect < 0 ? -1 : 1;
    for (int k = 1; k <= Reach(xAffect); ++k) {
        // From column 1 with xAffect -2 this tries columns 0 and -1: one neighbour and one
        // skipped. An xAffect of 0 never enters the loop.
        const int j = col + xStep * k;
        if (IsSquare(rowLengths, row, j))
            n.alongRow.push_back({row, j});
        else
            ++n.skipped;
    }
    const int yStep = yAffect < 0 ? -1 : 1;
    for (int k = 1; k <= Reach(yAffect); ++k) {
        const int i = row + yStep * k;
        if (IsSquare(rowLengths, i, col))
            n.alongColumn.push_back({i, col});
        else
            ++n.skipped;
    }
    return n;
}

std::string RedImageFor(const std::string& imageKey)
{
    static const struct {
        const char* image;
        const char* red;
    } kRed[] = {
        {"img_greenIdle", "img_redGreenZovor"},   {"img_redIdle", "img_redRedZovor"},
        {"img_blueIdle", "img_redBlueZovor"},     {"img_whiteIdle", "img_redWhiteZovor"},
        {"img_purpleIdle", "img_redPurpleZovor"}, {"img_goldCoin", "img_redCoin"},
        {"img_silverCoin", "img_redCoin"},
    };
    for (const auto& entry : kRed)
        if (imageKey == entry.image)
            return entry.red;
    return std::string();
}

bool IsCoinImage(const std::string& imageKey)
{
    return imageKey == "img_goldCoin" || imageKey == "img_silverCoin";
}

} // namespace ejbrules
