// Waiting for input with a time limit: the idle frame loop sleeps until its
// next scheduled frame or the first event, whichever comes first.
#include "platform/Platform.h"

#include <SDL_syswm.h>

#include <sys/select.h>

namespace platform {

namespace {

// The display connection, or null (no X11 window).
Display* DisplayConnection()
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWMInfo(&info) <= 0 || info.subsystem != SDL_SYSWM_X11)
        return nullptr;
    return info.info.x11.display;
}

} // namespace

bool WaitForInput(Uint32 ms)
{
    SDL_Event event;
    if (SDL_PeepEvents(&event, 1, SDL_PEEKEVENT, SDL_ALLEVENTS) > 0)
        return true;
    Display* display = DisplayConnection();
    // Events the display library has read already (while a frame was being
    // pushed) would not show on the socket.
    if (display && QLength(display) > 0)
        return true;
    if (ms == 0)
        return false;
    if (!display) {
        SDL_Delay(ms);
        return false;
    }
    const int fd = ConnectionNumber(display);
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(fd, &readable);
    timeval limit;
    limit.tv_sec = static_cast<time_t>(ms / 1000);
    limit.tv_usec = static_cast<suseconds_t>((ms % 1000) * 1000);
    // A signal (the quit request of Ctrl+C) ends the wait early too.
    return select(fd + 1, &readable, nullptr, nullptr, &limit) > 0;
}

} // namespace platform
