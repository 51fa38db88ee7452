// Jewel creation and the three fills: the coin rule, first fills without
// lines, fall sounds, the drop-in scatter, gravity and the empty spaces it
// leaves, and the fall and drop timings of a cascade.
#include "game/screens/match3/Match3TestHost.h"
#include "screens/match3/Match3Fill.h"

using namespace match3test;

namespace {

// Counts the coins by walking the squares, so that a test can hold the result against
// coinsOnBoard, the board's own running count. Squares without a jewel are passed over before the
// type is read.
int CoinsOn(const Match3Board& board)
{
    int n = 0;
    for (const Match3SquareRow* row : board.squareGrid->rows)
        for (const Match3Square* s : row->squares)
            n += s->zovor && s->zovor->type == kGoldCoinType ? 1 : 0;
    return n;
}

// CoinAllowedAt answers for one square at a time. The table varies the place and the refill flag
// while the board's own limits are open; after it, each board-wide limit is closed alone, on the
// same square (0, 0) that the first case allowed, so a refusal there has a single cause.
TEST_F(Match3RulesTest, CoinRuleConditions)
{
    // In these maps W is a plain square, B a buried one and - a hole. The hole at (1, 2) is what
    // refuses a coin at (0, 2), while (1, 3) has the enabled square (2, 3) under it.
    BuildBoard(host, {"WWWW", "WB-W", "WWWW"});
    Match3Board& b = host.board;
    b.maxGoldCoins = 3;
    struct Case {
        int row, column;
        bool refill;
        bool allowed;
        const char* why;
    } cases[] = {
        {0, 0, true, true, "plain square above an enabled one"},
        {0, 0, false, false, "not a refill"},
        {2, 0, true, false, "bottom row"},
        {1, 1, true, false, "buried square"},
        {0, 2, true, false, "above a hole"},
        {1, 3, true, true, "middle row"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CoinAllowedAt(b, c.row, c.column, c.refill), c.allowed) << c.why;
    b.coinJustFell = true;
    EXPECT_FALSE(CoinAllowedAt(b, 0, 0, true)) << "just after a coin fell";
    // Each limit is lifted again before the next is tried, otherwise the earlier one could be what
    // refuses the coin.
    b.coinJustFell = false;
    b.coinsOnBoard = 3;
    EXPECT_FALSE(CoinAllowedAt(b, 0, 0, true)) << "MaxGoldCoins reached";
    b.coinsOnBoard = 0;
    b.maxGoldCoins = 0;
    EXPECT_FALSE(CoinAllowedAt(b, 0, 0, true)) << "MaxGoldCoins 0";
}

// Coins are drawn at random, so one seed may bring none. The sums over 40 seeds show that coins do
// come with startWithGoldCoins set, and a single coin without it fails the test. Both settings run
// from the same seeds.
TEST_F(Match3RulesTest, FirstFillMakesCoinsOnlyWhenTheLevelSaysTrue)
{
    int withCoins = 0;
    int withoutCoins = 0;
    for (unsigned seed = 1; seed <= 40; ++seed) {
        for (bool start : {true, false}) {
            TestHost h;
            Framework::SetSeed(seed);
            BuildBoard(h, {"WWWWWW", "WWWWWW", "WWWWWW", "WWWWWW"});
            h.board.maxGoldCoins = 2;
            h.board.startWithGoldCoins = start;
            InitialFillGrid(h.board, h);
            const int coins = CoinsOn(h.board);
            EXPECT_EQ(coins, h.board.coinsOnBoard);
            EXPECT_LE(coins, 2);
            (start ? withCoins : withoutCoins) += coins;
            for (int j = 0; j < 6; ++j) {
                // Row 3 is the last of the four rows; the first fill keeps it free of coins just
                // as CoinAllowedAt does for a refill.
                const Match3Zovor* z = SquareAt(h.board.squareGrid, 3, j)->zovor;
                EXPECT_NE(z->type, kGoldCoinType) << "a coin in the bottom row";
            }
        }
    }
    EXPECT_GT(withCoins, 0);
    EXPECT_EQ(withoutCoins, 0);
}

TEST_F(Match3RulesTest, NoCoinEverWithMaxGoldCoinsZero)
{
    BuildBoard(host, {"WWWWWW", "WWWWWW", "WWWWWW"});
    host.board.maxGoldCoins = 0;
    // Coins are asked for at the start, so the limit of 0 is the only setting here that holds them
    // back.
    host.board.startWithGoldCoins = true;
    for (int round = 0; round < 30; ++round) {
        InitialFillGrid(host.board, host);
        EXPECT_EQ(CoinsOn(host.board), 0);
        // Every square is emptied again so that the next round draws a whole new board, not just a
        // few squares.
        for (Match3SquareRow* row : host.board.squareGrid->rows)
            for (Match3Square* s : row->squares)
                RetireZovor(host.board, host, s);
    }
}

// Three types leave the fill little room: a pair beside a square and a pair above it can rule out
// two of them, and only one is left to draw.
TEST_F(Match3RulesTest, FirstFillHasNoLineWithThreeTypes)
{
    for (unsigned seed = 1; seed <= 60; ++seed) {
        TestHost h;
        Framework::SetSeed(seed);
        BuildBoard(h, {"WWWWWWWWWW", "WWWWWWWWWW", "WWWWWWWWWW", "WWWBWWWWWW", "WWWWWWWWWW", "WWWWWWWWWW"});
        for (int t = 3; t < kNumJewelTypes; ++t)
            h.board.zovorTypeEnabled[t] = false;
        // The buried jewel at (3, 3) goes in first, so the first fill has to avoid lines around a
        // jewel it did not draw itself.
        FillBuriedJewels(h.board, h);
        InitialFillGrid(h.board, h);
        for (int i = 0; i < 6; ++i)
            for (int j = 0; j < 10; ++j) {
                const Match3Square* s = SquareAt(h.board.squareGrid, i, j);
                // An ASSERT, because the next line reads the jewel's type through the pointer.
                ASSERT_TRUE(s->hasZovor);
                EXPECT_LT(s->zovor->type, kZovorTypeBase + 3);
                EXPECT_FALSE(InitialCheckForDuplicates(h.board, i, j))
                    << "seed " << seed << " at " << i << "," << j;
            }
    }
}

// With a single type a line in this row of four cannot be avoided. The fill must still come to an
// end and accept the jewel it drew instead of looking for another type.
TEST_F(Match3RulesTest, OneTypeLevelStillFillsAndKeepsItsDraw)
{
    BuildBoard(host, {"WWWW"});
    for (int t = 1; t < kNumJewelTypes; ++t)
        host.board.zovorTypeEnabled[t] = false;
    InitialFillGrid(host.board, host);
    for (int j = 0; j < 4; ++j)
        EXPECT_EQ(At(0, j)->zovor->type, kZovorTypeBase);
}

// In these cases the sounds come to ten for each row of five or more columns, with holes counted
// as columns: WW-WW holds four jewels yet adds 10, so the first board gives 20, while a lone row
// of four gives 0.
TEST_F(Match3RulesTest, FirstFillLiftsJewelsAndCountsFallSounds)
{
    struct Case {
        std::vector<std::string> rows;
        int sounds;
    } cases[] = {
        {{"WWWWW", "WW-WW"}, 20},
        {{"WWWWWWW", "W-WWWWW"}, 20},
        {{"WWWW"}, 0},
        {{"WWWWW"}, 10},
    };
    for (const Case& c : cases) {
        TestHost h;
        BuildBoard(h, c.rows);
        InitialFillGrid(h.board, h);
        EXPECT_EQ(h.board.pendingFallSounds, c.sounds) << c.rows[0];
        EXPECT_EQ(h.states.back(), std::make_pair(14, 75));
        // The drop-in begins at the bottom row, index 1 on a board of two rows.
        EXPECT_EQ(h.board.dropInRow, static_cast<int>(c.rows.size()) - 1);
        EXPECT_TRUE(h.board.introPending);
        EXPECT_TRUE(h.board.isCascading);
        // The jewels wait above the board at scattered heights, from -50 to -30, and must not
        // count as in place until they have dropped in.
        for (const MoveRecord& p : h.places) {
            EXPECT_GE(p.y, -50);
            EXPECT_LE(p.y, -30);
            EXPECT_FALSE(p.zovor->isInPlace);
        }
    }
}

// Only the three covered squares get jewels here; plain squares such as (0, 0) are left for the
// other fills. The sound belongs to the fill as a whole, the overlay to each jewel.
TEST_F(Match3RulesTest, BuriedFillPlaysOneSoundAndEachOverlayOnce)
{
    BuildBoard(host, {"WBW", "EWB"});
    // The flag must be set before the fill, which creates the jewel whose layer is checked below.
    At(1, 0)->isTotalBuried = true;
    FillBuriedJewels(host.board, host);
    EXPECT_EQ(host.Count("AU_BURIED_APPEARED"), 1);
    EXPECT_EQ(host.created, 3);
    for (auto rc : {std::make_pair(0, 1), std::make_pair(1, 0), std::make_pair(1, 2)}) {
        const Match3Zovor* z = At(rc.first, rc.second)->zovor;
        ASSERT_NE(z, nullptr);
        EXPECT_TRUE(z->isInPlace);
        EXPECT_EQ(host.jewels[z].overlayPlays, 1);
    }
    EXPECT_EQ(host.jewels[At(1, 0)->zovor].layer, Match3JewelLayer::kExtraBuried);
    EXPECT_FALSE(At(0, 0)->hasZovor);
    EXPECT_TRUE(host.board.isCascading); // new jewels have not landed
}

// FillGrid works on squares emptied by hand, and the outcome differs by column according to what
// stands above the gap. Buried jewels do not fall and jewels do not pass through holes, so such
// gaps stay empty and are recorded in emptySpaces.
TEST_F(Match3RulesTest, GravityLeavesEmptySpacesUnderBuriedJewelsAndHoles)
{
    // Column 0: empty under a buried jewel. Column 1: empty under a hole
    // with two enabled squares above. Column 2: only a hole above, so a new
    // jewel drops in. Column 3: a plain jewel falls.
    BuildBoard(host, {"WWWW", "BW-W", "W--W", "WW-W", "WWWW"}, {"1234", "5.....", "....", "....", "5675"});
    At(1, 0)->isBuried = true;
    for (int i = 1; i <= 3; ++i)
        if (At(i, 3)->zovor)
            RetireZovor(host.board, host, At(i, 3));
    RetireZovor(host.board, host, At(3, 0));
    RetireZovor(host.board, host, At(3, 1));
    FillGrid(host.board, host);

    EXPECT_FALSE(At(2, 0)->hasZovor);
    EXPECT_FALSE(At(3, 0)->hasZovor);
    EXPECT_FALSE(At(3, 1)->hasZovor);
    int col0 = 0, col1 = 0;
    // The entries are counted per column and not per square, since one square can be listed more
    // than once, as (3, 1) is.
    for (const EmptySpace* e : host.board.emptySpaces) {
        col0 += e->column == 0 ? 1 : 0;
        col1 += e->column == 1 ? 1 : 0;
        EXPECT_EQ(e->width, 38);
        EXPECT_EQ(e->x, At(e->row, e->column)->x);
    }
    EXPECT_EQ(col0, 2); // (3, 0) and (2, 0), each stopped by the buried jewel
    EXPECT_EQ(col1, 2); // (3, 1) once per enabled square above the hole
    EXPECT_TRUE(At(0, 1)->hasZovor);
    // Column 3: the top jewel fell to row 3, three new ones dropped in above.
    EXPECT_EQ(At(3, 3)->zovor->type, kZovorTypeBase + 4);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(At(i, 3)->hasZovor);
    EXPECT_TRUE(host.board.landingSoundPending);
    EXPECT_TRUE(host.board.isCascading);
}

// New jewels of one column start 40 apart with a scatter of 20, which gives the bands -50 to -30,
// -90 to -70 and -130 to -110. The bands never overlap, so the jewels keep their order whatever
// the seed. Sideways they may stray 20 either way from the column's x.
TEST_F(Match3RulesTest, ColumnOfNewJewelsEntersAsAStack)
{
    for (unsigned seed = 1; seed <= 20; ++seed) {
        TestHost h;
        Framework::SetSeed(seed);
        BuildBoard(h, {"W", "W", "W", "W"}, {".", ".", ".", "1"});
        FillGrid(h.board, h);
        // Three places for four squares: the jewel already at the bottom is not placed again. The
        // first record is the lowest of the stack.
        ASSERT_EQ(h.places.size(), 3u);
        const int lo[3] = {-50, -90, -130};
        for (int k = 0; k < 3; ++k) {
            EXPECT_GE(h.places[static_cast<size_t>(k)].y, lo[k]) << seed;
            EXPECT_LE(h.places[static_cast<size_t>(k)].y, lo[k] + 20) << seed;
            EXPECT_GE(h.places[static_cast<size_t>(k)].x, SquareAt(h.board.squareGrid, 0, 0)->x - 20);
            EXPECT_LE(h.places[static_cast<size_t>(k)].x, SquareAt(h.board.squareGrid, 0, 0)->x + 20);
            EXPECT_TRUE(h.jewels[h.places[static_cast<size_t>(k)].zovor].landingSound);
        }
    }
}

// Each chain level takes 20 ms off both timings: at level 6 a fall lasts 320 - 120 = 200 ms and a
// drop 380 - 120 = 260 ms. A drop stays 60 ms longer than a fall.
TEST_F(Match3RulesTest, DeeperCascadesMoveFaster)
{
    struct Case {
        int chain, fall, drop;
    } cases[] = {{0, 320, 380}, {1, 300, 360}, {6, 200, 260}};
    for (const Case& c : cases) {
        TestHost h;
        BuildBoard(h, {"W", "W"}, {"1", "."});
        h.board.chainLevel = c.chain;
        FillGrid(h.board, h);
        // The old jewel's fall from row 0 to row 1 is recorded first, then the drop of the new
        // jewel into the square it left.
        ASSERT_EQ(h.moves.size(), 2u);
        EXPECT_EQ(h.moves[0].ms, c.fall) << c.chain;
        EXPECT_EQ(h.moves[0].how, Match3Move::kFall);
        EXPECT_EQ(h.moves[1].ms, c.drop) << c.chain;
        EXPECT_FALSE(h.moves[0].zovor->isAssigned); // its landing counts again
    }
}

TEST_F(Match3RulesTest, ResetGridRefillsEverySquareAndKeepsTheCoinCount)
{
    BuildBoard(host, {"WWW", "BWW"}, {"c12", "345"});
    At(1, 0)->isBuried = true;
    // The coin marked c is already on the board. With the limit now at 0 the refill cannot bring
    // another, so a count of 0 afterwards shows that retiring the old coin lowered it.
    host.board.maxGoldCoins = 0;
    ASSERT_EQ(host.board.coinsOnBoard, 1);
    resetGrid(host.board, host);
    EXPECT_EQ(host.board.coinsOnBoard, 0);
    // All six jewels go, the buried one included.
    EXPECT_EQ(host.retired, 6);
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_TRUE(At(i, j)->hasZovor && !At(i, j)->zovor->isWaiting);
    // The buried square is filled anew with its sound, and the reset ends in the same state as a
    // first fill.
    EXPECT_EQ(host.Count("AU_BURIED_APPEARED"), 1);
    EXPECT_EQ(host.states.back(), std::make_pair(14, 75));
}

} // namespace
