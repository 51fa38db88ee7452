#pragma once
// The match-3 screen's timed work of every frame: the swap cooldown, the
// queued fall sounds, the gold wand's sparkles, the roll of pending points,
// the end-of-level sequence (won, skipped or ended by the last gold tile),
// the rebuild of a restarted level, the delayed first fill of a fresh board
// and the Ready / Go intro, then the move check and the hint.
//
// Each countdown counts ticks of its period (15, 50, 70 or 100 ms of
// Match3Ticks): a step acts at most once per tick and a missed tick is not
// made up, so slow frames stretch a sequence instead of skipping steps.
//
// Free functions on Match3Board; side effects go through Match3Host.

#include "screens/match3/Match3Board.h"

class Match3Host;

// Ticks of the end sequence's steps 1 to 6, and of the short one.
constexpr int kEndSequenceFirstTicks = 3;
constexpr int kEndGameTicks = 25;

// Starts the end sequence at step 1 (won or skipped) or at step 0 (the last
// gold tile arrived).
void StartEndSequence(Match3Board& board, bool shortOne);
// Starts the restart's rebuild: new board after 10 ticks, its fill 7 later.
void StartRebuild(Match3Board& board);
// Arms the delayed first fill of a fresh level.
void ArmFreshFill(Match3Board& board);

// The frame's first part. False when the end sequence or the rebuild ran:
// the screen then skips its own sprites' frame and AnimateBoardAfter.
bool AnimateBoardBefore(Match3Board& board, Match3Host& host);
// The frame's last part, after the screen's sprites ran: the no-more-moves
// refill, and while no balloon is up and no effect lives, the first fill,
// the intro or the hint timer.
void AnimateBoardAfter(Match3Board& board, Match3Host& host);
