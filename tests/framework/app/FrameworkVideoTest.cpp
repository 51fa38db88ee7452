// The video mode the framework sets at start-up, the wide-screen picture on
// displays that are not 4:3, and leaving full screen to hide the program.
#include "app/Framework.h"
#include "framework/app/FrameworkTestSupport.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <utility>
#include <vector>

#include "scene/AnimationManager.h"
#include "sprites/CastMemberCursor.h"
#include "shell/ConfigFileSplash.h"
#include "platform/PlatformFakes.h"
#include "media/SDL_VideoWrapper.h"

namespace {

using frameworktest::FrameworkFixture;

// Starts a real framework under SDL's dummy drivers and checks the screen surface, the wide-screen
// offsets and the full-screen flag it ends up with. Tests that depend on a display size put a
// scoped fake display in place first; each then writes the settings, and only after that calls
// Start, because the mode is chosen from both during start-up. No test here needs a script, so
// Start gets false, and the inherited fixture deletes the framework afterwards.
class FrameworkVideo : public FrameworkFixture {};

} // namespace

TEST_F(FrameworkVideo, WideDisplaysCentreThePictureUnlessStretched)
{
    // The offsets are half of what the screen has beyond the 800 by 600 picture: for 1440 by 900,
    // (1440 - 800) / 2 = 320 and (900 - 600) / 2 = 150. Rows that end at 800 by 600 have nothing
    // left over, so both offsets are 0.
    const struct {
        const char* name;
        const char* settings;
        int displayW, displayH;
        int screenW, screenH;
        bool wide;
        int offsetX, offsetY;
    } cases[] = {
        {"16:10 centred", "fullscreen=1\nstretchwidescreen=0\n", 1440, 900, 1440, 900, true, 320, 150},
        {"5:4 centred", "fullscreen=1\nstretchwidescreen=0\n", 1280, 1024, 1280, 1024, true, 240, 212},
        {"4:3 display that switches", "fullscreen=1\nstretchwidescreen=0\n", 1024, 768, 800, 600, false, 0,
         0},
        {"stretched", "fullscreen=1\nstretchwidescreen=1\n", 1440, 900, 800, 600, false, 0, 0},
        {"windowed", "fullscreen=0\nstretchwidescreen=0\n", 1440, 900, 800, 600, false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A display asked for 800 by 600 that takes it reports that size next.
        std::vector<std::pair<int, int>> sizes = {{c.displayW, c.displayH}};
        if (c.screenW == 800)
            sizes.push_back({800, 600});
        platform::ScopedFakeDisplay display(sizes);
        WriteSettings(c.settings);
        Framework* app = Start(false);
        ASSERT_NE(app->GetAnimationManager(), nullptr);
        SDL_Surface* screen = SDL_GetVideoSurface();
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->w, c.screenW);
        EXPECT_EQ(screen->h, c.screenH);
        EXPECT_EQ(SDL_VideoWrapper::IsWideScreen(), c.wide);
        EXPECT_EQ(SDL_VideoWrapper::GetOffsetX(), c.offsetX);
        EXPECT_EQ(SDL_VideoWrapper::GetOffsetY(), c.offsetY);
        // The primary manager knows whether it got full screen.
        EXPECT_EQ(app->GetAnimationManager()->IsFullScreen(), (screen->flags & SDL_FULLSCREEN) != 0);
        // Each round needs a framework of its own. Start overwrites the fixture's pointer, so the
        // old framework has to be deleted first, here while its fake display still exists. SetUp
        // then enters the working folder again for the next round.
        TearDown();
        SetUp();
    }
}

TEST_F(FrameworkVideo, ADisplayThatKeepsItsSizeIsUsedAsItIs)
{
    // 1024 by 768 is 4:3, but the display does not switch to 800 by 600.
    platform::ScopedFakeDisplay display(1024, 768);
    WriteSettings("fullscreen=1\nstretchwidescreen=0\n");
    Start(false);
    EXPECT_EQ(SDL_GetVideoSurface()->w, 1024);
    // Wide means a centred picture with borders, not the display's shape: (1024 - 800) / 2 = 112
    // and (768 - 600) / 2 = 84.
    EXPECT_TRUE(SDL_VideoWrapper::IsWideScreen());
    EXPECT_EQ(SDL_VideoWrapper::GetOffsetX(), 112);
    EXPECT_EQ(SDL_VideoWrapper::GetOffsetY(), 84);
}

TEST_F(FrameworkVideo, SixteenBitsPerPixelSetsTheModeAgain)
{
    // Despite its name, the setting is checked against bits per pixel.
    WriteSettings("fullscreen=0\nappbytesperpixel=16\n");
    Framework* app = Start(false);
    ASSERT_NE(app->GetAnimationManager(), nullptr);
    EXPECT_EQ(SDL_GetVideoSurface()->format->BitsPerPixel, 16);
}

TEST_F(FrameworkVideo, OnAWideDisplayANewScreenKeepsTheCursorOnThePicture)
{
    platform::ScopedFakeDisplay display(1440, 900);
    WriteSettings("fullscreen=1\nstretchwidescreen=0\n");
    Framework* app = Start(false);
    ConfigFileSplash splash("cfg/splash.cfg");
    app->CreateCursors(&splash, app->GetAnimationManager()->GetCast());
    ASSERT_FALSE(app->GetCursor()->HasPointerLimit());
    AnimationManager* again = app->CreateAnimationManager(true);
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(app->GetCursor()->HasPointerLimit());
    // The pointer stays within the 800 by 600 picture.
    app->GetCursor()->Move(1000, 800, false);
    // The point asked for, 1000 by 800, would fit on the 1440 by 900 display, so the display's own
    // edges would not hold it back.
    EXPECT_LE(app->GetCursor()->GetX(), 800);
    EXPECT_LE(app->GetCursor()->GetY(), 600);
    // The fixture deletes only the framework, so this second manager is deleted here, with its
    // surface detached beforehand.
    again->SetSurface(nullptr);
    delete again;
}

TEST_F(FrameworkVideo, HidingLeavesFullScreenForAWhile)
{
    WriteSettings("fullscreen=1\n");
    Framework* app = Start(false);
    AnimationManager* primary = app->GetAnimationManager();
    ASSERT_TRUE(primary->IsFullScreen());

    // Command-H
    app->OnKeyDown(SDLK_h, KMOD_LMETA, 'h');
    EXPECT_FALSE(primary->IsFullScreen());
    EXPECT_EQ(SDL_GetVideoSurface()->flags & SDL_FULLSCREEN, 0u);

    // Coming back asks for full screen again.
    app->ResetScreenMode();
    // The request is only pending at this point; SetScreenModeNow carries it out.
    EXPECT_TRUE(primary->AboutToSetNewScreenMode());
    primary->SetScreenModeNow();
    EXPECT_TRUE(primary->IsFullScreen());

    // In a window there is nothing to leave.
    primary->SetScreenMode(false);
    primary->SetScreenModeNow();
    NextApplication();
    EXPECT_FALSE(primary->IsFullScreen());
    // Hiding from a window must not leave a request pending either, or a later mode change would
    // act on it.
    EXPECT_FALSE(primary->AboutToSetNewScreenMode());
}
