/*
 * Runs SDL_VideoWrapper against SDL's dummy video driver and checks the surface it returns and the
 * pixels it leaves there. A test puts a fake display in place where it needs one, sets the mode
 * through the wrapper, then draws and reads pixels back. The order matters: the mode call settles
 * the wide-screen flag and offsets that later fills, blits and borders depend on. That state is
 * static in the wrapper, so the fixture resets the stretch and buffering settings around each
 * test.
 */
#include "media/SDL_VideoWrapper.h"
#include "platform/PlatformFakes.h"
#include "HeadlessEnvironment.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// SDL's dummy drivers and a user folder of the program's own, for every test.
::testing::Environment* const kHeadless =
    ::testing::AddGlobalTestEnvironment(new testsupport::HeadlessEnvironment());

class VideoWrapper : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(0, SDL_Init(SDL_INIT_VIDEO));
        SDL_VideoWrapper::ForceStretch(0);
        SDL_VideoWrapper::SetDoubleBuffered(false);
    }
    void TearDown() override
    {
        // These settings are static and would outlive SDL_Quit, reaching whatever test runs next.
        SDL_VideoWrapper::ForceStretch(0);
        SDL_VideoWrapper::SetDoubleBuffered(false);
        SDL_Quit();
    }

    static Uint32 Pixel(SDL_Surface* s, int x, int y)
    {
        // The pitch counts bytes, so dividing by 4 gives the row step in pixels. This holds only
        // for 32-bit surfaces, and x and y must lie inside the surface.
        return static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x];
    }
};

} // namespace

TEST_F(VideoWrapper, ModeAndOffsetsFollowTheDisplay)
{
    struct Case {
        const char* label;
        bool fullScreen;
        int stretch;
        std::vector<std::pair<int, int>> display; // answers to successive queries
        int modeW, modeH;
        bool wide;
        int offsetX, offsetY;
    };
    // Offsets centre the 800x600 picture in the mode: for 1440x900, (1440 - 800) / 2 = 320 and
    // (900 - 600) / 2 = 150. The switching case answers 800x600 on its second query, which leaves
    // no margin and so no offset.
    const Case cases[] = {
        {"stretch keeps the application size", true, 1, {{1440, 900}}, 800, 600, false, 0, 0},
        {"16:10 display", true, 0, {{1440, 900}}, 1440, 900, true, 320, 150},
        {"5:4 display is not 4:3", true, 0, {{1280, 1024}}, 1280, 1024, true, 240, 212},
        {"4:3 display that switches", true, 0, {{1024, 768}, {800, 600}}, 800, 600, false, 0, 0},
        {"4:3 display that keeps its mode", true, 0, {{1024, 768}}, 1024, 768, true, 112, 84},
        {"windowed is never wide", false, 0, {{1440, 900}}, 800, 600, false, 0, 0},
        {"unknown display size", true, 0, {{0, 0}}, 800, 600, false, 0, 0},
    };
    for (const Case& c : cases) {
        // The fake must exist before the mode is set, and it ends with the iteration so that the
        // next case starts with its own answers.
        platform::ScopedFakeDisplay display(c.display);
        SDL_VideoWrapper::ForceStretch(c.stretch);
        SDL_Surface* screen =
            SDL_VideoWrapper::SDL_SetVideoModeWrapper(c.fullScreen, 800, 600, 32, SDL_SWSURFACE);
        ASSERT_NE(nullptr, screen) << c.label;
        EXPECT_EQ(c.modeW, screen->w) << c.label;
        EXPECT_EQ(c.modeH, screen->h) << c.label;
        EXPECT_EQ(c.wide, SDL_VideoWrapper::IsWideScreen()) << c.label;
        EXPECT_EQ(c.offsetX, SDL_VideoWrapper::GetOffsetX()) << c.label;
        EXPECT_EQ(c.offsetY, SDL_VideoWrapper::GetOffsetY()) << c.label;
        // The requested width stays 800 even where the mode itself is larger.
        EXPECT_EQ(800, SDL_VideoWrapper::_desiredScreenX) << c.label;
    }
}

TEST_F(VideoWrapper, FillsAndBlitsOnTheWideScreenAreShifted)
{
    platform::ScopedFakeDisplay display(1440, 900);
    SDL_Surface* screen = SDL_VideoWrapper::SDL_SetVideoModeWrapper(true, 800, 600, 32, SDL_SWSURFACE);
    ASSERT_NE(nullptr, screen);
    const Uint32 white = SDL_MapRGB(screen->format, 255, 255, 255);
    const Uint32 red = SDL_MapRGB(screen->format, 255, 0, 0);

    SDL_Rect rect = {0, 0, 10, 10};
    SDL_VideoWrapper::SDL_FillRectWrapper(screen, &rect, white);
    // The wrapper writes the shifted position back into the caller's rectangle.
    EXPECT_EQ(320, rect.x);
    EXPECT_EQ(150, rect.y);
    EXPECT_EQ(white, Pixel(screen, 320, 150));
    EXPECT_NE(white, Pixel(screen, 0, 0));

    // The sprite takes the screen's colour masks, so values mapped for the screen mean the same
    // colours here.
    SDL_Surface* sprite = SDL_CreateRGBSurface(SDL_SWSURFACE, 4, 4, 32, screen->format->Rmask,
                                               screen->format->Gmask, screen->format->Bmask, 0);
    SDL_FillRect(sprite, nullptr, red);
    SDL_Rect at = {100, 50, 0, 0};
    SDL_VideoWrapper::SDL_BlitSurfaceWrapper(sprite, nullptr, screen, &at);
    // 100 + 320 = 420 and 50 + 150 = 200.
    EXPECT_EQ(red, Pixel(screen, 420, 200));

    // A surface that is not the screen's size is never shifted.
    SDL_Rect onSprite = {1, 1, 1, 1};
    SDL_VideoWrapper::SDL_FillRectWrapper(sprite, &onSprite, white);
    EXPECT_EQ(1, onSprite.x);
    EXPECT_EQ(white, Pixel(sprite, 1, 1));

    // Drawing through the off-screen buffer: the buffer is copied later, so
    // nothing is shifted now.
    SDL_VideoWrapper::SetDoubleBuffered(true);
    SDL_Rect buffered = {0, 0, 1, 1};
    SDL_VideoWrapper::SDL_FillRectWrapper(screen, &buffered, red);
    EXPECT_EQ(0, buffered.x);
    EXPECT_EQ(red, Pixel(screen, 0, 0));
    SDL_FreeSurface(sprite);
}

TEST_F(VideoWrapper, BordersArePaintedBlackAndClipIsKept)
{
    platform::ScopedFakeDisplay display(1440, 900);
    SDL_Surface* screen = SDL_VideoWrapper::SDL_SetVideoModeWrapper(true, 800, 600, 32, SDL_SWSURFACE);
    ASSERT_NE(nullptr, screen);
    const Uint32 white = SDL_MapRGB(screen->format, 255, 255, 255);
    // The fill comes before the clip is set, since SDL_FillRect would otherwise stay within it.
    SDL_FillRect(screen, nullptr, white);
    // This clip lies wholly inside the picture, so the borders can only be painted if it is lifted
    // meanwhile, and it must be back afterwards.
    SDL_Rect clip = {400, 300, 20, 20};
    SDL_SetClipRect(screen, &clip);
    SDL_VideoWrapper::RenderBorders(screen);

    struct Probe {
        int x, y;
        bool black;
    };
    // The picture covers x 320 to 1119 and y 150 to 749. The probes take two outer corners, a
    // point just beyond each edge, and two opposite corners of the picture, which must stay white.
    const Probe probes[] = {
        {0, 0, true},      {1439, 899, true}, {700, 149, true},  {319, 450, true},
        {1120, 450, true}, {700, 750, true},  {320, 150, false}, {1119, 749, false},
    };
    for (const Probe& p : probes)
        EXPECT_EQ(p.black, Pixel(screen, p.x, p.y) == 0) << p.x << "," << p.y;
    SDL_Rect after;
    SDL_GetClipRect(screen, &after);
    EXPECT_EQ(400, after.x);
    EXPECT_EQ(20, after.w);
}

TEST_F(VideoWrapper, NoBordersOutsideWideScreen)
{
    SDL_Surface* screen = SDL_VideoWrapper::SDL_SetVideoModeWrapper(false, 800, 600, 32, SDL_SWSURFACE);
    ASSERT_NE(nullptr, screen);
    const Uint32 white = SDL_MapRGB(screen->format, 255, 255, 255);
    SDL_FillRect(screen, nullptr, white);
    SDL_VideoWrapper::RenderBorders(screen);
    EXPECT_EQ(white, Pixel(screen, 0, 0));
    SDL_Rect rect = {0, 0, 1, 1};
    SDL_VideoWrapper::SDL_FillRectWrapper(screen, &rect, 0);
    EXPECT_EQ(0, rect.x);
}

// No fake display is set up here, so the size comes from the driver itself.
TEST_F(VideoWrapper, UnknownRealDisplayMeansTheWindowSize)
{
    // The dummy driver reports no desktop size: full screen then behaves
    // like the application size on a 4:3 display.
    SDL_Surface* screen = SDL_VideoWrapper::SDL_SetVideoModeWrapper(true, 800, 600, 32, SDL_SWSURFACE);
    ASSERT_NE(nullptr, screen);
    EXPECT_EQ(800, screen->w);
    EXPECT_FALSE(SDL_VideoWrapper::IsWideScreen());
}
