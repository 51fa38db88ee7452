// The fast frame blits: every case they take (copies, keyed copies, blends by
// the pixels' own alpha or by the picture's) must leave exactly the bytes
// (spare alpha byte included) and the clipped rectangle that SDL's own blit
// leaves, and every case they refuse must be left untouched for SDL.

#include "media/SoftBlitter.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "HeadlessEnvironment.h"
#include "media/RowCheck.h"
#include "TestSupport.h"

namespace {

// SDL's dummy drivers and a user folder of the program's own, for every test.
::testing::Environment* const kHeadless =
    ::testing::AddGlobalTestEnvironment(new testsupport::HeadlessEnvironment());

struct Masks {
    int bits;
    Uint32 r, g, b, a;
};

const Masks kArgb = {32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
const Masks kAbgr = {32, 0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000};
const Masks kRgb = {32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0};
const Masks kBgr = {32, 0x000000FF, 0x0000FF00, 0x00FF0000, 0};
const Masks kRgb565 = {16, 0xF800, 0x07E0, 0x001F, 0};
const Masks kRgb24 = {24, 0xFF0000, 0x00FF00, 0x0000FF, 0};

SDL_Surface* Make(const Masks& m, int w, int h)
{
    return SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, m.bits, m.r, m.g, m.b, m.a);
}

// Random bytes everywhere; for a 32-bit picture with alpha, the alpha byte
// is laid out so that groups of four pixels are all opaque, all clear, and
// mixed, with every value in between somewhere.
void Fill(SDL_Surface* s, unsigned seed, bool alphaPattern)
{
    std::mt19937 random(seed);
    for (int y = 0; y < s->h; ++y) {
        Uint8* row = static_cast<Uint8*>(s->pixels) + y * s->pitch;
        for (int i = 0; i < s->pitch; ++i)
            row[i] = Uint8(random());
        if (!alphaPattern)
            continue;
        Uint32* px = reinterpret_cast<Uint32*>(row);
        for (int x = 0; x < s->w; ++x) {
            const int band = (x / 8 + y) % 3;
            const Uint32 alpha = band == 0 ? 255u : band == 1 ? 0u : Uint32(random() & 0xFF);
            px[x] = (px[x] & 0x00FFFFFFu) | (alpha << 24);
        }
    }
}

SDL_Surface* Copy(SDL_Surface* s)
{
    SDL_Surface* c = Make(
        {s->format->BitsPerPixel, s->format->Rmask, s->format->Gmask, s->format->Bmask, s->format->Amask},
        s->w, s->h);
    for (int y = 0; y < s->h; ++y)
        std::memcpy(static_cast<Uint8*>(c->pixels) + y * c->pitch,
                    static_cast<Uint8*>(s->pixels) + y * s->pitch, size_t(s->w) * s->format->BytesPerPixel);
    SDL_SetClipRect(c, &s->clip_rect);
    return c;
}

// First differing byte, or -1.
long FirstDifference(SDL_Surface* a, SDL_Surface* b)
{
    const size_t rowBytes = size_t(a->w) * a->format->BytesPerPixel;
    for (int y = 0; y < a->h; ++y) {
        const Uint8* ra = static_cast<Uint8*>(a->pixels) + y * a->pitch;
        const Uint8* rb = static_cast<Uint8*>(b->pixels) + y * b->pitch;
        for (size_t i = 0; i < rowBytes; ++i)
            if (ra[i] != rb[i])
                return long(y) * long(rowBytes) + long(i);
    }
    return -1;
}

struct Geometry {
    const char* name;
    bool hasSrc;
    SDL_Rect src;
    bool hasDst;
    SDL_Rect dst;
    bool hasClip;
    SDL_Rect clip;
};

// Source 37x23, target 64x48: odd widths leave pixels after the groups of four.
const Geometry kGeometries[] = {
    {"whole picture, no rectangles", false, {}, false, {}, false, {}},
    {"part of the picture, placed", true, {3, 2, 30, 17}, true, {11, 9, 0, 0}, false, {}},
    {"source starts left of and above the picture", true, {-5, -4, 20, 12}, true, {10, 10, 0, 0}, false, {}},
    {"source runs past the picture", true, {30, 18, 40, 40}, true, {5, 5, 0, 0}, false, {}},
    {"target off the top left", false, {}, true, {-7, -3, 0, 0}, false, {}},
    {"target off the bottom right", false, {}, true, {50, 40, 0, 0}, false, {}},
    {"target clip rectangle", false, {}, true, {5, 5, 0, 0}, true, {9, 7, 13, 11}},
    {"one column", true, {4, 0, 1, 23}, true, {60, 1, 0, 0}, false, {}},
    {"clipped away entirely", false, {}, true, {70, 10, 0, 0}, false, {}},
    {"empty source rectangle", true, {2, 2, 0, 5}, true, {1, 1, 0, 0}, false, {}},
};

// A picture with a colour key shows it in every fifth pixel, and in others
// with only its spare byte changed (SDL compares all 32 bits).
constexpr Uint32 kKey = 0x00123456;

void PlantKeys(SDL_Surface* s)
{
    for (int y = 0; y < s->h; ++y) {
        Uint32* px = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = (y % 5); x < s->w; x += 5)
            px[x] = kKey;
        for (int x = (y % 7); x < s->w; x += 7)
            px[x] = kKey | 0x01000000u;
    }
}

constexpr int kNoSurfaceAlpha = -1;

struct Pair {
    const char* name;
    Masks src;
    Masks dst;
    bool pixelAlpha;
    bool keyed = false;
    int surfaceAlpha = kNoSurfaceAlpha;
};

const Pair kPairs[] = {
    {"ARGB per-pixel alpha onto RGB", kArgb, kRgb, true},
    {"ARGB per-pixel alpha onto ARGB", kArgb, kArgb, true},
    {"ABGR per-pixel alpha onto BGR", kAbgr, kBgr, true},
    {"ARGB per-pixel alpha with a colour key, which SDL ignores", kArgb, kRgb, true, true},
    {"RGB copy", kRgb, kRgb, false},
    {"ARGB copy without SDL_SRCALPHA", kArgb, kArgb, false},
    {"16-bit copy", kRgb565, kRgb565, false},
    {"24-bit copy", kRgb24, kRgb24, false},
    {"RGB keyed copy", kRgb, kRgb, false, true},
    {"BGR keyed copy", kBgr, kBgr, false, true},
    {"RGB keyed copy at an opaque surface alpha", kRgb, kRgb, false, true, SDL_ALPHA_OPAQUE},
    {"RGB keyed copy onto ARGB (a dialog's picture)", kRgb, kArgb, false, true},
    {"BGR keyed copy onto ABGR", kBgr, kAbgr, false, true},
    {"RGB keyed copy at an opaque surface alpha onto ARGB", kRgb, kArgb, false, true, SDL_ALPHA_OPAQUE},
    {"RGB keyed blend", kRgb, kRgb, false, true, 77},
    {"BGR keyed blend", kBgr, kBgr, false, true, 200},
    {"RGB keyed blend at a clear surface alpha", kRgb, kRgb, false, true, 0},
    {"RGB surface-alpha blend", kRgb, kRgb, false, false, 77},
    {"RGB surface-alpha blend at half", kRgb, kRgb, false, false, 128},
    {"BGR surface-alpha blend", kBgr, kBgr, false, false, 3},
};

// The pair's alpha and key settings on its picture.
void Prepare(SDL_Surface* src, const Pair& pair)
{
    if (pair.surfaceAlpha != kNoSurfaceAlpha)
        SDL_SetAlpha(src, SDL_SRCALPHA, Uint8(pair.surfaceAlpha));
    else
        // SDL_CreateRGBSurface turns alpha blending on for a picture with
        // an alpha mask; a copy case turns it off again.
        SDL_SetAlpha(src, pair.pixelAlpha ? SDL_SRCALPHA : 0, SDL_ALPHA_OPAQUE);
    if (pair.keyed) {
        PlantKeys(src);
        SDL_SetColorKey(src, SDL_SRCCOLORKEY, kKey);
    }
}

class SoftBlitterTest : public ::testing::Test {
protected:
};

TEST_F(SoftBlitterTest, WritesWhatSdlWritesForEveryCaseItTakes)
{
    unsigned seed = 1;
    for (const Pair& pair : kPairs) {
        for (const Geometry& g : kGeometries) {
            SCOPED_TRACE(std::string(pair.name) + " / " + g.name);
            SDL_Surface* src = Make(pair.src, 37, 23);
            SDL_Surface* target = Make(pair.dst, 64, 48);
            ASSERT_TRUE(src && target);
            Fill(src, seed++, pair.pixelAlpha);
            Fill(target, seed++, false);
            Prepare(src, pair);
            if (g.hasClip) {
                SDL_Rect clip = g.clip;
                SDL_SetClipRect(target, &clip);
            }
            SDL_Surface* expected = Copy(target);
            ASSERT_TRUE(SoftBlitter::Handles(src, target));

            SDL_Rect sdlSrc = g.src, sdlDst = g.dst, oursSrc = g.src, oursDst = g.dst;
            const int sdlResult =
                SDL_UpperBlit(src, g.hasSrc ? &sdlSrc : nullptr, expected, g.hasDst ? &sdlDst : nullptr);
            const bool taken =
                SoftBlitter::Blit(src, g.hasSrc ? &oursSrc : nullptr, target, g.hasDst ? &oursDst : nullptr);

            EXPECT_EQ(sdlResult, 0);
            EXPECT_TRUE(taken);
            EXPECT_EQ(FirstDifference(expected, target), -1);
            if (g.hasDst) {
                EXPECT_EQ(oursDst.x, sdlDst.x);
                EXPECT_EQ(oursDst.y, sdlDst.y);
                EXPECT_EQ(oursDst.w, sdlDst.w);
                EXPECT_EQ(oursDst.h, sdlDst.h);
            }
            if (g.hasSrc) {
                EXPECT_EQ(std::memcmp(&oursSrc, &g.src, sizeof oursSrc), 0)
                    << "the source rectangle is the caller's";
            }
            SDL_FreeSurface(expected);
            SDL_FreeSurface(target);
            SDL_FreeSurface(src);
        }
    }
}

// Every alpha value against the extremes and random colours: a pixel whose
// alpha is its column, so each group of four mixes neighbouring values, and
// rows where source and target sit at 0 and 255 in every combination.
TEST_F(SoftBlitterTest, BlendsEveryAlphaToSdlsBytes)
{
    for (const Pair& pair : {kPairs[0], kPairs[2]}) {
        SCOPED_TRACE(pair.name);
        SDL_Surface* src = Make(pair.src, 256, 12);
        SDL_Surface* target = Make(pair.dst, 256, 12);
        ASSERT_TRUE(src && target);
        Fill(src, 41, false);
        Fill(target, 42, false);
        const Uint32 extremes[4][2] = {{0, 0}, {0x00FFFFFF, 0}, {0, 0x00FFFFFF}, {0x00FFFFFF, 0x00FFFFFF}};
        for (int y = 0; y < src->h; ++y) {
            Uint32* s = reinterpret_cast<Uint32*>(static_cast<Uint8*>(src->pixels) + y * src->pitch);
            Uint32* d = reinterpret_cast<Uint32*>(static_cast<Uint8*>(target->pixels) + y * target->pitch);
            for (int x = 0; x < src->w; ++x) {
                if (y < 4) {
                    s[x] = extremes[y][0];
                    d[x] = extremes[y][1] | (d[x] & 0xFF000000u);
                }
                s[x] = (s[x] & 0x00FFFFFFu) | (Uint32(x) << 24);
            }
        }
        SDL_SetAlpha(src, SDL_SRCALPHA, SDL_ALPHA_OPAQUE);
        SDL_Surface* expected = Copy(target);
        ASSERT_EQ(SDL_UpperBlit(src, nullptr, expected, nullptr), 0);
        ASSERT_TRUE(SoftBlitter::Blit(src, nullptr, target, nullptr));
        const long first = FirstDifference(expected, target);
        EXPECT_EQ(first, -1) << "row " << first / (256 * 4) << ", alpha " << (first % (256 * 4)) / 4;
        SDL_FreeSurface(expected);
        SDL_FreeSurface(target);
        SDL_FreeSurface(src);
    }
}

// Every surface alpha, keyed and not, over random colours and the
// extremes: one blit per alpha onto a fresh copy of the target.
TEST_F(SoftBlitterTest, BlendsEverySurfaceAlphaToSdlsBytes)
{
    const Pair kinds[] = {
        {"keyed", kRgb, kRgb, false, true},
        {"not keyed", kRgb, kRgb, false, false},
        {"keyed, red and blue swapped", kBgr, kBgr, false, true},
    };
    for (const Pair& kind : kinds) {
        SDL_Surface* src = Make(kind.src, 67, 6);
        SDL_Surface* target = Make(kind.dst, 67, 6);
        ASSERT_TRUE(src && target);
        for (int alpha = 0; alpha < 256; ++alpha) {
            SCOPED_TRACE(std::string(kind.name) + ", alpha " + std::to_string(alpha));
            Fill(src, unsigned(alpha) * 2 + 1, false);
            Fill(target, unsigned(alpha) * 2 + 2, false);
            const Uint32 extremes[4][2] = {
                {0, 0}, {0xFFFFFFFF, 0}, {0, 0xFFFFFFFF}, {0xFFFFFFFF, 0xFFFFFFFF}};
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < src->w; x += 2) {
                    reinterpret_cast<Uint32*>(static_cast<Uint8*>(src->pixels) + y * src->pitch)[x] =
                        extremes[y][0];
                    reinterpret_cast<Uint32*>(static_cast<Uint8*>(target->pixels) + y * target->pitch)[x] =
                        extremes[y][1];
                }
            Pair pair = kind;
            pair.surfaceAlpha = alpha;
            Prepare(src, pair);
            SDL_Surface* expected = Copy(target);
            ASSERT_EQ(SDL_UpperBlit(src, nullptr, expected, nullptr), 0);
            ASSERT_TRUE(SoftBlitter::Blit(src, nullptr, target, nullptr));
            const long first = FirstDifference(expected, target);
            EXPECT_EQ(first, -1) << "byte " << first << ": SDL wrote " << std::hex
                                 << reinterpret_cast<Uint32*>(expected->pixels)[first / 4] << ", ours "
                                 << reinterpret_cast<Uint32*>(target->pixels)[first / 4];
            SDL_FreeSurface(expected);
            SDL_SetColorKey(src, 0, 0);
        }
        SDL_FreeSurface(target);
        SDL_FreeSurface(src);
    }
}

// SDL's blend of one pixel by its own alpha, written out plainly: each
// colour becomes d + ((s - d) * alpha >> 8) (an arithmetic shift), an
// opaque pixel takes the source's colours, a clear one leaves the target,
// and the target's top byte stays.
Uint32 PlainBlend(Uint32 s, Uint32 d)
{
    const int alpha = int(s >> 24);
    if (alpha == 0)
        return d;
    if (alpha == 255)
        return (s & 0x00FFFFFFu) | (d & 0xFF000000u);
    Uint32 out = d & 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8) {
        const int sc = int((s >> shift) & 0xFF);
        const int dc = int((d >> shift) & 0xFF);
        out |= Uint32((dc + (((sc - dc) * alpha) >> 8)) & 0xFF) << shift;
    }
    return out;
}

// The alphas of one row of the source, by kind of row.
struct AlphaRow {
    const char* name;
    Uint32 (*alpha)(int x, int w, std::mt19937& random);
};

const AlphaRow kAlphaRows[] = {
    {"opaque", [](int, int, std::mt19937&) { return 255u; }},
    {"clear", [](int, int, std::mt19937&) { return 0u; }},
    {"edge alphas",
     [](int x, int, std::mt19937&) {
         const Uint32 edges[] = {0, 1, 127, 128, 129, 254, 255};
         return edges[(x + 7) % 7];
     }},
    {"opaque but one translucent pixel", [](int x, int, std::mt19937&) { return x == 5 ? 200u : 255u; }},
    {"clear but one opaque pixel", [](int x, int, std::mt19937&) { return x == 9 ? 255u : 0u; }},
    {"clear but the last pixel", [](int x, int w, std::mt19937&) { return x == w - 1 ? 90u : 0u; }},
    {"runs of three kinds",
     [](int x, int, std::mt19937& random) {
         const int run = (x / 5) % 3;
         return run == 0 ? 255u : run == 1 ? 0u : Uint32(random() & 0xFF);
     }},
    {"random", [](int, int, std::mt19937& random) { return Uint32(random() & 0xFF); }},
};

// Each vector width steps over a row in groups (of four, eight or sixteen)
// and ends it in its own way (single pixels, a step that goes back over the
// one before, a masked step). Rows of every length up to three of the
// widest groups and more, of every kind, placed within a larger target: every
// pixel is the plain formula's, and nothing beside the rectangle changes.
TEST_F(SoftBlitterTest, EveryVectorWidthBlendsRowsOfEveryLength)
{
    const int rows = int(sizeof kAlphaRows / sizeof kAlphaRows[0]);
    for (const Masks& masks : {kRgb, kArgb}) {
        SDL_Surface* src = Make(kArgb, 50, rows);
        SDL_Surface* target = Make(masks, 64, rows + 2);
        ASSERT_TRUE(src && target);
        SDL_SetAlpha(src, SDL_SRCALPHA, SDL_ALPHA_OPAQUE);
        for (const int limit : {128, 256, 512}) {
            for (int w = 1; w < src->w; ++w) {
                SCOPED_TRACE(std::to_string(limit) + " bits, " + std::to_string(w) + " wide");
                std::mt19937 random(unsigned(limit + w));
                Fill(src, unsigned(w), false);
                Fill(target, unsigned(w) + 1000, false);
                for (int y = 0; y < rows; ++y) {
                    Uint32* s = reinterpret_cast<Uint32*>(static_cast<Uint8*>(src->pixels) + y * src->pitch);
                    for (int x = 0; x < src->w; ++x)
                        s[x] = (s[x] & 0x00FFFFFFu) | (kAlphaRows[y].alpha(x - 1, w, random) << 24);
                }
                // The source from its second column, onto the target's
                // third column and second row.
                const int left = 3;
                SDL_Surface* expected = Copy(target);
                for (int y = 0; y < rows; ++y) {
                    const Uint32* s =
                        reinterpret_cast<const Uint32*>(static_cast<Uint8*>(src->pixels) + y * src->pitch) +
                        1;
                    Uint32* d = reinterpret_cast<Uint32*>(static_cast<Uint8*>(expected->pixels) +
                                                          (y + 1) * expected->pitch) +
                                left;
                    for (int x = 0; x < w; ++x)
                        d[x] = PlainBlend(s[x], d[x]);
                }
                SDL_Rect from = {1, 0, Uint16(w), Uint16(rows)};
                SDL_Rect to = {left, 1, 0, 0};
                SoftBlitter::LimitVectors(limit);
                const bool taken = SoftBlitter::Blit(src, &from, target, &to);
                SoftBlitter::LimitVectors(512);
                ASSERT_TRUE(taken);
                const long first = FirstDifference(expected, target);
                ASSERT_EQ(first, -1) << "row " << first / (64 * 4) - 1 << " ("
                                     << (first / (64 * 4) >= 1 && first / (64 * 4) <= rows
                                             ? kAlphaRows[first / (64 * 4) - 1].name
                                             : "beside the rectangle")
                                     << "), pixel " << (first % (64 * 4)) / 4 - left;
                SDL_FreeSurface(expected);
            }
        }
        SDL_FreeSurface(target);
        SDL_FreeSurface(src);
    }
}

struct Refusal {
    const char* name;
    Masks src;
    Masks dst;
    void (*prepare)(SDL_Surface* src, SDL_Surface* dst);
};

const Refusal kRefusals[] = {
    {"colour-keyed picture asking for RLE", kRgb, kRgb,
     [](SDL_Surface* s, SDL_Surface*) { SDL_SetColorKey(s, SDL_SRCCOLORKEY | SDL_RLEACCEL, 0); }},
    {"colour-keyed 16-bit picture", kRgb565, kRgb565,
     [](SDL_Surface* s, SDL_Surface*) { SDL_SetColorKey(s, SDL_SRCCOLORKEY, 0); }},
    {"colour-keyed blend onto a target with alpha", kRgb, kArgb,
     [](SDL_Surface* s, SDL_Surface*) {
         SDL_SetAlpha(s, SDL_SRCALPHA, 128);
         SDL_SetColorKey(s, SDL_SRCCOLORKEY, 0);
     }},
    {"colour-keyed picture onto a target with red and blue swapped", kRgb, kAbgr,
     [](SDL_Surface* s, SDL_Surface*) { SDL_SetColorKey(s, SDL_SRCCOLORKEY, 0); }},
    {"colour-keyed picture with alpha of its own, not blending", kArgb, kArgb,
     [](SDL_Surface* s, SDL_Surface*) {
         SDL_SetAlpha(s, 0, SDL_ALPHA_OPAQUE);
         SDL_SetColorKey(s, SDL_SRCCOLORKEY, 0);
     }},
    {"per-pixel picture asking for RLE", kArgb, kRgb,
     [](SDL_Surface* s, SDL_Surface*) { SDL_SetAlpha(s, SDL_SRCALPHA | SDL_RLEACCEL, SDL_ALPHA_OPAQUE); }},
    {"per-surface alpha asking for RLE", kRgb, kRgb,
     [](SDL_Surface* s, SDL_Surface*) { SDL_SetAlpha(s, SDL_SRCALPHA | SDL_RLEACCEL, 128); }},
    {"per-surface alpha onto a target with alpha", kRgb, kArgb,
     [](SDL_Surface* s, SDL_Surface*) { SDL_SetAlpha(s, SDL_SRCALPHA, 128); }},
    {"red and blue swapped", kArgb, kBgr, nullptr},
    {"copy between formats", kRgb, kRgb565, nullptr},
    {"locked target", kArgb, kRgb, [](SDL_Surface*, SDL_Surface* d) { SDL_LockSurface(d); }},
};

TEST_F(SoftBlitterTest, LeavesOtherCasesToSdlUntouched)
{
    for (const Refusal& r : kRefusals) {
        SCOPED_TRACE(r.name);
        SDL_Surface* src = Make(r.src, 8, 8);
        SDL_Surface* target = Make(r.dst, 16, 16);
        ASSERT_TRUE(src && target);
        Fill(src, 7, r.src.a != 0);
        Fill(target, 8, false);
        if (r.prepare)
            r.prepare(src, target);
        SDL_Surface* before = Copy(target);
        SDL_Rect dst = {-2, 3, 0, 0};
        EXPECT_FALSE(SoftBlitter::Handles(src, target));
        EXPECT_FALSE(SoftBlitter::Blit(src, nullptr, target, &dst));
        EXPECT_EQ(dst.x, -2);
        EXPECT_EQ(dst.y, 3);
        EXPECT_EQ(FirstDifference(before, target), -1);
        if (target->locked)
            SDL_UnlockSurface(target);
        SDL_FreeSurface(before);
        SDL_FreeSurface(target);
        SDL_FreeSurface(src);
    }
    SDL_Surface* s = Make(kRgb, 8, 8);
    EXPECT_FALSE(SoftBlitter::Blit(s, nullptr, s, nullptr)) << "one surface onto itself may overlap";
    EXPECT_FALSE(SoftBlitter::Blit(nullptr, nullptr, s, nullptr));
    SDL_FreeSurface(s);
}

// Under AddressSanitizer the blended rows are checked a row at a time rather
// than a pixel at a time: a row that runs past the end of either picture must
// still be reported, and end the program as any sanitizer report does.
struct ShortPicture {
    const char* name;
    bool shortSource; // else the target ends one pixel early
};

class SoftBlitterRowCheck : public ::testing::TestWithParam<ShortPicture> {};

TEST_P(SoftBlitterRowCheck, ARowPastTheEndOfAPictureIsReported)
{
#if !defined(ZELMORA_ROW_CHECKS)
    GTEST_SKIP() << "rows are checked as such only under AddressSanitizer";
#else
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const int w = 8;
    const int h = 3;
    auto blit = [&] {
        // One pixel fewer than the picture claims: the last row's last pixel
        // lies outside the allocation.
        std::vector<Uint32> shortPixels(size_t(w * h - 1), 0x80FFFFFFu);
        std::vector<Uint32> fullPixels(size_t(w * h), 0x80FFFFFFu);
        Uint32* srcPixels = GetParam().shortSource ? shortPixels.data() : fullPixels.data();
        Uint32* dstPixels = GetParam().shortSource ? fullPixels.data() : shortPixels.data();
        SDL_Surface* src =
            SDL_CreateRGBSurfaceFrom(srcPixels, w, h, 32, w * 4, kArgb.r, kArgb.g, kArgb.b, kArgb.a);
        SDL_Surface* dst = SDL_CreateRGBSurfaceFrom(dstPixels, w, h, 32, w * 4, kRgb.r, kRgb.g, kRgb.b, 0);
        SDL_SetAlpha(src, SDL_SRCALPHA, SDL_ALPHA_OPAQUE);
        if (SoftBlitter::Handles(src, dst))
            SoftBlitter::Blit(src, nullptr, dst, nullptr);
        SDL_FreeSurface(src);
        SDL_FreeSurface(dst);
    };
    EXPECT_DEATH(blit(), "SoftBlitter::Blit: a row of 32 bytes at .* reaches unusable memory");
#endif
}

INSTANTIATE_TEST_SUITE_P(Pictures, SoftBlitterRowCheck,
                         ::testing::Values(ShortPicture{"ShortSource", true},
                                           ShortPicture{"ShortTarget", false}),
                         [](const ::testing::TestParamInfo<ShortPicture>& picture) {
                             return picture.param.name;
                         });

} // namespace
