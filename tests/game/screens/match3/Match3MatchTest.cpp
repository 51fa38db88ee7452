// The rule book: line bonuses, what a resolution does to plain, buried and
// gold squares, coins, match sounds, effect timings, landings and swaps, the
// end of effects with coin flights, the score roll and the settle test.
#include <cmath>

#include "game/screens/match3/Match3TestHost.h"
#include "screens/match3/Match3Match.h"
#include "screens/match3/Match3States.h"

using namespace match3test;

namespace {

// Checks the match rules on small boards drawn from strings, with a fake host that records scores,
// sounds, effects and moves instead of showing them. The usual path is CheckForMatches, which
// collects the squares and the line bonus, then ResolveMatches, which pays, turns squares gold and
// starts effects; RemoveFromGoldEarnedAnims ends an effect and refills the board after the last
// one. Landing jewels enter through CheckForUserMatchesPartTwo instead. The steps share the
// board's cascade flag, pending bonus and chain level, so tests that resolve several lines on one
// board depend on what the earlier one left behind.
int Total(const std::vector<int>& v)
{
    int n = 0;
    for (int x : v)
        n += x;
    return n;
}

// The bonus is a share for each square of a line: 3 x 5 = 15, 4 x 10 = 40, 5 x 15 = 75, and a line
// of six falls back to 6 x 5 = 30. An L or T counts as two lines of three, 2 x 15 = 30; the shared
// square pays in both but is listed once, hence five squares.
TEST_F(Match3RulesTest, LineBonusesByShape)
{
    struct Case {
        std::vector<std::string> jewels;
        int bonus;
        size_t squares;
        const char* shape;
    } cases[] = {
        {{"111234"}, 15, 3, "three in a row"},
        {{"1111234"}, 40, 4, "four"},
        {{"1111123"}, 75, 5, "five"},
        {{"1111112"}, 30, 6, "six"},
        {{"1", "1", "1", "2"}, 15, 3, "three in a column"},
        {{"1112", "1345", "1678"}, 30, 5, "L"},
        {{"2111", "3451", "6781"}, 30, 5, "L the other way"},
        {{"111", "213", "414"}, 30, 5, "T"},
        {{"414", "213", "111"}, 30, 5, "T upside down"},
        {{"121", "343", "565"}, 0, 0, "no line"},
    };
    for (const Case& c : cases) {
        TestHost h;
        std::vector<std::string> squares;
        for (const std::string& row : c.jewels)
            squares.push_back(std::string(row.size(), 'W'));
        BuildBoard(h, squares, c.jewels);
        EXPECT_EQ(CheckForMatches(h.board, h, 0, 0), c.bonus > 0) << c.shape;
        EXPECT_EQ(h.board.pendingLineBonus, c.bonus) << c.shape;
        EXPECT_EQ(h.board.matchedSquares.size(), c.squares) << c.shape;
        // A found line raises the cascade flag, and a search returns false while it is up. Code
        // that searches again has to lower it first.
        EXPECT_EQ(h.board.isCascading, c.bonus > 0) << c.shape;
    }
}

TEST_F(Match3RulesTest, LineSearchSkipsMovingAndUnlandedJewelsAndCascades)
{
    BuildBoard(host, {"WWW"}, {"111"});
    host.jewels[At(0, 0)->zovor].moving = true;
    At(0, 1)->zovor->isAssigned = false;
    // Only (0, 2) is a centre; its neighbours still count.
    EXPECT_TRUE(CheckForMatches(host.board, host, 0, 0));
    // One centre pays a single share of 5, where three resting jewels would pay 15. The moving and
    // the unlanded jewel cannot start a line but are still taken into it, so all three squares are
    // matched.
    EXPECT_EQ(host.board.pendingLineBonus, 5);
    EXPECT_EQ(host.board.matchedSquares.size(), 3u);

    TestHost busy;
    BuildBoard(busy, {"WWW"}, {"111"});
    busy.board.isCascading = true;
    EXPECT_FALSE(CheckForMatches(busy.board, busy, 0, 0));
}

TEST_F(Match3RulesTest, PlainLineTurnsGoldPaysAndFades)
{
    BuildBoard(host, {"WWWW"}, {"1112"});
    ASSERT_TRUE(CheckForMatches(host.board, host, 0, 0));
    ResolveMatches(host.board, host, Match3Resolver::kEmptySpaceMove);
    for (int j = 0; j < 3; ++j) {
        EXPECT_TRUE(At(0, j)->isGold);
        EXPECT_FALSE(At(0, j)->hasZovor);
        EXPECT_EQ(At(0, j)->zovor, nullptr);
    }
    // Each plain square pays 10, and the first one also carries the pending line bonus: 10 + 15 =
    // 25, then 10 and 10, 45 in all.
    EXPECT_EQ(host.scoreTexts, (std::vector<int>{25, 10, 10}));
    EXPECT_EQ(host.board.boardPoints, 45);
    EXPECT_EQ(host.pendingScore, 45);
    EXPECT_EQ(host.Count("AU_MATCH"), 1);
    EXPECT_EQ(host.board.chainLevel, 1);
    EXPECT_EQ(host.retired, 3);
    EXPECT_EQ(host.selectionClears, 1);
    const auto gold = host.EffectsOf("img_goldTileEarned");
    ASSERT_EQ(gold.size(), 3u);
    EXPECT_EQ(gold[0]->priority, 999);
    EXPECT_EQ(gold[0]->x, At(0, 0)->x - 20);
    const auto fades = host.EffectsOf("img_blueFade");
    ASSERT_EQ(fades.size(), 3u);
    EXPECT_EQ(fades[0]->x, At(0, 0)->x - 10);
    EXPECT_TRUE(fades[0]->fade);
    EXPECT_EQ(fades[0]->priority, 890);
    for (FakeEffect* f : fades) {
        EXPECT_EQ(f->plays, 1);
        // The delay of a jewel's fade is drawn at random, so only its range of 1 to 50 ms can be
        // checked.
        EXPECT_GE(f->delayMs, 1);
        EXPECT_LE(f->delayMs, 50);
    }
    // Three gold flashes and three fades. The board refills only after all of them have been
    // removed from this list.
    EXPECT_EQ(host.board.effectSprites.size(), 6u);
    EXPECT_TRUE(host.board.matchedSquares.empty());
}

TEST_F(Match3RulesTest, BuriedOnlyLinePaysWithTheNextPlainSquare)
{
    BuildBoard(host, {"BBE", "WWW"}, {"111", "222"});
    At(0, 2)->isTotalBuried = true;
    for (int j = 0; j < 3; ++j)
        host.jewels[At(1, j)->zovor].moving = true; // keep the plain line out of this search
    ASSERT_TRUE(CheckForMatches(host.board, host, 0, 0));
    ResolveMatches(host.board, host, Match3Resolver::kResolveStep);
    EXPECT_EQ(host.pendingScore, 0);
    EXPECT_TRUE(host.scoreTexts.empty());
    // Buried squares pay nothing and cannot carry the bonus, so it stays pending for a later line
    // instead of being lost.
    EXPECT_EQ(host.board.pendingLineBonus, 15);
    EXPECT_EQ(host.Count("AU_BURIED_EXPLODE"), 3);
    EXPECT_FALSE(At(0, 0)->isBuried);
    EXPECT_TRUE(At(0, 2)->isBuried);
    // A totally buried square needs two lines: the first only lowers it to buried, the second
    // would uncover it.
    EXPECT_FALSE(At(0, 2)->isTotalBuried);
    EXPECT_TRUE(At(0, 0)->hasZovor); // jewels stay
    ASSERT_EQ(host.EffectsOf("img_buriedFade").size(), 2u);
    EXPECT_EQ(host.EffectsOf("img_buriedFade")[0]->x, At(0, 0)->x - 40);
    ASSERT_EQ(host.EffectsOf("img_totalBuriedFade").size(), 1u);
    EXPECT_EQ(host.EffectsOf("img_totalBuriedFade")[0]->y, At(0, 2)->y - 20);

    host.StopAll();
    // The first search left the flag up, and the next one would find nothing. The buried jewels
    // also stayed in place and still form a line of three, so they are marked as moving to keep
    // them out.
    host.board.isCascading = false;
    host.jewels[At(0, 0)->zovor].moving = true; // now search the plain line only
    host.jewels[At(0, 1)->zovor].moving = true;
    host.jewels[At(0, 2)->zovor].moving = true;
    ASSERT_TRUE(CheckForMatches(host.board, host, 0, 0));
    ResolveMatches(host.board, host, Match3Resolver::kResolveStep);
    // The saved 15 and the new line's 15 are paid together by the first plain square: 10 + 30 =
    // 40.
    EXPECT_EQ(host.scoreTexts, (std::vector<int>{40, 10, 10}));
}

TEST_F(Match3RulesTest, GoldSquarePaysOnlyThePendingBonus)
{
    // All squares are already gold, so none pays its 10 and no gold flash starts. The bonus of 15
    // is still paid, and the jewels fade as usual.
    BuildBoard(host, {"www"}, {"444"});
    ASSERT_TRUE(CheckForMatches(host.board, host, 0, 0));
    ResolveMatches(host.board, host, Match3Resolver::kSwapEnd);
    EXPECT_EQ(host.scoreTexts, (std::vector<int>{15}));
    EXPECT_EQ(host.pendingScore, 15);
    EXPECT_TRUE(host.EffectsOf("img_goldTileEarned").empty());
    EXPECT_EQ(host.EffectsOf("img_purpleFade").size(), 3u);
}

// Three or four coins in a line give one unit and five give two. A line of coins alone plays only
// the coin sound and leaves the chain level at 0, so it does not raise the pitch of the next
// match.
TEST_F(Match3RulesTest, CoinLinesGiveCoinUnits)
{
    struct Case {
        const char* jewels;
        int units;
        bool matchSound;
    } cases[] = {
        {"ccc1", 1, false},
        {"cccc", 1, false},
        {"ccccc", 2, false},
    };
    for (const Case& c : cases) {
        TestHost h;
        BuildBoard(
            h,
            {std::string(std::string(c.jewels).size(), 'W'), std::string(std::string(c.jewels).size(), 'W')},
            {c.jewels, "2323232323"});
        const int before = h.board.coinsOnBoard;
        ASSERT_TRUE(CheckForMatches(h.board, h, 0, 0));
        ResolveMatches(h.board, h, Match3Resolver::kResolveStep);
        EXPECT_EQ(h.board.coinsMatched, c.units) << c.jewels;
        EXPECT_EQ(h.sounds, std::vector<std::string>{"AU_GOLD_MATCHED"}) << c.jewels;
        // Every matched coin leaves the board's count, even when the line yields fewer units: four
        // coins take 4 off the count but give 1 unit.
        EXPECT_EQ(before - h.board.coinsOnBoard, static_cast<int>(h.EffectsOf("img_goldCoinFade").size()));
        const auto fades = h.EffectsOf("img_goldCoinFade");
        for (size_t k = 0; k < fades.size(); ++k) {
            EXPECT_EQ(fades[k]->frameMs, 35);
            // Coins vanish one after the other, 75 ms apart: 0, 75, 150 and so on.
            EXPECT_EQ(fades[k]->delayMs, static_cast<int>(75 * k));
        }
        EXPECT_EQ(h.board.chainLevel, 0);
    }
    BuildBoard(host, {"WWW", "WWW"}, {"ccc", "232"});
    ASSERT_TRUE(CheckForMatches(host.board, host, 0, 0));
    ResolveMatches(host.board, host, Match3Resolver::kResolveStep);
    EXPECT_EQ(host.EffectsOf("img_goldCoinFade")[0]->x, At(0, 0)->x - 40);
    EXPECT_EQ(host.board.coinsOnBoard, 0);
}

// The sound follows the chain level before it is raised: level 0 plays the first, level 6 the
// seventh. The level survives each rebuild of the board on the same host and stops at 6, so the
// eighth and ninth lines repeat the last sound.
TEST_F(Match3RulesTest, MatchSoundsClimbWithTheCascadeAndStayAtSeven)
{
    const char* expected[] = {"AU_MATCH",  "AU_MATCH2", "AU_MATCH3", "AU_MATCH4", "AU_MATCH5",
                              "AU_MATCH6", "AU_MATCH7", "AU_MATCH7", "AU_MATCH7"};
    for (const char* sound : expected) {
        BuildBoard(host, {"WWW"}, {"111"});
        host.sounds.clear();
        // Needed on each round, because the previous line's search left the flag up and a new
        // search would be refused.
        host.board.isCascading = false;
        ASSERT_TRUE(CheckForMatches(host.board, host, 0, 0));
        ResolveMatches(host.board, host, Match3Resolver::kResolveStep);
        EXPECT_EQ(host.sounds, std::vector<std::string>{sound});
    }
    EXPECT_EQ(host.board.chainLevel, 6);
}

TEST(Match3EffectTiming, ByKind)
{
    Match3Animation a;
    a.buriedExplodeTime = 45;
    a.ZovorDisappearTime = 40;
    a.TurnToGoldTileTime = 30;
    // Counts the coin fades across calls and sets their delay, so the order of the cases matters.
    // The third coin gets 2 x 75 = 150 although a jewel fade and a gold flash come between; those
    // do not advance the count.
    int coins = 0;
    struct Case {
        const char* key;
        bool fade;
        int frame;
        int delay; // -1: drawn 1..50
    } cases[] = {
        {"img_specialBlastAnim", false, 45, 0}, {"img_buriedFade", false, 45, 0},
        {"img_totalBuriedFade", false, 45, 0},  {"img_goldCoinFade", true, 35, 0},
        {"img_goldCoinFade", true, 35, 75},     {"img_redFade", true, 40, -1},
        {"img_goldTileEarned", false, 30, 0},   {"img_goldCoinFade", true, 35, 150},
    };
    for (const Case& c : cases) {
        const Match3EffectTiming t = EffectTimingFor(c.key, c.fade, coins, a);
        EXPECT_EQ(t.frameMs, c.frame) << c.key;
        if (c.delay >= 0)
            EXPECT_EQ(t.delayMs, c.delay) << c.key;
        else
            EXPECT_TRUE(t.delayMs >= 1 && t.delayMs <= 50);
    }
}

TEST_F(Match3RulesTest, PendingScoreRollsOneStepPerTick)
{
    host.pendingScore = 250;
    // The roll is counted in 50 ms ticks, so it starts from the current tick number rather than
    // from milliseconds.
    host.board.scoreRoll.Restart(Ticks() / 50);
    for (int frame = 0; frame < 200; ++frame) {
        RollPendingScore(host.board, host);
        Ticks() += 10; // five frames per 50 ms tick
    }
    // The step shrinks with what is left: 250 - 143 = 107, seven steps of 13 leave 16, then 7
    // leaves 9, and three steps of 3 end at 0. The steps add up to exactly 250, so no points are
    // lost or paid twice. The remaining frames find nothing pending and add no step.
    EXPECT_EQ(host.scoreSteps, (std::vector<int>{143, 13, 13, 13, 13, 13, 13, 13, 7, 3, 3, 3}));
    EXPECT_EQ(host.pendingScore, 0);
    EXPECT_EQ(ScoreRollSlice(20000, kMatch3ScoreRoll), 4021);
    EXPECT_EQ(ScoreRollSlice(10000, kMatch3ScoreRoll), 421);
    EXPECT_EQ(ScoreRollSlice(1000, kMatch3ScoreRoll), 143);
    EXPECT_EQ(ScoreRollSlice(5, kMatch3ScoreRoll), 5);
}

// A board counts as at rest when no jewel moves and no empty square can still be filled. A buried
// jewel does not fall, so the empty square beneath it stays empty for good, as does one under a
// hole; neither may keep the board waiting.
TEST_F(Match3RulesTest, SettleTestSeesOpenColumnsAndMovingJewels)
{
    BuildBoard(host, {"WW", "WW"}, {"12", "3."});
    EXPECT_FALSE(JewelsNotMoving(host.board, host)) << "(1, 1) waits for the jewel above";
    TestHost blocked;
    BuildBoard(blocked, {"WB", "WW"}, {"12", "3."});
    EXPECT_TRUE(JewelsNotMoving(blocked.board, blocked));
    TestHost hole;
    BuildBoard(hole, {"WW", "W-", "WW"}, {"12", "3.", "4."});
    EXPECT_TRUE(JewelsNotMoving(hole.board, hole));
    TestHost top;
    BuildBoard(top, {"W."}, {"1."});
    BuildBoard(top, {"WW"}, {"1."});
    EXPECT_FALSE(JewelsNotMoving(top.board, top)) << "nothing above: a jewel will drop";
    TestHost moving;
    BuildBoard(moving, {"WW"}, {"12"});
    EXPECT_TRUE(JewelsNotMoving(moving.board, moving));
    moving.jewels[SquareAt(moving.board.squareGrid, 0, 1)->zovor].moving = true;
    EXPECT_FALSE(JewelsNotMoving(moving.board, moving));
}

TEST_F(Match3RulesTest, LandingsOfAFillAskForTheResolveStepOnceAllHaveLanded)
{
    BuildBoard(host, {"WW", "WW"}, {"12", "34"});
    for (Match3SquareRow* row : host.board.squareGrid->rows)
        for (Match3Square* s : row->squares) {
            // All three flags are cleared so that each jewel counts as still falling, as after a
            // fill. The calls below then report the landings one by one, bottom row first.
            s->zovor->isAssigned = false;
            s->zovor->isWaiting = false;
            s->zovor->isInPlace = false;
        }
    host.board.isCascading = true;
    host.board.pendingFallSounds = 20;
    CheckForUserMatchesPartTwo(host.board, host, 1, 0);
    CheckForUserMatchesPartTwo(host.board, host, 1, 1);
    EXPECT_EQ(host.dusts, 2); // nothing below the bottom row
    CheckForUserMatchesPartTwo(host.board, host, 0, 0);
    // With one jewel still in the air nothing may be resolved yet, because a line could include
    // it.
    EXPECT_TRUE(host.states.empty());
    EXPECT_FALSE(host.board.allJewelsLanded);
    CheckForUserMatchesPartTwo(host.board, host, 0, 1);
    EXPECT_TRUE(host.board.allJewelsLanded);
    EXPECT_EQ(host.board.pendingFallSounds, 0);
    EXPECT_FALSE(host.board.isCascading);
    // The number of extra puffs is drawn at random, so the total is only held between 8 and 12.
    EXPECT_GE(host.dusts, 2 + 6);
    EXPECT_LE(host.dusts, 2 + 10);
    // Only the last landing requests the resolve step, so four landings enter one state, not four.
    // The same landing clears the remaining fall sounds and lowers the cascade flag, which lets
    // the next search run.
    ASSERT_EQ(host.states.size(), 1u);
    EXPECT_EQ(host.states[0], std::make_pair(16, 160));
    EXPECT_EQ(host.board.landingRow, 0);
    EXPECT_EQ(host.board.landingColumn, 1);
    EXPECT_TRUE(At(0, 1)->zovor->isInPlace);
}

TEST_F(Match3RulesTest, ExtraDustDrawsAreBounded)
{
    // No square has a filled square below it: the extra puffs find nowhere
    // to go, and the landing still ends.
    BuildBoard(host, {"WWW"}, {"123"});
    for (Match3Square* s : host.board.squareGrid->rows[0]->squares) {
        s->zovor->isAssigned = false;
        s->zovor->isWaiting = false;
    }
    for (int j = 0; j < 3; ++j)
        CheckForUserMatchesPartTwo(host.board, host, 0, j);
    EXPECT_TRUE(host.board.allJewelsLanded);
    // One puff for each landing and no extras.
    EXPECT_EQ(host.dusts, 3);
}

TEST_F(Match3RulesTest, SwapWithoutLineSwapsBack)
{
    host.board.animation.ZovorSwapSpeed = 250;
    BuildBoard(host, {"WW"}, {"12"});
    // The board is put in the state after the player's swap: the jewels already belong to their
    // new squares, and no move is accepted until the swap is decided.
    host.board.firstSwapSquare = At(0, 0);
    host.board.secondSwapSquare = At(0, 1);
    host.board.acceptsMoves = false;
    Match3Zovor* a = At(0, 0)->zovor;
    Match3Zovor* b = At(0, 1)->zovor;
    // The first landing decides the swap for both jewels. Neither makes a line, so the squares
    // exchange their jewels at once, while the sprites take 250 ms to travel back.
    CheckForUserMatchesPartTwo(host.board, host, 0, 0);
    EXPECT_EQ(host.Count("AU_MISMATCH"), 1);
    EXPECT_EQ(At(0, 0)->zovor, b);
    EXPECT_EQ(At(0, 1)->zovor, a);
    ASSERT_EQ(host.moves.size(), 2u);
    EXPECT_EQ(host.moves[0].ms, 250);
    EXPECT_EQ(host.moves[0].how, Match3Move::kSwap);
    EXPECT_TRUE(host.board.swapBackPending);
    // The other jewel's landing belongs to the same swap. The pending flag keeps it from being
    // judged again, which would play the sound twice and swap the jewels once more.
    CheckForUserMatchesPartTwo(host.board, host, 0, 1); // the second jewel lands
    EXPECT_EQ(host.Count("AU_MISMATCH"), 1);
    CheckForUserMatchesPartTwo(host.board, host, 0, 0); // swapped back
    EXPECT_TRUE(host.board.acceptsMoves);
}

TEST_F(Match3RulesTest, SwapMakingALineIsAcceptedAtTheFirstLanding)
{
    BuildBoard(host, {"WWW"}, {"111"});
    host.board.firstSwapSquare = At(0, 0);
    host.board.secondSwapSquare = At(0, 1);
    host.board.acceptsMoves = false;
    // The second jewel cannot be a centre while it moves, but it still counts as a neighbour. The
    // line is found through the others and (0, 1) turns gold before its own landing.
    host.jewels[At(0, 1)->zovor].moving = true; // still finishing its move
    CheckForUserMatchesPartTwo(host.board, host, 0, 0);
    EXPECT_TRUE(host.board.acceptsMoves);
    EXPECT_TRUE(At(0, 1)->isGold);
    // A line made by the player's swap draws its gold flash at 995, while one resolved after a
    // move into an empty square uses 999.
    EXPECT_EQ(host.EffectsOf("img_goldTileEarned")[0]->priority, 995);
    EXPECT_EQ(host.Count("AU_MISMATCH"), 0);
}

TEST_F(Match3RulesTest, CoinParticlesFlyToTheSlotsInTurn)
{
    BuildBoard(host, {"WWW"}, {"123"});
    host.board.coinsMatched = 4;
    // The host holds two coins throughout, so each of the four flights brings in a third coin and
    // its balloon.
    host.numCoins = 2;
    FakeEffect fade("img_goldCoinFade", 300, 400, 890, true);
    FakeEffect other("img_goldCoinFade", 300, 400, 890, true);
    // The second effect keeps the list from running empty, which would start the refill. The list
    // is set again on each round because the ended fade has been taken out.
    host.board.effectSprites = {&fade, &other};
    for (int k = 0; k < 4; ++k) {
        RemoveFromGoldEarnedAnims(host.board, host, &fade);
        host.board.effectSprites = {&fade, &other};
    }
    ASSERT_EQ(host.particles.size(), 4u);
    // Three slots are used in turn, so the fourth coin returns to the first and the next one would
    // go to slot 1.
    const int slotX[4] = {-71, -31, 10, -71};
    for (int k = 0; k < 4; ++k) {
        const int dx = 300 - slotX[k];
        // The time comes from the horizontal plus the vertical way, 400 - 133 = 267, at 1.4 pixels
        // per ms. For the first coin that is (371 + 267) / 1.4, cut to 455 ms.
        EXPECT_EQ(host.particles[static_cast<size_t>(k)].ms, static_cast<int>((dx + 267) / 1.4)) << k;
        // The coin aims at a point 84 pixels short of the slot, on the line back to its start. For
        // the first coin the horizontal part is 68, so the target x is -71 + 68 = -3.
        const double a = 84.0 * std::cos(std::atan2(267.0, dx));
        EXPECT_EQ(host.particles[static_cast<size_t>(k)].tx, slotX[k] + static_cast<int>(a));
        EXPECT_GT(host.particles[static_cast<size_t>(k)].ty, 133);
    }
    EXPECT_EQ(host.coinFlyerSlot, 1);
    EXPECT_EQ(host.board.coinsMatched, 0);
    EXPECT_EQ(host.balloons, (std::vector<int>{18, 18, 18, 18}));
    EXPECT_LT(ComputeCoinFlight(300, 100, 1).targetY, 133); // from above the slots, the start is shifted up
}

// A coin that fell off the board reaches the purse when its fall ends, once,
// and the third brings its balloon; a coin the scarab caught does not.
TEST_F(Match3RulesTest, AFallenCoinReachesThePurseOnceUnlessTheScarabCaughtIt)
{
    struct Case {
        const char* what;
        bool caught;
        int particles;
    };
    const Case cases[] = {{"fallen", false, 1}, {"caught by the scarab", true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BuildBoard(host, {"WWW"}, {"123"});
        host.particles.clear();
        host.balloons.clear();
        host.numCoins = 2;
        FakeEffect fall("img_goldCoinFall", 300, 610, 890, true);
        fall.caught = c.caught;
        // Stays in the list after the fall has ended, so that the refill and the win test do not
        // run here.
        FakeEffect other("img_goldTileEarned", 300, 400, 999, false);
        host.board.effectSprites = {&fall, &other};
        RemoveFromGoldEarnedAnims(host.board, host, &fall);
        // The first call took the fall out of the list, and an effect no longer listed starts no
        // flight. That is what keeps the coin from being counted twice.
        RemoveFromGoldEarnedAnims(host.board, host, &fall); // told twice, counted once
        EXPECT_EQ(host.particles.size(), size_t(c.particles));
        EXPECT_EQ(host.balloons.size(), size_t(c.particles)) << "the third coin's balloon";
        // A fallen coin does not draw on the units of matched lines, so the count stays at 0 and
        // never drops below it.
        EXPECT_EQ(host.board.coinsMatched, 0);
        EXPECT_EQ(host.board.effectSprites.size(), 1u);
    }
}

TEST_F(Match3RulesTest, LastEffectRefillsAndTheGoldBoardIsWon)
{
    BuildBoard(host, {"www"}, {"..."});
    FakeEffect flash("img_goldTileEarned", 0, 0, 999, false);
    host.board.effectSprites = {&flash};
    // No squares are left to turn gold, so only the missing jewels stand between this board and
    // the win.
    host.board.squaresLeft = 0;
    RemoveFromGoldEarnedAnims(host.board, host, &flash);
    // The refill dropped new jewels in; they have not landed, so no win yet.
    EXPECT_TRUE(host.board.effectSprites.empty());
    EXPECT_TRUE(At(0, 0)->hasZovor);
    EXPECT_EQ(host.boardWon, 0);

    TestHost full;
    BuildBoard(full, {"www"}, {"123"});
    full.board.effectSprites = {&flash};
    full.board.squaresLeft = 0;
    // Here every square already holds a resting jewel, so ending the last effect wins at once and
    // locks the board. The lock is what the repeated call below runs into.
    RemoveFromGoldEarnedAnims(full.board, full, &flash);
    EXPECT_EQ(full.boardWon, 1);
    EXPECT_TRUE(full.board.isBoardLocked);
    RemoveFromGoldEarnedAnims(full.board, full, &flash); // a late effect: not twice
    EXPECT_EQ(full.boardWon, 1);

    // A dust puff only leaves its list.
    FakeEffect dust("img_dustAnim", 0, 0, 890, false);
    // Dust has its own list, separate from effectSprites, so a puff that is still playing does not
    // hold back the refill.
    full.board.dustSprites = {&dust};
    RemoveFromGoldEarnedAnims(full.board, full, &dust);
    EXPECT_TRUE(full.board.dustSprites.empty());
}

TEST_F(Match3RulesTest, EndGameWaitsForEveryGoldTile)
{
    // Each call reports one finished tile. Two squares are enabled and the hole is not counted, so
    // the first call only counts and the second ends the game.
    BuildBoard(host, {"WW-"});
    EndGame(host.board, host);
    EXPECT_EQ(host.endGames, 0);
    EndGame(host.board, host);
    EXPECT_EQ(host.endGames, 1);
}

TEST_F(Match3RulesTest, MoveIntoAnEmptySquareResolvesAndRefills)
{
    BuildBoard(host, {"WWW", "WWW"}, {"...", "111"});
    // The move is over, so the board accepts moves again and the line in the lower row is resolved
    // in the same call. The upper row stays empty until the effects of that line have ended.
    MoveEndedEmptySpace(host.board, host);
    EXPECT_TRUE(host.board.acceptsMoves);
    EXPECT_TRUE(At(1, 0)->isGold);
    EXPECT_FALSE(At(0, 0)->hasZovor); // effects run: no refill yet
    EXPECT_EQ(Total(host.scoreTexts), 45);
}

} // namespace
