#pragma once
// Tracker: the application shell's usage tracker, as far as the frame loop
// needs it: the time the current level has spent paused. The primary
// animation manager reports each pause; the shell reads the total when it
// reports the end of a level.
//
// Owned by the shell's script (AppScript::GetTracker), main thread only.

#include <cstdint>
#include <functional>

#include "foundation/Debug.h"

class Tracker : public Debug {
public:
    Tracker();
    ~Tracker() override = default;
    Tracker(const Tracker&) = delete;
    Tracker& operator=(const Tracker&) = delete;

    // true when a pause begins: its start is stored. false when it ends: the
    // seconds since the stored start are added to the level's pause total.
    // An end without a start, or a second start, changes nothing. The result
    // is whether the call changed the accounting.
    virtual bool TrackerLevelPaused(bool paused);

    // Seconds the current level has spent paused; a new level starts at 0.
    uint32_t GetLevelPausedTotal() const { return _levelPausedTotal; }
    void ResetLevelPausedTotal() { _levelPausedTotal = 0; }
    bool IsPaused() const { return _paused; }

    // Test hook: replaces the wall clock (seconds); empty restores it.
    using SecondsSource = std::function<uint32_t()>;
    static void SetSecondsSource(SecondsSource source);

private:
    static uint32_t NowSeconds();

    uint32_t _pauseStart = 0;       // wall-clock seconds when the pause began
    uint32_t _levelPausedTotal = 0; // seconds
    bool _paused = false;
};
