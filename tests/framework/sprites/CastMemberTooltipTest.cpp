// Tooltip balloons: reading the tooltip configuration, the balloon's size
// and line placement, its place beside the pointer, the fade-in, and the
// balloon a hovered sprite makes from its tooltip configuration.

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>

#include "sprites/CastMemberTooltip.h"
#include "media/Image.h"
#include "framework/sprites/SpriteKindTestSupport.h"
#include "media/TextSurface.h"

using namespace kindtest;

namespace {

// Ends inside the [font] section, so a test can append further font keys directly or open a new
// section. The size of 16 must match the fonts that the tests build for measuring.
const char* const kFontSection = "[font]\nfont=fonts/DejaVuSans.ttf\nfontsize=16\n";

// The fixture holds one balloon in _tip. A test that drops it early must also set _tip to null, or
// TearDown drops it again.
class TooltipTest : public KindTest {
protected:
    void TearDown() override
    {
        if (_tip)
            Drop(_tip);
        KindTest::TearDown();
    }
    std::string Config(const std::string& text)
    {
        // The counter gives each configuration its own file, tip1.cfg, tip2.cfg and so on, so a
        // test with several balloons never reuses a path.
        const std::string path = _dir.File("tip" + std::to_string(++_files) + ".cfg");
        testsupport::WriteFile(path, text);
        return path;
    }
    CastMemberTooltip* FromFile(const std::string& text, int x = 100, int y = 200)
    {
        // This overwrites _tip without dropping the balloon before it, so loops must drop theirs
        // before the next call.
        _tip = new CastMemberTooltip(&_scene, Config(text), x, y, 1, nullptr);
        return _tip;
    }
    // The first column inside the border where the row band [top, top + h)
    // shows text (anything but the background), or -1.
    static int FirstInk(CastMemberTooltip* tip, int top, int h)
    {
        SDL_Surface* s = tip->GetImage()->GetCanvas()->GetSurface();
        // The first and last columns are border and are skipped. The row band must stay clear of
        // the top and bottom border too, since border pixels differ from the background and would
        // pass for text.
        for (int x = 1; x < tip->GetBalloonWidth() - 1; ++x)
            for (int y = top; y < top + h; ++y)
                if (!SameRgb(Canvas::GetPixel(s, x, y), tip->GetColorBackground()))
                    return x;
        return -1;
    }

    testsupport::TempDir _dir;
    int _files = 0;
    CastMemberTooltip* _tip = nullptr;
};

} // namespace

TEST_F(TooltipTest, AConfigurationWithOnlyBodyTextGetsTheDefaults)
{
    CastMemberTooltip* tip = FromFile(std::string(kFontSection) + "[bodytext]\nline1=Hello\n");
    EXPECT_EQ(tip->GetClassMemberType(), 14);
    EXPECT_TRUE(SameRgb(tip->GetColorBackground(), Color(255, 255, 225)));
    EXPECT_TRUE(SameRgb(tip->GetColorBorders(), Color(0, 0, 0)));
    EXPECT_TRUE(SameRgb(tip->GetColorFont(), Color(0, 0, 128)));
    // 2 is centred.
    EXPECT_EQ(tip->GetAlignment(), 2);
    EXPECT_EQ(tip->GetFadeInSpeed(), 250);
    EXPECT_EQ(tip->GetFadeOutSpeed(), 250);
    EXPECT_EQ(tip->GetFadeAlphaMax(), 255);
    EXPECT_EQ(tip->GetPointerOffsets(), FrPoint(5, 5));
    EXPECT_EQ(tip->GetSpacing(), 0);
    EXPECT_EQ(tip->GetSpacingVert(), 0);
    // Fatal, because the line is read by its index next.
    ASSERT_EQ(tip->GetTextLinesCount(), 1);
    EXPECT_EQ(tip->GetTextLine(0), "Hello");
    // Background inside, border at the edge.
    SDL_Surface* s = tip->GetImage()->GetCanvas()->GetSurface();
    EXPECT_TRUE(SameRgb(Canvas::GetPixel(s, 0, 0), Color(0, 0, 0)));
    // The point (2, 2) is past the border and still within the default margin of 5, so no text can
    // cover it.
    EXPECT_TRUE(SameRgb(Canvas::GetPixel(s, 2, 2), Color(255, 255, 225)));
}

TEST_F(TooltipTest, BodyTextLinesComeInKeyOrder)
{
    CastMemberTooltip* tip =
        FromFile(std::string(kFontSection) + "[bodytext]\nline2=two\nline1=one\nline10=ten\n");
    ASSERT_EQ(tip->GetTextLinesCount(), 3);
    // The keys are ordered as text and not by their number, so "line10" comes between "line1" and
    // "line2".
    EXPECT_EQ(tip->GetTextLine(0), "one");
    EXPECT_EQ(tip->GetTextLine(1), "ten");
    EXPECT_EQ(tip->GetTextLine(2), "two");
}

TEST_F(TooltipTest, TheBalloonFitsItsLinesMarginsAndLineSpacing)
{
    CastMemberTooltip* tip =
        FromFile(std::string(kFontSection) + "spacingvert=2\nfontcolor=0,0,128\n"
                                             "[margins]\nleft=5\nright=5\ntop=5\nbottom=5\n"
                                             "[bodytext]\nline1=Open the chest\nline2=later\n");
    Font font("fonts/DejaVuSans.ttf", 16);
    // The expected size is computed from text rendered with the same font and size, so it holds
    // whatever the font's exact measures are.
    TextSurface first("Open the chest", &font, Color(0, 0, 128));
    TextSurface second("later", &font, Color(0, 0, 128));
    const int w = 5 + 5 + std::max(first.GetW(), second.GetW());
    const int h = 5 + 5 + first.GetH() + second.GetH() + 2;
    EXPECT_EQ(tip->GetBalloonWidth(), w);
    EXPECT_EQ(tip->GetBalloonHeight(), h);
    EXPECT_EQ(tip->GetW(), w);
    EXPECT_EQ(tip->GetH(), h);
    // The text width is that of the widest line, without the margins.
    EXPECT_EQ(tip->GetTextW(), font.TextDim("Open the chest").w);

    // Centred: the second line starts (w - its width) / 2 in, give or take
    // the first glyph's bearing.
    const int secondTop = 5 + first.GetH() + 2;
    const int centred = FirstInk(tip, secondTop, second.GetH());
    EXPECT_GE(centred, (w - font.TextDim("later").w) / 2);
    EXPECT_LE(centred, (w - font.TextDim("later").w) / 2 + 3);

    std::unique_ptr<Canvas> target(MakeTarget(w + 20, h + 20, Color(30, 60, 30)));
    // A new balloon starts its fade at alpha 0, so it has to be made opaque before it is painted.
    tip->SetAlpha(255);
    tip->Move(10, 10, false);
    tip->Paint(target.get(), nullptr);
    Save(target.get(), "tooltip_two_lines.png");
}

TEST_F(TooltipTest, AlignmentPlacesEachLine)
{
    const struct {
        int alignment;
        const char* name;
    } cases[] = {{1, "left"}, {3, "right"}};
    // Used for measuring only. The balloon loads its own font from the configuration.
    Font font("fonts/DejaVuSans.ttf", 16);
    for (const auto& c : cases) {
        CastMemberTooltip* tip =
            FromFile(std::string(kFontSection) + "[appearance]\nalignment=" + std::to_string(c.alignment) +
                     "\n[bodytext]\nline1=A long first line\nline2=short\n");
        const int w = tip->GetBalloonWidth();
        // The default top margin of 5 plus the first line; no line spacing is configured here.
        const int top = 5 + font.TextDim("A long first line").h;
        // The default side margins are 5 as well. In a balloon 130 pixels wide, a right-aligned
        // line of 40 starts at 130 - 40 - 5 = 85.
        const int expected = c.alignment == 3 ? w - font.TextDim("short").w - 5 : 5;
        const int ink = FirstInk(tip, top, font.TextDim("short").h);
        EXPECT_GE(ink, expected) << c.name;
        EXPECT_LE(ink, expected + 3) << c.name;
        // Dropped inside the loop, because the next round puts a new balloon in _tip.
        Drop(tip);
        _tip = nullptr;
    }
}

TEST_F(TooltipTest, TheBalloonStandsBesideThePointerAndFollowsIt)
{
    CastMemberTooltip* tip = FromFile(std::string(kFontSection) + "[bodytext]\nline1=Here\n", 100, 200);
    const int h = tip->GetBalloonHeight();
    // Created at the pointer: right of it, its bottom edge 5 below it.
    EXPECT_EQ(tip->GetX(), 105);
    // The default offset of 5 is added to the pointer, and the height is then taken off. A balloon
    // 30 pixels high stands at 205 - 30 = 175.
    EXPECT_EQ(tip->GetY(), 205 - h);
    // Later moves follow the same rule as the constructor, and the two must stay in step or the
    // balloon would jump at the first move.
    tip->MoveWithOffsets(300, 400);
    EXPECT_EQ(tip->GetX(), 305);
    EXPECT_EQ(tip->GetY(), 405 - h);
}

TEST_F(TooltipTest, TheBalloonFadesInToItsMaximumAlpha)
{
    CastMemberTooltip* tip = FromFile(std::string(kFontSection) +
                                      "[appearance]\nfadein=200\nfadealphamax=200\n[bodytext]\nline1=Fade\n");
    EXPECT_EQ(tip->GetAlpha(), 0);
    tip->Animate(100);
    // Half of the fade time of 200 gives half of the maximum of 200, with 2 either way for
    // rounding.
    EXPECT_NEAR(tip->GetAlpha(), 100, 2);
    tip->Animate(200);
    // The fade time is over by now, and alpha stops at the configured maximum instead of 255.
    EXPECT_EQ(tip->GetAlpha(), 200);
}

TEST_F(TooltipTest, TheTextConstructorCountsSpacingInTheTextSize)
{
    Font font("fonts/DejaVuSans.ttf", 16);
    Color blue(0, 0, 255);
    _tip = new CastMemberTooltip(&_scene, "0123456789", &font, blue, 0, 0, 1, 3, 0);
    // Ten characters have nine gaps of 3 pixels, 27 in all.
    EXPECT_EQ(_tip->GetTextW(), font.TextDim("0123456789").w + 27);
    // This constructor leaves the alignment at 0, unlike the configuration, whose default is 2.
    EXPECT_EQ(_tip->GetAlignment(), 0);
    Drop(_tip);
    _tip = nullptr; // before the font it does not own
}

TEST_F(TooltipTest, OutOfRangeNumbersSaturateAndKeepTheBalloonAPicture)
{
    Font font("fonts/DejaVuSans.ttf", 16);
    // With both side margins read as 0 the balloon is exactly as wide as its text, so this is the
    // width expected in the "nan" case.
    const int textW = TextSurface("Line one", &font, Color(0, 0, 128)).GetW();
    // The least width and height of a balloon, reached when negative margins outweigh the text.
    const int smallest = 8;
    const struct {
        const char* config;
        int w; // expected balloon width, -1: not checked
        int h; // expected balloon height, -1: not checked
    } cases[] = {
        // A margin no picture can hold: the balloon stops at the largest picture side.
        {"[margins]\nleft=1e12\n", Canvas::kMaxImageSide, -1},
        {"[margins]\nright=inf\n", Canvas::kMaxImageSide, -1},
        {"[margins]\ntop=1e12\nbottom=1e12\n", -1, Canvas::kMaxImageSide},
        {"[font]\nspacingvert=1e12\n", -1, Canvas::kMaxImageSide},
        // Margins below any text leave the smallest balloon.
        {"[margins]\nleft=-1e12\nright=-1e12\n", smallest, -1},
        {"[margins]\ntop=-inf\nbottom=-inf\n", -1, smallest},
        // "nan" reads as 0.
        {"[margins]\nleft=nan\nright=nan\n", textW, -1},
    };
    for (const auto& c : cases) {
        // Adds the configuration to each failure message, since all cases share the same checks.
        SCOPED_TRACE(c.config);
        CastMemberTooltip* tip =
            FromFile(std::string(kFontSection) + c.config + "\n[bodytext]\nline1=Line one\nline2=Line one\n");
        // The loop cannot go on without a picture. A failure leaves the balloon in _tip, where
        // TearDown drops it.
        ASSERT_NE(tip->GetImage(), nullptr);
        if (c.w >= 0) {
            EXPECT_EQ(tip->GetBalloonWidth(), c.w);
        }
        if (c.h >= 0) {
            EXPECT_EQ(tip->GetBalloonHeight(), c.h);
        }
        // The limit must apply to the picture itself and not just to the reported height.
        EXPECT_EQ(tip->GetImage()->GetCanvas()->GetH(), tip->GetBalloonHeight());
        Drop(tip);
        _tip = nullptr;
    }

    // Spacing and pointer offsets saturate too, and the sums made from them stay ints.
    CastMemberTooltip* tip = FromFile(std::string(kFontSection) +
                                      "spacing=1e12\n[appearance]\ncursoroffsetx=1e12\ncursoroffsety=-1e12\n"
                                      "[bodytext]\nline1=Wide\n");
    EXPECT_EQ(tip->GetSpacing(), INT_MAX);
    // "Wide" has three gaps of INT_MAX each, a sum far beyond an int, so the total has to stop at
    // INT_MAX.
    EXPECT_EQ(tip->GetTextW(), INT_MAX);
    // 1e12 and -1e12 end at the two limits of an int.
    EXPECT_EQ(tip->GetPointerOffsets(), FrPoint(INT_MAX, INT_MIN));
    // Adding 300 to an offset of INT_MAX would overflow in plain int arithmetic. The resulting
    // place is not checked, only that the call gets through.
    tip->MoveWithOffsets(300, 400);
}

TEST_F(TooltipTest, AConfigurationWithoutAFontGivesAnEmptyBalloonNotACrash)
{
    CastMemberTooltip* tip = FromFile("[bodytext]\nline1=No font\n");
    EXPECT_EQ(tip->GetFont(), nullptr);
    // Without a [font] section there is nothing to draw with. The constructor still returns, and
    // whoever uses such a balloon must expect a null picture.
    EXPECT_EQ(tip->GetImage(), nullptr);
}

TEST_F(TooltipTest, LineIndexesAreChecked)
{
    CastMemberTooltip* tip = FromFile(std::string(kFontSection) + "[bodytext]\nline1=One\n");
    // Raises the count from the one configured line to two, which makes index 1 valid and 2 the
    // first one out of range.
    tip->SetTextLinesCount(2);
    tip->SetTextLine("Two", 1);
    EXPECT_EQ(tip->GetTextLine(1), "Two");
    // The statement runs in a child process, so the balloon here is unharmed for the checks that
    // follow. The pattern needs to match only part of the assertion message.
    EXPECT_DEATH(tip->GetTextLine(2), "lineNum >= 0");
    // A balloon has at least one line, so a count of 0 is refused.
    EXPECT_DEATH(tip->SetTextLinesCount(0), "newNum > 0");
    EXPECT_DEATH(tip->LoadFromConfig(nullptr), "false");
}

TEST_F(TooltipTest, AHoveredSpriteShowsTheShippedBalloon)
{
    CastMember host(&_scene, 50, 50, 5);
    host.SetDimensions(40, 40);
    ASSERT_TRUE(host.SetTooltipCfg(std::string("cfg/tooltip.cfg")));
    // The hover is reported directly, at a y far below the sprite, which ends at 90. The balloon
    // must therefore take its place from the pointer and not from its host.
    host.OnMouseHover(70, 300);
    CastMemberTooltip* balloon = nullptr;
    // The host creates the balloon itself, so the test looks for it in the scene by its type
    // number, 14, which also makes the cast valid.
    for (CastMember* member : _scene.GetCastMembers())
        if (member->GetClassMemberType() == 14)
            balloon = static_cast<CastMemberTooltip*>(member);
    ASSERT_NE(balloon, nullptr);
    EXPECT_EQ(balloon->GetTextLinesCount(), 2);
    EXPECT_EQ(balloon->GetX(), 75);
    // The bottom edge is compared, 300 + 5, so the test need not know how high the balloon is.
    EXPECT_EQ(balloon->GetY() + balloon->GetBalloonHeight(), 305);
    // The balloon is freed and the scene's cycle ended while the host still exists; the balloon
    // pointer is not used after this.
    host.FreeTooltip(true);
    _scene.EndAnimationCycle();
    // The host is a local object, so it leaves the scene before it is destroyed at the end of the
    // test.
    host.SetCast(nullptr);
}
