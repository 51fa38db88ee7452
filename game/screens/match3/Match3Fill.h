#pragma once
// Putting jewels on the match-3 board: one jewel of a given type or a random
// one (with the gold-coin rule), the fill of the buried squares and of a new
// board without ready-made lines, and the gravity step after each resolve.
// Draws come from Framework::RandInt (bounds included), ticks from
// CastMember::GetTicks; every redraw loop is bounded.

#include "screens/match3/Match3Board.h"

class Match3Host;

// Redraws of one square before the fills keep a jewel that makes a line.
constexpr int kMaxRedraws = 200;

// A new jewel record of type 1000 + index (0..9) with its sprites; not stored
// into the square. A coin counts on coinsOnBoard. Null (logged) for an index
// out of range.
Match3Zovor* GetNewZovor(Match3Board& board, Match3Host& host, Match3Square* square, int row, int column,
                         int index);
// A random enabled type, or a coin when refill is set and the coin rule
// allows it.
Match3Zovor* GetNewRandomZovor(Match3Board& board, Match3Host& host, Match3Square* square, int row,
                               int column, bool refill);
// The coin rule's conditions before its 1-in-20 draw.
bool CoinAllowedAt(const Match3Board& board, int row, int column, bool refill);
// Whether the square's jewel completes a line of three or more.
bool InitialCheckForDuplicates(const Match3Board& board, int row, int column);
// Retires the jewel of the square (sprites and record); a coin leaves
// coinsOnBoard.
void RetireZovor(Match3Board& board, Match3Host& host, Match3Square* square);
// Some enabled square holds a jewel that has not landed.
bool AnyJewelFalling(const Match3Board& board);

void FillBuriedJewels(Match3Board& board, Match3Host& host);
void InitialFillGrid(Match3Board& board, Match3Host& host);
void FillGrid(Match3Board& board, Match3Host& host);
// Takes every jewel off the board and fills it afresh (buried squares, then
// the drop-in of the rest).
void resetGrid(Match3Board& board, Match3Host& host);
