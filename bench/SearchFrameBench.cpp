// One frame of a busy search (the camp's backdrop and objects, the flame and
// the sign, a hint's sparkles flying and the Zovor Sense glow round the
// game's pointer near a jewel) through the game's frame, next to two
// baselines painted from the same recorded frames, through the same blitter
// (AnimationManager::Blit):
//
// - the changed-area blit: one opaque copy of the 16 by 16 blocks whose
//   pixels changed, merged along each row. It leaves the sprites' own
//   pixels out (every blended pixel of a sparkle, the flame or the glow
//   costs more than a copied one), so no correct frame comes near it; it
//   stays as the floor of what reaches the screen.
// - the least painting, as the busy-scene benchmark builds it: per frame,
//   the background copied over the frame's dirty area (the rectangles the
//   game pushed to the display, read back from the screen's canvas after
//   the frame) and each visible sprite that area touches blitted once,
//   clipped to the area. The sprites are the real ones: the
//   game's scene is walked down through every hosted scene (the search
//   screen's own scene stands inside a host sprite, whose composite is not
//   counted as one sprite), and the pointer is one of them. Each is taken
//   exactly as it shows that frame (faded, scaled, with its drop shadow):
//   it paints itself alone over an opaque black and an opaque white canvas,
//   and its colour and alpha come back from the two results. Fully
//   transparent and fully opaque pixels come back exact, so the blitter's
//   fast paths see the same spans as in the frame. The background is the
//   opaque bottom picture: the game scene's background with each hosted
//   scene's background over it, or, where an opaque sprite covers the whole
//   screen (a search draws its picture as such a sprite), that sprite,
//   which then hides everything beneath it.
//
// The off_px counter checks the shots: the last frame rebuilt the
// least-painting way over the whole screen differs from the game's own by
// more than the rounding of recovered alphas in that many pixels (none to a
// few hundred of 480,000, depending on where the run stops).
//
// The frame's cost over the least painting is what the game and the
// framework add: game logic, gathering dirty rectangles, the hosted scene
// painted into its host's picture and that picture copied to the screen.
// The search is reached as a player reaches it (a new game, then the switch
// to the camp), so it stands in the game's scene with the other screens put
// away and nothing of the menu behind it. The program ends by printing both
// ratios.

#include <benchmark/benchmark.h>

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <string_view>
#include <unordered_map>
#include <string>
#include <utility>
#include <vector>

#include "BenchGameStart.h"
#include "BenchRatio.h"
#include "BenchScene.h"
#include "controller/MyFadeOutCastMemberImage.h"
#include "controller/TheGame.h"
#include "controller/TheScript.h"
#include "foundation/Rectangle.h"
#include "media/Canvas.h"
#include "scene/AnimationManager.h"
#include "scene/Cast.h"
#include "scene/GameTime.h"
#include "state/CGameTime.h"
#include "screens/search/CSearchScreen.h"
#include "screens/search/CSearchScreenItem.h"
#include "sprites/CastMemberAnimationManager.h"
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
        script->counters.zovorSenseLevel = 1;
        script->toolTips.SetOn(false);
        // An hour on the clock: the search plays for the whole run.
        if (CGameTime* pool = script->GetTimePool())
            pool->SetBaseTime(3600 * 1000);
        script->SwitchToSearchScreen("BaseCamp", 1, false, true);
        // The props' workers decode in real time; then the hand-over and the
        // loading splash's fade.
        const bool arrived = RunUntil(
            [&] {
                screen = script->CurrentScreen == TheScript::kSearchScreen ? script->searchScreen : nullptr;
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

// A sprite as the least painting blits it: what it puts on the screen in one
// frame, and where.
struct SpriteShot {
    Canvas* picture; // not owned; the recorder's store keeps one of each distinct picture
    Rectangle at;    // on the screen
    bool opaque;     // every pixel fully opaque
};

// Takes sprites as they show: each paints itself alone over black and over
// white, on canvases of its scene's size, and the two results give back its
// colours and alpha. Identical pictures are kept once.
class SpriteCamera {
public:
    ~SpriteCamera()
    {
        for (auto& kept : _store)
            delete kept.second;
        for (auto& pair : _backdrops) {
            delete pair.second.first;
            delete pair.second.second;
        }
    }

    // The sprite's shot at (ox, oy), the place of its scene on the screen;
    // false when it shows nothing.
    bool Take(CastMember* sprite, int sceneW, int sceneH, int ox, int oy, SpriteShot& shot)
    {
        Rectangle area = *sprite->GetTotalScreenRect();
        const Rectangle scene(0, 0, Sint16(sceneW), Sint16(sceneH));
        if (!ClipTo(area, scene))
            return false;
        std::pair<Canvas*, Canvas*>& pair = Backdrops(sceneW, sceneH);
        pair.first->FillRect(area, Color(0, 0, 0, 255));
        pair.second->FillRect(area, Color(255, 255, 255, 255));
        Rectangle clip = area;
        sprite->Update(pair.first, &clip);
        clip = area;
        sprite->Update(pair.second, &clip);
        SDL_Surface* black = pair.first->GetSurface();
        SDL_Surface* white = pair.second->GetSurface();
        const int w = area.w;
        const int h = area.h;
        _pixels.resize(size_t(w) * size_t(h));
        Uint32* out = _pixels.data();
        bool any = false;
        bool opaque = true;
        Canvas::Lock(black);
        Canvas::Lock(white);
        for (int y = 0; y < h; ++y) {
            const Uint32* b = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(black->pixels) +
                                                              (area.y + y) * black->pitch) +
                              area.x;
            const Uint32* wh = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(white->pixels) +
                                                               (area.y + y) * white->pitch) +
                               area.x;
            for (int x = 0; x < w; ++x) {
                out[y * w + x] = Recover(black->format, b[x], wh[x]);
                any = any || (out[y * w + x] >> 24) != 0;
                opaque = opaque && (out[y * w + x] >> 24) == 255;
            }
        }
        Canvas::Unlock(white);
        Canvas::Unlock(black);
        if (!any)
            return false;
        shot.picture = Keep(w, h, out);
        shot.at = Rectangle(Sint16(area.x + ox), Sint16(area.y + oy), Sint16(w), Sint16(h));
        shot.opaque = opaque;
        return true;
    }

    // Clips r to the bounds; false when nothing is left.
    static bool ClipTo(Rectangle& r, const Rectangle& bounds)
    {
        const int x0 = std::max(int(r.x), int(bounds.x));
        const int y0 = std::max(int(r.y), int(bounds.y));
        const int x1 = std::min(int(r.x) + int(r.w), int(bounds.x) + int(bounds.w));
        const int y1 = std::min(int(r.y) + int(r.h), int(bounds.y) + int(bounds.h));
        if (x1 <= x0 || y1 <= y0)
            return false;
        r = Rectangle(Sint16(x0), Sint16(y0), Sint16(x1 - x0), Sint16(y1 - y0));
        return true;
    }

private:
    // The kept picture equal to the w by h pixels, made when there is none.
    Canvas* Keep(int w, int h, const Uint32* pixels)
    {
        const size_t bytes = size_t(w) * size_t(h) * 4;
        const size_t hash =
            std::hash<std::string_view>()(std::string_view(reinterpret_cast<const char*>(pixels), bytes)) ^
            (size_t(w) << 20) ^ size_t(h);
        auto range = _store.equal_range(hash);
        for (auto it = range.first; it != range.second; ++it) {
            SDL_Surface* kept = it->second->GetSurface();
            if (kept->w != w || kept->h != h)
                continue;
            bool same = true;
            for (int y = 0; y < h && same; ++y)
                same = std::memcmp(static_cast<const Uint8*>(kept->pixels) + y * kept->pitch, pixels + y * w,
                                   size_t(w) * 4) == 0;
            if (same)
                return it->second;
        }
        Canvas* made = new Canvas(w, h, Canvas::Format32Alpha());
        SDL_Surface* surface = made->GetSurface();
        for (int y = 0; y < h; ++y)
            std::memcpy(static_cast<Uint8*>(surface->pixels) + y * surface->pitch, pixels + y * w,
                        size_t(w) * 4);
        _store.emplace(hash, made);
        return made;
    }

    // ARGB of a pixel that shows as b over black and as w over white. Over
    // black a channel reads c * a, over white c * a + 255 - a, so the
    // difference gives the alpha and the black reading the colour.
    static Uint32 Recover(const SDL_PixelFormat* format, Uint32 overBlack, Uint32 overWhite)
    {
        const auto channel = [](Uint32 pixel, Uint32 mask, Uint8 shift) {
            return Uint8((pixel & mask) >> shift);
        };
        const Uint8 br = channel(overBlack, format->Rmask, format->Rshift);
        const Uint8 bg = channel(overBlack, format->Gmask, format->Gshift);
        const Uint8 bb = channel(overBlack, format->Bmask, format->Bshift);
        const Uint8 wr = channel(overWhite, format->Rmask, format->Rshift);
        const Uint8 wg = channel(overWhite, format->Gmask, format->Gshift);
        const Uint8 wb = channel(overWhite, format->Bmask, format->Bshift);
        if (br == wr && bg == wg && bb == wb)
            return 0xFF000000u | (Uint32(br) << 16) | (Uint32(bg) << 8) | bb;
        if (br == 0 && bg == 0 && bb == 0 && wr == 255 && wg == 255 && wb == 255)
            return 0;
        const int spread = (int(wr) - br + int(wg) - bg + int(wb) - bb + 1) / 3;
        const int a = std::min(254, std::max(1, 255 - spread));
        const auto colour = [a](Uint8 c) { return Uint32(std::min(255, (int(c) * 255 + a / 2) / a)); };
        return (Uint32(a) << 24) | (colour(br) << 16) | (colour(bg) << 8) | colour(bb);
    }

    std::pair<Canvas*, Canvas*>& Backdrops(int w, int h)
    {
        std::pair<Canvas*, Canvas*>& pair = _backdrops[std::make_pair(w, h)];
        if (!pair.first) {
            SDL_PixelFormat* format = SDL_GetVideoSurface()->format;
            pair.first = Canvas::CreateRGBCompatible(SDL_SWSURFACE, w, h, format);
            pair.second = Canvas::CreateRGBCompatible(SDL_SWSURFACE, w, h, format);
        }
        return pair;
    }

    std::unordered_multimap<size_t, Canvas*> _store; // owned: every distinct picture taken, by hash
    std::vector<Uint32> _pixels;                     // the shot being taken
    // Per scene size: the black and the white canvas, owned.
    std::map<std::pair<int, int>, std::pair<Canvas*, Canvas*>> _backdrops;
};

// The visible sprites of a scene and of every scene hosted in it, far to
// near, each with the place of its scene on the screen.
struct PlacedSprite {
    CastMember* sprite;
    int sceneW;
    int sceneH;
    int ox;
    int oy;
};

void CollectSprites(AnimationManager* manager, int ox, int oy, std::vector<PlacedSprite>& out)
{
    Cast* scene = manager ? manager->GetCast() : nullptr;
    if (!scene)
        return;
    std::vector<CastMember*> members = scene->TakeSnapshot(true);
    for (CastMember* member : members) {
        if (!member->IsVisible())
            continue;
        auto* host = dynamic_cast<CastMemberAnimationManager*>(member);
        if (host && host->Active() && host->GetSecondaryAnim() && host->GetScale() == 1.0f) {
            AnimationManager* hosted = host->GetSecondaryAnim();
            CollectSprites(hosted, ox + host->GetScaledX(), oy + host->GetScaledY(), out);
            continue;
        }
        out.push_back(PlacedSprite{member, manager->GetW(), manager->GetH(), ox, oy});
    }
    scene->ReturnSnapshot(std::move(members));
}

// The bottom picture: the game scene's background, and each hosted scene's
// background over it where its host stands.
void PaintBackdrop(AnimationManager* manager, Canvas* target, int ox, int oy)
{
    Cast* scene = manager ? manager->GetCast() : nullptr;
    if (!scene)
        return;
    if (scene->GetBackground()) {
        Canvas* own = Canvas::CreateRGBCompatible(SDL_SWSURFACE, manager->GetW(), manager->GetH(),
                                                  target->GetSurface()->format);
        const Rectangle all(0, 0, Sint16(own->GetW()), Sint16(own->GetH()));
        own->FillRect(all, Color(0, 0, 0, 255));
        scene->PaintBackground(own, &all);
        SDL_Rect dst = {Sint16(ox), Sint16(oy), 0, 0};
        SDL_BlitSurface(own->GetSurface(), nullptr, target->GetSurface(), &dst);
        delete own;
    }
    for (CastMember* member : scene->GetCastMembers()) {
        auto* host = dynamic_cast<CastMemberAnimationManager*>(member);
        if (host && host->IsVisible() && host->Active() && host->GetSecondaryAnim() &&
            host->GetScale() == 1.0f)
            PaintBackdrop(host->GetSecondaryAnim(), target, ox + host->GetScaledX(), oy + host->GetScaledY());
    }
}

// The recorded frames of the same search: per frame, the changed blocks,
// the dirty area the game pushed and the sprite shots that area touches.
struct RecordedFrames {
    std::vector<std::vector<Rectangle>> changed;
    std::vector<std::vector<Rectangle>> dirty;
    std::vector<std::vector<SpriteShot>> sprites;
    // Per frame: the bottom picture, the backdrop or an opaque sprite that
    // covers the whole screen (a search's own picture); not owned.
    std::vector<Canvas*> bottoms;
    Canvas* lastFrame = nullptr; // owned for the run: the screen after the last frame
    Canvas* backdrop = nullptr;  // owned for the run: the bottom picture
    SpriteCamera camera;         // owns the shots' pictures
    double changedPixels = 0;
    double dirtyPixels = 0;
    double dirtyRects = 0;
    double touchedSprites = 0;
    double spritePixels = 0;
    double offPixels = 0;
};

// The check that the shots are what the game shows: the whole screen
// painted the least-painting way (the bottom picture, then every visible
// sprite's shot) against the game's own last frame. Counts the pixels more
// than 4 levels off in some channel; the rest differ at most by the
// rounding of the recovered alpha.
long OffPixels(SearchWorld& world, RecordedFrames& frames)
{
    SDL_Surface* video = world.video;
    AnimationManager* manager = world.game->GetAnimationManager();
    const Rectangle screen(0, 0, Sint16(video->w), Sint16(video->h));
    std::vector<PlacedSprite> placed;
    CollectSprites(manager, 0, 0, placed);
    if (world.cursor && world.cursor->IsVisible())
        placed.push_back(PlacedSprite{world.cursor, video->w, video->h, 0, 0});
    Canvas* whole = Canvas::CreateRGBCompatible(SDL_SWSURFACE, video->w, video->h, video->format);
    whole->Blit(screen, *frames.backdrop, screen);
    for (const PlacedSprite& p : placed) {
        SpriteShot shot{nullptr, Rectangle(), false};
        if (!frames.camera.Take(p.sprite, p.sceneW, p.sceneH, p.ox, p.oy, shot))
            continue;
        Rectangle part = shot.at;
        if (SpriteCamera::ClipTo(part, screen))
            whole->Blit(part, *shot.picture,
                        Rectangle(Sint16(part.x - shot.at.x), Sint16(part.y - shot.at.y), part.w, part.h));
    }
    SDL_Surface* mine = whole->GetSurface();
    long off = 0;
    Canvas::Lock(video);
    for (int y = 0; y < video->h; ++y) {
        const Uint8* a = static_cast<const Uint8*>(video->pixels) + y * video->pitch;
        const Uint8* b = static_cast<const Uint8*>(mine->pixels) + y * mine->pitch;
        for (int x = 0; x < video->w * 4; x += 4) {
            int worst = 0;
            for (int c = 0; c < 4; ++c)
                if (video->format->Amask != (0xFFu << (8 * c)))
                    worst = std::max(worst, std::abs(int(a[x + c]) - int(b[x + c])));
            off += worst > 4 ? 1 : 0;
        }
    }
    Canvas::Unlock(video);
    delete whole;
    return off;
}

const RecordedFrames& Recorded()
{
    static RecordedFrames frames;
    static bool recorded = false;
    if (recorded)
        return frames;
    recorded = true;
    SearchWorld& world = World();
    // The shots are read as 32-bit pixels, as the game's screen has them.
    if (!world.video || world.video->format->BytesPerPixel != 4)
        return frames;
    SDL_Surface* video = world.video;
    AnimationManager* manager = world.game->GetAnimationManager();
    long changedPixels = 0;
    long dirtyPixels = 0;
    long dirtyRects = 0;
    long touched = 0;
    long spritePixels = 0;
    std::vector<Uint8> before(size_t(video->pitch) * size_t(video->h));
    const Rectangle screen(0, 0, Sint16(video->w), Sint16(video->h));
    for (int i = 0; i < kRecordedFrames; ++i) {
        std::memcpy(before.data(), video->pixels, before.size());
        world.Frame();
        frames.changed.push_back(Diff(video, before));
        for (const Rectangle& r : frames.changed.back())
            changedPixels += long(r.w) * r.h;

        std::vector<Rectangle> dirty;
        for (const SDL_Rect& r : manager->GetLastPushedAreas()) {
            dirty.push_back(Rectangle(r.x, r.y, Sint16(r.w), Sint16(r.h)));
            dirtyPixels += long(r.w) * r.h;
        }
        dirtyRects += long(dirty.size());

        // The sprites as this frame shows them: those the dirty area touches.
        std::vector<PlacedSprite> placed;
        CollectSprites(manager, 0, 0, placed);
        if (CastMember* pointer = world.cursor) {
            if (pointer->IsVisible())
                placed.push_back(PlacedSprite{pointer, video->w, video->h, 0, 0});
        }
        std::vector<SpriteShot> shots;
        Canvas* bottom = nullptr;
        for (const PlacedSprite& p : placed) {
            Rectangle area = *p.sprite->GetTotalScreenRect();
            area.x = Sint16(area.x + p.ox);
            area.y = Sint16(area.y + p.oy);
            if (!SpriteCamera::ClipTo(area, screen))
                continue;
            bool touches = false;
            for (const Rectangle& r : dirty)
                touches = touches || area.QuickIntersects(r);
            SpriteShot shot{nullptr, Rectangle(), false};
            if (!touches || !frames.camera.Take(p.sprite, p.sceneW, p.sceneH, p.ox, p.oy, shot))
                continue;
            // An opaque sprite over the whole screen hides all beneath it:
            // it is the bottom picture, copied as the background is.
            if (shot.opaque && shot.at == screen) {
                shots.clear();
                bottom = shot.picture;
                continue;
            }
            shots.push_back(shot);
        }
        for (const SpriteShot& shot : shots) {
            for (const Rectangle& r : dirty) {
                Rectangle part = shot.at;
                if (SpriteCamera::ClipTo(part, r))
                    spritePixels += long(part.w) * part.h;
            }
        }
        touched += long(shots.size());
        frames.bottoms.push_back(bottom);
        frames.dirty.push_back(std::move(dirty));
        frames.sprites.push_back(std::move(shots));
    }
    frames.changedPixels = double(changedPixels) / kRecordedFrames;
    frames.dirtyPixels = double(dirtyPixels) / kRecordedFrames;
    frames.dirtyRects = double(dirtyRects) / kRecordedFrames;
    frames.touchedSprites = double(touched) / kRecordedFrames;
    frames.spritePixels = double(spritePixels) / kRecordedFrames;
    frames.lastFrame = Canvas::CreateRGBCompatible(SDL_SWSURFACE, video->w, video->h, video->format);
    SDL_BlitSurface(video, nullptr, frames.lastFrame->GetSurface(), nullptr);
    frames.backdrop = Canvas::CreateRGBCompatible(SDL_SWSURFACE, video->w, video->h, video->format);
    frames.backdrop->FillRect(screen, Color(0, 0, 0, 255));
    PaintBackdrop(manager, frames.backdrop, 0, 0);
    for (Canvas*& bottom : frames.bottoms)
        if (!bottom)
            bottom = frames.backdrop;
    frames.offPixels = double(OffPixels(world, frames));
    return frames;
}

void ReportFrames(benchmark::State& state)
{
    const RecordedFrames& frames = Recorded();
    state.counters["changed_px"] = frames.changedPixels;
    state.counters["dirty_px"] = frames.dirtyPixels;
    state.counters["dirty_rects"] = frames.dirtyRects;
    state.counters["sprites"] = frames.touchedSprites;
    state.counters["sprite_px"] = frames.spritePixels;
    state.counters["off_px"] = frames.offPixels;
}

void BM_BusySearchFrame(benchmark::State& state)
{
    SearchWorld& world = World();
    if (!world.busy || !world.screen || world.screen->GetState() != CSearchScreen::kStatePlaying) {
        state.SkipWithError("no search");
        return;
    }
    Recorded();
    for (auto _ : state)
        world.Frame();
    ReportFrames(state);
}
BENCHMARK(BM_BusySearchFrame)->Unit(benchmark::kMicrosecond);

// The changed blocks of the recorded frames copied once, one frame per
// iteration.
void BM_ChangedAreaBlit(benchmark::State& state)
{
    SearchWorld& world = World();
    const RecordedFrames& frames = Recorded();
    if (frames.changed.empty() || !frames.lastFrame) {
        state.SkipWithError("no frames");
        return;
    }
    AnimationManager* manager = world.game->GetAnimationManager();
    size_t next = 0;
    for (auto _ : state) {
        for (const Rectangle& r : frames.changed[next])
            manager->Blit(r, *frames.lastFrame, r);
        next = (next + 1) % frames.changed.size();
        benchmark::ClobberMemory();
    }
    ReportFrames(state);
}
BENCHMARK(BM_ChangedAreaBlit)->Unit(benchmark::kMicrosecond);

// The least painting of the recorded frames, one frame per iteration: the
// bottom picture over the dirty area, then each touched sprite far to near,
// clipped to each dirty rectangle it touches.
void BM_LeastPainting(benchmark::State& state)
{
    SearchWorld& world = World();
    const RecordedFrames& frames = Recorded();
    if (frames.dirty.empty() || !frames.backdrop) {
        state.SkipWithError("no frames");
        return;
    }
    AnimationManager* manager = world.game->GetAnimationManager();
    size_t next = 0;
    for (auto _ : state) {
        const std::vector<Rectangle>& dirty = frames.dirty[next];
        for (const Rectangle& r : dirty)
            manager->Blit(r, *frames.bottoms[next], r);
        for (const SpriteShot& shot : frames.sprites[next]) {
            for (const Rectangle& r : dirty) {
                Rectangle part = shot.at;
                if (!SpriteCamera::ClipTo(part, r))
                    continue;
                manager->Blit(
                    part, *shot.picture,
                    Rectangle(Sint16(part.x - shot.at.x), Sint16(part.y - shot.at.y), part.w, part.h));
            }
        }
        next = (next + 1) % frames.dirty.size();
        benchmark::ClobberMemory();
    }
    ReportFrames(state);
}
BENCHMARK(BM_LeastPainting)->Unit(benchmark::kMicrosecond);

// The question the scene's walk asks before painting a sprite into a dirty
// rectangle: whether its picture is wholly transparent there. Asked of every
// visible sprite of the search (the hosted scenes' sprites in their own
// scene's coordinates) for each rectangle of the recorded dirty areas that
// its area touches, one recorded frame per iteration, the sprites standing
// as the last frame left them. The pairs are gathered first, so only the
// question is timed. With the argument 1 the caches are emptied before each
// frame's questions (untimed), as a rest between two passes leaves them. The
// clear counter is the share of answers that left the part out, the same for
// any layout of what the question reads.
struct AskedPart {
    CastMember* sprite;
    Rectangle part;
};

void BM_PaintsNothingIn(benchmark::State& state)
{
    SearchWorld& world = World();
    const RecordedFrames& frames = Recorded();
    if (frames.dirty.empty()) {
        state.SkipWithError("no frames");
        return;
    }
    std::vector<PlacedSprite> placed;
    CollectSprites(world.game->GetAnimationManager(), 0, 0, placed);
    std::vector<std::vector<AskedPart>> asked;
    long pairs = 0;
    long clear = 0;
    for (const std::vector<Rectangle>& dirty : frames.dirty) {
        asked.emplace_back();
        for (const PlacedSprite& p : placed) {
            const Rectangle area = p.sprite->ScreenArea();
            for (Rectangle r : dirty) {
                r.x = Sint16(r.x - p.ox);
                r.y = Sint16(r.y - p.oy);
                if (!area.QuickIntersects(r))
                    continue;
                asked.back().push_back(AskedPart{p.sprite, r});
                ++pairs;
                clear += p.sprite->PaintsNothingIn(r) ? 1 : 0;
            }
        }
    }
    const bool cold = state.range(0) != 0;
    size_t next = 0;
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            benchscene::PushOutOfCaches();
            state.ResumeTiming();
        }
        int answers = 0;
        for (const AskedPart& a : asked[next])
            answers += a.sprite->PaintsNothingIn(a.part) ? 1 : 0;
        benchmark::DoNotOptimize(answers);
        next = (next + 1) % asked.size();
    }
    state.counters["sprites"] = double(placed.size());
    state.counters["asked"] = double(pairs) / double(asked.size());
    state.counters["clear"] = pairs > 0 ? double(clear) / double(pairs) : 0.0;
}
BENCHMARK(BM_PaintsNothingIn)->Arg(0)->Unit(benchmark::kNanosecond);
// Each emptying of the caches takes milliseconds: twice through the frames.
BENCHMARK(BM_PaintsNothingIn)->Arg(1)->Unit(benchmark::kNanosecond)->Iterations(2 * kRecordedFrames);

} // namespace

int main(int argc, char** argv)
{
    return benchratio::Main(argc, argv,
                            {{"search frame / changed-area blit", "BM_BusySearchFrame", "BM_ChangedAreaBlit"},
                             {"search frame / least painting", "BM_BusySearchFrame", "BM_LeastPainting"}});
}
