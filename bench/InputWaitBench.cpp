// What one sleep of the resting loop costs the main thread: the loop waits
// for its next frame or for the display connection to have input, and at
// rest every such wait runs out its time. Three ways of waiting 20 ms over a
// socket on which nothing arrives, taken in turn within each iteration and
// each timed on this thread's CPU clock: the game's wait (WaitReadable, an
// epoll set that keeps the socket between waits), a select() on the same
// socket (SelectReadable, what the wait was before), and a plain sleep
// (nanosleep, which the minimal program's SDL_Delay does and which wakes for
// no input). What each costs is the kernel's putting the thread to sleep,
// its timer and its waking; on a virtual machine that is tens of
// microseconds.

#include <benchmark/benchmark.h>

#include <sys/socket.h>
#include <unistd.h>

#include <ctime>

#include "platform/Platform.h"
#include "BenchRatio.h"

namespace {

const Uint32 kWaitMs = 20;

double ThreadMicroseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e6 + double(now.tv_nsec) * 1e-3;
}

void Sleep(Uint32 ms)
{
    timespec span = {static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
    nanosleep(&span, nullptr);
}

void BM_WaitsThatRunOut(benchmark::State& state)
{
    int pair[2];
    if (socketpair(AF_UNIX, SOCK_STREAM, 0, pair) != 0) {
        state.SkipWithError("no socket pair");
        return;
    }
    double wait = 0;
    double selected = 0;
    double slept = 0;
    for (auto _ : state) {
        const double start = ThreadMicroseconds();
        benchmark::DoNotOptimize(platform::WaitReadable(pair[0], kWaitMs));
        const double afterWait = ThreadMicroseconds();
        benchmark::DoNotOptimize(platform::SelectReadable(pair[0], kWaitMs));
        const double afterSelect = ThreadMicroseconds();
        Sleep(kWaitMs);
        const double end = ThreadMicroseconds();
        wait += afterWait - start;
        selected += afterSelect - afterWait;
        slept += end - afterSelect;
    }
    close(pair[0]);
    close(pair[1]);
    const double n = double(state.iterations());
    state.counters["wait_us"] = wait / n;
    state.counters["select_us"] = selected / n;
    state.counters["sleep_us"] = slept / n;
    state.counters["wait_to_select"] = selected > 0 ? wait / selected : 0;
    state.counters["wait_to_sleep"] = slept > 0 ? wait / slept : 0;
}
BENCHMARK(BM_WaitsThatRunOut)->Unit(benchmark::kMillisecond)->Iterations(200);

} // namespace

int main(int argc, char** argv)
{
    return benchratio::Main(
        argc, argv,
        {{"the game's wait / a select() on the same socket", "BM_WaitsThatRunOut", "wait_to_select",
          benchratio::kCounter},
         {"the game's wait / a plain sleep", "BM_WaitsThatRunOut", "wait_to_sleep", benchratio::kCounter}});
}
