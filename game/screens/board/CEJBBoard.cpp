// The jewel board: set-up and take-down (see CEJBBoard.h).
#include "screens/board/CEJBBoard.h"

#include <string>

#include "app/Framework.h"
#include "foundation/Color.h"
#include "foundation/ConfigFile.h"
#include "foundation/Debug.h"
#include "media/Canvas.h"
#include "media/Image.h"
#include "media/ImageResources.h"
#include "scene/Cast.h"
#include "sprites/CastMemberImage.h"
#include "screens/board/CEJBButton.h"
#include "screens/board/EJBLevel.h"
#include "screens/board/LaidZovor.h"
#include "screens/board/SFXECastMemberImage.h"
#include "screens/board/SFXFRCastMemberImage.h"
#include "screens/board/SFXGCastMemberImage.h"

namespace {

const int kCell = 40;
const int kSquarePriority = 1000;
const int kJewelPriority = 40;
const int kTilePriority = 600;
const int kHiddenLocationPriority = 1100;
// Each piece is 2 pixels smaller than the 40 pixel cell it is cut from, so the last 2 pixels of a
// cell are not copied.
const int kPieceSize = 38;
const int kPieces = 8;
// Upper bound on the scarab's random draws, so that a board with nothing but gold squares and hot
// spots cannot hang set-up.
const int kScarabDraws = 10001;

// Takes a sprite off its scene, which deletes it at the end of the cycle.
void Retire(CastMember* sprite)
{
    // Callers pass pointers that may never have been filled, such as the hidden location of a
    // level without one.
    if (!sprite)
        return;
    sprite->DeleteOnRemovedFromCast(true);
    sprite->SetCast(nullptr);
}

// Where an in-laid jewel of cell (r, c) goes before it is centred, and its
// picture; the first matching line wins.
struct InLaidPlace {
    const char* key;
    int x;
    int y;
};

// The order of the tests matters: both top corners also satisfy the plain row 0 test, so they come
// before it. lastCol is the last cell of this level row, not of the widest one.
InLaidPlace PlaceInLaid(int r, int c, int lastCol)
{
    // Cell (0, 3) gives x 360 and y 63; as a top jewel it keeps that x and takes the fixed y 80.
    const int x = 240 + kCell * c;
    const int y = 63 + kCell * r;
    if (r == 0 && c == 0)
        return {"img_ilj_topleft_anim", x + 29, y + 32};
    if (r == 0 && c == lastCol)
        return {"img_ilj_topright_anim", x - 34, 95};
    if (r == 0)
        return {"img_ilj_top_anim", x, 80};
    if (c == 0)
        return {"img_ilj_left_anim", 258, y};
    if (c == lastCol)
        return {"img_ilj_right_anim", x - 23, y};
    // Reached by a jewel away from the first row, the first column and the last column, such as
    // one below the board.
    return {"img_ilj_topleft", x, y};
}

} // namespace

CEJBBoard::CEJBBoard(EJBBoardHost* host) : _host(host) {}

// TakeDown asks the host for the cast, so the host must still exist when the board is destroyed.
CEJBBoard::~CEJBBoard()
{
    TakeDown();
    for (Image* image : gridTileImages)
        delete image;
    for (Image* image : _retiredTileImages)
        delete image;
}

Cast* CEJBBoard::GetScreenCast()
{
    return _host->GetScreenCast();
}

// Lists are emptied and pointers reset, so it may run on a board that was never built and may run
// twice. SetUpGrid calls it before building, the destructor at the end. The cut picture pieces are
// left alone here, because CutGridPicture keeps them for one more set-up.
void CEJBBoard::TakeDown()
{
    Cast* cast = GetScreenCast();
    for (floatingZovor* jewel : floatingJewels) {
        CEJBButton* button = jewel->zovorButton;
        if (button) {
            // The button outlives this call until the scene deletes it, while its jewel record is
            // deleted below. The listener is cut and a drag in progress is ended first, so that no
            // drag goes on with a jewel the board has dropped.
            button->SetDraggingListener(nullptr);
            if (cast && cast->GetDragObj() == button)
                cast->Dragging(nullptr);
            button->AllowDragging(false);
        }
        for (floatingTileArray* row : jewel->tileRows) {
            for (floatingTile* tile : row->tiles) {
                Retire(tile->tileImage);
                delete tile;
            }
            delete row;
        }
        Retire(button);
        delete jewel;
    }
    floatingJewels.clear();

    for (inLayedZovor* jewel : inLayedJewels) {
        Retire(jewel->laidZovor);
        delete jewel;
    }
    inLayedJewels.clear();

    if (zovorGrid) {
        for (gSquareRow* row : zovorGrid->rows) {
            for (gSquare* square : row->squares) {
                Retire(square->woodenTile);
                Retire(square->goldTile);
                Retire(square->hotSpotTile);
                delete square;
            }
            delete row;
        }
        delete zovorGrid;
        // Reset because RowLengths, SquarePositions and SquareAt take a null grid to mean that
        // there is no board.
        zovorGrid = nullptr;
    }

    for (intZovorArray* row : startGoldAmounts)
        delete row;
    startGoldAmounts.clear();

    // A flash still playing would report to a board that no longer has it.
    for (SFXECastMemberImage* flash : goldEarnedAnims)
        Retire(flash);
    goldEarnedAnims.clear();

    Retire(hiddenLocationImage);
    hiddenLocationImage = nullptr;
}

// The order of the steps is fixed by what they read: the old board goes first, squares come before
// the start values and the hot-spot shifts, and gold is brought up to date before the scarab picks
// its seat. An earlier board's sprites may still be on their way out while the new ones are made.
void CEJBBoard::SetUpGrid(std::string section)
{
    _host->OnBoardSetUpStarting();
    HoldSquareSounds(kSoundHoldAtStart);
    isPuzzleOpen = true;
    hotSpotsSucceededReached = true;
    endGameASAP = false;
    // Cleared here so that the flags of an earlier solved board never end
    // this one; a restored board sets them again after set-up.
    canEndGame = false;
    hotSpotsAllowed = false;

    TakeDown();

    EJBLevel level;
    if (levelFile) {
        level = EJBLevel::Read(*levelFile, section);
        EJBLevel::RequireRows(*levelFile, section, level);
    } else {
        Debug("CEJBBoard")
            .DebugOut(-1, "SetUpGrid %s: no level file; the board stays empty", section.c_str());
    }

    // Not every level has a hidden location: a level without its picture
    // plays the board without one.
    const std::string hidden = "hiddenloc_" + std::to_string(_host->GetCurrentLevelNumber());
    ImageResources* registry = ImageResources::Instance();
    // The key is looked up before the sprite is made, so that no sprite is created for a picture
    // the resources do not list.
    if (registry && registry->GetConfig() &&
        registry->GetConfig()->ValueExists(registry->GetDefaultSection(), hidden)) {
        hiddenLocationImage =
            new CastMemberImage(GetScreenCast(), hidden, 300, 100, kHiddenLocationPriority, false);
        hiddenLocationImage->Hide();
    } else {
        Debug("CEJBBoard")
            .DebugOut(-1, "SetUpGrid %s: no picture %s; no hidden location shown", section.c_str(),
                      hidden.c_str());
    }
    varD = level.varD;
    floatingGridShow = level.floatingGridShow;
    hotSpotsSucceededReached = level.hotSpotsSucceededReached;

    BuildSquares(level);
    // Copied while goldAmount still holds just the level's own values, 1 for a "G" cell and 0 for
    // the others. The copy has one row per board row and one value per square, the shape CountGold
    // requires of its start values.
    for (gSquareRow* row : zovorGrid->rows) {
        intZovorArray* start = new intZovorArray;
        for (gSquare* square : row->squares)
            start->values.push_back(square->goldAmount);
        startGoldAmounts.push_back(start);
    }
    if (level.HasInLaidJewels())
        BuildInLaidJewels(level);
    BuildFloatingJewels(level);
    // Runs after BuildSquares has finished, since a hot spot also shifts neighbours to its right
    // and below, which must exist by then.
    if (level.HasHotSpots())
        DisplaceHotSpots();

    if (hiddenLocationImage && !zovorGrid->rows.empty()) {
        const int s = static_cast<int>(zovorGrid->rows[0]->squares.size());
        const int r = static_cast<int>(zovorGrid->rows.size());
        // The first row alone gives the width. With 8 rows of 8 squares the middle of the picture
        // lands at x 460, y 260; half its size is taken off because Move sets its corner.
        hiddenLocationImage->Move(300 + 20 * s - hiddenLocationImage->GetW() / 2,
                                  100 + 20 * r - hiddenLocationImage->GetH() / 2, false);
    }
    CutGridPicture();
    // Comes before PlaceScarab, which chooses by goldAmount.
    updateZovorGrid();
    PlaceScarab(section);
    // Set last, because PlaceScarab compares the new section with the previous one to tell a
    // replay from a new level.
    levelName = section;
}

void CEJBBoard::BuildSquares(const EJBLevel& level)
{
    zovorGrid = new gSquareGrid;
    // Hot-spot cells take the level's entries in reading order, left to right and top to bottom,
    // so the order of the two lists must agree.
    size_t nextSpot = 0;
    int orphans = 0;
    for (size_t r = 0; r < level.rows.size(); ++r) {
        const std::vector<int>& codes = level.rows[r];
        const int y = 60 + kCell * static_cast<int>(r);
        // The third cell decides whether a level row forms a board row. The row is added before
        // its cells are read, so that the index check below finds it.
        if (codes.size() > 2 && level.IsSquareCode(codes[2]))
            zovorGrid->rows.push_back(new gSquareRow);
        for (size_t c = 0; c < codes.size(); ++c) {
            if (!level.IsSquareCode(codes[c]))
                continue;
            // Board row i is level row i + 2; a square of a level row that
            // forms no board row has nowhere to go.
            const int boardRow = static_cast<int>(r) - 2;
            if (boardRow < 0 || boardRow >= static_cast<int>(zovorGrid->rows.size())) {
                ++orphans;
                continue;
            }
            // The first square, level cell (2, 2), stands at x 318, y 140.
            const int x = 238 + kCell * static_cast<int>(c);
            gSquare* square = new gSquare;
            // All three sprites of a square share one position; ShiftSquare and SlideSquare move
            // them together to keep it so.
            square->woodenTile = new SFXGCastMemberImage(this, kSquarePriority, "img_woodenTile", x, y);
            square->goldTile = new SFXGCastMemberImage(this, kSquarePriority, "img_goldTile", x, y);
            square->hotSpotTile = new SFXGCastMemberImage(this, kSquarePriority, "img_hotSpot", x, y);
            if (codes[c] == kCellGold)
                square->goldAmount = 1;
            if (codes[c] == kCellHotSpot) {
                square->isHotSpot = true;
                hotSpotsAllowed = true;
                // With more "H" cells than entries the extra squares stay hot spots with all
                // slides 0, so they do not move.
                if (nextSpot < level.hotSpots.size()) {
                    const hotSpot& spot = level.hotSpots[nextSpot++];
                    square->slideX = spot.x;
                    square->slideY = spot.y;
                    square->slideXAffect = spot.xA;
                    square->slideYAffect = spot.yA;
                    square->vertical = spot.vertical;
                }
            }
            // The index within a row counts squares, not level cells: squares in cells 2 and 4
            // become columns 0 and 1, while their x still shows the gap.
            zovorGrid->rows[boardRow]->squares.push_back(square);
        }
    }
    if (orphans > 0)
        Debug("CEJBBoard").DebugOut(-1, "level: %d squares stand in no board row and were left out", orphans);
}

void CEJBBoard::BuildInLaidJewels(const EJBLevel& level)
{
    const int lastRow = static_cast<int>(level.rows.size()) - 1;
    for (size_t r = 0; r < level.rows.size(); ++r) {
        const std::vector<int>& codes = level.rows[r];
        // Taken per level row, since rows may differ in length; the corner and right-hand tests
        // depend on it.
        const int lastCol = static_cast<int>(codes.size()) - 1;
        for (size_t c = 0; c < codes.size(); ++c) {
            if (codes[c] != kCellInLaid)
                continue;
            const InLaidPlace place = PlaceInLaid(static_cast<int>(r), static_cast<int>(c), lastCol);
            // Ids run on in list order, so id minus kFirstInLaidId is the jewel's index in
            // inLayedJewels.
            const int id = kFirstInLaidId + static_cast<int>(inLayedJewels.size());
            LaidZovor* button = new LaidZovor(this, place.key, id, place.x, place.y, kJewelPriority);
            button->SetButtonListener(_host->GetButtonListener());
            // The button is centred on the point 20 pixels right of and below its place, half a
            // cell each way. A picture 58 wide at place x 269 moves to 260.
            button->Move(place.x + 20 - button->GetW() / 2, place.y + 20 - button->GetH() / 2, false);
            inLayedZovor* jewel = new inLayedZovor;
            jewel->laidZovor = button;
            jewel->row = static_cast<int>(r);
            jewel->col = static_cast<int>(c);
            jewel->lastRow = lastRow;
            jewel->lastCol = lastCol;
            inLayedJewels.push_back(jewel);
        }
    }
}

// Each jewel is first laid out with its tile block starting at the home position, then jewel and
// tiles are shifted together so that the jewel itself stands at home. The tile offsets are
// recorded last, from the final positions.
void CEJBBoard::BuildFloatingJewels(const EJBLevel& level)
{
    for (const EJBLevel::Jewel& read : level.jewels) {
        floatingZovor* jewel = new floatingZovor;
        jewel->type = read.type;
        jewel->homeX = read.homeX;
        jewel->homeY = read.homeY;
        CEJBButton* button =
            new CEJBButton(this, kJewelPriority, "floatingZovor", read.image, read.homeX, read.homeY);
        jewel->zovorButton = button;
        if (level.HasTiles()) {
            for (size_t k = 0; k < read.tileRows.size(); ++k) {
                floatingTileArray* row = new floatingTileArray;
                for (size_t c = 0; c < read.tileRows[k].size(); ++c) {
                    floatingTile* tile = new floatingTile;
                    // A tile is made for "-" cells too, so the index in the row stays the column
                    // of the level's tile row; the code tells the kinds apart.
                    tile->code = read.tileRows[k][c];
                    const int dx = kCell * static_cast<int>(c);
                    const int dy = kCell * static_cast<int>(k);
                    tile->tileImage = new SFXFRCastMemberImage(this, kTilePriority, "img_goldTileT",
                                                               read.homeX + dx, read.homeY + dy);
                    tile->tileImage->Hide();
                    // The jewel is moved from home onto its "J" tile. The moves add up, so a jewel
                    // should have one such tile at most; with none it simply stays at home.
                    if (tile->code == kTileJewel)
                        button->MoveRel(dx, dy);
                    row->tiles.push_back(tile);
                }
                jewel->tileRows.push_back(row);
            }
        }
        button->AllowDragging(true);
        if (level.HasTiles()) {
            // The jewel goes back home and takes its tiles along, so that
            // its "J" tile lies under it.
            const int dx = read.homeX - button->GetX();
            const int dy = read.homeY - button->GetY();
            if (dx != 0 || dy != 0) {
                button->Move(read.homeX, read.homeY, false);
                for (floatingTileArray* row : jewel->tileRows)
                    for (floatingTile* tile : row->tiles)
                        tile->tileImage->MoveRel(dx, dy);
            }
            for (floatingTileArray* row : jewel->tileRows)
                for (floatingTile* tile : row->tiles) {
                    // Measured from the sprites after the shift, so adding the offset to the
                    // jewel's position gives the tile's place wherever the jewel is.
                    tile->offsetX = tile->tileImage->GetX() - button->GetX();
                    tile->offsetY = tile->tileImage->GetY() - button->GetY();
                }
        }
        // Without hot spots the slides keep their default 0, which SlideDisplacement reads as no
        // limit from the jewel.
        if (level.HasHotSpots()) {
            jewel->slideX = read.slideX;
            jewel->slideY = read.slideY;
            jewel->vertical = read.slideX != 0;
        }
        floatingJewels.push_back(jewel);
    }
}

// Moves each hot spot outward by its full slide, without a jewel's smaller slide, and takes its
// neighbours along. Shifts add up: a square that neighbours two hot spots is moved by both.
void CEJBBoard::DisplaceHotSpots()
{
    const std::vector<int> lengths = RowLengths();
    int skipped = 0;
    for (size_t i = 0; i < zovorGrid->rows.size(); ++i) {
        for (size_t j = 0; j < zovorGrid->rows[i]->squares.size(); ++j) {
            gSquare* square = zovorGrid->rows[i]->squares[j];
            if (!square->isHotSpot)
                continue;
            const int dx = kCell * square->slideX;
            const int dy = kCell * square->slideY;
            ShiftSquare(square, dx, dy);
            const ejbrules::Neighbours n =
                ejbrules::SlideNeighbours(lengths, static_cast<int>(i), static_cast<int>(j),
                                          square->slideXAffect, square->slideYAffect);
            // Neighbours in the row follow the x part only and those in the column the y part
            // only. With slideX 2, slideY 0 and slideXAffect 1, the hot spot and the square to its
            // right both move 80 pixels right.
            for (const ejbrules::Cell& c : n.alongRow)
                ShiftSquare(SquareAt(c.row, c.col), dx, 0);
            for (const ejbrules::Cell& c : n.alongColumn)
                ShiftSquare(SquareAt(c.row, c.col), 0, dy);
            skipped += n.skipped;
        }
    }
    if (skipped > 0)
        Debug("CEJBBoard").DebugOut(-1, "level: %d hot-spot neighbours lie off the board and stay", skipped);
}

void CEJBBoard::CutGridPicture()
{
    // Sprites of the previous board show pieces of the previous picture
    // until the scene deletes them at the end of the cycle, so those pieces
    // live on for one more set-up.
    for (Image* image : _retiredTileImages)
        delete image;
    // The older pieces are deleted just above, so this assignment loses none; the pieces of the
    // previous board now belong to the retired list, and clearing the current one leaves a single
    // owner.
    _retiredTileImages = gridTileImages;
    gridTileImages.clear();

    Image grid("img_grid", false);
    Canvas* source = grid.GetCanvas();
    // The picture may start at an offset within its canvas, so the corner of this rectangle is
    // added to each pixel read below.
    const Rectangle from = grid.GetSrcRect();
    for (int a = 0; a < kPieces; ++a) {
        for (int b = 0; b < kPieces; ++b) {
            Canvas* piece = new Canvas(kPieceSize, kPieceSize);
            // Pixels are copied, so a piece does not depend on the local grid picture, which is
            // gone when this method returns. Piece a 1, b 0 takes x 40 to 77 and y 0 to 37.
            for (int y = 0; y < kPieceSize; ++y)
                for (int x = 0; x < kPieceSize; ++x)
                    piece->SetPixel(x, y, source->GetPixel(from.x + kCell * a + x, from.y + kCell * b + y));
            Image* image = new Image(piece);
            image->ForceCanvasDelete();
            gridTileImages.push_back(image);
        }
    }

    int beyond = 0;
    for (size_t i = 0; i < zovorGrid->rows.size(); ++i) {
        for (size_t j = 0; j < zovorGrid->rows[i]->squares.size(); ++j) {
            // Squares past the cut picture keep their plain wooden tile; without this check the
            // index below would pick a wrong piece or run past the 64.
            if (i >= static_cast<size_t>(kPieces) || j >= static_cast<size_t>(kPieces)) {
                ++beyond;
                continue;
            }
            // Pieces were stored column by column, so the row is the fast index: row 2, column 3
            // takes piece 2 + 8 * 3 = 26, cut at x 120, y 80.
            zovorGrid->rows[i]->squares[j]->woodenTile->SetImage(gridTileImages[i + kPieces * j]);
        }
    }
    if (beyond > 0)
        Debug("CEJBBoard").DebugOut(-1, "level: %d squares lie past the 8 by 8 board picture", beyond);
}

void CEJBBoard::PlaceScarab(const std::string& section)
{
    // Setting up the same section again leaves the scarab where it is.
    if (!_host->HasScarab() || section == levelName)
        return;
    const std::vector<int> lengths = RowLengths();
    bool anySquare = false;
    for (int n : lengths)
        anySquare = anySquare || n > 0;
    // At least one square is needed from here on: it keeps RandInt's range valid and guarantees
    // that a seat is found.
    if (!anySquare)
        return;

    // A row, then a square within it, drawn again while the square is gold
    // or a hot spot; bounded, with the last square drawn as the fallback.
    gSquare* seat = nullptr;
    for (int draw = 0; draw < kScarabDraws; ++draw) {
        const int i = Framework::RandInt(0, static_cast<int>(lengths.size()) - 1);
        // An empty row uses up a draw, so seat can still be null after the loop.
        if (lengths[i] == 0)
            continue;
        const int j = Framework::RandInt(0, lengths[i] - 1);
        seat = SquareAt(i, j);
        // Even parity means not gold. A rejected square stays in seat, which makes it the fallback
        // if the draws run out.
        if (seat->goldAmount % 2 == 0 && !seat->isHotSpot)
            break;
        if (draw == kScarabDraws - 1)
            Debug("CEJBBoard")
                .DebugOut(-1, "level %s: no plain square for the scarab; it sits on a gold one",
                          section.c_str());
    }
    // Needed only when every draw hit an empty row; it takes the first square of the first row
    // that has one.
    for (size_t i = 0; !seat && i < lengths.size(); ++i)
        if (lengths[i] > 0)
            seat = SquareAt(static_cast<int>(i), 0);
    _host->PlaceScarab(seat->woodenTile->GetX() - 20, seat->woodenTile->GetY() - 20);
}

// ---- geometry ----

std::vector<int> CEJBBoard::RowLengths() const
{
    std::vector<int> lengths;
    if (zovorGrid)
        for (gSquareRow* row : zovorGrid->rows)
            lengths.push_back(static_cast<int>(row->squares.size()));
    return lengths;
}

// Positions are listed row by row, the same order in which CellOf counts, so an index found by
// IndexAt or PlaceTiles can be turned back into a cell.
std::vector<ejbrules::Pixel> CEJBBoard::SquarePositions() const
{
    std::vector<ejbrules::Pixel> positions;
    if (zovorGrid)
        for (gSquareRow* row : zovorGrid->rows)
            for (gSquare* square : row->squares)
                positions.push_back({square->woodenTile->GetX(), square->woodenTile->GetY()});
    return positions;
}

// Needs a grid, as there is no null check. With rows of 8 squares index 10 gives row 1, column 2;
// empty rows are passed over. A stray tile's -1 comes out with column -1, which CountGold ignores.
ejbrules::Cell CEJBBoard::CellOf(int flatIndex) const
{
    int i = 0;
    for (gSquareRow* row : zovorGrid->rows) {
        const int n = static_cast<int>(row->squares.size());
        if (flatIndex < n)
            return {i, flatIndex};
        flatIndex -= n;
        ++i;
    }
    return {-1, -1};
}

// Gives null for a place off the board or when there is no grid; ShiftSquare and SlideSquare
// accept that null and do nothing.
gSquare* CEJBBoard::SquareAt(int row, int col) const
{
    if (!zovorGrid || row < 0 || row >= static_cast<int>(zovorGrid->rows.size()))
        return nullptr;
    const std::vector<gSquare*>& squares = zovorGrid->rows[row]->squares;
    if (col < 0 || col >= static_cast<int>(squares.size()))
        return nullptr;
    return squares[col];
}

// Moves the square at once, as set-up needs; SlideSquare makes the same move over a time. Because
// a square's place is read from its woodenTile, this also changes where tiles must lie to match
// it.
void CEJBBoard::ShiftSquare(gSquare* square, int dx, int dy)
{
    if (!square)
        return;
    for (SFXGCastMemberImage* sprite : {square->woodenTile, square->goldTile, square->hotSpotTile})
        sprite->Move(sprite->GetX() + dx, sprite->GetY() + dy, false);
}

void CEJBBoard::SlideSquare(gSquare* square, int dx, int dy, unsigned int ms)
{
    if (!square)
        return;
    // The target is counted from where each sprite stands at the time of the call, not from where
    // an earlier slide was meant to end.
    for (SFXGCastMemberImage* sprite : {square->woodenTile, square->goldTile, square->hotSpotTile})
        sprite->MoveTo(sprite->GetX() + dx, sprite->GetY() + dy, ms, false, 0.0f);
}
