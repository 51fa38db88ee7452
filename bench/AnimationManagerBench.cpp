// One frame of a busy scene through the animation manager (an 800 by 600
// background, 40 sprites of which 3 move, and the software cursor following
// the pointer), next to the least painting that frame needs: the background
// copied over the frame's dirty area and, in each dirty rectangle, the part
// of each sprite inside it blitted once, through the same blitter (the frame
// clips its sprites to the dirty area too, so the baseline does). The frame's extra cost over that
// is what the manager, the scene and the sprites add: gathering and merging
// dirty rectangles, marking overlapping sprites and painting them far to
// near. The frame also narrows its push: it compares what it painted with a
// copy of what the display shows. So the baseline also does the least of
// that: after its painting, each dirty row is compared with a copy of the
// screen as shown before (one memcmp a row) and copied into it where it
// differs, so the copy follows the screen. Both sides see the same frames,
// recorded over a run of frames of the same scene. The ratio the program
// ends with is measured with the two sides interleaved in short blocks
// (BM_FrameBesideLeastPainting); the benchmarks of each side alone tell
// the parts.

#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstdio>
#include <ctime>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "scene/AnimationManager.h"
#include "media/Canvas.h"
#include "scene/Cast.h"
#include "sprites/CastMemberCursor.h"
#include "sprites/CastMemberImage.h"
#include "foundation/FrPoint.h"
#include "scene/GameTime.h"
#include "scene/ShownPicture.h"
#include "media/Image.h"
#include "foundation/Rectangle.h"
#include "BenchRatio.h"
#include "BenchScene.h"

namespace {

const int kScreenW = 800;
const int kScreenH = 600;
const int kSprites = 40;
const int kMoving = 3;
const int kSide = 48;

Uint32 g_ticks = 100000;

using benchscene::Solid;

// The busy scene, built once per benchmark.
struct BusyScene : benchscene::ManagedScreen {
    BusyScene()
        : ManagedScreen(
              kScreenW, kScreenH, [] { return g_ticks; }, "/tmp/animbenchXXXXXX")
    {
        Canvas* back = Solid(kScreenW, kScreenH, Color(30, 60, 90), false);
        for (int y = 0; y < kScreenH; y += 8)
            back->FillRect(Rectangle(0, Sint16(y), kScreenW, 3), Color(60, 90, 120));
        SetBackground(back);

        for (int i = 0; i < kSprites; ++i) {
            Canvas* c =
                Keep(Solid(kSide, kSide, Color(Uint8(40 + i * 5), 200, Uint8(250 - i * 5), 255), i % 2 == 0));
            const int x = 20 + (i % 10) * 75;
            const int y = 40 + (i / 10) * 130;
            auto* sprite = new CastMemberImage(manager->GetCast(), new Image(c), x, y, 10 + i, true);
            sprite->Show();
            sprites.push_back(sprite);
        }
        Canvas* arrow = Keep(Solid(16, 24, Color(255, 255, 255, 255), true));
        cursor = new CastMemberCursor(manager->GetCast(), new Image(arrow), FrPoint(0, 0), new Image(arrow),
                                      FrPoint(0, 0), new Image(arrow), FrPoint(0, 0), new Image(arrow),
                                      FrPoint(0, 0), 32, 32, 32, 32);
        cursor->Show();
        // Settle: the first frames repaint everything.
        for (int i = 0; i < 4; ++i)
            Frame();
    }

    ~BusyScene()
    {
        manager->GetCast()->SetCursor(nullptr);
        delete cursor;
    }

    void MoveThings()
    {
        ++step;
        for (int i = 0; i < kMoving; ++i) {
            CastMember* s = sprites[size_t(i * 13)];
            const int x = (s->GetX() + 4) % (kScreenW - kSide);
            s->Move(x, s->GetY(), false);
        }
        cursor->Move(100 + (step * 3) % 600, 300 + (step % 50), false);
    }

    void Frame()
    {
        MoveThings();
        g_ticks += 16;
        manager->DoIt();
        manager->Render();
    }

    std::vector<CastMember*> sprites;
    CastMember* cursor = nullptr; // owned; the scene only shows it
    int step = 0;
};

BusyScene& Scene()
{
    static BusyScene scene;
    return scene;
}

// The dirty areas of a run of steady frames: what the manager gathers and
// merges, frame by frame. The sprites come round every 188 frames and the
// cursor every 200, so 400 frames give the frame benchmark's mix of overlaps.
const int kRecordedFrames = 400;

// The part of a sprite's picture inside one dirty rectangle, as the least
// painting blits it: where it goes and which part of the picture.
struct SpriteBlit {
    Canvas* picture;
    Rectangle at;
    Rectangle from;
};

struct DirtyAreas {
    std::vector<std::vector<Rectangle>> frames;
    std::vector<std::vector<SpriteBlit>> sprites; // per frame: those the dirty area touches
    double averagePixels = 0;
    double averageRects = 0;
    double averageSprites = 0;
};

const DirtyAreas& RecordedDirtyAreas()
{
    static DirtyAreas areas = [] {
        DirtyAreas recorded;
        BusyScene& scene = Scene();
        long pixels = 0;
        long rects = 0;
        long touchedSprites = 0;
        for (int i = 0; i < kRecordedFrames; ++i) {
            scene.MoveThings();
            g_ticks += 16;
            scene.manager->DoIt();
            scene.manager->ProcessDirtyRects(false);
            scene.manager->GetCast()->MarkCursor(scene.manager.get(), false);
            std::vector<Rectangle> frame;
            for (const Rectangle& r : scene.manager->GetDirtyRects()) {
                frame.push_back(r);
                pixels += long(r.w) * r.h;
            }
            std::vector<SpriteBlit> touched;
            for (size_t k = 0; k <= scene.sprites.size(); ++k) {
                CastMember* s = k < scene.sprites.size() ? scene.sprites[k] : scene.cursor;
                Canvas* picture = k < scene.sprites.size() ? scene.canvases[k] : scene.canvases.back();
                const Rectangle at = *s->GetRect();
                bool counted = false;
                for (const Rectangle& r : frame) {
                    if (!at.QuickIntersects(r))
                        continue;
                    Rectangle part = at;
                    part.Intersect(r);
                    if (part.w <= 0 || part.h <= 0)
                        continue;
                    touched.push_back(
                        SpriteBlit{picture, part, Rectangle(part.x - at.x, part.y - at.y, part.w, part.h)});
                    if (!counted)
                        ++touchedSprites;
                    counted = true;
                }
            }
            rects += long(frame.size());
            recorded.frames.push_back(frame);
            recorded.sprites.push_back(touched);
            // Hand the frame back to the manager so the scene stays consistent.
            scene.manager->Render();
        }
        recorded.averagePixels = double(pixels) / kRecordedFrames;
        recorded.averageRects = double(rects) / kRecordedFrames;
        recorded.averageSprites = double(touchedSprites) / kRecordedFrames;
        return recorded;
    }();
    return areas;
}

void ReportArea(benchmark::State& state)
{
    const DirtyAreas& areas = RecordedDirtyAreas();
    state.counters["dirty_px"] = areas.averagePixels;
    state.counters["dirty_rects"] = areas.averageRects;
    state.counters["sprites"] = areas.averageSprites;
}

void BM_BusySceneFrame(benchmark::State& state)
{
    BusyScene& scene = Scene();
    RecordedDirtyAreas();
    for (auto _ : state)
        scene.Frame();
    ReportArea(state);
}
BENCHMARK(BM_BusySceneFrame)->Unit(benchmark::kMicrosecond);

// The same frames with the push's narrowing off: the whole dirty area goes
// to the display. Printed to tell the narrowing's part of the frame.
void BM_BusySceneFrameWithoutNarrowing(benchmark::State& state)
{
    BusyScene& scene = Scene();
    RecordedDirtyAreas();
    AnimationManager::SetNarrowPushes(false);
    for (auto _ : state)
        scene.Frame();
    AnimationManager::SetNarrowPushes(true);
    // Without narrowing the shown copy was forgotten, and pushes are
    // narrowed again only after a whole one: the runs after this one (in
    // whatever order they come) narrow as ever.
    scene.manager->RepaintAll();
    scene.Frame();
    ReportArea(state);
}
BENCHMARK(BM_BusySceneFrameWithoutNarrowing)->Unit(benchmark::kMicrosecond);

// Paints recorded frame 'next' the least way: the background over its
// dirty area and the part of each sprite inside each dirty rectangle.
void PaintLeast(BusyScene& scene, const DirtyAreas& areas, size_t next)
{
    for (const Rectangle& r : areas.frames[next])
        scene.manager->Blit(r, *scene.backCanvas, r);
    for (const SpriteBlit& s : areas.sprites[next])
        scene.manager->Blit(s.at, *s.picture, s.from);
}

// The least painting of the recorded frames, one frame per iteration: the
// background over the dirty area and the part of each sprite inside each
// dirty rectangle, through the framework's blitter like the frame itself;
// then the plain comparison of the dirty rows with the shown copy.
void BM_LeastPainting(benchmark::State& state)
{
    BusyScene& scene = Scene();
    const DirtyAreas& areas = RecordedDirtyAreas();
    benchscene::ShownCopy shown(scene.manager->GetSurface());
    size_t next = 0;
    for (auto _ : state) {
        PaintLeast(scene, areas, next);
        shown.Compare(areas.frames[next]);
        next = (next + 1) % areas.frames.size();
        benchmark::ClobberMemory();
    }
    ReportArea(state);
}
BENCHMARK(BM_LeastPainting)->Unit(benchmark::kMicrosecond);

// The frame and its least painting and comparison, interleaved: each
// iteration runs a block of frames and then a block of least paintings of
// the recorded frames, each block timed on this thread's CPU clock. Run one
// after the other, the two benchmarks above meet different neighbours on a
// shared machine (their ratio swung from 0.9x to 1.8x between runs); blocks
// of a third of a millisecond or so meet the same ones. The counters are
// each side's CPU time per frame and their ratio.
const int kInterleavedBlock = 64;

double ThreadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

void BM_FrameBesideLeastPainting(benchmark::State& state)
{
    BusyScene& scene = Scene();
    const DirtyAreas& areas = RecordedDirtyAreas();
    benchscene::ShownCopy shown(scene.manager->GetSurface());
    size_t next = 0;
    double frames = 0;
    double least = 0;
    for (auto _ : state) {
        const double start = ThreadSeconds();
        for (int i = 0; i < kInterleavedBlock; ++i)
            scene.Frame();
        const double between = ThreadSeconds();
        for (int i = 0; i < kInterleavedBlock; ++i) {
            PaintLeast(scene, areas, next);
            shown.Compare(areas.frames[next]);
            next = (next + 1) % areas.frames.size();
            benchmark::ClobberMemory();
        }
        frames += between - start;
        least += ThreadSeconds() - between;
    }
    const double count = double(state.iterations()) * kInterleavedBlock;
    state.counters["frame_us"] = frames / count * 1e6;
    state.counters["least_us"] = least / count * 1e6;
    state.counters["ratio"] = least > 0 ? frames / least : 0;
    ReportArea(state);
}
BENCHMARK(BM_FrameBesideLeastPainting)->Unit(benchmark::kMicrosecond);

// The least painting of the recorded frames, then the push's narrowing of
// their dirty areas against its own copy of the screen as shown, in place
// of the plain comparison: the narrowing's cost beside the comparison's,
// without the rest of the frame.
void BM_LeastPaintingAndNarrowing(benchmark::State& state)
{
    BusyScene& scene = Scene();
    const DirtyAreas& areas = RecordedDirtyAreas();
    SDL_Surface* screen = scene.manager->GetSurface();
    ShownPicture shown;
    std::vector<Rectangle> whole{Rectangle(0, 0, Sint16(screen->w), Sint16(screen->h))};
    shown.Narrow(screen, whole); // the copy is known from a whole push on
    std::vector<Rectangle> pushed;
    size_t next = 0;
    for (auto _ : state) {
        PaintLeast(scene, areas, next);
        pushed.assign(areas.frames[next].begin(), areas.frames[next].end());
        shown.Narrow(screen, pushed);
        next = (next + 1) % areas.frames.size();
        benchmark::ClobberMemory();
    }
    ReportArea(state);
}
BENCHMARK(BM_LeastPaintingAndNarrowing)->Unit(benchmark::kMicrosecond);

// The least painting alone, without the comparison: printed so that the
// comparison's part of the baseline (and the narrowing's of the frame,
// against the frame without it) can be told.
void BM_LeastPaintingAlone(benchmark::State& state)
{
    BusyScene& scene = Scene();
    const DirtyAreas& areas = RecordedDirtyAreas();
    size_t next = 0;
    for (auto _ : state) {
        PaintLeast(scene, areas, next);
        next = (next + 1) % areas.frames.size();
        benchmark::ClobberMemory();
    }
    ReportArea(state);
}
BENCHMARK(BM_LeastPaintingAlone)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return benchratio::Main(argc, argv,
                            {{"frame / least painting and comparison, interleaved",
                              "BM_FrameBesideLeastPainting", "ratio", benchratio::kCounter, "at most 1.3x"},
                             {"frame / least painting and comparison, one after the other",
                              "BM_BusySceneFrame", "BM_LeastPainting"},
                             {"frame without narrowing / least painting and comparison",
                              "BM_BusySceneFrameWithoutNarrowing", "BM_LeastPainting"},
                             {"least painting and comparison / least painting alone", "BM_LeastPainting",
                              "BM_LeastPaintingAlone"},
                             {"least painting and narrowing / least painting and comparison",
                              "BM_LeastPaintingAndNarrowing", "BM_LeastPainting"}});
}
