// Live text: the box and its justification, the shadow copies, the colour
// swap while hovered or pressed, clicks and numbers.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "sprites/CastMemberText.h"
#include "foundation/StringUtils.h"
#include "framework/sprites/SpriteKindTestSupport.h"

using namespace kindtest;

namespace {

// The three colours differ from each other and from the black canvas, so a counted pixel can be
// put down to the text, its hover look or its shadow.
const Color kWhite(255, 255, 255);
const Color kYellow(255, 255, 0);
const Color kRed(255, 0, 0);

// The fixture owns one sprite at a time. A second Make() deletes the one before, so its pointer
// must not be used any more.
class TextTest : public KindTest {
protected:
    void SetUp() override
    {
        KindTest::SetUp();
        _font.reset(new Font("fonts/DejaVuSans-Bold.ttf", 20));
        ASSERT_TRUE(_font->IsValid());
    }
    // The sprite stands at (10, 10) with a red shadow. Passing kWhite as the second colour makes a
    // sprite of one colour, which behaves differently towards the mouse.
    CastMemberText* Make(const std::string& text, int box, const Color& second = kYellow)
    {
        _text.reset(new CastMemberText(&_scene, text, _font.get(), kWhite, second, kRed, box, 10, 10, 5));
        return _text.get();
    }
    void TearDown() override
    {
        // The sprite is detached from the scene before the fixture deletes it, and the font goes
        // after the sprite that uses it.
        if (_text)
            _text->SetCast(nullptr);
        _text.reset();
        _font.reset();
        KindTest::TearDown();
    }
    // Pixels of the colour inside the sprite's box on a black canvas.
    int CountColour(CastMemberText* text, const Color& colour)
    {
        std::unique_ptr<Canvas> target(MakeTarget(300, 80));
        text->Paint(target.get(), nullptr);
        int n = 0;
        for (int y = 0; y < 80; ++y)
            for (int x = 0; x < 300; ++x)
                n += SameRgb(PixelAt(target.get(), x, y), colour) ? 1 : 0;
        return n;
    }

    std::unique_ptr<Font> _font;
    std::unique_ptr<CastMemberText> _text;
};

} // namespace

TEST_F(TextTest, TheBoxIsAtLeastOnePixelAndTheSpriteCountsTheShadow)
{
    // A box of 0 is raised to 1.
    EXPECT_EQ(Make("Hi", 0)->GetBoxWidth(), 1);
    CastMemberText* text = Make("Hi", 100);
    // The 100 pixel box plus one column for the shadow; the height grows by one row in the same
    // way.
    EXPECT_EQ(text->GetW(), 101);
    EXPECT_EQ(text->GetH(), _font->TextDim("Hi").h + 1);
    EXPECT_EQ(text->GetClassMemberType(), 3);
}

TEST_F(TextTest, JustificationPlacesTheTextInTheBox)
{
    CastMemberText* text = Make("Wide", 100);
    const int w = _font->TextDim("Wide").w;
    // The offsets are taken in the full width of 101. For a text 50 pixels wide, centring gives 51
    // / 2 = 25 and right alignment gives 50, which leaves the last column to the shadow. Mode 0
    // acts like mode 1.
    const struct {
        int mode, offset;
    } cases[] = {{1, 0}, {0, 0}, {2, (101 - w) / 2}, {3, 101 - w - 1}};
    for (const auto& c : cases) {
        text->Justify(c.mode, true);
        EXPECT_EQ(text->JustifyOffset(), c.offset) << c.mode;
    }
}

TEST_F(TextTest, ShadowCopiesFollowTheSwitches)
{
    CastMemberText* text = Make("IIII", 120);
    text->SetNoShadow(true);
    // Red is used by the shadow alone, so a count of 0 means that no copy was drawn.
    EXPECT_EQ(CountColour(text, kRed), 0);
    text->SetNoShadow(false);
    const int one = CountColour(text, kRed);
    EXPECT_GT(one, 0);
    text->SetExtraShadow(true);
    // The extra copies add to the normal shadow, so more red must show than with the single
    // switch.
    EXPECT_GT(CountColour(text, kRed), one);
}

TEST_F(TextTest, HoveringAndPressingShowTheSecondColour)
{
    CastMemberText* text = Make("Go", 80);
    EXPECT_TRUE(text->AllowInput());
    EXPECT_FALSE(text->IsShowingHover());
    // The point (15, 15) lies inside the sprite at (10, 10). The last argument is true over the
    // sprite and false for the move away from it below.
    text->MouseMove(15, 15, true);
    EXPECT_TRUE(text->IsShowingHover());
    EXPECT_GT(CountColour(text, kYellow), 0);
    text->MouseMove(500, 500, false);
    EXPECT_FALSE(text->IsShowingHover());
    EXPECT_EQ(CountColour(text, kYellow), 0);

    // The pointer was moved away before, so the second colour now comes from the press alone.
    ASSERT_TRUE(text->MouseDown(15, 15, 1));
    EXPECT_TRUE(text->IsShowingHover());
    text->MouseUp(15, 15, 1);
    // Releasing ends the look at once, although the pointer has not left the sprite.
    EXPECT_FALSE(text->IsShowingHover());
}

TEST_F(TextTest, OneColourTakesNoInputUntilASecondColourIsSet)
{
    CastMemberText* text = Make("Plain", 80, kWhite);
    // A second colour equal to the first leaves nothing to show on hover, so the constructor
    // leaves input off.
    EXPECT_FALSE(text->AllowInput());
    EXPECT_FALSE(text->AllowClicks());
    // The same white is set again, yet input is turned on: the call itself counts, with no
    // comparison of the colours.
    text->SetColor2(kWhite);
    EXPECT_TRUE(text->AllowInput());
    EXPECT_TRUE(text->AllowClicks());
}

TEST_F(TextTest, ClicksReachTheListener)
{
    RecordingButtonListener listener;
    CastMemberText* text = Make("Go", 80);
    text->SetID(5);
    text->SetButtonListener(&listener);
    ASSERT_TRUE(text->MouseDown(15, 15, 1));
    text->MouseUp(15, 15, 1);
    // The whole list is compared, so a press and release at one point must report exactly one
    // click, carrying the sprite's ID 5.
    EXPECT_EQ(listener.calls, std::vector<std::string>{"click:5:1"});
}

TEST_F(TextTest, NumbersAreShownPlainOrGrouped)
{
    CastMemberText* text = Make("", 200);
    // Live text accepts an empty string as it is and measures 0.
    EXPECT_EQ(text->GetActualWidth(), 0);
    text->SetTextNumber(1234567, false);
    EXPECT_EQ(text->GetText(), "1234567");
    EXPECT_GT(text->GetActualWidth(), 0);
    text->SetTextNumber(1234567, true);
    // The expected text comes from FormatNum, so the test does not fix the grouping style itself.
    EXPECT_EQ(text->GetText(), StringUtils::FormatNum(1234567));
}

TEST_F(TextTest, LiveTextIsDrawnCutAtItsBox)
{
    CastMemberText* text = Make("Score: 1200 and a lot more", 120);
    text->Justify(2, false);
    std::unique_ptr<Canvas> target(MakeTarget(300, 80, Color(20, 40, 80)));
    text->Paint(target.get(), nullptr);
    Save(target.get(), "text_live_cut_at_box.png");
    // The sprite covers 121 columns from x = 10, that is 10 to 130. Column 131 is the first one
    // past it and must keep the background in every row.
    for (int y = 0; y < 80; ++y)
        EXPECT_TRUE(SameRgb(PixelAt(target.get(), 10 + 121, y), Color(20, 40, 80))) << y;
}

TEST_F(TextTest, TextAndShadowAreDrawnOnlyInsideTheAreaAsked)
{
    CastMemberText* text = Make("IIIIIIII", 200);
    text->SetExtraShadow(true);
    const Color back(20, 40, 80);
    std::unique_ptr<Canvas> target(MakeTarget(300, 80, back));
    // Columns 40 to 69 over the full height. The text starts at x = 10, so part of it lies left of
    // the area and must be cut off.
    Rectangle area(40, 0, 30, 80);
    text->Paint(target.get(), &area);
    int inside = 0;
    int outside = 0;
    for (int y = 0; y < 80; ++y) {
        for (int x = 0; x < 300; ++x) {
            const int drawn = SameRgb(PixelAt(target.get(), x, y), back) ? 0 : 1;
            (area.Contains(Sint16(x), Sint16(y)) ? inside : outside) += drawn;
        }
    }
    // Without this check a sprite that drew nothing at all would pass.
    EXPECT_GT(inside, 0);
    EXPECT_EQ(outside, 0);
    // Painting narrows the clip to the area asked for. If it were not put back, later drawing on
    // the same canvas would be cut as well.
    const Rectangle clip = target->GetClipRect();
    EXPECT_EQ(clip.w, 300) << "the canvas's own clip comes back";
    EXPECT_EQ(clip.h, 80);
}

using TextDeathTest = TextTest;

// googletest runs suites whose name ends in "DeathTest" before the others, which is what the alias
// of the fixture is for.
TEST_F(TextDeathTest, ASpriteGivenNoFontSaysWhichTextItShows)
{
    // In this style the child process starts the test binary anew and runs this test from its
    // beginning, so the sprite and its name are set up there too.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    CastMemberText* text = Make("Squares left:", 100);
    text->SetName("CluesRemaining");
    // The pattern accepts any line number, so edits to the source file do not break it. The name
    // and the text must both appear in the message.
    EXPECT_DEATH(text->SetFont(nullptr), "CastMemberText.cpp:[0-9]+: Assertion `font' failed: text sprite "
                                         "\"CluesRemaining\" showing \"Squares left:\" was given no font");
}
