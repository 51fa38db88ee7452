// Setting a jewel-board level up: squares and their places, in-laid jewels,
// floating jewels and their tiles, hot spots pushed out of place, the board
// picture's pieces, the hidden location, the scarab, and malformed levels.
#include "BoardTestSupport.h"

#include "media/Canvas.h"
#include "media/Image.h"

using namespace boardtest;

namespace {

// Feeds short level texts to the board and compares what set-up built with places worked out by
// hand. SetUpLevel, or Levels followed by SetUpGrid, hands over the text; the tests then read
// squares, jewels and flags from _board and the recorded calls from _host. Cells 0 and 1 of a
// level row are border, so cell 2 of Row2 becomes Square(0, 0) at (318, 140), and each further
// cell or row adds 40 pixels. A new set-up replaces the previous board, which lets several tests
// run a table of levels through one fixture. Host values such as levelNumber and scarab have to be
// set before the set-up that uses them.
class SetUpTest : public BoardTest {};

// Where a centred in-laid jewel stood before it was centred.
std::pair<int, int> BeforeCentring(LaidZovor* jewel)
{
    // Centring moves a jewel by 20 minus half its size, which puts its middle 20 pixels in from
    // its place on both axes. Taking the same amount off again keeps the expected places
    // independent of the pictures' sizes. The integer halves must be rounded as the board rounds
    // them, or odd sizes would be one pixel off.
    return {jewel->GetX() - (20 - jewel->GetW() / 2), jewel->GetY() - (20 - jewel->GetH() / 2)};
}

TEST_F(SetUpTest, SquaresAndSideJewelsOfALevelRow)
{
    SetUpLevel("[L]\nVariation=A\nNumRows=3\nRow2=M,-,B,G,B,-,M\n");
    ASSERT_EQ(1u, _board.zovorGrid->rows.size());
    ASSERT_EQ(3u, _board.zovorGrid->rows[0]->squares.size());
    const int xs[] = {318, 358, 398};
    for (int j = 0; j < 3; ++j) {
        EXPECT_EQ(std::make_pair(xs[j], 140), Pos(Square(0, j)->woodenTile)) << j;
        EXPECT_EQ(std::make_pair(xs[j], 140), Pos(Square(0, j)->goldTile)) << j;
    }
    // A "B" starts at 0 and a "G" at 1. An odd amount shows the gold tile and an even one the
    // wooden tile, so just the middle square is gold here.
    EXPECT_EQ((std::vector<std::vector<int>>{{0, 1, 0}}), Amounts());
    EXPECT_TRUE(Square(0, 1)->goldTile->IsVisible());
    EXPECT_FALSE(Square(0, 1)->woodenTile->IsVisible());
    EXPECT_TRUE(Square(0, 0)->woodenTile->IsVisible());
    EXPECT_FALSE(Square(0, 0)->goldTile->IsVisible());

    ASSERT_EQ(2u, _board.inLayedJewels.size());
    LaidZovor* left = _board.inLayedJewels[0]->laidZovor;
    LaidZovor* right = _board.inLayedJewels[1]->laidZovor;
    EXPECT_EQ(std::make_pair(258, 143), BeforeCentring(left));
    // The right-hand jewel sits in cell 6 and its place is 217 + 40 * 6 = 457. The next test has
    // one in cell 3, at 217 + 120 = 337.
    EXPECT_EQ(std::make_pair(457, 143), BeforeCentring(right));
    EXPECT_EQ("img_ilj_left_anim", left->GetImageResourceKey());
    EXPECT_EQ("img_ilj_right_anim", right->GetImageResourceKey());
    EXPECT_EQ(17850, left->GetID());
    EXPECT_EQ(17851, right->GetID());
    // row and col count cells of the level text, border included, unlike the indices of Square(i,
    // j).
    EXPECT_EQ(2, _board.inLayedJewels[1]->row);
    EXPECT_EQ(6, _board.inLayedJewels[1]->col);
    EXPECT_EQ(6, _board.inLayedJewels[1]->lastCol);
    EXPECT_EQ(2, _board.inLayedJewels[1]->lastRow);
    EXPECT_EQ(1, _host.setUps);
    EXPECT_EQ("L", _board.levelName);
}

TEST_F(SetUpTest, BorderJewelPlacesAndPictures)
{
    // Six jewels in reading order: three in Row0, two beside the square of Row2, and one between
    // two squares of Row3. That last one gets the top-left picture without the "_anim" ending, at
    // 240 + 40 * 3 = 360 and 143 + 40 = 183.
    SetUpLevel("[L]\nVariation=A\nNumRows=4\nRow0=M,-,M,-,M\nRow1=-\nRow2=M,-,B,M\nRow3=-,-,B,M,B\n");
    struct Expect {
        const char* key;
        int x, y;
    } expected[] = {
        {"img_ilj_topleft_anim", 269, 95},  {"img_ilj_top_anim", 320, 80},
        {"img_ilj_topright_anim", 366, 95}, {"img_ilj_left_anim", 258, 143},
        {"img_ilj_right_anim", 337, 143},   {"img_ilj_topleft", 360, 183},
    };
    // The size is asserted first because the loop indexes six entries.
    ASSERT_EQ(6u, _board.inLayedJewels.size());
    for (size_t k = 0; k < 6; ++k) {
        LaidZovor* jewel = _board.inLayedJewels[k]->laidZovor;
        EXPECT_EQ(expected[k].key, jewel->GetImageResourceKey()) << k;
        EXPECT_EQ(std::make_pair(expected[k].x, expected[k].y), BeforeCentring(jewel)) << k;
        EXPECT_EQ(17850 + static_cast<int>(k), jewel->GetID()) << k;
    }
}

TEST_F(SetUpTest, DroppedAndIgnoredPieces)
{
    // "B " is no code: the gold square becomes the row's third cell.
    SetUpLevel("[L]\nVariation=A\nNumRows=3\nRow2=-,-,B ,G,B\n");
    // Dropping a piece shifts the rest of its row left: "G" moves from cell 3 to cell 2 and so
    // stands at x 318 instead of 358.
    ASSERT_EQ(2u, _board.zovorGrid->rows[0]->squares.size());
    EXPECT_EQ(std::make_pair(318, 140), Pos(Square(0, 0)->woodenTile));
    EXPECT_EQ(1, Gold(0, 0));

    // A and B drop "H"; C keeps an "M" in its column but makes no jewel.
    for (const char* variation : {"A", "B"}) {
        SetUpLevel(std::string("[L]\nVariation=") + variation + "\nNumRows=3\nRow2=-,-,B,H1,B\n");
        // With "H1" gone the two "B" pieces close up, leaving two squares instead of three.
        EXPECT_EQ(2u, _board.zovorGrid->rows[0]->squares.size()) << variation;
        EXPECT_FALSE(_board.hotSpotsAllowed) << variation;
    }
    SetUpLevel("[L]\nVariation=C\nNumRows=3\nRow2=M,-,B,G\n");
    EXPECT_TRUE(_board.inLayedJewels.empty());
    // "G" is still in cell 3, at 318 + 40 = 358; had the "M" been dropped, it would have moved one
    // cell to the left.
    EXPECT_EQ(std::make_pair(358, 140), Pos(Square(0, 1)->woodenTile));
}

TEST_F(SetUpTest, LevelFlagsPerVariation)
{
    struct Case {
        const char* text;
        bool varD, grid, reached, hotSpots;
        int type;
    } cases[] = {
        {"Variation=B\nDifficulty=Hard\nNumRows=3\nRow2=-,-,B\nNumJewels=1\nZovor0Image=img_greenIdle\n"
         "Zovor0NumRows=1\nZovor0Row0=J\n",
         false, false, true, false, -1},
        {"Variation=C\nNumRows=3\nRow2=-,-,B\nNumJewels=1\nZovor0Image=img_goldCoin\n", false, true, false,
         false, 1},
        {"Variation=D\nDifficulty=Easy\nNumRows=3\nRow2=-,-,B\nNumJewels=1\nZovor0Image=img_greenIdle\n"
         "Zovor0NumRows=1\nZovor0Row0=J\n",
         true, true, true, false, 0},
        {"Variation=D\nNumRows=3\nRow2=-,-,H1\nNumJewels=1\nZovor0Image=img_greenIdle\nZovor0x=1\n", true,
         true, false, true, 1},
    };
    // The type is 1 for the two jewels without tile rows, 0 for the variation D jewel with them
    // and -1 in variation B. Hot spots are allowed just in the last level, the one with an "H1" on
    // its board.
    for (const Case& c : cases) {
        SetUpLevel(std::string("[L]\n") + c.text);
        EXPECT_EQ(c.varD, _board.varD) << c.text;
        EXPECT_EQ(c.grid, _board.floatingGridShow) << c.text;
        EXPECT_EQ(c.reached, _board.hotSpotsSucceededReached) << c.text;
        EXPECT_EQ(c.hotSpots, _board.hotSpotsAllowed) << c.text;
        ASSERT_EQ(1u, _board.floatingJewels.size()) << c.text;
        EXPECT_EQ(c.type, _board.floatingJewels[0]->type) << c.text;
        EXPECT_EQ("floatingZovor", Jewel(0)->GetName()) << c.text;
        EXPECT_TRUE(Jewel(0)->AllowDragging()) << c.text;
    }
}

TEST_F(SetUpTest, TilesAreLaidOutAroundTheJewelTile)
{
    SetUpLevel("[L]\nVariation=B\nNumRows=3\nRow2=-,-,B\nNumJewels=1\nZovor0NumRows=2\nZovor0Row0=G,-,G\n"
               "Zovor0Row1=-,-,J\nZovor0Pos=600,200\nZovor0Image=img_greenIdle\n");
    floatingZovor* jewel = _board.floatingJewels[0];
    EXPECT_EQ(std::make_pair(600, 200), Pos(jewel->zovorButton));
    ASSERT_EQ(2u, jewel->tileRows.size());
    floatingTile* first = jewel->tileRows[0]->tiles[0];
    floatingTile* own = jewel->tileRows[1]->tiles[2];
    // Tiles are placed relative to the "J" tile, which stands in row 1, column 2 and takes the
    // jewel's own position. The first tile is two columns left and one row up: 600 - 2 * 40 = 520
    // and 200 - 40 = 160.
    EXPECT_EQ(std::make_pair(520, 160), Pos(first->tileImage));
    EXPECT_EQ(std::make_pair(600, 200), Pos(own->tileImage));
    EXPECT_EQ(-80, first->offsetX);
    EXPECT_EQ(-40, first->offsetY);
    EXPECT_EQ(kTileJewel, own->code);
    // A "-" still gets a tile entry, so column indices in tileRows match the level text.
    EXPECT_EQ(kTileNone, jewel->tileRows[0]->tiles[1]->code);
    // Gaps are included in this loop: they too own an image, hidden and with the same picture as
    // the others.
    for (floatingTileArray* row : jewel->tileRows)
        for (floatingTile* tile : row->tiles) {
            EXPECT_FALSE(tile->tileImage->IsVisible());
            EXPECT_EQ("img_goldTileT", tile->tileImage->GetImageResourceKey());
        }
}

TEST_F(SetUpTest, HotSpotsArePushedOutWithTheirNeighbours)
{
    SetUpLevel("[L]\nVariation=C\nNumRows=5\nRow2=-,-,B,B,B,B\nRow3=-,-,B,H12,B,B\nRow4=-,-,B,B,B,B\n"
               "HotSpot2x=1\nHotSpot2y=0\nHotSpot2xA=2\nHotSpot2yA=-1\n");
    // The keys that apply to "H12" are those of HotSpot2. Its slide is one square right and none
    // down; the two Affect values say how many neighbours on each axis go along, the sign giving
    // the side.
    gSquare* spot = Square(1, 1);
    EXPECT_TRUE(spot->isHotSpot);
    EXPECT_EQ(1, spot->slideX);
    EXPECT_EQ(2, spot->slideXAffect);
    EXPECT_EQ(-1, spot->slideYAffect);
    EXPECT_TRUE(spot->vertical);
    EXPECT_TRUE(_board.hotSpotsAllowed);
    // The hot spot and the two squares right of it one square further; the
    // square above it has no vertical slide to take.
    EXPECT_EQ(std::make_pair(398, 180), Pos(spot->woodenTile));
    EXPECT_EQ(std::make_pair(398, 180), Pos(spot->hotSpotTile));
    EXPECT_EQ(std::make_pair(438, 180), Pos(Square(1, 2)->woodenTile));
    // Without the slide this square would be at 318 + 3 * 40 = 438; being the second neighbour to
    // the right, it is the last one the reach of 2 takes along.
    EXPECT_EQ(std::make_pair(478, 180), Pos(Square(1, 3)->woodenTile));
    EXPECT_EQ(std::make_pair(318, 180), Pos(Square(1, 0)->woodenTile));
    EXPECT_EQ(std::make_pair(358, 140), Pos(Square(0, 1)->woodenTile));
    // A hot spot shows its own picture outside variation D.
    EXPECT_TRUE(spot->hotSpotTile->IsVisible());
    EXPECT_FALSE(spot->woodenTile->IsVisible());
}

TEST_F(SetUpTest, SquaresShowTheirPieceOfTheBoardPicture)
{
    SetUpLevel("[L]\nVariation=A\nNumRows=4\nRow2=-,-,B,-,B\nRow3=-,-,B\n");
    // The picture is cut into 8 by 8 pieces, stored column by column: square (i, j) takes piece 8
    // * j + i. The square below the first one therefore has piece 1 and the square right of it
    // piece 8.
    ASSERT_EQ(64u, _board.gridTileImages.size());
    // Only squares count: square (0, 1) stands in picture column 1.
    EXPECT_EQ(_board.gridTileImages[0]->GetCanvas(), Square(0, 0)->woodenTile->GetImage()->GetCanvas());
    EXPECT_EQ(_board.gridTileImages[8]->GetCanvas(), Square(0, 1)->woodenTile->GetImage()->GetCanvas());
    EXPECT_EQ(_board.gridTileImages[1]->GetCanvas(), Square(1, 0)->woodenTile->GetImage()->GetCanvas());
    EXPECT_EQ(38, Square(0, 1)->woodenTile->GetW());

    // Piece 8a + b holds the picture's pixels from (40a, 40b), 38 square.
    Image grid("img_grid", false);
    Canvas* picture = grid.GetCanvas();
    // Piece 8 is one column to the right and 9 one step along both axes, so swapped axes would
    // show up. Piece 63 is the last, cut from (280, 280).
    for (int p : {0, 8, 9, 63}) {
        const int a = p / 8;
        const int b = p % 8;
        Canvas* piece = _board.gridTileImages[p]->GetCanvas();
        // Asserted before the pixels are read, since the loops go up to coordinate 37, the last
        // one inside a 38-pixel piece.
        ASSERT_EQ(38, piece->GetW());
        for (int y : {0, 17, 37})
            for (int x : {0, 20, 37}) {
                const Color want = picture->GetPixel(40 * a + x, 40 * b + y);
                const Color got = piece->GetPixel(x, y);
                EXPECT_EQ(want.GetR(), got.GetR()) << p << " " << x << "," << y;
                EXPECT_EQ(want.GetG(), got.GetG()) << p << " " << x << "," << y;
            }
    }
}

TEST_F(SetUpTest, HiddenLocationIsCentredOverTheBoardAndHidden)
{
    _host.levelNumber = 2;
    SetUpLevel("[L]\nVariation=A\nNumRows=3\nRow2=-,-,B,B,B\n");
    CastMemberImage* hidden = _board.hiddenLocationImage;
    ASSERT_NE(nullptr, hidden);
    EXPECT_EQ("hiddenloc_2", hidden->GetImageResourceKey());
    EXPECT_FALSE(hidden->IsVisible());
    // Half a square, 20 pixels, is counted per square across and per row down, so the middle for
    // three squares in one row is (360, 120).
    EXPECT_EQ(300 + 20 * 3 - hidden->GetW() / 2, hidden->GetX());
    EXPECT_EQ(100 + 20 * 1 - hidden->GetH() / 2, hidden->GetY());
}

TEST_F(SetUpTest, TheScarabMovesOnlyForAnotherLevel)
{
    _host.scarab = true;
    // Both levels go into one text so that SetUpGrid can switch between them by name. Each has
    // exactly one plain square, which leaves a single place for the scarab.
    Levels("[L]\nVariation=A\nNumRows=4\nRow2=-,-,G,B,G\nRow3=-,-,G,G,G\n[K]\nVariation=A\nNumRows=3\n"
           "Row2=-,-,B,G\n");
    _board.SetUpGrid("L");
    EXPECT_EQ(1, _host.scarabPlaced);
    // The one plain square of the board: (0, 1) at (358, 140).
    EXPECT_EQ(358 - 20, _host.scarabX);
    EXPECT_EQ(140 - 20, _host.scarabY);

    // Setting up the same level again must leave the count at 1; only the change to "K" raises it
    // to 2.
    _board.SetUpGrid("L");
    EXPECT_EQ(1, _host.scarabPlaced);
    _board.SetUpGrid("K");
    EXPECT_EQ(2, _host.scarabPlaced);
    EXPECT_EQ(318 - 20, _host.scarabX);
}

TEST_F(SetUpTest, ASecondSetUpReplacesEverySprite)
{
    const std::string level =
        "[L]\nVariation=B\nNumRows=3\nRow2=M,-,B,G,B,-,M\nNumJewels=1\n"
        "Zovor0NumRows=1\nZovor0Row0=J,G\nZovor0Image=img_greenIdle\nZovor0Pos=600,200\n";
    SetUpLevel(level);
    const int sprites = _scene.Size();
    // Kept for its address alone: after the second set-up it is looked up in the scene but not
    // dereferenced.
    CEJBButton* old = Jewel(0);
    _board.SetUpGrid("L");
    Frame(10);
    // An equal count shows that no sprite of the first set-up stayed behind and none is missing
    // from the second.
    EXPECT_EQ(sprites, _scene.Size());
    EXPECT_FALSE(_scene.Contains(old));
    EXPECT_EQ(1u, _board.floatingJewels.size());
    EXPECT_EQ(2u, _board.inLayedJewels.size());
}

TEST_F(SetUpTest, MalformedLevelsStayInRange)
{
    struct Case {
        const char* name;
        const char* text;
        size_t rows;
        size_t squares; // in all rows
    } cases[] = {
        {"no variation", "NumRows=3\nRow2=-,-,B\n", 0, 0},
        {"squares of rows 0 and 1 have no board row", "Variation=A\nNumRows=3\nRow0=B,B\nRow1=B,B,B,B\n", 1,
         0},
        {"a gap between board rows", "Variation=A\nNumRows=5\nRow2=-,-,B\nRow3=-\nRow4=-,-,B,B\n", 2, 1},
        {"a row without a third cell", "Variation=A\nNumRows=4\nRow2=-,-,B\nRow3=B,B\n", 1, 1},
        {"squares past 8 by 8",
         "Variation=A\nNumRows=12\nRow2=-,-,B,B,B,B,B,B,B,B,B,B\nRow3=-,-,B\nRow4=-,-,B\nRow5=-,-,B\nRow6=-,-"
         ",B\n"
         "Row7=-,-,B\nRow8=-,-,B\nRow9=-,-,B\nRow10=-,-,B\nRow11=-,-,B\n",
         10, 19},
        {"hot-spot neighbours off the board",
         "Variation=C\nNumRows=3\nRow2=-,-,H1,B\nHotSpot1x=-1\nHotSpot1xA=-5\nHotSpot1yA=9\n", 1, 2},
        {"hot spots without keys", "Variation=D\nNumRows=3\nRow2=-,-,H1,H2,H3\n", 1, 3},
    };
    for (const Case& c : cases) {
        // A level row with a third cell adds a board row even when its squares find no place. In
        // the gap case Row2 and Row4 make two board rows, but the two squares of Row4 are not
        // kept, so one square remains. The oversized level keeps 10 squares in its first row and
        // one in each of the nine others, 19 in all.
        SetUpLevel(std::string("[L]\n") + c.text);
        EXPECT_EQ(c.rows, _board.zovorGrid->rows.size()) << c.name;
        size_t squares = 0;
        for (gSquareRow* row : _board.zovorGrid->rows)
            squares += row->squares.size();
        EXPECT_EQ(c.squares, squares) << c.name;
        // The starting amounts need one row per board row, because recounts index both with the
        // same i.
        EXPECT_EQ(_board.zovorGrid->rows.size(), _board.startGoldAmounts.size()) << c.name;
        // An empty board is never taken for a solved one.
        EXPECT_TRUE(_host.solved.empty()) << c.name;
        // Lets frames pass on the odd board too, so that drawing and updates meet its empty or
        // short rows.
        Run(100);
    }
    // Squares past the eighth of a row keep their wooden picture.
    SetUpLevel(std::string("[L]\n") + cases[4].text);
    // Square (0, 7) takes piece 8 * 7 = 56. The next two squares would need pieces 64 and 72, past
    // the 64 that exist.
    EXPECT_EQ(_board.gridTileImages[56]->GetCanvas(), Square(0, 7)->woodenTile->GetImage()->GetCanvas());
    for (int j : {8, 9}) {
        EXPECT_NE(nullptr, Square(0, j)->woodenTile->GetImage()->GetImageResource()) << j;
        EXPECT_EQ("img_woodenTile", Square(0, j)->woodenTile->GetImageResourceKey()) << j;
    }
}

TEST_F(SetUpTest, NoLevelFileLeavesAnEmptyBoard)
{
    // Called without any level text. The grid must still be an object with no rows, as callers
    // read through it.
    _board.SetUpGrid("L");
    ASSERT_NE(nullptr, _board.zovorGrid);
    EXPECT_TRUE(_board.zovorGrid->rows.empty());
    EXPECT_TRUE(_host.solved.empty());
}

} // namespace
