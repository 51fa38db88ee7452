/*
 * Checks conversions between text, double and int. A number becomes text with six significant
 * digits, text becomes a number through its leading numeric part, and ToInt brings a double into
 * the range of int. A MultiType given to ToInt takes both steps, first to double and then to int.
 */
#include "foundation/MultiType.h"

#include <climits>
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

// Plain notation ends at the seventh digit before the point: 100000 stays as it is, 1000000
// becomes 1e+06. On the small side 0.0001 stays and 0.00001 becomes 1e-05.
TEST(MultiTypeFromNumber, WritesSixSignificantDigitsLikeAStream)
{
    const struct {
        double in;
        const char* text;
    } cases[] = {
        {3.5, "3.5"},       {100000, "100000"}, {1234567, "1.23457e+06"},
        {0.00001, "1e-05"}, {1000000, "1e+06"}, {-2.25, "-2.25"},
        {0, "0"},           {0.0001, "0.0001"}, {2.0 / 3.0, "0.666667"},
        {12.0, "12"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        MultiType m(c.in);
        EXPECT_EQ(std::string(m), c.text);
        // Starts with other text, so the assignment has to replace it.
        MultiType assigned("junk");
        assigned = c.in;
        EXPECT_EQ(std::string(assigned), c.text);
    }
    EXPECT_DOUBLE_EQ(double(MultiType(1000000.0)), 1000000.0);
}

// Leading blanks and tabs are skipped, and text without a number gives 0.
TEST(MultiTypeToNumber, TakesTheLongestNumericPrefix)
{
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"12abc", 12}, {"abc", 0}, {" 7", 7}, {"", 0}, {"-3.25x", -3.25}, {"1e3", 1000}, {"\t 0.5", 0.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_DOUBLE_EQ(double(MultiType(c.text)), c.value);
        EXPECT_DOUBLE_EQ(double(MultiType(std::string(c.text))), c.value);
    }
}

TEST(MultiTypeText, CopiesAndAssignmentsHoldTheirOwnText)
{
    MultiType a("left");
    MultiType b(a);
    // Changing the copy afterwards would alter a too if both shared one text.
    b = std::string("right");
    EXPECT_EQ(std::string(a), "left");
    EXPECT_EQ(std::string(b), "right");
    EXPECT_EQ(std::string(MultiType(static_cast<const char*>(nullptr))), "");
}

// Converting an out-of-range double or a NaN straight to int is undefined in C++, so the limits
// apply first and NaN becomes 0.
TEST(MultiTypeToInt, SaturatesOutOfRangeNumbersAndTruncatesTheRest)
{
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double in;
        int out;
    } cases[] = {
        {1e12, INT_MAX},
        {-1e12, INT_MIN},
        {inf, INT_MAX},
        {-inf, INT_MIN},
        {std::nan(""), 0},
        {2147483647.0, INT_MAX},
        {2147483647.9, INT_MAX},
        {2147483648.0, INT_MAX},
        {-2147483648.0, INT_MIN},
        {-2147483648.9, INT_MIN},
        {-2147483649.0, INT_MIN},
        {0.0, 0},
        {42.0, 42},
        {-7.0, -7},
        // Toward zero, as the plain conversions it replaces did.
        {2.9, 2},
        {-2.9, -2},
        {0.5, 0},
        {-0.5, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(MultiType::ToInt(c.in), c.out);
    }
    // A configuration value goes through its double.
    EXPECT_EQ(MultiType::ToInt(MultiType("1e300")), INT_MAX);
    // The words "inf" and "nan" count as numbers in text; "12.75px" gives 12.75 and then 12.
    EXPECT_EQ(MultiType::ToInt(MultiType("-inf")), INT_MIN);
    EXPECT_EQ(MultiType::ToInt(MultiType("nan")), 0);
    EXPECT_EQ(MultiType::ToInt(MultiType("12.75px")), 12);
}
