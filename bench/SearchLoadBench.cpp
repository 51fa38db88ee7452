// The demo search's load: from the activation of BaseCamp set 1 until the
// last prop has its picture installed (the props' workers decode their JPEG
// 2000 pictures in parallel and the frames install them), next to one plain
// decode of the same pictures from memory, one after another on one thread,
// in the same run. The load ends at the moment the screen requests its play
// state (state 17); the screen then waits a fixed 100 ms before play, a
// design delay, and the frame that installed the last picture goes on to
// paint and to sleep until the next frame is due: neither is loading work,
// and both are left out. Wall-clock time is compared, since the load's work
// happens on the worker threads.

#include <benchmark/benchmark.h>

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "BenchGameStart.h"
#include "app/Application.h"
#include "controller/TheGame.h"
#include "controller/TheScript.h"
#include "foundation/File.h"
#include "media/ImageResources.h"
#include "platform/Platform.h"
#include "screens/search/CSearchScreen.h"
#include "screens/search/CSearchScreenProp.h"
#include "shell/AppScript.h"

namespace {

using Clock = std::chrono::steady_clock;

// The screen, noting when its last loading prop reports in.
class TimedSearchScreen : public CSearchScreen {
public:
    explicit TimedSearchScreen(TheScript* owner) : CSearchScreen(owner) {}
    void PropLoadFinish(CSearchScreenProp* prop) override
    {
        CSearchScreen::PropLoadFinish(prop);
        if (propsLoading.empty())
            loaded = Clock::now();
    }
    Clock::time_point loaded;
};

struct SearchWorld {
    TheGame* game = nullptr;
    TimedSearchScreen* screen = nullptr;
    std::vector<std::vector<unsigned char>> pictures; // the props' files, read once
};

// Frames of the game until done holds; false after a minute.
bool RunUntil(TheGame* game, const std::function<bool()>& done)
{
    const Uint32 start = SDL_GetTicks();
    while (!done()) {
        if (SDL_GetTicks() - start > 60000)
            return false;
        Application::RunPass(game);
        SDL_Delay(1);
    }
    return true;
}

SearchWorld& World()
{
    static SearchWorld world = [] {
        SearchWorld made;
        made.game = benchgame::StartHeadlessGame("/tmp/searchbench");
        if (!made.game)
            return made;
        TheScript* script = dynamic_cast<TheScript*>(made.game->GetScript());
        if (!script)
            return made;
        // Into a game, so that the game scene (where the screen lives) is the
        // one the frames animate, with the game's resources loaded.
        const benchgame::RunUntil runUntil = [&](const std::function<bool()>& done, Uint32) {
            return RunUntil(made.game, done);
        };
        if (!benchgame::PlayFromMenu(script, runUntil))
            return made;
        ImageResources::Load("searchscreen");
        made.screen = new TimedSearchScreen(script);
        made.screen->PreLoadSearchScreenElements("BaseCamp", 1, false);
        made.screen->LoadImageResources();
        made.screen->LoadSearchScreenElements("BaseCamp", 1, false, true);
        for (CSearchScreenProp* prop : made.screen->props) {
            const std::string path = prop->GetImagePath().substr(6);
            unsigned char* bytes = nullptr;
            size_t length = 0;
            if (File::LoadEncryptedFile(path, &bytes, &length)) {
                made.pictures.emplace_back(bytes, bytes + length);
                delete[] bytes;
            }
        }
        return made;
    }();
    return world;
}

void BM_SearchLoad(benchmark::State& state)
{
    SearchWorld& world = World();
    if (!world.screen) {
        state.SkipWithError("no game");
        return;
    }
    TimedSearchScreen* screen = world.screen;
    for (auto _ : state) {
        screen->ChangeState(CSearchScreen::kStateStart);
        const Clock::time_point start = Clock::now();
        screen->loaded = start;
        screen->ActivateScreen(true);
        // The game's frames run the screen (its hosted scene installs the
        // pictures); a load that never ends stops the run after 20 s.
        while (!screen->propsLoading.empty() && Clock::now() - start < std::chrono::seconds(20))
            world.game->DoIt();
        if (!screen->propsLoading.empty()) {
            state.SkipWithError("the load did not end");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(screen->loaded - start).count());
        screen->ActivateScreen(false);
    }
}
BENCHMARK(BM_SearchLoad)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_DecodeSearchPictures(benchmark::State& state)
{
    SearchWorld& world = World();
    if (world.pictures.empty()) {
        state.SkipWithError("no pictures");
        return;
    }
    for (auto _ : state) {
        for (const std::vector<unsigned char>& picture : world.pictures) {
            std::string error;
            SDL_Surface* surface = platform::DecodeJpeg2000(picture.data(), picture.size(), error);
            benchmark::DoNotOptimize(surface);
            SDL_FreeSurface(surface);
        }
    }
}
BENCHMARK(BM_DecodeSearchPictures)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

// The console table, then the ratio of real time per iteration: of the
// medians when the benchmarks are repeated (--benchmark_repetitions), since
// on a shared machine single runs wander with the neighbours' load.
class RealTimeRatio : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            const std::string name = run.run_name.function_name;
            if (run.run_type == Run::RT_Iteration && run.iterations > 0 && medians.count(name) == 0)
                times[name] = run.GetAdjustedRealTime();
            else if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                medians[name] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    double Time(const std::string& name) const
    {
        auto median = medians.find(name);
        if (median != medians.end())
            return median->second;
        auto time = times.find(name);
        return time != times.end() ? time->second : 0.0;
    }
    std::map<std::string, double> times;   // the last run of each benchmark
    std::map<std::string, double> medians; // when repeated
};

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RealTimeRatio reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double load = reporter.Time("BM_SearchLoad");
    const double decode = reporter.Time("BM_DecodeSearchPictures");
    if (decode > 0)
        std::printf("search load / decode of its pictures: %.2fx (aim: at most 1.2x)%s\n", load / decode,
                    reporter.medians.empty() ? "" : ", medians of the repetitions");
    benchmark::Shutdown();
    return 0;
}
