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
//
// It also counts the background work in flight (a loader that was told to
// begin and has not ended). Where a test drives the clock, the frame loop
// waits for that count to reach zero before the next frame, so that work
// handed to a worker ends within one frame of driven time, however slow the
// machine: the driven clock never runs ahead of it. The shipped program on
// the real clock never waits for it.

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

    // Any thread: one more piece of background work is under way. Counted
    // by whoever hands the work over, before the worker may begin, so that
    // a frame in between already sees it.
    static void WorkQueued();
    // Any thread, once for each WorkQueued: that work has ended (or will
    // never run).
    static void WorkDone();
    // Pieces of background work under way.
    static int WorkInFlight();
    // Waits until no background work is under way, at most capMs of real
    // time; false when the cap ended the wait.
    static bool WaitForWork(uint32_t capMs);

private:
    static std::mutex& Mutex();
    static std::condition_variable& Signal();
    static bool _woken; // guarded by Mutex()
    static int _work;   // guarded by Mutex()
};
