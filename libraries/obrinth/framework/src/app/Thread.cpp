#include "app/Thread.h"

#include <atomic>
#include <system_error>

#include "platform/Platform.h"

namespace {

// Bodies running now, over every thread object.
std::atomic<int> s_runningBodies{0};

} // namespace

Thread::Thread() : MessageHandler()
{
    SetName("Thread");
}

Thread::Thread(MessageHandler* parent) : MessageHandler(parent)
{
    SetName("Thread");
}

Thread::~Thread()
{
    // A derived notification can no longer be reached here: only our own.
    if (_running.exchange(false))
        Thread::OnStop();
    WaitForThread();
}

void Thread::OnStart() {}
void Thread::OnStop() {}
void Thread::OnPause() {}
void Thread::OnResume() {}

SDL_Thread* Thread::GetThread()
{
    return _thread;
}
Uint32 Thread::GetThreadID()
{
    return _threadId.load();
}

int Thread::ThreadFunction(void* data)
{
    Thread* self = static_cast<Thread*>(data);
    // Stored by the body too, so that a body that kills or deletes its own
    // object at once already knows it is that thread.
    self->_threadId.store(SDL_ThreadID());
    s_runningBodies.fetch_add(1);
    int result = self->OnExecute();
    self->_returnValue.store(result);
    if (self->IsRunning())
        self->Stop();
    // The last worker to end hands back what the workers freed meanwhile (a
    // decoder's buffers, pictures dropped on the way), off the main thread.
    if (s_runningBodies.fetch_sub(1) == 1)
        platform::ReleaseFreeMemory();
    return result;
}

void Thread::Start()
{
    if (_running.load())
        return;
    // A body that ran before is waited for, so that one object never has two
    // bodies at once and no finished thread is left unjoined.
    WaitForThread();
    _cancel.store(false);
    _running.store(true);
    _returnValue.store(0);
    OnStart();
    if (_quickStart) {
        try {
            _quickThread = std::thread(&Thread::ThreadFunction, this);
        } catch (const std::system_error& failure) {
            _running.store(false);
            DebugOut(-1, "cannot start a thread: %s", failure.what());
            return;
        }
        // The body stores the same id when it begins; SDL's id of a thread
        // is its system handle.
        _threadId.store(Uint32(size_t(_quickThread.native_handle())));
        return;
    }
    _thread = SDL_CreateThread(&Thread::ThreadFunction, this);
    if (!_thread) {
        _running.store(false);
        DebugOut(-1, "cannot start a thread: %s", SDL_GetError());
        return;
    }
    _threadId.store(SDL_GetThreadID(_thread));
}

void Thread::Stop()
{
    _running.store(false);
    OnStop();
}

void Thread::Pause()
{
    _paused.store(true);
    OnPause();
}

void Thread::Resume()
{
    _paused.store(false);
    OnResume();
}

bool Thread::IsPaused()
{
    return _paused.load();
}
bool Thread::IsRunning()
{
    return _running.load();
}

void Thread::Kill()
{
    if (_thread || _quickThread.joinable()) {
        _cancel.store(true);
        WaitForThread();
        _returnValue.store(-1);
    }
    Stop();
}

int Thread::GetReturnValue()
{
    return _returnValue.load();
}

int Thread::OnExecute()
{
    _returnValue.store(0);
    return 0;
}

void Thread::WaitForThread()
{
    if (!_thread && !_quickThread.joinable())
        return;
    // A body that deletes or kills its own object cannot wait for itself;
    // SDL then keeps the finished thread's record, and a system thread is
    // let go to end by itself.
    if (SDL_ThreadID() == _threadId.load()) {
        _cancel.store(true);
        _thread = nullptr;
        if (_quickThread.joinable())
            _quickThread.detach();
        _threadId.store(0);
        return;
    }
    if (_thread)
        SDL_WaitThread(_thread, nullptr);
    if (_quickThread.joinable())
        _quickThread.join();
    _thread = nullptr;
    _threadId.store(0);
}
