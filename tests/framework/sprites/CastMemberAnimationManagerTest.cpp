// The hosted-scene sprite inside a running framework: its secondary manager
// waits for four frames of its host's manager, its scene is drawn into the
// sprite's picture (transparent where the hosted sprites leave the empty
// background), it renders only while the sprite is shown, input reaches it
// translated into the hosted scene, its dirty areas are carried scaled into
// the enclosing scene, and the sprite unregisters its manager when deleted.
// One composed frame is written to the test output folder as
// hosted_scene.bmp.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "scene/AnimationManager.h"
#include "framework/sprites/BoxTestSupport.h"
#include "media/Canvas.h"
#include "scene/Cast.h"
#include "sprites/CastMember.h"
#include "sprites/CastMemberAnimationManager.h"
#include "sprites/CastMemberImage.h"
#include "foundation/Color.h"
#include "foundation/Dimension.h"
#include "app/Application.h"
#include "app/Framework.h"
#include "scene/FrameWake.h"
#include "scene/GameTime.h"
#include "media/Image.h"
#include "media/ImageResource.h"
#include "foundation/Rectangle.h"
#include "FakeClock.h"
#include "HeadlessEnvironment.h"
#include "TestSupport.h"

namespace {

// SDL's dummy drivers and a user folder of the program's own, for every test.
::testing::Environment* const kHeadless =
    ::testing::AddGlobalTestEnvironment(new testsupport::HeadlessEnvironment());

using testsupport::GameTicks;

// A solid box that records its frames and its presses.
class Box : public boxtest::SolidBox {
public:
    using SolidBox::SolidBox;
    void Animate(unsigned int now) override
    {
        ++frames;
        CastMember::Animate(now);
    }
    bool MouseDown(int x, int y, int button) override
    {
        (void)button;
        presses.push_back({x, y});
        return true;
    }

    int frames = 0;
    std::vector<std::pair<int, int>> presses;
};

// The framework without its start-up: a primary manager on an 800 by 600
// dummy screen, as OnInit would make it.
class TestFramework : public Framework {
public:
    TestFramework()
    {
        SDL_Surface* screen = SDL_SetVideoMode(800, 600, 32, SDL_SWSURFACE);
        if (screen) {
            _animationManager = new AnimationManager(this, screen, false, true);
            Canvas::SetDefaultPixelFormat(screen->format);
        }
    }
};

using boxtest::PixelAt;

// A picture that counts its steps and the questions when it is next due, and
// runs a hook in each step; due as the framework's own pictures are.
class CountingPicture : public CastMemberImage {
public:
    using CastMemberImage::CastMemberImage;
    void Animate(unsigned int now) override
    {
        ++steps;
        if (onStep)
            onStep(now);
        CastMemberImage::Animate(now);
    }
    unsigned int NextDueTime(unsigned int now) override
    {
        ++asked;
        return ImageDueTime(now);
    }

    int steps = 0;
    int asked = 0;
    std::function<void(unsigned int)> onStep;
};

const Color kBlue(20, 40, 200);
const Color kRed(220, 30, 30);
const Color kGreen(30, 200, 60);

class HostedSceneTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        _cwd.reset(new testsupport::ScopedChdir(testsupport::ResourcesDir()));
        Rectangle::SetScreenWH(800, 600);
        _clock.reset(new testsupport::ScopedFakeClock(10000, 0, false));
        _app = new TestFramework();
        ASSERT_NE(nullptr, _app->GetAnimationManager());
        _primary = _app->GetAnimationManager();
        // Everything behind the host is blue.
        _back = new Box(_primary->GetCast(), 0, 0, 800, 600, 100, kBlue);
    }

    void TearDown() override
    {
        delete _host;
        delete _back;
        delete _app;
        _clock.reset();
        _cwd.reset();
    }

    // A shown 200 by 100 empty hosted scene at (300, 40) with a red box at
    // (10, 10, 50, 30) inside it.
    void MakeHost()
    {
        _host =
            new CastMemberAnimationManager(_app, _primary->GetCast(), Dimension(200, 100), 300, 40, 10, true);
        _host->AllowInput(true);
        _host->Show();
        _inner = new Box(Hosted(), 10, 10, 50, 30, 5, kRed);
    }

    Cast* Hosted() { return _host->GetSecondaryAnim()->GetCast(); }

    void Frames(int n)
    {
        for (int i = 0; i < n; ++i) {
            GameTicks() += 20;
            _app->DoIt();
        }
    }

    // Frames as the program's loop runs them: each pass ends with the
    // question the loop asks before it sleeps (the sleep itself is left out).
    void LoopFrames(int n)
    {
        for (int i = 0; i < n; ++i) {
            GameTicks() += 20;
            _app->DoIt();
            _primary->QuietFor();
        }
    }

    // LoopFrames one at a time, counting the frames in which the picture
    // turned to another frame of its sheet; `each` runs after every frame.
    int TurnsOver(CastMemberImage* picture, int frames, const std::function<void(int)>& each = nullptr)
    {
        int turns = 0;
        for (int i = 0; i < frames; ++i) {
            const int shown = picture->GetFrame();
            LoopFrames(1);
            turns += picture->GetFrame() != shown ? 1 : 0;
            if (each)
                each(i);
        }
        return turns;
    }

    // Without the box behind (a kind the framework does not know is due in
    // every frame): a picture looping every 40 ms in the enclosing scene, as
    // the panel's gears do, and the host with two pictures inside.
    void MakeRestingHost()
    {
        delete _back;
        _back = nullptr;
        boxtest::ColourFrames(_sheet, 4, 10, 10);
        _ticker = new CountingPicture(_primary->GetCast(), 0, 0, 5, &_sheet, 0, 0);
        _ticker->Loop(40, -1, 0, 0);
        _host =
            new CastMemberAnimationManager(_app, _primary->GetCast(), Dimension(200, 100), 300, 40, 10, true);
        _host->Show();
        _still = new CountingPicture(Hosted(), 10, 10, 5, &_sheet, 0, 0);
        _loop = new CountingPicture(Hosted(), 40, 10, 5, &_sheet, 0, 0);
        LoopFrames(8);
    }

    void DeleteRestingHost()
    {
        delete _ticker;
        delete _still;
        delete _loop;
        Hosted()->EndAnimationCycle();
        _primary->GetCast()->EndAnimationCycle();
    }

    // Drawn into after it is made: its frames are not cut ahead.
    ImageResource _sheet{4, 1, 10, 10, nullptr, false};
    CountingPicture* _ticker = nullptr; // owned
    CountingPicture* _still = nullptr;  // owned
    CountingPicture* _loop = nullptr;   // owned

    testsupport::TempUserFolder _user;
    std::unique_ptr<testsupport::ScopedChdir> _cwd;
    std::unique_ptr<testsupport::ScopedFakeClock> _clock; // owned; presses read SDL's clock
    TestFramework* _app = nullptr;                        // owned
    AnimationManager* _primary = nullptr;                 // the framework's
    Box* _back = nullptr;                                 // owned
    CastMemberAnimationManager* _host = nullptr;          // owned
    Box* _inner = nullptr;                                // deleted with the hosted scene
};

} // namespace

TEST_F(HostedSceneTest, SecondaryManagerRunsOnlyAfterFourFramesOfItsHost)
{
    MakeHost();
    ASSERT_EQ(1u, _app->GetSecondaryAnimationManagers().size());
    EXPECT_EQ(_host->GetSecondaryAnim(), _app->GetSecondaryAnimationManagers().front());
    EXPECT_EQ(12, _host->GetClassMemberType());

    Frames(4);
    EXPECT_EQ(4, _primary->GetFrameCounter());
    EXPECT_EQ(0, _host->GetSecondaryAnim()->GetFrameCounter());
    EXPECT_EQ(0, _inner->frames);
    Frames(3);
    EXPECT_EQ(3, _host->GetSecondaryAnim()->GetFrameCounter());
    EXPECT_EQ(3, _inner->frames);
}

TEST_F(HostedSceneTest, HostedSceneIsDrawnIntoThePictureOverTransparentBackground)
{
    MakeHost();
    // A second hosted scene over the shipped 800 by 600 backdrop, shown at a
    // quarter of its size, with a green box in its middle.
    auto* backdrop = new CastMemberAnimationManager(_app, _primary->GetCast(), std::string("img_background"),
                                                    100, 0, 10, true);
    backdrop->Show();
    backdrop->SetScale(0.25f, 0.25f);
    new Box(backdrop->GetSecondaryAnim()->GetCast(), 300, 240, 200, 120, 5, kGreen);
    Frames(8);
    Canvas* screen = _primary;
    // The hosted red box, at its place inside the sprite.
    EXPECT_EQ(kRed, PixelAt(screen, 300 + 10 + 2, 40 + 10 + 2));
    EXPECT_EQ(kRed, PixelAt(screen, 300 + 59, 40 + 39));
    // The empty hosted background lets the enclosing scene show through.
    EXPECT_EQ(kBlue, PixelAt(screen, 300 + 61, 40 + 41));
    EXPECT_EQ(kBlue, PixelAt(screen, 300 + 150, 40 + 80));
    EXPECT_EQ(kBlue, PixelAt(screen, 299, 40));
    // The sprite's picture is the hosted manager's surface itself.
    EXPECT_EQ(_host->GetSecondaryAnim()->GetSurface(), _host->GetImage()->GetCanvas()->GetSurface());

    // The scaled scene shows its box scaled, at the sprite's scaled place
    // (scaled about its centre).
    const int sx = backdrop->GetScaledX();
    const int sy = backdrop->GetScaledY();
    EXPECT_EQ(100 + 300, sx);
    EXPECT_EQ(0 + 225, sy);
    EXPECT_EQ(200, backdrop->GetScaledWidth());
    EXPECT_EQ(kGreen, PixelAt(screen, sx + 100, sy + 75));
    EXPECT_EQ(kGreen, PixelAt(screen, sx + 120, sy + 85));
    EXPECT_NE(kGreen, PixelAt(screen, sx + 60, sy + 40));
    EXPECT_NE(kBlue, PixelAt(screen, sx + 60, sy + 40));

    const std::string out = testsupport::OutputDir() + "/hosted_scene.bmp";
    EXPECT_EQ(0, SDL_SaveBMP(screen->GetSurface(), out.c_str()));
    delete backdrop;
}

TEST_F(HostedSceneTest, AHiddenHostKeepsAnimatingButIsNotRendered)
{
    MakeHost();
    Frames(8);
    ASSERT_EQ(kRed, PixelAt(_host->GetSecondaryAnim(), 20, 20));

    _host->Hide();
    EXPECT_FALSE(_host->Active());
    const int before = _inner->frames;
    _inner->Recolour(kGreen);
    Frames(3);
    EXPECT_EQ(before + 3, _inner->frames);
    EXPECT_EQ(kRed, PixelAt(_host->GetSecondaryAnim(), 20, 20));

    _host->Show();
    EXPECT_TRUE(_host->Active());
    Frames(2);
    EXPECT_EQ(kGreen, PixelAt(_host->GetSecondaryAnim(), 20, 20));
    EXPECT_EQ(kGreen, PixelAt(_primary, 320, 60));
}

TEST_F(HostedSceneTest, AHostOutsideTheCurrentSceneNeitherRunsNorRenders)
{
    MakeHost();
    Frames(8);
    const int before = _inner->frames;
    _host->SetCast(nullptr);
    EXPECT_FALSE(_host->Active());
    EXPECT_EQ(nullptr, _host->GetTopmostCast());
    Frames(3);
    EXPECT_EQ(before, _inner->frames);
}

TEST_F(HostedSceneTest, PressesReachTheHostedSceneInItsOwnCoordinates)
{
    MakeHost();
    _host->Move(300, 40, false);
    EXPECT_EQ(300, _host->GetSecondaryAnim()->GetX());
    EXPECT_EQ(40, _host->GetSecondaryAnim()->GetY());
    Frames(8);

    _app->OnLButtonDown(310, 50);
    Frames(1);
    ASSERT_EQ(1u, _inner->presses.size());
    EXPECT_EQ(10, _inner->presses[0].first);
    EXPECT_EQ(10, _inner->presses[0].second);
    // The host reports the press taken: nothing behind it sees it.
    EXPECT_TRUE(_back->presses.empty());

    // A press beside the host stays in the enclosing scene.
    _app->OnLButtonUp(310, 50);
    _app->OnLButtonDown(100, 300);
    Frames(1);
    EXPECT_EQ(1u, _inner->presses.size());
    ASSERT_EQ(1u, _back->presses.size());
    EXPECT_EQ(100, _back->presses[0].first);
}

TEST_F(HostedSceneTest, HostedDirtyAreasAreCarriedScaledIntoTheEnclosingScene)
{
    // A hosted dirty area (10, 10, 5, 5) lands at the sprite's scaled
    // position plus the scaled offset, widened by 2 pixels.
    struct Case {
        float scale;
        int offset;
        int size;
    };
    const Case cases[] = {{1.0f, 10, 7}, {2.0f, 20, 12}, {0.5f, 5, 4}};
    MakeHost();
    Frames(8);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        _host->SetScale(c.scale, c.scale);
        Frames(2);
        AnimationManager* inner = _host->GetSecondaryAnim();
        inner->ClearDirtyRects();
        _primary->ClearDirtyRects();
        ASSERT_TRUE(inner->AddDirtyRect(Rectangle(10, 10, 5, 5), true));
        _host->SceneRendered();
        ASSERT_EQ(1u, _primary->GetDirtyRects().size());
        const Rectangle* r = &_primary->GetDirtyRects().front();
        EXPECT_EQ(_host->GetScaledX() + c.offset, r->x);
        EXPECT_EQ(_host->GetScaledY() + c.offset, r->y);
        EXPECT_EQ(c.size, r->w);
        EXPECT_EQ(c.size, r->h);
        inner->ClearDirtyRects();
        _primary->ClearDirtyRects();
    }
    // A rotated host repaints itself whole instead.
    _host->SetScale(1.0f, 1.0f);
    _host->SetRotation(30.0f);
    _host->GetSecondaryAnim()->AddDirtyRect(Rectangle(10, 10, 5, 5), true);
    _host->SceneRendered();
    EXPECT_TRUE(_primary->GetDirtyRects().empty());
    _host->GetSecondaryAnim()->ClearDirtyRects();
}

TEST_F(HostedSceneTest, PictureIsSetOnceAndPauseReachesTheHostedManager)
{
    MakeHost();
    Image* shown = _host->GetImage();
    Image other(new Canvas(10, 10));
    other.ForceCanvasDelete();
    _host->SetImage(&other);
    EXPECT_EQ(shown, _host->GetImage());

    _host->OnPause();
    EXPECT_TRUE(_host->GetSecondaryAnim()->PauseMode());
    _host->OnResume();
    EXPECT_FALSE(_host->GetSecondaryAnim()->PauseMode());
}

TEST_F(HostedSceneTest, DeletingTheSpriteUnregistersItsManager)
{
    MakeHost();
    _host->StopAnimationManager();
    EXPECT_TRUE(_app->GetSecondaryAnimationManagers().empty());
    _host->StartAnimationManager();
    _host->StartAnimationManager();
    EXPECT_EQ(1u, _app->GetSecondaryAnimationManagers().size());
    delete _host;
    _host = nullptr;
    EXPECT_TRUE(_app->GetSecondaryAnimationManagers().empty());
    Frames(2);
}

TEST_F(HostedSceneTest, NestedHostsShareTheOutermostScene)
{
    MakeHost();
    auto* nested = new CastMemberAnimationManager(_app, Hosted(), Dimension(40, 40), 100, 20, 3, true);
    nested->Show();
    EXPECT_EQ(_primary->GetCast(), nested->GetTopmostCast());
    EXPECT_EQ(_primary->GetCast(), _host->GetTopmostCast());
    EXPECT_EQ(2u, _app->GetSecondaryAnimationManagers().size());
    delete nested;
    EXPECT_EQ(1u, _app->GetSecondaryAnimationManagers().size());
}

TEST_F(HostedSceneTest, SceneOverARegisteredPictureOwnsItsBackground)
{
    _host = new CastMemberAnimationManager(_app, _primary->GetCast(), std::string("img_red_star"), 50, 60, 10,
                                           false);
    EXPECT_TRUE(_host->OwnsBackground());
    ASSERT_NE(nullptr, _host->GetBackgroundImage());
    EXPECT_EQ(_host->GetBackgroundImage()->GetW(), _host->GetW());
    EXPECT_EQ(_host->GetBackgroundImage()->GetH(), _host->GetH());
    EXPECT_EQ(_host->GetBackgroundImage(), _host->GetSecondaryAnim()->GetCast()->GetBackground());
    // The registered sheet is keyed, so the hosted picture is too.
    ASSERT_TRUE(_host->GetBackgroundImage()->GetImageResource()->HasTransparency());
    EXPECT_TRUE(_host->GetImage()->GetCanvas()->HasColorKey());
    // Made with start false: not registered until started.
    EXPECT_TRUE(_app->GetSecondaryAnimationManagers().empty());
    EXPECT_EQ(50, _host->GetSecondaryAnim()->GetX());
    EXPECT_EQ(60, _host->GetSecondaryAnim()->GetY());
}

TEST_F(HostedSceneTest, AHostedSceneWithoutAPictureStopsTheProgram)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(new CastMemberAnimationManager(_app, _primary->GetCast(), Dimension(0, 50), 0, 0, 10, false),
                 "_backImg != NULL");
    EXPECT_DEATH(new CastMemberAnimationManager(_app, _primary->GetCast(), static_cast<Image*>(nullptr), 0, 0,
                                                10, false),
                 "_backImg != NULL");
    MakeHost();
    EXPECT_DEATH(_host->CreateSurface(0, 5), "width > 0 && height > 0");
}

TEST_F(HostedSceneTest, TheHostIsDueWhenItsHostedSceneIsAndInPauseToo)
{
    // No box inside: a still picture and a loop of 80 ms in the hosted scene.
    _host = new CastMemberAnimationManager(_app, _primary->GetCast(), Dimension(200, 100), 300, 40, 10, true);
    _host->Show();
    // Drawn into after it is made: its frames are not cut ahead.
    ImageResource sheet(4, 1, 10, 10, nullptr, false);
    boxtest::ColourFrames(sheet, 4, 10, 10);
    CastMemberImage still(Hosted(), 0, 0, 5, &sheet, 0, 0);
    Frames(6);
    AnimationManager* hosted = _host->GetSecondaryAnim();
    const unsigned int now = _primary->GetGameTime()->Time();
    EXPECT_EQ(CastMember::kNeverDue, _host->NextDueTime(now)) << "nothing scheduled inside";

    CastMemberImage loop(Hosted(), 20, 0, 5, &sheet, 0, 0);
    loop.Loop(80, -1, 0, 0);
    Frames(1);
    // The hosted loop steps 80 ms after its start, on the hosted clock;
    // the host names the same moment on the enclosing clock.
    const unsigned int hostedNow = hosted->GetGameTime()->Time();
    const unsigned int primaryNow = _primary->GetGameTime()->Time();
    const unsigned int hostedDue = loop.NextDueTime(hostedNow);
    ASSERT_NE(CastMember::kNeverDue, hostedDue);
    EXPECT_EQ(primaryNow + (hostedDue - hostedNow), _host->NextDueTime(primaryNow));

    // In pause the host (a sprite that pauses) is not stepped, but its
    // hosted scene runs on in its own pause: the enclosing scene names the
    // due time of the hosted sprites that never pause, and only theirs.
    _primary->PauseMode(true, false);
    EXPECT_EQ(CastMember::kNeverDue, _primary->GetCast()->NextDueTime(primaryNow, true));
    loop.SetPauseable(false);
    EXPECT_EQ(primaryNow + (hostedDue - hostedNow), _primary->GetCast()->NextDueTime(primaryNow, true));
    _primary->PauseMode(false, false);

    // A move inside is due where it next moves the picture, 80 pixels in
    // 300 ms: in the frame after next.
    loop.MoveTo(100, 0, 300, false, 1.0f);
    const unsigned int moveDue = loop.NextDueTime(hostedNow);
    EXPECT_LE(moveDue, hostedNow + 4);
    EXPECT_EQ(primaryNow + (moveDue - hostedNow), _host->NextDueTime(primaryNow));
    loop.SetCast(nullptr);
    still.SetCast(nullptr);
    Hosted()->EndAnimationCycle();
}

// A host whose manager was never started (a screen built for later) runs no
// hosted frame: whatever its scene holds pending is due at no time. Started
// but hidden, its scene runs without being rendered: its pending repaint and
// its pictures' loops wait, a move (work beyond the pictures) does not.
TEST_F(HostedSceneTest, AHostNotShownIsDueOnlyForItsScenesWorkBeyondThePictures)
{
    _host =
        new CastMemberAnimationManager(_app, _primary->GetCast(), Dimension(200, 100), 300, 40, 10, false);
    // Drawn into after it is made: its frames are not cut ahead.
    ImageResource sheet(4, 1, 10, 10, nullptr, false);
    boxtest::ColourFrames(sheet, 4, 10, 10);
    CastMemberImage loop(Hosted(), 20, 0, 5, &sheet, 0, 0);
    loop.Loop(80, -1, 0, 0);
    Frames(6);
    _host->GetSecondaryAnim()->RepaintAll(false);
    unsigned int now = _primary->GetGameTime()->Time();
    EXPECT_EQ(CastMember::kNeverDue, _host->NextDueTime(now)) << "never started";

    _host->StartAnimationManager();
    _host->Hide();
    Frames(6);
    _host->GetSecondaryAnim()->RepaintAll(false);
    now = _primary->GetGameTime()->Time();
    EXPECT_EQ(CastMember::kNeverDue, _host->NextDueTime(now)) << "hidden: no render, no loop to show";
    EXPECT_EQ(AnimationManager::kNothingDue, _host->GetSecondaryAnim()->DueIn(false));
    EXPECT_EQ(0u, _host->GetSecondaryAnim()->DueIn(true)) << "shown, the repaint is due at once";
    loop.MoveTo(150, 0, 300, false, 1.0f);
    EXPECT_NE(CastMember::kNeverDue, _host->NextDueTime(now)) << "a move ends, seen or not";

    _host->Show();
    EXPECT_EQ(now, _host->NextDueTime(now)) << "shown again, its repaint is due";
    loop.SetCast(nullptr);
    Hosted()->EndAnimationCycle();
}

// A hosted scene at rest keeps its pictures' answer to when they are next
// due: its frames and questions go on without asking them while nothing in
// it changes. Whatever may change them makes the next question ask them
// again, and the answer is then theirs.
TEST_F(HostedSceneTest, AHostedSceneAtRestKeepsItsAnswerUntilSomethingMayChangeIt)
{
    _host = new CastMemberAnimationManager(_app, _primary->GetCast(), Dimension(200, 100), 300, 40, 10, true);
    _host->Show();
    ImageResource sheet(4, 1, 10, 10);
    boxtest::ColourFrames(sheet, 4, 10, 10);
    CountingPicture still(Hosted(), 10, 10, 5, &sheet, 0, 0);
    CountingPicture hidden(Hosted(), 40, 10, 5, &sheet, 0, 0);
    hidden.Hide();
    CountingPicture* leaving = new CountingPicture(Hosted(), 70, 10, 5, &sheet, 0, 0);
    Frames(8);
    AnimationManager* hosted = _host->GetSecondaryAnim();
    ASSERT_EQ(AnimationManager::kNothingDue, hosted->DueIn(true));
    int asked = still.asked;
    EXPECT_EQ(AnimationManager::kNothingDue, hosted->DueIn(true));
    EXPECT_EQ(CastMember::kNeverDue, _host->NextDueTime(_primary->GetGameTime()->Time()));
    Frames(3);
    EXPECT_EQ(AnimationManager::kNothingDue, hosted->DueIn(true));
    EXPECT_EQ(asked, still.asked) << "asked again while nothing changed";

    struct Case {
        const char* what;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"a picture's new frame", [&] { still.SetFrame(2, 0); }},
        {"a picture that stops pausing", [&] { still.SetPauseable(false); }},
        {"input through the loop",
         [&] {
             SDL_Event motion = {};
             motion.type = SDL_MOUSEMOTION;
             motion.motion.x = 20;
             motion.motion.y = 300;
             SDL_PushEvent(&motion);
             Application::RunPass(_app);
         }},
        {"a picture's leaving at a cycle's end",
         [&] {
             Hosted()->SafeDelete(leaving);
             Frames(1);
         }},
        {"time beyond the longest trust", [&] { GameTicks() += AnimationManager::kKeptAnswerMostMs; }},
        // Last: the loop keeps the scene due.
        {"a hidden picture's counted loop", [&] { hidden.Loop(100, 2, 0, 0); }},
    };
    for (const Case& c : cases) {
        Frames(2);
        hosted->DueIn(true);
        asked = still.asked;
        c.change();
        const uint32_t dueIn = hosted->DueIn(true);
        EXPECT_GT(still.asked, asked) << c.what;
        if (&c == &cases[std::size(cases) - 1]) {
            EXPECT_LE(dueIn, 100u) << c.what;
        } else {
            EXPECT_EQ(AnimationManager::kNothingDue, dueIn) << c.what;
        }
    }
    still.SetCast(nullptr);
    hidden.SetCast(nullptr);
    Hosted()->EndAnimationCycle();
}

// At rest, a hosted scene whose pictures are not due is not stepped while the
// enclosing scene's loop is: its pictures would change nothing before then,
// as while the whole loop sleeps. The manager's frames go on.
TEST_F(HostedSceneTest, AHostedSceneRestsUntilItsPicturesAreDue)
{
    MakeRestingHost();
    AnimationManager* hosted = _host->GetSecondaryAnim();
    ASSERT_GT(hosted->GetFrameCounter(), 0);
    const int steps = _still->steps;
    const int frames = hosted->GetFrameCounter();
    const int tickerFrame = _ticker->GetFrame();
    LoopFrames(10);
    EXPECT_EQ(steps, _still->steps);
    EXPECT_EQ(frames + 10, hosted->GetFrameCounter());
    EXPECT_NE(tickerFrame, _ticker->GetFrame()) << "the enclosing scene steps on";

    // A loop started inside by a step of the enclosing scene: the hosted
    // scene steps when the loop is due, every 100 ms, and the loop turns on
    // time.
    _ticker->onStep = [this](unsigned int) {
        _loop->Loop(100, -1, 0, 0);
        _ticker->onStep = nullptr;
    };
    LoopFrames(1);
    const int loopSteps = _loop->steps;
    const int stillSteps = _still->steps;
    EXPECT_EQ(4, TurnsOver(_loop, 20)); // 400 ms
    EXPECT_GE(_loop->steps - loopSteps, 4);
    EXPECT_LE(_loop->steps - loopSteps, 5) << "stepped when due, not in every frame";
    EXPECT_EQ(_loop->steps - loopSteps, _still->steps - stillSteps) << "the scene steps as one";
    DeleteRestingHost();
}

// Input and a worker's result may change a resting scene without its sprites
// being due: its next frame steps it.
TEST_F(HostedSceneTest, WhatMayChangeARestingSceneStepsIt)
{
    MakeRestingHost();
    struct Case {
        const char* what;
        std::function<void()> before;
        bool throughTheLoop; // the pass reads its input first
    };
    const Case cases[] = {
        {"a pointer move",
         [] {
             SDL_Event motion = {};
             motion.type = SDL_MOUSEMOTION;
             motion.motion.x = 350;
             motion.motion.y = 60;
             SDL_PushEvent(&motion);
         },
         true},
        {"a worker's result", [] { FrameWake::Wake(); }, false},
    };
    for (const Case& c : cases) {
        LoopFrames(3);
        c.before();
        const int steps = _still->steps;
        GameTicks() += 20;
        if (c.throughTheLoop)
            Application::RunPass(_app);
        else
            _app->DoIt();
        _primary->QuietFor();
        EXPECT_EQ(steps + 1, _still->steps) << c.what;
        FrameWake::Clear();
    }
    DeleteRestingHost();
}

// A sprite of a resting scene is as its own step would have left it: its
// time is the frame's, and a change to it made by another scene's step is
// painted in that frame.
TEST_F(HostedSceneTest, ARestingScenesSpritesKeepTheFrameTimeAndShowTheirChanges)
{
    MakeRestingHost();
    const int steps = _still->steps;
    LoopFrames(10);
    ASSERT_EQ(steps, _still->steps);
    unsigned int seen = 0;
    _ticker->onStep = [&](unsigned int) {
        seen = _still->GetCurTime();
        _still->SetFrame(2, 0);
        _ticker->onStep = nullptr;
    };
    LoopFrames(1);
    EXPECT_EQ(steps, _still->steps);
    EXPECT_EQ(_host->GetSecondaryAnim()->GetGameTime()->Time(), seen);
    EXPECT_EQ(Color(40 + 100, 200 - 80, 90, 255), PixelAt(_primary, 300 + 10 + 5, 40 + 10 + 5));
    DeleteRestingHost();
}

// A sprite that holds its own clock for a while (a frozen jewel) is left
// where its time stands by its scene's rests; the others take the frame's.
TEST_F(HostedSceneTest, ASpriteHoldingItsOwnClockKeepsItThroughRests)
{
    struct HeldPicture : CountingPicture {
        using CountingPicture::CountingPicture;
        bool FollowsSceneTime() const override { return !held; }
        bool held = false;
    };
    MakeRestingHost();
    HeldPicture* held = new HeldPicture(Hosted(), 70, 10, 5, &_sheet, 0, 0);
    LoopFrames(4);
    // The hold begins in a step, as a freeze does.
    held->onStep = [held](unsigned int) {
        held->held = true;
        held->onStep = nullptr;
    };
    held->SetFrame(1, 0);
    LoopFrames(2);
    ASSERT_TRUE(held->held);
    const unsigned int stood = held->GetCurTime();
    const int steps = _still->steps;
    LoopFrames(6);
    ASSERT_EQ(steps, _still->steps) << "the scene rested";
    EXPECT_EQ(stood, held->GetCurTime());
    EXPECT_EQ(_host->GetSecondaryAnim()->GetGameTime()->Time(), _still->GetCurTime());
    delete held;
    DeleteRestingHost();
}

namespace {

// A counting picture whose steps, like those of the framework's own
// pictures, change nothing before its answer to when it is next due.
class PassablePicture : public CountingPicture {
public:
    using CountingPicture::CountingPicture;
    bool StepsOnlyWhenDue() const override { return true; }
};

// The enclosing scene of a resting host: a picture looping every 40 ms (a
// gear, whose kind the framework does not know) beside two pictures that
// wait for their answers, one still and one looping every 100 ms.
class PassedOverTest : public HostedSceneTest {
protected:
    void SetUp() override
    {
        HostedSceneTest::SetUp();
        delete _back;
        _back = nullptr;
        boxtest::ColourFrames(_sheet, 4, 10, 10);
        _ticker = new CountingPicture(_primary->GetCast(), 0, 0, 5, &_sheet, 0, 0);
        _ticker->Loop(40, -1, 0, 0);
        _passed = new PassablePicture(_primary->GetCast(), 100, 100, 6, &_sheet, 0, 0);
        _looper = new PassablePicture(_primary->GetCast(), 200, 100, 7, &_sheet, 0, 0);
        _looper->Loop(100, -1, 0, 0);
        LoopFrames(8);
    }
    void TearDown() override
    {
        delete _ticker;
        delete _passed;
        delete _looper;
        _ticker = nullptr;
        _primary->GetCast()->EndAnimationCycle();
        HostedSceneTest::TearDown();
    }

    PassablePicture* _passed = nullptr; // owned
    PassablePicture* _looper = nullptr; // owned
};

} // namespace

// Between the frames the loop asks when the scene is next due; a picture
// whose steps wait for that answer keeps it, and the scene's steps pass it
// over until then: it takes the frame's time, and a loop turns on time.
TEST_F(PassedOverTest, APictureNotYetDueIsPassedOverByItsScenesSteps)
{
    const int steps = _passed->steps;
    const int asked = _passed->asked;
    const int tickerSteps = _ticker->steps;
    const int loopSteps = _looper->steps;
    const int turns = TurnsOver(_looper, 20, [this](int i) { // 400 ms
        EXPECT_EQ(_primary->GetGameTime()->Time(), _passed->GetCurTime()) << "frame " << i;
    });
    EXPECT_EQ(tickerSteps + 20, _ticker->steps) << "a kind the framework does not know steps in every frame";
    EXPECT_EQ(4, turns);
    EXPECT_GE(_looper->steps - loopSteps, 4);
    EXPECT_LE(_looper->steps - loopSteps, 5) << "stepped when due";
    // The answer is asked again only when the trust runs out (250 ms).
    EXPECT_LE(_passed->steps - steps, 2);
    EXPECT_LE(_passed->asked - asked, 2);
}

// Whatever may make a passed-over picture due sooner has it stepped in the
// next frame at the latest: a change it reports, a move begun on it by
// another sprite's step, input, and time beyond the longest trust.
TEST_F(PassedOverTest, WhatMayChangeAPassedOverPictureStepsIt)
{
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"a new frame", [this] { _passed->SetFrame(2, 0); }},
        {"a state begun with a delay", [this] { _passed->ChangeState(3, 30); }},
        {"input through the loop",
         [this] {
             SDL_Event motion = {};
             motion.type = SDL_MOUSEMOTION;
             motion.motion.x = 20;
             motion.motion.y = 300;
             SDL_PushEvent(&motion);
         }},
        {"time beyond the longest trust", [] { GameTicks() += AnimationManager::kKeptAnswerMostMs; }},
        // Last: the picture moves on for 200 ms.
        {"a move begun by another sprite's step",
         [this] {
             _ticker->onStep = [this](unsigned int) {
                 _passed->MoveTo(_passed->GetX() + 100, _passed->GetY(), 200, false, 1.0f);
                 _ticker->onStep = nullptr;
             };
         }},
    };
    for (const Case& c : cases) {
        // A fresh answer first: what follows lies well within its trust.
        GameTicks() += AnimationManager::kKeptAnswerMostMs;
        LoopFrames(2);
        const int steps = _passed->steps;
        LoopFrames(2);
        ASSERT_EQ(steps, _passed->steps) << "passed over before " << c.what;
        c.change();
        GameTicks() += 20;
        Application::RunPass(_app);
        _primary->QuietFor();
        LoopFrames(1);
        EXPECT_GT(_passed->steps, steps) << c.what;
    }
    // The move went on from the frame it began in, and ends on time.
    EXPECT_GT(_passed->GetX(), 100);
    EXPECT_LE(_passed->GetX(), 125);
    LoopFrames(9);
    EXPECT_EQ(200, _passed->GetX());
}

// A busy loop never asks when the scene is next due: a picture that waits
// for its answer asks it after its own step, and the next frames pass it
// over all the same; a change it reports has it stepped in the next frame.
TEST_F(PassedOverTest, APictureKeepsTheAnswerOfItsOwnStep)
{
    auto frames = [this](int n) {
        for (int i = 0; i < n; ++i) {
            GameTicks() += 20;
            _app->DoIt();
        }
    };
    GameTicks() += AnimationManager::kKeptAnswerMostMs;
    frames(1);
    const int steps = _passed->steps;
    const int tickerSteps = _ticker->steps;
    int turns = 0;
    for (int i = 0; i < 10; ++i) { // 200 ms, within the trust
        const int shown = _looper->GetFrame();
        frames(1);
        turns += _looper->GetFrame() != shown ? 1 : 0;
        ASSERT_EQ(_primary->GetGameTime()->Time(), _passed->GetCurTime()) << "frame " << i;
    }
    EXPECT_EQ(steps, _passed->steps) << "passed over";
    EXPECT_EQ(tickerSteps + 10, _ticker->steps);
    EXPECT_EQ(2, turns) << "a loop that waits for its answer turns on time";
    _passed->SetFrame(2, 0);
    frames(1);
    EXPECT_EQ(steps + 1, _passed->steps) << "stepped after a change";
    frames(1);
    EXPECT_EQ(steps + 1, _passed->steps) << "and passed over again";
}
