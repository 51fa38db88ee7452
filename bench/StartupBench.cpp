// The program's launch to its first picture, measured from outside: the
// game's own executable is started as a player starts it (a new process:
// SDL's start, the settings, the framework's and the game's start-up, the
// splash) and the clock stops at its first push that shows anything but
// black; beside it a minimal SDL 1.2 program starts, decodes the same
// picture (the splash's stage) with SDL_image and pushes it once. A counting
// shim preloaded into both processes (startup/PushShim.cpp) notes the moment
// of that push, how many black pushes came before it, and ends the process.
// Both run in the resources folder with the dummy drivers and one scratch
// user folder, which a first, unmeasured launch of the game fills as any
// earlier run would have. The ratio is of wall-clock time (a start is a
// wait, partly spent outside the process: loading, the display), medians of
// repeated launches, the two kinds interleaved.

#include <benchmark/benchmark.h>

#include <signal.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "BenchRatio.h"

extern char** environ;

namespace {

// One launch as the shim saw it.
struct Launch {
    bool ok = false;
    double seconds = 0;   // from the spawn to the first picture
    double firstPush = 0; // from the spawn to the first push of any kind
    int blackPushes = 0;
    int width = 0;
    int height = 0;
    int bits = 0;
};

long long NowNs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

struct StartWorld {
    std::string userFolder;
    std::string report;
    std::string splashPicture; // relative to the resources folder
    Launch game;               // the unmeasured first launch
};

// The splash's stage picture: [main] background of the splash animation.
std::string SplashPicture()
{
    std::ifstream file(std::string(ZELMORA_RESOURCES_DIR) + "/cfg/splashanim.cfg");
    std::string line;
    bool inMain = false;
    while (std::getline(file, line)) {
        if (!line.empty() && line[0] == '[')
            inMain = line.compare(0, 6, "[main]") == 0;
        else if (inMain && line.compare(0, 11, "background=") == 0)
            return line.substr(11);
    }
    return "";
}

Launch Run(const std::vector<std::string>& args, const StartWorld& world)
{
    Launch launch;
    std::remove(world.report.c_str());
    std::vector<std::string> settings = {
        "SDL_VIDEODRIVER=dummy",           "SDL_AUDIODRIVER=dummy",
        "HOME=" + world.userFolder,        "XDG_DATA_HOME=" + world.userFolder + "/share",
        "PUSHSHIM_REPORT=" + world.report, std::string("LD_PRELOAD=") + ZELMORA_PUSH_SHIM,
    };
    std::vector<char*> env;
    for (std::string& s : settings)
        env.push_back(&s[0]);
    for (char** e = environ; *e; ++e) {
        const char* name = *e;
        bool replaced = false;
        for (const std::string& s : settings)
            replaced = replaced || std::strncmp(name, s.c_str(), s.find('=') + 1) == 0;
        if (!replaced)
            env.push_back(*e);
    }
    env.push_back(nullptr);
    std::vector<std::string> argCopy = args;
    std::vector<char*> argv;
    for (std::string& a : argCopy)
        argv.push_back(&a[0]);
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    const long long start = NowNs();
    pid_t child = 0;
    const int failed = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0)
        return launch;
    // A program that never shows a picture is stopped after 30 s.
    int status = 0;
    for (int waited = 0; waitpid(child, &status, WNOHANG) == 0; ++waited) {
        if (waited > 30000) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            return launch;
        }
        usleep(1000);
    }
    std::ifstream report(world.report);
    std::string line;
    if (!std::getline(report, line))
        return launch;
    long long shown = 0;
    long long first = 0;
    if (std::sscanf(line.c_str(), "shown=%lld first=%lld black=%d size=%dx%dx%d", &shown, &first,
                    &launch.blackPushes, &launch.width, &launch.height, &launch.bits) != 6)
        return launch;
    launch.seconds = double(shown - start) * 1e-9;
    launch.firstPush = double(first - start) * 1e-9;
    launch.ok = true;
    return launch;
}

const StartWorld& World()
{
    static StartWorld world = [] {
        StartWorld made;
        char pattern[] = "/tmp/startbenchXXXXXX";
        if (const char* folder = mkdtemp(pattern))
            made.userFolder = folder;
        made.report = made.userFolder + "/push-report";
        made.splashPicture = SplashPicture();
        // The launches run where the game makes its working directory.
        if (chdir(ZELMORA_RESOURCES_DIR) == 0 && !made.userFolder.empty())
            made.game = Run({ZELMORA_GAME_BINARY}, made);
        return made;
    }();
    return world;
}

void BM_GameLaunchToSplash(benchmark::State& state)
{
    const StartWorld& world = World();
    if (!world.game.ok) {
        state.SkipWithError("the game showed no picture");
        return;
    }
    Launch launch;
    for (auto _ : state) {
        // The launch before ended at its first picture, not through the
        // orderly exit that takes the crash marker away: without this each
        // start would keep the last one's log as a crash's.
        std::remove((world.userFolder + "/share/Kolv/zelmora/crash.txt").c_str());
        launch = Run({ZELMORA_GAME_BINARY}, world);
        if (!launch.ok) {
            state.SkipWithError("the game showed no picture");
            return;
        }
        state.SetIterationTime(launch.seconds);
    }
    // Pushes of a black screen before the splash are frames a player waits
    // through: there should be none.
    state.counters["black_pushes"] = launch.blackPushes;
    state.counters["first_push_ms"] = launch.firstPush * 1000.0;
}
BENCHMARK(BM_GameLaunchToSplash)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

void BM_MinimalLaunchToSplash(benchmark::State& state)
{
    const StartWorld& world = World();
    if (!world.game.ok || world.splashPicture.empty()) {
        state.SkipWithError("no splash picture to show");
        return;
    }
    // The game's own screen: the same size and depth.
    const std::vector<std::string> args = {ZELMORA_MINIMAL_SPLASH, std::to_string(world.game.width),
                                           std::to_string(world.game.height), std::to_string(world.game.bits),
                                           world.splashPicture};
    for (auto _ : state) {
        const Launch launch = Run(args, world);
        if (!launch.ok) {
            state.SkipWithError("the minimal program showed no picture");
            return;
        }
        state.SetIterationTime(launch.seconds);
    }
}
BENCHMARK(BM_MinimalLaunchToSplash)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    // One launch is one sample, and a shared machine scatters them: ten of
    // each, their medians set side by side.
    return benchratio::MainRepeated(
        argc, argv, 10,
        {{"game launch to its splash / minimal program to the same picture", "BM_GameLaunchToSplash",
          "BM_MinimalLaunchToSplash", benchratio::kRealTime, "at most 1.5x"}});
}
