#pragma once
// Thread: one SDL thread wrapped in an object. Start runs OnExecute on a new
// thread; the owner and the body share a running flag, a paused flag and the
// body's return value. The web requests, the loading threads and the prop
// loaders of the game derive from it.
//
// Ending a thread is cooperative: SDL_KillThread cancels asynchronously and
// can leave the log mutex, the video mutex or malloc locked, so Kill only
// raises a cancel flag and then waits for the body to return. A body that may
// have to stop early checks CancelRequested() (or IsRunning()) at safe points.
//
// Ownership: the owner deletes the object; deleting it waits for the thread
// to end. A derived class whose body reads the derived part's members calls
// WaitForThread() in its own destructor, so that the body never runs on a
// half-destroyed object. The parent (a MessageHandler) is never owned.
//
// The flags are atomics: the body polls them while the owner writes them.
//
// SDL's thread creation returns only once the new thread has begun to run,
// which on a busy machine costs a scheduling round trip per thread. A class
// that starts many threads at once (the prop loaders of a search scene)
// calls StartWithoutWaiting(true) before Start: its bodies then run on plain
// system threads, created without that wait. Such a thread has no SDL record
// (GetThread() stays null); its id, flags, Kill and the waiting destructor
// work as for any other.

#include <SDL.h>
#include <SDL_thread.h>

#include <atomic>
#include <thread>

#include "app/MessageHandler.h"

class Thread : public MessageHandler {
public:
    Thread();
    explicit Thread(MessageHandler* parent);
    ~Thread() override;

    // Notifications; empty here. OnStart runs on the owner's thread before
    // the body starts; OnStop on whichever thread stops the object.
    virtual void OnStart();
    virtual void OnStop();
    virtual void OnPause();
    virtual void OnResume();

    // The SDL thread and its id; null and 0 before Start and after Kill.
    virtual SDL_Thread* GetThread();
    virtual Uint32 GetThreadID();

    // Starts the body on a new thread; does nothing while running. The body
    // of an earlier Start is waited for first, so one object never has two.
    virtual void Start();
    // Clears the running flag, then OnStop(); the body is expected to end
    // when it sees IsRunning() false.
    virtual void Stop();
    virtual void Pause();
    virtual void Resume();
    virtual bool IsPaused();
    virtual bool IsRunning();
    // Asks the body to end, waits for it, forgets the thread and sets the
    // return value to -1; then Stop() in any case.
    virtual void Kill();
    virtual int GetReturnValue();
    // The body; runs on the new thread. This one returns 0.
    virtual int OnExecute();

protected:
    // Whether Kill (or a destructor) asked the body to end.
    bool CancelRequested() const { return _cancel.load(); }
    // Waits until the body has returned; safe to call more than once.
    void WaitForThread();
    void SetReturnValue(int value) { _returnValue.store(value); }
    // Clears the running flag without OnStop(), as a body that ends on its
    // own may do.
    void ClearRunning() { _running.store(false); }
    // Whether the next Start creates a system thread without waiting for it
    // to begin (see above); takes effect at the next Start.
    void StartWithoutWaiting(bool quick) { _quickStart = quick; }

private:
    static int ThreadFunction(void* data);

    SDL_Thread* _thread = nullptr; // owned; waited for before it is forgotten
    std::thread _quickThread;      // the body's thread after a quick start; joined before it is forgotten
    bool _quickStart = false;
    std::atomic<Uint32> _threadId{0};
    std::atomic<bool> _paused{false};
    std::atomic<bool> _running{false};
    std::atomic<bool> _cancel{false};
    std::atomic<int> _returnValue{0};
};
