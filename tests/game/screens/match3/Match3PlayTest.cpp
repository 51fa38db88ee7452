// The match-3 play rules without sprites: the move search and its shapes,
// the move check and the hint timer, the no-more-moves refill, picks, drags
// and the gold wand, the Ctrl peek, the frame's sequences (end sequence,
// rebuild, intro), the screen's buttons and the saved board. Ticks are
// driven; draws seeded.

#include <algorithm>
#include <set>
#include <utility>

#include "Match3TestHost.h"
#include "screens/match3/Match3Input.h"
#include "screens/match3/Match3Moves.h"
#include "screens/match3/Match3Play.h"
#include "screens/match3/Match3Sequences.h"
#include "screens/match3/Match3States.h"
#include "state/MTF_GameStateData.h"

namespace {

using match3test::BuildBoard;
using match3test::Match3RulesTest;
using match3test::Ticks;

using Pair = std::pair<std::pair<int, int>, std::pair<int, int>>;

// The swaps of a search as unordered pairs of squares.
std::set<Pair> SwapsOf(const std::vector<Match3Position>& moves)
{
    // The search returns a flat list in which two neighbouring entries make one swap. Each pair is
    // put in row-then-column order and kept in a set, so a swap found twice, or found from its
    // other end, counts once. The condition i + 1 < size also copes with an empty list.
    std::set<Pair> out;
    for (size_t i = 0; i + 1 < moves.size(); i += 2) {
        std::pair<int, int> a{moves[i].row, moves[i].column};
        std::pair<int, int> b{moves[i + 1].row, moves[i + 1].column};
        out.insert(a < b ? Pair{a, b} : Pair{b, a});
    }
    return out;
}

// One board and the swaps expected from it. Each string is a row and each character a square: W is
// plain, B buried; a digit in jewels is the jewel's type.
struct SearchCase {
    const char* name;
    std::vector<std::string> squares;
    std::vector<std::string> jewels;
    std::set<Pair> swaps;
};

TEST_F(Match3RulesTest, MoveSearchFindsEachShapeAndNeverMovesABuriedJewel)
{
    // In the first case the 0 at (1, 0) trades places with the 3 at (1, 1), and column 1 then
    // reads 0, 0, 0. The fifth case has the same jewels but buries that 0, so the one swap is
    // gone. In the sixth the buried 0 stays put while the 0 at column 2 moves to column 3 or the 1
    // moves back, leaving 0, 0, 0 in columns 0 to 2.
    const std::vector<SearchCase> cases = {
        {"column completed from the side", {"WWW", "WWW", "WWW"}, {"102", "034", "506"}, {{{1, 0}, {1, 1}}}},
        {"row completed from below", {"WWW", "WWW"}, {"010", "203"}, {{{0, 1}, {1, 1}}}},
        {"row X _ X X", {"WWWW"}, {"0100"}, {{{0, 0}, {0, 1}}}},
        {"column X X _ X", {"W", "W", "W", "W"}, {"0", "0", "1", "0"}, {{{2, 0}, {3, 0}}}},
        {"a buried jewel is never one of the pair", {"WWW", "BWW", "WWW"}, {"102", "034", "506"}, {}},
        {"a buried jewel counts in the line", {"BWWW"}, {"0010"}, {{{0, 2}, {0, 3}}}},
        {"nothing to swap", {"WWWW", "WWWW"}, {"0123", "2301"}, {}},
    };
    for (const SearchCase& c : cases) {
        BuildBoard(host, c.squares, c.jewels);
        const std::vector<Match3Position> moves = FindPossibleMatches(host.board);
        // An odd count would mean half a swap, which SwapsOf would drop without a word.
        EXPECT_EQ(moves.size() % 2, 0u) << c.name;
        EXPECT_EQ(SwapsOf(moves), c.swaps) << c.name;
        if (!c.swaps.empty()) {
            EXPECT_GE(moves.size(), 2u) << c.name;
        }
    }
}

// A board of 20 squares without a single swap: rows of four types turned
// by two each row.
void BuildStuckBoard(match3test::TestHost& host, bool gold)
{
    // A lower-case w builds a square that is already gold. The jewels are the same either way, so
    // the two boards differ only in what is left to win.
    const char* w = gold ? "wwww" : "WWWW";
    BuildBoard(host, {w, w, w, w, w}, {"0123", "2301", "0123", "2301", "0123"});
    Match3Board& b = host.board;
    // These flags describe a board at rest whose moves have not been searched since the last
    // change, the state in which the move check has work to do.
    b.hintTimerOn = true;
    b.moveCheckOn = true;
    b.movesStale = true;
    b.acceptsMoves = true;
    b.isCascading = false;
    // The layout uses types 0 to 3 alone; the higher ones are switched off for the jewels drawn
    // later.
    b.zovorTypeEnabled[4] = b.zovorTypeEnabled[5] = b.zovorTypeEnabled[6] = false;
    b.zovorTypeEnabled[7] = b.zovorTypeEnabled[8] = false;
}

TEST_F(Match3RulesTest, MoveCheckStartsTheRefillOnlyWhenNothingElseIsLeft)
{
    // The first case is the plain stuck board. Each later case adds a single thing that must hold
    // the refill back, so a failure points to the condition that was lost.
    struct Case {
        const char* name;
        int litSlots;
        bool wand;
        bool emptySpace;
        bool allGold;
        bool refill;
    };
    for (const Case& c : {Case{"no way left", 0, false, false, false, true},
                          Case{"a lit hint slot", 1, false, false, false, false},
                          Case{"the armed wand", 0, true, false, false, false},
                          Case{"an empty space", 0, false, true, false, false},
                          Case{"every square gold: the board is finishing", 0, false, false, true, false}}) {
        BuildStuckBoard(host, c.allGold);
        // The count of squares still to turn gold is not kept up by the builder's flags alone; it
        // is recounted here so that the all-gold case really has none left.
        UpdateNumGoldSquaresLeft(host.board, host);
        ASSERT_TRUE(FindPossibleMatches(host.board).empty());
        host.litSlots = c.litSlots;
        host.board.isGoldWandArmed = c.wand;
        // The host is shared by the cases, and the first one sets this flag. Left standing, it
        // would spoil the result of the next.
        host.board.isNoMoreMoves = false;
        // The list holds plain pointers made with new, so the spaces of the last case are deleted
        // before the list is cleared.
        for (EmptySpace* e : host.board.emptySpaces)
            delete e;
        host.board.emptySpaces.clear();
        if (c.emptySpace)
            host.board.emptySpaces.push_back(new EmptySpace{0, 0, 38, 38, 0, 0});
        Ticks() += 1000;
        RunMoveCheck(host.board, host);
        EXPECT_EQ(host.board.isNoMoreMoves, c.refill) << c.name;
        // The check uses up the stale mark whether or not it starts a refill.
        EXPECT_FALSE(host.board.movesStale) << c.name;
    }
}

TEST_F(Match3RulesTest, OneSwapLeftStartsNoRefill)
{
    BuildStuckBoard(host, false);
    // The old jewel is retired while the square still points to it; the next line overwrites that
    // pointer.
    RetireZovor(host.board, host, At(1, 1));
    At(1, 1)->zovor = GetNewZovor(host.board, host, At(1, 1), 1, 1, 0); // 0 under 0 beside 0 ... one swap
    // The flag and the pointer both say that the square holds a jewel, so they have to be set
    // together.
    At(1, 1)->hasZovor = true;
    // With a 0 at (1, 1), row 1 reads 2, 0, 0, 1. The 2 can trade places with the 0 above it,
    // which gives 0, 0, 0.
    const size_t found = FindPossibleMatches(host.board).size();
    RunMoveCheck(host.board, host);
    // The expectation is tied to the search's own answer: a refill may start only if that answer
    // was empty.
    EXPECT_EQ(found > 0, !host.board.isNoMoreMoves);
}

// The seconds at which hints showed while the ticks ran for that long.
std::vector<int> HintSeconds(match3test::TestHost& host, int seconds)
{
    // Steps the clock by 100 ms, ten steps to a second, and notes the whole second of the clock,
    // not the time since the start. A hint that makes two jewels shimmer in one step is noted
    // once, because only the growth of the list is tested.
    std::vector<int> at;
    for (int i = 0; i < seconds * 10; ++i) {
        Ticks() += 100;
        const size_t before = host.shimmers.size();
        RunHintTimer(host.board, host);
        if (host.shimmers.size() > before)
            at.push_back(static_cast<int>(Ticks() / 1000));
    }
    return at;
}

TEST_F(Match3RulesTest, HintsComeElevenThenEverySixSecondsAfterAMove)
{
    BuildBoard(host, {"WWW", "WWW"}, {"010", "203"});
    Match3Board& b = host.board;
    // A hint needs more whole seconds than the timer says: 10 gives the first at s + 11, and 5
    // then gives gaps of six, at s + 17 and s + 23. The 24 seconds driven below just take in the
    // third.
    b.animation.initialHintTimer = 10;
    b.animation.hintTimer = 5;
    b.hintTimerOn = b.moveCheckOn = b.acceptsMoves = true;
    const int s = static_cast<int>(Ticks() / 1000);
    b.hintBaseSecond = s; // a move in second s
    const std::vector<int> at = HintSeconds(host, 24);
    ASSERT_GE(at.size(), 3u);
    EXPECT_EQ(at[0], s + 11);
    EXPECT_EQ(at[1], s + 17);
    EXPECT_EQ(at[2], s + 23);
    // One sound goes with each hint, not with each jewel that shimmers.
    EXPECT_EQ(host.Count("AU_HINT"), static_cast<int>(at.size()));
    // Both jewels of the one swap shimmer.
    EXPECT_EQ(host.shimmers[0], At(0, 1)->zovor == host.shimmers[0] ? At(0, 1)->zovor : At(1, 1)->zovor);
}

TEST_F(Match3RulesTest, AFreshBoardWaitsOverTwelveSecondsAndAPausedClockPostpones)
{
    BuildBoard(host, {"WWW", "WWW", "WWW"});
    Match3Board& b = host.board;
    b.animation.initialHintTimer = 10;
    b.animation.hintTimer = 5;
    // With fewer types in the draw, a board without a swap is less likely.
    b.zovorTypeEnabled[3] = b.zovorTypeEnabled[4] = b.zovorTypeEnabled[5] = false;
    b.zovorTypeEnabled[6] = b.zovorTypeEnabled[7] = b.zovorTypeEnabled[8] = false;
    const int start = static_cast<int>(Ticks() / 1000);
    InitialFillGrid(b, host);
    // No animation frames run in this test to bring the board to rest, so it is declared at rest
    // by hand.
    b.isCascading = false;
    b.acceptsMoves = true;
    // The draw may still hold no swap, and then there is nothing to hint at; the test is skipped
    // rather than failed.
    if (FindPossibleMatches(b).empty())
        GTEST_SKIP() << "this seed drew a board without a swap";
    std::vector<int> at = HintSeconds(host, 14);
    ASSERT_FALSE(at.empty());
    // The timer is the same 10 as after a move, yet the first hint of a fresh board comes at 13
    // seconds instead of 11.
    EXPECT_EQ(at[0], start + 13);

    host.clockPaused = true;
    EXPECT_TRUE(HintSeconds(host, 30).empty());
    host.clockPaused = false;
    // Seven seconds are enough for one gap of six, so a hint must show once the clock runs again.
    at = HintSeconds(host, 7);
    EXPECT_FALSE(at.empty());
}

TEST_F(Match3RulesTest, NoMoreMovesRefillTakesTheGoldOfEverySquareThatHeldAJewel)
{
    BuildStuckBoard(host, true);
    // With every square gold the board counts as finishing and no refill starts, so one square has
    // to be left.
    At(4, 3)->isGold = false; // one square still to turn gold
    UpdateNumGoldSquaresLeft(host.board, host);
    ASSERT_EQ(host.board.squaresLeft, 1);
    RunMoveCheck(host.board, host);
    ASSERT_TRUE(host.board.isNoMoreMoves);

    // One run step is 100 ms of clock and one call of the sequence. The counts below add up: "in"
    // comes at step 2, "out" at step 32 and the end at step 62, three seconds apart.
    auto run = [&](int ticks) {
        for (int i = 0; i < ticks; ++i) {
            Ticks() += 100;
            StepNoMoreMoves(host.board, host);
        }
    };
    run(1);
    EXPECT_TRUE(host.noMoreMoves.empty());
    run(1);
    EXPECT_EQ(host.noMoreMoves, std::vector<std::string>({"in"}));
    // These 29 steps reach step 31, the last one before the jewels leave; the exact count guards
    // the boundary from both sides.
    run(29);
    EXPECT_EQ(host.noMoreMoves.size(), 1u);
    // The host's move list keeps growing, so the flights are counted as a difference. Five rows of
    // four make 20.
    const size_t movesBefore = host.moves.size();
    run(1);
    EXPECT_EQ(host.noMoreMoves.back(), "out");
    EXPECT_EQ(host.moves.size() - movesBefore, 20u); // every jewel flies off
    EXPECT_EQ(host.moves.back().how, Match3Move::kFlyOff);
    run(29);
    EXPECT_TRUE(host.board.isNoMoreMoves);
    run(1);
    EXPECT_FALSE(host.board.isNoMoreMoves);
    // Nineteen squares were gold and one was not. All of them held a jewel, so all 20 are to be
    // won again.
    EXPECT_EQ(host.board.squaresLeft, 20);
    int gold = 0, jewels = 0;
    for (Match3SquareRow* row : host.board.squareGrid->rows)
        for (Match3Square* s : row->squares) {
            gold += s->isGold ? 1 : 0;
            jewels += s->zovor ? 1 : 0;
        }
    EXPECT_EQ(gold, 0);
    EXPECT_EQ(jewels, 20);
    EXPECT_TRUE(host.board.introPending); // a new drop-in
}

// ---- the player's hand ----

class Match3InputTest : public Match3RulesTest {
protected:
    // Call this after BuildBoard and before the first pick: it clears what the last case left in
    // the selection, cooldown and moves, which would otherwise make the board refuse input. The
    // swap speed of 250 ms is what the cooldown of 34 ticks rests on.
    void Ready()
    {
        Match3Board& b = host.board;
        // A fresh board of each case: nothing selected, nothing moving.
        host.StopAll();
        b.selectedSquare = nullptr;
        b.hasSelection = false;
        b.clickCooldown = 0;
        b.awaitingSettle = false;
        b.acceptsMoves = true;
        b.allJewelsLanded = true;
        b.animation.ZovorSwapSpeed = 250;
        UpdateNumGoldSquaresLeft(b, host);
    }
    // Counts jewels, not swaps: one swap moves two jewels and so gives 2. Clear host.moves first,
    // or the swaps of earlier cases are counted too.
    int SwapsStarted() const
    {
        return static_cast<int>(
            std::count_if(host.moves.begin(), host.moves.end(),
                          [](const match3test::MoveRecord& m) { return m.how == Match3Move::kSwap; }));
    }
};

TEST_F(Match3InputTest, PicksSwapDifferentNeighboursOnly)
{
    // 34 ticks of 15 ms are 510 ms, a little over twice the 250 ms of the swap speed.
    EXPECT_EQ(SwapCooldown(250), 34);
    struct Case {
        const char* name;
        std::vector<std::string> jewels;
        int r2, c2;
        bool swaps;
    };
    for (const Case& c :
         {Case{"different neighbours", {"01", "23"}, 0, 1, true},
          Case{"same type", {"00", "23"}, 0, 1, false}, Case{"two coins", {"cc", "23"}, 0, 1, false},
          Case{"diagonal", {"01", "23"}, 1, 1, false}}) {
        BuildBoard(host, {"WW", "WW"}, c.jewels);
        host.moves.clear();
        Ready();
        // The last argument tells whether the picked square is covered; these squares are plain.
        zovorButtonPicked(host.board, host, 0, 0, false);
        EXPECT_EQ(host.board.selectedSquare, At(0, 0)) << c.name;
        zovorButtonPicked(host.board, host, c.r2, c.c2, false);
        EXPECT_EQ(SwapsStarted() == 2, c.swaps) << c.name;
        if (c.swaps) {
            EXPECT_FALSE(host.board.acceptsMoves);
            EXPECT_EQ(host.board.clickCooldown, 34);
            EXPECT_FALSE(host.board.hasSelection);
            EXPECT_EQ(host.board.firstSwapSquare, At(0, 0));
        } else {
            // A second pick that cannot swap is not lost: it becomes the new selection.
            EXPECT_EQ(host.board.selectedSquare, At(c.r2, c.c2)) << c.name;
        }
    }
}

TEST_F(Match3InputTest, DragSwapsOnePixelInsideANeighbourAndNotOnItsEdge)
{
    // An inset of 0 puts the pointer exactly on the neighbour's left edge, which does not yet
    // count as inside. The y of 10 is well within the square, so only x decides.
    for (int inset : {1, 0}) {
        BuildBoard(host, {"WW", "WW"}, {"01", "23"});
        host.moves.clear();
        Ready();
        zovorButtonPicked(host.board, host, 0, 0, false);
        const Match3Square* n = At(0, 1);
        zovorButtonDragged(host.board, host, 0, 0, n->x + inset, n->y + 10);
        EXPECT_EQ(SwapsStarted(), inset ? 2 : 0) << inset;
    }
    // During the cooldown a drag only ends the jewel's drag.
    const int ended = host.dragsEnded;
    host.board.clickCooldown = 5;
    zovorButtonDragged(host.board, host, 0, 0, At(1, 0)->x + 5, At(1, 0)->y + 5);
    EXPECT_EQ(host.dragsEnded, ended + 1);
    EXPECT_FALSE(host.board.hasSelection);
}

// The cooldown of a 250 ms swap is 34 ticks of 15 ms: frames paced at 60 a
// second count them off as the clock passes them, and a frame after a long
// wait counts a few at most.
TEST_F(Match3InputTest, TheSwapCooldownCountsTheClocksTicksNotFrames)
{
    BuildBoard(host, {"WW"}, {"01"});
    Ready();
    StartCooldown(host.board);
    ASSERT_EQ(host.board.clickCooldown, 34);
    Uint32 took = 0;
    // The bound of two seconds ends the loop if the cooldown never runs out.
    while (host.board.clickCooldown > 0 && took < 2000) {
        Ticks() += 17;
        took += 17;
        AnimateBoardBefore(host.board, host);
    }
    // 34 ticks of 15 ms are 510 ms. Frames come 17 ms apart, so the end may be seen up to a frame
    // off: 493 to 527 ms passes.
    EXPECT_GE(took, 34u * 15u - 17u);
    EXPECT_LE(took, 34u * 15u + 17u) << "34 frames would take 578 ms";

    StartCooldown(host.board);
    // Two seconds hold 133 ticks and would wipe out the whole cooldown; the limit per frame keeps
    // most of it standing.
    Ticks() += 2000;
    AnimateBoardBefore(host.board, host);
    EXPECT_EQ(host.board.clickCooldown, 34 - int(kCooldownMostTicksPerFrame));
}

TEST_F(Match3InputTest, DragOntoAFarEmptySpaceInTheRowSlides)
{
    // Squares under buried jewels stay empty: gravity cannot fill them.
    BuildBoard(host, {"WBBB", "WWWW"}, {"0123", "1..."});
    const Match3Square* far = At(1, 3);
    host.board.emptySpaces.push_back(new EmptySpace{far->x, far->y, 38, 38, 1, 3});
    Ready();
    // A slide needs a board at rest, so this is checked first; otherwise a refused drag would look
    // like a fault in the slide.
    ASSERT_TRUE(JewelsNotMoving(host.board, host));
    zovorButtonPicked(host.board, host, 1, 0, false);
    zovorButtonDragged(host.board, host, 1, 0, far->x + 10, far->y + 10);
    ASSERT_FALSE(host.moves.empty());
    EXPECT_EQ(host.moves.back().how, Match3Move::kSlide);
    EXPECT_EQ(host.moves.back().x, far->x);
    // The squares and the host's record of the jewel change hands at the start of the slide, not
    // when the jewel arrives.
    EXPECT_TRUE(At(1, 3)->hasZovor);
    EXPECT_FALSE(At(1, 0)->hasZovor);
    EXPECT_EQ(host.jewels[At(1, 3)->zovor].column, 3);
    EXPECT_EQ(host.board.clickCooldown, 34);
}

TEST_F(Match3InputTest, TheWandPeelsOneCoverAtATimeThenTurnsTheSquareGold)
{
    BuildBoard(host, {"EW"}, {"01"});
    Ready();
    Match3Square* q = At(0, 0);
    // The state of the square after each shot. E starts with the extra cover, so three shots are
    // needed: down to buried, to plain, then to gold.
    const char* expected[] = {"buried", "plain", "gold"};
    for (const char* step : expected) {
        host.board.effectSprites.clear();
        // A shot disarms the wand and gives up its sound channel, so both are set again for each
        // pass.
        host.board.isGoldWandArmed = true;
        host.board.wandSoundChannel = 7;
        zovorButtonPicked(host.board, host, 0, 0, q->isBuried || q->isTotalBuried);
        EXPECT_FALSE(host.board.isGoldWandArmed) << step;
        EXPECT_EQ(host.cursor, 1);
        EXPECT_EQ(host.board.wandSoundChannel, -1);
        const std::string name = step;
        if (name == "buried") {
            EXPECT_TRUE(q->isBuried && !q->isTotalBuried && q->zovor);
        } else if (name == "plain") {
            EXPECT_TRUE(!q->isBuried && !q->isTotalBuried && q->zovor && !q->isGold);
        } else {
            // Turning gold also takes the jewel, and the pointer and the flag must both be
            // cleared.
            EXPECT_TRUE(q->isGold && !q->zovor && !q->hasZovor);
        }
    }
    EXPECT_EQ(host.Count("AU_GOLDBLAST"), 3);
    EXPECT_EQ(host.stoppedChannels.size(), 3u);
}

TEST_F(Match3InputTest, TheWandOnACoinTakesItOffTheBoard)
{
    BuildBoard(host, {"WW"}, {"c1"});
    Ready();
    // The coin was counted when the board was built; the wand has to take it off that count as
    // well as off the square.
    const int coins = host.board.coinsOnBoard;
    host.board.isGoldWandArmed = true;
    zovorButtonPicked(host.board, host, 0, 0, false);
    EXPECT_EQ(host.board.coinsOnBoard, coins - 1);
    EXPECT_EQ(host.EffectsOf("img_goldCoinFade").size(), 1u);
}

TEST_F(Match3InputTest, CtrlPeeksOnlyOnceEveryJewelLanded)
{
    BuildBoard(host, {"WW"}, {"01"});
    Ready();
    host.board.allJewelsLanded = false;
    PeekKey(host.board, host, kLeftCtrlKey, true);
    EXPECT_TRUE(host.jewelFades.empty());
    host.board.allJewelsLanded = true;
    // Another key code is ignored even though the board is now ready to peek.
    PeekKey(host.board, host, 305, true);
    EXPECT_TRUE(host.jewelFades.empty());
    PeekKey(host.board, host, kLeftCtrlKey, true);
    // One fade for each of the two jewels: false hides them on the press, true brings them back on
    // the release.
    ASSERT_EQ(host.jewelFades.size(), 2u);
    EXPECT_EQ(host.jewelFades[0], std::make_pair(false, 250));
    PeekKey(host.board, host, kLeftCtrlKey, false);
    EXPECT_EQ(host.jewelFades.back(), std::make_pair(true, 250));
    host.board.introPending = true;
    PeekKey(host.board, host, kLeftCtrlKey, true);
    // Two fades out and two back make 4. The press during a pending intro must add none.
    EXPECT_EQ(host.jewelFades.size(), 4u);
}

// ---- the frame's sequences ----

// 100 ms frames until the host saw the state (at most maxTicks); the ticks
// it took, or -1.
int TicksUntilState(match3test::TestHost& host, int state, int maxTicks)
{
    // Looks through the whole list of states after each frame, so a state left from an earlier run
    // is found at once. Clear host.states before waiting for the same state again.
    for (int t = 1; t <= maxTicks; ++t) {
        Ticks() += 100;
        AnimateBoardBefore(host.board, host);
        for (const auto& s : host.states)
            if (s.first == state)
                return t;
    }
    return -1;
}

TEST_F(Match3RulesTest, EndSequenceReachesTheWonStateAfter107TicksOrTwentyFive)
{
    BuildBoard(host, {"WW"}, {"01"});
    // The flag picks the length: false takes 107 frames of 100 ms, 10.7 seconds, and true takes
    // 25, or 2.5 seconds.
    StartEndSequence(host.board, false);
    EXPECT_EQ(TicksUntilState(host, kStateWon, 200), 107);
    EXPECT_EQ(host.endSteps, std::vector<int>({1, 2, 3, 4, 5}));
    EXPECT_FALSE(host.board.isEndSequence);
    // Without this the won state of the first run would be found on the first frame.
    host.states.clear();
    StartEndSequence(host.board, true);
    EXPECT_EQ(TicksUntilState(host, kStateWon, 200), 25);
}

TEST_F(Match3RulesTest, RestartTakesTheBoardPointsTopsTheClockUpAndRebuilds)
{
    BuildBoard(host, {"WW"}, {"01"});
    host.board.boardPoints = 120;
    // One second short of 480000, so the restart has something to top up. The second restart below
    // begins at 480000 and must not go past it.
    host.clockMs = 479000;
    RestartLevel(host.board, host);
    EXPECT_EQ(host.scoreSteps, std::vector<int>({-120}));
    EXPECT_EQ(host.clockMs, 480000);
    EXPECT_TRUE(host.board.isBoardLocked);
    EXPECT_EQ(host.jewelFades.size(), 2u);
    // Nine frames, 0.9 seconds, pass with no rebuild; the tenth brings it.
    for (int t = 1; t <= 9; ++t) {
        Ticks() += 100;
        EXPECT_FALSE(AnimateBoardBefore(host.board, host));
    }
    EXPECT_EQ(host.rebuilds, 0);
    Ticks() += 100;
    AnimateBoardBefore(host.board, host);
    EXPECT_EQ(host.rebuilds, 1);
    for (int t = 1; t <= 7; ++t) {
        EXPECT_FALSE(host.board.introPending);
        Ticks() += 100;
        AnimateBoardBefore(host.board, host);
    }
    EXPECT_TRUE(host.board.introPending); // filled 0.7 s later

    host.clockMs = 480000;
    RestartLevel(host.board, host);
    EXPECT_EQ(host.clockMs, 480000);
}

TEST_F(Match3RulesTest, IntroCuesComeAtTheirTicksAndTheClockIsFreedAt95)
{
    BuildBoard(host, {"WW"}, {"01"});
    host.board.introPending = true;
    host.board.allJewelsLanded = true;
    host.board.introTicks = 0;
    // Sets the intro's last seen clock tick, in units of 50 ms, to the present, so that the first
    // step below counts as one tick and not as all the time before it.
    host.board.introTick = Ticks() / 50;
    std::vector<int> cueTicks;
    int freedAt = -1;
    for (int t = 0; t < 120 && freedAt < 0; ++t) {
        Ticks() += 50;
        // Read before the frame, because the frame moves the count on; a cue is thus noted under
        // the tick that set it off.
        const int index = host.board.introTicks;
        const size_t cues = host.introCues.size();
        AnimateBoardAfter(host.board, host);
        if (host.introCues.size() > cues)
            cueTicks.push_back(index);
        if (host.clockReleases > 0)
            freedAt = index;
    }
    EXPECT_EQ(cueTicks, std::vector<int>({0, 38, 56, 86}));
    // Tick 95 of 50 ms is 4.75 seconds in, after the last cue at 86.
    EXPECT_EQ(freedAt, 95);
    EXPECT_FALSE(host.board.introPending);
    EXPECT_EQ(host.Count("AU_READY"), 1);
    EXPECT_EQ(host.Count("AU_GO"), 1);
}

// ---- the screen's buttons and saved board ----

TEST_F(Match3RulesTest, ContinueOpensTheSkillsThenAsksForTheNextLevelOnce)
{
    BuildBoard(host, {"ww"});
    UpdateNumGoldSquaresLeft(host.board, host);
    ContinuePressed(host.board, host);
    EXPECT_TRUE(host.dialogs.empty()); // before the win
    // Zero opens the button for presses. From here the first opens the skills and saves the clear,
    // the second asks for the next level and the third does nothing.
    host.board.continuePresses = 0;
    ContinuePressed(host.board, host);
    EXPECT_EQ(host.dialogs, std::vector<std::string>({"close", "skills"}));
    EXPECT_EQ(host.savedClears, 1);
    ContinuePressed(host.board, host);
    ASSERT_EQ(host.states.size(), 1u);
    EXPECT_EQ(host.states[0].first, kStateNextLevel);
    ContinuePressed(host.board, host);
    EXPECT_EQ(host.states.size(), 1u);

    host.dialogs.clear();
    host.board.continuePresses = 0;
    // On the last level there is no next one to ask for, so the first press leads to the final
    // journal.
    host.levelsCount = host.currentLevel = 3;
    ContinuePressed(host.board, host);
    EXPECT_EQ(host.dialogs.back(), "final journal");
}

TEST_F(Match3RulesTest, BusyBoardAnswersSkipAndSlotsWithAMismatch)
{
    BuildBoard(host, {"WW"}, {"01"});
    UpdateNumGoldSquaresLeft(host.board, host);
    host.litSlots = 2;
    // A pending intro makes the board busy. Skip and the hint slot each answer with the sound, the
    // background click stays silent, hence 2.
    host.board.introPending = true;
    Match3ButtonClicked(host.board, host, kSkipButtonId);
    Match3ButtonClicked(host.board, host, kHintSlotId);
    Match3ButtonClicked(host.board, host, kBackgroundButtonId);
    EXPECT_EQ(host.Count("AU_MISMATCH"), 2);
    EXPECT_TRUE(host.dialogs.empty());
    EXPECT_FALSE(host.board.isGoldWandArmed);

    host.board.introPending = false;
    // Arming the wand spends a lit slot, 2 to 1; the background click puts the wand away and gives
    // the slot back.
    Match3ButtonClicked(host.board, host, kHintSlotId);
    EXPECT_TRUE(host.board.isGoldWandArmed);
    EXPECT_EQ(host.cursor, 2);
    EXPECT_EQ(host.litSlots, 1);
    Match3ButtonClicked(host.board, host, kBackgroundButtonId);
    EXPECT_FALSE(host.board.isGoldWandArmed);
    EXPECT_EQ(host.cursor, 1);
    EXPECT_EQ(host.litSlots, 2);

    Match3ButtonClicked(host.board, host, kSkipConfirmedId);
    EXPECT_TRUE(host.board.isBoardLocked);
    EXPECT_EQ(host.boardWon, 1);
}

TEST_F(Match3RulesTest, SavedBoardStatusAndRestoreWithoutDropIn)
{
    BuildBoard(host, {"WB", "-W"}, {"0c", ".2"});
    MTF_GameStateData saved;
    // The last argument false gives an empty save whatever the state. With true, won and lost both
    // save as ended, and only play can be taken up again.
    SaveBoard(host.board, saved, kStatePlay, false);
    EXPECT_EQ(saved.status, kSavedNone);
    SaveBoard(host.board, saved, kStateWon, true);
    EXPECT_EQ(saved.status, kSavedEnded);
    SaveBoard(host.board, saved, kStateLost, true);
    EXPECT_EQ(saved.status, kSavedEnded);
    // This save replaces the ones before it and is the one restored below.
    SaveBoard(host.board, saved, kStatePlay, true);
    EXPECT_EQ(saved.status, kSavedInPlay);
    ASSERT_EQ(saved.NumRows(), 2);
    EXPECT_EQ(saved.gettype(0, 1), kGoldCoinType);
    EXPECT_TRUE(saved.getisBuried(0, 1));
    EXPECT_FALSE(saved.getisEnabled(1, 0));

    match3test::TestHost other;
    BuildBoard(other, {"WB", "-W"});
    // The target has the same squares, the missing one included. The jewels come from the save and
    // lie in place at once, with no drop-in.
    ASSERT_TRUE(RestoreBoard(other.board, other, saved));
    EXPECT_EQ(SquareAt(other.board.squareGrid, 0, 1)->zovor->type, kGoldCoinType);
    EXPECT_TRUE(SquareAt(other.board.squareGrid, 1, 1)->zovor->isInPlace);
    EXPECT_EQ(other.board.coinsOnBoard, 1);
    EXPECT_FALSE(other.board.introPending);
    for (const auto& s : other.states)
        EXPECT_NE(s.first, kStateDropIn);

    match3test::TestHost wrongShape;
    BuildBoard(wrongShape, {"WWW", "WWW"});
    // Two rows of three cannot take a save of two by two, so the restore is refused.
    EXPECT_FALSE(RestoreBoard(wrongShape.board, wrongShape, saved));
}

} // namespace
