/*
 * Puts jewels on the board's squares: the opening fill, the refill of emptied squares and the full
 * reset. GetNewRandomZovor picks a type and GetNewZovor makes the record and has the host make its
 * sprites; RetireZovor undoes both and keeps coinsOnBoard in step. The opening fill redraws jewels
 * that complete a line, while FillGrid keeps what it draws. The fills walk the rows from the
 * bottom up and leave their outcome in board flags such as isCascading. resetGrid depends on
 * buried squares being filled before the others.
 */
#include "screens/match3/Match3Fill.h"

#include <algorithm>

#include "app/Framework.h"
#include "foundation/Debug.h"
#include "screens/match3/Match3Host.h"
#include "screens/match3/Match3Level.h"
#include "screens/match3/Match3Match.h"
#include "screens/match3/Match3States.h"

namespace {

Debug& Log()
{
    static Debug log;
    static bool named = false;
    if (!named) {
        log.SetName("Match3Fill");
        named = true;
    }
    return log;
}

// A missing or disabled square counts as not holding the type, which is what ends a run at the
// board's edge or at a hole.
bool HoldsType(const Match3Square* s, int type)
{
    return s && s->isEnabled && s->hasZovor && s->zovor && s->zovor->type == type;
}

// Gives the square a random jewel, drawing again while it completes a line.
// Once every enabled type has been tried (or after kMaxRedraws draws) the
// square keeps its last draw: a level with too few types must still fill.
void FillWithoutLine(Match3Board& board, Match3Host& host, Match3Square* s, int row, int column, bool refill)
{
    s->zovor = GetNewRandomZovor(board, host, s, row, column, refill);
    s->hasZovor = s->zovor != nullptr;
    unsigned tried = 0;
    for (int draws = 1; s->zovor && InitialCheckForDuplicates(board, row, column); ++draws) {
        // One bit per type that has made a line here. With types 0 and 3 enabled, drawing 3 gives
        // 8 and then 0 gives 9; both bits are set, so the loop stops and keeps the last draw.
        tried |= 1u << static_cast<unsigned>(s->zovor->type - kZovorTypeBase);
        bool allTried = true;
        for (int t = 0; t < kNumJewelTypes; ++t)
            if (board.zovorTypeEnabled[t] && !(tried & (1u << static_cast<unsigned>(t))))
                allTried = false;
        if (allTried || draws >= kMaxRedraws) {
            Log().DebugOut(-1, "square (%d, %d): every jewel type makes a line; keeping type %d", row, column,
                           s->zovor->type);
            break;
        }
        // The rejected jewel is retired before the next draw, so its record and sprites are freed
        // and a rejected coin leaves the count.
        RetireZovor(board, host, s);
        s->zovor = GetNewRandomZovor(board, host, s, row, column, refill);
        s->hasZovor = s->zovor != nullptr;
    }
}

// Milliseconds taken off a fall as the chain grows: level 1 gives 0, level 2 gives 20, and from
// level 7 on it stays at 120. In FillGrid a 300 ms fall thus shortens to no less than 180.
int FallReduction(int chainLevel)
{
    return std::min(20 * chainLevel - 20, 120);
}

// The board's list owns the new entry until FillGrid deletes it at its next start.
void AppendEmptySpace(Match3Board& board, const Match3Square* s, int row, int column)
{
    EmptySpace* e = new EmptySpace();
    e->x = s->x;
    e->y = s->y;
    e->width = kTileSize;
    e->height = kTileSize;
    e->row = row;
    e->column = column;
    board.emptySpaces.push_back(e);
}

} // namespace

// Returns a record that is not yet on the square; the caller stores it and sets hasZovor. An index
// out of range gives null, which callers have to check.
Match3Zovor* GetNewZovor(Match3Board& board, Match3Host& host, Match3Square* square, int row, int column,
                         int index)
{
    if (index < 0 || index > kGoldCoinIndex) {
        Log().DebugOut(-1, "no jewel type %d for square (%d, %d)", index, row, column);
        return nullptr;
    }
    Match3Zovor* zovor = new Match3Zovor();
    // Counted at creation, and RetireZovor takes it off again. A coin record deleted by another
    // route would keep using up the limit.
    if (index == kGoldCoinIndex)
        ++board.coinsOnBoard;
    host.CreateJewelSprites(zovor, square, row, column, index);
    zovor->type = kZovorTypeBase + index;
    return zovor;
}

// A coin needs a refill, an unburied square with an enabled square below it, and room under
// maxGoldCoins. The bottom row is therefore ruled out, and a limit of 0 allows none.
bool CoinAllowedAt(const Match3Board& board, int row, int column, bool refill)
{
    if (!refill || board.coinJustFell)
        return false;
    const Match3Square* s = SquareAt(board.squareGrid, row, column);
    if (!s || s->isBuried || s->isTotalBuried)
        return false;
    if (row >= RowCount(board.squareGrid) - 1)
        return false;
    const Match3Square* below = SquareAt(board.squareGrid, row + 1, column);
    if (!below || !below->isEnabled)
        return false;
    return board.coinsOnBoard < board.maxGoldCoins;
}

Match3Zovor* GetNewRandomZovor(Match3Board& board, Match3Host& host, Match3Square* square, int row,
                               int column, bool refill)
{
    int index = Framework::RandInt(0, 8);
    // The second random number is drawn just when a coin is allowed here, so the random sequence
    // depends on the state of the board.
    if (CoinAllowedAt(board, row, column, refill) && Framework::RandInt(0, 19) == 0)
        index = kGoldCoinIndex;
    // Disabled types are drawn again rather than mapped to a neighbour, which would favour that
    // neighbour. A coin skips this loop because its index is not below kNumJewelTypes.
    for (int draws = 0; index < kNumJewelTypes && !board.zovorTypeEnabled[index]; ++draws) {
        if (draws >= 1000) {
            // Unreachable with an enabled type; the level reader enables all
            // nine when a level names none.
            const bool* first =
                std::find(board.zovorTypeEnabled, board.zovorTypeEnabled + kNumJewelTypes, true);
            // The pointer difference is the index: if type 4 is the first enabled one, the result
            // is 4. With none enabled it falls back to 0.
            index = first == board.zovorTypeEnabled + kNumJewelTypes
                        ? 0
                        : static_cast<int>(first - board.zovorTypeEnabled);
            Log().DebugOut(-1, "no enabled jewel type drawn; using type %d", index);
            break;
        }
        index = Framework::RandInt(0, 8);
    }
    return GetNewZovor(board, host, square, row, column, index);
}

bool InitialCheckForDuplicates(const Match3Board& board, int row, int column)
{
    const Match3Square* s = SquareAt(board.squareGrid, row, column);
    if (!s || !s->hasZovor || !s->zovor)
        return false;
    const int t = s->zovor->type;
    // Counts like jewels from the square outward in one direction, without the square itself.
    auto run = [&](int dr, int dc) {
        int n = 0;
        for (int r = row + dr, c = column + dc; HoldsType(SquareAt(board.squareGrid, r, c), t);
             r += dr, c += dc)
            ++n;
        return n;
    };
    // Two like neighbours on one axis make a line of three. One to the left and one to the right
    // give 1 + 1 = 2 and count; one to the left and one above give 1 on each axis and do not.
    return run(0, -1) + run(0, 1) >= 2 || run(-1, 0) + run(1, 0) >= 2;
}

// The sprites go first and the type is read next, since both need the record that is deleted after
// them. An empty square is left untouched.
void RetireZovor(Match3Board& board, Match3Host& host, Match3Square* square)
{
    if (!square->zovor)
        return;
    host.RetireJewelSprites(square->zovor);
    if (square->zovor->type == kGoldCoinType)
        --board.coinsOnBoard;
    delete square->zovor;
    square->zovor = nullptr;
    square->hasZovor = false;
}

// Goes by isWaiting alone, not by isInPlace or the sprite's movement. FillGrid clears isWaiting on
// the jewels it sets falling, so they are found here.
bool AnyJewelFalling(const Match3Board& board)
{
    if (board.squareGrid)
        for (const Match3SquareRow* row : board.squareGrid->rows)
            for (const Match3Square* s : row->squares)
                if (s->isEnabled && s->hasZovor && s->zovor && !s->zovor->isWaiting)
                    return true;
    return false;
}

// No coins can come up here although refill is true, because CoinAllowedAt refuses buried squares.
void FillBuriedJewels(Match3Board& board, Match3Host& host)
{
    bool filled = false;
    for (int i = RowCount(board.squareGrid) - 1; i >= 0; --i) {
        Match3SquareRow* row = board.squareGrid->rows[static_cast<size_t>(i)];
        for (size_t j = 0; j < row->squares.size(); ++j) {
            Match3Square* s = row->squares[j];
            if (!s->isEnabled || !(s->isBuried || s->isTotalBuried))
                continue;
            if (s->zovor) // expected empty; never lose a record
                RetireZovor(board, host, s);
            FillWithoutLine(board, host, s, i, static_cast<int>(j), true);
            if (!s->zovor)
                continue;
            // A buried jewel appears where it lies instead of falling in, so it is in place from
            // the start.
            s->zovor->isInPlace = true;
            host.PlayBuriedOverlay(s->zovor, s->isTotalBuried);
            filled = true;
        }
    }
    // One sound for the whole batch, and none if no square was filled.
    if (filled)
        host.PlaySound("AU_BURIED_APPEARED");
    updateZovorGrid(board, host);
    board.isCascading = AnyJewelFalling(board);
}

// Fills the squares that are still empty, then lifts all jewels above the board and leaves their
// fall to the drop-in state. Jewels from FillBuriedJewels are kept by the first pass but lifted by
// the second.
void InitialFillGrid(Match3Board& board, Match3Host& host)
{
    Match3SquareGrid* grid = board.squareGrid;
    for (int i = RowCount(grid) - 1; i >= 0; --i) {
        Match3SquareRow* row = grid->rows[static_cast<size_t>(i)];
        for (size_t j = 0; j < row->squares.size(); ++j) {
            Match3Square* s = row->squares[j];
            if (s->isEnabled && !s->hasZovor)
                FillWithoutLine(board, host, s, i, static_cast<int>(j), board.startWithGoldCoins);
        }
    }
    // The division comes first and drops the remainder: 64 squares give 12 * 10 = 120.
    board.pendingFallSounds = SquareCount(grid) / 5 * 10;
    for (int i = RowCount(grid) - 1; i >= 0; --i)
        for (Match3Square* s : grid->rows[static_cast<size_t>(i)]->squares) {
            if (!s->isEnabled || !s->zovor)
                continue;
            s->zovor->isInPlace = false;
            const int y = Framework::RandInt(-50, -30);
            // The sprite was created at its square's x, so this scatters the start around the
            // column: x 200 becomes something from 180 to 220.
            const int x = host.JewelX(s->zovor) + Framework::RandInt(-20, 20);
            host.PlaceJewel(s->zovor, x, y);
        }
    // The drop-in begins with the bottom row.
    board.dropInRow = RowCount(grid) - 1;
    host.ChangeBoardState(kStateDropIn, 75);

    // The clock is read once so that the values below agree. At 12345 ticks nowSecond is 12,
    // hintBaseSecond 14 and both intro ticks are 246.
    const unsigned int ticks = Match3Ticks();
    board.allJewelsLanded = false;
    board.nowSecond = static_cast<int>(ticks / 1000);
    board.hintBaseSecond = board.nowSecond + 2;
    board.hintTimerOn = true;
    board.movesStale = true;
    board.isCascading = true;
    board.introPending = true;
    board.introTick = ticks / 50;
    board.introNextTick = ticks / 50;
    board.introTicks = 0;
}

// Closes gaps by pulling jewels down their column and drawing new ones at the top. Going from the
// bottom up matters: a jewel that moves down empties its old square, which is visited later and
// filled in turn. If just row 3 of a full column is empty, rows 3, 2 and 1 take the jewel above
// and row 0 gets a new one.
void FillGrid(Match3Board& board, Match3Host& host)
{
    board.moveCheckOn = true;
    for (EmptySpace* e : board.emptySpaces)
        delete e;
    board.emptySpaces.clear();
    Match3SquareGrid* grid = board.squareGrid;
    const int d = FallReduction(board.chainLevel);
    for (int i = RowCount(grid) - 1; i >= 0; --i) {
        Match3SquareRow* row = grid->rows[static_cast<size_t>(i)];
        for (size_t jj = 0; jj < row->squares.size(); ++jj) {
            const int j = static_cast<int>(jj);
            Match3Square* s = row->squares[jj];
            if (!s->isEnabled || s->hasZovor)
                continue;
            bool blocked = false;
            bool gapSeen = false;
            bool searching = true;
            for (int i2 = i - 1; i2 >= 0; --i2) {
                Match3Square* t = SquareAt(grid, i2, j);
                const bool enabled = t && t->isEnabled;
                // Jewels do not fall through a hole. With row 4 empty, row 3 disabled and row 2
                // enabled, row 4 is listed as empty space and stays unfilled. If nothing above is
                // enabled, the search stays open and a new jewel is drawn.
                if (gapSeen && enabled) {
                    AppendEmptySpace(board, s, i, j);
                    searching = false;
                    continue;
                }
                if (!enabled)
                    gapSeen = true;
                if (!searching || !t || !t->hasZovor || !t->zovor)
                    continue;
                // A buried jewel does not move and blocks those above it, so the square below
                // waits empty.
                if (t->isBuried || t->isTotalBuried) {
                    AppendEmptySpace(board, s, i, j);
                    blocked = true;
                    break;
                }
                Match3Zovor* z = t->zovor;
                s->zovor = z;
                s->hasZovor = true;
                host.MoveJewel(z, s->x, s->y, 300 - d, Match3Move::kFall);
                z->isInPlace = false;
                z->isWaiting = false;
                // A fallen jewel lands like a new one: its landing is counted
                // and it joins the line search once it rests again.
                z->isAssigned = false;
                host.SetJewelCell(z, i, j);
                // The source square must be cleared, or two squares would share one record and the
                // later visit would skip it.
                t->zovor = nullptr;
                t->hasZovor = false;
                break;
            }
            if (s->hasZovor || blocked || !searching)
                continue;
            // The draw is not checked for lines, so a new jewel may complete one when it lands.
            s->zovor = GetNewRandomZovor(board, host, s, i, j, true);
            if (!s->zovor)
                continue;
            s->hasZovor = true;
            // Counts the jewels directly below that are still on their way, whether new or pulled
            // down, up to the first one at rest or the end of the column.
            int k = 0;
            for (int below = i + 1;; ++below) {
                const Match3Square* b = SquareAt(grid, below, j);
                if (!b || !b->isEnabled || !b->hasZovor || !b->zovor || b->zovor->isInPlace)
                    break;
                ++k;
            }
            // Each moving jewel below raises the start by 40 pixels, so that a column's jewels do
            // not overlap: with k = 2, y lies between -130 and -110.
            const int y = Framework::RandInt(-50, -30) - 40 * k;
            const int x = host.JewelX(s->zovor) + Framework::RandInt(-20, 20);
            host.PlaceJewel(s->zovor, x, y);
            host.MoveJewel(s->zovor, s->x, s->y, 360 - d, Match3Move::kFall);
            host.MarkLandingSound(s->zovor);
            board.landingSoundPending = true;
            s->zovor->isInPlace = false;
            s->zovor->isWaiting = false;
        }
    }
    board.isCascading = AnyJewelFalling(board);
}

// Starts the whole board anew; without a grid nothing happens.
void resetGrid(Match3Board& board, Match3Host& host)
{
    if (!board.squareGrid)
        return;
    for (Match3SquareRow* row : board.squareGrid->rows)
        for (Match3Square* s : row->squares)
            if (s->isEnabled && s->zovor)
                RetireZovor(board, host, s); // a coin leaves the count with it
    // Buried squares come first because InitialFillGrid skips squares that hold a jewel. The other
    // way round, it would fill them too and FillBuriedJewels would have to throw those jewels
    // away.
    FillBuriedJewels(board, host);
    InitialFillGrid(board, host);
    UpdateNumGoldSquaresLeft(board, host);
}
