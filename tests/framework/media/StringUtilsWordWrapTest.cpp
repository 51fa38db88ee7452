// Word wrap by pixel width: the running width of the tokens decides where a
// line breaks; blanks and hyphens that do not fit are dropped; a word wider
// than the box is cut at the box width and stands alone; tiny widths end.

#include "framework/media/MediaTestEnv.h"

#include "media/Font.h"
#include "foundation/StringUtils.h"

namespace {

class WordWrapTest : public ::testing::Test {
protected:
    int W(const std::string& text) { return _font.TextDim(text).w; }
    std::vector<std::string> Wrap(const std::string& text, int width)
    {
        std::vector<std::string> lines;
        StringUtils::WordWrap(text, lines, width, &_font);
        return lines;
    }
    Font _font{"fonts/LiberationSans-Regular.ttf", 16};
};

TEST_F(WordWrapTest, BreaksWhereTheRunningTokenWidthReachesTheBox)
{
    // Widths are the sums of the token widths, as the routine counts them.
    const int sp = W(" ");
    const int oneTwo = W("one") + sp + W("two");
    const int all = oneTwo + sp + W("three");
    struct Case {
        const char* name;
        std::string text;
        int width;
        std::vector<std::string> expected;
    } cases[] = {
        {"fits whole", "one two three", all + 1, {"one two three"}},
        {"exact width does not fit", "one two three", all, {"one two ", "three"}},
        {"blank that does not fit is dropped", "one two three", oneTwo + 1, {"one two", "three"}},
        {"trailing blank that fits stays", "one two three", oneTwo + sp + 1, {"one two ", "three"}},
        {"blank that fitted stays at the line end",
         "one two three",
         W("three") + 1,
         {"one ", "two ", "three"}},
        {"hyphen is a break point", "well-known fact", W("known") + sp + 1, {"well-", "known ", "fact"}},
        {"hyphen that does not fit is dropped", "wide-it", W("wide") + W("-"), {"wide", "it"}},
        {"run of blanks counts as a word", "a   b", W("   ") + 1, {"a", "   ", "b"}},
        {"empty text", "", 100, {}},
        {"only blanks", "    ", 100, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, Wrap(c.text, c.width)) << c.name;
}

TEST_F(WordWrapTest, AWordWiderThanTheBoxIsCutAndStandsAlone)
{
    const std::string word = "Supercalifragilistic";
    const int width = W("Superca") + 2;
    std::vector<std::string> lines = Wrap("a " + word + " b", width);

    // "a ", then heads of the word that each fill the box, then the rest of
    // the word, which the following words may join.
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ("a ", lines.front());
    std::string joined;
    for (size_t i = 1; i < lines.size(); ++i) {
        EXPECT_LE(W(lines[i]), width) << lines[i];
        joined += lines[i];
    }
    EXPECT_EQ(word + " b", joined);
    // Each head is the longest that fits: one more character would not.
    EXPECT_GT(W(lines[1] + word[lines[1].size()]), width);
}

TEST_F(WordWrapTest, TinyWidthsEndWithOneCharacterPerLine)
{
    for (int width : {-5, 0, 1}) {
        std::vector<std::string> lines = Wrap("ab cd-e", width);
        EXPECT_EQ((std::vector<std::string>{"a", "b", "c", "d", "e"}), lines) << "width " << width;
    }
    // A multi-byte character is never split.
    std::vector<std::string> lines = Wrap("\xC3\xA9t\xC3\xA9", 1);
    EXPECT_EQ((std::vector<std::string>{"\xC3\xA9", "t", "\xC3\xA9"}), lines);
}

TEST_F(WordWrapTest, AppendsToTheListAndNeverMakesAnEmptyLine)
{
    std::vector<std::string> lines{"kept"};
    StringUtils::WordWrap("  lead and trail  - - x", lines, W("lead") + 3, &_font);
    ASSERT_GT(lines.size(), 1u);
    EXPECT_EQ("kept", lines.front());
    for (const std::string& line : lines)
        EXPECT_FALSE(line.empty());
}

} // namespace
