// The player's counters (see PlayerCounters.h).
#include "state/PlayerCounters.h"

#include "state/ScoreRoll.h"

// The zeros are assigned directly, not through AddScore, so scoreWatch is not told of the reset.
void PlayerCounters::StartNewGame()
{
    pendingScore = 0;
    lastLevelScore = 0;
    score = 0;
    levelScore = 0;
    levelClicks = 0;
    levelSuccessfulClicks = 0;
    skippedMiniGame = false;
    levelNumJewels = 0;
    numJewels = 0;
    intuitionLevel = 2;
    intuitionMax = 10;
    numSpecials = 1;
    numCoins = 0;
    journalStudyLevel = 1;
    journalStudyMax = 10;
    preparationLevel = 0;
    preparationMax = 5;
    zovorSenseLevel = 0;
    zovorSenseMax = 1;
    zovorBoardLevel = 0;
    zovorBoardMax = 5;
}

void PlayerCounters::AddScore(int points)
{
    score += points;
    levelScore += points;
    scoreWatch.Tell();
}

int PlayerCounters::RollPendingScore(const ScoreRollTable& steps)
{
    // With steps {100, 10} and {20, 5}, 150 pending points give 10, 50 give 5 and 12 give all 12.
    const int slice = ScoreRollSlice(pendingScore, steps);
    if (slice == 0)
        return 0;
    // Taken off before AddScore, because the watch runs inside it and should find the pending
    // points already reduced.
    pendingScore -= slice;
    AddScore(slice);
    return slice;
}

void PlayerCounters::CountClick(bool found)
{
    if (found)
        ++levelSuccessfulClicks;
    ++levelClicks;
}
