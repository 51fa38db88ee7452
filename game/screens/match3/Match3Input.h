#pragma once
// The player's hand on the match-3 board: a press on a jewel, a drag from a
// jewel or from an empty square's tile, a press anywhere on the screen, the
// gold wand's shot and the left Ctrl peek under the jewels. A press selects
// a square; a second press or a drag onto a neighbour swaps two jewels of
// different types or slides a jewel into an empty square. The landings are
// the match rules' (a swap without a line swaps back there).
//
// Free functions on Match3Board; side effects go through Match3Host.

#include "screens/match3/Match3Board.h"

class Match3Host;

constexpr int kLeftCtrlKey = 306;
constexpr int kPickSize = 38;

// The jewel's press (forwarded by its sprite).
void zovorButtonPicked(Match3Board& board, Match3Host& host, int row, int column, bool buried);
// A drag from a jewel or from an empty square's tile; (x, y) is the pointer.
void zovorButtonDragged(Match3Board& board, Match3Host& host, int row, int column, int x, int y);
// A press on the screen itself, after the board's sprites had it: empty
// squares and the armed wand. Dismissing a balloon is the screen's own.
void ScreenPressed(Match3Board& board, Match3Host& host, int x, int y);
// The left Ctrl key pressed (down) or released; other keys do nothing.
void PeekKey(Match3Board& board, Match3Host& host, int key, bool down);
// Fires the armed wand on the square (with its jewel when it holds one, at
// the jewel's position; else at the square's).
void FireGoldWand(Match3Board& board, Match3Host& host, Match3Square* square);
// The swap cooldown counts 15 ms ticks of the clock, a few at most in one
// frame (a frame after an idle wait does not end it on its own).
constexpr unsigned int kCooldownTickMs = 15;
constexpr unsigned int kCooldownMostTicksPerFrame = 4;
// Swap cooldown in 15 ms ticks for a swap speed in ms.
int SwapCooldown(int swapSpeedMs);
// A swap or slide starts the cooldown: its ticks count from now.
void StartCooldown(Match3Board& board);
// Clears the selection and hides the marker.
void ClearBoardSelection(Match3Board& board, Match3Host& host);
