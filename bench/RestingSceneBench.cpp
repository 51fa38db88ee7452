// A pass of the main loop over a big scene at rest: some 430 sprites, as on
// the match-3 board with its panel, of which four change (the panel's gears),
// through the animation manager's step, its paint and push, and the question
// of when the scene is next due. Between two passes at rest the game sleeps
// for tens of milliseconds while the window system and other programs run,
// so a pass finds its sprites out of the processor's caches: each iteration
// starts with them pushed out. Beside it, the same pass over a scene of only
// the four sprites that change: what the still ones add is the scene's walks
// over them, which ideally cost next to nothing.

#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "foundation/Rectangle.h"
#include "media/Canvas.h"
#include "media/Image.h"
#include "scene/AnimationManager.h"
#include "scene/Cast.h"
#include "scene/GameTime.h"
#include "sprites/CastMemberImage.h"
#include "BenchRatio.h"
#include "BenchScene.h"

namespace {

const int kScreenW = 800;
const int kScreenH = 600;
const int kStill = 426;
const int kChanging = 4;
const int kSide = 36;

Uint32 g_ticks = 100000;

using benchscene::Solid;

struct RestingScene : benchscene::ManagedScreen {
    explicit RestingScene(int still)
        : ManagedScreen(
              kScreenW, kScreenH, [] { return g_ticks; }, "/tmp/restbenchXXXXXX")
    {
        SetBackground(Solid(kScreenW, kScreenH, Color(60, 40, 30), false));
        // A board of still squares and jewels, nearly all of them shown.
        for (int i = 0; i < still; ++i) {
            Canvas* c = Keep(
                Solid(kSide, kSide, Color(Uint8(40 + i % 200), 120, Uint8(200 - i % 150), 255), i % 3 != 0));
            const int x = 160 + (i % 16) * 38;
            const int y = 20 + (i / 16 % 14) * 40;
            auto* sprite = new CastMemberImage(manager->GetCast(), new Image(c), x, y, 10 + i, true);
            if (i % 10 != 0)
                sprite->Show();
        }
        // The gears: each pass one of them turns.
        for (int i = 0; i < kChanging; ++i) {
            Canvas* c = Keep(Solid(kSide, kSide, Color(200, 166, 107, 255), true));
            auto* gear = new CastMemberImage(manager->GetCast(), new Image(c), 10 + (i % 2) * 100,
                                             20 + (i / 2) * 540, 5, true);
            gear->Show();
            gears.push_back(gear);
        }
        for (int i = 0; i < 4; ++i)
            Pass();
    }

    // One pass at rest: a gear's next picture, the step, the paint and push,
    // and when the scene is next due.
    void Pass()
    {
        ++step;
        CastMemberImage* gear = gears[size_t(step) % gears.size()];
        gear->SetAlpha(200 + step % 50);
        g_ticks += 50;
        manager->DoIt();
        manager->Render();
        benchmark::DoNotOptimize(manager->DueIn());
    }

    std::vector<CastMemberImage*> gears;
    int step = 0;
};

void RunPasses(benchmark::State& state, int still)
{
    RestingScene scene(still);
    for (auto _ : state) {
        state.PauseTiming();
        benchscene::PushOutOfCaches();
        state.ResumeTiming();
        scene.Pass();
    }
    state.counters["sprites"] = double(still + kChanging);
}

// A fixed count of passes: reading the other memory takes far longer than a
// pass, and is not timed.
void BM_RestingPass(benchmark::State& state)
{
    RunPasses(state, kStill);
}
BENCHMARK(BM_RestingPass)->Unit(benchmark::kMicrosecond)->Iterations(300);

void BM_RestingPassChangingOnly(benchmark::State& state)
{
    RunPasses(state, 0);
}
BENCHMARK(BM_RestingPassChangingOnly)->Unit(benchmark::kMicrosecond)->Iterations(300);

} // namespace

int main(int argc, char** argv)
{
    return benchratio::Main(
        argc, argv,
        {{"resting pass / pass without the still sprites", "BM_RestingPass", "BM_RestingPassChangingOnly"}});
}
