/*
 * Checks point arithmetic, done separately on each coordinate; division drops the fraction, so -7
 * / 2 gives -3, not -4.
 */
#include "foundation/FrPoint.h"

#include <gtest/gtest.h>

TEST(FrPointArithmetic, DivisionTruncatesTowardZero)
{
    EXPECT_EQ(FrPoint(-7, 7) / 2, FrPoint(-3, 3));
    FrPoint p(9, -9);
    p /= 4;
    EXPECT_EQ(p, FrPoint(2, -2));
    EXPECT_EQ(3 * FrPoint(1, -2), FrPoint(3, -6));
    EXPECT_EQ(-FrPoint(1, -2), FrPoint(-1, 2));
    EXPECT_EQ(FrPoint(1, 2) - FrPoint(3, 5), FrPoint(-2, -3));
}
