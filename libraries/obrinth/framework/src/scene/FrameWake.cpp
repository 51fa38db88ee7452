/*
 * Guards a remembered wake and a count of running work with one mutex. Sleep uses up the wake,
 * while WaitForWork only reads the count. Both wait on the same signal, so a notify reaches all
 * waiters and each tests its own condition again.
 */
#include "scene/FrameWake.h"

#include <chrono>
#include <thread>

bool FrameWake::_woken = false;
int FrameWake::_work = 0;

// Built on first use, so it is ready even for a call during static initialisation.
std::mutex& FrameWake::Mutex()
{
    static std::mutex mutex;
    return mutex;
}

std::condition_variable& FrameWake::Signal()
{
    static std::condition_variable signal;
    return signal;
}

void FrameWake::Wake()
{
    {
        std::lock_guard<std::mutex> lock(Mutex());
        _woken = true;
    }
    Signal().notify_all();
}

bool FrameWake::Sleep(uint32_t leastMs, uint32_t mostMs)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    const Clock::time_point soonest = start + std::chrono::milliseconds(leastMs);
    // A mostMs below leastMs is raised to it: Sleep(5, 3) waits up to 5 ms.
    const Clock::time_point latest = start + std::chrono::milliseconds(mostMs > leastMs ? mostMs : leastMs);
    bool woken = false;
    {
        std::unique_lock<std::mutex> lock(Mutex());
        // The flag is tested before waiting, so an earlier wake returns at once; a spurious wakeup
        // keeps waiting.
        woken = Signal().wait_until(lock, latest, [] { return _woken; });
        _woken = false;
    }
    // Woken early: the least part of the sleep is still kept, so that the
    // loop always leaves the processor to the other threads for a moment.
    if (Clock::now() < soonest)
        std::this_thread::sleep_until(soonest);
    return woken;
}

void FrameWake::Clear()
{
    std::lock_guard<std::mutex> lock(Mutex());
    _woken = false;
}

bool FrameWake::Pending()
{
    std::lock_guard<std::mutex> lock(Mutex());
    return _woken;
}

void FrameWake::WorkQueued()
{
    std::lock_guard<std::mutex> lock(Mutex());
    ++_work;
}

void FrameWake::WorkDone()
{
    {
        std::lock_guard<std::mutex> lock(Mutex());
        // A surplus call stops at 0, since a negative count would never meet WaitForWork's test
        // for exactly 0.
        if (_work > 0)
            --_work;
    }
    Signal().notify_all();
}

int FrameWake::WorkInFlight()
{
    std::lock_guard<std::mutex> lock(Mutex());
    return _work;
}

bool FrameWake::WaitForWork(uint32_t capMs)
{
    std::unique_lock<std::mutex> lock(Mutex());
    return Signal().wait_for(lock, std::chrono::milliseconds(capMs), [] { return _work == 0; });
}
