// The saved Early Zovor Board: [EarlyZovorBoard] written and read with its
// flags, board, floating and in-laid jewels, the numbers a file leaves out,
// and getters that stay inside whatever grid a cut or edited file left.

#include "state/EJB_GameStateData.h"

#include <gtest/gtest.h>

#include <string>

#include "game/state/StateTestSupport.h"

namespace {

// Used to look up keys in a save. The texts given to SaveWith spell the section name out
// themselves, so a change of name has to be made in both places.
const char* kSection = "EarlyZovorBoard";

class JewelBoardTest : public statetest::StateTest {
protected:
    // Builds rows of unequal length (three squares, then one), two floating jewels and two in-laid
    // ones. AddZovor is overloaded: the long argument list adds a floating jewel, and the
    // three-argument form adds an in-laid one from column, row and on.
    void FillPuzzle(EJB_GameStateData& board)
    {
        board.EJBhotSpotsAllowed = true;
        board.EJBoriginal8x8 = true;
        board.EJB_nextScreenButtonIndex = 3;
        board.EJBendGameASAP = true;
        board.AddRow();
        // The arguments are gold amount, correct, hot spot, occupied, slideX, slideXAffect,
        // slideY, slideYAffect, vertical and then the jewel number, which may be left out. The
        // four slide values differ, so two swapped keys would show when the board is read back.
        board.AddSquare(3, true, false, true, 1, 2, -3, 4, true, 1);
        board.AddSquare(0, false, true, false, 0, 0, 0, 0, false); // no jewel on it: -1
        board.AddSquare(2, false, false, true, 0, 0, 0, 0, false, 2);
        board.AddRow();
        board.AddSquare(1, false, false, false, 5, 6, 7, 8, false, -1);
        // In order: home x and y, snapped, jewel number, slideX, slideY, the two images,
        // tilesVisible, type, vertical, and the current x and y. The home and current places
        // differ, so mixing them up would be noticed.
        board.AddZovor(10, 20, true, 2, 1, -1, "img_shape_L", "img_shape_L_red", true, 4, false, 300, 310);
        // The jewel number is 0 on purpose, since a stored 0 does not come back as 0.
        board.AddZovor(40, 50, false, 0, 0, 0, "img_shape_T", "", false, 0, true, 40, 50);
        board.AddZovor(0, 5, true);
        board.AddZovor(7, 0, false);
    }
    EJB_GameStateData _board;
};

} // namespace

TEST_F(JewelBoardTest, APuzzleComesBackAsItWas)
{
    FillPuzzle(_board);
    _board.status = 2;
    auto save = OpenSave();
    _board.WriteToConfig(save.get());
    auto loaded = Reopen(std::move(save));

    EJB_GameStateData read;
    // The saved board had status 2 and this one starts with 3. The 0 expected after reading is
    // neither, so a read resets the status and does not restore it.
    read.status = 3;
    read.ReadFromConfig(loaded.get());
    EXPECT_EQ(0, read.status);
    EXPECT_TRUE(read.EJBhotSpotsAllowed);
    EXPECT_FALSE(read.EJBvarD);
    EXPECT_TRUE(read.EJBoriginal8x8);
    EXPECT_FALSE(read.EJBfloatingGridShow);
    EXPECT_EQ(3, read.EJB_nextScreenButtonIndex);
    EXPECT_FALSE(read.EJBcanEndGame);
    EXPECT_TRUE(read.EJBendGameASAP);
    EXPECT_FALSE(read.EJBhotSpotsSucceededReached);

    // The row count must hold before the direct indexing into zovorGrid further down, so a failure
    // here ends the test.
    ASSERT_EQ(2, read.NumRows());
    EXPECT_EQ(3, read.NumColumns(0));
    EXPECT_EQ(1, read.NumColumns(1));
    EXPECT_EQ(3, read.getgoldAmount(0, 0));
    EXPECT_TRUE(read.getisCorrect(0, 0));
    EXPECT_FALSE(read.getisHotSpot(0, 0));
    EXPECT_TRUE(read.getisOccupied(0, 0));
    EXPECT_EQ(1, read.getslideX(0, 0));
    EXPECT_EQ(2, read.getslideXAffect(0, 0));
    EXPECT_EQ(-3, read.getslideY(0, 0));
    EXPECT_EQ(4, read.getslideYAffect(0, 0));
    EXPECT_TRUE(read.getvertical(0, 0));
    EXPECT_TRUE(read.getisHotSpot(0, 1));
    // The second row's one square was added with 5, 6, 7, 8 as its slide values; its last one
    // coming back proves that the row number is part of the key.
    EXPECT_EQ(8, read.getslideYAffect(1, 0));
    EXPECT_EQ(1, read.zovorGrid->rows[0].squares[0].zovorID);
    EXPECT_EQ(-1, read.zovorGrid->rows[0].squares[1].zovorID) << "a stored -1 stays -1";
    EXPECT_EQ(2, read.zovorGrid->rows[0].squares[2].zovorID);

    ASSERT_EQ(2u, read.floatingJewels.size());
    const EJB_floatingZovor& first = read.floatingJewels[0];
    EXPECT_EQ(10, first.homeX);
    EXPECT_EQ(20, first.homeY);
    EXPECT_TRUE(first.isSnapped);
    EXPECT_EQ(2, first.zovorID);
    EXPECT_EQ(1, first.slideX);
    EXPECT_EQ(-1, first.slideY);
    EXPECT_EQ("img_shape_L", first.theImage);
    EXPECT_EQ("img_shape_L_red", first.theImageRed);
    EXPECT_TRUE(first.tilesVisible);
    EXPECT_EQ(4, first.type);
    EXPECT_FALSE(first.vertical);
    EXPECT_EQ(300, first.x);
    EXPECT_EQ(310, first.y);
    EXPECT_EQ(-1, read.floatingJewels[1].zovorID) << "a stored 0 reads as no number";
    EXPECT_EQ("", read.floatingJewels[1].theImageRed);
    EXPECT_TRUE(read.floatingJewels[1].vertical);

    ASSERT_EQ(2u, read.inLayedJewels.size());
    EXPECT_EQ(0, read.inLayedJewels[0].col);
    EXPECT_EQ(5, read.inLayedJewels[0].row);
    EXPECT_TRUE(read.inLayedJewels[0].on);
    EXPECT_EQ(7, read.inLayedJewels[1].col);
    EXPECT_FALSE(read.inLayedJewels[1].on);
}

TEST_F(JewelBoardTest, AnEmptyPuzzleWritesItsFlagsAndTwoZeroCounts)
{
    _board.EJBvarD = true;
    auto save = OpenSave();
    _board.WriteToConfig(save.get());
    // The list is compared whole, so it also shows what is left out: without a grid there is no
    // ZovorGridRowCount, and neither status nor timeLimit is written.
    EXPECT_EQ(
        (std::vector<std::string>{"EJB_nextScreenButtonIndex", "EJBcanEndGame", "EJBendGameASAP",
                                  "EJBfloatingGridShow", "EJBhotSpotsAllowed", "EJBhotSpotsSucceededReached",
                                  "EJBoriginal8x8", "EJBvarD", "NumFloatingJewels", "NumInLayedJewels"}),
        Keys(*save, kSection));
    EXPECT_EQ("0", save->Value(kSection, "NumFloatingJewels", "").Text());
    EXPECT_EQ("True", save->Value(kSection, "EJBvarD", "").Text());
    // Read from the same open save, without Reopen. The missing row count must leave the board
    // with no grid at all, not with a grid of zero rows.
    EJB_GameStateData read;
    read.ReadFromConfig(save.get());
    EXPECT_FALSE(read.HasGrid());
    EXPECT_TRUE(read.EJBvarD);
}

TEST_F(JewelBoardTest, NumbersTheFileLeavesOutTakeTheirReadDefaults)
{
    // Three columns are declared: one stores -1, one stores 0 and one has no key. The two kinds of
    // jewel fall back differently: a square without a usable number gets -999, a floating jewel
    // gets -1.
    auto save = SaveWith("[EarlyZovorBoard]\nZovorGridRowCount=1\nGridRow0NumColumns=3\n"
                         "GridRow0Column0jewelID=-1\nGridRow0Column1jewelID=0\n"
                         "NumFloatingJewels=2\nFloatingZovor0jewelID=0\nFloatingZovor1jewelID=5\n"
                         "FloatingZovor1type=3\nEJBcanEndGame=true\n");
    _board.ReadFromConfig(save.get());
    ASSERT_EQ(3, _board.NumColumns(0));
    EXPECT_EQ(-1, _board.zovorGrid->rows[0].squares[0].zovorID);
    EXPECT_EQ(-999, _board.zovorGrid->rows[0].squares[1].zovorID) << "a stored 0";
    EXPECT_EQ(-999, _board.zovorGrid->rows[0].squares[2].zovorID) << "a missing key";
    ASSERT_EQ(2u, _board.floatingJewels.size());
    EXPECT_EQ(-1, _board.floatingJewels[0].zovorID);
    EXPECT_EQ(0, _board.floatingJewels[0].type) << "a missing type reads 0, not the -1 of a new jewel";
    EXPECT_EQ(5, _board.floatingJewels[1].zovorID);
    EXPECT_EQ(3, _board.floatingJewels[1].type);
    // The file says "true" in lower case, which does not count as set.
    EXPECT_FALSE(_board.EJBcanEndGame) << "only the exact word True";
    EXPECT_TRUE(_board.inLayedJewels.empty());
}

TEST_F(JewelBoardTest, ASmallerPuzzleLeavesNoKeyOfTheLargerOne)
{
    // Eight jewels are written first and then six into the same save, so the second write has to
    // delete the keys numbered 6 and 7 that it no longer uses.
    for (int k = 0; k < 8; ++k)
        _board.AddZovor(k, k, false, k + 1, 0, 0, "img", "img_red", false, 1, false, 0, 0);
    auto save = OpenSave();
    _board.WriteToConfig(save.get());
    _board.ClearZovorGrid();
    for (int k = 0; k < 6; ++k)
        _board.AddZovor(k, k, true, k + 1, 0, 0, "img", "img_red", false, 1, false, 0, 0);
    _board.WriteToConfig(save.get());
    auto loaded = Reopen(std::move(save));
    // The count read back would be 6 even if old keys stayed behind, so the leftover keys are
    // looked for by name.
    EXPECT_FALSE(HasKey(*loaded, kSection, "FloatingZovor6x"));
    EXPECT_FALSE(HasKey(*loaded, kSection, "FloatingZovor7theImage"));
    EJB_GameStateData read;
    read.ReadFromConfig(loaded.get());
    EXPECT_EQ(6u, read.floatingJewels.size());
}

TEST_F(JewelBoardTest, ClearingTheBoardKeepsTheFlags)
{
    FillPuzzle(_board);
    _board.status = 2;
    // The time limit is not among the saved keys, so its survival is checked in memory.
    _board.timeLimit = 90000;
    _board.ClearZovorGrid();
    EXPECT_FALSE(_board.HasGrid());
    EXPECT_TRUE(_board.floatingJewels.empty());
    EXPECT_TRUE(_board.inLayedJewels.empty());
    EXPECT_TRUE(_board.EJBhotSpotsAllowed);
    EXPECT_EQ(3, _board.EJB_nextScreenButtonIndex);
    EXPECT_EQ(2, _board.status);
    EXPECT_EQ(90000, _board.timeLimit);
    // The flags must also reach the file after clearing, not just remain in the object.
    auto save = OpenSave();
    _board.WriteToConfig(save.get());
    EXPECT_EQ("True", save->Value(kSection, "EJBhotSpotsAllowed", "").Text());
    EXPECT_EQ("3", save->Value(kSection, "EJB_nextScreenButtonIndex", "").Text());
}

TEST_F(JewelBoardTest, GettersStayInsideWhatACutFileLeft)
{
    // Two rows are declared but only row 0 states its columns. Row 1 still exists and has 0
    // columns, so NumRows alone does not tell that a square can be read.
    auto save = SaveWith("[EarlyZovorBoard]\nZovorGridRowCount=2\nGridRow0NumColumns=2\n"
                         "GridRow0Column0goldAmount=5\nGridRow0Column1vertical=True\n");
    _board.ReadFromConfig(save.get());
    EXPECT_EQ(2, _board.NumRows());
    EXPECT_EQ(0, _board.NumColumns(1));
    EXPECT_EQ(5, _board.getgoldAmount(0, 0));
    EXPECT_TRUE(_board.getvertical(0, 1));
    // Pairs of row and column: past the last column, in the empty row, past the last row, then a
    // negative row and a negative column. The getters must answer 0 or false for each of them
    // without touching the vectors.
    const int outside[][2] = {{0, 2}, {1, 0}, {2, 0}, {-1, 0}, {0, -1}};
    for (const auto& at : outside) {
        SCOPED_TRACE(std::to_string(at[0]) + "," + std::to_string(at[1]));
        EXPECT_EQ(0, _board.getgoldAmount(at[0], at[1]));
        EXPECT_EQ(0, _board.getslideX(at[0], at[1]));
        EXPECT_FALSE(_board.getisOccupied(at[0], at[1]));
        EXPECT_FALSE(_board.getvertical(at[0], at[1]));
    }
    // A board that was never filled has no grid object at all, which is a different case from an
    // index outside an existing grid.
    EJB_GameStateData empty;
    EXPECT_EQ(0, empty.getslideYAffect(0, 0));
    EXPECT_FALSE(empty.getisCorrect(0, 0));

    empty.AddSquare(1, false, false, false, 0, 0, 0, 0, false);
    EXPECT_EQ(1, empty.NumRows()) << "a square added before any row starts the first row";
    EXPECT_EQ(1, empty.getgoldAmount(0, 0));
}

TEST_F(JewelBoardTest, UnbelievableCountsReadTheSectionAsAbsent)
{
    // Each text spoils one count: 1001 columns, 2000 floating jewels, and an in-laid count too
    // large for a 32-bit int. One bad count is enough to discard the whole section, flags
    // included.
    for (const char* count : {"ZovorGridRowCount=1\nGridRow0NumColumns=1001", "NumFloatingJewels=2000",
                              "NumInLayedJewels=99999999999"}) {
        SCOPED_TRACE(count);
        // Created before the read, so that Since() covers the message logged in this pass.
        statetest::LogWatch log;
        // The board is filled first so that old content would show. An index of 3 afterwards would
        // mean that the read left the board alone, and 4 that it kept the file's entries; 0 shows
        // a full reset.
        FillPuzzle(_board);
        // The save is a temporary that lives until the end of this statement, so the raw pointer
        // is valid during the call and must not be kept after it.
        _board.ReadFromConfig(
            SaveWith(std::string("[EarlyZovorBoard]\nEJBvarD=True\nEJB_nextScreenButtonIndex=4\n") + count +
                     "\n")
                .get());
        EXPECT_FALSE(_board.HasGrid());
        EXPECT_TRUE(_board.floatingJewels.empty());
        EXPECT_TRUE(_board.inLayedJewels.empty());
        EXPECT_FALSE(_board.EJBvarD);
        EXPECT_FALSE(_board.EJBhotSpotsAllowed);
        EXPECT_EQ(0, _board.EJB_nextScreenButtonIndex);
        EXPECT_NE(std::string::npos, log.Since().find("reads as absent"));
    }
}
