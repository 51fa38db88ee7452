#pragma once
// Two states of the match-3 screen that belong to the board rules: the
// drop-in of a fresh board (state 14: one board row of jewels moves down to
// its squares per entry, bottom row first, every 75 ms) and the resolve step
// (state 16: lines of the last landing, then gold coins drop off the board
// and the scarab may fly to catch one). The screen calls them from DoState.

#include "screens/match3/Match3Board.h"

class Match3Host;

constexpr int kStateShow = 1;
constexpr int kStatePlay = 3;
constexpr int kStateResume = 5;
constexpr int kStateWrongItem = 6;
constexpr int kStateWon = 7;
constexpr int kStateLost = 9;
constexpr int kStateToNextLevel = 10;
constexpr int kStateRestart = 11;
constexpr int kStateLeave = 15;
constexpr int kStateDropIn = 14;
constexpr int kStateResolve = 16;

void DoDropInState(Match3Board& board, Match3Host& host);
void DoResolveState(Match3Board& board, Match3Host& host);
// The scarab's climb time from (x, y) to (tx, ty): 2.5 sqrt(dx|dx| + dy|dy|) ms.
int ScarabFlightMs(int x, int y, int tx, int ty);
