// The level format and the board's construction. Logging goes through one
// Debug object of this unit, named after the board.
#include "screens/match3/Match3Level.h"

#include <algorithm>

#include "foundation/ConfigFile.h"
#include "foundation/Debug.h"
#include "foundation/MultiType.h"
#include "foundation/StringUtils.h"
#include "screens/match3/Match3Effect.h"
#include "screens/match3/Match3Host.h"
#include "screens/match3/Match3Match.h"
#include "state/DataFileCheck.h"
#include "state/StorylineConfigFile.h"

namespace {

// The object is built on the first call, not at program start, so it does not depend on the
// construction order of other statics; the flag gives it its name once.
Debug& Log()
{
    static Debug log;
    static bool named = false;
    if (!named) {
        log.SetName("Match3Board");
        named = true;
    }
    return log;
}

// For settings without a default of their own: a missing key sends the text "NoDefault" through
// the number conversion. ReadAnimation logs that case for the keys it checks beforehand.
int ReadInt(const ConfigFile& config, const std::string& section, const std::string& key)
{
    return MultiType::ToInt(static_cast<double>(config.Value(section, key, "NoDefault")));
}

int ReadIntOr(const ConfigFile& config, const std::string& section, const std::string& key, int def)
{
    return MultiType::ToInt(static_cast<double>(config.Value(section, key, static_cast<double>(def))));
}

} // namespace

// A skipped piece takes no column, so the cells after it move left: "W,-,B" gives three cells,
// "W,x,B" gives two, and "W, B" gives one, because the space stays in the piece " B".
Match3ZovorArray ParseLevelRow(const std::string& text)
{
    Match3ZovorArray row;
    size_t start = 0;
    // The "<=" lets the piece after a closing comma be read too: substr accepts a start equal to
    // the length and returns an empty piece, which is skipped. An empty text thus gives a row
    // without cells. The last piece sets start past the length, which ends the loop.
    while (start <= text.size()) {
        size_t comma = text.find(',', start);
        if (comma == std::string::npos)
            comma = text.size();
        const std::string piece = text.substr(start, comma - start);
        if (piece == "-")
            row.cells.push_back(kCellDisabled);
        else if (piece == "W")
            row.cells.push_back(kCellPlain);
        else if (piece == "B")
            row.cells.push_back(kCellBuried);
        else if (piece == "E")
            row.cells.push_back(kCellExtraBuried);
        start = comma + 1;
    }
    return row;
}

Match3LevelLayout ReadLevelLayout(const ConfigFile& config, const std::string& levelName)
{
    Match3LevelLayout layout;
    // Zero or a missing entry keeps the struct's defaults, with every type enabled.
    const int numTypes = ReadIntOr(config, levelName, "NumZovorTypes", 0);
    if (numTypes > 0) {
        // The list replaces the defaults, so they are cleared before the names are read.
        // NumZovorTypes=2 reads ZovorType0 and ZovorType1; an unknown name is passed over.
        std::fill(std::begin(layout.zovorTypeEnabled), std::end(layout.zovorTypeEnabled), false);
        bool any = false;
        for (int i = 0; i < numTypes; ++i) {
            const std::string name = config.Value(levelName, "ZovorType" + std::to_string(i), "");
            const int index = ZovorIndexOfName(name);
            if (index >= 0) {
                layout.zovorTypeEnabled[index] = true;
                any = true;
            }
        }
        if (!any) {
            // A board that can draw no jewel could never fill; play it with
            // every type rather than hang.
            Log().DebugOut(-1, "level [%s]: NumZovorTypes %d names no known jewel type; all nine enabled",
                           levelName.c_str(), numTypes);
            std::fill(std::begin(layout.zovorTypeEnabled), std::end(layout.zovorTypeEnabled), true);
        }
    }
    layout.maxGoldCoins = ReadIntOr(config, levelName, "MaxGoldCoins", 0);
    layout.startWithGoldCoins =
        static_cast<std::string>(config.Value(levelName, "StartWithGoldCoins", "false")) == "true";
    layout.numRows = ReadIntOr(config, levelName, "NumRows", 0);
    // More rows than the screen holds above and below the board's centre
    // line would be drawn above the frame.
    if (layout.numRows > kMaxBoardRows)
        DataFileCheck::Fail("the board's rows fit the screen", config, levelName, "NumRows");
    // Every row is an entry of the section: a count beyond them is damage.
    const int held = DataFileCheck::SectionSize(config, levelName);
    // With NumRows=12 in a section of 8 entries, 8 rows are read. numRows itself is lowered as
    // well, because BoardOrigin centres the board by it.
    if (layout.numRows > held) {
        Log().DebugOut(0, "%s=%d: the section holds only %d entries; %d rows are read",
                       DataFileCheck::Entry(config, levelName, "NumRows").c_str(), layout.numRows, held,
                       held);
        layout.numRows = held;
    }
    // A missing row still adds an empty one, so the rows after it keep their height on the screen.
    // A negative NumRows reads no row and is left to RequirePlayableSquare.
    for (int i = 0; i < layout.numRows; ++i) {
        const std::string key = "Row" + std::to_string(i);
        if (!DataFileCheck::Has(config, levelName, key))
            DataFileCheck::LogFallback(config, levelName, key, "the row has no squares");
        layout.rows.push_back(ParseLevelRow(config.Value(levelName, key, "")));
    }
    layout.boardBacking = static_cast<std::string>(config.Value(levelName, "BoardBacking", ""));
    layout.boardBackingPos = config.ValueAsPoint(levelName, "BoardBackingPos", FrPoint(0, 0));
    return layout;
}

void RequirePlayableSquare(const ConfigFile& config, const std::string& levelName,
                           const Match3LevelLayout& layout, int storyLevel)
{
    for (const Match3ZovorArray& row : layout.rows)
        for (int cell : row.cells)
            if (cell != kCellDisabled)
                return;
    // The storyline names the board: say which entry did.
    const std::string referredBy = storyLevel >= 1
                                       ? std::string(StorylineConfigFile::kPath) + " [" +
                                             StorylineConfigFile::LevelSection(storyLevel) + "] MiniGame"
                                       : std::string();
    // A level name without a section reads as zero rows and so arrives here too; the first
    // argument tells that case from a section whose rows hold no square.
    DataFileCheck::Fail(DataFileCheck::HasSection(config, levelName) ? "a row has a square"
                                                                     : "section exists",
                        config, levelName, "NumRows", referredBy);
}

// The keys in the loop are checked before the conversion, so the log names a missing one. The drop
// settings, from ZovorDropVelocity on, are read without that check.
Match3Animation ReadAnimation(const ConfigFile& config)
{
    const std::string s = "Animation";
    for (const char* key :
         {"ZovorSwapSpeed", "ZovorDisappearTime", "TurnToGoldTileTime", "dustAnimTime", "buriedExplodeTime",
          "shimmerAnimTime", "shimmerAnimCount", "shimmerAnimEndLoopDelay", "selectionMarkerLoopTime",
          "initialHintTimer", "hintTimer"})
        if (!DataFileCheck::Has(config, s, key))
            DataFileCheck::LogFallback(config, s, key, "0 is used");
    Match3Animation a;
    a.ZovorSwapSpeed = ReadInt(config, s, "ZovorSwapSpeed");
    a.ZovorDisappearTime = ReadInt(config, s, "ZovorDisappearTime");
    a.TurnToGoldTileTime = ReadInt(config, s, "TurnToGoldTileTime");
    a.dustAnimTime = ReadInt(config, s, "dustAnimTime");
    a.buriedExplodeTime = ReadInt(config, s, "buriedExplodeTime");
    a.shimmerAnimTime = ReadInt(config, s, "shimmerAnimTime");
    a.shimmerAnimCount = ReadInt(config, s, "shimmerAnimCount");
    a.shimmerAnimEndLoopDelay = ReadInt(config, s, "shimmerAnimEndLoopDelay");
    a.selectionMarkerLoopTime = ReadInt(config, s, "selectionMarkerLoopTime");
    a.initialHintTimer = ReadInt(config, s, "initialHintTimer");
    a.hintTimer = ReadInt(config, s, "hintTimer");
    a.ZovorDropVelocity = ReadInt(config, s, "ZovorDropVelocity");
    a.ZovorDropAcceleration = ReadInt(config, s, "ZovorDropAcceleration");
    a.ZovorWaitAfterDrop = ReadInt(config, s, "ZovorWaitAfterDrop");
    a.InitialZovorDropTime = ReadInt(config, s, "InitialZovorDropTime");
    a.InitialZovorDropPosition = ReadInt(config, s, "InitialZovorDropPosition");
    a.ZovorDropTimeMinVar = ReadInt(config, s, "ZovorDropTimeMinVar");
    a.ZovorDropTimeMaxVar = ReadInt(config, s, "ZovorDropTimeMaxVar");
    a.ZovorDropTime = ReadInt(config, s, "ZovorDropTime");
    a.ZovorDropPosition = ReadInt(config, s, "ZovorDropPosition");
    a.InZovorGridDropTime = ReadInt(config, s, "InZovorGridDropTime");
    a.InZovorGridDropTimeMinVar = ReadInt(config, s, "InZovorGridDropTimeMinVar");
    a.InZovorGridDropTimeMaxVar = ReadInt(config, s, "InZovorGridDropTimeMaxVar");
    return a;
}

// Half a square, 20 pixels, is taken off the centre for each column and row. A board of 10 columns
// and 8 rows starts at (275, 140); 15 rows, the most ReadLevelLayout accepts, start at y = 0.
FrPoint BoardOrigin(int longestRow, int numRows)
{
    return FrPoint(475 - 20 * longestRow, 300 - 20 * numRows);
}

// Letters before or between the digits are passed over: "rec12_4" and "a1b2" both give 13, while
// "page_12" stops at the "_" before it meets a digit and gives 1.
int JournalPageNumber(const std::string& lastRecordId)
{
    long long number = 0;
    bool digits = false;
    for (char c : lastRecordId) {
        if (c == '_' || c == '=')
            break;
        if (c >= '0' && c <= '9') {
            // Ids come from data files: keep the number within int.
            if (number < 100000000)
                number = number * 10 + (c - '0');
            digits = true;
        }
    }
    // A number below 100,000,000 takes one more digit and later digits are dropped, so the largest
    // is 999,999,999 and adding one still fits a 32-bit int.
    return digits ? static_cast<int>(number) + 1 : 1;
}

// A page number equal to levelsCount still has its own page; from the next number on they share
// the final one.
std::string JournalPageKey(int pageNumber, int levelsCount)
{
    if (pageNumber > levelsCount)
        return "journal_final";
    return "journal_" + StringUtils::FormatNum(pageNumber);
}

// With 200,500 ms left, 280,000 are added and the clock stands at 480,500. At 479,999 ms one
// second is added; at 480,000 nothing is.
int ClockTopUpMs(int remainingMs)
{
    const int seconds = remainingMs / 1000;
    return seconds <= 479 ? (480 - seconds) * 1000 : 0;
}

// The caller owns the grid, its rows and its squares; DeleteBoard frees them for the board.
Match3SquareGrid* BuildSquareGrid(const std::vector<Match3ZovorArray>& rows, const FrPoint& origin)
{
    Match3SquareGrid* grid = new Match3SquareGrid();
    for (size_t i = 0; i < rows.size(); ++i) {
        Match3SquareRow* row = nullptr;
        // The height comes from the index of the parsed row, not of the board row, so an empty row
        // leaves a visible gap.
        const int y = origin.y + kSquareSpacing * static_cast<int>(i);
        for (size_t j = 0; j < rows[i].cells.size(); ++j) {
            // A board row is made with its first cell, so the grid never holds a row without
            // squares. Parsed rows "W", "", "W" become board rows 0 and 1, drawn 80 pixels apart
            // but next to each other by index.
            if (!row) {
                row = new Match3SquareRow();
                grid->rows.push_back(row);
            }
            Match3Square* s = new Match3Square();
            s->x = origin.x + kSquareSpacing * static_cast<int>(j);
            s->y = y;
            const int cell = rows[i].cells[j];
            s->isEnabled = cell != kCellDisabled;
            // An extra-buried square carries both flags. Code that tells the layers apart must
            // therefore test isTotalBuried before isBuried, as updateZovorGrid and ResolveMatches
            // do.
            s->isBuried = cell == kCellBuried || cell == kCellExtraBuried;
            s->isTotalBuried = cell == kCellExtraBuried;
            row->squares.push_back(s);
        }
    }
    return grid;
}

// The four outputs are written only when the result is true; otherwise the caller's values stay as
// they were.
bool BoardArea(const Match3SquareGrid* grid, int& x, int& y, int& w, int& h)
{
    if (!grid)
        return false;
    bool any = false;
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    for (const Match3SquareRow* row : grid->rows)
        for (const Match3Square* s : row->squares) {
            if (!s->isEnabled)
                continue;
            // The first enabled square sets all four edges. Starting from the zeros instead would
            // pull the left and top edges to the screen's corner.
            left = any ? std::min(left, s->x) : s->x;
            top = any ? std::min(top, s->y) : s->y;
            right = any ? std::max(right, s->x + kSquareSpacing) : s->x + kSquareSpacing;
            bottom = any ? std::max(bottom, s->y + kSquareSpacing) : s->y + kSquareSpacing;
            any = true;
        }
    if (!any)
        return false;
    x = left;
    y = top;
    w = right - left;
    h = bottom - top;
    return true;
}

void GiveSkillGoldSquares(Match3SquareGrid* grid, int boardSkillLevel)
{
    int k = 5 * boardSkillLevel;
    if (!grid || grid->rows.empty() || grid->rows.front()->squares.empty())
        return;
    for (auto r = grid->rows.rbegin(); r != grid->rows.rend() && k > 0; ++r)
        for (Match3Square* s : (*r)->squares) {
            if (k <= 0)
                break;
            // A square that is passed over does not use up the count: at skill 2, ten plain
            // squares turn gold however many buried ones lie between them. If the board has fewer
            // plain squares, the rest of the count is dropped.
            if (s->isEnabled && !s->isBuried && !s->isTotalBuried && !s->isGold) {
                s->isGold = true;
                --k;
            }
        }
}

// Walks up the column from the square above. The first jewel met before a block decides: a plain
// one can come down, a buried one cannot. A missing square counts as a hole like a disabled one.
// Asked for row 2 with a hole in row 1 and an enabled square in row 0, the answer is false; with
// holes in both rows it is true, since nothing enabled lies above the gap.
bool EmptySquareCanFill(const Match3SquareGrid* grid, int row, int column)
{
    bool gapSeen = false;
    bool searching = true;
    for (int r = row - 1; r >= 0; --r) {
        const Match3Square* above = SquareAt(grid, r, column);
        const bool enabled = above && above->isEnabled;
        if (gapSeen && enabled) {
            // Jewels above a hole never fall through it.
            searching = false;
            continue;
        }
        if (!enabled)
            gapSeen = true;
        if (searching && above && above->hasZovor)
            return !above->isBuried && !above->isTotalBuried;
    }
    // No jewel decided the walk. The square can then be filled from the top of the column unless
    // an enabled square was found above a hole.
    return searching;
}

// The tests run from cheap to costly: one pass over the squares, the running effects, then a walk
// up the column for each empty square. Without a grid there is nothing to win, so the answer is
// false.
bool BoardComplete(const Match3Board& board)
{
    const Match3SquareGrid* grid = board.squareGrid;
    if (!grid)
        return false;
    bool allGold = true;
    for (const Match3SquareRow* row : grid->rows)
        for (const Match3Square* s : row->squares) {
            if (!s->isEnabled)
                continue;
            allGold = allGold && s->isGold;
            // A jewel that has not landed yet keeps the board open even if every square is already
            // gold.
            if (s->hasZovor && s->zovor && !s->zovor->isWaiting)
                return false;
        }
    if (!board.effectSprites.empty() || !allGold)
        return false;
    // An empty square that no jewel can reach any more does not hold up the win, as long as it is
    // gold. Without this exception a board with such a pocket could never end.
    for (int i = RowCount(grid) - 1; i >= 0; --i) {
        const Match3SquareRow* row = grid->rows[static_cast<size_t>(i)];
        for (size_t j = 0; j < row->squares.size(); ++j) {
            const Match3Square* s = row->squares[j];
            if (s->isEnabled && !s->hasZovor && EmptySquareCanFill(grid, i, static_cast<int>(j)))
                return false;
        }
    }
    return true;
}

void DeleteBoard(Match3Board& board, Match3Host& host)
{
    if (board.squareGrid) {
        for (Match3SquareRow* row : board.squareGrid->rows)
            for (Match3Square* s : row->squares) {
                // The host works on the jewel and square records, so their sprites and tiles are
                // retired before DeleteGridRecords frees the records.
                if (s->zovor)
                    host.RetireJewelSprites(s->zovor);
                host.RetireTiles(s);
            }
        DeleteGridRecords(board.squareGrid);
        delete board.squareGrid;
        board.squareGrid = nullptr;
    }
    // These point into the old grid; the new board starts without them.
    board.matchedSquares.clear();
    board.firstSwapSquare = nullptr;
    board.secondSwapSquare = nullptr;
    board.selectedSquare = nullptr;
    board.hasSelection = false;
    board.possibleMoves.clear();
    board.movesStale = true;
    // The board owns these records, so they are deleted before the list is cleared.
    for (EmptySpace* e : board.emptySpaces)
        delete e;
    board.emptySpaces.clear();
}

// Resets the play state, reads and checks the level, and only then drops the old grid and builds
// the new one. The steps after the build depend on each other: tiles are created, skill squares
// turn gold, and then updateZovorGrid shows the result.
void SetUpGrid(Match3Board& board, Match3Host& host, const ConfigFile& levelConfig,
               const std::string& levelName, int boardSkillLevel, bool fresh)
{
    board.resolvedFlag = false;
    board.landingSoundPending = false;
    board.isLevelComplete = false;
    board.isBoardLocked = false;
    board.coinJustFell = false;
    board.allJewelsLanded = false;
    board.introPending = false;
    board.moveCheckOn = false;
    board.movesStale = true;
    board.chainLevel = 0;
    board.boardPoints = 0;
    board.introTicks = 0;
    board.introTick = 0;
    board.introNextTick = 0;
    board.continuePresses = -1;
    host.ResetScreenForLevel(fresh);
    host.ResetScarabForBoard();

    board.levelName = levelName;
    board.boardSkillLevel = boardSkillLevel;

    const int topUp = ClockTopUpMs(host.GetClockRemainingMs());
    if (topUp > 0)
        host.RaiseClockBaseMs(topUp);

    board.animation = ReadAnimation(levelConfig);
    // The layout is checked while the old grid still stands. An unplayable level stops at
    // RequirePlayableSquare, before anything is built from it.
    const Match3LevelLayout layout = ReadLevelLayout(levelConfig, levelName);
    RequirePlayableSquare(levelConfig, levelName, layout, host.GetCurrentLevel());
    std::copy(std::begin(layout.zovorTypeEnabled), std::end(layout.zovorTypeEnabled), board.zovorTypeEnabled);
    board.maxGoldCoins = layout.maxGoldCoins;
    board.coinsOnBoard = 0;
    board.startWithGoldCoins = layout.startWithGoldCoins;

    DeleteBoard(board, host);

    size_t longest = 0;
    for (const Match3ZovorArray& row : layout.rows)
        longest = std::max(longest, row.cells.size());
    // Centred by the longest row and by every parsed row, the empty ones included, since those
    // keep their height.
    const FrPoint origin = BoardOrigin(static_cast<int>(longest), layout.numRows);

    std::string lastRecord;
    const int page = host.GetLastJournalRecordId(lastRecord) ? JournalPageNumber(lastRecord) : 1;

    board.squareGrid = BuildSquareGrid(layout.rows, origin);
    for (Match3SquareRow* row : board.squareGrid->rows)
        for (Match3Square* s : row->squares)
            host.CreateTiles(s);
    // Must come before updateZovorGrid, which picks the tile pictures by isGold and counts the
    // squares still to be won.
    GiveSkillGoldSquares(board.squareGrid, boardSkillLevel);

    // Shows the tiles and the first count of squares left. It cannot start the win here, even if
    // the skill squares made the whole board gold: no square holds a jewel yet, and the topmost
    // enabled square of a column can always be filled.
    updateZovorGrid(board, host);
    host.CutTilePieces(board.squareGrid);

    // A grid without rows has no front row to measure, so it is sorted out before front() is
    // called.
    if (board.squareGrid->rows.empty()) {
        Log().DebugOut(-1, "level [%s] has no cells: the board has no journal page", levelName.c_str());
    } else {
        // Half the first row's width and half the height of the board rows lead to the middle,
        // then a fixed offset is taken off. For 10 by 8 squares at (275, 140) the page goes to
        // (348, 180).
        const int firstRowSquares = static_cast<int>(board.squareGrid->rows.front()->squares.size());
        host.PlaceJournalPage(JournalPageKey(page, host.GetLevelsCount()),
                              origin.x + 20 * firstRowSquares - 127,
                              origin.y + 20 * RowCount(board.squareGrid) - 120);
    }
    if (layout.boardBacking.empty()) {
        // The backing is required: the registry stops the program on the
        // missing picture; this line says which level lacks it.
        Log().DebugOut(-1, "cfg/zelmora.cfg [%s] BoardBacking is missing", levelName.c_str());
    }
    host.PlaceBoardBacking(layout.boardBacking, layout.boardBackingPos.x, layout.boardBackingPos.y);
}

void updateZovorGrid(Match3Board& board, Match3Host& host)
{
    if (board.squareGrid)
        for (Match3SquareRow* row : board.squareGrid->rows)
            for (Match3Square* s : row->squares) {
                if (!s->isEnabled)
                    continue;
                host.ShowTiles(s, s->isGold);
                if (!s->hasZovor || !s->zovor)
                    continue;
                // Extra-buried is asked first, because such a square has isBuried set as well and
                // would otherwise show the thinner layer.
                if (s->isTotalBuried)
                    host.ShowJewelLayer(s->zovor, Match3JewelLayer::kExtraBuried);
                else if (s->isBuried)
                    host.ShowJewelLayer(s->zovor, Match3JewelLayer::kBuried);
                else
                    host.ShowJewelLayer(s->zovor, Match3JewelLayer::kJewel);
            }
    // A locked board is already ending (or rebuilding): never start it twice.
    if (!board.isBoardLocked && BoardComplete(board)) {
        // The lock is set before StartBoardWon, so an update that runs during that call finds the
        // board locked and does not begin the end again.
        ShowBoardAllGold(board, host);
        board.isBoardLocked = true;
        host.StartBoardWon();
    }
    // Runs for a locked board and without a grid too, so the shown count follows the flags after
    // each update.
    UpdateNumGoldSquaresLeft(board, host);
}

// Changes the pictures only: isGold and the buried flags keep their values, so a later
// updateZovorGrid on the same grid would show the tiles by the flags again.
void ShowBoardAllGold(Match3Board& board, Match3Host& host)
{
    if (!board.squareGrid)
        return;
    for (Match3SquareRow* row : board.squareGrid->rows)
        for (Match3Square* s : row->squares) {
            if (!s->isEnabled)
                continue;
            if (s->hasZovor && s->zovor)
                host.ShowJewelLayer(s->zovor, Match3JewelLayer::kJewel);
            host.ShowTiles(s, true);
        }
}

// Only the flags and the count change here; the tiles keep their pictures until updateZovorGrid
// shows them anew. Disabled squares are cleared as well, which the count ignores.
void ResetZovorGrid(Match3Board& board, Match3Host& host)
{
    if (board.squareGrid)
        for (Match3SquareRow* row : board.squareGrid->rows)
            for (Match3Square* s : row->squares)
                s->isGold = false;
    UpdateNumGoldSquaresLeft(board, host);
}

// The pieces are numbered down each column first: row 2, column 3 gives 13 * 3 + 2 = 41, and the
// last piece, (12, 12), is 168. Swapping the two arguments would pick the mirrored piece.
int TilePieceIndex(int row, int column)
{
    if (row < 0 || column < 0 || row >= kTilePiecesPerSide || column >= kTilePiecesPerSide)
        return -1;
    return kTilePiecesPerSide * column + row;
}
