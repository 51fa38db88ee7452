#pragma once
// Match3Board: the match-3 screen's board half as plain data: the grid, the
// level's settings and timings, and every flag and counter the board rules
// share (fills, matching, scoring, landings, the drop-in and the resolve
// step). The screen keeps one and hands it to the rule functions together
// with itself as their Match3Host; nothing here draws, plays or times.
//
// Ownership: the grid and the empty-space records are owned; destroying the
// board frees the records only, so the screen retires the board's sprites
// first (DeleteBoard) or lets its scene delete them. The effect lists hold
// effects only while they run; the scene owns them.

#include <string>
#include <vector>

#include "screens/match3/Match3Records.h"
#include "state/ScoreRoll.h"

class Match3Effect;

// A square of the board by its indexes.
struct Match3Position {
    int row = 0;
    int column = 0;
};

// SDL's millisecond tick count as the board reads it for its 50, 100 and
// 1000 ms stamps: the framework's input clock, which tests drive.
unsigned int Match3Ticks();

// The [Animation] section of cfg/zelmora.cfg, in milliseconds (the two hint
// timers in seconds). The last twelve are read and drive nothing: the fills'
// drop timings are fixed.
struct Match3Animation {
    int ZovorSwapSpeed = 0;
    int ZovorDisappearTime = 0;
    int TurnToGoldTileTime = 0;
    int dustAnimTime = 0;
    int buriedExplodeTime = 0;
    int shimmerAnimTime = 0;
    int shimmerAnimCount = 0;
    int shimmerAnimEndLoopDelay = 0;
    int selectionMarkerLoopTime = 0;
    int initialHintTimer = 0;
    int hintTimer = 0;
    int ZovorDropVelocity = 0;
    int ZovorDropAcceleration = 0;
    int ZovorWaitAfterDrop = 0;
    int InitialZovorDropTime = 0;
    int InitialZovorDropPosition = 0;
    int ZovorDropTimeMinVar = 0;
    int ZovorDropTimeMaxVar = 0;
    int ZovorDropTime = 0;
    int ZovorDropPosition = 0;
    int InZovorGridDropTime = 0;
    int InZovorGridDropTimeMinVar = 0;
    int InZovorGridDropTimeMaxVar = 0;
};

struct Match3Board {
    Match3Board() = default;
    ~Match3Board();
    Match3Board(const Match3Board&) = delete;
    Match3Board& operator=(const Match3Board&) = delete;

    // ---- the level ----
    Match3SquareGrid* squareGrid = nullptr; // owned; null before the first SetUpGrid
    std::string levelName;
    int boardSkillLevel = 0;
    Match3Animation animation;
    bool zovorTypeEnabled[kNumJewelTypes] = {true, true, true, true, true, true, true, true, true};
    int maxGoldCoins = 0;
    bool startWithGoldCoins = false;
    std::vector<EmptySpace*> emptySpaces; // owned; rebuilt by FillGrid

    // ---- jewels and coins ----
    int coinsOnBoard = 0;
    bool coinJustFell = false;
    int coinsMatched = 0;

    // ---- matching and cascades ----
    std::vector<Match3Square*> matchedSquares; // not owned; squares of the grid
    int pendingLineBonus = 0;
    int boardPoints = 0;
    int chainLevel = 0;
    int squaresLeft = 0;
    bool acceptsMoves = true;
    bool awaitingSettle = false;
    bool isCascading = false;
    bool landingSoundPending = false;
    Match3Square* firstSwapSquare = nullptr;  // not owned; a square of the grid
    Match3Square* secondSwapSquare = nullptr; // not owned; a square of the grid
    bool swapLandingHandled = false;
    bool swapBackPending = false;
    int landingRow = 0;
    int landingColumn = 0;
    bool resolvedFlag = false;
    bool allJewelsLanded = false;
    int goldTileArrivals = 0;
    // The score roll's 50 ms ticks: a roll step waits for a later tick.
    ScoreRollGate scoreRoll;

    // ---- move search and hints ----
    bool moveCheckOn = false;
    bool movesStale = true;
    bool hintTimerOn = false;
    int hintBaseSecond = 0;
    int nowSecond = 0;
    // The last search's swaps: entries 2k and 2k + 1 are the two squares of
    // one swap. Squares, not jewels: a jewel that leaves the board can never
    // be reached through this list.
    std::vector<Match3Position> possibleMoves;
    int lastMoveCheckSecond = -1;
    bool isNoMoreMoves = false;
    int noMoreMovesStep = 0;
    int noMoreMovesTicks = 0;
    unsigned int noMoreMovesTick = 0; // last 100 ms tick counted

    // ---- the player's hand ----
    Match3Square* selectedSquare = nullptr; // not owned; a square of the grid
    bool hasSelection = false;
    int clickCooldown = 0; // 15 ms ticks left before the next swap
    bool isGoldWandArmed = false;
    int wandSoundChannel = -1;

    // ---- sequences of the screen's frame (ticks are stamps of their period) ----
    unsigned int cooldownTick = 0;
    unsigned int fallSoundTick = 0;
    unsigned int sparkleTick = 0;
    bool isEndSequence = false;
    int endSequenceStep = 0;
    int endSequenceTicks = 0;
    unsigned int endSequenceTick = 0;
    bool isRebuilding = false;
    int rebuildStep = 0;
    int rebuildTicks = 0;
    unsigned int rebuildTick = 0;
    bool freshFillPending = false;
    int freshFillTicks = 0;
    unsigned int freshFillTick = 0;

    // ---- the fresh board's drop-in and intro ----
    int pendingFallSounds = 0;
    int dropInRow = 0;
    bool introPending = false;
    int introTicks = 0;
    unsigned int introTick = 0;
    unsigned int introNextTick = 0;

    // ---- level-end state the rules test ----
    bool isLevelComplete = false;
    bool isBoardLocked = false;
    int continuePresses = -1;

    // ---- running effects ----
    std::vector<Match3Effect*> effectSprites; // not owned; the scene's, listed while they run
    std::vector<Match3Effect*> dustSprites;   // not owned; likewise
};
