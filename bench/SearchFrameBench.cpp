// One frame of a busy search (the camp's backdrop and objects, the flame and
// the sign, a hint's sparkles flying and the Zovor Sense glow round the
// game's pointer near a jewel) through the game's frame, next to the least
// painting that frame needs: the frame's changed area copied once, through
// the same blitter. The search is reached as a player reaches it (a new game,
// then the switch to the camp), so it stands in the game's scene with the
// other screens put away and nothing of the menu behind it. The changed areas
// are recorded over a run of frames of the same search (16 by 16 blocks whose
// pixels changed, merged along each row); the program ends by printing the
// ratio.

#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "BenchGameStart.h"
#include "BenchRatio.h"
#include "controller/MyFadeOutCastMemberImage.h"
#include "controller/TheGame.h"
#include "controller/TheScript.h"
#include "foundation/Rectangle.h"
#include "media/Canvas.h"
#include "scene/AnimationManager.h"
#include "scene/GameTime.h"
#include "state/CGameTime.h"
#include "screens/search/CSearchScreen.h"
#include "screens/search/CSearchScreenItem.h"
#include "sprites/CastMemberCursor.h"

namespace {

const int kBlock = 16;
const int kRecordedFrames = 240;
Uint32 g_ticks = 100000;

struct SearchWorld {
    TheGame* game = nullptr;
    TheScript* script = nullptr;
    CSearchScreen* screen = nullptr;    // not owned; the game's
    CastMemberCursor* cursor = nullptr; // not owned; the game's pointer
    SDL_Surface* video = nullptr;
    int step = 0;
    bool busy = false; // the hint and the pointer's circling run once the search plays

    // Frames of the game on the real clock until done holds or ms pass.
    bool RunUntil(const std::function<bool()>& done, Uint32 ms)
    {
        const Uint32 begin = SDL_GetTicks();
        while (!done()) {
            if (SDL_GetTicks() - begin > ms)
                return false;
            SDL_Delay(1);
            game->DoIt();
        }
        return true;
    }

    bool Build()
    {
        // The player's settings without the per-frame pause (windowsdelay 0):
        // with the clock's sleeper replaced below, the frame's pacing then
        // waits on nothing, so the frame measures work, not sleep. Every
        // per-frame step still runs.
        game =
            benchgame::StartHeadlessGame("/tmp/framebench", "[game]\r\nfullscreen=0\r\nwindowsdelay=0\r\n");
        if (!game)
            return false;
        script = dynamic_cast<TheScript*>(game->GetScript());
        video = SDL_GetVideoSurface();
        if (!script || !video)
            return false;
        // Into a game and on to the camp's search as a player gets there:
        // the screen stands in the game's scene with the other screens put
        // away, as every screen of the game does.
        const benchgame::RunUntil runUntil = [this](const std::function<bool()>& done, Uint32 ms) {
            return RunUntil(done, ms);
        };
        if (!benchgame::PlayFromMenu(script, runUntil))
            return false;
        cursor = game->GetCursor();
        if (!cursor)
            return false;
        script->zovorSenseLevel = 1;
        script->SetToolTipsOn(false);
        // An hour on the clock: the search plays for the whole run.
        if (CGameTime* pool = script->GetTimePool())
            pool->SetBaseTime(3600 * 1000);
        script->SwitchToSearchScreen("BaseCamp", 1, false, true);
        // The props' workers decode in real time; then the hand-over and the
        // loading splash's fade.
        const bool arrived = RunUntil(
            [&] {
                screen = script->CurrentScreen == TheScript::SCREEN_SEARCH ? script->searchScreen : nullptr;
                return screen && screen->propsLoading.empty() &&
                       screen->GetState() == CSearchScreen::kStatePlaying && script->GetNextState() == -1 &&
                       !(script->loadingSplash && script->loadingSplash->IsVisible());
            },
            30000);
        if (!arrived)
            return false;
        // From here the frames run on a clock of their own, 16 ms a frame.
        g_ticks = SDL_GetTicks();
        GameTime::SetTickSource([] { return g_ticks; });
        GameTime::SetSleeper([](uint32_t) {});
        busy = true;
        for (int i = 0; i < 100; ++i)
            Frame();
        return screen->GetState() == CSearchScreen::kStatePlaying;
    }

    // A hint always flies; the pointer circles the first jewel.
    void MoveThings()
    {
        if (!busy)
            return;
        ++step;
        if (screen->hintSparkles.empty()) {
            for (CSearchScreenItem* item : screen->clueItems)
                item->hinted = false;
            screen->ShowHint();
        }
        if (!screen->jewels.empty()) {
            CSearchScreenItem* gem = screen->jewels[0];
            cursor->Move(gem->GetX() + (step * 3) % 40, gem->GetY() + (step * 7) % 30, false);
        }
    }

    void Frame()
    {
        MoveThings();
        g_ticks += 16;
        game->DoIt();
    }
};

SearchWorld& World()
{
    static SearchWorld world;
    static bool built = world.Build();
    (void)built;
    return world;
}

// The changed areas of a run of frames, and a copy of the last frame to
// paint them from.
struct ChangedAreas {
    std::vector<std::vector<Rectangle>> frames;
    Canvas* source = nullptr; // owned for the run
    double averagePixels = 0;
};

std::vector<Rectangle> Diff(SDL_Surface* now, const std::vector<Uint8>& before)
{
    std::vector<Rectangle> rects;
    const int pitch = now->pitch;
    const Uint8* pixels = static_cast<const Uint8*>(now->pixels);
    const int bytes = now->format->BytesPerPixel;
    for (int by = 0; by < now->h; by += kBlock) {
        int runStart = -1;
        for (int bx = 0; bx <= now->w; bx += kBlock) {
            bool changed = false;
            for (int y = by; bx < now->w && y < by + kBlock && y < now->h && !changed; ++y) {
                const int w = std::min(kBlock, now->w - bx) * bytes;
                changed = std::memcmp(pixels + y * pitch + bx * bytes, before.data() + y * pitch + bx * bytes,
                                      size_t(w)) != 0;
            }
            if (changed && runStart < 0)
                runStart = bx;
            if (!changed && runStart >= 0) {
                rects.push_back(Rectangle(Sint16(runStart), Sint16(by), Uint16(bx - runStart),
                                          Uint16(std::min(kBlock, now->h - by))));
                runStart = -1;
            }
        }
    }
    return rects;
}

const ChangedAreas& RecordedAreas()
{
    static ChangedAreas areas = [] {
        ChangedAreas recorded;
        SearchWorld& world = World();
        if (!world.video)
            return recorded;
        SDL_Surface* video = world.video;
        long pixels = 0;
        std::vector<Uint8> before(size_t(video->pitch) * size_t(video->h));
        for (int i = 0; i < kRecordedFrames; ++i) {
            std::memcpy(before.data(), video->pixels, before.size());
            world.Frame();
            recorded.frames.push_back(Diff(video, before));
            for (const Rectangle& r : recorded.frames.back())
                pixels += long(r.w) * r.h;
        }
        recorded.averagePixels = double(pixels) / kRecordedFrames;
        recorded.source = Canvas::CreateRGBCompatible(SDL_SWSURFACE, video->w, video->h, video->format);
        SDL_BlitSurface(video, nullptr, recorded.source->GetSurface(), nullptr);
        return recorded;
    }();
    return areas;
}

void BM_BusySearchFrame(benchmark::State& state)
{
    SearchWorld& world = World();
    if (!world.busy || !world.screen || world.screen->GetState() != CSearchScreen::kStatePlaying) {
        state.SkipWithError("no search");
        return;
    }
    const ChangedAreas& areas = RecordedAreas();
    for (auto _ : state)
        world.Frame();
    state.counters["changed_px"] = areas.averagePixels;
}
BENCHMARK(BM_BusySearchFrame)->Unit(benchmark::kMicrosecond);

void BM_ChangedAreaBlit(benchmark::State& state)
{
    SearchWorld& world = World();
    const ChangedAreas& areas = RecordedAreas();
    if (areas.frames.empty() || !areas.source) {
        state.SkipWithError("no frames");
        return;
    }
    AnimationManager* manager = world.game->GetAnimationManager();
    size_t next = 0;
    for (auto _ : state) {
        for (const Rectangle& r : areas.frames[next])
            manager->Blit(r, *areas.source, r);
        next = (next + 1) % areas.frames.size();
        benchmark::ClobberMemory();
    }
    state.counters["changed_px"] = areas.averagePixels;
}
BENCHMARK(BM_ChangedAreaBlit)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return benchratio::Main(
        argc, argv, {{"search frame / changed-area blit", "BM_BusySearchFrame", "BM_ChangedAreaBlit"}});
}
