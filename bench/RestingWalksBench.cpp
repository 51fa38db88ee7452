// What a pass of the main loop costs the real game's sprites on a screen at
// rest, outside painting and pushing: the real game (headless, music on the
// dummy sound driver) is brought to a search opened from the map and to the
// first match-3 board and left there; each pass then steps every scene
// (every animation manager's DoIt: its timers, script and sprites' Animate)
// and asks when the screen is next due (the primary manager's DueIn, which
// asks the hosted scenes too). Only that is timed: the render that follows,
// as the game's pass does it, is not. As in RestingSceneBench, each pass
// first finds the sprites out of the processor's caches (48 MB of other
// memory read, untimed), as a rest of tens of milliseconds leaves them; the
// game's clock runs on meanwhile, so the passes see the times a resting
// game sees. Beside each, the same walks run a second time at once, with
// the sprites in the caches and nothing new due: the walks' own floor; the
// ratio is what the waits for memory and the pass's due work (a gear's
// next frame, the clock's roll) add to it. The counter "sprites" is
// the number of sprites the screen's scenes hold.

#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "BenchGameStart.h"
#include "app/Application.h"
#include "app/Framework.h"
#include "controller/MyFadeOutCastMemberImage.h"
#include "controller/TheGame.h"
#include "controller/TheScript.h"
#include "screens/cutscene/CCutsceneScreen.h"
#include "screens/journal/CJournalScreen.h"
#include "screens/map/CMapLocationButton.h"
#include "screens/map/CMapScreen.h"
#include "screens/match3/CMatch3.h"
#include "screens/search/CSearchScreen.h"
#include "scene/AnimationManager.h"
#include "scene/Cast.h"
#include "BenchRatio.h"
#include "BenchScene.h"

namespace {

class RestingGame {
public:
    // Made at the first benchmark, ended by main: the game's own statics
    // must outlive it.
    static RestingGame& Shared()
    {
        if (!_shared)
            _shared = new RestingGame();
        return *_shared;
    }
    static void End()
    {
        delete _shared;
        _shared = nullptr;
    }
    ~RestingGame()
    {
        if (_game) {
            _game->OnExit();
            delete _game;
            Framework::ExitChecks();
        }
    }

    // The screen brought up and come to rest; false when it cannot be.
    bool Reach(int screen)
    {
        if (!_inGame && !Begin())
            return false;
        if (screen == TheScript::kSearchScreen)
            return benchgame::OpenCampSearch(
                       _script, [&](const std::function<void()>& go, int to) { return Arrive(go, to); },
                       [&](const std::function<bool()>& done, Uint32 ms) { return RunUntil(done, ms); }) &&
                   Settle();
        if (screen == TheScript::kMatch3Screen) {
            if (!Arrive([&] { _script->SwitchToZelmoraScreen("Mini1", true, false); },
                        TheScript::kMatch3Screen))
                return false;
            CMatch3* board = _script->match3Screen;
            return board && RunUntil([&] { return benchgame::BoardSettled(board); }, 20000) && Settle();
        }
        return false;
    }

    // The timed part of a resting pass: the steps and the due-time walk.
    __attribute__((noinline)) void Walks()
    {
        Framework* app = _game;
        for (AnimationManager* manager : app->GetSecondaryAnimationManagers())
            if (app->InCurrentCast(manager))
                manager->DoIt();
        AnimationManager* primary = app->GetAnimationManager();
        primary->DoIt();
        benchmark::DoNotOptimize(primary->DueIn());
    }
    // The rest of the pass, untimed: what the game renders after the steps.
    void Render()
    {
        Framework* app = _game;
        for (AnimationManager* manager : app->GetSecondaryAnimationManagers())
            if (app->AnimAllowedToRun(manager))
                manager->Render();
        app->GetAnimationManager()->Render();
    }
    int Sprites()
    {
        Framework* app = _game;
        int n = app->GetAnimationManager()->GetCast()->Size();
        for (AnimationManager* manager : app->GetSecondaryAnimationManagers())
            if (app->InCurrentCast(manager) && manager->GetCast())
                n += manager->GetCast()->Size();
        return n;
    }

private:
    RestingGame()
    {
        _game = benchgame::StartHeadlessGame("/tmp/restingwalks");
        if (_game)
            _script = dynamic_cast<TheScript*>(_game->GetScript());
    }
    bool Begin()
    {
        if (!_script || !benchgame::PlayFromMenu(_script, [&](const std::function<bool()>& done, Uint32 ms) {
                return RunUntil(done, ms);
            }))
            return false;
        _inGame = benchgame::OpenToMap(
            _script, [&](const std::function<bool()>& done, Uint32 ms) { return RunUntil(done, ms); });
        return _inGame;
    }
    bool Arrive(const std::function<void()>& go, int screen)
    {
        if (_script->CurrentScreen == screen)
            return true;
        go();
        return RunUntil([&] { return benchgame::Shows(_script, screen); }, 30000);
    }
    // The pointer still over an empty corner, and the screen's openings
    // played out.
    bool Settle()
    {
        SDL_WarpMouse(790, 590);
        SDL_Event move = {};
        move.type = SDL_MOUSEMOTION;
        move.motion.x = 790;
        move.motion.y = 590;
        SDL_PushEvent(&move);
        const Uint32 start = SDL_GetTicks();
        return RunUntil([&] { return SDL_GetTicks() - start >= 2500; }, 4000);
    }
    bool RunUntil(const std::function<bool()>& done, Uint32 ms)
    {
        return benchgame::RunPassesUntil(_game, done, ms);
    }

    TheGame* _game = nullptr; // owned
    TheScript* _script = nullptr;
    bool _inGame = false;
    static RestingGame* _shared;
};

RestingGame* RestingGame::_shared = nullptr;

void RunResting(benchmark::State& state, int screen, bool again = false)
{
    RestingGame& game = RestingGame::Shared();
    if (!game.Reach(screen)) {
        state.SkipWithError("the screen was not reached");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        game.Render();
        benchscene::PushOutOfCaches();
        if (again)
            game.Walks();
        state.ResumeTiming();
        game.Walks();
    }
    state.counters["sprites"] = double(game.Sprites());
}

// A fixed count of passes: reading the other memory takes far longer than
// the walks, and is not timed.
void BM_RestingSearchWalks(benchmark::State& state)
{
    RunResting(state, TheScript::kSearchScreen);
}
BENCHMARK(BM_RestingSearchWalks)->Unit(benchmark::kMicrosecond)->Iterations(400);

void BM_RestingMatch3Walks(benchmark::State& state)
{
    RunResting(state, TheScript::kMatch3Screen);
}
BENCHMARK(BM_RestingMatch3Walks)->Unit(benchmark::kMicrosecond)->Iterations(400);

// The same walks run a second time at once (the first, untimed): the
// sprites are in the caches, and nothing is due that the first run did not
// take.
void BM_RestingSearchWalksAgain(benchmark::State& state)
{
    RunResting(state, TheScript::kSearchScreen, true);
}
BENCHMARK(BM_RestingSearchWalksAgain)->Unit(benchmark::kMicrosecond)->Iterations(400);

void BM_RestingMatch3WalksAgain(benchmark::State& state)
{
    RunResting(state, TheScript::kMatch3Screen, true);
}
BENCHMARK(BM_RestingMatch3WalksAgain)->Unit(benchmark::kMicrosecond)->Iterations(400);

} // namespace

int main(int argc, char** argv)
{
    const int status = benchratio::Main(argc, argv,
                                        {{"resting search walks / the same again at once",
                                          "BM_RestingSearchWalks", "BM_RestingSearchWalksAgain"},
                                         {"resting match-3 walks / the same again at once",
                                          "BM_RestingMatch3Walks", "BM_RestingMatch3WalksAgain"}});
    RestingGame::End();
    return status;
}
