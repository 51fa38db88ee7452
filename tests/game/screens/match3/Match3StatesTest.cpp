// The drop-in (state 14) and the resolve step (state 16): row timings, coins
// dropping off the board and the scarab's flight after them.
#include "game/screens/match3/Match3TestHost.h"
#include "screens/match3/Match3States.h"

using namespace match3test;

namespace {

// The state is entered by hand three times, since the host only logs the request for the next
// entry. The moves add up to 2, 3 and 5, because the middle row has a single jewel.
TEST_F(Match3RulesTest, DropInBringsOneRowPerEntryBottomFirst)
{
    BuildBoard(host, {"WW", "W-", "WW"}, {"12", "3.", "45"});
    host.board.dropInRow = 2;
    DoDropInState(host.board, host);
    ASSERT_EQ(host.moves.size(), 2u);
    for (const MoveRecord& m : host.moves) {
        EXPECT_EQ(m.how, Match3Move::kDropIn);
        // Each entry takes another 30 ms off the fall time: the first row gets 400 to 500 less 30,
        // the second is checked against 400 less 60.
        EXPECT_GE(m.ms, 400 - 30);
        EXPECT_LE(m.ms, 500 - 30);
        EXPECT_EQ(m.y, At(2, 0)->y);
    }
    EXPECT_EQ(host.states.back(), std::make_pair(14, 75));
    DoDropInState(host.board, host);
    EXPECT_EQ(host.moves.size(), 3u); // the hole takes no jewel
    EXPECT_GE(host.moves.back().ms, 400 - 60);
    DoDropInState(host.board, host);
    EXPECT_EQ(host.moves.size(), 5u);
    // With the top row on its way, no further entry is asked for; the board goes to state 3
    // without delay.
    EXPECT_EQ(host.states.back(), std::make_pair(3, 0));
}

TEST_F(Match3RulesTest, ResolveStepDropsCoinsOffTheBottomAndOverHoles)
{
    BuildBoard(host, {"WWW", "W-W", "WWW"}, {"cc1", "c.3", "4c5"});
    ASSERT_EQ(host.board.coinsOnBoard, 4);
    At(1, 0)->zovor->isInPlace = false; // still falling: stays this time
    host.board.coinJustFell = false;
    DoResolveState(host.board, host);
    // (0, 1) sits over the hole and (2, 1) on the bottom row; (0, 0) over an
    // enabled square stays, (1, 0) has not come to rest.
    EXPECT_FALSE(At(0, 1)->hasZovor);
    EXPECT_FALSE(At(2, 1)->hasZovor);
    EXPECT_TRUE(At(0, 0)->hasZovor);
    EXPECT_TRUE(At(1, 0)->hasZovor);
    // Two of the four coins have dropped off, so 4 - 2 remain counted.
    EXPECT_EQ(host.board.coinsOnBoard, 2);
    EXPECT_TRUE(host.board.coinJustFell);
    EXPECT_EQ(host.Count("AU_GOLD_FALL"), 1);
    const auto falls = host.EffectsOf("img_goldCoinFall");
    ASSERT_EQ(falls.size(), 2u);
    // The coin in row 0 is listed before the one in row 2, so index 0 is the one over the hole.
    EXPECT_EQ(falls[0]->x, At(0, 1)->x - 5);
    EXPECT_EQ(falls[0]->fallY, 610);
    EXPECT_EQ(falls[0]->fallMs, 500);
    EXPECT_EQ(host.board.effectSprites.size(), 2u);
    EXPECT_EQ(host.states.back(), std::make_pair(3, 0));
    EXPECT_TRUE(host.board.resolvedFlag);
}

TEST_F(Match3RulesTest, ResolveStepWithoutLineOrCoinClearsTheCoinFlag)
{
    BuildBoard(host, {"WW"}, {"12"});
    host.board.coinJustFell = true;
    DoResolveState(host.board, host);
    EXPECT_FALSE(host.board.coinJustFell);
    EXPECT_EQ(host.Count("AU_GOLD_FALL"), 0);
    EXPECT_TRUE(host.scarabFlights.empty());
}

TEST_F(Match3RulesTest, ScarabSometimesFliesForAFallingCoin)
{
    int flights = 0;
    // A lone coin on a single square is on the bottom row and drops at once. Whether the scarab
    // flies depends on the draw, so a hundred seeds are tried and the total is held between loose
    // bounds.
    for (unsigned seed = 1; seed <= 100; ++seed) {
        TestHost h;
        Framework::SetSeed(seed);
        BuildBoard(h, {"W"}, {"c"});
        DoResolveState(h.board, h);
        for (int x : h.scarabFlights)
            EXPECT_EQ(x, h.EffectsOf("img_goldCoinFall")[0]->x - 45);
        flights += static_cast<int>(h.scarabFlights.size());
        TestHost busy;
        busy.scarabFlying = true;
        // Seeding again gives this host the same draws, so the scarab already being in flight is
        // the only difference between the two runs.
        Framework::SetSeed(seed);
        BuildBoard(busy, {"W"}, {"c"});
        DoResolveState(busy.board, busy);
        EXPECT_TRUE(busy.scarabFlights.empty());
    }
    EXPECT_GT(flights, 5);
    EXPECT_LT(flights, 40);
    EXPECT_EQ(ScarabFlightMs(0, 650, 0, -150), 2000);
}

} // namespace
