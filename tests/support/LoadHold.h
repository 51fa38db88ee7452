#pragma once
// A switch that holds a loader's work back, so that a test can watch the
// caller wait for it. On a driven clock the frame loop waits for the work
// handed to a worker (FrameWake); a held loader does not count as work in
// flight while it waits, so that frames go on meanwhile, and the release
// counts it again before it may go on, so that the frames after the release
// wait for the rest of its load.

#include <condition_variable>
#include <mutex>

#include "scene/FrameWake.h"

namespace testsupport {

class LoadHold {
public:
    // Before the loader comes to Pass: it waits there until Release.
    void Hold()
    {
        std::lock_guard<std::mutex> lock(_lock);
        _held = true;
    }
    // Any thread; a no-op when nothing is held.
    void Release()
    {
        {
            std::lock_guard<std::mutex> lock(_lock);
            if (!_held)
                return;
            _held = false;
            if (_parked)
                FrameWake::WorkQueued();
            _parked = false;
        }
        _changed.notify_all();
    }
    // hold = true / false: Hold or Release.
    LoadHold& operator=(bool held)
    {
        if (held)
            Hold();
        else
            Release();
        return *this;
    }
    LoadHold() = default;
    LoadHold(const LoadHold&) = delete;
    bool Held()
    {
        std::lock_guard<std::mutex> lock(_lock);
        return _held;
    }
    // The loader's side, on its worker, inside its counted work: returns at
    // once, or once Release has been called.
    void Pass()
    {
        std::unique_lock<std::mutex> lock(_lock);
        if (!_held)
            return;
        _parked = true;
        FrameWake::WorkDone();
        _changed.wait(lock, [this] { return !_held; });
    }

private:
    std::mutex _lock;
    std::condition_variable _changed;
    bool _held = false;   // guarded by _lock
    bool _parked = false; // the loader waits in Pass; guarded by _lock
};

} // namespace testsupport
