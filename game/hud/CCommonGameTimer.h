#pragma once
// CCommonGameTimer: the countdown clock of the left panel. It shows the time
// pool's remaining time as minutes and seconds with four digit images that
// roll like a mechanical counter, counts the time that passes while a search,
// jewel-board or match-3 screen plays, ticks in the last ten seconds, reports
// the end of the time to the controller and shows a time-penalty effect. It
// is the time pool's only agent: its elapsed milliseconds are what the pool
// subtracts from its base.
//
// The sprite itself has no picture: an empty rectangle at [GameTimer] "Pos"
// of cfg/commonobjects.cfg, priority 5, in the controller's scene. Its digit
// images (priority 25, between the panel's clock back and front) and its
// penalty effect are sprites of the same scene.
//
// Ownership: the controller owns the clock and outlives it; the clock owns
// its readers and the sprites it made (its sprite, effect and digits are a
// HudCounter's, as the donation box's). It removes itself from its pool when
// it dies; a pool that dies first detaches it. Main thread only.
//
// The screens drive it through its public switches: an active search, board
// or match-3 screen sets resync and running and shows it; a deactivated one
// hides it and clears running; a dialog or tool-tip pauses it, and the
// resume sets resync and clears stopped (Resume). The storyline and the save
// file reset or restore elapsedMs, secondsTicked and the texts.
//
// Bodies: CCommonGameTimer.cpp; when the shown time next changes, for the
// idle frame loop, in HudDue.cpp.

#include <string>
#include <vector>

#include "hud/HudCounter.h"
#include "state/CGamePoolAgent.h"

class CastMemberImage;
class CGameTime;
class CGameTimerConfigFile;
class HudHost;

class CCommonGameTimer : public HudCounter, public CGamePoolAgent {
public:
    // Idle pacing: the next change of the shown time.
    unsigned int NextDueTime(unsigned int now) override;
    // The clock cues its controller with this code when the time is up.
    static constexpr int kTimeUpCue = 2;
    static constexpr int kRollStepMs = 60;
    static constexpr int kRollDelayMs = 550;
    static constexpr int kRollSteps = 6;

    CCommonGameTimer(HudHost* host, CGameTime* pool);
    ~CCommonGameTimer() override;

    // The pool's remaining time (ms), or 0 without a pool.
    int GetTimeRemained() const;
    // Redraws the digits from the remaining time; ends any roll.
    void UpdateText() override;
    // Counting starts afresh from the pool's time.
    void Start();
    void Stop();
    // Stops the counting while time is left.
    void Pause();
    // What a screen does to let a paused clock run again: only a stopped
    // clock restarts its frame-time base and runs.
    void Resume();
    // A time penalty: the effect, "AU_TIME_DEDUCTION" and the time drops at
    // once. Nothing while stopped, without a pool or without time left.
    void IncreaseElapsedTime(int seconds);
    // The count animation (nothing in the game starts it).
    void StartAnimation();
    // As Stop, then leaves the pool and lets every sprite it made go.
    void UnInitialize();

    // The text of a time: two digits of whole minutes and two of seconds;
    // 100 minutes or more show "9959", since the clock has four digits.
    static std::string TimeText(int ms);
    const std::vector<CastMemberImage*>& RedDigits() const { return redDigits; }

    // ---- CastMember ----
    void OnResume() override;
    void Animate(unsigned int now) override;

    // ---- CGamePoolAgent ----
    int GetElapsedMs() const override { return elapsedMs; }
    int GetSecondsTicked() const override { return secondsTicked; }
    void RestoreCount(int seconds, int elapsed) override
    {
        secondsTicked = seconds;
        elapsedMs = elapsed;
    }
    void StartLevelCount() override
    {
        elapsedMs = 0;
        currentText.clear();
        nextText.clear();
        previousText.clear();
    }
    void ClearPoolPointer() override { timePool = nullptr; }

    // ---- switches the screens, the storyline and the save file set ----
    int elapsedMs = 0;
    int secondsTicked = 0;
    bool stopped = true;
    bool running = true;
    bool resync = false;
    bool active = false;
    bool red = false;
    std::string currentText;
    std::string nextText;
    std::string previousText;

private:
    // Brings a digit list to n images of the sheet.
    void SizeDigits(std::vector<CastMemberImage*>& list, const std::string& key, size_t n);
    // One roll step of the normal digits.
    void RollStep();
    // The texts the digits roll by, for a time shown: that second's, the one
    // before and the one after.
    void RollTextsFor(int ms);
    // The time runs only while a search, jewel-board or match-3 screen is
    // current.
    bool OnTimedScreen();

    CGameTime* timePool; // not owned; null once the pool detached the clock
    bool rolling = false;
    int rollSteps = 0;
    unsigned int rollStart = 0;
    unsigned int lastRollStep = 0;
    bool jumped = false;
    CGameTimerConfigFile* config;            // owned
    std::vector<CastMemberImage*> redDigits; // owned, as the digits
};
