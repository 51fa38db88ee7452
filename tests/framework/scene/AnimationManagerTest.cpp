// The animation manager's frame: the order of a DoIt, scene switches, timers,
// pause mode with the shell's tracker, dirty rectangles and full repaints,
// screen-mode changes, and frames rendered onto the dummy screen.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "../media/CanvasTestSupport.h"
#include "shell/AppScript.h"
#include "media/Image.h"
#include "media/ImageResource.h"
#include "sprites/CastMemberImage.h"
#include "framework/scene/ManagerTestSupport.h"
#include "shell/Tracker.h"

using namespace managertest;

namespace {

// Each frame of a sheet in a colour of its own, so that a step changes every
// pixel of the sprite (a push carries only pixels that changed).
void ColourFrames(ImageResource& sheet, int frames, int w, int h)
{
    for (int i = 0; i < frames; ++i)
        sheet.FillRect(Rectangle(Sint16(i * w), 0, Sint16(w), Sint16(h)),
                       Color(Uint8(40 + 50 * i), Uint8(200 - 40 * i), 90, 255));
}

class LoggingScript : public Script {
public:
    explicit LoggingScript(GameTime* clock) : Script(clock) {}
    void DoScript(uint32_t now) override
    {
        times.push_back(now);
        Log().push_back("script");
        Script::DoScript(now);
    }
    void DoState(int state) override { states.push_back(state); }
    std::vector<uint32_t> times;
    std::vector<int> states;
};

class LoggingTimer : public Timer {
public:
    LoggingTimer(std::string label, AnimationManager* target) : name(std::move(label)), manager(target) {}
    void Tick(uint32_t frameTime) override
    {
        ticks.push_back(frameTime);
        sceneAtTick = manager->GetCast();
        Log().push_back("timer:" + name);
    }
    bool HasEnded() override { return ended; }
    void OnEnded() override
    {
        ++endings;
        Log().push_back("ended:" + name);
    }
    std::string name;
    AnimationManager* manager;
    bool ended = false;
    int endings = 0;
    std::vector<uint32_t> ticks;
    Cast* sceneAtTick = nullptr;
};

// The shell's script with a tracker the test can read.
class TrackedScript : public AppScript {
public:
    explicit TrackedScript(GameTime* clock) : AppScript(nullptr, clock) {}
    Tracker* GetTracker() override { return &tracker; }
    void AdjustPauseTime(uint32_t ms) override
    {
        adjusted.push_back(ms);
        AppScript::AdjustPauseTime(ms);
    }
    void DoState(int state) override { states.push_back(state); }
    Tracker tracker{nullptr, nullptr};
    std::vector<uint32_t> adjusted;
    std::vector<int> states;
};

} // namespace

// ---- the order of one frame -------------------------------------------------------

TEST_F(ManagerTest, FramesArePacedToSixtyASecondAndNeverSleepLessThanTheWindowsDelay)
{
    // The sleeper moves the test clock on, as a real sleep would.
    testsupport::ScopedRecordedSleeps recorded(true);
    std::vector<uint32_t>& sleeps = recorded.sleeps;
    _manager->Render();
    _manager->Render();
    sleeps.clear();
    const uint32_t start = GameTicks();
    for (int i = 0; i < 60; ++i)
        _manager->Render();
    // Sixty quick frames fill one second, in steps of 16 and 17 ms: the
    // windows delay (1 ms without settings) is a real sleep that the test
    // clock does not see, the rest goes through the clock's sleeper.
    EXPECT_EQ(GameTicks() - start, 1000u);
    ASSERT_EQ(sleeps.size(), 60u);
    for (uint32_t ms : sleeps)
        EXPECT_TRUE(ms >= 15 && ms <= 17) << ms;

    // Slow frames (40 ms of work each) sleep only the windows delay, and the
    // schedule does not try to catch up.
    sleeps.clear();
    for (int i = 0; i < 5; ++i) {
        GameTicks() += 40;
        _manager->Render();
    }
    EXPECT_TRUE(sleeps.empty());
}

TEST_F(ManagerTest, DoItReadsTheClockOnceThenSwitchesTimesScriptsFadesDeliversAndAnimates)
{
    Cast other(_manager, _manager->GetFadeCanvas());
    BoxSprite sprite(&other, 10, 10, 40, 40, 5, Color(255, 0, 0));
    LoggingScript script(_manager->GetGameTime());
    LoggingTimer timer("t", _manager);
    RecordingCueListener listener;
    _manager->SetScript(&script);
    _manager->AttachTimer(&timer);
    Frame(10000);
    _manager->SetCast(&other);
    _manager->FadeOut(10, &listener, false);
    _manager->MouseDown(20, 20, 1);
    EXPECT_EQ(_manager->QueuedEvents(), 1);
    Log().clear();
    Frame(10500);
    // The switch happens first (the timer already sees the new scene) and
    // drops the queued press without delivering it.
    EXPECT_EQ(timer.sceneAtTick, &other);
    EXPECT_TRUE(sprite.presses.empty());
    EXPECT_EQ(Log(), (std::vector<std::string>{"timer:t", "script", "cue8", "animate"}));

    // Now a press queued in this frame reaches the sprite after the fade
    // step and before the sprites animate.
    _manager->FadeIn(10, &listener, false);
    _manager->MouseDown(20, 20, 1);
    Log().clear();
    Frame(11000);
    EXPECT_EQ(Log(), (std::vector<std::string>{"timer:t", "script", "cue7", "press", "animate"}));
    // Script, timer and sprites all saw the one clock reading of the frame.
    EXPECT_EQ(script.times.back(), 11000u);
    EXPECT_EQ(timer.ticks.back(), 11000u);
    EXPECT_EQ(sprite.animateTimes.back(), 11000u);
    EXPECT_EQ(_manager->GetFrameTime(), 11000u);
    _manager->SetScript(nullptr);
    _manager->DetachTimer(&timer);
    _manager->SetCast(_manager->GetDefaultCast());
    Frame(11100);
}

TEST_F(ManagerTest, SceneSwitchHappensInTheNextFrameOnlyForAnotherScene)
{
    Cast* first = Scene();
    Cast other(_manager, _manager->GetFadeCanvas());
    _manager->SetCast(nullptr);
    _manager->SetCast(first);
    Frame(10000);
    EXPECT_EQ(Scene(), first);

    _manager->SetCast(&other);
    EXPECT_EQ(Scene(), first);
    Frame(10100);
    EXPECT_EQ(Scene(), &other);

    _manager->SetCast(first);
    Frame(10200);
    EXPECT_EQ(Scene(), first);
}

TEST_F(ManagerTest, SceneSwitchEndsTheHoverOfTheOldScene)
{
    BoxSprite sprite(Scene(), 0, 0, 100, 100, 5, Color(0, 255, 0));
    Frame(10000);
    InputTicks() += 1000; // no event for 1000 ms of input time
    Frame(10100);
    ASSERT_EQ(sprite.hovers, 1);
    ASSERT_TRUE(_manager->Hovering());
    Cast other(_manager, _manager->GetFadeCanvas());
    _manager->SetCast(&other);
    Frame(10200);
    EXPECT_EQ(sprite.hoverEnds, 1);
    EXPECT_EQ(sprite.hovers, 1);
    _manager->SetCast(_manager->GetDefaultCast());
    Frame(10300);
}

// ---- timers -----------------------------------------------------------------------------

TEST_F(ManagerTest, AtMostOneEndedTimerIsDroppedPerFrameAndTheRestTick)
{
    LoggingTimer a("a", _manager);
    LoggingTimer b("b", _manager);
    LoggingTimer c("c", _manager);
    _manager->AttachTimer(&a);
    _manager->AttachTimer(&b);
    _manager->AttachTimer(&a); // already attached: no second entry
    _manager->AttachTimer(&c);
    a.ended = true;
    c.ended = true;
    Frame(10000);
    EXPECT_EQ(Log(), (std::vector<std::string>{"ended:a", "timer:b", "timer:c"}));
    Log().clear();
    Frame(10016);
    EXPECT_EQ(Log(), (std::vector<std::string>{"ended:c", "timer:b"}));
    Log().clear();
    Frame(10032);
    EXPECT_EQ(Log(), (std::vector<std::string>{"timer:b"}));
    EXPECT_EQ(a.endings, 1);
    EXPECT_EQ(c.endings, 1);
    _manager->DetachTimer(&b);
}

// ---- pause mode -----------------------------------------------------------------------

TEST_F(ManagerTest, PauseShiftsPendingScriptAndSpriteTimesByThePausedFrameTime)
{
    // The tracker counts whole seconds of the tick source the frames drive.
    TrackedScript script(_manager->GetGameTime());
    BoxSprite sprite(Scene(), 0, 0, 10, 10, 5, Color(0, 0, 255));
    _manager->SetScript(&script);
    Frame(10000);
    script.ChangeState(5, 10000); // due at 20000
    Frame(10100);

    _manager->PauseMode(true, true);
    EXPECT_TRUE(_manager->PauseMode());
    EXPECT_TRUE(_manager->PauseButtonPressed());
    // Pause begins: the tracker stores its start.
    EXPECT_TRUE(script.tracker.IsPaused());
    Frame(15100);
    EXPECT_EQ(_manager->GetElapsedTimePaused(), 5000u);
    _manager->PauseMode(false, false);
    EXPECT_FALSE(_manager->PauseButtonPressed());
    // Pause ends: the five seconds are added to the level's pause total.
    EXPECT_FALSE(script.tracker.IsPaused());
    EXPECT_EQ(script.tracker.GetLevelPausedTotal(), 5);
    EXPECT_EQ(script.adjusted, (std::vector<uint32_t>{5000}));
    EXPECT_EQ(sprite.pauseShifts, (std::vector<unsigned>{5000}));

    // The change asked for at 10000 with 10000 ms now falls due at 25000.
    Frame(24900);
    EXPECT_EQ(std::count(script.states.begin(), script.states.end(), 5), 0);
    Frame(25000);
    EXPECT_EQ(std::count(script.states.begin(), script.states.end(), 5), 1);

    // Pausing twice in a row changes nothing more.
    _manager->PauseMode(false, false);
    EXPECT_EQ(script.adjusted.size(), 1u);
    _manager->SetScript(nullptr);
}

TEST_F(ManagerTest, PausableSpritesStandStillWhilePaused)
{
    BoxSprite still(Scene(), 0, 0, 10, 10, 5, Color(0, 0, 255));
    BoxSprite busy(Scene(), 20, 0, 10, 10, 5, Color(0, 0, 255));
    still.SetPauseable(true);
    busy.SetPauseable(false);
    _manager->PauseMode(true, false);
    Frame(10000);
    Frame(10100);
    EXPECT_TRUE(still.animateTimes.empty());
    EXPECT_EQ(busy.animateTimes.size(), 2u);
    _manager->PauseMode(false, false);
    Frame(10200);
    EXPECT_EQ(still.animateTimes.size(), 1u);
}

// ---- dirty rectangles and full repaints ------------------------------------------------------

TEST_F(ManagerTest, AFullRepaintRefusesFurtherRectanglesUntilTheFrameIsPainted)
{
    Frame(10000);
    ASSERT_FALSE(_manager->RepaintAllPending());
    _manager->RepaintAll();
    EXPECT_FALSE(_manager->AddDirtyRect(Rectangle(10, 10, 5, 5), false));
    ASSERT_EQ(_manager->GetDirtyRects().size(), 1u);
    EXPECT_EQ(_manager->GetDirtyRects().front(), Rectangle(0, 0, kW, kH));
    Frame(10016);
    EXPECT_FALSE(_manager->RepaintAllPending());
    EXPECT_TRUE(_manager->AddDirtyRect(Rectangle(10, 10, 5, 5), false));
}

TEST_F(ManagerTest, OverlappingSceneRectanglesReachTheScreenMerged)
{
    Frame(10000);
    Frame(10016);
    // Two overlapping rectangles and a third that touches only their union.
    Scene()->AddDirtyRect(10, 10, 20, 20, false);
    Scene()->AddDirtyRect(90, 10, 20, 20, false);
    Scene()->AddDirtyRect(25, 15, 70, 5, false);
    _manager->ProcessDirtyRects(false);
    auto& rects = _manager->GetDirtyRects();
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects.front(), Rectangle(10, 10, 100, 20));
    _manager->ClearDirtyRects();
}

TEST_F(ManagerTest, AMovedSpriteIsRepaintedOnceInAWindowAndTwiceOnAFlippedDisplay)
{
    // A window shows each frame at once; a flipped display shows the other
    // buffer next, which still lacks the last frame's areas.
    struct Case {
        const char* name;
        bool flipped;
        int framesWithArea;
    };
    const Case cases[] = {{"window", false, 1}, {"flipped display", true, 2}};
    BoxSprite sprite(Scene(), 0, 0, 10, 10, 5, Color(255, 255, 255));
    Uint32 t = 10000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Uint32 savedFlags = _screen->flags;
        if (c.flipped)
            _screen->flags |= SDL_DOUBLEBUF;
        EXPECT_EQ(_manager->HasSecondBuffer(), c.flipped);
        for (int i = 0; i < 3; ++i)
            Frame(t += 16);
        ASSERT_TRUE(Scene()->GetDirtyRects().empty());
        sprite.Move(sprite.GetX() + 50, 50, false);
        for (int frame = 0; frame < 3; ++frame) {
            _manager->ProcessDirtyRects(false);
            EXPECT_EQ(!_manager->GetDirtyRects().empty(), frame < c.framesWithArea) << "frame " << frame;
            _manager->ClearDirtyRects();
        }
        _screen->flags = savedFlags;
    }
}

// Two loops out of phase, as the menu's gems run: a frame in which only one
// of them shows another picture pushes only that one's area, and a frame in
// which neither does pushes nothing.
TEST_F(ManagerTest, OnlyTheLoopThatSteppedIsRepaintedAndPushed)
{
    ImageResource sheet(4, 1, 10, 10);
    ColourFrames(sheet, 4, 10, 10);
    CastMemberImage early(Scene(), 20, 20, 5, &sheet, 0, 0);
    CastMemberImage late(Scene(), 120, 80, 5, &sheet, 0, 0);
    early.Loop(110, -1, 0, 0);
    late.Loop(110, -1, 400, 0);
    Uint32 t = 10000;
    Frame(t);
    Frame(t += 1);
    int onlyEarly = 0;
    int onlyLate = 0;
    int neither = 0;
    for (int ms = 0; ms < 1500; ++ms) {
        const int earlyFrame = early.GetFrame();
        const int lateFrame = late.GetFrame();
        const Color earlyShown = PixelAt(_manager, 25, 25);
        const Color lateShown = PixelAt(_manager, 125, 85);
        Frame(t += 1);
        ASSERT_FALSE(early.GetFrame() != earlyFrame && late.GetFrame() != lateFrame)
            << "the loops are out of phase at " << ms;
        // A step that shows another picture pushes that sprite's area.
        const bool earlyChanged = !(PixelAt(_manager, 25, 25) == earlyShown);
        const bool lateChanged = !(PixelAt(_manager, 125, 85) == lateShown);
        if (earlyChanged || lateChanged) {
            EXPECT_EQ(_manager->GetLastPushedRects(), 1) << ms;
            EXPECT_EQ(_manager->GetLastPushedPixels(), 10 * 10) << ms;
            ++(earlyChanged ? onlyEarly : onlyLate);
        } else {
            EXPECT_EQ(_manager->GetLastPushedRects(), 0) << ms;
            ++neither;
        }
    }
    EXPECT_GE(onlyEarly, 10);
    EXPECT_GE(onlyLate, 8);
    EXPECT_GT(neither, 1000);
    early.SetCast(nullptr);
    late.SetCast(nullptr);
    Scene()->EndAnimationCycle();
}

// A frame repaints only its dirty area and the sprites over it; what it shows
// must be what a repaint of the whole screen shows, whatever moved, appeared
// or left, with translucent sprites overlapping each other and the edges.
// A program's window is black from its start: frames that would push only
// black are not pushed, so that the first push is the first picture, and
// from then on every frame pushes what changed, black or not.
TEST_F(ManagerTest, NothingIsPushedUntilTheScreenShowsSomethingButBlack)
{
    // As the framework starts: SDL's own pointer would be a picture.
    SDL_ShowCursor(SDL_DISABLE);
    BoxSprite dark(Scene(), 10, 10, 40, 30, 5, Color(0, 0, 0, 255));
    _manager->RepaintAll(false);
    Frame(10000);
    Frame(10016);
    EXPECT_EQ(_manager->GetLastPushedRects(), 0) << "a black screen before any picture";

    dark.Recolour(Color(0, 0, 1, 255)); // the faintest first picture counts
    Frame(10048);
    EXPECT_EQ(_manager->GetLastPushedRects(), 1);
    EXPECT_EQ(_manager->GetLastPushedPixels(), 40 * 30);
    EXPECT_EQ(PixelAt(_manager, 20, 20).GetB(), 1);

    dark.Recolour(Color(0, 0, 0, 255)); // black after a picture must reach the display
    Frame(10064);
    EXPECT_EQ(_manager->GetLastPushedRects(), 1);
    EXPECT_EQ(_manager->GetLastPushedPixels(), 40 * 30);
    SDL_ShowCursor(SDL_ENABLE);
}

// A repaint that changes nothing pushes nothing, but with the comparison
// turned off (a headless game's window) it pushes the area as painted; once
// turned on again the comparison starts afresh from a whole push, so the
// pixels pushed in between are never taken for what the display shows.
TEST_F(ManagerTest, WholePushesHandOverTheAreaAsPaintedUntilTheComparisonIsBack)
{
    SDL_ShowCursor(SDL_DISABLE);
    BoxSprite box(Scene(), 10, 10, 40, 30, 5, Color(200, 40, 40, 255));
    Uint32 t = 10000;
    auto repaintAll = [&]() {
        _manager->RepaintAll(false);
        Frame(t += 16);
        return _manager->GetLastPushedPixels();
    };
    const int screen = _manager->GetW() * _manager->GetH();
    EXPECT_EQ(repaintAll(), screen) << "the first picture";
    EXPECT_EQ(repaintAll(), 0) << "nothing changed";
    {
        testsupport::ScopedWholePushes whole;
        EXPECT_FALSE(AnimationManager::NarrowsPushes());
        EXPECT_EQ(repaintAll(), screen);
        box.Recolour(Color(40, 200, 40, 255));
        Frame(t += 16);
        EXPECT_EQ(_manager->GetLastPushedPixels(), 40 * 30);
    }
    EXPECT_TRUE(AnimationManager::NarrowsPushes());
    EXPECT_EQ(repaintAll(), screen) << "what the display shows is known again only from a whole push";
    EXPECT_EQ(repaintAll(), 0);
    SDL_ShowCursor(SDL_ENABLE);
}

// A black frame reaches no display frame: it waits a millisecond, so that
// the first picture (a fade from black) shows as soon as it is drawn; a
// start that stays black is paced again after a few such frames.
TEST_F(ManagerTest, ABlackStartWaitsAMillisecondAFrameUntilItIsPacedAgain)
{
    SDL_ShowCursor(SDL_DISABLE);
    BoxSprite dark(Scene(), 10, 10, 40, 30, 5, Color(0, 0, 0, 255));
    _manager->RepaintAll(false);
    testsupport::ScopedRecordedSleeps recorded(true);
    std::vector<uint32_t>& sleeps = recorded.sleeps;
    for (int i = 0; i < 5; ++i)
        _manager->Render();
    EXPECT_EQ(_manager->GetLastPushedRects(), 0);
    EXPECT_EQ(sleeps, std::vector<uint32_t>(5, 1u));
    for (int i = 0; i < 40; ++i)
        _manager->Render();
    EXPECT_GE(*std::max_element(sleeps.begin(), sleeps.end()), 15u) << "paced again";

    // The first picture is pushed and paced as ever.
    dark.Recolour(Color(0, 0, 1, 255));
    sleeps.clear();
    Frame(GameTicks());
    EXPECT_EQ(_manager->GetLastPushedRects(), 1);
    Frame(GameTicks());
    ASSERT_FALSE(sleeps.empty());
    EXPECT_GE(sleeps.back(), 15u);
    SDL_ShowCursor(SDL_ENABLE);
}

TEST_F(ManagerTest, EachFrameShowsWhatAFullRepaintShows)
{
    std::unique_ptr<Canvas> back(Canvas::CreateRGBCompatible(SDL_SWSURFACE, kW, kH));
    for (int y = 0; y < kH; y += 4)
        back->FillRect(Rectangle(0, Sint16(y), kW, 2), Color(Uint8(y), 90, Uint8(255 - y)));
    Image backImage(back.get());
    Scene()->SetBackground(&backImage);

    const int kSprites = 12;
    std::vector<std::unique_ptr<Canvas>> pictures;
    std::vector<CastMember*> sprites;
    for (int i = 0; i < kSprites; ++i) {
        auto* picture = new Canvas(24, 18, Canvas::Format32Alpha());
        for (int y = 0; y < 18; ++y)
            for (int x = 0; x < 24; ++x)
                picture->SetPixel(x, y,
                                  Color(Uint8(40 + i * 15), Uint8(200 - i * 10), Uint8(x * 10),
                                        Uint8((x * 37 + y * 11 + i * 20) % 256)));
        pictures.emplace_back(picture);
        // The sprite owns its image; the image never owns the picture.
        auto* sprite =
            new CastMemberImage(Scene(), new Image(picture), (i * 37) % kW, (i * 23) % kH, 10 + i % 4, true);
        sprite->Show();
        sprites.push_back(sprite);
    }

    Uint32 now = 10000;
    std::vector<Uint8> shown;
    for (int frame = 0; frame < 40; ++frame) {
        for (int k = 0; k < kSprites; ++k) {
            if ((frame + k) % 3 != 0)
                continue;
            CastMember* s = sprites[size_t(k)];
            // Steps of several sizes; some sprites run off an edge and come back.
            const int x = (s->GetX() + 7 + k) % (kW + 20) - 10;
            const int y = (s->GetY() + 3 * (k % 4) + 1) % (kH + 10) - 5;
            s->Move(x, y, false);
        }
        CastMember* blinking = sprites[size_t(frame % kSprites)];
        if (frame % 7 == 3)
            blinking->Hide();
        else if (!blinking->IsVisible())
            blinking->Show();
        Frame(now += 16);

        SDL_Surface* screen = _manager->GetSurface();
        ASSERT_TRUE(screen && screen->format->BytesPerPixel == 4);
        shown.resize(size_t(screen->pitch) * size_t(screen->h));
        std::memcpy(shown.data(), screen->pixels, shown.size());
        _manager->RepaintAll();
        Frame(now += 16);
        bool same = true;
        for (int y = 0; y < kH && same; ++y) {
            const auto* a = reinterpret_cast<const Uint32*>(shown.data() + size_t(y) * size_t(screen->pitch));
            const auto* b =
                reinterpret_cast<const Uint32*>(static_cast<Uint8*>(screen->pixels) + y * screen->pitch);
            for (int x = 0; x < kW && same; ++x) {
                if ((a[x] & 0x00FFFFFFu) != (b[x] & 0x00FFFFFFu)) {
                    ADD_FAILURE() << "frame " << frame << ": stale pixel at (" << x << ", " << y << ")";
                    same = false;
                }
            }
        }
        if (!same)
            break;
    }
    for (CastMember* s : sprites)
        delete s;
    Scene()->SetBackground(static_cast<Image*>(nullptr));
}

// ---- screen mode ---------------------------------------------------------------------------------

TEST_F(ManagerTest, FullScreenWithLittleVideoMemoryUsesSingleBufferingAfterTheFrame)
{
    Frame(10000);
    _manager->SetScreenMode(false); // the current mode: nothing to do
    EXPECT_FALSE(_manager->AboutToSetNewScreenMode());
    _manager->SetScreenMode(true);
    EXPECT_TRUE(_manager->AboutToSetNewScreenMode());
    EXPECT_FALSE(_manager->IsFullScreen());
    Frame(10016); // the dummy driver reports no video memory at all
    EXPECT_FALSE(_manager->AboutToSetNewScreenMode());
    EXPECT_TRUE(_manager->IsFullScreen());
    EXPECT_FALSE(_manager->GetDoubleBuffered());
    EXPECT_EQ(_manager->GetPaintCanvas(), _manager);
    // A whole repaint in full screen is followed by two more.
    EXPECT_TRUE(_manager->RepaintAllPending());
    Frame(10032);
    EXPECT_TRUE(_manager->RepaintAllPending());
    Frame(10048);
    EXPECT_TRUE(_manager->RepaintAllPending());
    Frame(10064);
    EXPECT_FALSE(_manager->RepaintAllPending());
}

TEST_F(ManagerTest, AWindowHasOneBufferSoAMovedSpriteIsRepaintedInOneFrame)
{
    BoxSprite sprite(Scene(), 0, 0, 10, 10, 5, Color(255, 255, 255));
    Frame(10000);
    _manager->SetScreenMode(true);
    Frame(10016);
    _manager->SetScreenMode(false);
    Frame(10032); // back in a window, whose surface has no second buffer
    ASSERT_FALSE(_manager->IsFullScreen());
    EXPECT_FALSE(_manager->GetDoubleBuffered());
    for (Uint32 t = 10048; t < 10200; t += 16)
        Frame(t);
    ASSERT_TRUE(Scene()->GetDirtyRects().empty());
    sprite.Move(50, 50, false);
    _manager->ProcessDirtyRects(false);
    EXPECT_FALSE(_manager->GetDirtyRects().empty());
    _manager->ClearDirtyRects();
    _manager->ProcessDirtyRects(false);
    EXPECT_TRUE(_manager->GetDirtyRects().empty()) << "no second painting of the same area";
}

TEST_F(ManagerTest, DoubleBufferedFullScreenPaintsThroughTheScreenBuffer)
{
    SDL_Surface* screen = SDL_GetVideoSurface();
    AnimationManager full(nullptr, screen, true, true);
    Canvas* paint = full.GetPaintCanvas();
    ASSERT_NE(paint, &full);
    EXPECT_EQ(paint->GetName(), "_screenBuffer");
    BoxSprite box(full.GetCast(), 20, 30, 40, 10, 5, Color(0, 255, 0));
    GameTicks() = 10000;
    full.DoIt();
    full.Render();
    EXPECT_EQ(PixelAt(&full, 25, 35), Color(0, 255, 0, 255));
    EXPECT_EQ(PixelAt(paint, 25, 35), Color(0, 255, 0, 255));
}

TEST_F(ManagerTest, SecondaryManagerRefusesFullScreen)
{
    SDL_Surface* surface = SDL_CreateRGBSurface(SDL_SWSURFACE, 50, 50, 32, 0xFF0000, 0xFF00, 0xFF, 0);
    AnimationManager secondary(nullptr, surface, false, false);
    EXPECT_DEATH(secondary.SetScreenMode(true), "_primary \\|\\| \\(! fullScreen\\)");
    EXPECT_DEATH(secondary.SetScreenModeNow(), "_primary");
}

// ---- frames on the screen ---------------------------------------------------------------------

TEST_F(ManagerTest, RendersASmallSceneFrameByFrame)
{
    Canvas* back = Canvas::CreateRGBCompatible(SDL_SWSURFACE, kW, kH);
    for (int y = 0; y < kH; y += 10)
        back->FillRect(Rectangle(0, Sint16(y), kW, 5), Color(40, 40, 90));
    Image background(back);
    Scene()->SetBackground(&background);
    BoxSprite far(Scene(), 30, 30, 80, 60, 20, Color(200, 0, 0));
    BoxSprite near(Scene(), 0, 60, 30, 30, 10, Color(250, 220, 0));
    near.MoveTo(160, 60, 300, false, 0.0f);

    const Color expected[3] = {Color(250, 220, 0), Color(250, 220, 0), Color(250, 220, 0)};
    const int nearX[3] = {5, 85, 165};
    for (int i = 0; i < 3; ++i) {
        Frame(10000 + Uint32(i) * 150);
        canvastest::SavePng(_manager->GetSurface(), testsupport::OutputDir() + "/animation_manager_frame" +
                                                        std::to_string(i) + ".png");
        // The near sprite covers the far one where they overlap.
        EXPECT_EQ(PixelAt(_manager, nearX[i], 75), expected[i]) << "frame " << i;
    }
    // The far sprite where the near one has left it, and the background
    // stripes where it passed.
    EXPECT_EQ(PixelAt(_manager, 40, 75), Color(200, 0, 0));
    EXPECT_EQ(PixelAt(_manager, 5, 60), Color(40, 40, 90));
    EXPECT_EQ(PixelAt(_manager, 5, 65), Color(0, 0, 0));
    Scene()->SetBackground(static_cast<Image*>(nullptr));
    delete back;
}
