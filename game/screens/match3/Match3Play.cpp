/*
 * Turns button presses on the match-3 board into actions, and carries the board through a restart,
 * a save and a reload. A press first meets BoardBusy; then the ids with a case of their own act at
 * once, while a skip must also pass MoveRule before it finishes the board. StartAutoComplete and
 * RestartLevel raise isBoardLocked, which makes BoardBusy turn later presses away. SaveBoard and
 * RestoreBoard work as a pair: the grid is written square by square, and it is taken back only if
 * its rows and widths match the level's.
 */
#include "screens/match3/Match3Play.h"

#include "foundation/Debug.h"
#include "screens/match3/Match3Fill.h"
#include "screens/match3/Match3Host.h"
#include "screens/match3/Match3Input.h"
#include "screens/match3/Match3Level.h"
#include "screens/match3/Match3Match.h"
#include "screens/match3/Match3Sequences.h"
#include "screens/match3/Match3States.h"
#include "state/MTF_GameStateData.h"

namespace {

// Ids from this value up do nothing on the board, apart from the skip confirmation.
constexpr int kOtherButtonsFrom = 15000;
constexpr int kSkipMoveId = 13;

// The move rule of plain buttons; true when the move may go on.
bool MoveRule(Match3Board& board, Match3Host& host)
{
    if (!board.acceptsMoves) {
        host.PlaySound("AU_MISMATCH");
        return false;
    }
    // Asking has a side effect: the first press after the jewels have come to rest clears
    // awaitingSettle, which RunMoveCheck reads too.
    if (board.awaitingSettle) {
        if (!JewelsNotMoving(board, host)) {
            host.PlaySound("AU_MISMATCH");
            return false;
        }
        board.awaitingSettle = false;
    }
    return true;
}

} // namespace

// A board with no squares left counts as busy, which is why Continue needs its exemption in
// Match3ButtonClicked.
bool BoardBusy(const Match3Board& board, Match3Host& host)
{
    return board.isBoardLocked || board.isRebuilding || board.introPending || board.squaresLeft < 1 ||
           host.GetBoardState() == kStateResolve;
}

void Match3ButtonClicked(Match3Board& board, Match3Host& host, int id)
{
    // A tip's Done closes it also once no square is left and while a line
    // resolves: the last square may have turned gold under the tip, and the
    // board ends only once the tip is gone.
    const bool tipDone =
        id == kBalloonDoneId && !board.isBoardLocked && !board.isRebuilding && !board.introPending;
    if (BoardBusy(board, host) && id != kContinueId && !tipDone) {
        // A press on the background is refused silently; other refused presses get the mismatch
        // sound.
        if (id != kBackgroundButtonId)
            host.PlaySound("AU_MISMATCH");
        return;
    }
    switch (id) {
    case kBalloonDoneId:
        CloseBalloon(board, host);
        return;
    case kSkipButtonId:
        host.PlaySound("AU_DIALOG_SELECT");
        host.OpenSkipQuestion();
        return;
    case kContinueId:
        ContinuePressed(board, host);
        return;
    case kHintSlotId:
        ToggleGoldWand(board, host);
        return;
    case kBackgroundButtonId:
        // Without this test, a press on the background would arm the wand instead of only putting
        // it away.
        if (board.isGoldWandArmed)
            ToggleGoldWand(board, host);
        return;
    default:
        break;
    }
    if (id >= kOtherButtonsFrom && id != kSkipConfirmedId)
        return;
    // Other ids below 15000 go through the move rule too, so they can sound the mismatch or clear
    // awaitingSettle although nothing follows.
    if (!MoveRule(board, host))
        return;
    if (id == kSkipConfirmedId || id == kSkipMoveId)
        StartAutoComplete(board, host);
}

void CloseBalloon(Match3Board& board, Match3Host& host)
{
    // A tip's Done passes the busy test, so this fill and redraw can also run while the board is
    // in kStateResolve.
    FillGrid(board, host);
    updateZovorGrid(board, host);
    host.CloseFirstBalloon();
}

void ContinuePressed(Match3Board& board, Match3Host& host)
{
    // The counter makes each stage run once: the press at 0 closes the level-end dialog and opens
    // the next one, the press at 1 leaves for the next level, and at 2 or below 0 a press does
    // nothing. From 0 on, RunHintTimer gives no hints.
    if (board.continuePresses == 0) {
        host.ClearSavedBoard();
        board.continuePresses = 1;
        host.CloseLevelEndDialog();
        host.HideSelectionMarker();
        if (host.GetLevelsCount() == host.GetCurrentLevel())
            host.OpenFinalJournal();
        else
            host.OpenSkillsDialog();
    } else if (board.continuePresses == 1) {
        board.continuePresses = 2;
        host.ChangeBoardState(kStateNextLevel, 1);
    }
}

void ToggleGoldWand(Match3Board& board, Match3Host& host)
{
    const int lit = host.CountLitHintSlots();
    if (!board.isGoldWandArmed) {
        host.PlaySound("AU_HINT_USE");
        // Arming takes one lit slot. With a single slot lit this passes 0, and the armed flag is
        // then what keeps RunMoveCheck from starting a refill.
        host.RefreshHintCoins(lit - 1);
        board.isGoldWandArmed = true;
        host.SetCursor(2);
        board.wandSoundChannel = host.PlayLoopedSound("AU_FREE_GOLD_WAND", 9999999);
        return;
    }
    // Disarming gives the slot back, counted from what is lit now: 1 lit passes 2.
    host.RefreshHintCoins(lit + 1);
    board.isGoldWandArmed = false;
    host.SetCursor(1);
    if (board.wandSoundChannel >= 0)
        host.StopChannel(board.wandSoundChannel);
    // A negative channel means no loop is playing; without the reset, a later disarm could stop a
    // channel that has gone to another sound.
    board.wandSoundChannel = -1;
}

void StartAutoComplete(Match3Board& board, Match3Host& host)
{
    // The skipped board counts as all gold, so no later redraw shows a
    // wooden tile again.
    if (board.squareGrid)
        for (Match3SquareRow* row : board.squareGrid->rows)
            for (Match3Square* s : row->squares)
                if (s->isEnabled)
                    s->isGold = true;
    ShowBoardAllGold(board, host);
    // The count must follow the gold flags set above, and the lock goes up before the won sequence
    // starts.
    UpdateNumGoldSquaresLeft(board, host);
    board.isBoardLocked = true;
    host.StartBoardWon();
}

void RestartLevel(Match3Board& board, Match3Host& host)
{
    ClearBoardSelection(board, host);
    // The points made on this board are taken back before the counter is cleared: 240 board points
    // add -240 to the score.
    host.AddScore(-board.boardPoints);
    board.boardPoints = 0;
    const int topUp = ClockTopUpMs(host.GetClockRemainingMs());
    if (topUp > 0)
        host.RaiseClockBaseMs(topUp);
    bool anyEnabled = false;
    if (board.squareGrid)
        for (Match3SquareRow* row : board.squareGrid->rows)
            for (Match3Square* s : row->squares) {
                // Noted before the jewel test, so an enabled square without a jewel also locks the
                // board.
                anyEnabled = anyEnabled || s->isEnabled;
                if (!s->isEnabled || !s->zovor)
                    continue;
                host.ShowJewelLayer(s->zovor, Match3JewelLayer::kJewel);
                host.FadeJewel(s->zovor, false, 700);
            }
    if (anyEnabled)
        board.isBoardLocked = true;
    StartRebuild(board);
}

void SaveBoard(const Match3Board& board, MTF_GameStateData& saved, int screenState, bool objectsCreated)
{
    // Both early returns leave any grid from an earlier save in place, so only the status tells
    // whether that grid is current.
    if (!objectsCreated) {
        saved.status = kSavedNone;
        return;
    }
    if (screenState == kStateWon || screenState == kStateLost) {
        saved.status = kSavedEnded;
        return;
    }
    saved.status = kSavedInPlay;
    saved.ClearZovorGrid();
    if (!board.squareGrid)
        return;
    for (const Match3SquareRow* row : board.squareGrid->rows) {
        saved.AddRow();
        // Disabled and empty squares are stored as well, because RestoreBoard compares row and
        // column counts with the level's grid.
        for (const Match3Square* s : row->squares) {
            if (s->isEnabled && s->hasZovor && s->zovor)
                saved.AddSquare(s->isGold, s->hasZovor, s->isEnabled, s->isTotalBuried, s->isBuried,
                                s->zovor->isInPlace, s->zovor->isAssigned, s->zovor->isWaiting,
                                s->zovor->type);
            else
                saved.AddSquare(s->isGold, s->hasZovor, s->isEnabled, s->isTotalBuried, s->isBuried);
        }
    }
}

bool RestoreBoard(Match3Board& board, Match3Host& host, const MTF_GameStateData& saved)
{
    const Match3SquareGrid* grid = board.squareGrid;
    // The loop below stops at the first mismatch, and a missing grid or a wrong row count keeps it
    // from starting.
    bool same = grid && saved.HasGrid() && saved.NumRows() == RowCount(grid);
    for (int r = 0; same && r < RowCount(grid); ++r)
        same = saved.NumColumns(r) == static_cast<int>(grid->rows[static_cast<size_t>(r)]->squares.size());
    // Nothing on the board has changed yet at this point, so the caller can still start the level
    // afresh.
    if (!same) {
        Debug log;
        log.SetName("CMatch3");
        log.DebugOut(-1, "saved match-3 board does not fit the level %s: starting it afresh",
                     board.levelName.c_str());
        return false;
    }
    board.isCascading = false;
    board.coinsOnBoard = 0;
    for (int r = 0; r < RowCount(grid); ++r) {
        const auto& squares = grid->rows[static_cast<size_t>(r)]->squares;
        for (size_t c = 0; c < squares.size(); ++c) {
            Match3Square* s = squares[c];
            const int col = static_cast<int>(c);
            // Jewels already on the board are retired before the saved flags overwrite the square.
            if (s->zovor)
                RetireZovor(board, host, s);
            s->hasZovor = saved.gethasZovor(r, col);
            s->isBuried = saved.getisBuried(r, col);
            s->isEnabled = saved.getisEnabled(r, col);
            s->isGold = saved.getisGold(r, col);
            s->isTotalBuried = saved.getisTotalBuried(r, col);
            const int type = saved.gettype(r, col);
            if (!s->hasZovor)
                continue;
            if (type < kZovorTypeBase || type > kGoldCoinType) {
                s->hasZovor = false; // a jewel the board cannot draw: the square stays empty
                continue;
            }
            // The saved type includes the base while GetNewZovor takes an index from 0, so a type
            // equal to kZovorTypeBase passes 0.
            s->zovor = GetNewZovor(board, host, s, r, col, type - kZovorTypeBase);
            if (!s->zovor) {
                s->hasZovor = false;
                continue;
            }
            // Boards are stored only while every jewel rests: a jewel stored
            // as still falling would hold the board for ever, so it lands.
            s->zovor->isAssigned = true;
            s->zovor->isWaiting = true;
            s->zovor->isInPlace = true;
        }
    }
    board.allJewelsLanded = true;
    board.introPending = false;
    board.acceptsMoves = true;
    board.moveCheckOn = true;
    board.hintTimerOn = true;
    // The list of moves is not part of the save, so the first check has to search again.
    board.movesStale = true;
    // Counting from now gives the player the full initialHintTimer before the first hint.
    board.hintBaseSecond = static_cast<int>(Match3Ticks() / 1000);
    updateZovorGrid(board, host);
    return true;
}
