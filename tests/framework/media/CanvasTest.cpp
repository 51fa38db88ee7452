// The drawing surface: formats, pixels, colour keys, fills and outlines,
// blits, the raw copier, frame copies with mirroring and per-pixel alpha, and
// the dirty-rectangle list.

#include "media/Canvas.h"

#include <gtest/gtest.h>

#include <ostream>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

#include "framework/media/CanvasTestSupport.h"

namespace {

::testing::Environment* const sdl = ::testing::AddGlobalTestEnvironment(
    new testsupport::HeadlessEnvironment(testsupport::HeadlessOptions::Video()));

// Reads the four bytes of a pixel as they are stored, with no conversion, lock or bounds check. It
// fits only 32-bit surfaces whose pixels are not RLE-packed. The pitch counts bytes, not pixels:
// with a pitch of 148, pixel (1, 1) starts at byte 148 + 4 = 152.
Uint32 Raw(SDL_Surface* s, int x, int y)
{
    return *reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4);
}

// Counterpart of Raw with the same limits. It lets a test choose every bit of a pixel, alpha
// included, without going through SetPixel.
void PutRaw(SDL_Surface* s, int x, int y, Uint32 v)
{
    *reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4) = v;
}

// Compares all four channels, alpha included, each against the tolerance on its own; 0 asks for
// exact equality.
bool Same(const Color& a, const Color& b, int tolerance = 0)
{
    return std::abs(a.GetR() - b.GetR()) <= tolerance && std::abs(a.GetG() - b.GetG()) <= tolerance &&
           std::abs(a.GetB() - b.GetB()) <= tolerance && std::abs(a.GetA() - b.GetA()) <= tolerance;
}

std::string Str(const Color& c)
{
    return "(" + std::to_string(c.GetR()) + "," + std::to_string(c.GetG()) + "," + std::to_string(c.GetB()) +
           "," + std::to_string(c.GetA()) + ")";
}

// The default pixel format and the screen size are static and outlive a test, so they are set to
// known values before each one. SetDefaultPixelFormat keeps the pointer it is given, as the first
// test below shows; a test that stops early could leave it pointing into a surface that is later
// freed, which is why TearDown clears it again.
class CanvasTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::HeadlessEnvironment::EnsureVideo();
        Canvas::SetDefaultPixelFormat(nullptr);
        // The dirty-rectangle tests count on this size: x = 900 is off the screen even where the
        // canvas is wide enough to hold it.
        Rectangle::SetScreenWH(800, 600);
    }
    void TearDown() override { Canvas::SetDefaultPixelFormat(nullptr); }
};

// ---- formats --------------------------------------------------------------------

TEST_F(CanvasTest, FirstDefaultFormatIsKeptAsThe32BitFormat)
{
    // The 32-bit format is a copy of the first default format of the process:
    // it survives the surface it came from and later formats do not replace
    // it. (This test comes first in the file so that it sees the first call;
    // ctest runs every test in a process of its own anyway.)
    SDL_Surface* first = SDL_CreateRGBSurface(0, 1, 1, 32, 0xFF0000, 0xFF00, 0xFF, 0);
    // A 16-bit format differs from the first in depth and masks, so a replaced 32-bit format would
    // show.
    SDL_Surface* second = SDL_CreateRGBSurface(0, 1, 1, 16, 0xF800, 0x07E0, 0x001F, 0);
    // If the process already has a 32-bit format, neither call below may change it, and its
    // earlier red mask is what the test expects to find.
    const bool fresh = Canvas::Get32PixelFormat() == nullptr;
    const Uint32 earlierRmask = fresh ? 0 : Canvas::Get32PixelFormat()->Rmask;
    Canvas::SetDefaultPixelFormat(first->format);
    Canvas::SetDefaultPixelFormat(second->format);
    SDL_FreeSurface(first);
    ASSERT_NE(Canvas::Get32PixelFormat(), nullptr);
    EXPECT_EQ(Canvas::Get32PixelFormat()->Rmask, fresh ? 0xFF0000u : earlierRmask);
    if (fresh) {
        EXPECT_EQ(Canvas::Get32PixelFormat()->BitsPerPixel, 32);
    }
    // The default format, unlike the 32-bit one, is replaced by the later call and is the caller's
    // own pointer, not a copy. It therefore has to be cleared before second is freed.
    EXPECT_EQ(Canvas::GetDefaultPixelFormat(), second->format);
    Canvas::SetDefaultPixelFormat(nullptr);
    EXPECT_EQ(Canvas::GetDefaultPixelFormat(), nullptr);
    SDL_FreeSurface(second);
}

TEST_F(CanvasTest, SpecialFormatGivesAlphaChannelWhateverTheDefault)
{
    // With a 16-bit default the two constructors must differ: the one given Format32Alpha gets 8
    // bits a channel with alpha on top, the other follows the default.
    SDL_Surface* format16 = SDL_CreateRGBSurface(0, 1, 1, 16, 0xF800, 0x07E0, 0x001F, 0);
    Canvas::SetDefaultPixelFormat(format16->format);
    Canvas alpha(10, 5, Canvas::Format32Alpha());
    Canvas byDefault(10, 5);
    ASSERT_NE(alpha.GetSurface(), nullptr);
    const SDL_PixelFormat* f = alpha.GetSurface()->format;
    EXPECT_EQ(f->BitsPerPixel, 32);
    EXPECT_EQ(f->Amask, 0xFF000000u);
    EXPECT_EQ(f->Rmask, 0x00FF0000u);
    EXPECT_EQ(f->Gmask, 0x0000FF00u);
    EXPECT_EQ(f->Bmask, 0x000000FFu);
    EXPECT_EQ(byDefault.GetSurface()->format->BitsPerPixel, 16);
    EXPECT_TRUE(alpha.IsValid());
    EXPECT_EQ(alpha.GetW(), 10);
    EXPECT_EQ(alpha.GetH(), 5);
    Canvas::SetDefaultPixelFormat(nullptr);
    SDL_FreeSurface(format16);
}

TEST_F(CanvasTest, CreateRGBCompatibleFollowsGivenThenDefaultThenScreenFormat)
{
    // This surface belongs to SDL and is not freed here, unlike format16.
    SDL_Surface* screen = SDL_SetVideoMode(64, 48, 32, 0);
    ASSERT_NE(screen, nullptr);
    SDL_Surface* format16 = SDL_CreateRGBSurface(0, 1, 1, 16, 0xF800, 0x07E0, 0x001F, 0);

    std::unique_ptr<Canvas> given(Canvas::CreateRGBCompatible(0, 4, 4, format16->format));
    std::unique_ptr<Canvas> alpha(Canvas::CreateRGBCompatible(0, 4, 4, Canvas::Format32Alpha()));
    // Has to come before the default is set: SetUp left it null, and only then does the screen's
    // format decide. The same call two lines further down follows the new default instead.
    std::unique_ptr<Canvas> fromScreen(Canvas::CreateRGBCompatible(0, 4, 4));
    Canvas::SetDefaultPixelFormat(format16->format);
    std::unique_ptr<Canvas> fromDefault(Canvas::CreateRGBCompatible(0, 4, 4));

    EXPECT_EQ(given->GetSurface()->format->BitsPerPixel, 16);
    EXPECT_EQ(alpha->GetSurface()->format->Amask, 0xFF000000u);
    EXPECT_EQ(fromScreen->GetSurface()->format->BitsPerPixel, screen->format->BitsPerPixel);
    EXPECT_EQ(fromDefault->GetSurface()->format->BitsPerPixel, 16);
    EXPECT_EQ(given->GetName(), "Canvas::CreateRGB");
    EXPECT_FALSE(given->IsValid()); // made without a surface, given one afterwards
    Canvas::SetDefaultPixelFormat(nullptr);
    SDL_FreeSurface(format16);
}

TEST_F(CanvasTest, CreateRGBCompatibleWaitsForAModeChangeHoldingTheVideoLock)
{
    // The loader asks for a canvas of the default format while a mode change
    // holds the lock; the change then swaps the format. A canvas made without
    // waiting would have the format from before the change.
    SDL_Surface* format16 = SDL_CreateRGBSurface(SDL_SWSURFACE, 1, 1, 16, 0xF800, 0x07E0, 0x001F, 0);
    ASSERT_NE(format16, nullptr);
    SDL_PixelFormat* before = Canvas::GetDefaultPixelFormat();
    // The lock is taken before the thread starts, so the loader cannot get its canvas between the
    // start and the format change.
    Canvas::LockAll();
    std::atomic<bool> asking{false};
    std::unique_ptr<Canvas> made;
    std::thread loader([&] {
        // The flag says only that the call is about to be made; the loader may reach the lock
        // before or after it is released. Either way it must see the 16-bit format, so the timing
        // can never fail a correct canvas class.
        asking = true;
        made.reset(Canvas::CreateRGBCompatible(0, 8, 8));
    });
    while (!asking)
        std::this_thread::yield();
    Canvas::SetDefaultPixelFormat(format16->format);
    Canvas::UnlockAll();
    loader.join();
    ASSERT_TRUE(made && made->GetSurface());
    EXPECT_EQ(made->GetSurface()->format->BitsPerPixel, 16);
    // The canvas goes and the earlier default returns before format16 is freed, because the
    // default still points into that surface.
    made.reset();
    Canvas::SetDefaultPixelFormat(before);
    SDL_FreeSurface(format16);
}

TEST_F(CanvasTest, CanvasWithoutSurfaceAnswersNeutrally)
{
    Canvas empty;
    EXPECT_EQ(empty.GetSurface(), nullptr);
    EXPECT_FALSE(empty.IsValid());
    EXPECT_EQ(empty.GetW(), 0);
    EXPECT_EQ(empty.GetH(), 0);
    EXPECT_FALSE(empty.HasColorKey());
    // There is no surface to hold the value, so it is dropped and GetAlpha goes on answering 255,
    // opaque.
    empty.SetAlpha(10);
    EXPECT_EQ(empty.GetAlpha(), 255);
    // Even force does not help here: a canvas of size 0 by 0 has no area to mark.
    EXPECT_FALSE(empty.AddDirtyRect(0, 0, 10, 10, true));
}

// ---- pixels ----------------------------------------------------------------------

struct DepthCase {
    int bits;
    // Channel masks as SDL takes them; a is 0 for a format without alpha, which also changes what
    // an untouched pixel reads as.
    Uint32 r, g, b, a;
    int tolerance;
};

// GoogleTest finds this overload through the argument's namespace and prints the case with it;
// otherwise it would dump the bytes of the struct.
inline void PrintTo(const DepthCase& c, std::ostream* os)
{
    *os << c.bits << "-bit";
}

class CanvasPixelTest : public CanvasTest, public ::testing::WithParamInterface<DepthCase> {};

TEST_P(CanvasPixelTest, SetPixelThenGetPixelGivesTheNearestColour)
{
    const DepthCase& d = GetParam();
    // The odd width matters at 24 bits: 7 pixels are 21 bytes, which SDL pads to a pitch of 24, so
    // row 4 is found only by stepping with the pitch.
    std::unique_ptr<Canvas> c(Canvas::CreateRGB(0, 7, 5, d.bits, d.r, d.g, d.b, d.a));
    ASSERT_NE(c->GetSurface(), nullptr);
    const Color colours[] = {Color(200, 100, 50, 255), Color(0, 255, 0, 255), Color(255, 255, 255, 255)};
    int i = 0;
    for (const Color& colour : colours) {
        c->SetPixel(i + 2, 4, colour);
        Color expected = colour;
        // Rounds the expected colour to what the surface can hold. Five bits of red have only 32
        // levels, so at 16 bits a 200 may come back as a neighbouring value, and comparing with
        // the unrounded colour would fail.
        c->MatchColor(expected);
        EXPECT_TRUE(Same(c->GetPixel(i + 2, 4), expected, d.tolerance))
            << d.bits << " bits: " << Str(c->GetPixel(i + 2, 4)) << " vs " << Str(expected);
        ++i;
    }
    // Neighbours stay untouched: the write covers exactly one pixel's bytes.
    EXPECT_TRUE(Same(c->GetPixel(1, 4), Color(0, 0, 0, d.a ? 0 : 255)));
    // Pixels 2, 3 and 4 of the row were written, so 1 and 5 are the neighbours. A new surface is
    // all zero bits, which reads as alpha 0 where there is an alpha channel and as opaque 255
    // where there is none.
    EXPECT_TRUE(Same(c->GetPixel(5, 4), Color(0, 0, 0, d.a ? 0 : 255)));
}

// The second row has red in the lowest byte, so code that assumes one channel order fails there.
INSTANTIATE_TEST_SUITE_P(Depths, CanvasPixelTest,
                         ::testing::Values(DepthCase{32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000u, 0},
                                           DepthCase{32, 0xFF, 0xFF00, 0xFF0000, 0, 0},
                                           DepthCase{24, 0xFF0000, 0xFF00, 0xFF, 0, 0},
                                           DepthCase{16, 0xF800, 0x07E0, 0x001F, 0, 0}));

TEST_F(CanvasTest, PixelsOutsideTheSurfaceAreIgnored)
{
    Canvas c(4, 4, Canvas::Format32Alpha());
    c.Clear(Color(1, 2, 3));
    c.SetPixel(-1, 0, Color(255, 0, 0));
    // Without a bounds check this write would wrap: rows are 16 bytes long, so x = 4 in row 0 is
    // the memory of pixel (0, 1), which the loop below would find changed. The other two writes
    // would fall before and after the pixel memory.
    c.SetPixel(4, 0, Color(255, 0, 0));
    c.SetPixel(0, 4, Color(255, 0, 0));
    // Reading outside gives a colour of four zeros, which differs from the fill.
    EXPECT_EQ(c.GetPixel(-1, 0), Color(0, 0, 0, 0));
    EXPECT_EQ(c.GetPixel(0, 100), Color(0, 0, 0, 0));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_TRUE(c.GetPixel(x, y).Equals(Color(1, 2, 3)));
}

// ---- colour keys and RLE ----------------------------------------------------------

TEST_F(CanvasTest, UseTransparencyKeysTheTopLeftColourAndBlitsSkipIt)
{
    Canvas sprite(4, 4, Canvas::Format32Alpha());
    sprite.Clear(Color(255, 0, 255));
    // Leaves a border one pixel wide in the first colour, so the top left pixel still holds the
    // colour that is to become the key.
    sprite.FillRect(Rectangle(1, 1, 2, 2), Color(0, 128, 0));
    // Opaque pixels: a keyed sprite in this format must not also blend.
    SDL_SetAlpha(sprite.GetSurface(), 0, 255);
    // The key is read from pixel (0, 0) at the time of the call, so the sprite has to be painted
    // first.
    sprite.UseTransparency(true, false);
    EXPECT_TRUE(sprite.HasColorKey());
    EXPECT_TRUE(sprite.GetColorKey().Equals(Color(255, 0, 255)));

    Canvas target(4, 4);
    target.Clear(Color(0, 0, 200));
    EXPECT_TRUE(target.Blit(sprite, 0, 0));
    EXPECT_TRUE(target.GetPixel(0, 0).Equals(Color(0, 0, 200)));
    EXPECT_TRUE(target.GetPixel(1, 1).Equals(Color(0, 128, 0)));
    EXPECT_TRUE(target.GetPixel(3, 3).Equals(Color(0, 0, 200)));

    sprite.UseTransparency(false);
    EXPECT_FALSE(sprite.HasColorKey());
    EXPECT_FALSE(sprite.HasKeyFlag());
}

TEST_F(CanvasTest, RleWishTurnsEveryColourKeyIntoAnRleKey)
{
    Canvas sheet(8, 8);
    sheet.Clear(Color(0, 255, 0));
    sheet.SetColorKey(Color(0, 255, 0), false);
    EXPECT_FALSE(sheet.HasRLE());
    sheet.SetRLEWish(true);
    // The same call as before, still with false, now gives an RLE key: the wish outranks the
    // argument.
    sheet.SetColorKey(Color(0, 255, 0), false);
    EXPECT_TRUE(sheet.HasRLE());
    EXPECT_TRUE(sheet.HasColorKey());
    // Pixel access still works on an RLE surface: it is unpacked under lock.
    EXPECT_TRUE(sheet.GetPixel(3, 3).Equals(Color(0, 255, 0)));
    // Takes away only the packing; the key itself stays and the sprite remains see-through.
    sheet.SetRLE(false);
    EXPECT_FALSE(sheet.HasRLE());
    EXPECT_TRUE(sheet.HasColorKey());
}

// ---- fills and outlines -------------------------------------------------------------

TEST_F(CanvasTest, FillRectFillsExactlyTheRectangle)
{
    Canvas c(6, 6);
    EXPECT_TRUE(c.Clear(Color(10, 10, 10)));
    EXPECT_TRUE(c.FillRect(Rectangle(1, 2, 3, 2), Color(250, 0, 0)));
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x) {
            // Rectangles are x, y, width, height, and the far edges are not included: (1, 2, 3, 2)
            // covers columns 1 to 3 and rows 2 and 3.
            const bool inside = x >= 1 && x < 4 && y >= 2 && y < 4;
            EXPECT_TRUE(c.GetPixel(x, y).Equals(inside ? Color(250, 0, 0) : Color(10, 10, 10)))
                << x << "," << y;
        }
    // A rectangle of width 0 paints nothing and is reported as false.
    EXPECT_FALSE(c.FillRect(Rectangle(0, 0, 0, 5), Color(1, 1, 1)));
}

TEST_F(CanvasTest, DrawRectHangingOverTheRightEdgeHasNoRightSide)
{
    Canvas c(8, 6);
    c.Clear(Color(0, 0, 0));
    // Covers columns 4 to 13 and rows 1 to 4. The top and bottom sides are cut at the last column,
    // 7, but the right side is left out, not moved inwards to that column.
    c.DrawRect(Rectangle(4, 1, 10, 4), Color(255, 255, 255));
    auto lit = [&](int x, int y) { return c.GetPixel(x, y).Equals(Color(255, 255, 255)); };
    for (int x = 4; x < 8; ++x) {
        EXPECT_TRUE(lit(x, 1)) << x;
        EXPECT_TRUE(lit(x, 4)) << x;
    }
    EXPECT_TRUE(lit(4, 2));
    EXPECT_TRUE(lit(4, 3));
    EXPECT_FALSE(lit(7, 2)); // the right side lies at x = 13, off the surface
    EXPECT_FALSE(lit(5, 2));
    EXPECT_FALSE(lit(3, 1));
    EXPECT_FALSE(lit(4, 5));
}

TEST_F(CanvasTest, ClipRectLimitsFills)
{
    Canvas c(6, 6);
    c.Clear(Color(0, 0, 0));
    c.SetClipRect(Rectangle(2, 2, 2, 2));
    EXPECT_EQ(c.GetClipRect(), Rectangle(2, 2, 2, 2));
    // Clear obeys the clip rectangle too, so only the 2 by 2 square turns blue.
    c.Clear(Color(0, 0, 255));
    EXPECT_TRUE(c.GetPixel(2, 2).Equals(Color(0, 0, 255)));
    EXPECT_TRUE(c.GetPixel(1, 2).Equals(Color(0, 0, 0)));
    // Null lifts the limit and makes the whole surface the clip rectangle again.
    c.SetClipRect(nullptr);
    EXPECT_EQ(c.GetClipRect(), Rectangle(0, 0, 6, 6));
}

// ---- blits ---------------------------------------------------------------------------

TEST_F(CanvasTest, RectangleBlitCopiesTheSourcePartAndKeepsTheCallersRectangles)
{
    Canvas source(4, 4);
    source.Clear(Color(0, 0, 0));
    source.FillRect(Rectangle(2, 2, 2, 2), Color(0, 200, 0));
    Canvas target(6, 6);
    target.Clear(Color(50, 50, 50));
    Rectangle dst(1, 1, 2, 2);
    Rectangle src(2, 2, 2, 2);
    // SDL_BlitSurface writes the clipped result back into the destination rectangle it is handed,
    // so the caller's rectangles stay unchanged only if SDL gets copies.
    EXPECT_TRUE(target.Blit(dst, source, src));
    EXPECT_EQ(dst, Rectangle(1, 1, 2, 2));
    EXPECT_EQ(src, Rectangle(2, 2, 2, 2));
    EXPECT_TRUE(target.GetPixel(1, 1).Equals(Color(0, 200, 0)));
    EXPECT_TRUE(target.GetPixel(2, 2).Equals(Color(0, 200, 0)));
    EXPECT_TRUE(target.GetPixel(3, 3).Equals(Color(50, 50, 50)));
    EXPECT_TRUE(target.GetPixel(0, 0).Equals(Color(50, 50, 50)));
    // The cast picks the overload that takes a surface; a null source is refused with false.
    EXPECT_FALSE(target.Blit(dst, static_cast<SDL_Surface*>(nullptr), src));
}

TEST_F(CanvasTest, PerPixelAlphaSpriteBlendsAndPerSurfaceAlphaFades)
{
    Canvas sprite(2, 1, Canvas::Format32Alpha());
    sprite.SetPixel(0, 0, Color(255, 0, 0, 128));
    sprite.SetPixel(1, 0, Color(255, 0, 0, 0));
    Canvas target(2, 1);
    target.Clear(Color(0, 0, 255));
    EXPECT_TRUE(target.Blit(sprite, 0, 0));
    const Color half = target.GetPixel(0, 0);
    // Alpha 128 mixes 255 * 128 / 255 = 128 of red with 127 of the blue below. The margin of 2
    // allows for the rounding in SDL's blending.
    EXPECT_NEAR(half.GetR(), 128, 2);
    EXPECT_NEAR(half.GetB(), 127, 2);
    EXPECT_TRUE(target.GetPixel(1, 0).Equals(Color(0, 0, 255)));

    Canvas opaque(1, 1);
    opaque.Clear(Color(200, 200, 200));
    opaque.SetAlpha(64);
    EXPECT_EQ(opaque.GetAlpha(), 64);
    Canvas back(1, 1);
    back.Clear(Color(0, 0, 0));
    back.Blit(opaque, 0, 0);
    // Surface alpha 64 over black leaves 200 * 64 / 255, which is 50.
    EXPECT_NEAR(back.GetPixel(0, 0).GetR(), 200 * 64 / 255, 2);
}

// ---- raw copier --------------------------------------------------------------------

TEST_F(CanvasTest, RawCopyCarriesAlphaAsDataWithoutBlending)
{
    Canvas source(3, 2, Canvas::Format32Alpha());
    source.SetPixel(0, 0, Color(10, 20, 30, 40));
    source.SetPixel(2, 1, Color(200, 100, 0, 0));
    Canvas target(5, 5, Canvas::Format32Alpha());
    target.Clear(Color(9, 9, 9));
    // Source (0, 0) goes to (1, 2) and source (2, 1) to (3, 3). The second has alpha 0, so a
    // blending blit would leave the grey fill there; the raw copy has to bring over its colour and
    // its alpha.
    EXPECT_TRUE(target.RawBlit(Rectangle(1, 2, 3, 2), source, Rectangle(0, 0, 3, 2)));
    EXPECT_EQ(target.GetPixel(1, 2), Color(10, 20, 30, 40));
    EXPECT_EQ(target.GetPixel(3, 3), Color(200, 100, 0, 0));
    EXPECT_TRUE(target.GetPixel(0, 2).Equals(Color(9, 9, 9)));
}

struct RawFormatCase {
    const char* name;
    int bits;
    Uint32 r, g, b, a;
};

inline void PrintTo(const RawFormatCase& c, std::ostream* os)
{
    *os << c.name;
}

class CanvasRawFormatTest : public CanvasTest, public ::testing::WithParamInterface<RawFormatCase> {};

// Swapped channels, a foreign channel order and other depths all arrive as
// the same colours; no random fill, whatever the formats.
TEST_P(CanvasRawFormatTest, RawCopyBetweenFormatsKeepsTheColours)
{
    const RawFormatCase& f = GetParam();
    Canvas source(4, 3, Canvas::Format32Alpha());
    // Every channel is 0 or 255, values that even 5 or 6 bits hold exactly, so the comparison
    // needs no tolerance. The pattern shifts by one column in each row, which makes a wrong row or
    // column step visible.
    const Color colours[] = {Color(255, 0, 0), Color(0, 255, 0), Color(0, 0, 255), Color(255, 255, 0)};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            source.SetPixel(x, y, colours[(x + y) % 4]);
    std::unique_ptr<Canvas> target(Canvas::CreateRGB(0, 4, 3, f.bits, f.r, f.g, f.b, f.a));
    target->Clear(Color(0, 0, 0));
    EXPECT_TRUE(Canvas_SimpleRawBlitter(target.get(), 0, 0, &source, 0, 0, 4, 3)) << f.name;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_TRUE(target->GetPixel(x, y).Equals(colours[(x + y) % 4]))
                << f.name << " at " << x << "," << y << ": " << Str(target->GetPixel(x, y));
    // Without an alpha mask the target has no stored alpha to check.
    if (f.a) {
        EXPECT_EQ(target->GetPixel(0, 0).GetA(), 255) << f.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, CanvasRawFormatTest,
                         ::testing::Values(RawFormatCase{"swapped", 32, 0xFF, 0xFF00, 0xFF0000, 0xFF000000u},
                                           RawFormatCase{"rgba", 32, 0xFF000000u, 0xFF0000, 0xFF00, 0xFF},
                                           RawFormatCase{"16-bit", 16, 0xF800, 0x07E0, 0x001F, 0},
                                           RawFormatCase{"24-bit", 24, 0xFF0000, 0xFF00, 0xFF, 0},
                                           RawFormatCase{"32-bit without alpha", 32, 0xFF0000, 0xFF00, 0xFF,
                                                         0}));

// The screen's picture (32 bits, no alpha, its spare byte whatever it holds)
// copied into a layer with alpha: the colours as they were, opaque.
TEST_F(CanvasTest, RawCopyOfAPictureWithoutAlphaIntoOneWithAlphaIsOpaque)
{
    std::unique_ptr<Canvas> source(Canvas::CreateRGB(0, 3, 2, 32, 0xFF0000, 0xFF00, 0xFF, 0));
    SDL_Surface* s = source->GetSurface();
    // Each pixel has a different red and green, and 0x5A in the byte that no mask covers. Pixel
    // (2, 1) is red 160, green 90, blue 33, stored as 0x5AA05A21; its copy must have alpha 255,
    // not 0x5A.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch)[x] =
                0x5A000000u | Uint32(x * 80) << 16 | Uint32(y * 90) << 8 | 33u;
    Canvas target(3, 2, Canvas::Format32Alpha());
    // Starts with alpha 0, so an alpha that the copy failed to set would show.
    target.Clear(Color(1, 1, 1, 0));
    EXPECT_TRUE(Canvas_SimpleRawBlitter(&target, 0, 0, source.get(), 0, 0, 3, 2));
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) {
            const Color c = target.GetPixel(x, y);
            EXPECT_TRUE(c.Equals(Color(Uint8(x * 80), Uint8(y * 90), 33))) << Str(c);
            EXPECT_EQ(c.GetA(), 255);
        }
}

TEST_F(CanvasTest, RawCopyFrom16BitIntoTheScreenFormatConverts)
{
    std::unique_ptr<Canvas> source(Canvas::CreateRGB(0, 2, 2, 16, 0xF800, 0x07E0, 0x001F, 0));
    // Full red sets all five red bits, which must widen to 255 and not to 248.
    source->Clear(Color(255, 0, 0));
    Canvas target(2, 2, Canvas::Format32Alpha());
    EXPECT_TRUE(Canvas_SimpleRawBlitter(&target, 0, 0, source.get(), 0, 0, 2, 2));
    EXPECT_TRUE(target.GetPixel(1, 1).Equals(Color(255, 0, 0))) << Str(target.GetPixel(1, 1));
}

TEST_F(CanvasTest, RawCopyIsClippedToTheTargetsClipRectangle)
{
    Canvas source(4, 4, Canvas::Format32Alpha());
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            source.SetPixel(x, y, Color(Uint8(x * 60), Uint8(y * 60), 7));
    Canvas target(6, 6, Canvas::Format32Alpha());
    target.Clear(Color(1, 1, 1));
    // The clip covers columns and rows 2 to 4 and the source reaches only 3, so on each axis just
    // 2 and 3 are written.
    target.SetClipRect(Rectangle(2, 2, 3, 3));
    EXPECT_TRUE(Canvas_SimpleRawBlitter(&target, 0, 0, &source, 0, 0, 4, 4));
    // Target (2,2) holds source (2,2): the source start moved with the clip.
    EXPECT_TRUE(target.GetPixel(2, 2).Equals(Color(120, 120, 7)));
    EXPECT_TRUE(target.GetPixel(3, 3).Equals(Color(180, 180, 7)));
    EXPECT_TRUE(target.GetPixel(4, 4).Equals(Color(1, 1, 1))); // source ends at 3
    EXPECT_TRUE(target.GetPixel(1, 1).Equals(Color(1, 1, 1)));
    EXPECT_FALSE(Canvas_SimpleRawBlitter(&target, 5, 5, &source, 0, 0, 4, 4)); // all outside
}

TEST_F(CanvasTest, RawCopyOutsideTheSourceIsRefusedWithAnErrorEntry)
{
    Canvas source(4, 4, Canvas::Format32Alpha());
    Canvas target(8, 8, Canvas::Format32Alpha());
    const std::string before = canvastest::LogText();
    // Reading 4 pixels from 2 on would end at 6 in a source of 4. Unlike the target side, which is
    // clipped, a source part that does not fit is refused as a whole. The target has room, so only
    // the source can be the reason.
    EXPECT_FALSE(Canvas_SimpleRawBlitter(&target, 0, 0, &source, 2, 2, 4, 4));
    EXPECT_FALSE(Canvas_SimpleRawBlitter(&target, 0, 0, static_cast<Canvas*>(nullptr), 0, 0, 1, 1));
    const std::string log = canvastest::LogSince(before);
    EXPECT_NE(log.find("bValid"), std::string::npos) << log;
    EXPECT_NE(log.find("no target or no source"), std::string::npos) << log;
}

// ---- frame copies -------------------------------------------------------------------------

class CanvasFrameTest : public CanvasTest {
protected:
    // A 2-frame sheet, each frame 3 by 2; frame 1's pixel (x, y) holds 100 + 10y + x.
    void SetUp() override
    {
        // This override replaces the base version, so it has to call it; video must be ready and
        // the statics set before the sheet is made.
        CanvasTest::SetUp();
        sheet.reset(new Canvas(6, 2, Canvas::Format32Alpha()));
        SDL_Surface* s = sheet->GetSurface();
        // x / 3 is the frame and x % 3 the column inside it: x = 5, y = 1 gives 100 + 10 + 2 =
        // 112. All values stay below 256 and so fit in the lowest byte, under an alpha of 255.
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 6; ++x)
                PutRaw(s, x, y, 0xFF000000u | Uint32((x / 3) * 100 + 10 * y + x % 3));
    }
    std::unique_ptr<Canvas> sheet;
};

struct MirrorCase {
    bool h, v;
    // Indexed by row first, then column, as the test reads it.
    Uint32 expected[2][3]; // low bytes of the target's pixels
};

inline void PrintTo(const MirrorCase& c, std::ostream* os)
{
    *os << (c.h ? "mirrored" : "plain") << " across, " << (c.v ? "mirrored" : "plain") << " down";
}

class CanvasMirrorTest : public CanvasFrameTest, public ::testing::WithParamInterface<MirrorCase> {};

TEST_P(CanvasMirrorTest, CopyFrameMirrorsAsAsked)
{
    const MirrorCase& m = GetParam();
    Canvas frame(3, 2, Canvas::Format32Alpha());
    // Takes the second frame, so a copy that ignored the x of the rectangle would give values from
    // 0 to 12 instead.
    SDL_Rect src = {3, 0, 3, 2};
    sheet->CopyFrame(&src, &frame, m.h, m.v);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(Raw(frame.GetSurface(), x, y) & 0xFFFF, m.expected[y][x]) << "h" << m.h << " v" << m.v;
}

// Mirrored across turns the columns round and mirrored down the rows. With both, target (0, 0)
// receives the frame's pixel (2, 1), which is 112.
INSTANTIATE_TEST_SUITE_P(Mirrors, CanvasMirrorTest,
                         ::testing::Values(MirrorCase{false, false, {{100, 101, 102}, {110, 111, 112}}},
                                           MirrorCase{true, false, {{102, 101, 100}, {112, 111, 110}}},
                                           MirrorCase{false, true, {{110, 111, 112}, {100, 101, 102}}},
                                           MirrorCase{true, true, {{112, 111, 110}, {102, 101, 100}}}));

TEST_F(CanvasFrameTest, PerPixelAlphaOfTheTargetScalesCopiedAlpha)
{
    SDL_Surface* s = sheet->GetSurface();
    PutRaw(s, 0, 0, 0xFF123456u);
    PutRaw(s, 1, 0, 0x01123456u);
    PutRaw(s, 2, 0, 0x00123456u);
    for (bool mirror : {false, true}) {
        Canvas frame(3, 2, Canvas::Format32Alpha());
        // The factor belongs to the target and is applied during the copy; the sheet keeps its own
        // alpha, so the second round starts from the same pixels.
        frame.SetPerPixelAlpha(128);
        SDL_Rect src = {0, 0, 3, 2};
        // The flag goes in as the last argument, the one for mirroring down, so the sheet's first
        // row arrives in row 1 of the frame.
        sheet->CopyFrame(&src, &frame, false, mirror);
        const int row = mirror ? 1 : 0;
        EXPECT_EQ(Raw(frame.GetSurface(), 0, row), 0x80123456u) << mirror; // 255 -> 128
        EXPECT_EQ(Raw(frame.GetSurface(), 1, row), 0x00123456u) << mirror; // 1 -> 0
        EXPECT_EQ(Raw(frame.GetSurface(), 2, row), 0x00123456u) << mirror; // 0 stays
    }
}

TEST_F(CanvasTest, EveryAlphaOfAWideFrameScalesRoundedDown)
{
    // Rows of 37 pixels (groups of eight and four and a tail) holding every
    // alpha once, under several fades: a * factor / 255 rounded down, colours
    // kept; faded as the rows are copied, and after a mirrored copy.
    Canvas source(37, 7, Canvas::Format32Alpha());
    // The 259 pixels hold alphas 0 to 255 and then 0 to 2 again. The index is also mixed into the
    // low colour bits, so most pixels differ in colour and a misplaced one is noticed; it is at
    // most 258 and never reaches the alpha byte.
    for (int i = 0; i < 37 * 7; ++i)
        PutRaw(source.GetSurface(), i % 37, i / 37, (Uint32(i % 256) << 24) | 0x00A1B2C3u | Uint32(i));
    for (bool mirror : {false, true}) {
        // 0 must clear every alpha, and 254, one below full, shows the rounding: alpha 1 gives 254
        // / 255, which is 0 rounded down but would be 1 rounded to nearest.
        for (int factor : {0, 1, 77, 128, 254}) {
            Canvas frame(37, 7, Canvas::Format32Alpha());
            frame.SetPerPixelAlpha(factor);
            SDL_Rect src = {0, 0, 37, 7};
            source.CopyFrame(&src, &frame, mirror, false);
            for (int i = 0; i < 37 * 7; ++i) {
                const int x = i % 37;
                // A row mirrored across takes column x from 36 - x, so column 0 comes from column
                // 36.
                const Uint32 in = Raw(source.GetSurface(), mirror ? 36 - x : x, i / 37);
                // Alpha 200 under factor 77 gives 15400 / 255 = 60. The product is at most 255 *
                // 254, far from overflowing, and the three colour bytes pass through as they are.
                const Uint32 expected = (in & 0x00FFFFFFu) | (((in >> 24) * Uint32(factor) / 255) << 24);
                ASSERT_EQ(Raw(frame.GetSurface(), x, i / 37), expected)
                    << "factor " << factor << " mirror " << mirror << " #" << i;
            }
        }
    }
}

TEST_F(CanvasFrameTest, FrameCopiesRefuseWhatDoesNotFit)
{
    std::unique_ptr<Canvas> frame16(Canvas::CreateRGB(0, 3, 2, 16, 0xF800, 0x07E0, 0x001F, 0));
    frame16->Clear(Color(0, 0, 0));
    SDL_Rect src = {3, 0, 3, 2};
    const std::string before = canvastest::LogText();
    // A 16-bit target cannot take 32-bit pixels, so the call must leave it black.
    sheet->CopyFrame(&src, frame16.get(), true, false);
    // Starts at column 10 of a sheet only 6 wide, so there is nothing to copy.
    SDL_Rect outside = {10, 0, 3, 2};
    Canvas frame(3, 2, Canvas::Format32Alpha());
    sheet->CopyFrameNoMirror(&outside, &frame);
    EXPECT_NE(canvastest::LogSince(before).find("CopyFrame"), std::string::npos);
    EXPECT_TRUE(frame16->GetPixel(0, 0).Equals(Color(0, 0, 0)));
    // A tall frame from a short sheet copies only the rows the sheet has.
    Canvas tall(3, 5, Canvas::Format32Alpha());
    // Asks for 5 rows where the sheet has 2. Row 1 must still arrive: its pixel (2, 1) of the
    // first frame is 10 + 2 = 12.
    SDL_Rect deep = {0, 0, 3, 5};
    sheet->CopyFrameNoMirror(&deep, &tall);
    EXPECT_EQ(Raw(tall.GetSurface(), 2, 1) & 0xFF, 12u);
}

TEST_F(CanvasFrameTest, CopyFrameIntoPlacesTheFrameAtThePoint)
{
    Canvas frame(3, 2, Canvas::Format32Alpha());
    SDL_Rect src = {3, 0, 3, 2};
    sheet->CopyFrameNoMirror(&src, &frame);
    Canvas target(5, 4, Canvas::Format32Alpha());
    SDL_Rect whole = {0, 0, 3, 2};
    // Frame (0, 0) lands on (2, 1) and frame (2, 1) on (4, 2). The pixel to the left of the point
    // keeps the zero of a new surface.
    frame.CopyFrameInto(&whole, &target, 2, 1);
    EXPECT_EQ(Raw(target.GetSurface(), 2, 1) & 0xFFFF, 100u);
    EXPECT_EQ(Raw(target.GetSurface(), 4, 2) & 0xFFFF, 112u);
    EXPECT_EQ(Raw(target.GetSurface(), 1, 1), 0u);
    // Partly off the target: cut, never written past the edge.
    frame.CopyFrameInto(&whole, &target, 4, 3);
    // Only the frame's first pixel fits, since (4, 3) is the last pixel of the 5 by 4 target.
    EXPECT_EQ(Raw(target.GetSurface(), 4, 3) & 0xFFFF, 100u);
}

// ---- dirty rectangles ---------------------------------------------------------------------

struct DirtyCase {
    const char* name;
    std::vector<Rectangle> adds; // added in order, without force
    // What AddDirtyRect returns for each add. False does not mean that the area is lost: a
    // rectangle merged into the last entry also gives false.
    std::vector<bool> kept;
    std::vector<Rectangle> list; // the list afterwards
};

inline void PrintTo(const DirtyCase& c, std::ostream* os)
{
    *os << c.name;
}

class CanvasDirtyTest : public CanvasTest, public ::testing::WithParamInterface<DirtyCase> {};

TEST_P(CanvasDirtyTest, AddDirtyRectClipsMergesAndRefuses)
{
    const DirtyCase& d = GetParam();
    // Smaller than the 800 by 600 screen, so the cuts come from the canvas. (-5, -3, 10, 10) loses
    // 5 columns and 3 rows and becomes (0, 0, 5, 7); (90, 70, 50, 50) keeps 100 - 90 = 10 by 80 -
    // 70 = 10.
    Canvas c(100, 80);
    for (size_t i = 0; i < d.adds.size(); ++i) {
        const Rectangle& r = d.adds[i];
        EXPECT_EQ(c.AddDirtyRect(r.x, r.y, r.w, r.h), d.kept[i]) << d.name << " #" << i;
    }
    EXPECT_EQ(c.GetDirtyRects(), d.list) << d.name;
}

// Rectangles that only share an edge are joined: columns 0 to 9 and 10 to 14 become one entry 15
// wide. In the row where only the last is tried, the third rectangle lies inside the first, yet it
// is compared with the second alone and so gets an entry of its own.
INSTANTIATE_TEST_SUITE_P(
    Cases, CanvasDirtyTest,
    ::testing::Values(
        DirtyCase{"cut at zero", {Rectangle(-5, -3, 10, 10)}, {true}, {Rectangle(0, 0, 5, 7)}},
        DirtyCase{"cut at the far edges", {Rectangle(90, 70, 50, 50)}, {true}, {Rectangle(90, 70, 10, 10)}},
        DirtyCase{"nothing left", {Rectangle(-10, 0, 10, 10)}, {false}, {}},
        DirtyCase{"touching merges",
                  {Rectangle(0, 0, 10, 10), Rectangle(10, 0, 5, 5)},
                  {true, false},
                  {Rectangle(0, 0, 15, 10)}},
        DirtyCase{"only the last is tried",
                  {Rectangle(0, 0, 10, 10), Rectangle(50, 50, 5, 5), Rectangle(2, 2, 3, 3)},
                  {true, true, true},
                  {Rectangle(0, 0, 10, 10), Rectangle(50, 50, 5, 5), Rectangle(2, 2, 3, 3)}},
        DirtyCase{"off the screen", {Rectangle(900, 10, 10, 10)}, {false}, {}}),
    [](const ::testing::TestParamInfo<DirtyCase>& param) {
        // GoogleTest does not accept spaces in a test name, so they become underscores. Two case
        // names that differ only in such characters would clash.
        std::string n = param.param.name;
        for (char& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return n;
    });

TEST_F(CanvasTest, OffScreenRectanglesNeedForceOrTheFlag)
{
    // The size puts (900, 10) inside the canvas but outside the screen, so the refusal below comes
    // from the screen test and not from the clipping.
    Canvas big(1200, 700); // larger than the 800 x 600 screen
    EXPECT_FALSE(big.AddDirtyRect(900, 10, 10, 10));
    EXPECT_TRUE(big.AddDirtyRect(900, 10, 10, 10, true));
    big.ClearDirtyRects();
    big.EnableOffscreenDirtyRects(true);
    EXPECT_TRUE(big.OffscreenDirtyRectsEnabled());
    EXPECT_TRUE(big.AddDirtyRect(900, 610, 10, 10));
    // A rectangle merged into the last entry adds none.
    EXPECT_FALSE(big.AddDirtyRect(Rectangle(905, 615, 10, 10)));
    // Columns 900 to 909 and 905 to 914 join to a width of 15, and the rows likewise to a height
    // of 15.
    EXPECT_EQ(big.GetDirtyRects().back(), Rectangle(900, 610, 15, 15));
}

TEST_F(CanvasTest, ClearDirtyRectRemovesByIdentity)
{
    Canvas c(100, 100);
    const Rectangle a(0, 0, 5, 5);
    const Rectangle b(50, 50, 5, 5);
    ASSERT_TRUE(c.AddDirtyRect(a));
    ASSERT_TRUE(c.AddDirtyRect(b));
    // Equal in value but at another address. ClearDirtyRect looks for the entry itself, so this
    // one removes nothing and the address has to be taken from the list.
    Rectangle equalButOther(0, 0, 5, 5);
    c.ClearDirtyRect(&equalButOther);
    EXPECT_EQ(c.GetDirtyRects().size(), 2u);
    c.ClearDirtyRect(&c.GetDirtyRects().front());
    ASSERT_EQ(c.GetDirtyRects().size(), 1u);
    EXPECT_EQ(c.GetDirtyRects().front(), b);
}

TEST_F(CanvasTest, UpdateRectsOnTheScreenEmptiesTheList)
{
    SDL_Surface* screen = SDL_SetVideoMode(320, 240, 32, 0);
    ASSERT_NE(screen, nullptr);
    Canvas onScreen(screen);
    onScreen.AddDirtyRect(10, 10, 20, 20);
    onScreen.AddDirtyRect(300, 200, 50, 50); // clamped to the screen
    onScreen.UpdateRects();
    EXPECT_TRUE(onScreen.GetDirtyRects().empty());
    // What went out stays readable until the next push, clamped as pushed.
    ASSERT_EQ(onScreen.GetLastPushedAreas().size(), 2u);
    // The rectangle reached x = 350 and y = 250 on a screen of 320 by 240, which leaves 320 - 300
    // = 20 by 240 - 200 = 40.
    const SDL_Rect& clamped = onScreen.GetLastPushedAreas()[1];
    EXPECT_EQ(clamped.x, 300);
    EXPECT_EQ(clamped.y, 200);
    EXPECT_EQ(clamped.w, 20);
    EXPECT_EQ(clamped.h, 40);
    // The whole surface and a part of it go out as they are.
    onScreen.GetDirtyRects().push_back(Rectangle(0, 0, 320, 240));
    // Pushed straight into the list, because AddDirtyRect would merge it into the entry before it.
    onScreen.GetDirtyRects().push_back(Rectangle(5, 5, 5, 5));
    onScreen.UpdateRects();
    EXPECT_EQ(onScreen.GetLastPushedRects(), 2);
    // Overlap is counted twice: the 25 pixels lie inside the first rectangle but are added to its
    // 76800.
    EXPECT_EQ(onScreen.GetLastPushedPixels(), 320L * 240 + 25);
    EXPECT_TRUE(onScreen.GetDirtyRects().empty());
    // A frame that pushes nothing leaves nothing to read.
    onScreen.UpdateRects();
    // The record is replaced even by an empty push, so the areas of the push before do not linger.
    EXPECT_TRUE(onScreen.GetLastPushedAreas().empty());
    onScreen.SetSurface(nullptr); // the screen belongs to SDL
}

} // namespace
