/*
 * Searches for swaps that would complete a line, hints at one when the player idles, and replaces
 * the jewels when no swap is left. RunHintTimer drives the search through RunMoveCheck, and both
 * share possibleMoves and movesStale: a set flag asks for a new search, and Search clears it. When
 * a check finds nothing and the player has no other way to play, RunMoveCheck raises isNoMoreMoves
 * and sets the counters that StepNoMoreMoves works through. No hint is given while that flag is
 * up, and the last step lowers it once the new board is filled.
 */
#include "screens/match3/Match3Moves.h"

#include "app/Framework.h"
#include "screens/match3/Match3Fill.h"
#include "screens/match3/Match3Host.h"
#include "screens/match3/Match3Level.h"
#include "screens/match3/Match3Match.h"

namespace {

// One shape around an anchor: two more line squares of the anchor's type
// and the two free squares whose swap completes the line.
struct MovePattern {
    // The anchor, lineA and lineB must hold jewels of one type. In the first shape they sit at (0,
    // 0), (2, 0) and (1, -1), and swapping (1, 0) with (1, -1) puts three in a row down the
    // anchor's column.
    int lineA[2];
    int lineB[2];
    // One square of the pair holds a jewel of the line (lineA, lineB, or the anchor as offset {0,
    // 0}); the other holds the jewel that gives way.
    int pairA[2];
    int pairB[2];
};

// Offsets (row, column) from the anchor. The bounds follow from the offsets.
const MovePattern kPatterns[24] = {
    {{2, 0}, {1, -1}, {1, 0}, {1, -1}},     {{2, 0}, {1, 1}, {1, 0}, {1, 1}},
    {{1, 0}, {2, -1}, {2, 0}, {2, -1}},     {{1, 0}, {2, 1}, {2, 0}, {2, 1}},
    {{0, 2}, {1, 1}, {0, 1}, {1, 1}},       {{0, 2}, {-1, 1}, {0, 1}, {-1, 1}},
    {{0, 1}, {1, 2}, {0, 2}, {1, 2}},       {{0, 1}, {-1, 2}, {0, 2}, {-1, 2}},
    {{0, -2}, {1, -1}, {0, -1}, {1, -1}},   {{0, -2}, {-1, -1}, {0, -1}, {-1, -1}},
    {{0, -1}, {1, -2}, {0, -2}, {1, -2}},   {{0, -1}, {-1, -2}, {0, -2}, {-1, -2}},
    {{-2, 0}, {-1, -1}, {-1, 0}, {-1, -1}}, {{-2, 0}, {-1, 1}, {-1, 0}, {-1, 1}},
    {{-1, 0}, {-2, -1}, {-2, 0}, {-2, -1}}, {{-1, 0}, {-2, 1}, {-2, 0}, {-2, 1}},
    {{3, 0}, {2, 0}, {1, 0}, {0, 0}},       {{3, 0}, {1, 0}, {2, 0}, {3, 0}},
    {{0, 3}, {0, 2}, {0, 1}, {0, 0}},       {{0, 3}, {0, 1}, {0, 2}, {0, 3}},
    {{-3, 0}, {-1, 0}, {-3, 0}, {-2, 0}},   {{-3, 0}, {-2, 0}, {0, 0}, {-1, 0}},
    {{0, -3}, {0, -1}, {0, -3}, {0, -2}},   {{0, -3}, {0, -2}, {0, 0}, {0, -1}},
};

// The bounds of a shape: every offset's row on the board and every column
// inside the anchor row's width.
bool InBounds(const Match3SquareGrid* grid, int r, int c, const MovePattern& p)
{
    const int rows = RowCount(grid);
    const int width = static_cast<int>(grid->rows[static_cast<size_t>(r)]->squares.size());
    // On a board of 8 rows, the offset {3, 0} fits only anchors in rows 0 to 4.
    for (const int* o : {p.lineA, p.lineB, p.pairA, p.pairB}) {
        const int rr = r + o[0];
        const int cc = c + o[1];
        if (rr < 0 || rr >= rows || cc < 0 || cc >= width)
            return false;
    }
    return true;
}

// Null when the square is disabled or has no jewel, so callers can read the type of a non-null
// result without a further test.
const Match3Square* JewelSquare(const Match3SquareGrid* grid, int r, int c)
{
    const Match3Square* s = SquareAt(grid, r, c);
    return s && s->isEnabled && s->hasZovor && s->zovor ? s : nullptr;
}

bool HasType(const Match3SquareGrid* grid, int r, int c, int type)
{
    const Match3Square* s = JewelSquare(grid, r, c);
    return s && s->zovor->type == type;
}

// A square without a jewel is not free in this sense, so a move into an empty square is never
// listed. That is why RunMoveCheck asks about emptySpaces separately.
bool IsFree(const Match3SquareGrid* grid, int r, int c)
{
    const Match3Square* s = JewelSquare(grid, r, c);
    return s && !s->isBuried && !s->isTotalBuried;
}

void Search(Match3Board& board)
{
    board.possibleMoves = FindPossibleMatches(board);
    board.movesStale = false;
}

} // namespace

// Repeated swaps are not filtered out, so the random draw in RunHintTimer favours a swap found
// from several anchors.
std::vector<Match3Position> FindPossibleMatches(const Match3Board& board)
{
    std::vector<Match3Position> moves;
    const Match3SquareGrid* grid = board.squareGrid;
    const int rows = RowCount(grid);
    for (int r = 0; r < rows; ++r) {
        const int width = static_cast<int>(grid->rows[static_cast<size_t>(r)]->squares.size());
        for (int c = 0; c < width; ++c) {
            const Match3Square* anchor = JewelSquare(grid, r, c);
            if (!anchor)
                continue;
            const int type = anchor->zovor->type;
            for (const MovePattern& p : kPatterns) {
                if (!InBounds(grid, r, c, p))
                    continue;
                if (!HasType(grid, r + p.lineA[0], c + p.lineA[1], type) ||
                    !HasType(grid, r + p.lineB[0], c + p.lineB[1], type))
                    continue;
                if (!IsFree(grid, r + p.pairA[0], c + p.pairA[1]) ||
                    !IsFree(grid, r + p.pairB[0], c + p.pairB[1]))
                    continue;
                // These two pushes must stay together: RunHintTimer relies on an even length and
                // on pairs that start at even indices.
                moves.push_back({r + p.pairA[0], c + p.pairA[1]});
                moves.push_back({r + p.pairB[0], c + p.pairB[1]});
            }
        }
    }
    return moves;
}

void RunMoveCheck(Match3Board& board, Match3Host& host)
{
    if (!board.hintTimerOn || !board.moveCheckOn)
        return;
    const int second = static_cast<int>(Match3Ticks() / 1000);
    if (second == board.lastMoveCheckSecond)
        return;
    // The second is noted before the remaining tests, so a check turned away by a cascade or a
    // moving jewel is tried again in the next second, not in the next frame.
    board.lastMoveCheckSecond = second;
    if (!board.movesStale || board.isCascading || !board.acceptsMoves)
        return;
    if (board.awaitingSettle && !JewelsNotMoving(board, host))
        return;
    Search(board);
    if (board.possibleMoves.size() >= 2) {
        host.HideNoMoreMoves();
        return;
    }
    if (board.awaitingSettle && board.isNoMoreMoves)
        return;
    // A board whose every square is gold is finishing: its last jewels need
    // no move, and a refill would take the gold it has won.
    if (host.CountLitHintSlots() > 0 || board.isGoldWandArmed || !board.emptySpaces.empty() ||
        board.squaresLeft < 1)
        return;
    // A count of 2 puts the first step on the second change of the 100 ms tick.
    board.isNoMoreMoves = true;
    board.noMoreMovesStep = 0;
    board.noMoreMovesTicks = 2;
    board.noMoreMovesTick = Match3Ticks() / 100;
}

void RunHintTimer(Match3Board& board, Match3Host& host)
{
    if (!board.hintTimerOn)
        return;
    board.nowSecond = static_cast<int>(Match3Ticks() / 1000);
    RunMoveCheck(board, host);
    const Match3Animation& a = board.animation;
    if (board.isNoMoreMoves || board.nowSecond - board.hintBaseSecond <= a.initialHintTimer ||
        board.continuePresses >= 0)
        return;
    // A hint that falls due during a rebuild or a paused clock is put off. The base moves along
    // each frame, so the player gets a further hintTimer seconds once play resumes.
    if (board.isRebuilding || host.IsClockPaused()) {
        board.hintBaseSecond = board.nowSecond - (a.initialHintTimer - a.hintTimer);
        return;
    }
    if (board.movesStale)
        Search(board);
    if (board.possibleMoves.size() < 2)
        return;
    // The draw is rounded down to the start of its pair: with 6 entries, a draw of 3 gives entries
    // 2 and 3.
    const int q = Framework::RandInt(0, static_cast<int>(board.possibleMoves.size()) - 1);
    const size_t e = static_cast<size_t>(q % 2 == 0 ? q : q - 1);
    bool shown = false;
    for (size_t i = e; i < e + 2; ++i) {
        const Match3Position& p = board.possibleMoves[i];
        Match3Square* s = SquareAt(board.squareGrid, p.row, p.column);
        if (s && s->hasZovor && s->zovor) {
            host.ShimmerJewel(s->zovor);
            shown = true;
        }
    }
    if (shown)
        host.PlaySound("AU_HINT");
    else
        board.movesStale = true; // the board changed under the list
    // Later hints wait hintTimer, not initialHintTimer. With 10 and 4 seconds as an example, a
    // hint at second 100 sets the base to 94, and the next falls due at 105, the first second more
    // than 10 past it.
    board.hintBaseSecond = board.nowSecond - (a.initialHintTimer - a.hintTimer);
}

void StepNoMoreMoves(Match3Board& board, Match3Host& host)
{
    if (!board.isNoMoreMoves)
        return;
    const unsigned int tick = Match3Ticks() / 100;
    if (tick == board.noMoreMovesTick)
        return;
    // A tick counts once however many frames fall into it, and ticks skipped by a long frame are
    // not made up, so slow frames stretch the waits.
    board.noMoreMovesTick = tick;
    if (--board.noMoreMovesTicks > 0)
        return;
    Match3SquareGrid* grid = board.squareGrid;
    const int rows = RowCount(grid);
    switch (board.noMoreMovesStep) {
    case 0:
        board.noMoreMovesStep = 1;
        board.noMoreMovesTicks = 30;
        host.ShowNoMoreMoves(true);
        break;
    case 1:
        board.noMoreMovesStep = 2;
        // Three seconds outlast the longest flight (2000 ms) and the 600 ms overlay fades, so both
        // have run out before the next step retires the jewels.
        board.noMoreMovesTicks = 30;
        host.ShowNoMoreMoves(false);
        for (int r = 0; r < rows; ++r)
            for (Match3Square* s : grid->rows[static_cast<size_t>(r)]->squares) {
                if (!s->isEnabled || !s->hasZovor || !s->zovor)
                    continue;
                // An extra-buried square is buried too: the overlay on
                // screen is the extra-buried one, so it is asked first.
                if (s->isTotalBuried) {
                    host.FadeOverlay(s->zovor, true, 600);
                } else if (s->isBuried) {
                    host.FadeOverlay(s->zovor, false, 600);
                } else {
                    const int ms = Framework::RandInt(0, 1400) + 600;
                    // With 8 rows, row 0 aims at y 1450 to 2050 and row 7 at 1100 to 1700.
                    const int y = (rows - r) * 50 + Framework::RandInt(0, 600) + 1050;
                    const int x = host.JewelX(s->zovor) + Framework::RandInt(-170, 170);
                    host.MoveJewel(s->zovor, x, y, ms, Match3Move::kFlyOff);
                }
            }
        break;
    default:
        board.noMoreMovesStep = 3;
        for (int r = 0; r < rows; ++r)
            for (Match3Square* s : grid->rows[static_cast<size_t>(r)]->squares) {
                if (!s->isEnabled || !s->hasZovor || !s->zovor)
                    continue;
                RetireZovor(board, host, s);
                s->hasZovor = false;
                // Gold already won is given up along with the jewel, while the buried flags stay
                // as they were.
                s->isGold = false;
            }
        // The fills wait until the loop has emptied the whole board, and the squares-left count
        // comes last because the gold flags have changed.
        FillBuriedJewels(board, host);
        InitialFillGrid(board, host);
        UpdateNumGoldSquaresLeft(board, host);
        board.isNoMoreMoves = false;
        break;
    }
}
