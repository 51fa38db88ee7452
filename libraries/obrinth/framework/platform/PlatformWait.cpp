// Waiting for input with a time limit: the idle frame loop sleeps until its
// next scheduled frame or the first event, whichever comes first. After a
// wait that saw nothing, the next pass takes its events without reading the
// display again.
#include "platform/Platform.h"

#include <SDL_syswm.h>

#include <sys/epoll.h>
#include <sys/select.h>

#include <cerrno>

#include <utility>

namespace platform {

namespace {

// The last WaitForInput ran out its time and found nothing: no queued event,
// nothing on the display connection, no key held. Main thread only.
bool g_quietWait = false;
// When the display was last read (SDL ticks).
Uint32 g_lastPump = 0;

EventPump& PumpHook()
{
    static EventPump pump;
    return pump;
}

void Pump()
{
    const EventPump& pump = PumpHook();
    if (pump)
        pump();
    else
        SDL_PumpEvents();
    g_lastPump = SDL_GetTicks();
}

// The display connection, or null (no X11 window).
Display* DisplayConnection()
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWMInfo(&info) <= 0 || info.subsystem != SDL_SYSWM_X11)
        return nullptr;
    return info.info.x11.display;
}

// True while a key that SDL repeats is down: SDL makes those repeats itself
// when the events are read, not the display.
bool RepeatingKeyHeld()
{
    int delay = 0;
    int interval = 0;
    SDL_GetKeyRepeat(&delay, &interval);
    if (delay <= 0)
        return false;
    int count = 0;
    const Uint8* keys = SDL_GetKeyState(&count);
    if (!keys)
        return false;
    for (int key = 0; key < count; ++key) {
        // Lock and modifier keys never repeat.
        if (key >= SDLK_NUMLOCK && key <= SDLK_COMPOSE)
            continue;
        if (keys[key])
            return true;
    }
    return false;
}

// The epoll set WaitReadable waits on, made at the first wait; -1 when it
// cannot be made, and then every wait is a select().
int g_waitSet = -2;
// The descriptor the set holds, or -1.
int g_waitFd = -1;

// Puts fd in the set in place of any other descriptor. False when the set
// cannot hold it.
bool HoldInWaitSet(int fd)
{
    if (g_waitSet == -2)
        g_waitSet = epoll_create1(EPOLL_CLOEXEC);
    if (g_waitSet < 0)
        return false;
    epoll_event wanted = {};
    wanted.events = EPOLLIN;
    wanted.data.fd = fd;
    if (fd != g_waitFd && g_waitFd >= 0) {
        // Still open, the old one would end waits meant for the new one.
        epoll_ctl(g_waitSet, EPOLL_CTL_DEL, g_waitFd, nullptr);
        g_waitFd = -1;
    }
    // The set lets a descriptor go when its file is closed, even where the
    // number has since gone to another file: then it is not in the set.
    if (epoll_ctl(g_waitSet, EPOLL_CTL_MOD, fd, &wanted) == 0 ||
        (errno == ENOENT && epoll_ctl(g_waitSet, EPOLL_CTL_ADD, fd, &wanted) == 0)) {
        g_waitFd = fd;
        return true;
    }
    g_waitFd = -1;
    return false;
}

} // namespace

int WaitReadable(int fd, Uint32 ms)
{
    if (HoldInWaitSet(fd)) {
        epoll_event ready;
        const int timeout = ms > 0x7FFFFFFFu ? 0x7FFFFFFF : static_cast<int>(ms);
        const int found = epoll_wait(g_waitSet, &ready, 1, timeout);
        return found > 0 ? 1 : found;
    }
    return SelectReadable(fd, ms);
}

int SelectReadable(int fd, Uint32 ms)
{
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(fd, &readable);
    timeval limit;
    limit.tv_sec = static_cast<time_t>(ms / 1000);
    limit.tv_usec = static_cast<suseconds_t>((ms % 1000) * 1000);
    const int found = select(fd + 1, &readable, nullptr, nullptr, &limit);
    return found > 0 ? 1 : found;
}

Uint32 InputWaitLimit(Uint32 ms)
{
    return RepeatingKeyHeld() && ms > kHeldKeyWaitMs ? kHeldKeyWaitMs : ms;
}

bool WaitForInput(Uint32 ms)
{
    g_quietWait = false;
    SDL_Event event;
    if (SDL_PeepEvents(&event, 1, SDL_PEEKEVENT, SDL_ALLEVENTS) > 0)
        return true;
    Display* display = DisplayConnection();
    // Events the display library has read already (while a frame was being
    // pushed) would not show on the socket.
    if (display && QLength(display) > 0)
        return true;
    ms = InputWaitLimit(ms);
    if (ms == 0)
        return false;
    if (!display) {
        SDL_Delay(ms);
        g_quietWait = !RepeatingKeyHeld();
        return false;
    }
    // A signal (the quit request of Ctrl+C) ends the wait early too.
    const int ready = WaitReadable(ConnectionNumber(display), ms);
    g_quietWait = ready == 0 && !RepeatingKeyHeld();
    return ready > 0;
}

int PollEvent(SDL_Event* event)
{
    if (g_quietWait && SDL_GetTicks() - g_lastPump < kMaxUnreadMs) {
        // Only what the program queued itself since the wait.
        if (SDL_PeepEvents(event, 1, SDL_GETEVENT, SDL_ALLEVENTS) > 0)
            return 1;
        g_quietWait = false;
        return 0;
    }
    g_quietWait = false;
    Pump();
    return SDL_PeepEvents(event, 1, SDL_GETEVENT, SDL_ALLEVENTS) > 0 ? 1 : 0;
}

EventPump SetEventPump(EventPump pump)
{
    EventPump previous = std::move(PumpHook());
    PumpHook() = std::move(pump);
    return previous;
}

} // namespace platform
