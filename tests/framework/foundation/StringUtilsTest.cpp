/*
 * Checks the string helpers for case, trimming, splitting, URL coding and number formatting. The
 * case functions change their argument, Tokenize and SplitString append to the caller's list, and
 * the others return a new string. The two splitters differ: Tokenize takes a set of delimiter
 * characters and yields no empty pieces, while SplitString looks for the separator as a whole and
 * keeps the empty pieces between matches.
 */
#include "foundation/StringUtils.h"

#include <gtest/gtest.h>

#include <climits>

using Strings = std::vector<std::string>;

// The byte \xC9 is outside ASCII and must pass through both ways unchanged.
TEST(StringUtilsCase, ChangesInPlaceByteByByte)
{
    std::string s = "MiXed 12 \xC9";
    StringUtils::ToLower(s);
    EXPECT_EQ(s, "mixed 12 \xC9");
    StringUtils::ToUpper(s);
    EXPECT_EQ(s, "MIXED 12 \xC9");
}

// Line ends are not trimmed and also shield what lies behind them: "\na " loses only its last
// blank.
TEST(StringUtilsTrim, OnlyBlanksAndTabs)
{
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"\t a b \t", "a b"}, {"   ", ""}, {"", ""}, {"a\r", "a\r"}, {"\na ", "\na"}, {"x", "x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(StringUtils::Trim(c.in), c.out);
    }
}

// Each delimiter character separates on its own. With keep, a run becomes one token, but only
// between two words: "  a  b " gives "a", "  ", "b", and the runs at both ends vanish.
TEST(StringUtilsTokenize, RunsOfDelimitersAndKeptDelimiterRuns)
{
    const struct {
        const char* text;
        const char* delimiters;
        bool keep;
        Strings want;
    } cases[] = {
        {"  a  b ", " ", true, {"a", "  ", "b"}},
        {"  a  b ", " ", false, {"a", "b"}},
        {"", " ", true, {}},
        {"   ", " ", true, {}},
        {"a-b c", " -", true, {"a", "-", "b", " ", "c"}},
        {"1:2::3", ":", false, {"1", "2", "3"}},
        {"word", ":", true, {"word"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Strings tokens = {"kept"};
        StringUtils::Tokenize(c.text, tokens, c.delimiters, c.keep);
        Strings want = {"kept"}; // appends, never clears
        want.insert(want.end(), c.want.begin(), c.want.end());
        EXPECT_EQ(tokens, want);
    }
}

// Empty text gives no pieces at all, but "," at either end of a text adds an empty one. An empty
// separator matches once, at the start, so "abc" gives "" and "abc".
TEST(StringUtilsSplit, EmptyPiecesCountAndKeepPutsTheSeparatorInFront)
{
    const struct {
        const char* text;
        const char* separator;
        bool keep;
        int count;
        Strings want;
    } cases[] = {
        {"a--b", "--", true, 2, {"a", "--b"}},
        {"a--b", "--", false, 2, {"a", "b"}},
        {"", ",", false, 0, {}},
        {"abc", ",", false, 1, {"abc"}},
        {"a,,b", ",", false, 3, {"a", "", "b"}},
        {",a,", ",", false, 3, {"", "a", ""}},
        {"a b c", " ", true, 3, {"a", " b", " c"}},
        {"aaa", "aa", false, 2, {"", "a"}}, // occurrences do not overlap
        {"abc", "", false, 2, {"", "abc"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "'" << c.text << "' by '" << c.separator << "'");
        Strings pieces = {"kept"};
        // The count covers the pieces added by this call, not the entry already in the list.
        EXPECT_EQ(StringUtils::SplitString(c.text, c.separator, pieces, c.keep), c.count);
        Strings want = {"kept"};
        want.insert(want.end(), c.want.begin(), c.want.end());
        EXPECT_EQ(pieces, want);
    }
}

// Every other byte becomes a percent sign and two upper-case hex digits, even "~".
TEST(StringUtilsUrl, EncodesEverythingButLettersDigitsAndSevenMarks)
{
    EXPECT_EQ(StringUtils::URLEncode("a b&c"), "a%20b%26c");
    EXPECT_EQ(StringUtils::URLEncode(""), "");
    const std::string safe = "azAZ09'()*-._";
    EXPECT_EQ(StringUtils::URLEncode(safe), safe);
    EXPECT_EQ(StringUtils::URLEncode("\xE9"), "%E9");
    EXPECT_EQ(StringUtils::URLEncode("{|}~\x7F\n"), "%7B%7C%7D%7E%7F%0A");
    // Every character of the always-unsafe set is escaped.
    for (char c : StringUtils::csUnsafeString) {
        SCOPED_TRACE(c);
        // Three characters mean that the single character was escaped and not copied.
        EXPECT_EQ(StringUtils::URLEncode(std::string(1, c)).size(), 3u);
    }
    EXPECT_EQ(StringUtils::csUnsafeString.size(), 21u);
}

// An escape needs two characters after the percent sign, otherwise it stays as text. "%zz" is long
// enough, so it is consumed and gives one zero byte, which is why out is a std::string.
TEST(StringUtilsUrl, DecodesPlusEscapesAndToleratesBadEscapes)
{
    const struct {
        const char* in;
        std::string out;
    } cases[] = {
        {"a%20b+c", "a b c"}, {"%4a", "J"},
        {"%4A%4a", "JJ"},     {"%zz", std::string(1, '\0')}, // non-hex digits count as 0
        {"100%", "100%"},                                    // too close to the end: kept
        {"5%2", "5%2"},       {"%E9", "\xE9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(StringUtils::URLDecode(c.in), c.out);
    }
    // A blank leaves as %20 and the \xF6 byte as %F6, so both come back unchanged.
    const std::string all = "name=J\xF6rg & co/?#";
    EXPECT_EQ(StringUtils::URLDecode(StringUtils::URLEncode(all)), all);
}

// Groups after the first keep their zeros, as in "1,005". INT_MIN has its own case because its
// positive value does not fit in an int.
TEST(StringUtilsFormatNum, ThousandsSeparatorOfTheDefaultLocale)
{
    const struct {
        int n;
        const char* text;
    } cases[] = {
        {0, "0"},
        {1000, "1,000"},
        {-1, "-1"},
        {1234567, "1,234,567"},
        {1005, "1,005"},
        {999, "999"},
        {-45000, "-45,000"},
        {1000000, "1,000,000"},
        {INT_MAX, "2,147,483,647"},
        {INT_MIN, "-2,147,483,648"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(StringUtils::FormatNum(c.n), c.text);
    }
}
