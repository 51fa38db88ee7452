#pragma once
// The rule book of the match-3 board: the line search, what a line does to
// its squares (buried squares lose a cover, plain squares turn gold, jewels
// fade), points and score texts, effects and their timings, gold-coin units
// and the coin particles' flights, the landings of jewels, the end of
// effects, the roll of pending points into the score, the settle test and
// the squares-left counter.
//
// Free functions on Match3Board; side effects go through Match3Host.

#include <string>

#include "screens/match3/Match3Board.h"

class Match3Effect;
class Match3Host;

// Who resolves the lines: the end of a swap, the end of a move into an
// empty square, or the screen's resolve step.
enum class Match3Resolver { kSwapEnd, kEmptySpaceMove, kResolveStep };

// The line bonus one square adds for a run of `count` equal neighbours in
// one direction pair: 5, 10, 15 for 2, 3, 4, then 5 again.
int LineBonus(int count);
// The match sound of a cascade depth 0..6 ("AU_MATCH", "AU_MATCH2".."AU_MATCH7").
std::string MatchSoundFor(int chainLevel);
// The board's score roll: slower than the search's at the end, the last
// ten points going 7 then 3 at a time.
extern const ScoreRollTable kMatch3ScoreRoll;

// How an effect plays when a resolution starts it.
struct Match3EffectTiming {
    int frameMs;
    int delayMs;
};
// The timing of one effect; coinFadeIndex counts the coin fades started so
// far in this resolution (each waits 75 ms more than the one before).
Match3EffectTiming EffectTimingFor(const std::string& imageKey, bool isZovorFade, int& coinFadeIndex,
                                   const Match3Animation& animation);

// A coin particle's aim at a left-panel slot (1..3).
struct Match3CoinFlight {
    int slotX;
    int slotY;
    double angle; // degrees
    int shiftX;   // the start moves by (shiftX, shiftY) before the flight
    int shiftY;
    int targetX;
    int targetY;
    int ms;
};
Match3CoinFlight ComputeCoinFlight(int x, int y, int slot);
// The next slot after `slot`: 1, 2, 3, then 1 again.
int NextCoinSlot(int slot);

// Fills matchedSquares and pendingLineBonus; true when a line was found.
// Finds nothing while the board cascades.
bool CheckForMatches(Match3Board& board, Match3Host& host, int row, int column);
// The match resolution of the lines CheckForMatches found.
void ResolveMatches(Match3Board& board, Match3Host& host, Match3Resolver resolver);
// Starts every running effect once with its timing.
void StartEffects(Match3Board& board);

// A jewel's move ended (not into an empty square): a landing or a swap.
void CheckForUserMatchesPartTwo(Match3Board& board, Match3Host& host, int row, int column);
void MoveEndedEmptySpace(Match3Board& board, Match3Host& host);
// An effect's pass ended (or the scarab caught a falling coin).
void RemoveFromGoldEarnedAnims(Match3Board& board, Match3Host& host, Match3Effect* effect);
// One roll step once per 50 ms tick while points are pending.
void RollPendingScore(Match3Board& board, Match3Host& host);
// No jewel moves and no open column waits for a jewel.
bool JewelsNotMoving(const Match3Board& board, Match3Host& host);
// A gold tile arrived; the last one starts the level-won sequence.
void EndGame(Match3Board& board, Match3Host& host);
void UpdateNumGoldSquaresLeft(Match3Board& board, Match3Host& host);
