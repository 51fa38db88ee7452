// The jewel-board screen: storing the board in the game state and restoring
// it over the level just set up (see CEarlyZovorBoardScreen.h).
#include <cstdlib>
#include <vector>

#include "foundation/Debug.h"
#include "screens/board/BoardRules.h"
#include "screens/board/CEJBBoard.h"
#include "screens/board/CEJBButton.h"
#include "screens/board/CEarlyZovorBoardScreen.h"
#include "screens/board/LaidZovor.h"
#include "screens/board/SFXFRCastMemberImage.h"
#include "screens/board/SFXGCastMemberImage.h"
#include "state/EJB_GameStateData.h"

namespace {

// Pixels per slide unit. A jewel with slideX -2 moves the tiles of its square by 40 * -2 = -80 in
// x.
const int kCell = 40;

// Moves relative to where the sprite stands, so a second call adds a second shift. A null sprite
// or a zero shift is passed over.
void JumpBy(CastMember* sprite, int dx, int dy)
{
    if (sprite && (dx != 0 || dy != 0))
        sprite->Move(sprite->GetX() + dx, sprite->GetY() + dy, true);
}

// A square's tiles shift together, so that they stay stacked; a tile the square lacks is skipped
// in JumpBy.
void JumpSquareBy(gSquare* square, int dx, int dy)
{
    JumpBy(square->woodenTile, dx, dy);
    JumpBy(square->goldTile, dx, dy);
    JumpBy(square->hotSpotTile, dx, dy);
}

// The tiles follow their jewel; a tile caught red ends its blink.
void PlaceTiles(floatingZovor* jewel)
{
    // Each tile gets an absolute place, the button's position plus its own offset: a button at
    // (200, 300) puts a tile with offset (40, 0) at (240, 300). Calling this again after another
    // move is therefore harmless, unlike JumpBy.
    CEJBButton* button = jewel->zovorButton;
    for (floatingTileArray* row : jewel->tileRows)
        for (floatingTile* tile : row->tiles) {
            SFXFRCastMemberImage* image = tile->tileImage;
            image->Move(button->GetX() + tile->offsetX, button->GetY() + tile->offsetY, true);
            if (image->GetImageResourceKey() == "img_redTile") {
                image->StopRedFlash();
                image->OnFlashed(true);
            }
        }
}

} // namespace

// Rewrites the stored record from the live board, squares first and jewels after them, because the
// square pass hands out the ids that tie a seated jewel to its square. RestoreStateData relies on
// the order in which rows, squares and jewels are added here.
void CEarlyZovorBoardScreen::SaveStateData()
{
    EJB_GameStateData* stored = StoredBoard();
    if (!stored)
        return;
    // Without created objects there is no board to read, so only the status is written and the
    // rest of the record stays as it was.
    if (!objectsCreated) {
        stored->status = kStatusNone;
        return;
    }
    // A lost puzzle is marked as ended and its layout is not stored.
    if (GetState() == kStateLost) {
        stored->status = kStatusEnded;
        return;
    }
    stored->status = kStatusPlaying;
    stored->EJBhotSpotsAllowed = board->hotSpotsAllowed;
    stored->EJBvarD = board->varD;
    stored->EJBoriginal8x8 = true;
    stored->EJBfloatingGridShow = board->floatingGridShow;
    stored->EJB_nextScreenButtonIndex = nextScreenButtonIndex;
    stored->EJBcanEndGame = board->canEndGame;
    stored->EJBendGameASAP = board->endGameASAP;
    stored->EJBhotSpotsSucceededReached = board->hotSpotsSucceededReached;
    stored->reservedTexts1.clear();
    stored->reservedFlags1.clear();
    stored->ClearZovorGrid();

    // Ids count from 1 in row order, so the third occupied square and its jewel both carry 3. They
    // are handed out anew at every save and mean nothing beyond that record.
    int occupied = 0;
    if (board->zovorGrid) {
        for (gSquareRow* row : board->zovorGrid->rows) {
            stored->AddRow();
            for (gSquare* s : row->squares) {
                // Both the flag and the pointer are needed: a square flagged occupied but without
                // a jewel is stored without an id from this count.
                if (s->isOccupied && s->occupyingZovor) {
                    s->occupyingZovor->zovorID = ++occupied;
                    stored->AddSquare(s->goldAmount, s->isCorrect, s->isHotSpot, s->isOccupied, s->slideX,
                                      s->slideXAffect, s->slideY, s->slideYAffect, s->vertical, occupied);
                } else {
                    stored->AddSquare(s->goldAmount, s->isCorrect, s->isHotSpot, s->isOccupied, s->slideX,
                                      s->slideXAffect, s->slideY, s->slideYAffect, s->vertical);
                }
            }
        }
    }
    // The home position goes in beside the current one: StoredBoardFits later compares the homes
    // to recognise the level, while the current position puts the jewel back.
    for (floatingZovor* j : board->floatingJewels) {
        CEJBButton* button = j->zovorButton;
        const std::string key = button->GetImageResourceKey();
        stored->AddZovor(j->homeX, j->homeY, j->isSnapped, j->zovorID, j->slideX, j->slideY, key,
                         ejbrules::RedImageFor(key), j->tilesVisible, j->type, j->vertical, button->GetX(),
                         button->GetY());
    }
    for (inLayedZovor* j : board->inLayedJewels)
        stored->AddZovor(j->col, j->row, j->on);
}

// Guards the index-based copying in RestoreStateData, which pairs stored and live rows, squares
// and jewels by position without checking bounds itself. Only the layout is compared, not progress
// such as gold or lit jewels.
bool CEarlyZovorBoardScreen::StoredBoardFits(const EJB_GameStateData& stored)
{
    // Stands in for the rows of a board without a grid, which then counts as having zero rows.
    const std::vector<gSquareRow*> none;
    const std::vector<gSquareRow*>& rows = board->zovorGrid ? board->zovorGrid->rows : none;
    if (stored.NumRows() != static_cast<int>(rows.size()))
        return false;
    // Rows may differ in length, so each one is compared on its own.
    for (size_t i = 0; i < rows.size(); ++i)
        if (stored.NumColumns(static_cast<int>(i)) != static_cast<int>(rows[i]->squares.size()))
            return false;
    if (stored.floatingJewels.size() != board->floatingJewels.size() ||
        stored.inLayedJewels.size() != board->inLayedJewels.size())
        return false;
    // Compared index by index: the same jewels in another order do not fit either.
    for (size_t n = 0; n < stored.inLayedJewels.size(); ++n)
        if (stored.inLayedJewels[n].row != board->inLayedJewels[n]->row ||
            stored.inLayedJewels[n].col != board->inLayedJewels[n]->col)
            return false;
    for (size_t k = 0; k < stored.floatingJewels.size(); ++k)
        if (stored.floatingJewels[k].homeX != board->floatingJewels[k]->homeX ||
            stored.floatingJewels[k].homeY != board->floatingJewels[k]->homeY)
            return false;
    return true;
}

// Lays the stored progress over a freshly set up level in passes that build on each other: square
// values, jewel positions, seating with its slides, lit border jewels, then the board's flags. The
// slides are added to where the tiles stand, so running this over a board that has already slid
// would shift them twice.
void CEarlyZovorBoardScreen::RestoreStateData()
{
    GroupShow(true);
    EJB_GameStateData* stored = StoredBoard();
    if (!stored || !StoredBoardFits(*stored)) {
        // A record of another level (or none) is not read: the puzzle starts
        // afresh, with its intro dialog.
        Debug("EarlyZovorBoardScreen")
            .DebugOut(-1, "resume: the stored board does not fit level %s; it starts afresh",
                      board->levelName.c_str());
        // Set before UpdateStateData, which chooses what to show by this status.
        if (stored)
            stored->status = kStatusFresh;
        UpdateStateData();
        HideLoadingIndicator();
        ChangeState(kStateNewBoard);
        return;
    }
    stored->status = kStatusPlaying;
    if (ClockPaused())
        ResumeClock();

    // All squares get their values before any jewel is seated, since the seating below tests and
    // uses the slide fields.
    std::vector<gSquareRow*>& rows = board->zovorGrid->rows;
    for (size_t i = 0; i < rows.size(); ++i)
        for (size_t j = 0; j < rows[i]->squares.size(); ++j) {
            gSquare* s = rows[i]->squares[j];
            const int r = static_cast<int>(i);
            const int c = static_cast<int>(j);
            s->goldAmount = stored->getgoldAmount(r, c);
            s->isCorrect = stored->getisCorrect(r, c);
            s->isHotSpot = stored->getisHotSpot(r, c);
            s->isOccupied = stored->getisOccupied(r, c);
            s->slideX = stored->getslideX(r, c);
            s->slideXAffect = stored->getslideXAffect(r, c);
            s->slideY = stored->getslideY(r, c);
            s->slideYAffect = stored->getslideYAffect(r, c);
            s->vertical = stored->getvertical(r, c);
        }

    // Index k names the same jewel in both lists, as StoredBoardFits has matched their counts and
    // homes.
    for (size_t k = 0; k < board->floatingJewels.size(); ++k) {
        floatingZovor* jewel = board->floatingJewels[k];
        const EJB_floatingZovor& saved = stored->floatingJewels[k];
        jewel->isSnapped = saved.isSnapped;
        jewel->tilesVisible = saved.tilesVisible;
        jewel->zovorButton->Move(saved.x, saved.y, true);
        PlaceTiles(jewel);
    }

    for (size_t i = 0; i < rows.size(); ++i)
        for (size_t j = 0; j < rows[i]->squares.size(); ++j) {
            const EJB_gSquare& savedSquare = stored->zovorGrid->rows[i].squares[j];
            // Saved ids start at 1, so zero or less means that no jewel sits here.
            if (savedSquare.zovorID <= 0)
                continue;
            gSquare* s = rows[i]->squares[j];
            for (size_t k = 0; k < stored->floatingJewels.size(); ++k) {
                if (stored->floatingJewels[k].zovorID != savedSquare.zovorID)
                    continue;
                floatingZovor* jewel = board->floatingJewels[k];
                // A jewel fits when it slides no further than the square allows on either axis,
                // has the same orientation, and points against the square on at least one axis.
                // Jewel slideX -2 on square slideX 3, both slideY 0, fits: 2 <= 3 and -2 * 3 < 0.
                // With jewel slideX 2 the product is 6, so it does not.
                const bool fits = std::abs(jewel->slideX) <= std::abs(s->slideX) &&
                                  std::abs(jewel->slideY) <= std::abs(s->slideY) &&
                                  jewel->vertical == s->vertical &&
                                  (jewel->slideY * s->slideY < 0 || jewel->slideX * s->slideX < 0);
                if (!fits) {
                    // The jewel cannot sit there: it goes home, and the hot
                    // spot is left free so that it can be played again.
                    jewel->zovorButton->Move(jewel->homeX, jewel->homeY, true);
                    jewel->isSnapped = false;
                    s->isOccupied = false;
                    s->isCorrect = false;
                    continue;
                }
                s->occupyingZovor = jewel;
                // The saved record holds no tile positions, so the slide the jewel caused is
                // replayed: its own square moves on both axes, the neighbours along the row only
                // in x and those along the column only in y.
                JumpSquareBy(s, kCell * jewel->slideX, kCell * jewel->slideY);
                // SlideNeighbours gets the length of every row, because rows need not be equally
                // long.
                std::vector<int> lengths;
                for (gSquareRow* row : rows)
                    lengths.push_back(static_cast<int>(row->squares.size()));
                const ejbrules::Neighbours around = ejbrules::SlideNeighbours(
                    lengths, static_cast<int>(i), static_cast<int>(j), s->slideXAffect, s->slideYAffect);
                for (const ejbrules::Cell& n : around.alongRow)
                    JumpSquareBy(rows[n.row]->squares[n.col], kCell * jewel->slideX, 0);
                for (const ejbrules::Cell& n : around.alongColumn)
                    JumpSquareBy(rows[n.row]->squares[n.col], 0, kCell * jewel->slideY);
                // Read after the slide, so the jewel lands on the wooden tile's new place instead
                // of its saved position; its tiles then have to follow once more.
                jewel->zovorButton->Move(s->woodenTile->GetX(), s->woodenTile->GetY(), true);
                PlaceTiles(jewel);
            }
        }

    for (size_t n = 0; n < board->inLayedJewels.size(); ++n) {
        inLayedZovor* jewel = board->inLayedJewels[n];
        jewel->on = stored->inLayedJewels[n].on;
        // The sprite keeps its own lit flag, which has to agree with the jewel's. An unlit jewel
        // keeps the frame it got at set-up.
        jewel->laidZovor->isLit = jewel->on;
        if (jewel->on)
            jewel->laidZovor->SetFrame(3, 0);
    }

    // The counters and end flags go back before updateZovorGrid, so that it runs on the restored
    // board and not on the values of a new level.
    board->hotSpotsAllowed = stored->EJBhotSpotsAllowed;
    board->canEndGame = stored->EJBcanEndGame;
    board->endGameASAP = stored->EJBendGameASAP;
    board->hotSpotsSucceededReached = stored->EJBhotSpotsSucceededReached;
    board->updateZovorGrid();
    HideLoadingIndicator();
    ChangeState(kStatePlaying);
}
