#pragma once
// FrameWake: lets a worker thread cut the frame loop's pacing sleep short.
// The loop sleeps between frames; a worker that has just queued a result for
// the main thread (a loaded picture) calls Wake(), and the loop's current
// sleep, or else its next one, ends after its least part instead of running
// to the end of the frame. The result is then taken in the very next frame
// rather than one frame later.
//
// A wake is remembered until a sleep uses it; several wakes before a sleep
// count as one. Wake() may be called from any thread; Sleep() is the frame
// loop's, on the main thread.

#include <condition_variable>
#include <cstdint>
#include <mutex>

class FrameWake {
public:
    // Any thread: ends the current pacing sleep, or the next one.
    static void Wake();
    // Sleeps at least leastMs and at most mostMs milliseconds: less than
    // mostMs only when a wake arrives (before the sleep or during it).
    // True when a wake cut the sleep short.
    static bool Sleep(uint32_t leastMs, uint32_t mostMs);
    // Forgets a wake that no sleep has used yet.
    static void Clear();
    // True when a wake waits for the next sleep.
    static bool Pending();

private:
    static std::mutex& Mutex();
    static std::condition_variable& Signal();
    static bool _woken; // guarded by Mutex()
};
