#pragma once
// PlayerCounters: the player's counters and skills: the score and the
// points still rolling into it, jewels, coins, hints, the level's clicks and
// the skill levels with their maxima. The controller owns the one set of a
// run; the left panel draws it and changes the jewels, coins and hints, the
// screens count into it, and the save file's [Main] section keeps it. A
// copy is a snapshot (the save file and the level-end dialogs work on one
// and hand it back by assignment).
//
// The score has one sum, AddScore, and one roll, RollPendingScore; whoever
// shows the score is told of each change through scoreWatch, which a copy
// neither takes nor overwrites. Main thread only.

#include <functional>

struct ScoreRollTable;

// Who is told that the score changed (the left panel redraws its text).
// Belongs to the object it was set on: copying counters leaves it as it is.
class ScoreWatch {
public:
    ScoreWatch() = default;
    ScoreWatch(const ScoreWatch&) {}
    ScoreWatch& operator=(const ScoreWatch&) { return *this; }

    void Set(std::function<void()> changed) { _changed = std::move(changed); }
    void Tell() const
    {
        if (_changed)
            _changed();
    }

private:
    std::function<void()> _changed;
};

struct PlayerCounters {
    bool skippedMiniGame = false;
    int levelSuccessfulClicks = 0;
    int levelClicks = 0;
    int levelScore = 0;
    int score = 0;
    // Points earned and still rolling into the score (and the level's).
    int pendingScore = 0;
    int lastLevelScore = 0;
    int numJewels = 0;
    int levelNumJewels = 0;
    int intuitionLevel = 0;
    int intuitionMax = 0;
    int numSpecials = 0;
    int numCoins = 0;
    // The panel's coin place (1 to 3) the next coin reward flies to; the
    // save file does not keep it.
    int coinSlot = 0;
    // Set by addSpecial, cleared by the third coin's redraw; nothing reads it.
    bool hintAdded = true;
    int journalStudyLevel = 0;
    int journalStudyMax = 0;
    int preparationLevel = 0;
    int preparationMax = 0;
    int zovorSenseLevel = 0;
    int zovorSenseMax = 0;
    int zovorBoardLevel = 0;
    int zovorBoardMax = 0;

    ScoreWatch scoreWatch;

    // The values a new game starts from: no points, jewels, coins or
    // clicks, two hint slots with one hint, the skills at their first level.
    void StartNewGame();
    // The one sum of points, for every screen, dialog and reward: the score
    // and the level's score, then the watch. Negative points are allowed (a
    // lost board's points are taken back).
    void AddScore(int points);
    // The one roll of the pending score: the slice that the screen's step
    // table gives for the points waiting moves into the score. A screen asks
    // once a tick of its own clock; answers the slice (0 for none).
    int RollPendingScore(const ScoreRollTable& steps);
    // A click of the level, and whether it found a clue item (a find counts
    // as a click too).
    void CountClick(bool found);
};
