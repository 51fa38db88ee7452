// What a push hands the display: only the pixels of the painted areas that
// differ from what was pushed before, in few boxes, and never so little that
// the window ends up showing something else than the screen.

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "foundation/Rectangle.h"
#include "foundation/TRandomMersenne.h"
#include "scene/ShownPicture.h"

namespace {

constexpr int kW = 200;
constexpr int kH = 150;

class ShownPictureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        _screen = SDL_CreateRGBSurface(SDL_SWSURFACE, kW, kH, 32, 0xFF0000, 0xFF00, 0xFF, 0);
        ASSERT_NE(_screen, nullptr);
        Fill(Rectangle(0, 0, kW, kH), 0x203040);
        _display.assign(size_t(kW) * kH, 0);
    }
    void TearDown() override { SDL_FreeSurface(_screen); }

    Uint32& Pixel(int x, int y)
    {
        return static_cast<Uint32*>(_screen->pixels)[y * (_screen->pitch / 4) + x];
    }
    void Fill(const Rectangle& r, Uint32 colour)
    {
        SDL_Rect s = {r.x, r.y, Uint16(r.w), Uint16(r.h)};
        SDL_FillRect(_screen, &s, colour);
    }
    // The push: narrowed areas, and what the window then shows.
    std::vector<Rectangle> Push(std::vector<Rectangle> areas)
    {
        _shown.Narrow(_screen, areas);
        for (const Rectangle& r : areas) {
            EXPECT_GE(r.x, 0);
            EXPECT_GE(r.y, 0);
            EXPECT_LE(r.x + r.w, kW);
            EXPECT_LE(r.y + r.h, kH);
            for (int y = r.y; y < r.y + r.h; ++y)
                for (int x = r.x; x < r.x + r.w; ++x)
                    _display[size_t(y) * kW + x] = Pixel(x, y);
        }
        return areas;
    }
    bool DisplayShowsScreen()
    {
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                if (_display[size_t(y) * kW + x] != Pixel(x, y))
                    return false;
        return true;
    }
    // A second screen showing what this one shows after a whole push, and
    // its own shown copy of it, known: the same changes painted into both
    // must then give the same boxes.
    SDL_Surface* Twin(ShownPicture& twinShown)
    {
        SDL_Surface* twin = SDL_CreateRGBSurface(SDL_SWSURFACE, kW, kH, 32, 0xFF0000, 0xFF00, 0xFF, 0);
        EXPECT_NE(twin, nullptr);
        if (!twin)
            return nullptr;
        Push({Rectangle(0, 0, kW, kH)});
        SDL_BlitSurface(_screen, nullptr, twin, nullptr);
        std::vector<Rectangle> whole = {Rectangle(0, 0, kW, kH)};
        twinShown.Narrow(twin, whole);
        return twin;
    }
    static long Pixels(const std::vector<Rectangle>& areas)
    {
        long n = 0;
        for (const Rectangle& r : areas)
            n += long(r.w) * r.h;
        return n;
    }

    SDL_Surface* _screen = nullptr;
    std::vector<Uint32> _display; // what the window shows
    ShownPicture _shown;
};

TEST_F(ShownPictureTest, UntilTheWholeScreenIsPushedAreasGoAsTheyAre)
{
    const std::vector<Rectangle> part = {Rectangle(10, 10, 30, 20)};
    EXPECT_EQ(Pixels(Push(part)), 30 * 20) << "what the window shows is not known yet";
    EXPECT_FALSE(_shown.Known());
    EXPECT_EQ(Pixels(Push({Rectangle(-5, -5, kW + 10, kH + 10)})), long(kW) * kH) << "clipped to the screen";
    EXPECT_TRUE(_shown.Known());
    EXPECT_TRUE(Push({Rectangle(0, 0, kW, kH)}).empty()) << "a repaint that changed nothing pushes nothing";
    EXPECT_TRUE(DisplayShowsScreen());
}

TEST_F(ShownPictureTest, OnlyTheChangedPixelsOfAnAreaArePushed)
{
    Push({Rectangle(0, 0, kW, kH)});
    struct Case {
        const char* what;
        std::vector<Rectangle> changes; // painted a new colour
        Rectangle area;                 // the area pushed
        std::vector<Rectangle> pushed;
    };
    const Case cases[] = {
        {"one pixel of a box",
         {Rectangle(50, 40, 1, 1)},
         Rectangle(20, 20, 136, 40),
         {Rectangle(50, 40, 1, 1)}},
        {"a blob", {Rectangle(60, 30, 5, 4)}, Rectangle(20, 20, 136, 40), {Rectangle(60, 30, 5, 4)}},
        {"two sparkles far apart",
         {Rectangle(25, 22, 3, 3), Rectangle(140, 50, 4, 2)},
         Rectangle(20, 20, 136, 40),
         {Rectangle(25, 22, 3, 3), Rectangle(140, 50, 4, 2)}},
        {"two near ones on a row go as one",
         {Rectangle(30, 30, 2, 2), Rectangle(36, 30, 2, 2)},
         Rectangle(20, 20, 136, 40),
         {Rectangle(30, 30, 8, 2)}},
        {"rows close below join the box above",
         {Rectangle(70, 25, 4, 1), Rectangle(71, 27, 2, 1)},
         Rectangle(20, 20, 136, 40),
         {Rectangle(70, 25, 4, 3)}},
        {"a much wider row starts a box of its own",
         {Rectangle(100, 40, 2, 2), Rectangle(90, 42, 30, 1)},
         Rectangle(20, 20, 136, 40),
         {Rectangle(100, 40, 2, 2), Rectangle(90, 42, 30, 1)}},
        {"a straight edge's rows, then one a pixel wider, go as one",
         {Rectangle(50, 25, 10, 20), Rectangle(50, 45, 11, 1)},
         Rectangle(40, 20, 60, 40),
         {Rectangle(50, 25, 11, 21)}},
        {"two straight edges far apart go as two",
         {Rectangle(30, 22, 4, 30), Rectangle(60, 22, 4, 30)},
         Rectangle(25, 20, 50, 40),
         {Rectangle(30, 22, 4, 30), Rectangle(60, 22, 4, 30)}},
        {"a change outside the area is not this push's",
         {Rectangle(5, 5, 4, 4)},
         Rectangle(20, 20, 50, 50),
         {}},
    };
    Uint32 colour = 0x800000;
    for (const Case& c : cases) {
        for (const Rectangle& r : c.changes)
            Fill(r, colour);
        colour += 0x10;
        const std::vector<Rectangle> pushed = Push({c.area});
        ASSERT_EQ(pushed.size(), c.pushed.size()) << c.what;
        for (size_t i = 0; i < pushed.size(); ++i) {
            bool found = false;
            for (const Rectangle& want : c.pushed)
                found = found || (want.x == pushed[i].x && want.y == pushed[i].y && want.w == pushed[i].w &&
                                  want.h == pushed[i].h);
            EXPECT_TRUE(found) << c.what << ": " << pushed[i].x << "," << pushed[i].y << " " << pushed[i].w
                               << "x" << pushed[i].h;
        }
        // What was left outside the push stays owed to a later one.
        Push({Rectangle(0, 0, kW, kH)});
        EXPECT_TRUE(DisplayShowsScreen()) << c.what;
    }
}

// A sparkle is round: it goes in a few bands, and little more than its own
// pixels is pushed.
TEST_F(ShownPictureTest, ARoundShapeGoesInAFewBands)
{
    Push({Rectangle(0, 0, kW, kH)});
    long changed = 0;
    for (int y = -12; y <= 12; ++y)
        for (int x = -12; x <= 12; ++x)
            if (x * x + y * y <= 144) {
                Pixel(80 + x, 60 + y) = 0xFFFF80;
                ++changed;
            }
    const std::vector<Rectangle> pushed = Push({Rectangle(40, 30, 136, 60)});
    EXPECT_LE(pushed.size(), 12u);
    EXPECT_LE(double(Pixels(pushed)), 1.2 * double(changed)) << pushed.size() << " boxes";
    EXPECT_TRUE(DisplayShowsScreen());
}

// Specks all over a large area go in few boxes that hold little more than
// their rows' stretches, not in one box of the whole area.
TEST_F(ShownPictureTest, SpecksAllOverAnAreaGoInFewBoxes)
{
    Push({Rectangle(0, 0, kW, kH)});
    for (int y = 2; y < kH; y += 7)
        for (int x = 3; x < kW; x += 9)
            Pixel(x, y) = 0xFF00FF;
    const std::vector<Rectangle> pushed = Push({Rectangle(0, 0, kW, kH)});
    EXPECT_GT(pushed.size(), 1u);
    EXPECT_LE(pushed.size(), 64u);
    EXPECT_LT(Pixels(pushed), long(kW) * kH / 4);
    EXPECT_TRUE(DisplayShowsScreen());
}

// Whatever is painted, in whatever areas, the window shows the screen after
// each push of those areas, and never more pixels are pushed than painted.
TEST_F(ShownPictureTest, TheWindowAlwaysShowsWhatWasPainted)
{
    Push({Rectangle(0, 0, kW, kH)});
    TRandomMersenne random(7);
    const auto pick = [&](int lo, int hi) { return lo + int(random.IRandom(0, uint32_t(hi - lo))); };
    long painted = 0, pushed = 0;
    for (int frame = 0; frame < 300; ++frame) {
        std::vector<Rectangle> areas;
        const int n = 1 + pick(0, 3);
        for (int i = 0; i < n; ++i) {
            const Rectangle area(Sint16(pick(-20, kW)), Sint16(pick(-20, kH)), Sint16(pick(1, 120)),
                                 Sint16(pick(1, 90)));
            areas.push_back(area);
            // Some of the area repainted as it was, some of it changed.
            const int spots = pick(0, 6);
            for (int s = 0; s < spots; ++s) {
                const Rectangle spot(Sint16(area.x + pick(0, area.w)), Sint16(area.y + pick(0, area.h)),
                                     Sint16(pick(1, 12)), Sint16(pick(1, 12)));
                Rectangle inside = spot;
                const int x1 = std::min<int>(spot.x + spot.w, area.x + area.w);
                const int y1 = std::min<int>(spot.y + spot.h, area.y + area.h);
                inside.w = Sint16(x1 - spot.x);
                inside.h = Sint16(y1 - spot.y);
                if (inside.w > 0 && inside.h > 0)
                    Fill(inside, Uint32(pick(0, 0xFFFFFF)));
            }
            const int x0 = std::max<int>(area.x, 0), y0 = std::max<int>(area.y, 0);
            const int x1 = std::min<int>(area.x + area.w, kW), y1 = std::min<int>(area.y + area.h, kH);
            if (x1 > x0 && y1 > y0)
                painted += long(x1 - x0) * (y1 - y0);
        }
        pushed += Pixels(Push(areas));
        ASSERT_TRUE(DisplayShowsScreen()) << "frame " << frame;
    }
    EXPECT_LT(pushed, painted / 2) << "most of what is repainted comes out as it was";
}

TEST_F(ShownPictureTest, ANewScreenOrAForgottenOneIsPushedWholeAgain)
{
    Push({Rectangle(0, 0, kW, kH)});
    _shown.Forget();
    EXPECT_EQ(Pixels(Push({Rectangle(10, 10, 20, 20)})), 20 * 20);
    Push({Rectangle(0, 0, kW, kH)});
    ASSERT_TRUE(_shown.Known());

    // Another surface of another size (a new video mode) is not the one copied.
    SDL_Surface* other = SDL_CreateRGBSurface(SDL_SWSURFACE, 100, 80, 32, 0xFF0000, 0xFF00, 0xFF, 0);
    ASSERT_NE(other, nullptr);
    std::vector<Rectangle> areas = {Rectangle(0, 0, 40, 40)};
    _shown.Narrow(other, areas);
    ASSERT_EQ(areas.size(), 1u);
    EXPECT_EQ(Pixels(areas), 40 * 40);
    EXPECT_FALSE(_shown.Known());
    SDL_FreeSurface(other);
}

} // namespace

// A shape whose rows widen a little each (a sprite's slanting edges) goes in
// boxes that stay close to its own pixels, not in its bounding box.
TEST_F(ShownPictureTest, ASlantingShapeGoesInBoxesCloseToItsPixels)
{
    Push({Rectangle(0, 0, kW, kH)});
    long changed = 0;
    for (int i = 0; i < 60; ++i) {
        Fill(Rectangle(Sint16(100 - i), Sint16(20 + i), Sint16(2 * i + 1), 1), 0x336699);
        changed += 2 * i + 1;
    }
    const std::vector<Rectangle> pushed = Push({Rectangle(0, 0, kW, kH)});
    EXPECT_LE(Pixels(pushed) * 10, changed * 12);
    EXPECT_LE(pushed.size(), 30u);
    EXPECT_TRUE(DisplayShowsScreen());
}

// The boxes of a change are the same whether the pushed area around it is a
// sprite's narrow box or a wide stretch of the screen: the two are compared
// in different ways, a word of pixels at a time or from both ends first.
TEST_F(ShownPictureTest, AChangeGoesInTheSameBoxesWhateverTheAreaAroundIt)
{
    ShownPicture wide;
    SDL_Surface* twin = Twin(wide);
    ASSERT_NE(twin, nullptr);
    TRandomMersenne random(11);
    const auto pick = [&](int lo, int hi) { return lo + int(random.IRandom(0, uint32_t(hi - lo))); };
    const auto sorted = [](std::vector<Rectangle> boxes) {
        std::sort(boxes.begin(), boxes.end(),
                  [](const Rectangle& a, const Rectangle& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
        return boxes;
    };
    for (int frame = 0; frame < 200; ++frame) {
        // A sprite's box up to 64 pixels wide, with spots and thin lines
        // changed in it, some of them far apart in a row.
        const Rectangle area(Sint16(pick(10, 120)), Sint16(pick(0, 100)), Sint16(pick(1, 64)),
                             Sint16(pick(1, 48)));
        for (int s = pick(0, 8); s > 0; --s) {
            const int x = area.x + pick(0, area.w - 1);
            const int y = area.y + pick(0, area.h - 1);
            const int w = std::min(pick(1, 14), area.x + area.w - x);
            const int h = std::min(pick(1, 6), area.y + area.h - y);
            const Uint32 colour = Uint32(pick(0, 0xFFFFFF));
            SDL_Rect spot = {Sint16(x), Sint16(y), Uint16(w), Uint16(h)};
            SDL_FillRect(_screen, &spot, colour);
            SDL_FillRect(twin, &spot, colour);
        }
        const std::vector<Rectangle> narrowBoxes = Push({area});
        std::vector<Rectangle> wideBoxes = {Rectangle(0, area.y, kW, area.h)};
        wide.Narrow(twin, wideBoxes);
        const std::vector<Rectangle> a = sorted(narrowBoxes);
        const std::vector<Rectangle> b = sorted(wideBoxes);
        ASSERT_EQ(a.size(), b.size()) << "frame " << frame;
        for (size_t i = 0; i < a.size(); ++i)
            ASSERT_TRUE(a[i].x == b[i].x && a[i].y == b[i].y && a[i].w == b[i].w && a[i].h == b[i].h)
                << "frame " << frame << " box " << i;
        ASSERT_TRUE(DisplayShowsScreen()) << "frame " << frame;
    }
    SDL_FreeSurface(twin);
}

// The boxes of a push and the copy it leaves do not depend on the vectors
// the processor compares with: each narrower way gives, frame by frame,
// what the widest gives, over sprite-wide and screen-wide areas.
TEST_F(ShownPictureTest, EveryWayOfComparingGivesTheSameBoxes)
{
    for (const int limit : {128, 256}) {
        ShownPicture narrower;
        SDL_Surface* twin = Twin(narrower);
        ASSERT_NE(twin, nullptr);
        TRandomMersenne random{uint32_t(limit)};
        const auto pick = [&](int lo, int hi) { return lo + int(random.IRandom(0, uint32_t(hi - lo))); };
        for (int frame = 0; frame < 300; ++frame) {
            std::vector<Rectangle> areas;
            for (int i = pick(1, 3); i > 0; --i) {
                const Rectangle area(Sint16(pick(-10, kW - 5)), Sint16(pick(-10, kH - 5)),
                                     Sint16(pick(1, frame % 2 ? 70 : kW)), Sint16(pick(1, 60)));
                areas.push_back(area);
                for (int s = pick(0, 6); s > 0; --s) {
                    // Inside the area: what is painted is what is pushed.
                    const int x = area.x + pick(0, area.w - 1);
                    const int y = area.y + pick(0, area.h - 1);
                    SDL_Rect spot = {Sint16(x), Sint16(y), Uint16(std::min(pick(1, 20), area.x + area.w - x)),
                                     Uint16(std::min(pick(1, 8), area.y + area.h - y))};
                    const Uint32 colour = Uint32(pick(0, 0xFFFFFF));
                    SDL_Rect again = spot;
                    SDL_FillRect(_screen, &spot, colour);
                    SDL_FillRect(twin, &again, colour);
                }
            }
            std::vector<Rectangle> other = areas;
            ShownPicture::LimitVectors(limit);
            narrower.Narrow(twin, other);
            ShownPicture::LimitVectors(512);
            const std::vector<Rectangle> widest = Push(areas);
            ASSERT_EQ(widest.size(), other.size()) << limit << " bits, frame " << frame;
            for (size_t i = 0; i < widest.size(); ++i)
                ASSERT_TRUE(widest[i].x == other[i].x && widest[i].y == other[i].y &&
                            widest[i].w == other[i].w && widest[i].h == other[i].h)
                    << limit << " bits, frame " << frame << " box " << i;
            ASSERT_TRUE(DisplayShowsScreen()) << limit << " bits, frame " << frame;
        }
        SDL_FreeSurface(twin);
    }
}

// Each way of comparing steps over a row in vectors and ends it with a
// last step (a masked one, or one that goes back over the step before); a
// wide row's leading unchanged pixels are skipped 64 at a time. A change
// wherever it falls in a row, for every width of area, is found, pushed
// alone and taken into the copy.
TEST_F(ShownPictureTest, AChangeIsFoundWhereverItFallsInARow)
{
    Push({Rectangle(0, 0, kW, kH)});
    const int widths[] = {1, 3, 4, 7, 8, 12, 15, 16, 17, 31, 33, 52, 63, 64, 65, 127, 128, 129, 191, kW - 10};
    Uint32 colour = 0x400000;
    for (const int limit : {128, 256, 512}) {
        ShownPicture::LimitVectors(limit);
        for (const int w : widths) {
            const int left = kW - 10 == w ? 3 : 7;
            // The first and last pixel, the last of each step and the first
            // of the next, and those of the last step.
            std::vector<int> at = {0, w - 1, w / 2, w - 9, w - 17};
            for (int step : {4, 8, 16})
                for (int x = step; x < w; x += step)
                    at.insert(at.end(), {x - 1, x});
            for (const int x : at) {
                if (x < 0 || x >= w)
                    continue;
                const int y = 10 + (x + w) % 100;
                Pixel(left + x, y) = ++colour;
                const std::vector<Rectangle> pushed =
                    Push({Rectangle(Sint16(left), Sint16(y - 2), Sint16(w), 5)});
                ASSERT_EQ(pushed.size(), 1u) << limit << " bits, " << w << " wide, pixel " << x;
                EXPECT_TRUE(pushed[0].x == left + x && pushed[0].y == y && pushed[0].w == 1 &&
                            pushed[0].h == 1)
                    << limit << " bits, " << w << " wide, pixel " << x << ": " << pushed[0].x << ","
                    << pushed[0].y << " " << pushed[0].w << "x" << pushed[0].h;
                ASSERT_TRUE(Push({Rectangle(Sint16(left), Sint16(y - 2), Sint16(w), 5)}).empty())
                    << limit << " bits, " << w << " wide, pixel " << x << ": the copy took the change";
            }
            // Both ends of a row at once, far enough apart to go as two.
            if (w >= 12) {
                Pixel(left, 60) = ++colour;
                Pixel(left + w - 1, 60) = colour;
                EXPECT_EQ(Push({Rectangle(Sint16(left), 58, Sint16(w), 5)}).size(), 2u)
                    << limit << " bits, " << w << " wide";
            }
        }
    }
    ShownPicture::LimitVectors(512);
    EXPECT_TRUE(DisplayShowsScreen());
}
