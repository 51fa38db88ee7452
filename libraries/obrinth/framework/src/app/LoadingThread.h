#pragma once
// LoadingThread: the framework's background loader of resource sets. It is
// started at construction and sleeps until it is told to begin (at once when
// made with startNow), without waking in between; then it loads one set and
// ends:
//     mode 1        the menu resources (Framework::LoadMenuResources)
//     mode 2        the game resources (Framework::LoadGameResources)
//     mode 3        one image group, then a second one when given
//     100 and above another set (Framework::LoadOtherResources)
//     other modes   nothing (return value 0)
// The return value is the load's result (mode 3: 1, or 0 when the load
// failed); -1 after Kill.
//
// Kill ends a loader that was never started, or stops a mode-3 loader between
// two images; a loader inside the framework's resource hooks finishes that
// call first. Deleting a loader that was never started ends its wait.
//
// Ownership: the owner (the shell or the game controller) deletes it; the
// framework is its parent and is never owned. The framework's hooks and the
// image registry run on this thread and do their own locking.

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>

#include "app/Thread.h"

class Framework;

class LoadingThread : public Thread {
public:
    LoadingThread(Framework* framework, int mode, bool startNow, const std::string& group,
                  const std::string& group2 = std::string());
    ~LoadingThread() override;

    // The loader may begin; it does at once.
    virtual void StartLoading();
    virtual bool WasStarted();
    // Both also end a wait for the start signal at once.
    void Stop() override;
    void Kill() override;

    int OnExecute() override;
    // A (re)started body waits for the start signal afresh.
    void OnStart() override;

    // True while the body waits for the start signal: from then on it loads
    // nothing until StartLoading.
    bool WaitingForStart() const { return _waiting.load(); }

    int GetMode() const { return _mode; }
    const std::string& GetGroup() const { return _group; }
    const std::string& GetGroup2() const { return _group2; }

private:
    // Loads every image of the registry group that is not loaded yet, one at
    // a time, stopping early when cancelled; false when it cannot load.
    bool LoadImageGroup(const std::string& group);
    int LoadForMode();
    // Wakes the body's wait for the start signal; it then looks again at
    // the start, cancel and running flags.
    void WakeWaiter();
    // The load counts as background work (FrameWake) from the start signal
    // until the body ends, or the loader goes without having loaded.
    void CountWork();
    void EndWork();

    int _mode;
    std::string _group;
    std::string _group2; // only in mode 3
    // Leaves the processor to the main thread between two pictures; on a
    // driven clock (a replaced sleeper, read once by the owner's thread)
    // the frame loop waits for this load anyway.
    const bool _yieldBetweenImages;
    std::atomic<bool> _started{false};
    // Set by Stop, Kill and the destructor: the wait for the start ends
    // without loading, even before Kill's own cancel flag is raised.
    std::atomic<bool> _endWait{false};
    std::atomic<bool> _waiting{false};
    std::atomic<bool> _counted{false}; // counted as work in flight
    std::mutex _waitLock;              // guards the wait below
    std::condition_variable _wakeUp;   // signalled by WakeWaiter
};
