#pragma once
// LevelEndHost: what the dialogs at the end of a match-3 level (the tally
// and the skills purchase) need of the board that opens them: the scene
// they stand in, the player's counters they settle and spend, the panel's
// texts that show them, the level's clock, and the board's end, which their
// continue button posts. The match-3 screen implements it.
//
// The host outlives its dialogs. Main thread only.

#include "state/PlayerCounters.h"

class Cast;

class LevelEndHost {
public:
    virtual ~LevelEndHost() = default;
    // The scene the dialogs are made in; null makes them in none.
    virtual Cast* GetLevelEndCast() = 0;
    virtual PlayerCounters GetLevelEndCounters() = 0;
    virtual void SetLevelEndCounters(const PlayerCounters& counters) = 0;
    // Adds to the score (the panel rolls it in).
    virtual void AddScore(int points) = 0;
    virtual void RedrawScoreText() = 0;
    virtual void RedrawJewelText() = 0;
    // First-time balloon n (1 to 24) counts as shown.
    virtual void MarkToolTipDone(int number) = 0;
    // The play mode the player chose (2: no clock bonus).
    virtual int GetPlayVariant() = 0;
    // Remaining milliseconds of the level's clock.
    virtual int GetClockRemainingMs() = 0;
    // The continue button's message reaches the board here.
    virtual void ButtonClicked(int id, int how) = 0;
};
