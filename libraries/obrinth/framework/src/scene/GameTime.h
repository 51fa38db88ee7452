#pragma once
// GameTime: the pausable millisecond clock of one animation manager, on top
// of SDL's tick count. The manager owns it and reads it once per frame; the
// framework stops and restarts it when the game pauses.
//
// Test-slow mode (game.cfg testslow n, a developer switch) makes every
// reading of any clock sleep 10n - 9 ms and advance a shared simulated tick
// count by exactly 1 ms, so the whole game runs many times slower.

#include <atomic>
#include <cstdint>
#include <functional>

class GameTime {
public:
    explicit GameTime(int testSlow = 0);
    virtual ~GameTime() = default;
    GameTime(const GameTime&) = delete;
    GameTime& operator=(const GameTime&) = delete;

    // Resumes a stopped clock; nothing when it runs.
    virtual void Start();
    // Freezes the clock at its current reading; nothing when stopped.
    virtual void Stop();
    virtual bool Stopped() const;
    // The game time in milliseconds; the SDL tick count for a new clock.
    virtual uint32_t Time();

    // Sets the process-wide test-slow factor (0 = off); a non-zero factor
    // restarts the simulated tick count from the SDL tick count.
    static void SetTestSlow(int factor);
    static int GetTestSlow() { return _testSlow; }

    // Test hooks: replace SDL's tick count and delay. An empty function
    // restores SDL's own.
    using TickSource = std::function<uint32_t()>;
    using Sleeper = std::function<void(uint32_t ms)>;
    static void SetTickSource(TickSource source);
    static void SetSleeper(Sleeper sleeper);
    // The tick count every clock measures against (a test's source when
    // installed), without advancing a simulated count.
    static uint32_t Ticks() { return CurrentTicks(); }
    // Waits through the installed sleeper (SDL_Delay unless a test replaced it).
    static void Sleep(uint32_t ms);
    // Whether a test replaced SDL's delay.
    static bool SleeperReplaced();

private:
    // The tick count this clock measures against: SDL's, or the simulated
    // one while test-slow mode is on.
    static uint32_t CurrentTicks();

    uint32_t _startTicks = 0;
    uint32_t _accumulated = 0;
    bool _running = true;

    // Shared by every clock. Clocks live on the main thread, but a loading
    // thread may construct objects that read them, so these stay atomic.
    static std::atomic<int> _testSlow;
    static std::atomic<uint32_t> _slowTime;
};
