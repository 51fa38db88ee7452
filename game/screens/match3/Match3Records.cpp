/*
 * Holds the fixed table of jewel types and the plain helpers that read, count and free the grid of
 * board records. Table position is the type index, so code 1003 minus kZovorTypeBase picks entry 3
 * and the gold coin sits last at 9. The lookups accept a null grid and indexes off the board and
 * answer null or 0, which lets the board rules probe neighbours without their own edge checks.
 */
#include "screens/match3/Match3Records.h"

namespace {

// A deep-buried jewel still makes lines by its kind, so each kind has its
// own deep cover that shows the jewel through it.
const ZovorTypeInfo kTypes[kNumJewelTypes + 1] = {
    {"ZOVOR_RED", "RedZovor", "img_redIdle", "img_redFade", "RedZovorBuried", "img_redBuried",
     "RedZovorExtraBuried", "img_redTotalBuried"},
    {"ZOVOR_BLUE", "BlueZovor", "img_blueIdle", "img_blueFade", "BlueZovorBuried", "img_blueBuried",
     "BlueZovorExtraBuried", "img_blueTotalBuried"},
    {"ZOVOR_GREEN", "GreenZovor", "img_greenIdle", "img_greenFade", "GreenZovorBuried", "img_greenBuried",
     "GreenZovorExtraBuried", "img_greenTotalBuried"},
    {"ZOVOR_WHITE", "WhiteZovor", "img_whiteIdle", "img_whiteFade", "WhiteZovorBuried", "img_whiteBuried",
     "WhiteZovorExtraBuried", "img_whiteTotalBuried"},
    {"ZOVOR_PURPLE", "PurpleZovor", "img_purpleIdle", "img_purpleFade", "PurpleZovorBuried",
     "img_purpleBuried", "PurpleZovorExtraBuried", "img_purpleTotalBuried"},
    {"ZOVOR_MASK", "MaskZovor", "img_maskIdle", "img_maskFade", "MaskZovorBuried", "img_maskBuried",
     "MaskZovorExtraBuried", "img_maskTotalBuried"},
    {"ZOVOR_AMBER", "AmberZovor", "img_amberIdle", "img_amberFade", "AmberZovorBuried", "img_amberBuried",
     "AmberZovorExtraBuried", "img_amberTotalBuried"},
    {"ZOVOR_SHELL", "ShellZovor", "img_shellIdle", "img_shellFade", "ShellZovorBuried", "img_shellBuried",
     "ShellZovorExtraBuried", "img_shellTotalBuried"},
    {"ZOVOR_ZEBRA", "ZebraZovor", "img_zebraIdle", "img_zebraFade", "ZebraZovorBuried", "img_zebraBuried",
     "ZebraZovorExtraBuried", "img_zebraTotalBuried"},
    {"", "GoldCoin", "img_goldCoin", "img_goldCoinFade", "GoldCoinBuried", "img_goldCoin",
     "GoldCoinExtraBuried", "img_goldCoin"},
};

} // namespace

const ZovorTypeInfo& ZovorTypeOf(int index)
{
    // The coin's index 9 is accepted although it lies past the nine jewels; -1, as
    // ZovorIndexOfName returns for an unknown name, ends up as entry 0.
    if (index < 0 || index > kGoldCoinIndex)
        index = 0;
    return kTypes[index];
}

int ZovorIndexOfName(const std::string& name)
{
    // The loop stops before index 9, so a level's type list cannot name the gold coin.
    for (int i = 0; i < kNumJewelTypes; ++i)
        if (name == kTypes[i].configName)
            return i;
    return -1;
}

Match3Square* SquareAt(const Match3SquareGrid* grid, int row, int column)
{
    // Null and negative values are ruled out before the casts to size_t, where -1 would turn into
    // a huge index.
    if (!grid || row < 0 || column < 0 || row >= static_cast<int>(grid->rows.size()))
        return nullptr;
    const Match3SquareRow* r = grid->rows[static_cast<size_t>(row)];
    // The width is taken from this row alone, so rows may differ in length: column 6 of a row with
    // 5 squares is null even if the row above has 8.
    if (!r || column >= static_cast<int>(r->squares.size()))
        return nullptr;
    return r->squares[static_cast<size_t>(column)];
}

int RowCount(const Match3SquareGrid* grid)
{
    return grid ? static_cast<int>(grid->rows.size()) : 0;
}

int SquareCount(const Match3SquareGrid* grid)
{
    int n = 0;
    if (grid)
        for (const Match3SquareRow* row : grid->rows)
            n += static_cast<int>(row->squares.size());
    return n;
}

// Unlike SquareAt, the counting and deleting loops follow row and square pointers unchecked, so a
// filled grid must hold no null ones.
int EnabledSquareCount(const Match3SquareGrid* grid)
{
    int n = 0;
    if (grid)
        for (const Match3SquareRow* row : grid->rows)
            for (const Match3Square* s : row->squares)
                n += s->isEnabled ? 1 : 0;
    return n;
}

void DeleteGridRecords(Match3SquareGrid* grid)
{
    if (!grid)
        return;
    // The jewel goes first because its pointer lives in the square; deleting a null jewel does
    // nothing.
    for (Match3SquareRow* row : grid->rows) {
        for (Match3Square* s : row->squares) {
            delete s->zovor;
            delete s;
        }
        delete row;
    }
    // Drops the dangling row pointers. The grid object itself stays with the caller and counts as
    // an empty board from here on.
    grid->rows.clear();
}
