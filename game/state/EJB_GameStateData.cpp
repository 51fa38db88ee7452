/*
 * Holds one board in memory (a heap-allocated grid of rows of squares, two lists of jewels and a
 * set of flags) and carries it to and from one section of a config file. Writing empties the
 * section, then stores counts and numbered keys; reading takes the counts first, checks them
 * against the section, and rebuilds the board through the same Add methods that fill it otherwise.
 * Squares go to the end of the last row, so a row must be filled before the next one is added.
 * When a count or a number is refused, reading leaves an empty board with its flags reset, not a
 * partial one.
 */
#include "state/EJB_GameStateData.h"

#include "foundation/ConfigFile.h"
#include "foundation/Debug.h"
#include "state/StateValues.h"

// The section name and the key texts built below form the stored format. Writer and reader share
// these helpers, so a key changed here changes for both, and boards stored earlier are no longer
// found.
const char* const EJB_GameStateData::kSection = "EarlyZovorBoard";

namespace {

// A square read from a file that did not give its jewel number.
constexpr int kSquareWithoutId = -999;
// A floating jewel read from a file that did not give its number.
constexpr int kFloatingWithoutId = -1;
// The largest number a stored board may hold, either way.
constexpr int kMaxBoardNumber = 100000;

// Row 2 with "NumColumns" gives "GridRow2NumColumns".
std::string RowKey(int row, const char* what)
{
    return "GridRow" + std::to_string(row) + what;
}

// The word between the two numbers keeps them apart: row 1, column 12 gives
// "GridRow1Column12slideX", which cannot be mistaken for row 11, column 2.
std::string SquareKey(int row, int column, const char* what)
{
    return "GridRow" + std::to_string(row) + "Column" + std::to_string(column) + what;
}

std::string FloatingKey(size_t index, const char* what)
{
    return "FloatingZovor" + std::to_string(index) + what;
}

// The two jewel lists share one section and both number from 0, so they need different prefixes.
std::string InLaidKey(size_t index, const char* what)
{
    return "InLayedZovor" + std::to_string(index) + what;
}

void LogNullFile(const char* operation)
{
    Debug log("EJB_GameStateData");
    log.DebugOut(-1, "%s without a save file", operation);
}

} // namespace

EJB_GameStateData::~EJB_GameStateData()
{
    ClearZovorGrid();
}

// The grid is made with its first row; until then the pointer is null, which the other methods
// read as no rows.
void EJB_GameStateData::AddRow()
{
    if (!zovorGrid)
        zovorGrid = new EJB_gSquareGrid();
    zovorGrid->rows.emplace_back();
}

// Creates the missing grid or row, so rows.back() is never called on an empty list and AddSquare
// works without an earlier AddRow.
EJB_gSquareRow& EJB_GameStateData::LastRow()
{
    if (!zovorGrid || zovorGrid->rows.empty())
        AddRow();
    return zovorGrid->rows.back();
}

// Numbers and flags convert into each other silently, so two swapped arguments still compile.
// Check the order against this list when changing a call.
void EJB_GameStateData::AddSquare(int goldAmount, bool isCorrect, bool isHotSpot, bool isOccupied, int slideX,
                                  int slideXAffect, int slideY, int slideYAffect, bool vertical, int zovorID)
{
    EJB_gSquare square;
    square.goldAmount = goldAmount;
    square.isCorrect = isCorrect;
    square.isHotSpot = isHotSpot;
    square.isOccupied = isOccupied;
    square.slideX = slideX;
    square.slideXAffect = slideXAffect;
    square.slideY = slideY;
    square.slideYAffect = slideYAffect;
    square.vertical = vertical;
    square.zovorID = zovorID;
    // The new square's column is the number of squares the row held before.
    LastRow().squares.push_back(square);
}

void EJB_GameStateData::AddSquare(int goldAmount, bool isCorrect, bool isHotSpot, bool isOccupied, int slideX,
                                  int slideXAffect, int slideY, int slideYAffect, bool vertical)
{
    // The short form gives -1 as the jewel number; a square read from a file without a number gets
    // kSquareWithoutId instead.
    AddSquare(goldAmount, isCorrect, isHotSpot, isOccupied, slideX, slideXAffect, slideY, slideYAffect,
              vertical, -1);
}

// Both AddZovor forms share a name, and the argument list alone decides which list grows: this
// long one adds a floating jewel, the three-argument one an in-laid jewel.
void EJB_GameStateData::AddZovor(int homeX, int homeY, bool isSnapped, int zovorID, int slideX, int slideY,
                                 const std::string& theImage, const std::string& theImageRed,
                                 bool tilesVisible, int type, bool vertical, int x, int y)
{
    EJB_floatingZovor jewel;
    jewel.homeX = homeX;
    jewel.homeY = homeY;
    jewel.isSnapped = isSnapped;
    jewel.zovorID = zovorID;
    jewel.slideX = slideX;
    jewel.slideY = slideY;
    jewel.theImage = theImage;
    jewel.theImageRed = theImageRed;
    jewel.tilesVisible = tilesVisible;
    jewel.type = type;
    jewel.vertical = vertical;
    jewel.x = x;
    jewel.y = y;
    floatingJewels.push_back(jewel);
}

// The column comes first here, while the square getters take the row first.
void EJB_GameStateData::AddZovor(int col, int row, bool on)
{
    EJB_inLayedZovor jewel;
    jewel.col = col;
    jewel.row = row;
    jewel.on = on;
    inLayedJewels.push_back(jewel);
}

// Clears both jewel lists as well as the grid, but leaves the flags, status and timeLimit alone.
void EJB_GameStateData::ClearZovorGrid()
{
    delete zovorGrid;
    // AddRow and NumRows test this pointer, and the destructor deletes it again, so it must not
    // keep the old address.
    zovorGrid = nullptr;
    floatingJewels.clear();
    inLayedJewels.clear();
}

// Touches neither the grid nor the jewels; a refused load needs this together with ClearZovorGrid.
void EJB_GameStateData::ResetFlags()
{
    EJBhotSpotsAllowed = false;
    EJBvarD = false;
    EJBoriginal8x8 = false;
    EJBfloatingGridShow = false;
    EJB_nextScreenButtonIndex = 0;
    EJBcanEndGame = false;
    EJBendGameASAP = false;
    EJBhotSpotsSucceededReached = false;
}

int EJB_GameStateData::NumRows() const
{
    return zovorGrid ? int(zovorGrid->rows.size()) : 0;
}

// Rows may differ in length, so the column count belongs to one row. A row outside the grid has 0
// columns, also when there is no grid.
int EJB_GameStateData::NumColumns(int row) const
{
    if (row < 0 || row >= NumRows())
        return 0;
    return int(zovorGrid->rows[size_t(row)].squares.size());
}

const EJB_gSquare* EJB_GameStateData::Square(int row, int column) const
{
    // This one test covers the row too: for row -1 NumColumns gives 0, so column 0 is already
    // outside. Past it the grid pointer is known not to be null.
    if (column < 0 || column >= NumColumns(row))
        return nullptr;
    return &zovorGrid->rows[size_t(row)].squares[size_t(column)];
}

int EJB_GameStateData::getgoldAmount(int row, int column) const
{
    const EJB_gSquare* square = Square(row, column);
    // A result of 0 does not tell a place outside the board from a square that stores 0.
    return square ? square->goldAmount : 0;
}

int EJB_GameStateData::getslideX(int row, int column) const
{
    const EJB_gSquare* square = Square(row, column);
    return square ? square->slideX : 0;
}

int EJB_GameStateData::getslideXAffect(int row, int column) const
{
    const EJB_gSquare* square = Square(row, column);
    return square ? square->slideXAffect : 0;
}

int EJB_GameStateData::getslideY(int row, int column) const
{
    const EJB_gSquare* square = Square(row, column);
    return square ? square->slideY : 0;
}

int EJB_GameStateData::getslideYAffect(int row, int column) const
{
    const EJB_gSquare* square = Square(row, column);
    return square ? square->slideYAffect : 0;
}

bool EJB_GameStateData::getisCorrect(int row, int column) const
{
    const EJB_gSquare* square = Square(row, column);
    // Outside the board the answer is false, as the test for null stops before the member is read.
    return square && square->isCorrect;
}

bool EJB_GameStateData::getisHotSpot(int row, int column) const
{
    const EJB_gSquare* square = Square(row, column);
    return square && square->isHotSpot;
}

bool EJB_GameStateData::getisOccupied(int row, int column) const
{
    const EJB_gSquare* square = Square(row, column);
    return square && square->isOccupied;
}

bool EJB_GameStateData::getvertical(int row, int column) const
{
    const EJB_gSquare* square = Square(row, column);
    return square && square->vertical;
}

void EJB_GameStateData::WriteToConfig(ConfigFile* file)
{
    if (!file) {
        LogNullFile("WriteToConfig");
        return;
    }
    using V = StateValues;
    // Without this a smaller board would leave entries of the larger one behind: after 8 rows,
    // writing 5 would keep those of rows 5 to 7. They would also swell the section that the reader
    // measures its counts against.
    file->DeleteSection(kSection);
    file->Write(kSection, "EJBhotSpotsAllowed", V::TrueFalse(EJBhotSpotsAllowed));
    file->Write(kSection, "EJBvarD", V::TrueFalse(EJBvarD));
    file->Write(kSection, "EJBoriginal8x8", V::TrueFalse(EJBoriginal8x8));
    file->Write(kSection, "EJBfloatingGridShow", V::TrueFalse(EJBfloatingGridShow));
    file->Write(kSection, "EJB_nextScreenButtonIndex", EJB_nextScreenButtonIndex);
    file->Write(kSection, "EJBcanEndGame", V::TrueFalse(EJBcanEndGame));
    file->Write(kSection, "EJBendGameASAP", V::TrueFalse(EJBendGameASAP));
    file->Write(kSection, "EJBhotSpotsSucceededReached", V::TrueFalse(EJBhotSpotsSucceededReached));

    // Without a grid no row entries are written at all; the jewel counts further down are written
    // either way.
    if (zovorGrid) {
        file->Write(kSection, "ZovorGridRowCount", NumRows());
        for (int i = 0; i < NumRows(); ++i) {
            file->Write(kSection, RowKey(i, "NumColumns"), NumColumns(i));
            for (int j = 0; j < NumColumns(i); ++j) {
                // Dereferenced without a test because i and j stay below NumRows and NumColumns,
                // where Square does not return null.
                const EJB_gSquare& square = *Square(i, j);
                file->Write(kSection, SquareKey(i, j, "goldAmount"), square.goldAmount);
                file->Write(kSection, SquareKey(i, j, "isCorrect"), V::TrueFalse(square.isCorrect));
                file->Write(kSection, SquareKey(i, j, "isHotSpot"), V::TrueFalse(square.isHotSpot));
                file->Write(kSection, SquareKey(i, j, "isOccupied"), V::TrueFalse(square.isOccupied));
                file->Write(kSection, SquareKey(i, j, "slideX"), square.slideX);
                file->Write(kSection, SquareKey(i, j, "slideXAffect"), square.slideXAffect);
                file->Write(kSection, SquareKey(i, j, "slideY"), square.slideY);
                file->Write(kSection, SquareKey(i, j, "slideYAffect"), square.slideYAffect);
                file->Write(kSection, SquareKey(i, j, "vertical"), V::TrueFalse(square.vertical));
                // The key says jewelID while the member is zovorID. The reader asks for the same
                // key, so the two must change together.
                file->Write(kSection, SquareKey(i, j, "jewelID"), square.zovorID);
            }
        }
    }

    // Written even when it is 0. The position in the list becomes the number in the key, so
    // reading in ascending order restores the order of the list.
    file->Write(kSection, "NumFloatingJewels", int(floatingJewels.size()));
    for (size_t k = 0; k < floatingJewels.size(); ++k) {
        const EJB_floatingZovor& jewel = floatingJewels[k];
        file->Write(kSection, FloatingKey(k, "homeX"), jewel.homeX);
        file->Write(kSection, FloatingKey(k, "homeY"), jewel.homeY);
        file->Write(kSection, FloatingKey(k, "isSnapped"), V::TrueFalse(jewel.isSnapped));
        file->Write(kSection, FloatingKey(k, "jewelID"), jewel.zovorID);
        file->Write(kSection, FloatingKey(k, "slideX"), jewel.slideX);
        file->Write(kSection, FloatingKey(k, "slideY"), jewel.slideY);
        file->Write(kSection, FloatingKey(k, "theImage"), jewel.theImage);
        file->Write(kSection, FloatingKey(k, "theImageRed"), jewel.theImageRed);
        file->Write(kSection, FloatingKey(k, "tilesVisible"), V::TrueFalse(jewel.tilesVisible));
        file->Write(kSection, FloatingKey(k, "type"), jewel.type);
        file->Write(kSection, FloatingKey(k, "vertical"), V::TrueFalse(jewel.vertical));
        file->Write(kSection, FloatingKey(k, "x"), jewel.x);
        file->Write(kSection, FloatingKey(k, "y"), jewel.y);
    }

    file->Write(kSection, "NumInLayedJewels", int(inLayedJewels.size()));
    for (size_t k = 0; k < inLayedJewels.size(); ++k) {
        file->Write(kSection, InLaidKey(k, "col"), inLayedJewels[k].col);
        file->Write(kSection, InLaidKey(k, "row"), inLayedJewels[k].row);
        file->Write(kSection, InLaidKey(k, "on"), V::TrueFalse(inLayedJewels[k].on));
    }
}

void EJB_GameStateData::ReadFromConfig(const ConfigFile* file)
{
    // Done before the test for null, so that the old grid and jewels are gone however the call
    // ends.
    ClearZovorGrid();
    // A board read from the file is a board as a load finds it: not yet
    // taken up by its screen.
    status = 0;
    timeLimit = 0;
    if (!file) {
        LogNullFile("ReadFromConfig");
        return;
    }
    using V = StateValues;
    const ConfigFile& f = *file;
    // Every count is checked before anything is taken from the section:
    // each row, square and jewel has entries of its own there, so together
    // they can never be more than the section's entries.
    const int rows = V::Number(f, kSection, "ZovorGridRowCount");
    bool fits = V::RecordsFit(f, kSection, "ZovorGridRowCount", rows, 0);
    std::vector<int> columns;
    // The squares and jewels claimed by the counts so far. With rows of 3 and 4 columns and 5
    // floating jewels, the 4 is checked with 3 already claimed, the 5 with 7, and the in-laid
    // count with 12.
    int records = 0;
    // Stops at the first count that does not fit, which may leave columns shorter than rows; the
    // return below keeps the filling loop from indexing it then.
    for (int i = 0; fits && i < rows; ++i) {
        const std::string key = RowKey(i, "NumColumns");
        columns.push_back(V::Number(f, kSection, key));
        fits = V::RecordsFit(f, kSection, key, columns.back(), records);
        // A negative count adds nothing, since it would otherwise lower the sum and make room for
        // later counts.
        records += columns.back() > 0 ? columns.back() : 0;
    }
    const int floating = V::Number(f, kSection, "NumFloatingJewels");
    // Once a count has failed, the later ones are read but no longer checked.
    fits = fits && V::RecordsFit(f, kSection, "NumFloatingJewels", floating, records);
    records += floating > 0 ? floating : 0;
    const int inLaid = V::Number(f, kSection, "NumInLayedJewels");
    fits = fits && V::RecordsFit(f, kSection, "NumInLayedJewels", inLaid, records);
    // No row or jewel has been added yet, so only the flags need resetting here.
    if (!fits) {
        ResetFlags();
        return;
    }

    // The board's numbers are small: counters, slides of a few squares,
    // places on the screen. One far outside (an edited or damaged file, or
    // one that would overflow the board's sums) refuses the whole board,
    // which then starts afresh.
    bool refused = false;
    // Reads one number and notes whether it is within bounds: 100000 passes, 100001 refuses the
    // board. The value is returned even when refused, so loading runs on to the end and the result
    // is thrown away there. Only the first refused number is logged.
    auto number = [&](const std::string& key) {
        const int value = V::Number(f, kSection, key);
        if (!refused && (value < -kMaxBoardNumber || value > kMaxBoardNumber)) {
            V::LogRefused(f, kSection, key, std::to_string(value),
                          "outside -" + std::to_string(kMaxBoardNumber) + ".." +
                              std::to_string(kMaxBoardNumber) + ": the stored board is not used");
            refused = true;
        }
        return value;
    };

    EJBhotSpotsAllowed = V::IsTrue(f, kSection, "EJBhotSpotsAllowed");
    EJBvarD = V::IsTrue(f, kSection, "EJBvarD");
    EJBoriginal8x8 = V::IsTrue(f, kSection, "EJBoriginal8x8");
    EJBfloatingGridShow = V::IsTrue(f, kSection, "EJBfloatingGridShow");
    EJB_nextScreenButtonIndex = number("EJB_nextScreenButtonIndex");
    EJBcanEndGame = V::IsTrue(f, kSection, "EJBcanEndGame");
    EJBendGameASAP = V::IsTrue(f, kSection, "EJBendGameASAP");
    EJBhotSpotsSucceededReached = V::IsTrue(f, kSection, "EJBhotSpotsSucceededReached");

    for (int i = 0; i < rows; ++i) {
        // Added even for a row without columns, so that the rows after it keep their indexes.
        AddRow();
        for (int j = 0; j < columns[size_t(i)]; ++j) {
            int id = number(SquareKey(i, j, "jewelID"));
            // A stored 0 and an absent number are treated alike, so 0 cannot serve as the number
            // of a jewel that is to survive a save and a load.
            if (id == 0)
                id = kSquareWithoutId;
            // The arguments may be evaluated in any order. Each names its own key, so only the
            // choice of which refused number is logged can vary.
            AddSquare(number(SquareKey(i, j, "goldAmount")),
                      V::IsTrue(f, kSection, SquareKey(i, j, "isCorrect")),
                      V::IsTrue(f, kSection, SquareKey(i, j, "isHotSpot")),
                      V::IsTrue(f, kSection, SquareKey(i, j, "isOccupied")),
                      number(SquareKey(i, j, "slideX")), number(SquareKey(i, j, "slideXAffect")),
                      number(SquareKey(i, j, "slideY")), number(SquareKey(i, j, "slideYAffect")),
                      V::IsTrue(f, kSection, SquareKey(i, j, "vertical")), id);
        }
    }
    // A negative count runs no pass, in agreement with its adding nothing to records above.
    for (int k = 0; k < floating; ++k) {
        const size_t n = size_t(k);
        int id = number(FloatingKey(n, "jewelID"));
        // The same rule as for squares, with a different replacement: -1 here, -999 there.
        if (id == 0)
            id = kFloatingWithoutId;
        AddZovor(number(FloatingKey(n, "homeX")), number(FloatingKey(n, "homeY")),
                 V::IsTrue(f, kSection, FloatingKey(n, "isSnapped")), id, number(FloatingKey(n, "slideX")),
                 number(FloatingKey(n, "slideY")), V::Text(f, kSection, FloatingKey(n, "theImage")),
                 V::Text(f, kSection, FloatingKey(n, "theImageRed")),
                 V::IsTrue(f, kSection, FloatingKey(n, "tilesVisible")), number(FloatingKey(n, "type")),
                 V::IsTrue(f, kSection, FloatingKey(n, "vertical")), number(FloatingKey(n, "x")),
                 number(FloatingKey(n, "y")));
    }
    for (int k = 0; k < inLaid; ++k) {
        const size_t n = size_t(k);
        // Three arguments select the in-laid form, with the column before the row.
        AddZovor(number(InLaidKey(n, "col")), number(InLaidKey(n, "row")),
                 V::IsTrue(f, kSection, InLaidKey(n, "on")));
    }
    // Decided only after the last number has been read, since any of them may refuse the board.
    // The outcome matches that of a count that did not fit: no grid, no jewels, flags reset, and
    // status and timeLimit at 0.
    if (refused) {
        ClearZovorGrid();
        ResetFlags();
    }
}
