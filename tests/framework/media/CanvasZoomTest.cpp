// Zoom and rotation with SDL_gfx, drop shadows and their alpha, and the
// 32-bit copy of a 16-bit canvas. Results are also written as pictures into
// the build's test-output folder for a person to look at.

#include "media/Canvas.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "app/Application.h"
#include "framework/media/CanvasTestSupport.h"

namespace {

::testing::Environment* const sdl = ::testing::AddGlobalTestEnvironment(
    new testsupport::HeadlessEnvironment(testsupport::HeadlessOptions::Video()));

using canvastest::SurfacePtr;

// Gives the stored 32-bit value without decoding it, so a test can demand that colour and alpha
// bytes are both zero. It holds for four-byte pixels only and does no range check, so x and y must
// lie inside the surface.
Uint32 Raw(SDL_Surface* s, int x, int y)
{
    // The pitch counts bytes, so the row offset is added to a Uint8 pointer before the cast to
    // Uint32.
    return *reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4);
}

std::string Out(const std::string& name)
{
    return testsupport::OutputDir() + "/" + name;
}

class CanvasZoomTest : public ::testing::Test {
protected:
    // The drop shadow switch is static state of Application, so it is set before each test and
    // again after it. SwitchedOffShadowsRemoveTheExistingOne leaves it off.
    void SetUp() override
    {
        testsupport::HeadlessEnvironment::EnsureVideo();
        Application::AllowDropShadows(true);
    }
    void TearDown() override { Application::AllowDropShadows(true); }

    // An opaque 40 by 20 arrow-like picture on a magenta background: red left
    // half, a blue block on the right.
    static std::unique_ptr<Canvas> Picture()
    {
        // Red covers x 2 to 19 and y 4 to 15, blue x 24 to 35 and y 6 to 13. The tests sample (5,
        // 5) for red, (30, 10) for blue and (22, 10) for the gap between them, so moving a block
        // means moving those points too.
        std::unique_ptr<Canvas> c(new Canvas(40, 20));
        c->Clear(Color(255, 0, 255));
        c->FillRect(Rectangle(2, 4, 18, 12), Color(220, 30, 30));
        c->FillRect(Rectangle(24, 6, 12, 8), Color(30, 30, 220));
        return c;
    }
};

// ---- zoom and rotation -------------------------------------------------------------

TEST_F(CanvasZoomTest, ZoomScalesEachAxisByItsFactor)
{
    std::unique_ptr<Canvas> c = Picture();
    SurfacePtr same(c->SuperZoomSurface(0, 2.0, 2.0, false));
    SurfacePtr wide(c->SuperZoomSurface(0, 2.0, 1.0, false));
    ASSERT_NE(same, nullptr);
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(same->w, 80);
    EXPECT_EQ(same->h, 40);
    EXPECT_EQ(wide->w, 80);
    EXPECT_EQ(wide->h, 20);
    // The blue block keeps its place relative to the picture.
    EXPECT_TRUE(Canvas::GetPixel(wide.get(), 60, 10).Equals(Color(30, 30, 220)));
    // Halving the coordinates leads back to the source: (20, 20) comes from (10, 10), inside the
    // red block. In the wide surface only x is halved, so (60, 10) comes from (30, 10), inside the
    // blue one.
    EXPECT_TRUE(Canvas::GetPixel(same.get(), 20, 20).Equals(Color(220, 30, 30)));
    canvastest::SavePng(same.get(), Out("canvas_zoom_2x2.png"));
    canvastest::SavePng(wide.get(), Out("canvas_zoom_2x1.png"));
}

TEST_F(CanvasZoomTest, RotationTurnsThePictureAndUnequalFactorsZoomFirst)
{
    std::unique_ptr<Canvas> c = Picture();
    SurfacePtr half(c->SuperZoomSurface(180, 1.0, 1.0, false));
    ASSERT_NE(half, nullptr);
    // A rotated surface may come out a pixel or two larger than the picture, so the size has a
    // tolerance and the samples below are measured from the real centre.
    ASSERT_NEAR(half->w, 40, 2);
    // Turned by 180 degrees: the blue block is now on the left, red on the right.
    const int cx = half->w / 2;
    const int cy = half->h / 2;
    // Ten pixels left of the centre shows source x of about 30 after the half turn, and ten pixels
    // right shows about 10. Both lie well inside their blocks, so a shift of a pixel does not
    // change the colour.
    EXPECT_TRUE(Canvas::GetPixel(half.get(), cx - 10, cy).Equals(Color(30, 30, 220)));
    EXPECT_TRUE(Canvas::GetPixel(half.get(), cx + 10, cy).Equals(Color(220, 30, 30)));

    // The order matters with unequal factors. Zooming first gives 80 by 20 and then 20 by 80
    // upright; turning first would give 20 by 40 and then 40 by 40.
    SurfacePtr quarter(c->SuperZoomSurface(90, 2.0, 1.0, true));
    ASSERT_NE(quarter, nullptr);
    // 80 by 20 after the zoom, then upright.
    EXPECT_NEAR(quarter->w, 20, 2);
    EXPECT_NEAR(quarter->h, 80, 2);
    canvastest::SavePng(half.get(), Out("canvas_rotate_180.png"));
    canvastest::SavePng(quarter.get(), Out("canvas_zoom_2x1_rotate_90_smooth.png"));
}

TEST_F(CanvasZoomTest, ColourKeyTravelsToTheScaledSurface)
{
    std::unique_ptr<Canvas> c = Picture();
    c->UseTransparency(true, true);
    SurfacePtr scaled(c->SuperZoomSurface(0, 2.0, 2.0, false));
    ASSERT_NE(scaled, nullptr);
    EXPECT_TRUE(scaled->flags & SDL_SRCCOLORKEY);
    // The key is carried over but the RLE flag is not. SDL requires an RLE surface to be locked
    // before its pixels are touched, and the tests read pixels directly.
    EXPECT_FALSE(scaled->flags & SDL_RLEACCELOK);
    // Raw key values can be compared only while both surfaces pack their pixels alike. The 16-bit
    // case below has to compare decoded colours instead.
    EXPECT_EQ(scaled->format->colorkey, c->GetSurface()->format->colorkey);

    // SDL_gfx gives 32-bit pixels for a 16-bit picture: the key is the same colour.
    std::unique_ptr<Canvas> c16(Canvas::CreateRGB(0, 10, 10, 16, 0xF800, 0x07E0, 0x001F, 0));
    // Green at full strength loses nothing in 5-6-5 pixels: 255 is stored as 63, the largest
    // six-bit value, so the colour can be compared exactly after scaling.
    c16->Clear(Color(0, 255, 0));
    c16->UseTransparency(true, false);
    SurfacePtr scaled16(c16->SuperZoomSurface(0, 2.0, 2.0, false));
    ASSERT_NE(scaled16, nullptr);
    Uint8 r, g, b;
    // The key is decoded with the format of the scaled surface, because the same green has another
    // numeric value there than the 0x07E0 of the source.
    SDL_GetRGB(scaled16->format->colorkey, scaled16->format, &r, &g, &b);
    EXPECT_TRUE(Color(r, g, b).Equals(Color(0, 255, 0)));
    EXPECT_EQ(Canvas::GetPixel(scaled16.get(), 5, 5).GetA(), 0); // keyed pixels stay invisible
}

// ---- drop shadows ---------------------------------------------------------------------

TEST_F(CanvasZoomTest, ShadowOfAnOpaquePictureFollowsItsShape)
{
    std::unique_ptr<Canvas> c = Picture();
    Color shadowColour(10, 20, 30);
    SDL_Surface* shadow = c->CreateDropShadow(shadowColour, 96);
    ASSERT_NE(shadow, nullptr);
    // CreateDropShadow writes the alpha into the colour it is given, so the caller's variable is
    // changed. This is why the tests pass named colours.
    EXPECT_EQ(shadowColour.GetA(), 96);
    // The canvas keeps the shadow and returns the pointer it holds, so the tests use it as a plain
    // pointer and do not free it.
    EXPECT_EQ(c->GetDropShadow(), shadow);
    EXPECT_EQ(c->GetDropShadowAlpha(), 96);
    EXPECT_EQ(shadow->w, 40);
    EXPECT_EQ(shadow->format->Amask, 0xFF000000u);
    EXPECT_EQ(Raw(shadow, 0, 0), 0u); // magenta: fully transparent
    // This point lies between the two blocks, so a gap inside the picture has to be a gap in the
    // shadow as well.
    EXPECT_EQ(Raw(shadow, 22, 10), 0u);
    EXPECT_EQ(Canvas::GetPixel(shadow, 5, 5), Color(10, 20, 30, 96));
    EXPECT_EQ(Canvas::GetPixel(shadow, 30, 10), Color(10, 20, 30, 96));

    // Drawn below the picture, offset by (4, 4), for a person to look at.
    Canvas scene(60, 40);
    scene.Clear(Color(240, 240, 200));
    scene.Blit(shadow, 8, 8);
    // Without the key the magenta background would be drawn too and would cover most of the shadow
    // just painted.
    c->UseTransparency(true);
    scene.Blit(*c, 4, 4);
    canvastest::SavePng(scene.GetSurface(), Out("canvas_drop_shadow.png"));
}

TEST_F(CanvasZoomTest, ShadowOfAnAlphaPictureScalesItsAlpha)
{
    Canvas c(3, 1, Canvas::Format32Alpha());
    // The three pixels are opaque, invisible and partly visible, which covers both ends of the
    // alpha scale and a value that has to be rounded.
    c.SetPixel(0, 0, Color(200, 0, 0, 255));
    c.SetPixel(1, 0, Color(0, 200, 0, 0));
    c.SetPixel(2, 0, Color(0, 0, 200, 100));
    Color black(0, 0, 0);
    SDL_Surface* shadow = c.CreateDropShadow(black, 128);
    ASSERT_NE(shadow, nullptr);
    EXPECT_EQ(Canvas::GetPixel(shadow, 0, 0), Color(0, 0, 0, 128));
    EXPECT_EQ(Canvas::GetPixel(shadow, 1, 0), Color(0, 0, 0, 0));
    // The pixel's alpha is multiplied by the shadow's and divided by 255 in whole numbers: 100 *
    // 128 = 12800, and 12800 / 255 gives 50. The opaque pixel keeps the full 128.
    EXPECT_EQ(Canvas::GetPixel(shadow, 2, 0), Color(0, 0, 0, 100 * 128 / 255));
}

TEST_F(CanvasZoomTest, ShadowComesFromTheSourceSurfaceWhenSet)
{
    std::unique_ptr<Canvas> c = Picture();
    SurfacePtr scaled(c->SuperZoomSurface(0, 2.0, 2.0, false));
    // From here on the shadow takes its size and shape from this surface, not from the 40 by 20
    // canvas. The surface is held by the test, so it has to live until the shadow has been made.
    c->SetDropShadowSourceSurface(scaled.get());
    Color grey(50, 50, 50);
    SDL_Surface* shadow = c->CreateDropShadow(grey, 80);
    ASSERT_NE(shadow, nullptr);
    EXPECT_EQ(shadow->w, 80);
    EXPECT_EQ(shadow->h, 40);
    c->DeleteDropShadow();
    EXPECT_EQ(c->GetDropShadow(), nullptr);
}

TEST_F(CanvasZoomTest, SetAlphaRescalesTheShadow)
{
    std::unique_ptr<Canvas> c = Picture();
    Color shadowColour(10, 20, 30);
    SDL_Surface* shadow = c->CreateDropShadow(shadowColour, 200);
    ASSERT_NE(shadow, nullptr);
    // The existing shadow is changed in place, which is why the pointer taken before this call can
    // still be read below. An opaque pixel ends at 128 * 200 / 255, which is 100.
    c->SetAlpha(128);
    EXPECT_EQ(c->GetAlpha(), 128);
    EXPECT_EQ(c->GetSurface()->format->alpha, 128);
    EXPECT_EQ(Canvas::GetPixel(shadow, 5, 5).GetA(), 128 * 200 / 255);
    EXPECT_EQ(Raw(shadow, 0, 0), 0u); // transparent pixels stay so
}

// A shadow made again after the last one was deleted (a fading dialog's, at
// every step) is painted into the old surface; it must be the very shadow a
// new surface would have given, down to the alpha settings SDL blits by.
struct RemadeShadowCase {
    const char* name;
    // Called twice in one test, for the canvas whose shadow is remade and for the one it is
    // compared with, so it must give the same pixels on every call.
    std::unique_ptr<Canvas> (*make)();
};

// Deriving from the fixture keeps its video start and shadow switch; the parameter interface adds
// GetParam.
class RemadeShadow : public CanvasZoomTest, public ::testing::WithParamInterface<RemadeShadowCase> {};

std::unique_ptr<Canvas> AlphaPicture()
{
    std::unique_ptr<Canvas> c(new Canvas(9, 5, Canvas::Format32Alpha()));
    // The alpha differs from pixel to pixel and wraps at 256, as at (7, 0), where 259 becomes 3.
    // The scaling is thus tried on many values, including 0 at (0, 0). The colour factors stay in
    // range, as 20 * 8 and 40 * 4 are both 160.
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 9; ++x)
            c->SetPixel(x, y, Color(Uint8(20 * x), Uint8(40 * y), 90, Uint8((x * 37 + y * 11) % 256)));
    return c;
}

std::unique_ptr<Canvas> KeyedPicture()
{
    std::unique_ptr<Canvas> c(new Canvas(40, 20));
    c->Clear(Color(255, 0, 255));
    c->FillRect(Rectangle(2, 4, 18, 12), Color(220, 30, 30));
    return c;
}

std::unique_ptr<Canvas> SixteenBitPicture()
{
    // Seven pixels of two bytes make a row of 14 bytes, which SDL pads to a multiple of four, so
    // this case has rows with unused bytes at their end.
    std::unique_ptr<Canvas> c(Canvas::CreateRGB(0, 7, 4, 16, 0xF800, 0x07E0, 0x001F, 0));
    c->Clear(Color(255, 0, 255));
    c->FillRect(Rectangle(1, 1, 3, 2), Color(0, 200, 0));
    return c;
}

void ExpectSameShadow(SDL_Surface* a, SDL_Surface* b)
{
    // The fatal checks leave only this helper, not the calling test. They come first because the
    // loop below would read outside a surface if the sizes differed.
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(a->w, b->w);
    ASSERT_EQ(a->h, b->h);
    ASSERT_EQ(a->pitch, b->pitch);
    EXPECT_EQ(a->flags, b->flags);
    EXPECT_EQ(a->format->BitsPerPixel, b->format->BitsPerPixel);
    EXPECT_EQ(a->format->Amask, b->format->Amask);
    EXPECT_EQ(a->format->alpha, b->format->alpha);
    EXPECT_EQ(a->format->colorkey, b->format->colorkey);
    // Only the bytes of real pixels are compared. The padding up to the pitch belongs to no pixel
    // and may differ between two equal shadows.
    const size_t row = size_t(a->w) * a->format->BytesPerPixel;
    for (int y = 0; y < a->h; ++y)
        EXPECT_EQ(std::memcmp(static_cast<Uint8*>(a->pixels) + y * a->pitch,
                              static_cast<Uint8*>(b->pixels) + y * b->pitch, row),
                  0)
            << "row " << y;
}

TEST_P(RemadeShadow, IsTheShadowANewSurfaceGives)
{
    std::unique_ptr<Canvas> c = GetParam().make();
    Color first(10, 20, 30);
    SDL_Surface* old = c->CreateDropShadow(first, 200);
    ASSERT_NE(old, nullptr);
    // Leaves a rescaled alpha behind in the first shadow, so that a setting not renewed on reuse
    // would show in the comparison.
    c->SetAlpha(128);
    // The canvas reports no shadow after this, yet it holds on to the surface, as the equal
    // pointers below show.
    c->DeleteDropShadow();
    EXPECT_EQ(c->GetDropShadow(), nullptr);
    // The picture and its alpha change before the shadow is made again.
    c->FillRect(Rectangle(3, 2, 2, 2), Color(0, 0, 255));
    c->SetAlpha(90);
    Color second(70, 0, 40);
    SDL_Surface* remade = c->CreateDropShadow(second, 61);
    EXPECT_EQ(remade, old); // painted into the old surface

    // This canvas has had no shadow before, so its shadow cannot carry leftovers. It gets the same
    // drawing and alpha as the other one in its final state.
    std::unique_ptr<Canvas> fresh = GetParam().make();
    fresh->FillRect(Rectangle(3, 2, 2, 2), Color(0, 0, 255));
    fresh->SetAlpha(90);
    Color again(70, 0, 40);
    ExpectSameShadow(remade, fresh->CreateDropShadow(again, 61));
    EXPECT_EQ(c->GetDropShadowAlpha(), fresh->GetDropShadowAlpha());
}

INSTANTIATE_TEST_SUITE_P(CanvasKinds, RemadeShadow,
                         ::testing::Values(RemadeShadowCase{"PerPixelAlpha", AlphaPicture},
                                           RemadeShadowCase{"ColourKey", KeyedPicture},
                                           RemadeShadowCase{"SixteenBit", SixteenBitPicture}),
                         [](const ::testing::TestParamInfo<RemadeShadowCase>& kind) {
                             // The name becomes part of the test's name, where GoogleTest accepts
                             // only letters, digits and underscores.
                             return kind.param.name;
                         });

TEST_F(CanvasZoomTest, ShadowOfAnotherSizeGetsANewSurface)
{
    std::unique_ptr<Canvas> c = KeyedPicture();
    Color black(0, 0, 0);
    ASSERT_NE(c->CreateDropShadow(black, 100), nullptr);
    // Leaves a spare surface of 40 by 20 behind, which must not be reused for the 80 by 40 shadow
    // asked for next.
    c->DeleteDropShadow();
    SurfacePtr scaled(c->SuperZoomSurface(0, 2.0, 2.0, false));
    c->SetDropShadowSourceSurface(scaled.get());
    SDL_Surface* shadow = c->CreateDropShadow(black, 100);
    ASSERT_NE(shadow, nullptr);
    EXPECT_EQ(shadow->w, 80);
    EXPECT_EQ(shadow->h, 40);
    // The point (10, 10) comes from (5, 5) of the unscaled picture, inside its red block.
    EXPECT_EQ(Canvas::GetPixel(shadow, 10, 10), Color(0, 0, 0, 100));
}

TEST_F(CanvasZoomTest, SwitchedOffShadowsRemoveTheExistingOne)
{
    std::unique_ptr<Canvas> c = Picture();
    Color black(0, 0, 0);
    ASSERT_NE(c->CreateDropShadow(black, 100), nullptr);
    Application::AllowDropShadows(false);
    // With shadows switched off the call does more than refuse: it also takes away the shadow made
    // while they were allowed.
    EXPECT_EQ(c->CreateDropShadow(black, 100), nullptr);
    EXPECT_EQ(c->GetDropShadow(), nullptr);
}

TEST_F(CanvasZoomTest, SixteenBitShadowIsKeyedWithSurfaceAlpha)
{
    // The last mask is zero, so these pixels have no room for alpha. The shadow therefore hides
    // its background by colour key and gets its strength from the alpha of the whole surface.
    std::unique_ptr<Canvas> c(Canvas::CreateRGB(0, 6, 4, 16, 0xF800, 0x07E0, 0x001F, 0));
    c->Clear(Color(255, 0, 255));
    c->FillRect(Rectangle(1, 1, 3, 2), Color(0, 200, 0));
    Color black(0, 0, 0);
    SDL_Surface* shadow = c->CreateDropShadow(black, 90);
    ASSERT_NE(shadow, nullptr);
    EXPECT_EQ(shadow->format->BitsPerPixel, 16);
    EXPECT_TRUE(shadow->flags & SDL_SRCCOLORKEY);
    EXPECT_TRUE(shadow->flags & SDL_SRCALPHA);
    EXPECT_EQ(shadow->format->alpha, 90);
    EXPECT_TRUE(Canvas::GetPixel(shadow, 0, 0).Equals(Color(255, 0, 255))); // the key: invisible
    EXPECT_TRUE(Canvas::GetPixel(shadow, 2, 2).Equals(Color(0, 0, 0)));
    c->SetAlpha(255);
    EXPECT_EQ(shadow->format->alpha, 90);
    c->SetAlpha(51);
    // The shadow keeps its own strength of 90 as the base: 51 * 90 = 4590, and 4590 / 255 is 18.
    // With canvas alpha 255 it is 90 again.
    EXPECT_EQ(shadow->format->alpha, 51 * 90 / 255);
}

TEST_F(CanvasZoomTest, ThirtyTwoBitCopyOfASixteenBitCanvas)
{
    std::unique_ptr<Canvas> c(Canvas::CreateRGB(0, 6, 4, 16, 0xF800, 0x07E0, 0x001F, 0));
    c->Clear(Color(255, 0, 255));
    c->FillRect(Rectangle(2, 1, 2, 2), Color(0, 255, 0));
    c->UseTransparency(true);
    // An alpha below 255 together with a key shows whether the copy is made without blending: an
    // ordinary SDL blit would mix the green at 100 and leave out the magenta.
    c->SetAlpha(100);
    SDL_Surface* wide = c->Get32Surface();
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(wide->format->BitsPerPixel, 32);
    EXPECT_TRUE(wide->flags & SDL_SRCCOLORKEY);
    const Color copied = Canvas::GetPixel(wide, 2, 1); // at full strength
    EXPECT_EQ(copied.GetR(), 0);
    EXPECT_NEAR(copied.GetG(), 255, 3); // six bits of green widened
    EXPECT_EQ(copied.GetA(), 255);
    Uint8 r, g, b;
    SDL_GetRGB(wide->format->colorkey, wide->format, &r, &g, &b);
    EXPECT_TRUE(Color(r, g, b).Equals(Color(255, 0, 255)));
    EXPECT_FALSE(c->HasColorKey()); // the canvas's own key stays cleared
    EXPECT_EQ(c->GetAlpha(), 100);  // and its alpha comes back

    Canvas c32(4, 4);
    // A canvas that already has 32 bits returns its own surface, not a copy, so the result must
    // not be freed and writing to it changes the canvas.
    EXPECT_EQ(c32.Get32Surface(), c32.GetSurface());
}

} // namespace
