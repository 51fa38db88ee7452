#pragma once
// The board's look-ahead: the search for swaps that would make a line, the
// once-a-second move check, the idle hint and the no-more-moves refill (the
// picture, the jewels flying off, a new board dropping in). The screen runs
// the last three from its frame.
//
// Free functions on Match3Board; side effects go through Match3Host. Seconds
// and 100 ms ticks come from Match3Ticks, draws from Framework::RandInt.

#include <vector>

#include "screens/match3/Match3Board.h"

class Match3Host;

// Every swap that completes a line, as pairs of squares (entries 2k and
// 2k + 1), anchors row by row, each anchor's 24 shapes in turn; a swap found
// from several anchors is listed each time. Buried jewels count in a line
// but are never one of the pair. Reads the board only.
std::vector<Match3Position> FindPossibleMatches(const Match3Board& board);

// Once per second while the hint timer runs: a fresh search when the board
// changed, and the no-more-moves refill when no swap is left and the player
// has no other way to play (a lit hint slot, an armed wand, an empty square).
void RunMoveCheck(Match3Board& board, Match3Host& host);
// The move check, then the hint when the player has been idle long enough.
void RunHintTimer(Match3Board& board, Match3Host& host);
// One step of the running no-more-moves refill per 100 ms tick.
void StepNoMoreMoves(Match3Board& board, Match3Host& host);
