// The jewel board: beams, the recount of the parity counters, the look of
// the squares, the solved board and the per-frame checks (see CEJBBoard.h).
#include "screens/board/CEJBBoard.h"

#include <algorithm>

#include "scene/GameTime.h"
#include "screens/board/CEJBButton.h"
#include "screens/board/LaidZovor.h"
#include "screens/board/SFXECastMemberImage.h"
#include "screens/board/SFXFRCastMemberImage.h"
#include "screens/board/SFXGCastMemberImage.h"

namespace {

const unsigned int kSquareFadeMs = 400;
const unsigned int kJewelFadeMs = 600;
const int kShimmerMs = 60;
const int kFlashPriority = 300;
const int kSoundRepeatTicks = 20;
// The hold keeps falling below zero while no sound resets it; this floor keeps the int from
// running down without end.
const int kSoundHoldFloor = -1000000;

} // namespace

bool CEJBBoard::HandleButtonClicked(int id)
{
    // The id is an offset into inLayedJewels, so the order of that vector must match the button
    // ids: 17853 means entry 3, and with four jewels 17854 is refused.
    const int k = id - kFirstInLaidId;
    if (k < 0 || k >= static_cast<int>(inLayedJewels.size()))
        return false;
    MyButtonClick(inLayedJewels[k]->laidZovor);
    return true;
}

void CEJBBoard::MyButtonClick(CastMemberButton* button)
{
    inLayedZovor* jewel = nullptr;
    for (inLayedZovor* candidate : inLayedJewels)
        if (candidate->laidZovor == button) {
            jewel = candidate;
            break;
        }
    if (!jewel)
        return;
    _host->CompleteToolTip(8, false);
    if (jewel->on) {
        _host->PlaySound("AU_TOGGLE_BEAM_OFF");
        // on feeds the beams of the recount and isLit the sprite's look; the two must change
        // together or the picture would contradict the count.
        jewel->on = false;
        jewel->laidZovor->isLit = false;
    } else {
        _host->PlaySound("AU_TOGGLE_BEAM_ON");
        jewel->on = true;
        jewel->laidZovor->isLit = true;
        jewel->laidZovor->SetFrame(LaidZovor::kLitFrame, 0);
    }
    updateZovorGrid();
}

// Clears the counters but not the sprites; the squares keep their look until the next
// updateZovorGrid.
void CEJBBoard::ResetZovorGrid()
{
    if (!zovorGrid)
        return;
    for (gSquareRow* row : zovorGrid->rows)
        for (gSquare* square : row->squares)
            square->goldAmount = 0;
}

// Counts everything afresh from the start values, lit beams and resting jewels instead of
// adjusting the old amounts, so it can follow any change of the records. It also sets the squares'
// look, plays sounds and may present the solved board, so a call is more than a refresh.
void CEJBBoard::updateZovorGrid()
{
    if (!zovorGrid)
        return;

    // Start values, lit beams and the tiles of snapped jewels.
    std::vector<std::vector<int>> start;
    // The table takes its shape from zovorGrid, with 0 wherever the level gives no start value,
    // because the amounts are later read back at every square's [i][j].
    for (size_t i = 0; i < zovorGrid->rows.size(); ++i) {
        const size_t n = zovorGrid->rows[i]->squares.size();
        std::vector<int> row(n, 0);
        if (i < startGoldAmounts.size())
            for (size_t j = 0; j < n && j < startGoldAmounts[i]->values.size(); ++j)
                row[j] = startGoldAmounts[i]->values[j];
        start.push_back(row);
    }
    std::vector<ejbrules::Beam> beams;
    for (inLayedZovor* jewel : inLayedJewels)
        if (jewel->on)
            beams.push_back({jewel->row, jewel->col, jewel->lastCol});

    const std::vector<ejbrules::Pixel> squares = SquarePositions();
    std::vector<ejbrules::Cell> tileCells;
    for (floatingZovor* jewel : floatingJewels) {
        // A jewel still sliding has no settled place. Its tiles would look like strays, and a
        // hot-spot jewel would be taken back in mid-slide.
        if (!jewel->isSnapped || jewel->zovorButton->IsMoving())
            continue;
        const std::vector<floatingTile*> tiles = CountedTiles(jewel);
        std::vector<ejbrules::Pixel> tilePositions;
        for (floatingTile* tile : tiles)
            tilePositions.push_back({tile->tileImage->GetX(), tile->tileImage->GetY()});
        // placed[k] belongs to tiles[k]: the index of the square under that tile, or a negative
        // number for a stray.
        const std::vector<int> placed = ejbrules::PlaceTiles(squares, tilePositions);
        std::vector<floatingTile*> strays;
        for (size_t k = 0; k < placed.size(); ++k)
            if (placed[k] < 0)
                strays.push_back(tiles[k]);
        // A single stray keeps the whole jewel out of the count. A type 1 jewel then loses its hot
        // spot, while any other stays snapped and is tested again at the next recount.
        if (strays.empty()) {
            for (int index : placed)
                tileCells.push_back(CellOf(index));
        } else if (jewel->type == 1) {
            TakeBack(jewel, strays);
        }
    }

    const std::vector<std::vector<int>> amounts = ejbrules::CountGold(start, beams, tileCells);
    for (size_t i = 0; i < zovorGrid->rows.size(); ++i)
        for (size_t j = 0; j < zovorGrid->rows[i]->squares.size(); ++j)
            zovorGrid->rows[i]->squares[j]->goldAmount = amounts[i][j];

    // The look of every square.
    bool turnedPlain = false;
    bool turnedGold = false;
    for (gSquareRow* row : zovorGrid->rows) {
        for (gSquare* square : row->squares) {
            // An odd amount shows gold, an even one plain: 3 is gold, 2 is not. Comparing with 0
            // also holds for negative odd amounts, where the remainder is -1.
            const bool odd = square->goldAmount % 2 != 0;
            if (!square->isHotSpot && !odd) {
                if (square->goldTile->IsVisible()) {
                    square->goldTile->FadeHide(kSquareFadeMs, nullptr);
                    turnedPlain = true;
                }
                square->hotSpotTile->Hide();
                square->woodenTile->Show();
            } else if (!square->isHotSpot) {
                // Tested before the tile is shown below, so the flash starts when the square turns
                // gold and not at each recount while it stays gold.
                if (!square->goldTile->IsVisible()) {
                    StartGoldFlash(square, 20);
                    turnedGold = true;
                }
                square->woodenTile->Hide();
                square->hotSpotTile->Hide();
                // An earlier recount may have begun fading this tile out; unless that fade is
                // stopped and the alpha restored, the square would vanish although it is gold
                // again.
                square->goldTile->FadeStop();
                square->goldTile->SetAlpha(255);
                square->goldTile->Show();
                _host->ScareScarabAt(square->goldTile->GetX() + square->goldTile->GetW() / 2,
                                     square->goldTile->GetY() + square->goldTile->GetH() / 2);
            } else if (!varD || square->woodenTile->IsMoving() || !square->isOccupied) {
                square->goldTile->Hide();
                square->woodenTile->Hide();
                square->hotSpotTile->Show();
                turnedPlain = true;
            } else {
                // A hot spot's look ignores its amount: it turns gold when varD is set, the spot
                // is at rest and a jewel occupies it.
                if (!square->goldTile->IsVisible()) {
                    StartGoldFlash(square, 30);
                    turnedGold = true;
                }
                square->goldTile->FadeStop();
                square->goldTile->SetAlpha(255);
                square->goldTile->Show();
                square->woodenTile->Hide();
                square->hotSpotTile->Hide();
            }
        }
    }

    // However many squares changed, each sound is asked for at most once per recount.
    if (turnedPlain && soundHoldTicks <= 0)
        _host->PlaySound("AU_SPACE_TURNED_PLAIN");
    if (turnedGold && soundHoldTicks <= 0)
        _host->PlaySound("AU_SPACE_TURNED_GOLD");
    // The hold of 20 ticks (200 ms) starts after both tests, so one recount can play both sounds;
    // set any earlier, it would silence the second.
    if (soundHoldTicks <= 0)
        HoldSquareSounds(kSoundRepeatTicks);

    // A flash still playing holds the solved board back; the recount after
    // the last flash's end presents it.
    if (!goldEarnedAnims.empty())
        return;
    // Flashes begun by this same recount are already in goldEarnedAnims, so a move that solves the
    // board is not presented here until they have ended.
    if (ejbrules::IsSolved(amounts))
        ShowBoardSolved(EJBBoardHost::SolvedBy::Recount);

    if (hotSpotsAllowed) {
        bool allCorrect = true;
        for (gSquareRow* row : zovorGrid->rows)
            for (gSquare* square : row->squares)
                if (square->isHotSpot && !square->isCorrect)
                    allCorrect = false;
        // With varD this merely records the success. Otherwise it asks for the end, which
        // CheckEndRequest carries out once the squares have stopped.
        if (allCorrect) {
            if (varD)
                hotSpotsSucceededReached = true;
            else
                endGameASAP = true;
        }
    }
}

// The flash starts 20 pixels up and left of the square. The list holds a plain pointer, so
// RemoveFromGoldEarnedAnims must drop the entry when the flash ends, as the sprite is deleted on
// leaving the scene.
void CEJBBoard::StartGoldFlash(gSquare* square, int speed)
{
    SFXECastMemberImage* flash =
        new SFXECastMemberImage(this, kFlashPriority, "img_goldTileEarned", square->woodenTile->GetX() - 20,
                                square->woodenTile->GetY() - 20);
    goldEarnedAnims.push_back(flash);
    flash->Loop(speed, 1, 0, 0);
    flash->DeleteOnRemovedFromCast(true);
}

void CEJBBoard::RemoveFromGoldEarnedAnims(SFXECastMemberImage* flash)
{
    for (auto it = goldEarnedAnims.begin(); it != goldEarnedAnims.end(); ++it)
        if (*it == flash) {
            goldEarnedAnims.erase(it);
            break;
        }
    if (!goldEarnedAnims.empty())
        _host->OnGoldFlashEnded();
    // The entry is erased first, because the recount goes on to its solved test only when the list
    // is empty.
    updateZovorGrid();
}

// ShowBoardSolved leaves both flags set, so after a presentation this call can go through; before
// that, a pending endGameASAP alone is not enough.
void CEJBBoard::EndGame()
{
    if (canEndGame && endGameASAP)
        ShowBoardSolved(EJBBoardHost::SolvedBy::EndGame);
}

void CEJBBoard::ShowBoardSolved(EJBBoardHost::SolvedBy by)
{
    if (by == EJBBoardHost::SolvedBy::EndGame) {
        // The flags are cleared before OnBoardSolving, so the host sees the puzzle closed and
        // nothing pending during that call; the end of this method sets canEndGame and endGameASAP
        // again.
        isPuzzleOpen = false;
        canEndGame = false;
        endGameASAP = false;
    }
    if (by != EJBBoardHost::SolvedBy::EndCheck)
        _host->FadeOutMusic(300);
    _host->PlaySound("AU_EJB_SOLVE");
    _host->OnBoardSolving(by);

    if (zovorGrid) {
        for (gSquareRow* row : zovorGrid->rows)
            for (gSquare* square : row->squares) {
                // 1 is odd, so the counters agree with the gold look forced here; a later recount
                // would work them out anew.
                square->goldAmount = 1;
                square->woodenTile->Hide();
                square->hotSpotTile->Hide();
                square->goldTile->FadeStop();
                square->goldTile->SetAlpha(255);
                square->goldTile->Show();
            }
    }
    for (floatingZovor* jewel : floatingJewels) {
        jewel->zovorButton->FadeHide(kJewelFadeMs, nullptr);
        // Input is cut at once, since the button remains visible during its 600 ms fade and could
        // otherwise still be pressed.
        jewel->zovorButton->AllowInput(false);
    }
    for (inLayedZovor* jewel : inLayedJewels) {
        jewel->laidZovor->FadeHide(kJewelFadeMs, nullptr);
        jewel->laidZovor->AllowInput(false);
    }
    // canEndGame stops CheckEndRequest from presenting the board again, and together with
    // endGameASAP it lets EndGame through.
    canEndGame = true;
    endGameASAP = true;
    if (zovorGrid) {
        // The third value grows by 60 for each step right or down, so squares on one diagonal
        // share it: square (2, 3) gets 60 * 5 = 300.
        for (size_t i = 0; i < zovorGrid->rows.size(); ++i)
            for (size_t j = 0; j < zovorGrid->rows[i]->squares.size(); ++j)
                zovorGrid->rows[i]->squares[j]->goldTile->Loop(kShimmerMs, 1,
                                                               kShimmerMs * static_cast<int>(i + j), 0);
    }
    _host->OnBoardSolved(by);
}

// The tick mark is set to now as well; otherwise the next StepSoundHold would take time from
// before this call off the new hold. Both must therefore use the same clock.
void CEJBBoard::HoldSquareSounds(int ticks)
{
    soundHoldTicks = ticks;
    _lastSoundTick = GameTime::Ticks() / kSoundTickMs;
}

void CEJBBoard::StepSoundHold(unsigned int ticks)
{
    // The hold counts the clock's 10 ms ticks, however many a frame spans
    // (but a few at most, after an idle wait).
    const unsigned int tick = ticks / CEJBBoard::kSoundTickMs;
    // Frames within one 10 ms tick change nothing: 1005 and 1009 both give tick 100.
    if (tick == _lastSoundTick)
        return;
    // From tick 100 to 103 the hold drops by 3, but after a pause of 2 seconds by 4 only. The
    // unsigned difference turns huge if the clock wraps round, and the cap brings that down to 4
    // too.
    const int passed = int(std::min(tick - _lastSoundTick, CEJBBoard::kSoundMostTicksPerFrame));
    _lastSoundTick = tick;
    soundHoldTicks = std::max(kSoundHoldFloor, soundHoldTicks - passed);
}

// Leaving canEndGame clear is what marks the request as not yet presented; ShowBoardSolved sets
// it, so later frames stop at the first test.
bool CEJBBoard::CheckEndRequest()
{
    if (!endGameASAP || canEndGame || !zovorGrid)
        return false;
    // All squares are checked, not just hot spots, because a slide carries neighbours along and
    // the solved look should not appear on squares in motion.
    for (gSquareRow* row : zovorGrid->rows)
        for (gSquare* square : row->squares)
            if (square->woodenTile->IsMoving())
                return false;
    ShowBoardSolved(EJBBoardHost::SolvedBy::EndCheck);
    return true;
}
