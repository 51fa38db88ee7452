// Fonts: opening, metrics, measuring of multi-line text and the programming
// errors that stop the program.

#include "framework/media/MediaTestEnv.h"

#include "media/Font.h"

namespace {

const char* const kFont = "fonts/LiberationSans-Regular.ttf";

// Asks the TrueType library directly, so expected widths don't come from the Font methods under
// test. Pass a single line, since TTF_SizeText does not break at line feeds.
int LineWidth(Font& font, const char* text)
{
    int w = 0, h = 0;
    TTF_SizeText(font.GetRawFont(), text, &w, &h);
    return w;
}

TEST(FontTest, OpensAtSizeAndAnswersTheLibrarysMetrics)
{
    Font font(kFont, 20);
    ASSERT_TRUE(font.IsValid());
    // The numbers in the names depend on order: this font must be opened before mono, which is
    // expected to be Font 2.
    EXPECT_EQ("Font 1", font.GetName());
    EXPECT_GT(font.Ascent(), 0);
    // The library gives the descent as an offset from the baseline, so below it is negative.
    EXPECT_LT(font.Descent(), 0);
    EXPECT_EQ(TTF_FontHeight(font.GetRawFont()), font.GetH());
    EXPECT_GE(font.LineSkip(), font.GetH() - 1);
    EXPECT_FALSE(font.Monospaced());

    Font mono("fonts/DejaVuSans.ttf", 12, TTF_STYLE_BOLD);
    EXPECT_EQ("Font 2", mono.GetName());
    EXPECT_EQ(TTF_STYLE_BOLD, TTF_GetFontStyle(mono.GetRawFont()));

    Font big(kFont, 40);
    EXPECT_GT(big.GetH(), font.GetH());
}

TEST(FontTest, AFileThatDoesNotOpenLeavesNoFontAndAnErrorEntry)
{
    Font font("fonts/no_such_font.ttf", 16);
    EXPECT_FALSE(font.IsValid());
    EXPECT_EQ(nullptr, font.GetRawFont());
    EXPECT_NE(std::string::npos,
              mediatest::ReadLog().find("Cannot create fonts/no_such_font.ttf font of size: 16"));
}

TEST(FontTest, InitReplacesTheOpenFont)
{
    Font font;
    EXPECT_EQ("Font 0", font.GetName());
    EXPECT_FALSE(font.IsValid());
    font.Init(kFont, 12);
    ASSERT_TRUE(font.IsValid());
    // Must be read before the second Init, which replaces the 12 point font in the same object.
    int small = font.GetH();
    font.Init(kFont, 30, TTF_STYLE_ITALIC);
    EXPECT_GT(font.GetH(), small);
    EXPECT_EQ(TTF_STYLE_ITALIC, TTF_GetFontStyle(font.GetRawFont()));
    font.Close();
    EXPECT_FALSE(font.IsValid());
}

TEST(FontTest, SetStyleTakesTheBitsAndFallsBackToNormal)
{
    // The style is a sum of bits, so 3 is bold with italic. Out-of-range values must not be
    // masked: -1 has every bit set and would come out as 7, not normal.
    struct Case {
        int style;
        int expected;
    } cases[] = {
        {0, TTF_STYLE_NORMAL},
        {1, TTF_STYLE_BOLD},
        {3, TTF_STYLE_BOLD | TTF_STYLE_ITALIC},
        {7, TTF_STYLE_BOLD | TTF_STYLE_ITALIC | TTF_STYLE_UNDERLINE},
        {8, TTF_STYLE_NORMAL},
        {-1, TTF_STYLE_NORMAL},
    };
    Font font(kFont, 16);
    for (const Case& c : cases) {
        // Starts each case from a style none of them expects; otherwise 0 on the fresh font would
        // pass even if SetStyle did nothing.
        font.SetStyle(TTF_STYLE_UNDERLINE);
        font.SetStyle(c.style);
        EXPECT_EQ(c.expected, TTF_GetFontStyle(font.GetRawFont())) << "style " << c.style;
    }
}

TEST(FontTest, TextDimIsTheWidestLineBySumOfLineHeights)
{
    Font font(kFont, 18);
    int h = font.GetH();

    Dimension two = font.TextDim("ab\ncdefg");
    EXPECT_EQ(LineWidth(font, "cdefg"), two.w);
    // TextDim counts a full font height per line, unlike ParseStr, which steps by LineSkip.
    EXPECT_EQ(2 * h, two.h);

    Dimension one = font.TextDim("cdefg");
    EXPECT_EQ(two.w, one.w);
    EXPECT_EQ(h, one.h);

    // A final line feed makes an empty last line that still has a height.
    Dimension trailing = font.TextDim("cdefg\n");
    EXPECT_EQ(one.w, trailing.w);
    EXPECT_GT(trailing.h, one.h);

    Dimension empty = font.TextDim("");
    EXPECT_EQ(0, empty.w);
    EXPECT_GT(empty.h, 0);
}

TEST(FontTest, ParseStrAppendsEachLineAndSizesByLineSkip)
{
    Font font(kFont, 18);
    std::vector<std::string> lines;
    Dimension size;
    font.ParseStr("first\nsecond line\nx", lines, size);
    EXPECT_EQ((std::vector<std::string>{"first", "second line", "x"}), lines);
    EXPECT_EQ(LineWidth(font, "second line"), size.w);
    // Three lines make two skips from line to line, plus the height of the last line alone.
    EXPECT_EQ(2 * font.LineSkip() + font.TextDim("x").h, size.h);

    // The vector is not cleared between calls: three lines plus one make four.
    font.ParseStr("more", lines);
    EXPECT_EQ(4u, lines.size());
    EXPECT_EQ("more", lines.back());
}

TEST(FontDeathTest, EmptyFileNameAndMeasuringWithoutFontStopTheProgram)
{
    // Runs the death test by starting the test program again instead of only forking, which
    // matters if threads are already running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The pattern is a regular expression matched against the child's error output, hence the
    // escaped parentheses.
    EXPECT_DEATH({ Font font("", 12); }, "!name.empty\\(\\)");
    EXPECT_DEATH(
        {
            Font font;
            font.TextDim("x");
        },
        "_font");
}

} // namespace
