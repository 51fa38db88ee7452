// The saved match-3 board: [Zelmora] written and read square by square,
// jewels only where the board keeps them, exact switch words, and getters
// that stay inside whatever grid a cut or edited file left.

#include "state/MTF_GameStateData.h"

#include <gtest/gtest.h>

#include <string>

#include "game/state/StateTestSupport.h"

namespace {

// Checks that a match-3 board survives the trip through its section of the save file, and that
// reading believes no more than the file can back up. Some tests build a board with AddRow and
// AddSquare, write it with WriteToConfig, then look at single keys or load them into a second
// board. Others start from section text written by hand and go straight to ReadFromConfig. Squares
// are addressed by row and column, both counted from 0. The fixture gives each test a new folder
// and a new board, so nothing carries over.
const char* kSection = "Zelmora";

class MatchBoardTest : public statetest::StateTest {
protected:
    // Three rows of different lengths: a full row, a short one, an empty one.
    void FillBoard(MTF_GameStateData& board)
    {
        board.AddRow();
        // The flags run: gold, has a jewel, enabled, totally buried, buried. The longer form adds
        // three flags of the jewel, with isAssigned in the middle, and then its type. Swapping two
        // flags still compiles, so the order needs care.
        board.AddSquare(true, true, true, false, false, true, false, true, 1003); // jewel
        board.AddSquare(false, false, true, true, true);                          // buried, empty
        board.AddSquare(false, true, false, false, false, true, true, true,
                        1001); // jewel on a disabled square
        board.AddSquare(true, true, true, true, false, false, true, false, 1000);
        board.AddRow();
        board.AddSquare(false, true, true, false, true, false, false, false, 1005);
        // The last row gets no squares; it must come back as a row of 0 columns and not disappear.
        board.AddRow();
    }
    MTF_GameStateData _board;
};

} // namespace

TEST_F(MatchBoardTest, ABoardWithRowsOfDifferentLengthsComesBackAsItWas)
{
    FillBoard(_board);
    _board.status = 2;
    _board.timeLimit = 300000;
    auto save = OpenSave();
    _board.WriteToConfig(save.get());
    auto loaded = Reopen(std::move(save));

    MTF_GameStateData read;
    // 3 differs from the 2 on the written board, so the 0 expected below shows that reading resets
    // the field: it neither keeps the old value nor takes one from the file.
    read.status = 3;
    read.ReadFromConfig(loaded.get());
    EXPECT_EQ(0, read.status) << "status is not part of the file";
    ASSERT_EQ(3, read.NumRows());
    EXPECT_EQ(4, read.NumColumns(0));
    EXPECT_EQ(1, read.NumColumns(1));
    EXPECT_EQ(0, read.NumColumns(2));

    EXPECT_TRUE(read.getisGold(0, 0));
    EXPECT_TRUE(read.gethasZovor(0, 0));
    EXPECT_TRUE(read.getisEnabled(0, 0));
    EXPECT_TRUE(read.getisInPlace(0, 0));
    EXPECT_FALSE(read.getisAssigned(0, 0));
    EXPECT_TRUE(read.getisWaiting(0, 0));
    EXPECT_EQ(1003, read.gettype(0, 0));

    EXPECT_TRUE(read.getisBuried(0, 1));
    EXPECT_TRUE(read.getisTotalBuried(0, 1));
    EXPECT_FALSE(read.gethasZovor(0, 1));
    EXPECT_EQ(0, read.gettype(0, 1));

    EXPECT_TRUE(read.getisAssigned(0, 3));
    EXPECT_EQ(1000, read.gettype(0, 3));
    EXPECT_TRUE(read.getisBuried(1, 0));
    EXPECT_EQ(1005, read.gettype(1, 0));
}

TEST_F(MatchBoardTest, JewelKeysAreWrittenOnlyForEnabledSquaresWithAJewel)
{
    FillBoard(_board);
    auto save = OpenSave();
    _board.WriteToConfig(save.get());
    struct Case {
        const char* square;
        bool jewelKeys;
    };
    // The jewel keys need both conditions. Column 1 of row 0 is enabled but has no jewel, column 2
    // has a jewel but is disabled, and both lack the four keys. The five flags of the square
    // itself are there in every case.
    const Case cases[] = {{"GridRow0Column0", true},
                          {"GridRow0Column1", false},
                          {"GridRow0Column2", false},
                          {"GridRow0Column3", true},
                          {"GridRow1Column0", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.square);
        const std::string square = c.square;
        for (const char* flag : {"hasZovor", "isBuried", "isEnabled", "isGold", "isTotalBuried"})
            EXPECT_TRUE(HasKey(*save, kSection, square + flag)) << flag;
        for (const char* key : {"JewelisAssigned", "JewelisInPlace", "JewelisWaiting", "Jeweltype"})
            EXPECT_EQ(c.jewelKeys, HasKey(*save, kSection, square + key)) << key;
    }
    EXPECT_EQ("3", save->Value(kSection, "ZovorGridRowCount", "").Text());
    EXPECT_EQ("0", save->Value(kSection, "GridRow2NumColumns", "").Text());
    EXPECT_EQ("True", save->Value(kSection, "GridRow0Column0hasZovor", "").Text());
    EXPECT_EQ("False", save->Value(kSection, "GridRow0Column1hasZovor", "").Text());

    // The jewel of the disabled square was not stored: it reads back as new.
    MTF_GameStateData read;
    read.ReadFromConfig(save.get());
    // hasZovor belongs to the square's own flags, so it survives as true, while the three true
    // jewel flags and the type 1001 from FillBoard are lost.
    EXPECT_TRUE(read.gethasZovor(0, 2));
    EXPECT_FALSE(read.getisInPlace(0, 2));
    EXPECT_FALSE(read.getisAssigned(0, 2));
    EXPECT_FALSE(read.getisWaiting(0, 2));
    EXPECT_EQ(0, read.gettype(0, 2));
}

TEST_F(MatchBoardTest, OnlyTheExactWordTrueIsTrue)
{
    struct Case {
        const char* word;
        bool on;
    };
    const Case cases[] = {{"True", true}, {"true", false},  {"TRUE", false}, {"Yes", false},
                          {"1", false},   {"True ", false}, {"", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        // hasZovor has to be True here: on a square without a jewel the JewelisWaiting key is
        // ignored, and the second check would get false for every word.
        auto save = SaveWith(std::string("[Zelmora]\nZovorGridRowCount=1\nGridRow0NumColumns=1\n"
                                         "GridRow0Column0hasZovor=True\nGridRow0Column0isEnabled=True\n"
                                         "GridRow0Column0isGold=") +
                             c.word + "\nGridRow0Column0JewelisWaiting=" + c.word + "\n");
        MTF_GameStateData read;
        read.ReadFromConfig(save.get());
        EXPECT_EQ(c.on, read.getisGold(0, 0));
        EXPECT_EQ(c.on, read.getisWaiting(0, 0));
    }
}

TEST_F(MatchBoardTest, ASquareWithoutJewelIgnoresJewelKeysOfAnEditedFile)
{
    // The row count 1.9 is cut to 1, not rounded to 2.
    auto save = SaveWith("[Zelmora]\nZovorGridRowCount=1.9\nGridRow0NumColumns=1\n"
                         "GridRow0Column0hasZovor=False\nGridRow0Column0isEnabled=True\n"
                         "GridRow0Column0JewelisInPlace=True\nGridRow0Column0Jeweltype=1004\n");
    _board.ReadFromConfig(save.get());
    ASSERT_EQ(1, _board.NumRows());
    EXPECT_FALSE(_board.gethasZovor(0, 0));
    EXPECT_FALSE(_board.getisInPlace(0, 0));
    EXPECT_EQ(0, _board.gettype(0, 0));
}

TEST_F(MatchBoardTest, WithoutAGridTheSectionIsLeftOutAndStaleKeysGo)
{
    // Each of these 64 squares is enabled and holds a jewel, so it writes 5 + 4 keys. With one row
    // count and 8 column counts the section holds 1 + 8 + 64 * 9 = 585 keys before the smaller
    // board is written over it.
    for (int i = 0; i < 8; ++i) {
        _board.AddRow();
        for (int j = 0; j < 8; ++j)
            _board.AddSquare(false, true, true, false, false, false, false, false, 1000 + j);
    }
    auto save = OpenSave();
    _board.WriteToConfig(save.get());
    // AddRow appends, so without this call the six new rows would follow the eight old ones and
    // the board would have 14.
    _board.ClearZovorGrid();
    for (int i = 0; i < 6; ++i) {
        _board.AddRow();
        _board.AddSquare(false, false, true, false, false);
    }
    _board.WriteToConfig(save.get());
    auto loaded = Reopen(std::move(save));
    // One row count, six column counts and five flags for each of six squares without a jewel make
    // 37 keys. A higher number would mean that keys of the earlier write stayed behind.
    EXPECT_EQ(1u + 6u + 6u * 5u, Keys(*loaded, kSection).size()) << "no key of the 8-row board is left";
    MTF_GameStateData read;
    read.ReadFromConfig(loaded.get());
    EXPECT_EQ(6, read.NumRows());

    _board.ClearZovorGrid();
    EXPECT_FALSE(_board.HasGrid());
    // The file still holds the 37 keys at this point, so the write has to remove them and not
    // merely add nothing.
    _board.WriteToConfig(loaded.get());
    EXPECT_TRUE(Keys(*loaded, kSection).empty());
    // The reading board still has its six rows from the earlier load; a missing section must clear
    // them.
    read.ReadFromConfig(loaded.get());
    EXPECT_FALSE(read.HasGrid());
}

TEST_F(MatchBoardTest, GettersStayInsideWhatACutFileLeft)
{
    // The file promises three rows of four but holds the keys of one square.
    auto save = SaveWith("[Zelmora]\nZovorGridRowCount=3\nGridRow0NumColumns=1\n"
                         "GridRow0Column0hasZovor=True\nGridRow0Column0isEnabled=True\n"
                         "GridRow0Column0Jeweltype=1002\nGridRow1NumColumns=-4\n");
    // Row 0 declares one square. The -4 of row 1 and the missing count of row 2 both become 0
    // columns, yet the two rows still count, so NumRows is 3.
    _board.ReadFromConfig(save.get());
    EXPECT_EQ(3, _board.NumRows());
    EXPECT_EQ(1, _board.NumColumns(0));
    EXPECT_EQ(0, _board.NumColumns(1));
    EXPECT_EQ(0, _board.NumColumns(2));
    EXPECT_EQ(1002, _board.gettype(0, 0));
    // The pairs cover a column just past a filled row, a row without columns, a row just past the
    // last one, negative indexes on either side, and values far out of range.
    const int outside[][2] = {{0, 1}, {1, 0}, {3, 0}, {-1, 0}, {0, -1}, {2, 7}, {100000, 100000}};
    for (const auto& at : outside) {
        SCOPED_TRACE(std::to_string(at[0]) + "," + std::to_string(at[1]));
        EXPECT_FALSE(_board.gethasZovor(at[0], at[1]));
        EXPECT_FALSE(_board.getisEnabled(at[0], at[1]));
        EXPECT_FALSE(_board.getisAssigned(at[0], at[1]));
        EXPECT_EQ(0, _board.gettype(at[0], at[1]));
    }
    MTF_GameStateData empty;
    EXPECT_FALSE(empty.getisGold(0, 0));
    EXPECT_EQ(0, empty.gettype(0, 0));
    EXPECT_EQ(0, empty.NumColumns(0));
}

TEST_F(MatchBoardTest, ASquareAddedBeforeAnyRowStartsTheFirstRow)
{
    // No AddRow comes first, so this call has to create row 0 itself. The next call must join that
    // row and not start another.
    _board.AddSquare(true, false, true, false, false);
    _board.AddSquare(false, true, true, false, false, false, false, false, 1007);
    ASSERT_EQ(1, _board.NumRows());
    EXPECT_EQ(2, _board.NumColumns(0));
    EXPECT_TRUE(_board.getisGold(0, 0));
    EXPECT_EQ(1007, _board.gettype(0, 1));
}

TEST_F(MatchBoardTest, UnbelievableCountsLeaveNoGrid)
{
    // The second text has a believable first row. The count in row 1 must still discard the whole
    // grid, not just that row.
    for (const char* text :
         {"[Zelmora]\nZovorGridRowCount=5000\n",
          "[Zelmora]\nZovorGridRowCount=2\nGridRow0NumColumns=3\nGridRow1NumColumns=99999999\n"}) {
        SCOPED_TRACE(text);
        statetest::LogWatch log;
        MTF_GameStateData read;
        // Gives the board a row of its own, which a refused read must not leave standing.
        read.AddRow();
        read.ReadFromConfig(SaveWith(text).get());
        EXPECT_FALSE(read.HasGrid());
        EXPECT_NE(std::string::npos, log.Since().find("reads as absent"));
    }
}
