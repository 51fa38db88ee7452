// Rendered text: the rendering itself, overall alpha always taken from the
// first rendering, the drop shadow of the text's shape, blits onto a canvas,
// and empty text. The pictures go to the test output folder.

#include "framework/media/MediaTestEnv.h"

#include <algorithm>

#include "app/Application.h"
#include "media/Canvas.h"
#include "media/Font.h"
#include "media/TextSurface.h"

namespace {

const char* const kFont = "fonts/LiberationSans-Bold.ttf";

// Works on surfaces of 4 bytes per pixel only and does not check x and y. The row is found through
// pitch, in bytes, because a row may be longer than its w pixels.
Uint8 AlphaAt(SDL_Surface* s, int x, int y)
{
    Uint32 p = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch)[x];
    return Uint8((p & s->format->Amask) >> s->format->Ashift);
}

// The colour bits stay where the format has them, with alpha cleared, so that SDL_GetRGB can still
// decode the value.
Uint32 ColourBitsAt(SDL_Surface* s, int x, int y)
{
    Uint32 p = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch)[x];
    return p & ~s->format->Amask;
}

// The values run row by row without the padding of the pitch, so pixel (x, y) is at index y * w +
// x.
std::vector<Uint8> Alphas(SDL_Surface* s)
{
    std::vector<Uint8> out;
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x)
            out.push_back(AlphaAt(s, x, y));
    return out;
}

Color PixelOf(Canvas& canvas, int x, int y)
{
    return Canvas::GetPixel(canvas.GetSurface(), x, y);
}

class TextSurfaceTest : public ::testing::Test {
protected:
    // The switch is shared by the whole program, so each test turns it on again in case an earlier
    // one stopped while it was off.
    void SetUp() override { Application::AllowDropShadows(true); }
    Font _font{kFont, 24};
};

TEST_F(TextSurfaceTest, RendersTheTextAsA32BitSurfaceWithPerPixelAlpha)
{
    TextSurface text("Zelmora", &_font, Color(200, 40, 40));
    SDL_Surface* s = text.GetSurface();
    ASSERT_NE(nullptr, s);
    EXPECT_EQ(4, s->format->BytesPerPixel);
    EXPECT_NE(0u, s->format->Amask);
    EXPECT_EQ("Text Surface", text.GetName());
    EXPECT_EQ(255, text.GetAlpha());

    Dimension dim = _font.TextDim("Zelmora");
    EXPECT_EQ(dim.w, text.GetW());
    EXPECT_EQ(dim.h, text.GetH());
    // The source rectangle covers the whole surface, and the destination starts out equal to it,
    // at 0, 0.
    EXPECT_EQ(Rectangle(0, 0, Sint16(s->w), Sint16(s->h)), text.SrcRect());
    EXPECT_EQ(text.SrcRect(), text.DstRect());

    // Anti-aliased: fully covered, partly covered and empty pixels.
    std::vector<Uint8> alphas = Alphas(s);
    EXPECT_NE(alphas.end(), std::find(alphas.begin(), alphas.end(), 255));
    EXPECT_NE(alphas.end(), std::find(alphas.begin(), alphas.end(), 0));
    EXPECT_NE(alphas.end(),
              std::find_if(alphas.begin(), alphas.end(), [](Uint8 a) { return a > 0 && a < 255; }));
}

TEST_F(TextSurfaceTest, EmptyTextAndAMissingFontRenderNothing)
{
    Canvas canvas(20, 20, Canvas::Format32Alpha());
    // A Font built without a file stands for a font that could not be loaded.
    Font missing;
    TextSurface empty("", &_font, Color(0, 0, 0));
    TextSurface fontless("abc", &missing, Color(0, 0, 0));
    TextSurface null("abc", nullptr, Color(0, 0, 0));
    for (TextSurface* t : {&empty, &fontless, &null}) {
        EXPECT_EQ(nullptr, t->GetSurface());
        EXPECT_EQ(0, t->GetW());
        EXPECT_FALSE(t->Blit(&canvas, 0, 0));
        EXPECT_EQ(nullptr, t->CreateDropShadow(Color(0, 0, 0), 100));
        t->SetAlpha(10); // nothing to change, and no crash
    }
}

TEST_F(TextSurfaceTest, AlphaIsAlwaysTakenFromTheFirstRendering)
{
    TextSurface text("Alpha", &_font, Color(10, 120, 250));
    SDL_Surface* s = text.GetSurface();
    ASSERT_NE(nullptr, s);
    // Copied before the first SetAlpha, because SetAlpha rewrites the pixels of this same surface.
    const std::vector<Uint8> rendered = Alphas(s);

    text.SetAlpha(128);
    // The expected value is cut, not rounded: a rendered alpha of 255 becomes 128, and 100 becomes
    // 12800 / 255 = 50.
    std::vector<Uint8> half = Alphas(s);
    for (size_t i = 0; i < rendered.size(); ++i)
        ASSERT_EQ(128 * rendered[i] / 255, half[i]) << "pixel " << i;

    // Back to opaque restores every pixel exactly, not 2 * (a / 2).
    text.SetAlpha(255);
    // A rendered alpha of 101 also became 50, and doubling that would give 100. Only a kept copy
    // of the first rendering can bring 101 back.
    EXPECT_EQ(rendered, Alphas(s));

    // Alpha 0 hides everything but keeps the colour of the visible pixels.
    text.SetAlpha(0);
    int visible = 0;
    for (int y = 0; y < s->h; ++y) {
        for (int x = 0; x < s->w; ++x) {
            ASSERT_EQ(0, AlphaAt(s, x, y));
            // Only fully covered pixels are compared, picked by their first alpha, since the
            // current one is 0 everywhere.
            if (rendered[size_t(y * s->w + x)] == 255) {
                Uint8 r, g, b;
                SDL_GetRGB(ColourBitsAt(s, x, y), s->format, &r, &g, &b);
                EXPECT_EQ(Color(10, 120, 250), Color(r, g, b));
                ++visible;
            }
        }
    }
    // Guards against a loop that found no fully covered pixel and so checked no colour.
    EXPECT_GT(visible, 0);

    // An alpha given to the constructor follows the same rule as SetAlpha: at 100, a rendered 51
    // becomes 5100 / 255 = 20.
    TextSurface faint("Alpha", &_font, Color(10, 120, 250), 100);
    EXPECT_EQ(100, faint.GetAlpha());
    std::vector<Uint8> faintAlphas = Alphas(faint.GetSurface());
    for (size_t i = 0; i < rendered.size(); ++i)
        ASSERT_EQ(100 * rendered[i] / 255, faintAlphas[i]);
}

TEST_F(TextSurfaceTest, DropShadowHasTheTextsShapeInOneColourAndFollowsTheAlpha)
{
    TextSurface text("Shadow", &_font, Color(255, 255, 255));
    SDL_Surface* shadow = text.CreateDropShadow(Color(0, 0, 80), 100);
    ASSERT_NE(nullptr, shadow);
    // The surface returned is the one the text keeps, so the caller does not free it.
    EXPECT_EQ(shadow, text.GetDropShadow());
    EXPECT_EQ(100, text.GetDropShadowAlpha());
    ASSERT_EQ(text.GetW(), shadow->w);
    ASSERT_EQ(text.GetH(), shadow->h);

    SDL_Surface* s = text.GetSurface();
    int coloured = 0;
    for (int y = 0; y < s->h; ++y) {
        for (int x = 0; x < s->w; ++x) {
            Uint8 r, g, b, a;
            Uint32 p = reinterpret_cast<Uint32*>(static_cast<Uint8*>(shadow->pixels) + y * shadow->pitch)[x];
            SDL_GetRGBA(p, shadow->format, &r, &g, &b, &a);
            // Any trace of ink gives the full shadow alpha of 100: the shadow does not take over
            // the soft edges of the text.
            if (AlphaAt(s, x, y) > 0) {
                ASSERT_EQ(Color(0, 0, 80, 100), Color(r, g, b, a));
                ++coloured;
            } else {
                ASSERT_EQ(0, a);
            }
        }
    }
    EXPECT_GT(coloured, 0);

    text.SetAlpha(128);
    for (int y = 0; y < s->h; ++y) {
        for (int x = 0; x < s->w; ++x) {
            // The text is faded by now, so its faintest pixels are left out: a rendered alpha of 1
            // becomes 128 / 255 = 0.
            if (AlphaAt(text.GetSurface(), x, y) > 0) {
                // The shadow's own alpha is scaled by the text's, 128 * 100 / 255 = 50. The
                // pointer from before SetAlpha is still used, as the shadow is changed in place.
                ASSERT_EQ(50, AlphaAt(shadow, x, y));
            }
        }
    }

    // A white shadow faded to nothing and back still has its shape.
    TextSurface white("Shadow", &_font, Color(0, 0, 0));
    SDL_Surface* whiteShadow = white.CreateDropShadow(Color(255, 255, 255), 200);
    ASSERT_NE(nullptr, whiteShadow);
    // At 0 every shadow pixel has alpha 0, so the shape can't be read back from the shadow's own
    // alpha.
    white.SetAlpha(0);
    white.SetAlpha(255);
    int back = 0;
    for (int y = 0; y < whiteShadow->h; ++y)
        for (int x = 0; x < whiteShadow->w; ++x)
            back += AlphaAt(whiteShadow, x, y) == 200;
    // Both texts have the same letters and font, so their shadows must cover the same number of
    // pixels.
    EXPECT_EQ(coloured, back);
}

TEST_F(TextSurfaceTest, NoShadowWhileShadowsAreSwitchedOff)
{
    TextSurface text("Flat", &_font, Color(0, 0, 0));
    // A shadow is made first, so that the checks below also show that an existing one is no longer
    // given out.
    ASSERT_NE(nullptr, text.CreateDropShadow(Color(0, 0, 0), 90));
    Application::AllowDropShadows(false);
    EXPECT_EQ(nullptr, text.CreateDropShadow(Color(0, 0, 0), 90));
    EXPECT_EQ(nullptr, text.GetDropShadow());
    // SetUp turns the switch on for this fixture only; tests of other fixtures in the same program
    // rely on this line.
    Application::AllowDropShadows(true);
}

TEST_F(TextSurfaceTest, BlitDrawsAtTheOffsetDestinationAndLeavesItUnchanged)
{
    Canvas canvas(200, 60, Canvas::Format32Alpha());
    const Color paper(240, 230, 200);
    canvas.FillRect(Rectangle(0, 0, 200, 60), paper);
    TextSurface text("Hi", &_font, Color(0, 0, 0));
    ASSERT_NE(nullptr, text.GetSurface());
    const Rectangle before = text.DstRect();

    ASSERT_TRUE(text.Blit(&canvas, 50, 10));
    // The offset counts for one blit only. If it were added to the stored rectangle, a second blit
    // at the same offset would land further away.
    EXPECT_EQ(before, text.DstRect());

    int inked = 0;
    for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < 200; ++x) {
            // The box includes its left and top edges and excludes the right and bottom ones, so
            // ink one pixel outside already fails.
            bool inside = x >= 50 && x < 50 + text.GetW() && y >= 10 && y < 10 + text.GetH();
            if (!PixelOf(canvas, x, y).Equals(paper)) {
                ASSERT_TRUE(inside) << x << "," << y;
                ++inked;
            }
        }
    }
    // Without a lower bound, a blit that drew nothing would pass the loop above.
    EXPECT_GT(inked, 20);
}

// A picture for people: text with shadows and at several alphas on paper.
TEST_F(TextSurfaceTest, WritesASamplePicture)
{
    Canvas canvas(420, 200, Canvas::Format32Alpha());
    canvas.FillRect(Rectangle(0, 0, 420, 200), Color(235, 225, 195));
    Font title("fonts/LiberationSans-Bold.ttf", 32);
    Font body("fonts/DejaVuSans.ttf", 16);

    TextSurface heading("Zelmora", &title, Color(120, 30, 20));
    SDL_Surface* shadow = heading.CreateDropShadow(Color(0, 0, 0), 110);
    ASSERT_NE(nullptr, shadow);
    Rectangle src = heading.SrcRect();
    // The shadow is a picture of its own and goes on first, 3 pixels right of and below the text
    // (23, 13 against 20, 10), so that the heading covers it.
    canvas.Blit(Rectangle(23, 13, src.w, src.h), shadow, src);
    heading.Blit(&canvas, 20, 10);

    int y = 70;
    for (int alpha : {255, 160, 80}) {
        TextSurface line("Alpha " + std::to_string(alpha) + ": the quick brown fox", &body, Color(20, 40, 90),
                         alpha);
        line.Blit(&canvas, 20, y);
        y += body.LineSkip();
    }
    TextSurface faded("Shadow and text at alpha 128", &body, Color(255, 255, 255));
    faded.CreateDropShadow(Color(0, 0, 0), 200);
    // Set after the shadow was made, so it fades both: the shadow goes from 200 to 128 * 200 / 255
    // = 100.
    faded.SetAlpha(128);
    Rectangle fs = faded.SrcRect();
    canvas.Blit(Rectangle(22, Sint16(y + 2), fs.w, fs.h), faded.GetDropShadow(), fs);
    faded.Blit(&canvas, 20, y);

    std::string path = testsupport::OutputDir() + "/text_surface.bmp";
    ASSERT_EQ(0, SDL_SaveBMP(canvas.GetSurface(), path.c_str()));
    EXPECT_TRUE(testsupport::Exists(path));
}

} // namespace
