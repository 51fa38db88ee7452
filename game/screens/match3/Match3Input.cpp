/*
 * Turns presses, drags and the peek key into moves on the match-3 board. The handlers first turn
 * input away while the board is busy, then work on one shared selection, which can be a jewel's
 * square or an empty one. The selection and the square under the pointer decide between a swap, a
 * slide into an empty space and a new selection; an armed gold wand takes the press instead. Swap
 * and Slide change the records at once, let the host animate the sprites and close acceptsMoves,
 * which a later drag or press reopens once the jewels rest.
 */
#include "screens/match3/Match3Input.h"

#include <cstdlib>

#include "screens/match3/Match3Effect.h"
#include "screens/match3/Match3Fill.h"
#include "screens/match3/Match3Host.h"
#include "screens/match3/Match3Level.h"
#include "screens/match3/Match3Match.h"
#include "screens/match3/Match3Play.h"
#include "screens/match3/Match3States.h"

namespace {

// Result of a board search; a null square with row and column -1 means that nothing matched.
struct Found {
    Match3Square* square = nullptr;
    int row = -1;
    int column = -1;
};

bool InOpen(int v, int low, int high)
{
    // Both ends are excluded: with low 100 and high 140, the values 101 to 139 pass.
    return v > low && v < high;
}

bool InPickArea(const Match3Square* s, int x, int y)
{
    return InOpen(x, s->x, s->x + kPickSize) && InOpen(y, s->y, s->y + kPickSize);
}

bool InNearArea(const Match3Square* s, int x, int y)
{
    // Wider than the pick area on the near side: a square at x 100 accepts 91 to 149.
    return InOpen(x, s->x - 10, s->x + 50) && InOpen(y, s->y - 10, s->y + 50);
}

bool InTile(const Match3Square* s, int x, int y)
{
    // Half-open, unlike the other areas: the left and top edges count, the right and bottom ones
    // do not, so tiles set kTileSize apart never share a pixel.
    return x >= s->x && x < s->x + kTileSize && y >= s->y && y < s->y + kTileSize;
}

bool InSpace(const EmptySpace* e, int x, int y)
{
    return InOpen(x, e->x, e->x + e->width) && InOpen(y, e->y, e->y + e->height);
}

bool Neighbours(int r1, int c1, int r2, int c2)
{
    // Only straight steps count: (2,3) and (2,4) are neighbours, while (2,3) and (3,4), or a cell
    // and itself, are not.
    return (r1 == r2 && std::abs(c1 - c2) == 1) || (c1 == c2 && std::abs(r1 - r2) == 1);
}

bool Movable(const Match3Square* s)
{
    // The flag and the pointer must both say that a jewel is there, and either kind of burial pins
    // it.
    return s->isEnabled && s->hasZovor && s->zovor && !s->isBuried && !s->isTotalBuried;
}

// Where a square lies on the board.
bool Locate(const Match3Board& board, const Match3Square* square, int& row, int& column)
{
    const Match3SquareGrid* grid = board.squareGrid;
    for (int r = 0; r < RowCount(grid); ++r) {
        const auto& squares = grid->rows[static_cast<size_t>(r)]->squares;
        for (size_t c = 0; c < squares.size(); ++c)
            if (squares[c] == square) {
                // Written only on a hit, so after false the caller's row and column keep their old
                // values. The match is by pointer, not by position.
                row = r;
                column = static_cast<int>(c);
                return true;
            }
    }
    return false;
}

// The position the selection counts as: its jewel's cell, or the square's.
bool SelectedPosition(const Match3Board& board, Match3Host& host, int& row, int& column)
{
    (void)host;
    return board.selectedSquare && Locate(board, board.selectedSquare, row, column);
}

// Spaces are matched by the tile's corner rather than by row and column. Null is the answer both
// for a null square and for one without a space record.
EmptySpace* SpaceAtTile(const Match3Board& board, const Match3Square* square)
{
    if (!square)
        return nullptr;
    for (EmptySpace* e : board.emptySpaces)
        if (e->x == square->x && e->y == square->y)
            return e;
    return nullptr;
}

// Scans by rising row, then rising column, and stops at the first hit, so where the areas of two
// squares overlap the lower index wins.
template <typename Test> Found FirstSquare(const Match3Board& board, Test test)
{
    Found f;
    const Match3SquareGrid* grid = board.squareGrid;
    for (int r = 0; r < RowCount(grid); ++r) {
        const auto& squares = grid->rows[static_cast<size_t>(r)]->squares;
        for (size_t c = 0; c < squares.size(); ++c)
            if (test(squares[c], r, static_cast<int>(c))) {
                f.square = squares[c];
                f.row = r;
                f.column = static_cast<int>(c);
                return f;
            }
    }
    return f;
}

// Keeps the pointer and the flag in step but does not touch the marker; callers follow up with
// ShowSelection. A null square empties the selection.
void Select(Match3Board& board, Match3Square* square)
{
    board.selectedSquare = square;
    board.hasSelection = square != nullptr;
}

void ShowSelection(Match3Board& board, Match3Host& host)
{
    if (board.hasSelection && board.selectedSquare)
        host.ShowSelectionMarker(board.selectedSquare->x, board.selectedSquare->y);
    else
        host.HideSelectionMarker();
}

// Swaps the jewels of the selected square and b.
void Swap(Match3Board& board, Match3Host& host, Match3Square* b)
{
    // Copied first, because ClearBoardSelection at the end nulls selectedSquare. Both squares must
    // hold a jewel here; the callers check that.
    Match3Square* a = board.selectedSquare;
    StartCooldown(board);
    board.firstSwapSquare = a;
    board.secondSwapSquare = b;
    std::swap(a->zovor, b->zovor);
    // The records have changed places but the sprites have not, so the jewel now recorded in b
    // still stands at a's spot. All four coordinates are read before either move starts, since a
    // started move may change what JewelX and JewelY answer.
    const int ax = host.JewelX(b->zovor);
    const int ay = host.JewelY(b->zovor);
    const int bx = host.JewelX(a->zovor);
    const int by = host.JewelY(a->zovor);
    host.MoveJewel(b->zovor, bx, by, board.animation.ZovorSwapSpeed, Match3Move::kSwap);
    host.MoveJewel(a->zovor, ax, ay, board.animation.ZovorSwapSpeed, Match3Move::kSwap);
    board.acceptsMoves = false;
    board.swapLandingHandled = false;
    board.swapBackPending = false;
    board.hintBaseSecond = static_cast<int>(Match3Ticks() / 1000);
    board.movesStale = true;
    ClearBoardSelection(board, host);
}

// Slides the jewel of square s into the empty space e.
void Slide(Match3Board& board, Match3Host& host, Match3Square* s, const EmptySpace* e)
{
    Match3Square* t = SquareAt(board.squareGrid, e->row, e->column);
    // Nothing has changed yet at this point, so a missing target, a slide onto itself or an empty
    // source leaves the board as it was.
    if (!t || t == s || !s->zovor)
        return;
    board.firstSwapSquare = s;
    // The record passes from one square to the other, so exactly one of them holds it. Pointer and
    // hasZovor change together on both squares, because other tests read either one.
    t->zovor = s->zovor;
    t->hasZovor = true;
    s->zovor = nullptr;
    s->hasZovor = false;
    host.SetJewelCell(t->zovor, e->row, e->column);
    host.MoveJewel(t->zovor, t->x, t->y, board.animation.ZovorSwapSpeed, Match3Move::kSlide);
    board.hintBaseSecond = static_cast<int>(Match3Ticks() / 1000);
    board.movesStale = true;
    ClearBoardSelection(board, host);
    board.acceptsMoves = false;
}

// The settle test: false (selection cleared) while jewels move.
bool Settle(Match3Board& board, Match3Host& host)
{
    if (!JewelsNotMoving(board, host)) {
        ClearBoardSelection(board, host);
        return false;
    }
    board.awaitingSettle = false;
    return true;
}

bool Refused(const Match3Board& board, Match3Host& host)
{
    // acceptsMoves is not part of this test: a pick checks it separately, while a drag may raise
    // it again.
    return board.isRebuilding || board.isBoardLocked || board.isNoMoreMoves || board.introPending ||
           host.GetBoardState() == kStateResolve;
}

// The jewel of (row, column) goes to the empty selected square's space, or
// becomes the selection. False when the space record is missing.
bool PickWithEmptySelection(Match3Board& board, Match3Host& host, Match3Square* picked, int row, int column)
{
    // The selected square is empty here, so its space record supplies the cell that the picked
    // jewel must adjoin.
    EmptySpace* e = SpaceAtTile(board, board.selectedSquare);
    if (!e) {
        updateZovorGrid(board, host);
        return false;
    }
    if (Neighbours(row, column, e->row, e->column))
        Slide(board, host, picked, e);
    else
        Select(board, picked);
    return true;
}

} // namespace

int SwapCooldown(int swapSpeedMs)
{
    // Covers a swap and its swap-back. The division drops the remainder and the 1 makes up for it:
    // a swap of 200 ms with a tick of 150 ms gives 400 / 150 = 2, plus 1, so 3 ticks. The result
    // is at least 1 even for a speed of 0.
    return (2 * swapSpeedMs) / int(kCooldownTickMs) + 1;
}

void StartCooldown(Match3Board& board)
{
    board.clickCooldown = SwapCooldown(board.animation.ZovorSwapSpeed);
    // Remembers the number of the tick in which the cooldown began, in the same unit as the count.
    board.cooldownTick = Match3Ticks() / kCooldownTickMs;
}

void ClearBoardSelection(Match3Board& board, Match3Host& host)
{
    board.selectedSquare = nullptr;
    board.hasSelection = false;
    host.HideSelectionMarker();
}

void zovorButtonPicked(Match3Board& board, Match3Host& host, int row, int column, bool buried)
{
    if (Refused(board, host) || !board.acceptsMoves)
        return;
    if (!Settle(board, host))
        return;
    board.chainLevel = 0;
    Match3Square* picked = SquareAt(board.squareGrid, row, column);
    if (!picked)
        return;
    // Tested before the buried case, because the wand also works on buried squares, which a plain
    // pick cannot select.
    if (board.isGoldWandArmed) {
        FireGoldWand(board, host, picked);
        return;
    }
    if (buried) {
        UpdateNumGoldSquaresLeft(board, host);
        return;
    }
    host.PlaySound("AU_SELECT");
    int sr = -1, sc = -1;
    // A selection that can no longer be found on the grid is treated like none, and the picked
    // square replaces it.
    if (!board.hasSelection || !SelectedPosition(board, host, sr, sc)) {
        Select(board, picked);
    } else if (board.selectedSquare == picked) {
        ClearBoardSelection(board, host);
    } else if (!board.selectedSquare->zovor) {
        // On false no space record was found and the grid was updated, so the marker and the
        // recount are skipped.
        if (!PickWithEmptySelection(board, host, picked, row, column))
            return;
    } else if (Neighbours(row, column, sr, sc) && picked->zovor &&
               picked->zovor->type != board.selectedSquare->zovor->type) {
        Swap(board, host, picked);
    } else {
        Select(board, picked);
    }
    ShowSelection(board, host);
    UpdateNumGoldSquaresLeft(board, host);
}

void zovorButtonDragged(Match3Board& board, Match3Host& host, int row, int column, int x, int y)
{
    if (Refused(board, host))
        return;
    Match3Square* from = SquareAt(board.squareGrid, row, column);
    // The last move may still be running, so the jewel is released from the pointer and the drag
    // starts nothing.
    if (board.clickCooldown > 0) {
        if (from && from->zovor)
            host.EndJewelDrag(from->zovor);
        ClearBoardSelection(board, host);
        return;
    }
    if (!JewelsNotMoving(board, host)) {
        ClearBoardSelection(board, host);
        return;
    }
    // The cooldown is over and the jewels rest, so a drag reopens the input that Swap or Slide
    // closed.
    board.acceptsMoves = true;
    if (!Settle(board, host))
        return;
    board.chainLevel = 0;

    // A pointer over another movable jewel picks it; anywhere else a
    // selection may slide into an empty space under the pointer.
    const Found f =
        from && InPickArea(from, x, y) ? Found() : FirstSquare(board, [&](Match3Square* s, int, int) {
            return Movable(s) && InPickArea(s, x, y);
        });
    if (f.square) {
        int sr = -1, sc = -1;
        if (!board.hasSelection || !SelectedPosition(board, host, sr, sc)) {
            Select(board, f.square);
        } else if (board.selectedSquare == f.square) {
            // nothing changes
        } else if (board.selectedSquare->zovor) {
            if (Neighbours(f.row, f.column, sr, sc) &&
                f.square->zovor->type != board.selectedSquare->zovor->type)
                Swap(board, host, f.square);
            else
                Select(board, f.square);
        } else if (!PickWithEmptySelection(board, host, f.square, f.row, f.column)) {
            return;
        }
        ShowSelection(board, host);
        return;
    }
    if (!board.hasSelection || !board.selectedSquare)
        return;
    if (!board.selectedSquare->zovor) {
        EmptySpace* e = SpaceAtTile(board, board.selectedSquare);
        if (!e) {
            updateZovorGrid(board, host);
            return;
        }
        // With an empty square selected, the drag works the other way round: a movable jewel near
        // the pointer and next to the space slides into it.
        const Found n = FirstSquare(board, [&](Match3Square* s, int r, int c) {
            return Movable(s) && InNearArea(s, x, y) && Neighbours(r, c, e->row, e->column);
        });
        if (n.square)
            Slide(board, host, n.square, e);
        return;
    }
    int sr = -1, sc = -1;
    if (!SelectedPosition(board, host, sr, sc))
        return;
    for (EmptySpace* e : board.emptySpaces) {
        // Slide fills the square without removing its space record, so hasZovor is checked to pass
        // over a space that is already taken.
        const Match3Square* t = SquareAt(board.squareGrid, e->row, e->column);
        if (!t || t->hasZovor || !InSpace(e, x, y))
            continue;
        // True when both comparisons agree. For a jewel at (4,2), a space at (4,6) gives true and
        // false and is accepted; one at (5,6) gives false twice and is skipped.
        if ((e->row == sr) == (e->column == sc))
            continue; // neither in the jewel's row nor its column, or its own square
        Slide(board, host, board.selectedSquare, e);
        // Slide starts no cooldown itself; without this, the drag events that follow would not be
        // held back by clickCooldown.
        StartCooldown(board);
        return;
    }
}

void ScreenPressed(Match3Board& board, Match3Host& host, int x, int y)
{
    if (board.isRebuilding || board.isLevelComplete || board.introPending)
        return;
    // A press closes a tip also once the last square is gold: the board
    // ends only when the tip is gone.
    if (host.GetBoardState() != kStateResolve && host.BalloonToDismiss(x, y)) {
        CloseBalloon(board, host);
        return;
    }
    if (board.squaresLeft < 1 || host.GetBoardState() == kStateResolve)
        return;
    if (board.clickCooldown > 0)
        return;
    // Input closed by an earlier move opens again only once the jewels have stopped; until then
    // the press is dropped and the selection stays.
    if (!board.acceptsMoves) {
        if (!JewelsNotMoving(board, host))
            return;
        board.acceptsMoves = true;
    }
    if (board.awaitingSettle) {
        if (!JewelsNotMoving(board, host))
            return;
        board.awaitingSettle = false;
    }
    if (!JewelsNotMoving(board, host)) {
        ClearBoardSelection(board, host);
        return;
    }
    board.chainLevel = 0;
    if (board.isGoldWandArmed) {
        host.HideSelectionMarker();
        EmptySpace* last = nullptr;
        // No early exit: where spaces overlap, the last one in the list is taken.
        for (EmptySpace* e : board.emptySpaces)
            if (InSpace(e, x, y))
                last = e;
        if (last) {
            if (Match3Square* q = SquareAt(board.squareGrid, last->row, last->column))
                FireGoldWand(board, host, q);
            return;
        }
        // A press outside the empty spaces leaves the wand armed and brings back the marker hidden
        // above.
        ShowSelection(board, host);
        return;
    }
    host.PlaySound("AU_SELECT");
    if (!board.hasSelection || !board.selectedSquare) {
        // With nothing selected, a press here can select only an enabled empty square; the jewels
        // are not considered.
        const Found f = FirstSquare(board, [&](Match3Square* s, int, int) {
            return s->isEnabled && !s->hasZovor && InTile(s, x, y);
        });
        if (f.square)
            Select(board, f.square);
        ShowSelection(board, host);
        return;
    }
    for (EmptySpace* e : board.emptySpaces) {
        Match3Square* t = SquareAt(board.squareGrid, e->row, e->column);
        if (!t || t->hasZovor || !InSpace(e, x, y))
            continue;
        // Between empty squares no jewel can move: pressing the selected one again drops the
        // selection, pressing another moves it there.
        if (!board.selectedSquare->zovor) {
            if (board.selectedSquare == t)
                ClearBoardSelection(board, host);
            else
                Select(board, t);
            ShowSelection(board, host);
            return;
        }
        int sr = -1, sc = -1;
        if (SelectedPosition(board, host, sr, sc) && Neighbours(sr, sc, e->row, e->column)) {
            if (!board.acceptsMoves)
                return;
            Slide(board, host, board.selectedSquare, e);
            return;
        }
        // The space is too far for the selected jewel, so the square under the pointer becomes the
        // selection, if the press lies inside a tile.
        const Found f = FirstSquare(board, [&](Match3Square* s, int, int) { return InTile(s, x, y); });
        if (f.square)
            Select(board, f.square);
        ShowSelection(board, host);
        return;
    }
    ShowSelection(board, host);
}

void FireGoldWand(Match3Board& board, Match3Host& host, Match3Square* q)
{
    Match3Zovor* z = q->hasZovor ? q->zovor : nullptr;
    // The blast starts from the jewel sprite, which may stand away from its tile; an empty square
    // uses the tile's corner.
    const int px = z ? host.JewelX(z) : q->x;
    const int py = z ? host.JewelY(z) : q->y;
    host.HideSelectionMarker();
    host.SetCursor(1);
    host.PlaySound("AU_GOLDBLAST");
    if (Match3Effect* e = host.MakeEffect("img_specialBlastAnim", px - 75, py - 30, 891, false))
        board.effectSprites.push_back(e);
    // -1 means that no wand sound is playing. Resetting it keeps a later blast from stopping a
    // channel that may by then play something else.
    if (board.wandSoundChannel >= 0) {
        host.StopChannel(board.wandSoundChannel);
        board.wandSoundChannel = -1;
    }
    // Each blast removes one layer. The deeper layer is tested first, as removing it sets
    // isBuried; a totally buried square thus becomes buried, then free, then gold.
    if (q->isTotalBuried) {
        host.PlaySound("AU_BURIED_EXPLODE");
        q->isTotalBuried = false;
        q->isBuried = true;
        if (Match3Effect* e = host.MakeEffect("img_totalBuriedFade", q->x - 20, q->y - 20, 889, false))
            board.effectSprites.push_back(e);
    } else if (q->isBuried) {
        host.PlaySound("AU_BURIED_EXPLODE");
        q->isBuried = false;
        if (Match3Effect* e = host.MakeEffect("img_buriedFade", q->x - 40, q->y - 40, 889, false))
            board.effectSprites.push_back(e);
    } else {
        // The balloon and the earned effect belong to the first time the square turns gold;
        // blasting a gold square again only removes its jewel.
        if (!q->isGold) {
            UpdateNumGoldSquaresLeft(board, host);
            host.OfferBalloon(13, q->x, q->y);
            if (Match3Effect* e = host.MakeEffect("img_goldTileEarned", q->x - 20, q->y - 20, 999, false))
                board.effectSprites.push_back(e);
        }
        q->isGold = true;
        q->hasZovor = false;
        host.PlaySound("AU_SPACE_TURNED_GOLD");
        if (q->zovor) {
            const bool coin = q->zovor->type == kGoldCoinType;
            // Types are 1000 plus an index, so type 1003 takes the fade image of entry 3. The type
            // has to be read before the record is deleted below.
            const std::string fade = ZovorTypeOf(q->zovor->type - kZovorTypeBase).fadeImage;
            const int offset = coin ? 40 : 10;
            if (Match3Effect* e = host.MakeEffect(fade, px - offset, py - offset, 890, true))
                board.effectSprites.push_back(e);
            if (coin)
                --board.coinsOnBoard;
            // The sprites go first, because the record holds the pointers to them; the square's
            // pointer is then nulled so that nothing reaches the deleted record.
            host.RetireJewelSprites(q->zovor);
            delete q->zovor;
            q->zovor = nullptr;
        }
    }
    StartEffects(board);
    // Runs after the square's flags have changed, as every change of them requires.
    updateZovorGrid(board, host);
    board.isGoldWandArmed = false;
    board.movesStale = true;
    board.awaitingSettle = true;
    board.hintTimerOn = true;
    ClearBoardSelection(board, host);
    board.hintBaseSecond = static_cast<int>(Match3Ticks() / 1000);
    UpdateNumGoldSquaresLeft(board, host);
}

void PeekKey(Match3Board& board, Match3Host& host, int key, bool down)
{
    if (key != kLeftCtrlKey || !board.allJewelsLanded || board.isRebuilding || board.isBoardLocked ||
        board.isNoMoreMoves || board.introPending || board.squaresLeft < 1 || board.isLevelComplete ||
        host.GetBoardState() == kStateResolve)
        return;
    if (down)
        host.FadeSelectionMarker(false);
    else if (board.hasSelection)
        host.FadeSelectionMarker(true);
    for (Match3SquareRow* row : board.squareGrid->rows)
        for (Match3Square* s : row->squares)
            if (s->isEnabled && s->zovor)
                host.FadeJewel(s->zovor, down ? false : true, 250);
}
