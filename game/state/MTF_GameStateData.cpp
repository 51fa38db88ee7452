/*
 * Keeps a match-3 board as rows of squares on the heap and carries it to and from one section of
 * the save file. A board is built in order: AddRow opens a row, and AddSquare fills the last one
 * from left to right. The getters reach a square through Square and Jewel, which hold the bounds
 * checks for them. Writing and reading share the same key builders, so both sides must change
 * together. Reading checks the counts first and then rebuilds the board through the same AddRow
 * and AddSquare calls.
 */
#include "state/MTF_GameStateData.h"

#include "foundation/ConfigFile.h"
#include "foundation/Debug.h"
#include "state/StateValues.h"

const char* const MTF_GameStateData::kSection = "Zelmora";

namespace {

std::string RowKey(int row, const char* what)
{
    return "GridRow" + std::to_string(row) + what;
}

// Row and column count from 0 and stand in the key as plain decimals: row 2, column 5 with
// "isGold" gives "GridRow2Column5isGold".
std::string SquareKey(int row, int column, const char* what)
{
    return "GridRow" + std::to_string(row) + "Column" + std::to_string(column) + what;
}

} // namespace

MTF_GameStateData::~MTF_GameStateData()
{
    ClearZovorGrid();
}

void MTF_GameStateData::AddRow()
{
    if (!zovorGrid)
        zovorGrid = new MTF_Match3SquareGrid();
    zovorGrid->rows.emplace_back();
}

// The reference points into the rows vector, so another AddRow may invalidate it; use it at once
// and don't keep it.
MTF_Match3SquareRow& MTF_GameStateData::LastRow()
{
    if (!zovorGrid || zovorGrid->rows.empty())
        AddRow();
    return zovorGrid->rows.back();
}

void MTF_GameStateData::AddSquare(bool isGold, bool hasZovor, bool isEnabled, bool isTotalBuried,
                                  bool isBuried, bool isInPlace, bool isAssigned, bool isWaiting, int type)
{
    // The shorter overload appends the square, so the last square of the last row is then the one
    // whose jewel is filled in here.
    AddSquare(isGold, hasZovor, isEnabled, isTotalBuried, isBuried);
    MTF_Match3Square& square = LastRow().squares.back();
    square.hasJewel = true;
    square.jewel.isInPlace = isInPlace;
    square.jewel.isAssigned = isAssigned;
    square.jewel.isWaiting = isWaiting;
    square.jewel.type = type;
}

// hasJewel stays false here even when hasZovor is passed as true. Such a square answers true to
// gethasZovor, while its jewel getters answer false or 0.
void MTF_GameStateData::AddSquare(bool isGold, bool hasZovor, bool isEnabled, bool isTotalBuried,
                                  bool isBuried)
{
    MTF_Match3Square square;
    square.isGold = isGold;
    square.hasZovor = hasZovor;
    square.isEnabled = isEnabled;
    square.isTotalBuried = isTotalBuried;
    square.isBuried = isBuried;
    LastRow().squares.push_back(square);
}

void MTF_GameStateData::ClearZovorGrid()
{
    delete zovorGrid;
    // The null marks that no board is stored, which HasGrid and NumRows rely on, and makes a
    // second call harmless, such as the destructor's after an earlier clear.
    zovorGrid = nullptr;
}

int MTF_GameStateData::NumRows() const
{
    return zovorGrid ? int(zovorGrid->rows.size()) : 0;
}

int MTF_GameStateData::NumColumns(int row) const
{
    // NumRows is 0 without a grid, so this test also keeps the null pointer from being followed.
    // The negative test must come before the cast to size_t, which would turn -1 into a huge
    // index.
    if (row < 0 || row >= NumRows())
        return 0;
    return int(zovorGrid->rows[size_t(row)].squares.size());
}

const MTF_Match3Square* MTF_GameStateData::Square(int row, int column) const
{
    // A bad row needs no test of its own: NumColumns answers 0 for it, and then no column passes.
    if (column < 0 || column >= NumColumns(row))
        return nullptr;
    return &zovorGrid->rows[size_t(row)].squares[size_t(column)];
}

const MTF_Match3Zovor* MTF_GameStateData::Jewel(int row, int column) const
{
    const MTF_Match3Square* square = Square(row, column);
    // Decided by hasJewel, not by hasZovor, because the two can differ.
    return square && square->hasJewel ? &square->jewel : nullptr;
}

bool MTF_GameStateData::gethasZovor(int row, int column) const
{
    const MTF_Match3Square* square = Square(row, column);
    return square && square->hasZovor;
}

bool MTF_GameStateData::getisBuried(int row, int column) const
{
    const MTF_Match3Square* square = Square(row, column);
    return square && square->isBuried;
}

bool MTF_GameStateData::getisEnabled(int row, int column) const
{
    const MTF_Match3Square* square = Square(row, column);
    return square && square->isEnabled;
}

bool MTF_GameStateData::getisGold(int row, int column) const
{
    const MTF_Match3Square* square = Square(row, column);
    return square && square->isGold;
}

bool MTF_GameStateData::getisTotalBuried(int row, int column) const
{
    const MTF_Match3Square* square = Square(row, column);
    return square && square->isTotalBuried;
}

bool MTF_GameStateData::getisAssigned(int row, int column) const
{
    const MTF_Match3Zovor* jewel = Jewel(row, column);
    return jewel && jewel->isAssigned;
}

bool MTF_GameStateData::getisInPlace(int row, int column) const
{
    const MTF_Match3Zovor* jewel = Jewel(row, column);
    return jewel && jewel->isInPlace;
}

bool MTF_GameStateData::getisWaiting(int row, int column) const
{
    const MTF_Match3Zovor* jewel = Jewel(row, column);
    return jewel && jewel->isWaiting;
}

int MTF_GameStateData::gettype(int row, int column) const
{
    const MTF_Match3Zovor* jewel = Jewel(row, column);
    return jewel ? jewel->type : 0;
}

void MTF_GameStateData::WriteToConfig(ConfigFile* file)
{
    if (!file) {
        Debug log("MTF_GameStateData");
        log.DebugOut(-1, "WriteToConfig without a save file");
        return;
    }
    // Deleted first, so a smaller board leaves no keys of a larger one behind, and a holder
    // without a board leaves no section that a later load would take for one.
    file->DeleteSection(kSection);
    if (!zovorGrid)
        return;
    file->Write(kSection, "ZovorGridRowCount", NumRows());
    for (int i = 0; i < NumRows(); ++i) {
        file->Write(kSection, RowKey(i, "NumColumns"), NumColumns(i));
        for (int j = 0; j < NumColumns(i); ++j) {
            // Square cannot return null here, since both loops stay within the counts it checks
            // against.
            const MTF_Match3Square& square = *Square(i, j);
            file->Write(kSection, SquareKey(i, j, "hasZovor"), StateValues::TrueFalse(square.hasZovor));
            file->Write(kSection, SquareKey(i, j, "isBuried"), StateValues::TrueFalse(square.isBuried));
            file->Write(kSection, SquareKey(i, j, "isEnabled"), StateValues::TrueFalse(square.isEnabled));
            file->Write(kSection, SquareKey(i, j, "isGold"), StateValues::TrueFalse(square.isGold));
            file->Write(kSection, SquareKey(i, j, "isTotalBuried"),
                        StateValues::TrueFalse(square.isTotalBuried));
            // A disabled square keeps its hasZovor flag in the file but loses its jewel's details.
            if (!square.isEnabled || !square.hasZovor)
                continue;
            // The board stores a jewel with every enabled square that holds
            // one; should a square come without, its jewel writes as new.
            const MTF_Match3Zovor jewel = square.hasJewel ? square.jewel : MTF_Match3Zovor();
            file->Write(kSection, SquareKey(i, j, "JewelisAssigned"),
                        StateValues::TrueFalse(jewel.isAssigned));
            file->Write(kSection, SquareKey(i, j, "JewelisInPlace"), StateValues::TrueFalse(jewel.isInPlace));
            file->Write(kSection, SquareKey(i, j, "JewelisWaiting"), StateValues::TrueFalse(jewel.isWaiting));
            file->Write(kSection, SquareKey(i, j, "Jeweltype"), jewel.type);
        }
    }
}

void MTF_GameStateData::ReadFromConfig(const ConfigFile* file)
{
    // The old board and both numbers are reset before the file is looked at, so each early return
    // below leaves an empty holder, not a mix of old and new.
    ClearZovorGrid();
    // A board read from the file is a board as a load finds it: not yet
    // taken up by its screen.
    status = 0;
    timeLimit = 0;
    if (!file) {
        Debug log("MTF_GameStateData");
        log.DebugOut(-1, "ReadFromConfig without a save file");
        return;
    }
    // Every count is checked before anything is built: each row and each
    // square has entries of its own in the section, so together they can
    // never be more than the section's entries.
    const int rows = StateValues::Number(*file, kSection, "ZovorGridRowCount");
    if (!StateValues::RecordsFit(*file, kSection, "ZovorGridRowCount", rows, 0))
        return;
    std::vector<int> columns;
    // Squares claimed by the rows checked so far, passed on with each new count. With rows of 8, 8
    // and 7, the third check is told of 16 squares already claimed, and the total ends at 23.
    int squares = 0;
    for (int i = 0; i < rows; ++i) {
        const std::string key = RowKey(i, "NumColumns");
        columns.push_back(StateValues::Number(*file, kSection, key));
        // Nothing has been built yet, so giving up here leaves no grid, not a partial one.
        if (!StateValues::RecordsFit(*file, kSection, key, columns.back(), squares))
            return;
        // A negative count adds nothing, so it cannot lower the total and make room for a later
        // row.
        squares += columns.back() > 0 ? columns.back() : 0;
    }
    // The row is added before its squares, so a row with a count of 0 still exists and the rows
    // after it keep their numbers.
    for (int i = 0; i < rows; ++i) {
        AddRow();
        for (int j = 0; j < columns[size_t(i)]; ++j) {
            const bool hasZovor = StateValues::IsTrue(*file, kSection, SquareKey(i, j, "hasZovor"));
            const bool isBuried = StateValues::IsTrue(*file, kSection, SquareKey(i, j, "isBuried"));
            const bool isEnabled = StateValues::IsTrue(*file, kSection, SquareKey(i, j, "isEnabled"));
            const bool isGold = StateValues::IsTrue(*file, kSection, SquareKey(i, j, "isGold"));
            const bool isTotalBuried = StateValues::IsTrue(*file, kSection, SquareKey(i, j, "isTotalBuried"));
            // Without hasZovor the jewel keys are not looked at, and the square is stored with no
            // jewel.
            if (!hasZovor) {
                AddSquare(isGold, false, isEnabled, isTotalBuried, isBuried);
                continue;
            }
            // The jewel keys are read whenever the square holds a jewel,
            // also for a square that is not enabled (they then read as new).
            AddSquare(isGold, true, isEnabled, isTotalBuried, isBuried,
                      StateValues::IsTrue(*file, kSection, SquareKey(i, j, "JewelisInPlace")),
                      StateValues::IsTrue(*file, kSection, SquareKey(i, j, "JewelisAssigned")),
                      StateValues::IsTrue(*file, kSection, SquareKey(i, j, "JewelisWaiting")),
                      StateValues::Number(*file, kSection, SquareKey(i, j, "Jeweltype")));
        }
    }
}
