// A pass of the main loop while a modal dialog rests over a scene, as the
// options dialog rests over the menu: a keyed dialog of 440x340 with
// sixteen buttons and a gleam that steps each pass, over a backdrop where
// eight 96x96 loops step beneath the dialog (and two beside it, seen). Each
// pass steps the loops and the gleam, asks the scene what is to be painted,
// paints and pushes it, and asks when the scene is next due: the loops
// beneath are held back only where the dialog covers them, which the loop
// asks of the dialog in every pass. Beside it, the same pass with the loops
// beneath standing still: what their steps under the dialog add.

#include <benchmark/benchmark.h>

#include <SDL.h>

#include <memory>
#include <vector>

#include "dialogs/CastMemberDialogImage.h"
#include "dialogs/DialogItem.h"
#include "foundation/Rectangle.h"
#include "media/Canvas.h"
#include "media/Image.h"
#include "media/ImageResource.h"
#include "scene/AnimationManager.h"
#include "scene/Cast.h"
#include "sprites/CastMemberImage.h"
#include "BenchRatio.h"
#include "BenchScene.h"

namespace {

const int kScreenW = 800;
const int kScreenH = 600;
const int kLoopSide = 96;
const int kStepMs = 66;

Uint32 g_ticks = 100000;

using benchscene::Solid;

// Four frames of one size, each its own colour.
ImageResource* LoopSheet(int i)
{
    ImageResource* sheet = new ImageResource(4, 1, kLoopSide, kLoopSide);
    for (int f = 0; f < 4; ++f)
        sheet->FillRect(Rectangle(Sint16(f * kLoopSide), 0, kLoopSide, kLoopSide),
                        Color(Uint8(40 + 50 * f), Uint8(60 + 20 * i), 120, 255));
    return sheet;
}

struct DialogOverScene : benchscene::ManagedScreen {
    explicit DialogOverScene(bool loopsBeneath)
        : ManagedScreen(
              kScreenW, kScreenH, [] { return g_ticks; }, "/tmp/dialogrestbenchXXXXXX")
    {
        SetBackground(Solid(kScreenW, kScreenH, Color(60, 40, 30), false));
        Cast* scene = manager->GetCast();
        // Eight loops under the dialog's middle, two beside it.
        for (int i = 0; i < 10; ++i) {
            sheets.emplace_back(LoopSheet(i));
            const bool beneath = i < 8;
            const int x = beneath ? 200 + (i % 4) * 100 : 10;
            const int y = beneath ? 170 + (i / 4) * 130 : 100 + (i - 8) * 300;
            auto* loop = new CastMemberImage(scene, x, y, 1000 + i, sheets.back().get(), 0, 0);
            loops.push_back(loop);
            loop->Show();
            if (!beneath || loopsBeneath)
                loop->Loop(kStepMs, -1, 0, 0);
        }
        back.reset(new Image(Keep(Solid(440, 340, Color(90, 110, 150), false))));
        button.reset(new Image(Keep(Solid(120, 30, Color(200, 190, 160), false))));
        gleamSheet.reset(new ImageResource(6, 1, 40, 24, Canvas::Format32Alpha()));
        gleamSheet->FillRect(Rectangle(0, 0, 240, 24), Color(90, 110, 150, 255));
        for (int f = 0; f < 6; ++f)
            gleamSheet->FillRect(Rectangle(Sint16(f * 40 + 6 * f), 4, 5, 16), Color(250, 250, 230, 200));
        gleamPicture.reset(new Image(gleamSheet.get()));

        dialog = new CastMemberDialogImage(scene, 7, nullptr, nullptr);
        dialog->SetBackImage(back.get());
        for (int i = 0; i < 16; ++i)
            dialog->AddButton(button.get(), 30 + (i % 2) * 200, 50 + (i / 2) * 34, 100 + i, i == 0 ? 1 : 0);
        gleam = dialog->AddImage(gleamPicture.get(), 200, 8, 6, 0, true, 99, 1, 0);
        dialog->Show(0, 0, 180, 130, false, 0);
        // A key that the dialog's picture has in its corners, as a skin's
        // rounded frame has.
        SDL_Surface* canvas = dialog->GetCanvas()->GetSurface();
        const Uint32 key = SDL_MapRGB(canvas->format, 255, 0, 255);
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 6 - y; ++x)
                reinterpret_cast<Uint32*>(static_cast<Uint8*>(canvas->pixels) + y * canvas->pitch)[x] = key;
        SDL_SetColorKey(canvas, SDL_SRCCOLORKEY, key);
        dialog->CanvasChanged(nullptr);
        manager->MouseMove(20, 580);
        manager->ProcessMouseEvents();
        // Attached, faded in, and at rest.
        for (int i = 0; i < 40; ++i)
            Pass();
    }
    ~DialogOverScene()
    {
        // The sprites go before the pictures they show.
        dialog->SetCast(nullptr);
        for (CastMemberImage* loop : loops)
            loop->SetCast(nullptr);
        manager->GetCast()->EndAnimationCycle();
        delete dialog;
        for (CastMemberImage* loop : loops)
            delete loop;
        manager->GetCast()->EndAnimationCycle();
    }

    void Pass()
    {
        ++step;
        gleam->SetFrame(step % 6, 0);
        g_ticks += kStepMs;
        manager->DoIt();
        manager->Render();
        benchmark::DoNotOptimize(manager->DueIn());
    }

    std::vector<std::unique_ptr<ImageResource>> sheets;
    std::vector<CastMemberImage*> loops; // owned; deleted before the sheets
    std::unique_ptr<Image> back;
    std::unique_ptr<Image> button;
    std::unique_ptr<ImageResource> gleamSheet;
    std::unique_ptr<Image> gleamPicture;
    CastMemberDialogImage* dialog = nullptr;
    DialogItem* gleam = nullptr;
    int step = 0;
};

void RunPasses(benchmark::State& state, bool loopsBeneath)
{
    DialogOverScene scene(loopsBeneath);
    for (auto _ : state) {
        state.PauseTiming();
        benchscene::PushOutOfCaches();
        state.ResumeTiming();
        scene.Pass();
    }
    state.counters["pushed_px"] = double(scene.manager->GetLastPushedPixels());
}

void BM_DialogOverSteppingScene(benchmark::State& state)
{
    RunPasses(state, true);
}
BENCHMARK(BM_DialogOverSteppingScene)->Unit(benchmark::kMicrosecond)->Iterations(300);

void BM_DialogOverStillScene(benchmark::State& state)
{
    RunPasses(state, false);
}
BENCHMARK(BM_DialogOverStillScene)->Unit(benchmark::kMicrosecond)->Iterations(300);

} // namespace

int main(int argc, char** argv)
{
    return benchratio::Main(argc, argv,
                            {{"pass with the loops stepping beneath the dialog / with them still",
                              "BM_DialogOverSteppingScene", "BM_DialogOverStillScene"}});
}
