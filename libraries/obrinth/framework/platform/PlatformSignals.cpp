// The quit signals: their handler stores the signal's number and nothing
// else, the only kind of work a handler may do while the main thread can be
// anywhere (inside the event queue's lock, inside malloc).
#include "platform/Platform.h"

#include <csignal>

namespace platform {

namespace {

volatile std::sig_atomic_t g_quitSignal = 0;

extern "C" void RecordQuitSignal(int signal)
{
    g_quitSignal = signal;
}

} // namespace

void CatchQuitSignals()
{
    struct sigaction action = {};
    action.sa_handler = RecordQuitSignal;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: the idle wait for input ends at once, and the next
    // pass of the loop sees the request.
    action.sa_flags = 0;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

int TakeQuitSignal()
{
    const int signal = g_quitSignal;
    g_quitSignal = 0;
    return signal;
}

} // namespace platform
