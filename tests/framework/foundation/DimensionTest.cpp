/*
 * Checks that a zero side, or two negative ones, makes a size empty with shape 0, while landscape,
 * portrait and square give 1, 2 and 3.
 */
#include "foundation/Dimension.h"

#include <gtest/gtest.h>

TEST(DimensionShape, ClassifiesEmptyLandscapePortraitSquare)
{
    const struct {
        int w, h, shape;
    } cases[] = {
        {5, 5, 3}, {6, 5, 1}, {5, 6, 2}, {0, 9, 0}, {9, 0, 0}, {-3, -3, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.w << "x" << c.h);
        Dimension d(c.w, c.h);
        EXPECT_EQ(d.Shape(), c.shape);
        EXPECT_EQ(d.IsEmpty(), c.shape == 0);
    }
}
