// The jewel board: floating jewels, hot-spot slides and the checks after a
// slide (see CEJBBoard.h).
#include "screens/board/CEJBBoard.h"

#include <cstdlib>

#include "screens/board/CEJBButton.h"
#include "screens/board/SFXFRCastMemberImage.h"
#include "screens/board/SFXGCastMemberImage.h"

namespace {

const int kCell = 40;
// A slide takes this long for one square, so a move of three squares lasts 1200 ms.
const unsigned int kSlideMsPerSquare = 400;
const int kLockout = 10;
// Lock-outs count 20 ms ticks: 10 make 200 ms, while 75 make 1500 ms, which outlasts a hot-spot
// slide of up to three squares (1200 ms).
const int kHotSpotLockout = 75;
const int kRedBlinks = 3;
const int kRedBlinkMs = 80;

// The match is exact to the pixel, with no tolerance. Landing tests can rely on it because
// zovorButtonMoved puts the dragged button precisely on a square's position.
bool At(CastMember* sprite, int x, int y)
{
    return sprite->GetX() == x && sprite->GetY() == y;
}

bool SameSpot(CastMember* a, CastMember* b)
{
    return At(a, b->GetX(), b->GetY());
}

// The sign is dropped, so both directions take equally long, and whole squares are counted: -80
// pixels give 2 * 400 = 800 ms, while anything under 40 pixels gives 0.
unsigned int SlideMs(int pixels)
{
    return static_cast<unsigned int>(std::abs(pixels) / kCell) * kSlideMsPerSquare;
}

} // namespace

// Null means the sprite belongs to no floating jewel; the callers here then leave the board as it
// is.
floatingZovor* CEJBBoard::FindJewel(CEJBButton* button)
{
    for (floatingZovor* jewel : floatingJewels)
        if (jewel->zovorButton == button)
            return jewel;
    return nullptr;
}

bool CEJBBoard::PressGateOpen(CEJBButton* button)
{
    const int own = ejbrules::IsCoinImage(button->GetImageResourceKey()) ? 10 : 9;
    if (_host->IsBalloonVisible(own))
        return true;
    return _host->IsAToolTipVisible();
}

// The woodenTile stands for the whole square, since a slide moves the square's three sprites
// together.
bool CEJBBoard::AnyHotSpotMoving()
{
    if (!zovorGrid)
        return false;
    for (gSquareRow* row : zovorGrid->rows)
        for (gSquare* square : row->squares)
            if (square->isHotSpot && square->woodenTile->IsMoving())
                return true;
    return false;
}

void CEJBBoard::HideTilesOf(CEJBButton* button)
{
    floatingZovor* jewel = FindJewel(button);
    if (!jewel)
        return;
    for (floatingTileArray* row : jewel->tileRows)
        for (floatingTile* tile : row->tiles)
            tile->tileImage->Hide();
}

// Tiles with other codes are mere gaps in the jewel's shape. The order, row by row, matters to
// updateZovorGrid, which pairs these tiles by index with the places it gets back.
std::vector<floatingTile*> CEJBBoard::CountedTiles(floatingZovor* jewel) const
{
    std::vector<floatingTile*> tiles;
    for (floatingTileArray* row : jewel->tileRows)
        for (floatingTile* tile : row->tiles)
            if (tile->code == kTileGold || tile->code == kTileJewel)
                tiles.push_back(tile);
    return tiles;
}

// A stray is a counted tile whose corner lies on no square's present position. The positions are
// read off the sprites at the time of the call, so a tile that fitted can become a stray after the
// squares under it have slid.
std::vector<floatingTile*> CEJBBoard::StrayTiles(floatingZovor* jewel) const
{
    const std::vector<ejbrules::Pixel> squares = SquarePositions();
    std::vector<floatingTile*> strays;
    for (floatingTile* tile : CountedTiles(jewel))
        if (ejbrules::IndexAt(squares, {tile->tileImage->GetX(), tile->tileImage->GetY()}) < 0)
            strays.push_back(tile);
    return strays;
}

void CEJBBoard::RedFlashJewel(floatingZovor* jewel)
{
    // A button picture without a red counterpart is not blinked at all. The jewel's home place
    // goes along with the request.
    const std::string red = ejbrules::RedImageFor(jewel->zovorButton->GetImageResourceKey());
    if (!red.empty())
        jewel->zovorButton->FlashRed(kRedBlinks, kRedBlinkMs, red, jewel->homeX, jewel->homeY);
}

void CEJBBoard::RedFlashTiles(const std::vector<floatingTile*>& tiles)
{
    for (floatingTile* tile : tiles)
        tile->tileImage->FlashRed(kRedBlinks, kRedBlinkMs, "img_redTile");
}

// ---- press, drag, release ----

void CEJBBoard::zovorButtonPicked(CEJBButton* button)
{
    floatingZovor* jewel = FindJewel(button);
    if (!jewel)
        return;
    // A button in a timed move keeps its tiles where they are, because tiles placed from a passing
    // position would no longer match it.
    if (!button->IsMoving()) {
        for (floatingTileArray* row : jewel->tileRows)
            for (floatingTile* tile : row->tiles) {
                tile->tileImage->Move(button->GetX() + tile->offsetX, button->GetY() + tile->offsetY, false);
                if (tile->code == kTileGold || tile->code == kTileJewel)
                    tile->tileImage->Show();
            }
    }
    // Everything but a hot-spot jewel (type 1) that is not on its hot spot goes through here.
    // Clearing isSnapped is what takes the jewel's tiles out of the recount at the end of this
    // method.
    if (!(jewel->type == 1 && !jewel->isSnapped)) {
        // Lifted from the board.
        jewel->isSnapped = false;
        ResetZovorGrid();
        int si = -1;
        int sj = -1;
        for (size_t i = 0; i < zovorGrid->rows.size(); ++i)
            for (size_t j = 0; j < zovorGrid->rows[i]->squares.size(); ++j) {
                gSquare* square = zovorGrid->rows[i]->squares[j];
                // The occupant record finds the hot spot even if the button has already left it;
                // the position test finds it when no record was kept. There is no early exit, so
                // the last match counts.
                if (square->occupyingZovor == jewel ||
                    (square->isHotSpot && SameSpot(square->woodenTile, button))) {
                    si = static_cast<int>(i);
                    sj = static_cast<int>(j);
                }
            }
        gSquare* spot = SquareAt(si, sj);
        // When no square matched, si and sj are still -1 and SquareAt is relied on to answer null.
        // A spot still sliding is not started again, as the new slide would begin from a position
        // halfway.
        if (spot && !spot->woodenTile->IsMoving()) {
            _host->PlaySound("AU_SELECT");
            _host->PlaySound("AU_HOT_SPOT_MOVE");
            // The spot is freed before its slide and the recount, so that the recount shows it as
            // an empty hot spot.
            spot->isOccupied = false;
            spot->occupyingZovor = nullptr;
            spot->isCorrect = false;
            HotSpotSlide(si, sj, jewel, false);
        }
    }
    updateZovorGrid();
}

void CEJBBoard::zovorButtonMoved(CEJBButton* button, int x, int y)
{
    floatingZovor* jewel = FindJewel(button);
    if (!jewel)
        return;
    for (gSquareRow* row : zovorGrid->rows)
        for (gSquare* square : row->squares) {
            // A hot-spot jewel is drawn to free hot spots alone, any other jewel to whatever
            // square holds the point (x, y).
            const bool fits = jewel->type == 1 ? square->isHotSpot && !square->isOccupied : true;
            if (fits && square->woodenTile->Contains(x, y))
                button->Move(square->woodenTile->GetX(), square->woodenTile->GetY(), true);
        }

    // tilesVisible marks a drag in progress: it is set on the first step and cleared on release,
    // so hiding the gaps and showing the outline happen once per carry.
    const bool firstStep = !jewel->tilesVisible;
    jewel->tilesVisible = true;
    for (floatingTileArray* row : jewel->tileRows)
        for (floatingTile* tile : row->tiles) {
            SFXFRCastMemberImage* sprite = tile->tileImage;
            if (tile->code != kTileGold && tile->code != kTileJewel) {
                if (firstStep)
                    sprite->Hide();
                continue;
            }
            // The tiles follow after the button has been drawn to a square, so they line up with
            // the snapped place and not with the raw drag position.
            sprite->Move(button->GetX() + tile->offsetX, button->GetY() + tile->offsetY, false);
            if (firstStep) {
                if (floatingGridShow)
                    sprite->Show();
            } else if (sprite->GetImageResourceKey() == "img_redTile") {
                // Caught in the red half of a blink: the outline comes back
                // and the tile stays hidden for the rest of the carry.
                sprite->StopRedFlash();
                sprite->OnFlashed(true);
            }
        }
}

int CEJBBoard::zovorButtonReleased(CEJBButton* button)
{
    floatingZovor* jewel = FindJewel(button);
    if (!jewel)
        return 0;
    _host->ScareScarabAt(button->GetX() + button->GetW() / 2, button->GetY() + button->GetH() / 2);

    jewel->tilesVisible = false;
    // A tile in the middle of a red blink is left alone, so the blink can play on after the
    // release.
    for (floatingTileArray* row : jewel->tileRows)
        for (floatingTile* tile : row->tiles)
            if (!tile->tileImage->IsFlashing())
                tile->tileImage->Hide();

    // The landing square: at the jewel's exact place and at rest; a hot
    // spot for a hot-spot jewel, a plain square for any other.
    int si = -1;
    int sj = -1;
    for (size_t i = 0; i < zovorGrid->rows.size(); ++i)
        for (size_t j = 0; j < zovorGrid->rows[i]->squares.size(); ++j) {
            gSquare* square = zovorGrid->rows[i]->squares[j];
            if (!SameSpot(square->woodenTile, button) || square->woodenTile->IsMoving())
                continue;
            // Both sides must agree: type 1 needs a hot spot, and any other type needs a plain
            // square. A jewel dropped on the wrong kind of square is handled like one dropped
            // beside the board.
            if ((jewel->type == 1) == square->isHotSpot) {
                si = static_cast<int>(i);
                sj = static_cast<int>(j);
            }
        }
    gSquare* landing = SquareAt(si, sj);
    if (!landing) {
        _host->PlaySound("AU_INCORRECT_PLACE");
        RedFlashJewel(jewel);
        return kLockout;
    }

    if (jewel->type == 1 && landing->isHotSpot && !landing->isOccupied) {
        if (landing->hotSpotTile->IsMoving()) {
            jewel->isSnapped = false;
            updateZovorGrid();
            return kLockout;
        }
        _host->PlaySound("AU_CORRECT_PLACE");
        _host->PlaySound("AU_HOT_SPOT_MOVE");
        // The snap and the occupant are recorded before the slide starts. The recount below leaves
        // the jewel's tiles out while its button moves; they count in a later recount, once the
        // button is at rest.
        jewel->isSnapped = true;
        landing->isOccupied = true;
        landing->occupyingZovor = jewel;
        // A hot spot with its jewel is correct: this is what the hot-spot
        // test of the recount waits for.
        landing->isCorrect = true;
        HotSpotSlide(si, sj, jewel, true);
        updateZovorGrid();
        return kHotSpotLockout;
    }

    const std::vector<floatingTile*> strays = StrayTiles(jewel);
    bool otherJewelThere = false;
    // Only an identical button position is refused. Jewels may still cover common squares with
    // their tiles, as long as their buttons lie apart.
    for (floatingZovor* other : floatingJewels)
        if (other != jewel && SameSpot(other->zovorButton, button))
            otherJewelThere = true;
    if (!strays.empty() || otherJewelThere) {
        _host->PlaySound("AU_INCORRECT_PLACE");
        RedFlashJewel(jewel);
        // With no strays this does nothing, so a jewel refused for lying on another blinks without
        // its tiles.
        RedFlashTiles(strays);
    } else {
        jewel->isSnapped = true;
    }
    // The recount runs for a refused jewel too; as its isSnapped was not set here, it adds no
    // tiles.
    updateZovorGrid();
    return kLockout;
}

// ---- slides and checks ----

void CEJBBoard::HotSpotSlide(int row, int col, floatingZovor* jewel, bool inward)
{
    gSquare* spot = SquareAt(row, col);
    if (!spot)
        return;
    // The displacement comes from the slide values of both the spot and the jewel, so a spot can
    // travel differently for different jewels.
    const ejbrules::Slide d =
        ejbrules::SlideDisplacement(spot->slideX, spot->slideY, jewel->slideX, jewel->slideY, inward);
    const unsigned int ms = static_cast<unsigned int>(d.squares) * kSlideMsPerSquare;
    // Going inward, the jewel rides along with its hot spot. Going outward, the button is in the
    // player's hand, so the squares move without it.
    if (inward) {
        CEJBButton* button = jewel->zovorButton;
        button->MoveTo(button->GetX() + d.dx, button->GetY() + d.dy, ms, false, 0.0f);
        for (floatingTileArray* tileRow : jewel->tileRows)
            for (floatingTile* tile : tileRow->tiles)
                tile->tileImage->MoveTo(tile->tileImage->GetX() + d.dx, tile->tileImage->GetY() + d.dy,
                                        SlideMs(d.dx), false, 0.0f);
    }
    SlideSquare(spot, d.dx, d.dy, ms);
    // The spot moves by both dx and dy, but its neighbours follow on one axis: those along the row
    // by dx, those along the column by dy. With dx = 80 and dy = 0, the row neighbours move two
    // squares in 800 ms.
    const ejbrules::Neighbours n =
        ejbrules::SlideNeighbours(RowLengths(), row, col, spot->slideXAffect, spot->slideYAffect);
    for (const ejbrules::Cell& c : n.alongRow) {
        gSquare* square = SquareAt(c.row, c.col);
        if (inward)
            _host->ScareScarabAt(square->woodenTile->GetX() + square->woodenTile->GetW() / 2,
                                 square->woodenTile->GetY() + square->woodenTile->GetH() / 2);
        SlideSquare(square, d.dx, 0, SlideMs(d.dx));
    }
    for (const ejbrules::Cell& c : n.alongColumn) {
        gSquare* square = SquareAt(c.row, c.col);
        if (inward)
            _host->ScareScarabAt(square->woodenTile->GetX() + square->woodenTile->GetW() / 2,
                                 square->woodenTile->GetY() + square->woodenTile->GetH() / 2);
        SlideSquare(square, 0, d.dy, SlideMs(d.dy));
    }
}

// This runs inside updateZovorGrid's pass over the jewels, so it starts no recount of its own.
// That pass has left the jewel's tiles uncounted, and its look step afterwards finds the spot
// unoccupied.
void CEJBBoard::TakeBack(floatingZovor* jewel, const std::vector<floatingTile*>& strays)
{
    int si = -1;
    int sj = -1;
    for (size_t i = 0; i < zovorGrid->rows.size(); ++i)
        for (size_t j = 0; j < zovorGrid->rows[i]->squares.size(); ++j) {
            gSquare* square = zovorGrid->rows[i]->squares[j];
            if (square->isHotSpot && SameSpot(square->woodenTile, jewel->zovorButton)) {
                si = static_cast<int>(i);
                sj = static_cast<int>(j);
                break;
            }
        }
    gSquare* spot = SquareAt(si, sj);
    if (!spot)
        return;
    // The records are cleared before the moving test, so the jewel no longer holds the spot even
    // when no slide back can start.
    jewel->isSnapped = false;
    spot->isOccupied = false;
    spot->occupyingZovor = nullptr;
    spot->isCorrect = false;
    if (spot->woodenTile->IsMoving())
        return;
    // The same outward slide as in HotSpotSlide, without its jewel handling: the jewel gets a red
    // blink instead.
    const ejbrules::Slide d =
        ejbrules::SlideDisplacement(spot->slideX, spot->slideY, jewel->slideX, jewel->slideY, false);
    SlideSquare(spot, d.dx, d.dy, static_cast<unsigned int>(d.squares) * kSlideMsPerSquare);
    const ejbrules::Neighbours n =
        ejbrules::SlideNeighbours(RowLengths(), si, sj, spot->slideXAffect, spot->slideYAffect);
    for (const ejbrules::Cell& c : n.alongRow)
        SlideSquare(SquareAt(c.row, c.col), d.dx, 0, SlideMs(d.dx));
    for (const ejbrules::Cell& c : n.alongColumn)
        SlideSquare(SquareAt(c.row, c.col), 0, d.dy, SlideMs(d.dy));
    _host->PlaySound("AU_INCORRECT_PLACE");
    RedFlashJewel(jewel);
    RedFlashTiles(strays);
}

void CEJBBoard::CheckSlidingCoin(CEJBButton* button)
{
    floatingZovor* jewel = FindJewel(button);
    if (!jewel)
        return;
    // With varD set, the jewel's fit is judged anew where the slide left it. Strays do not clear
    // isSnapped here; for a type 1 jewel still snapped, the recount below takes it back.
    if (varD) {
        const std::vector<floatingTile*> strays = StrayTiles(jewel);
        if (strays.empty()) {
            jewel->isSnapped = true;
        } else {
            _host->PlaySound("AU_INCORRECT_PLACE");
            RedFlashJewel(jewel);
            RedFlashTiles(strays);
        }
    }
    updateZovorGrid();
}

void CEJBBoard::CheckFloatingJewels()
{
    for (floatingZovor* jewel : floatingJewels) {
        CEJBButton* button = jewel->zovorButton;
        // Jewels at home have nothing to fit, and moving ones have no final place yet. Skipping
        // those that flash keeps repeated checks from restarting a blink and its sound.
        if (ejbrules::IsCoinImage(button->GetImageResourceKey()) || button->IsMoving() ||
            button->IsFlashing() || At(button, jewel->homeX, jewel->homeY))
            continue;
        const std::vector<floatingTile*> strays = StrayTiles(jewel);
        if (strays.empty())
            continue;
        // This is a warning alone: isSnapped stays as it was. The recount leaves out a jewel with
        // strays by itself, so the jewel can count again if the squares come back under it.
        _host->PlaySound("AU_INCORRECT_PLACE");
        RedFlashJewel(jewel);
        RedFlashTiles(strays);
    }
}
