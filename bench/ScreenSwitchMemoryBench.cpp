// Resident memory across screen switches: a game entered from the menu goes
// through 20 switches (map, journal, the searches of the first level and
// back, each arriving under the loading splash and played for a moment),
// and the resident set after the last switch is set against the one after
// the first. Each screen keeps what it built for its next visit and the
// searches stay cached, so a first round that shows every screen once comes
// before the 20: after it the resident set should stay flat, and growth is
// what the switches themselves keep.

#include <benchmark/benchmark.h>

#include <SDL.h>

#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>

#include "BenchGameStart.h"
#include "ResidentMemory.h"
#include "app/Application.h"
#include "controller/MyFadeOutCastMemberImage.h"
#include "controller/TheGame.h"
#include "controller/TheScript.h"
#include "shell/AppScript.h"

namespace {

struct SwitchWorld {
    TheGame* game = nullptr;
    TheScript* script = nullptr;
    bool ready = false;

    // Frames of the game until done holds or ms of real time pass.
    bool RunUntil(const std::function<bool()>& done, Uint32 ms)
    {
        const Uint32 start = SDL_GetTicks();
        while (!done()) {
            if (SDL_GetTicks() - start > ms)
                return false;
            Application::RunPass(game);
            SDL_Delay(1);
        }
        return true;
    }
    // The switch has arrived and the splash is gone, then half a second of play.
    bool Settle(int screen)
    {
        const bool arrived = RunUntil(
            [&] {
                return script->CurrentScreen == screen && script->GetNextState() == -1 &&
                       !(script->loadingSplash && script->loadingSplash->IsVisible());
            },
            20000);
        const Uint32 start = SDL_GetTicks();
        RunUntil([&] { return SDL_GetTicks() - start > 500; }, 1000);
        return arrived;
    }
};

SwitchWorld& World()
{
    static SwitchWorld world = [] {
        SwitchWorld made;
        made.game = benchgame::StartHeadlessGame("/tmp/switchbench");
        if (!made.game)
            return made;
        made.script = dynamic_cast<TheScript*>(made.game->GetScript());
        if (!made.script)
            return made;
        made.ready = benchgame::PlayFromMenu(made.script, [&](const std::function<bool()>& done, Uint32 ms) {
            return made.RunUntil(done, ms);
        });
        return made;
    }();
    return world;
}

void BM_TwentyScreenSwitches(benchmark::State& state)
{
    SwitchWorld& world = World();
    if (!world.ready) {
        state.SkipWithError("no game");
        return;
    }
    TheScript* script = world.script;
    // The first level's screens, round and round.
    const std::vector<std::function<int()>> switches = {
        [&] {
            script->SwitchToMapScreen();
            return int(TheScript::kMapScreen);
        },
        [&] {
            script->SwitchToSearchScreen("BaseCamp", 1, false, true);
            return int(TheScript::kSearchScreen);
        },
        [&] {
            script->SwitchToJournalScreen();
            return int(TheScript::kJournalScreen);
        },
        [&] {
            script->SwitchToSearchScreen("Market", 1, false, true);
            return int(TheScript::kSearchScreen);
        },
    };
    // A first round builds each screen once (its pictures, its scene, the
    // searches' cache); the 20 switches measured come after it.
    for (size_t i = 0; i < switches.size(); ++i)
        if (!world.Settle(switches[i]())) {
            state.SkipWithError("a switch did not arrive");
            return;
        }
    std::printf("a first round through all %zu screens (map, BaseCamp search, journal, Market search) ran "
                "before switch 1: the \"first\" reading below comes after it, with every screen built once\n",
                switches.size());
    // The screens differ in what they hold (a search holds its scene's
    // pictures), so the last switch is also set against the first one that
    // arrived at the same screen.
    const size_t kSwitches = 20;
    const size_t lastKind = (kSwitches - 1) % switches.size();
    long first = 0;
    long firstSameScreen = 0;
    long last = 0;
    for (auto _ : state) {
        for (size_t i = 0; i < kSwitches; ++i) {
            const int screen = switches[i % switches.size()]();
            if (!world.Settle(screen)) {
                state.SkipWithError("a switch did not arrive");
                return;
            }
            const long resident = residentmemory::ResidentKb();
            if (i == 0)
                first = resident;
            if (i == lastKind)
                firstSameScreen = resident;
            std::printf("switch %2zu: %ld kB resident\n", i + 1, resident);
            last = resident;
        }
    }
    state.counters["rss_first_kb"] = static_cast<double>(first);
    state.counters["rss_last_kb"] = static_cast<double>(last);
    if (first > 0 && firstSameScreen > 0) {
        std::printf("resident memory after 20 switches / after the first (both after the first round through "
                    "all screens): %.3fx (aim: at most 1.05x)\n",
                    static_cast<double>(last) / static_cast<double>(first));
        std::printf("resident memory after 20 switches / after the first to the same screen: %.3fx\n",
                    static_cast<double>(last) / static_cast<double>(firstSameScreen));
    }
}
BENCHMARK(BM_TwentyScreenSwitches)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

} // namespace
