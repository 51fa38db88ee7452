#pragma once
// The match-3 level format and the building of a board: a level section of
// cfg/zelmora.cfg (jewel types, coins, rows of cells, backing), the
// [Animation] timings, the board geometry (squares 40 pixels apart, centred
// on (475, 300)), SetUpGrid and updateZovorGrid with its completion test.
//
// Free functions on Match3Board; side effects go through Match3Host.

#include <string>
#include <vector>

#include "foundation/FrPoint.h"
#include "screens/match3/Match3Board.h"

class ConfigFile;
class Match3Host;

// The board layout of one level section as read: which jewel types play,
// the coins, the rows of cells and the backing picture.
struct Match3LevelLayout {
    bool zovorTypeEnabled[kNumJewelTypes] = {true, true, true, true, true, true, true, true, true};
    int maxGoldCoins = 0;
    bool startWithGoldCoins = false;
    int numRows = 0;
    std::vector<Match3ZovorArray> rows; // one per Row key, also the empty ones
    std::string boardBacking;
    FrPoint boardBackingPos;
};

constexpr int kSquareSpacing = 40;
// The rows of a board centred on the 600-pixel screen's middle (BoardOrigin).
constexpr int kMaxBoardRows = 300 / (kSquareSpacing / 2);
constexpr int kTileSize = 38;
constexpr int kTilePiecesPerSide = 13;

// Cells of one Row value: cut at every comma, nothing trimmed; "-", "W", "B"
// and "E" take a column, any other piece is skipped.
Match3ZovorArray ParseLevelRow(const std::string& text);
// The level section. A level that lists types but enables none is logged as a
// configuration error and gets all nine.
Match3LevelLayout ReadLevelLayout(const ConfigFile& config, const std::string& levelName);
Match3Animation ReadAnimation(const ConfigFile& config);
// A level without one playable square would end as won before a move: stops
// with the fatal configuration message naming the level section (and the
// storyline entry that named it, for a story level from 1).
void RequirePlayableSquare(const ConfigFile& config, const std::string& levelName,
                           const Match3LevelLayout& layout, int storyLevel);
// Top-left corner of square (0, 0): (475 - 20 L, 300 - 20 N).
FrPoint BoardOrigin(int longestRow, int numRows);
// The journal page that follows a record id: its digits up to the first "_"
// or "=", plus one; 1 without digits or without a record.
int JournalPageNumber(const std::string& lastRecordId);
std::string JournalPageKey(int pageNumber, int levelsCount);
// Milliseconds to add so that a clock with remainingMs shows at least 480 s
// (whole seconds 479 or less are raised, the fraction kept); 0 otherwise.
int ClockTopUpMs(int remainingMs);
// The rectangle the board's enabled squares cover, each square with its
// 40 pixels; false for a board without one.
bool BoardArea(const Match3SquareGrid* grid, int& x, int& y, int& w, int& h);
// Squares of the parsed rows at the origin; rows without cells make no board
// row but keep their 40 pixels.
Match3SquareGrid* BuildSquareGrid(const std::vector<Match3ZovorArray>& rows, const FrPoint& origin);
// 5 x skill plain squares turn gold, bottom row first, left to right.
void GiveSkillGoldSquares(Match3SquareGrid* grid, int boardSkillLevel);

// Whether an empty enabled square at (row, column) can still receive a jewel:
// walking up, an unburied jewel is met before the walk is blocked, or nothing
// blocks it (a buried jewel blocks, so does an enabled square above a hole).
bool EmptySquareCanFill(const Match3SquareGrid* grid, int row, int column);
// Every enabled square gold, every jewel landed, no effect running and no
// empty square still to be filled.
bool BoardComplete(const Match3Board& board);

// Builds the board of the level section (no jewels): see the screen's entry.
void SetUpGrid(Match3Board& board, Match3Host& host, const ConfigFile& levelConfig,
               const std::string& levelName, int boardSkillLevel, bool fresh);
// Retires every sprite of the board and deletes its records.
void DeleteBoard(Match3Board& board, Match3Host& host);
// Shows tiles and jewel layers by the square flags; a complete board starts
// the end sequence. Ends with UpdateNumGoldSquaresLeft.
void updateZovorGrid(Match3Board& board, Match3Host& host);
// Shows every jewel unburied and every enabled square gold (the won board).
void ShowBoardAllGold(Match3Board& board, Match3Host& host);
// Clears isGold everywhere and recounts.
void ResetZovorGrid(Match3Board& board, Match3Host& host);

// The piece of the big grid picture that square (row, column) shows: 13 x
// column + row, or -1 past the 13 by 13 pieces (the square keeps its plain
// wooden tile).
int TilePieceIndex(int row, int column);
