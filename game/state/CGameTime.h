#pragma once
// The time pool: the remaining game time of the level. The base (what the
// save file keeps, set per level by the storyline and by the board screens)
// less the milliseconds that the live clocks have counted is what the HUD
// shows. The pool does not clamp its base; only the time it reports stops at
// 0.
//
// The game state owns the pool. The pool does not own its clocks: see
// CGamePoolAgent for who detaches whom.

#include <vector>

class CGamePoolAgent;

class CGameTime {
public:
    CGameTime() = default;
    // Detaches every registered clock.
    virtual ~CGameTime();
    CGameTime(const CGameTime&) = delete;
    CGameTime& operator=(const CGameTime&) = delete;

    void Reset() { baseTime = 0; }
    void SetBaseTime(int ms) { baseTime = ms; }
    int GetBaseTime() const { return baseTime; }
    // Lowers the base, unclamped; returns the new base.
    int DecreaseBaseTime(int ms);

    // 1 when registered; 0 for null or a clock already registered.
    int AddTimer(CGamePoolAgent* timer);
    // The clock's index, or -1.
    int FindTimer(const CGamePoolAgent* timer) const;
    // 1 when it was registered: it is detached and forgotten; else 0.
    int RemoveTimer(CGamePoolAgent* timer);
    int NumTimers() const { return int(timers.size()); }
    // The registered clock at the index, or null.
    CGamePoolAgent* GetTimer(int index) const;

    // The base less every clock's elapsed milliseconds; 0 when that is 0 or
    // less.
    int GetTime() const;
    // The sum of the clocks' seconds ticked; the base is not involved.
    int GetTotalGameTime() const;

private:
    int baseTime = 0;                    // milliseconds
    std::vector<CGamePoolAgent*> timers; // not owned; each clock removes itself before it dies
};
