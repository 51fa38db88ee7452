#pragma once
// Tracker: the application shell's usage tracking. It sends one report when
// a game starts and one when a level ends, each as a usage-tracking web
// request (mode 3) to the tracking server, and keeps between the start and
// the end of a level its starting score, lives and second and the seconds
// the level spent paused. The primary animation manager reports each pause.
//
// Seconds are whole seconds of the framework's tick source. Reports are
// fire-and-forget: each replaces the framework's current web request.
//
// Owned by the shell's script (AppScript::GetTracker), which exists only
// while game.cfg betatracker is on. Main thread only.

#include <string>

#include "foundation/Debug.h"

class AppScript;
class Framework;

class Tracker : public Debug {
public:
    Tracker(Framework* framework, AppScript* script);
    ~Tracker() override = default;
    Tracker(const Tracker&) = delete;
    Tracker& operator=(const Tracker&) = delete;

    // A level starts: the pause total is reset, score, lives and the
    // current second kept.
    void TrackerLevelStart(int beginScore, int beginLives);
    // true when a pause begins: its start is stored. false when it ends: the
    // seconds since the stored start are added to the level's pause total.
    // An end without a start, or a second start, changes nothing. The result
    // is whether the call changed the accounting.
    virtual bool TrackerLevelPaused(bool paused);
    int GetLevelTimeMinusPauses() const;
    void TrackerStartGame(const std::string& var);
    void TrackerLevelEnd(int level, int escore, int elives, int endcause, int prevtime, int misc1, int misc2,
                         int misc3, int misc4, int misc5, int misc6, int misc7, int misc8, int misc9,
                         int misc10);

    // The query strings the two reports send (the current second included).
    std::string StartGameQuery(const std::string& var) const;
    std::string LevelEndQuery(int level, int escore, int elives, int endcause, int prevtime,
                              const int misc[10]) const;

    int GetLevelPausedTotal() const { return _pauseTotalSecs; }
    bool IsPaused() const { return _paused; }
    // Whole seconds of the framework's tick source.
    static int NowSeconds();

private:
    int PlayerId() const;
    int SessionId() const;
    void Send(const std::string& query);

    int _beginScore = 0;
    int _beginLives = 0;
    int _levelStartSecs = 0;
    int _pauseTotalSecs = 0;
    int _pauseStartSecs = 0;
    bool _paused = false;
    Framework* _framework; // not owned; the framework outlives the script and its tracker
    AppScript* _script;    // not owned; the script owns this tracker
};
