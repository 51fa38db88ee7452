// The level format and the building of a board: rows of cells, geometry,
// jewel types, skill squares, the clock top-up, the journal page and the
// completion test of updateZovorGrid.
#include <memory>

#include "foundation/ConfigFile.h"
#include "game/screens/match3/Match3TestHost.h"
#include "screens/match3/Match3Level.h"
#include "TestSupport.h"

using namespace match3test;

namespace {

// Runs small made-up level sections through ParseLevelRow, SetUpGrid and updateZovorGrid, then
// reads the result from the board and from what the test host recorded. The fixture writes the
// text below to a temporary folder, and its SetUp with a level name builds that one section on the
// shared host. The last tests use no config: BuildBoard draws the squares and jewels from strings,
// where a capital letter is a plain square, a small one a gold square, '-' a disabled one and '.'
// a missing jewel.
const char* kLevels = R"([Animation]
ZovorSwapSpeed=250
ZovorDisappearTime=40
TurnToGoldTileTime=30
dustAnimTime=50
buriedExplodeTime=45
shimmerAnimTime=60
shimmerAnimCount=3
shimmerAnimEndLoopDelay=400
selectionMarkerLoopTime=80
initialHintTimer=10
hintTimer=5
ZovorDropVelocity=7

[Big]
NumRows=8
Row0=W,W,W,W,W,W,W,W,W,W
Row1=W,W,W,W,W,W,W,W,W,W
Row2=W,W,W,W,W,W,W,W,W,W
Row3=W,W,W,W,W,W,W,W,W,W
Row4=W,W,W,W,W,W,W,W,W,W
Row5=W,W,W,W,W,W,W,W,W,W
Row6=B,W,W,W,W,W,W,W,W,W
Row7=W,W,W,W,W,W,-,W,W,W
BoardBacking=img_m3backing
BoardBackingPos=120,40

[Skipped]
NumRows=1
Row0=W,W,X,W

[Holes]
NumRows=2
Row0=W,W,W
Row1=-,W,-

[EmptyFirst]
NumRows=2
Row1=W,W,W

[Types]
NumZovorTypes=2
ZovorType0=ZOVOR_RED
ZovorType1=ZOVOR_MASK
MaxGoldCoins=2
StartWithGoldCoins=true
NumRows=1
Row0=W,W,W

[NoTypes]
NumZovorTypes=2
ZovorType0=ZOVOR_ruby
ZovorType1=RED
StartWithGoldCoins=True
NumRows=1
Row0=W,W,W

[Skill]
NumRows=2
Row0=B,W,W,W,W,W
Row1=W,W,W,W,W,W
)";

class Match3LevelTest : public Match3RulesTest {
protected:
    void SetUp() override
    {
        Match3RulesTest::SetUp();
        // Both calls come before the file is opened: the level text is written in the clear, so it
        // has to be read with encryption off.
        ConfigFile::DeleteGlobalConfigs();
        ConfigFile::TurnEncryption(false);
        testsupport::WriteFile(_dir.File("zelmora.cfg"), kLevels);
        _config.reset(new ConfigFile(_dir.File("zelmora.cfg"), false, true, false, true));
    }
    void TearDown() override
    {
        // The config is released first, while its folder and the base fixture's state still exist.
        _config.reset();
        Match3RulesTest::TearDown();
    }
    // A test may call this several times; the new board replaces the old one on the same host.
    // Host values such as clockMs and lastRecord are read during the build, so a test sets them
    // before the call.
    void SetUp(const std::string& level, int skill = 0)
    {
        SetUpGrid(host.board, host, *_config, level, skill, true);
    }
    int Enabled(int row)
    {
        int n = 0;
        for (const Match3Square* s : host.board.squareGrid->rows[static_cast<size_t>(row)]->squares)
            n += s->isEnabled ? 1 : 0;
        return n;
    }

    testsupport::TempUserFolder _user;
    testsupport::TempDir _dir;
    std::unique_ptr<ConfigFile> _config; // owned
};

// Pieces must match exactly: " W", "w" and "W " are all dropped like X, so that row has no cells.
// Only '-' keeps a column without a usable square, as cell 0.
TEST(Match3LevelRow, CellsAreCutAtCommasAndUnknownPiecesTakeNoColumn)
{
    struct Case {
        const char* text;
        std::vector<int> cells;
    } cases[] = {
        {"W,W,X,W", {1, 1, 1}},
        {"-,W,-", {0, 1, 0}},
        {"W,B,E", {1, 2, 3}},
        {"W,,B", {1, 2}},
        {" W,w,W ", {}},
        {"", {}},
        {"E", {3}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseLevelRow(c.text).cells, c.cells) << c.text;
}

TEST_F(Match3LevelTest, TenByEightBoardIsCentredWithItsJournalPageAndBacking)
{
    SetUp("Big");
    ASSERT_EQ(RowCount(host.board.squareGrid), 8);
    // Squares are 40 apart and the board is centred on (475, 300): 475 - 10 x 40 / 2 = 275 and 300
    // - 8 x 40 / 2 = 140.
    EXPECT_EQ(At(0, 0)->x, 275);
    EXPECT_EQ(At(0, 0)->y, 140);
    EXPECT_EQ(At(7, 9)->x, 275 + 360);
    EXPECT_EQ(At(7, 9)->y, 140 + 280);
    EXPECT_EQ(host.journalX, 348);
    // The page lies 120 above the middle of the rows: 140 + 160 - 120 = 180.
    EXPECT_EQ(host.journalY, 180);
    EXPECT_EQ(host.journalKey, "journal_2");
    EXPECT_EQ(host.backingKey, "img_m3backing");
    EXPECT_EQ(host.backingX, 120);
    EXPECT_EQ(host.backingY, 40);
    EXPECT_EQ(host.tilesCreated, 80);
    EXPECT_TRUE(At(6, 0)->isBuried);
    EXPECT_FALSE(At(7, 6)->isEnabled);
    EXPECT_EQ(host.board.animation.ZovorSwapSpeed, 250);
    EXPECT_EQ(host.board.animation.hintTimer, 5);
    EXPECT_EQ(host.board.animation.ZovorDropVelocity, 7);
    EXPECT_EQ(host.board.animation.InZovorGridDropTime, 0); // missing keys read as 0
    // The disabled square (7, 6) has a tile, so 80 are created, but it never has to turn gold,
    // which leaves 79. The buried square still counts.
    EXPECT_EQ(host.board.squaresLeft, 79);
    EXPECT_FALSE(host.board.squareGrid->rows.empty() || host.board.isBoardLocked);
}

TEST_F(Match3LevelTest, RowShapes)
{
    SetUp("Skipped");
    ASSERT_EQ(host.board.squareGrid->rows[0]->squares.size(), 3u);
    EXPECT_EQ(At(0, 2)->x - At(0, 0)->x, 80); // the X took no column

    SetUp("Holes");
    ASSERT_EQ(host.board.squareGrid->rows[1]->squares.size(), 3u);
    EXPECT_EQ(Enabled(1), 1);
    EXPECT_TRUE(At(1, 1)->isEnabled);
    EXPECT_FALSE(host.goldShown.count(At(1, 0))); // disabled squares are never shown
    EXPECT_EQ(host.tilesRetired, 3);              // the old board's tiles went

    // Row0 is missing, so only one row is kept, yet the origin still comes from NumRows 2: 300 -
    // 40 = 260. The kept row stays at its file position, y 300, while the journal page is centred
    // on one row: 260 + 20 - 120 = 160.
    SetUp("EmptyFirst");
    ASSERT_EQ(RowCount(host.board.squareGrid), 1);
    EXPECT_EQ(At(0, 0)->y, 300 - 40 + 40); // origin from NumRows 2, drawn one row lower
    EXPECT_EQ(host.journalY, 260 + 20 - 120);
}

TEST_F(Match3LevelTest, JewelTypesCoinsAndSkillSquares)
{
    SetUp("Big");
    for (bool on : host.board.zovorTypeEnabled)
        EXPECT_TRUE(on);
    EXPECT_EQ(host.board.maxGoldCoins, 0);
    EXPECT_FALSE(host.board.startWithGoldCoins);

    SetUp("Types");
    // Flags are indexed by jewel type, and the two names in the section switch on indices 0 and 5.
    // Unnamed types stay off once at least one name is recognised.
    const bool redAndMask[kNumJewelTypes] = {true, false, false, false, false, true, false, false, false};
    for (int i = 0; i < kNumJewelTypes; ++i)
        EXPECT_EQ(host.board.zovorTypeEnabled[i], redAndMask[i]) << i;
    EXPECT_EQ(host.board.maxGoldCoins, 2);
    EXPECT_TRUE(host.board.startWithGoldCoins);

    // No recognised name: all nine, and "True" is not "true".
    SetUp("NoTypes");
    for (bool on : host.board.zovorTypeEnabled)
        EXPECT_TRUE(on);
    EXPECT_FALSE(host.board.startWithGoldCoins);

    // Skill 2 gives ten gold squares here: the whole bottom row, then the upper row from the left.
    // (0, 0) is buried and passed over, so columns 1 to 4 take the last four, and 12 - 10 = 2
    // squares are left.
    SetUp("Skill", 2);
    int gold = 0;
    for (int j = 0; j < 6; ++j) {
        EXPECT_TRUE(At(1, j)->isGold);
        gold += At(0, j)->isGold ? 1 : 0;
    }
    EXPECT_FALSE(At(0, 0)->isGold); // buried squares never start gold
    EXPECT_FALSE(At(0, 5)->isGold);
    EXPECT_EQ(gold, 4);
    EXPECT_EQ(host.board.squaresLeft, 2);
}

TEST_F(Match3LevelTest, ClockIsToppedUpToEightMinutes)
{
    // The missing time is added in whole seconds. 479900 counts as 479 seconds, so one second is
    // added and the clock ends at 480900, above eight minutes; 480500 already counts as 480 and
    // stays.
    struct Case {
        int before, after;
    } cases[] = {{479900, 480900}, {480500, 480500}, {0, 480000}, {600000, 600000}, {479000, 480000}};
    for (const Case& c : cases) {
        host.clockMs = c.before;
        SetUp("Skipped");
        EXPECT_EQ(host.clockMs, c.after) << c.before;
    }
}

TEST_F(Match3LevelTest, JournalPageFollowsTheLastRecord)
{
    // The page is one past the number made of the record's digits, and digits after '=' are
    // ignored: "a1b2=c3" gives 12, so page 13. A page past levelsCount becomes the final one, and
    // a record without digits starts at page 1.
    struct Case {
        const char* id;
        bool has;
        int levels;
        const char* key;
    } cases[] = {
        {"12_old", true, 13, "journal_13"},  {"12_old", true, 12, "journal_final"},
        {"story", true, 20, "journal_1"},    {"", false, 20, "journal_1"},
        {"a1b2=c3", true, 20, "journal_13"},
    };
    for (const Case& c : cases) {
        host.lastRecord = c.id;
        host.hasRecord = c.has;
        host.levelsCount = c.levels;
        SetUp("Skipped");
        EXPECT_EQ(host.journalKey, c.key) << c.id;
    }
}

TEST(Match3TilePieces, SquaresPastThirteenKeepThePlainTile)
{
    // The index is the first argument plus 13 times the second: (2, 1) gives 2 + 13 = 15. Either
    // argument reaching 13 gives -1.
    EXPECT_EQ(TilePieceIndex(0, 0), 0);
    EXPECT_EQ(TilePieceIndex(2, 1), 15);
    EXPECT_EQ(TilePieceIndex(12, 12), 168);
    EXPECT_EQ(TilePieceIndex(13, 0), -1);
    EXPECT_EQ(TilePieceIndex(0, 13), -1);
}

// An empty square blocks the win only while a jewel can still reach it. The four boards differ
// just in what lies above the empty square: a buried jewel, a free jewel, nothing, or a hole.
TEST_F(Match3RulesTest, BoardIsCompleteOnlyWhenNoEmptySquareCanStillFill)
{
    // Every square gold; (1, 0) empty under a buried jewel: complete.
    BuildBoard(host, {"b", "w"}, {"1", "."});
    At(0, 0)->isBuried = true;
    updateZovorGrid(host.board, host);
    EXPECT_EQ(host.boardWon, 1);
    EXPECT_TRUE(host.board.isBoardLocked);
    EXPECT_EQ(host.board.squaresLeft, 0);

    // The same with a plain jewel above: it would still fall.
    TestHost open;
    BuildBoard(open, {"w", "w"}, {"1", "."});
    updateZovorGrid(open.board, open);
    EXPECT_EQ(open.boardWon, 0);

    // An open column with nothing above: a new jewel would drop in.
    TestHost empty;
    BuildBoard(empty, {"w", "w"}, {".", "2"});
    updateZovorGrid(empty.board, empty);
    EXPECT_EQ(empty.boardWon, 0);

    // Under a hole with an enabled square above it: nothing can come.
    TestHost hole;
    BuildBoard(hole, {"w", "-", "w"}, {"3", ".", "."});
    updateZovorGrid(hole.board, hole);
    EXPECT_EQ(hole.boardWon, 1);
}

TEST_F(Match3RulesTest, UpdateShowsTilesAndTheRightJewelLayer)
{
    BuildBoard(host, {"WBEw"}, {"1234"});
    At(0, 2)->isTotalBuried = true;
    updateZovorGrid(host.board, host);
    EXPECT_EQ(host.jewels[At(0, 0)->zovor].layer, Match3JewelLayer::kJewel);
    EXPECT_EQ(host.jewels[At(0, 1)->zovor].layer, Match3JewelLayer::kBuried);
    EXPECT_EQ(host.jewels[At(0, 2)->zovor].layer, Match3JewelLayer::kExtraBuried);
    EXPECT_FALSE(host.goldShown[At(0, 0)]);
    EXPECT_TRUE(host.goldShown[At(0, 3)]);
    EXPECT_EQ(host.boardWon, 0);
    // Three of the four squares are not gold yet. Buried squares count the same as plain ones.
    EXPECT_EQ(host.shownSquaresLeft, 3);
}

} // namespace
