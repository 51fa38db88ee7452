#pragma once
// The match-3 screen's own rules around the board: the buttons that reach
// it (the skip question and its answer, the continue message of the
// level-end dialogs, the hint slots arming the gold wand, the background),
// the restart of a lost level, and the board stored in and restored from
// the game state.
//
// Free functions on Match3Board; side effects go through Match3Host.

#include "screens/match3/Match3Board.h"

class MTF_GameStateData;
class Match3Host;

// Button ids that reach the screen.
constexpr int kSkipButtonId = 25821337;
constexpr int kSkipConfirmedId = 666666;
constexpr int kContinueId = 927547;
constexpr int kHintSlotId = 102;
constexpr int kBackgroundButtonId = 643523;
constexpr int kBalloonDoneId = 13372423;
constexpr int kStateNextLevel = 12;

// Saved-board status values of MTF_GameStateData.
constexpr int kSavedNone = 0;
constexpr int kSavedFresh = 1;
constexpr int kSavedInPlay = 2;
constexpr int kSavedEnded = 3;

// The board is busy: only the continue message passes the button gate.
bool BoardBusy(const Match3Board& board, Match3Host& host);
// A button of the screen, the left panel or a dialog (the controller's
// current screen is the match-3 screen).
void Match3ButtonClicked(Match3Board& board, Match3Host& host, int id);
// Closes the first visible balloon; the board, held while it was up,
// refills first.
void CloseBalloon(Match3Board& board, Match3Host& host);
// The continue message: the first opens the skills dialog (or the final
// journal after the last level), the second asks for the next level.
void ContinuePressed(Match3Board& board, Match3Host& host);
// Arms the gold wand with a hint coin, or gives the coin back.
void ToggleGoldWand(Match3Board& board, Match3Host& host);
// The confirmed skip: every square shows gold and the end sequence runs.
void StartAutoComplete(Match3Board& board, Match3Host& host);
// State 11: the board's points are taken back, the clock is topped up to
// eight minutes, the jewels fade and the rebuild starts.
void RestartLevel(Match3Board& board, Match3Host& host);

// Writes the board into the saved state (see the status values).
void SaveBoard(const Match3Board& board, MTF_GameStateData& saved, int screenState, bool objectsCreated);
// Rebuilds the jewels of the built board from the saved state, at rest.
// False (logged, nothing changed) when the saved grid has another shape.
bool RestoreBoard(Match3Board& board, Match3Host& host, const MTF_GameStateData& saved);
