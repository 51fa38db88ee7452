// The Zovor Sense cursor glow: how bright a glow is at a distance, which
// pixels it touches, when the pointer counts as near a jewel, and that the
// pointer's picture always comes back exactly as it was.

#include "game/screens/search/SearchTestSupport.h"

#include <cstdlib>

#include "media/Canvas.h"
#include "media/Image.h"
#include "screens/search/SFXPCastMemberImage.h"
#include "sprites/CastMemberCursor.h"

using namespace searchtest;

namespace {

TEST(SenseGlow, TheFactorGrowsAsThePointerNearsAJewel)
{
    struct Case {
        int dx, dy;
        double f;
    } cases[] = {
        {0, 0, 1.2},                    // 1400 -> 1430, capped at 1390
        {59, 59, 12.0 / (1400 - 1309)}, // 1282 -> 1309
        {100, 100, 12.0 / 200},         // 1200: no boost
        {700, 700, 0.0},                // I = 0: no glow
        {800, 800, 0.0},                // I < 0
    };
    for (const Case& c : cases)
        EXPECT_NEAR(CSearchScreen::GlowFactor(c.dx, c.dy), c.f, 1e-9) << c.dx << "," << c.dy;
}

TEST(SenseGlow, OnlyVisibleBluishPixelsGetBrighter)
{
    struct Case {
        Color in;
        double f;
        Color out;
    } cases[] = {
        {Color(10, 20, 30, 255), 0.5, Color(15, 30, 45, 255)},
        {Color(10, 20, 30, 0), 0.5, Color(10, 20, 30, 0)},           // transparent
        {Color(255, 255, 255, 255), 1.2, Color(255, 255, 255, 255)}, // white is not bluish
        {Color(30, 20, 30, 255), 0.5, Color(30, 20, 30, 255)},       // red not below blue
        {Color(100, 110, 200, 128), 1.2, Color(220, 242, 255, 128)},
        {Color(0, 0, 255, 255), 1.2, Color(0, 0, 255, 255)}, // 255 stays
    };
    for (const Case& c : cases) {
        const Color out = CSearchScreen::GlowPixel(c.in, c.f);
        EXPECT_EQ(out, c.out) << int(c.in.GetR()) << "," << int(c.in.GetG()) << "," << int(c.in.GetB());
    }
}

TEST(SenseArt, TheShippedArrowHasPixelsTheGlowBrightens)
{
    // The glow touches only bluish pixels: an arrow without them (white with
    // a grey edge) shows a player with the skill no glow at all.
    testsupport::UseDummyDrivers();
    testsupport::TempUserFolder user;
    testsupport::ScopedChdir cwd(testsupport::ResourcesDir());
    Canvas canvas("images/cursor_arrow.png", Canvas::Format32Alpha());
    SDL_Surface* surface = canvas.GetSurface();
    ASSERT_NE(surface, nullptr);
    int opaque = 0;
    int brighter = 0;
    for (int x = 0; x < surface->w; ++x) {
        for (int y = 0; y < surface->h; ++y) {
            const Color colour = Canvas::GetPixel(surface, x, y);
            if (colour.GetA() == 0)
                continue;
            ++opaque;
            if (CSearchScreen::GlowPixel(colour, CSearchScreen::GlowFactor(20, 20)) != colour)
                ++brighter;
        }
    }
    ASSERT_GT(opaque, 50);
    EXPECT_GT(brighter, opaque / 2) << brighter << " of " << opaque << " pixels glow";
}

// A screen whose pointer is a cursor of the test's own.
class SenseScreen : public RecordingScreen {
public:
    explicit SenseScreen(TheScript* owner) : RecordingScreen(owner) {}
    CastMemberCursor* SenseCursor() override { return cursor; }
    CastMemberCursor* cursor = nullptr; // not owned; the test's
};

const char* const kJewels = "[elements]\nelements=4\n[element_0]\nimg=back.png\npos=0,0\n"
                            "[element_1]\nid=item\ntype=item\nimg=item.png\npos=200,200\n"
                            "[element_2]\nid=gemA\nzovor=zovor\nimg=a.png\npos=300,300\n"
                            "[element_3]\nid=gemB\nzovor=zovor\nimg=b.png\npos=500,300\n";

class Sense : public SearchFixture {
protected:
    void TearDown() override
    {
        if (_sense)
            _sense->cursor = nullptr;
        delete _cursor;
        _cursor = nullptr;
        SearchFixture::TearDown();
    }
    SenseScreen* Playing(int level)
    {
        Begin();
        const std::string location =
            WriteLocation({{"layout.cfg", kJewels}, {"searches.cfg", "[search_1_required]\nitem\n"}});
        SenseScreen* screen = new SenseScreen(_script);
        _screens.push_back(screen);
        screen->PreLoadSearchScreenElements(location, 1, false);
        screen->LoadImageResources();
        screen->LoadSearchScreenElements(location, 1, false, true);
        // An 8 by 8 pointer: bluish, white, red and transparent pixels.
        _canvas = new Canvas(8, 8, Canvas::Format32Alpha());
        for (int x = 0; x < 8; ++x)
            for (int y = 0; y < 8; ++y)
                Canvas::SetPixel(
                    _canvas->GetSurface(), x, y,
                    x < 4 ? Color(40, 60, 120, 255)
                          : (y < 4 ? Color(255, 255, 255, 255) : Color(200, 10, 10, y == 7 ? 0 : 255)));
        Image* image = new Image(_canvas);
        image->ForceCanvasDelete();
        _cursor = new CastMemberCursor(nullptr, image, FrPoint(0, 0), nullptr, FrPoint(0, 0), nullptr,
                                       FrPoint(0, 0), nullptr, FrPoint(0, 0), 32, 32, 32, 32);
        screen->cursor = _cursor;
        _sense = screen;
        _original = Pixels();
        _script->counters.zovorSenseLevel = level;
        Enter(screen);
        EXPECT_TRUE(RunUntilPlaying(screen));
        Run(1100); // the hand-over from the loading splash ends
        return screen;
    }
    std::vector<Color> Pixels()
    {
        std::vector<Color> pixels;
        SDL_Surface* surface = _cursor->GetImage()->GetCanvas()->GetSurface();
        for (int x = 0; x < 8; ++x)
            for (int y = 0; y < 8; ++y)
                pixels.push_back(Canvas::GetPixel(surface, x, y));
        return pixels;
    }
    // Puts the pointer at this offset from the jewel's centre (x + w / 2 in
    // floating point: an odd width puts the centre between two pixels, and
    // the pixel further out is the one exactly that far).
    void PointAt(CSearchScreenItem* jewel, int dx, int dy)
    {
        const int w = jewel->GetW();
        const int h = jewel->GetH();
        _cursor->Move(jewel->GetX() + (dx > 0 ? (w + 1) / 2 : w / 2) + dx,
                      jewel->GetY() + (dy > 0 ? (h + 1) / 2 : h / 2) + dy, false);
    }
    SenseScreen* _sense = nullptr;       // not owned; one of _screens
    CastMemberCursor* _cursor = nullptr; // owned
    Canvas* _canvas = nullptr;           // owned by the cursor's image
    std::vector<Color> _original;
};

TEST_F(Sense, ThePointerIsNearWithin59PixelsOnBothAxes)
{
    SenseScreen* screen = Playing(1);
    CSearchScreenItem* gem = screen->jewels.at(0);
    struct Case {
        int dx, dy;
        bool near;
    } cases[] = {{59, 59, true}, {-59, 0, true}, {60, 0, false}, {0, 60, false}, {0, 0, true}};
    for (const Case& c : cases) {
        PointAt(gem, c.dx, c.dy);
        Run(100);
        EXPECT_EQ(screen->nearJewel, c.near) << c.dx << "," << c.dy;
    }
    // Of two jewels equally near the later one in the list counts.
    CSearchScreenItem* other = screen->jewels.at(1);
    other->Move(gem->GetX() + 40, gem->GetY() - 40, false);
    PointAt(gem, 30, -10); // 30 + 10 from the first, 10 + 30 from the second
    Run(100);
    EXPECT_EQ(screen->senseDx, 10);
    EXPECT_EQ(screen->senseDy, 30);
}

TEST_F(Sense, TheGlowStartsFromTheSavedPixelsAndEveryEndingRestoresThem)
{
    SenseScreen* screen = Playing(1);
    PointAt(screen->jewels.at(0), 0, 0);
    Run(500);
    ASSERT_FALSE(screen->savedCursorPixels.empty());
    const std::vector<Color> glowing = Pixels();
    EXPECT_EQ(glowing[0], CSearchScreen::GlowPixel(_original[0], 1.2)) << "on the centre f is 1.2";
    EXPECT_EQ(glowing[8 * 4], _original[8 * 4]) << "white stays";
    EXPECT_FALSE(screen->senseSparkles.empty()) << "sparkles gather round the pointer";
    Run(500);
    EXPECT_EQ(Pixels(), glowing) << "glows never add up";

    screen->ActivateScreen(false);
    EXPECT_EQ(Pixels(), _original) << "deactivation puts the pointer back";
    Enter(screen);
    ASSERT_TRUE(RunUntilPlaying(screen));
    Run(1500);
    EXPECT_NE(Pixels(), _original);
    screen->ChangeState(CSearchScreen::kStateLost);
    Run(20);
    EXPECT_EQ(Pixels(), _original) << "the loss puts the pointer back";
    Run(500);
    EXPECT_EQ(Pixels(), _original) << "and no glow follows the loss";
}

TEST_F(Sense, TheGlowFollowsThePointersDistance)
{
    // A glow is written only when its factor changes: every change of
    // distance still shows, from the saved pixels.
    SenseScreen* screen = Playing(1);
    CSearchScreenItem* gem = screen->jewels.at(0);
    struct Case {
        int dx, dy;
    } cases[] = {{0, 0}, {40, 40}, {40, 40}, {0, 0}, {10, 50}};
    for (const Case& c : cases) {
        PointAt(gem, c.dx, c.dy);
        Run(200);
        const std::vector<Color> pixels = Pixels();
        const double f = CSearchScreen::GlowFactor(std::abs(c.dx), std::abs(c.dy));
        for (size_t i = 0; i < pixels.size(); ++i)
            ASSERT_EQ(pixels[i], CSearchScreen::GlowPixel(_original[i], f))
                << c.dx << "," << c.dy << " #" << i;
    }
}

TEST_F(Sense, WithoutTheSkillThePointerIsNeverTouched)
{
    SenseScreen* screen = Playing(0);
    PointAt(screen->jewels.at(0), 0, 0);
    Run(1000);
    EXPECT_EQ(Pixels(), _original);
    EXPECT_TRUE(screen->savedCursorPixels.empty());
    EXPECT_TRUE(screen->senseSparkles.empty());
}

TEST_F(Sense, TheLastJewelTakenStopsTheSenseForGood)
{
    SenseScreen* screen = Playing(1);
    PointAt(screen->jewels.at(0), 0, 0);
    Run(200);
    screen->jewels.clear();
    Run(200);
    EXPECT_FALSE(screen->senseActive);
    const std::vector<Color> kept = Pixels();
    EXPECT_NE(kept, _original) << "the glow stays until an ending";
    Run(500);
    EXPECT_EQ(Pixels(), kept);
    // A picture of another size is never written with the saved pixels.
    screen->savedCursorW = 3;
    screen->RestoreCursor();
    EXPECT_EQ(Pixels(), kept);
    EXPECT_TRUE(screen->savedCursorPixels.empty());
}

} // namespace
