// The jewel board's rules on plain values: beams, the recount, the solved
// test, the tile check, slides and their neighbours, red pictures.
#include "screens/board/BoardRules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using ejbrules::Beam;
using ejbrules::Cell;
using ejbrules::Pixel;

namespace {

// Builds the expected squares from (row, column) pairs. The call's parentheses also keep the
// commas of the braced list from splitting the arguments of a gtest macro.
std::vector<Cell> Cells(std::initializer_list<std::pair<int, int>> cells)
{
    std::vector<Cell> out;
    for (const auto& c : cells)
        out.push_back({c.first, c.second});
    return out;
}

// Turns squares into text such as "(0,2)(2,1)", so a failed comparison prints readable cells. The
// comparison depends on order: a rule that returns the right squares in another order fails.
std::string Show(const std::vector<Cell>& cells)
{
    std::string out;
    for (const Cell& c : cells)
        out += "(" + std::to_string(c.row) + "," + std::to_string(c.col) + ")";
    return out;
}

} // namespace

// A 4 by 4 board behind two border lines: level columns 2..5 are the
// squares, column 7 is the last cell of the level rows.
TEST(BeamSquares, EachBorderPlaceLightsItsLine)
{
    // Beam places count the two border lines, squares do not, so a beam at row 3 lights row 3 - 2
    // = 1. Column 6 gives 4 and row 9 gives 7, both past the last index 3, and light nothing.
    const std::vector<int> square4 = {4, 4, 4, 4};
    struct Case {
        const char* name;
        Beam beam;
        std::vector<Cell> lit;
    } cases[] = {
        {"top-left corner: main diagonal", {0, 0, 7}, Cells({{0, 0}, {1, 1}, {2, 2}, {3, 3}})},
        {"top-right corner: anti-diagonal", {0, 7, 7}, Cells({{0, 3}, {1, 2}, {2, 1}, {3, 0}})},
        {"above the board: column col - 2", {0, 4, 7}, Cells({{0, 2}, {1, 2}, {2, 2}, {3, 2}})},
        {"below the board: column col - 2", {7, 3, 7}, Cells({{0, 1}, {1, 1}, {2, 1}, {3, 1}})},
        {"left border: row row - 2", {3, 0, 7}, Cells({{1, 0}, {1, 1}, {1, 2}, {1, 3}})},
        {"right border: row row - 2", {5, 7, 7}, Cells({{3, 0}, {3, 1}, {3, 2}, {3, 3}})},
        {"column past the board: nothing", {0, 6, 7}, {}},
        {"row past the board: nothing", {9, 0, 7}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Show(c.lit), Show(ejbrules::BeamSquares(square4, c.beam))) << c.name;
}

TEST(BeamSquares, RaggedRowsSelectOnlyExistingSquares)
{
    // Rows of 3, 1 and 4 squares: the diagonal skips (1,1), the anti-diagonal
    // takes n_i - j = i + 1 in each row that has such a square.
    const std::vector<int> ragged = {3, 1, 4};
    // The anti-diagonal is measured from each row's own end, column = length - 1 - row: row 0
    // gives 2, row 1 gives -1 and is skipped, row 2 gives 4 - 1 - 2 = 1. The last beam asks for
    // column 4 - 2 = 2, which the one-square row 1 lacks.
    EXPECT_EQ(Show(Cells({{0, 0}, {2, 2}})), Show(ejbrules::BeamSquares(ragged, {0, 0, 6})));
    EXPECT_EQ(Show(Cells({{0, 2}, {2, 1}})), Show(ejbrules::BeamSquares(ragged, {0, 6, 6})));
    EXPECT_EQ(Show(Cells({{0, 2}, {2, 2}})), Show(ejbrules::BeamSquares(ragged, {0, 4, 6})));
}

TEST(CountGold, AddsStartBeamsAndTiles)
{
    const std::vector<std::vector<int>> start = {{1, 0, 0}, {0, 0, 0}, {0, 0, 1}};
    // Contributions add up on a square: (0,0) has 1 at the start, 1 from the diagonal, 1 from the
    // row beam and 1 from its tile, which makes 4.
    const auto amounts = ejbrules::CountGold(start, {{0, 0, 4}, {2, 0, 4}}, Cells({{1, 2}, {0, 0}, {5, 5}}));
    // Diagonal (0,0) (1,1) (2,2); row 0; tiles on (1,2) and (0,0); (5,5) is
    // off the board.
    const std::vector<std::vector<int>> expected = {{4, 1, 1}, {0, 1, 1}, {0, 0, 2}};
    EXPECT_EQ(expected, amounts);
}

TEST(CountGold, TogglingABeamTwiceRestoresEverySquare)
{
    const std::vector<std::vector<int>> start = {{1, 0, 1}, {0, 1, 0}};
    // The beam in the top-right corner lights (0,2) and (1,1). Their amounts go from 1 to 2 and
    // then to 3, so the amount itself never returns to its start; only whether it is odd does, and
    // that is what the loop compares.
    const auto once = ejbrules::CountGold(start, {{0, 4, 4}}, {});
    const auto twice = ejbrules::CountGold(start, {{0, 4, 4}, {0, 4, 4}}, {});
    EXPECT_NE(start, once);
    for (size_t i = 0; i < start.size(); ++i)
        for (size_t j = 0; j < start[i].size(); ++j)
            EXPECT_EQ(start[i][j] % 2, twice[i][j] % 2);
}

// A square counts as solved by being odd, not by being 1, so 3 and 5 pass and a single 2 fails the
// board. A plain search for even squares would find none on a board without squares, so that case
// has to be refused separately, also when rows exist but are empty.
TEST(IsSolved, EveryOddSquareOnlyAndNeverAnEmptyBoard)
{
    EXPECT_TRUE(ejbrules::IsSolved({{1, 3}, {5}}));
    EXPECT_FALSE(ejbrules::IsSolved({{1, 3}, {2}}));
    EXPECT_FALSE(ejbrules::IsSolved({}));
    EXPECT_FALSE(ejbrules::IsSolved({{}, {}}));
}

TEST(TileCheck, ExactPositionsOnly)
{
    const std::vector<Pixel> squares = {{318, 140}, {358, 140}, {318, 180}};
    // The result holds, for each tile in turn, the index of the square at exactly its position, or
    // -1: (359,140) is one pixel from square 1 and matches nothing.
    EXPECT_EQ((std::vector<int>{1, -1, 2}),
              ejbrules::PlaceTiles(squares, {{358, 140}, {359, 140}, {318, 180}}));
    struct Case {
        const char* name;
        std::vector<Pixel> tiles;
        std::vector<Pixel> others;
        bool testOthers;
        bool passes;
    } cases[] = {
        {"all tiles on squares", {{318, 140}, {358, 140}}, {}, true, true},
        {"one tile a pixel off", {{318, 140}, {358, 141}}, {}, true, false},
        {"another jewel at the same place", {{318, 140}}, {{318, 140}}, true, false},
        {"another jewel ignored by a slide's check", {{318, 140}}, {{318, 140}}, false, true},
        {"another jewel elsewhere", {{318, 140}}, {{358, 140}}, true, true},
    };
    // The fixed (318,140) is the place compared with the other jewels. The same overlap fails or
    // passes depending only on testOthers, while a tile off its square fails regardless of jewels.
    for (const Case& c : cases)
        EXPECT_EQ(c.passes, ejbrules::TileCheckPasses(squares, c.tiles, {318, 140}, c.others, c.testOthers))
            << c.name;
}

// One square is 40 pixels. In the inward rows a nonzero jewel slide on the same axis caps the
// distance by its size, whatever its sign: slide 2 with jewel slide 1 moves min(2, 1) * 40 = 40
// pixels back, and slide 1 with jewel slide -3 still moves 40. A jewel slide of 0 sets no cap.
TEST(SlideDisplacement, AxisAmountAndDirection)
{
    struct Case {
        const char* name;
        int sx, sy, jx, jy;
        bool inward;
        int dx, dy, g;
    } cases[] = {
        {"outward along x", 2, 0, 0, 0, false, 80, 0, 2},
        {"inward along x goes back", 2, 0, 0, 0, true, -80, 0, 2},
        {"a smaller jewel slide limits it", 2, 0, 1, 0, true, -40, 0, 1},
        {"a larger jewel slide does not", 1, 0, -3, 0, true, -40, 0, 1},
        {"along y when x is 0", 0, -2, 0, 0, false, 0, -80, 2},
        {"inward along y", 0, -2, 0, 1, true, 0, 40, 1},
        {"no slide at all", 0, 0, 1, 1, true, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const ejbrules::Slide s = ejbrules::SlideDisplacement(c.sx, c.sy, c.jx, c.jy, c.inward);
        EXPECT_EQ(c.dx, s.dx) << c.name;
        EXPECT_EQ(c.dy, s.dy) << c.name;
        EXPECT_EQ(c.g, s.squares) << c.name;
    }
}

TEST(SlideNeighbours, BothDirectionsAndOffTheBoard)
{
    const std::vector<int> lengths = {4, 4, 4};
    // The last two arguments are signed reaches from square (1,1), first along the row and then
    // along the column; the square itself is not listed.
    ejbrules::Neighbours n = ejbrules::SlideNeighbours(lengths, 1, 1, 2, -1);
    EXPECT_EQ(Show(Cells({{1, 2}, {1, 3}})), Show(n.alongRow));
    EXPECT_EQ(Show(Cells({{0, 1}})), Show(n.alongColumn));
    EXPECT_EQ(0, n.skipped);

    n = ejbrules::SlideNeighbours(lengths, 1, 1, -3, 4);
    EXPECT_EQ(Show(Cells({{1, 0}})), Show(n.alongRow));
    EXPECT_EQ(Show(Cells({{2, 1}})), Show(n.alongColumn));
    // Reach -3 along the row finds column 0 and misses columns -1 and -2; reach 4 along the column
    // finds row 2 and misses rows 3, 4 and 5. That is 2 + 3 = 5 skipped.
    EXPECT_EQ(5, n.skipped);

    // A reach far past any board stops at the board's bound.
    n = ejbrules::SlideNeighbours(lengths, 0, 0, 2000000000, -2000000000);
    // From the corner (0,0) the row still offers columns 1 to 3, while nothing lies above row 0.
    EXPECT_EQ(3u, n.alongRow.size());
    EXPECT_TRUE(n.alongColumn.empty());
}

// The lookup needs the exact name: "img_greenIdle" with a trailing space is not trimmed to fit.
// Both coins share one red picture, so the red name alone does not tell which coin it replaced.
TEST(RedImageFor, TheTableAndNothingElse)
{
    struct Case {
        const char* image;
        const char* red;
    } cases[] = {
        {"img_greenIdle", "img_redGreenZovor"},
        {"img_redIdle", "img_redRedZovor"},
        {"img_blueIdle", "img_redBlueZovor"},
        {"img_whiteIdle", "img_redWhiteZovor"},
        {"img_purpleIdle", "img_redPurpleZovor"},
        {"img_goldCoin", "img_redCoin"},
        {"img_silverCoin", "img_redCoin"},
        {"img_yellowIdle", ""},
        {"img_greenIdle ", ""},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.red, ejbrules::RedImageFor(c.image)) << c.image;
    EXPECT_TRUE(ejbrules::IsCoinImage("img_goldCoin"));
    EXPECT_TRUE(ejbrules::IsCoinImage("img_silverCoin"));
    // The red coin is itself no coin image, so ask this with the original picture's name, before
    // it is swapped for the red one.
    EXPECT_FALSE(ejbrules::IsCoinImage("img_redCoin"));
}
