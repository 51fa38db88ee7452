// DialogOpacityMap against a reading of every pixel: on canvases with
// per-pixel alpha and with a colour key, over areas of every size and
// place (whole blocks, parts of blocks, the canvas's ragged last blocks),
// while pixels change and the map is told where.

#include <gtest/gtest.h>

#include <SDL.h>

#include <random>

#include "dialogs/DialogOpacityMap.h"

namespace {

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

Uint32& Pixel(SDL_Surface* s, int x, int y)
{
    return reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch)[x];
}

// Whether every pixel of the area is opaque, read one by one.
bool EveryPixelOpaque(SDL_Surface* s, const Rectangle& area)
{
    const bool perPixel = (s->flags & SDL_SRCALPHA) && s->format->Amask;
    const bool keyed = (s->flags & SDL_SRCCOLORKEY) != 0;
    const Uint32 amask = s->format->Amask;
    for (int y = area.y; y < area.y + area.h; ++y)
        for (int x = area.x; x < area.x + area.w; ++x) {
            const Uint32 p = Pixel(s, x, y);
            if (perPixel && (p & amask) != amask)
                return false;
            if (keyed && (p | amask) == (s->format->colorkey | amask))
                return false;
        }
    return true;
}

class OpacityMap : public ::testing::TestWithParam<bool> {};

TEST_P(OpacityMap, EveryAnswerIsTheOneEveryPixelGivesWhilePixelsChange)
{
    const bool perPixel = GetParam();
    // 75 x 53: the last column and row of blocks are partial.
    Surface surface(perPixel
                        ? SDL_CreateRGBSurface(SDL_SWSURFACE, 75, 53, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000)
                        : SDL_CreateRGBSurface(SDL_SWSURFACE, 75, 53, 32, 0xFF0000, 0xFF00, 0xFF, 0));
    ASSERT_TRUE(surface);
    SDL_Surface* s = surface.get();
    const Uint32 key = 0x00FF00FFu;
    const Uint32 opaque = perPixel ? 0xFF204060u : 0x00204060u;
    const Uint32 clear = perPixel ? 0x80204060u : key;
    if (perPixel)
        SDL_SetAlpha(s, SDL_SRCALPHA, 255);
    else
        SDL_SetColorKey(s, SDL_SRCCOLORKEY, key);
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x)
            Pixel(s, x, y) = opaque;

    std::mt19937 random(7);
    const auto pick = [&](int n) { return int(random() % unsigned(n)); };
    DialogOpacityMap map;
    int hidden = 0;
    int shown = 0;
    for (int round = 0; round < 300; ++round) {
        // A few pixels change, mostly few and scattered, sometimes a patch.
        const int changes = round % 10 == 0 ? 0 : 1 + pick(3);
        for (int i = 0; i < changes; ++i) {
            const int x = pick(s->w);
            const int y = pick(s->h);
            const int w = 1 + (pick(4) == 0 ? pick(20) : 0);
            const int h = 1 + (pick(4) == 0 ? pick(20) : 0);
            const Uint32 colour = pick(3) == 0 ? clear : opaque;
            for (int py = y; py < std::min(y + h, s->h); ++py)
                for (int px = x; px < std::min(x + w, s->w); ++px)
                    Pixel(s, px, py) = colour;
            map.Forget(x, y, w, h);
        }
        for (int q = 0; q < 20; ++q) {
            const int w = 1 + pick(q % 2 ? 40 : 8);
            const int h = 1 + pick(q % 2 ? 40 : 8);
            const Rectangle area(Sint16(pick(s->w - std::min(w, s->w - 1))),
                                 Sint16(pick(s->h - std::min(h, s->h - 1))), Sint16(w), Sint16(h));
            if (area.x + area.w > s->w || area.y + area.h > s->h)
                continue;
            const bool truth = EveryPixelOpaque(s, area);
            ASSERT_EQ(map.Opaque(s, area), truth) << "round " << round << ", area " << area.x << "," << area.y
                                                  << " " << area.w << "x" << area.h;
            (truth ? hidden : shown) += 1;
        }
        // Now and then the canvas is made opaque again at a stroke.
        if (round % 50 == 49) {
            for (int y = 0; y < s->h; ++y)
                for (int x = 0; x < s->w; ++x)
                    Pixel(s, x, y) = opaque;
            map.ForgetAll();
        }
    }
    EXPECT_GT(hidden, 500) << "the fixture asks about covered areas";
    EXPECT_GT(shown, 500) << "and about areas that let something through";
}

INSTANTIATE_TEST_SUITE_P(Canvases, OpacityMap, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& param) {
                             return param.param ? std::string("PerPixelAlpha") : std::string("ColourKey");
                         });

// The map follows the surface's look: another key, the alpha flag taken
// away, a surface of another depth, without being told.
TEST(OpacityMapLook, AChangeOfKeyOrFlagsIsNoticedWithoutBeingTold)
{
    Surface surface(SDL_CreateRGBSurface(SDL_SWSURFACE, 32, 32, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000));
    ASSERT_TRUE(surface);
    SDL_Surface* s = surface.get();
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            Pixel(s, x, y) = 0xFF112233u;
    Pixel(s, 5, 5) = 0x10112233u;
    const Rectangle area(0, 0, 16, 16);
    DialogOpacityMap map;
    SDL_SetAlpha(s, SDL_SRCALPHA, 255);
    EXPECT_FALSE(map.Opaque(s, area)) << "a translucent pixel";
    SDL_SetAlpha(s, 0, 255);
    EXPECT_TRUE(map.Opaque(s, area)) << "copied without blending: every pixel covers";
    SDL_SetColorKey(s, SDL_SRCCOLORKEY, 0x00112233u);
    EXPECT_FALSE(map.Opaque(s, area)) << "every pixel is the key";
    SDL_SetColorKey(s, SDL_SRCCOLORKEY, 0x00445566u);
    EXPECT_TRUE(map.Opaque(s, area)) << "none is the new key";

    Surface small(SDL_CreateRGBSurface(SDL_SWSURFACE, 32, 32, 16, 0xF800, 0x7E0, 0x1F, 0));
    ASSERT_TRUE(small);
    SDL_SetColorKey(small.get(), SDL_SRCCOLORKEY, 0);
    EXPECT_FALSE(map.Opaque(small.get(), area)) << "only 32-bit pixels are read";
    EXPECT_FALSE(map.Opaque(s, Rectangle(20, 20, 16, 16))) << "past the surface";
}

} // namespace
