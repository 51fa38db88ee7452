/*
 * Checks rectangle geometry on 16-bit coordinates. The operators depend on the right-hand operand:
 * another rectangle gives the bounding box for + and the overlap for -, a point moves the
 * rectangle, and a Dimension changes its size. The keepFrames count follows rules of its own,
 * apart from the geometry. The screen size is shared by all rectangles, so the test that sets it
 * puts it back to zero.
 */
#include "foundation/Rectangle.h"

#include <gtest/gtest.h>

namespace {

// Compares position and size only; keepFrames has its own tests.
void ExpectRect(const Rectangle& r, int x, int y, int w, int h)
{
    EXPECT_EQ(r.x, x);
    EXPECT_EQ(r.y, y);
    EXPECT_EQ(r.w, w);
    EXPECT_EQ(r.h, h);
}

} // namespace

// The left and top edges belong to the rectangle, the right and bottom ones do not: x 10 with
// width 5 covers 10 to 14. A zero or negative side contains nothing, not even the corner.
TEST(RectangleContains, HalfOpenIntervalsIn16Bits)
{
    const struct {
        Rectangle r;
        int px, py;
        bool inside;
    } cases[] = {
        {Rectangle(10, 10, 5, 5), 14, 14, true},  {Rectangle(10, 10, 5, 5), 10, 10, true},
        {Rectangle(10, 10, 5, 5), 15, 10, false}, {Rectangle(10, 10, 5, 5), 10, 15, false},
        {Rectangle(10, 10, 5, 5), 9, 12, false},  {Rectangle(0, 0, 0, 10), 0, 0, false},
        {Rectangle(0, 0, 10, -3), 0, 0, false},   {Rectangle(-20, -20, 10, 10), -11, -11, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.px << "," << c.py);
        EXPECT_EQ(c.r.Contains(Sint16(c.px), Sint16(c.py)), c.inside);
        EXPECT_EQ(c.r.Contains(FrPoint(c.px, c.py)), c.inside);
    }
}

// The quick test also accepts a shared edge: a ends at 10 and b starts at 10, so it says true
// while the exact test says false. With b at 11 both say false. A quick yes therefore still needs
// the exact test where real overlap matters.
TEST(RectangleIntersection, QuickTestCountsTouchingExactTestDoesNot)
{
    const struct {
        Rectangle a, b;
        bool quick, exact;
    } cases[] = {
        {Rectangle(0, 0, 10, 10), Rectangle(10, 0, 5, 5), true, false},
        {Rectangle(0, 0, 10, 10), Rectangle(9, 9, 30, 30), true, true},
        {Rectangle(0, 0, 10, 10), Rectangle(11, 0, 5, 5), false, false},
        {Rectangle(0, 0, 10, 10), Rectangle(2, 2, 3, 3), true, true},     // inside
        {Rectangle(2, 2, 3, 3), Rectangle(0, 0, 10, 10), true, true},     // around
        {Rectangle(0, 0, 10, 10), Rectangle(0, 10, 10, 10), true, false}, // touching below
        {Rectangle(0, 0, 10, 10), Rectangle(5, 20, 2, 2), false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.b.x << "," << c.b.y << "," << c.b.w << "," << c.b.h);
        EXPECT_EQ(c.a.QuickIntersects(c.b), c.quick);
        EXPECT_EQ(c.a.Intersects(c.b), c.exact);
        EXPECT_EQ(Rectangle::Intersects(c.a, c.b), c.exact);
    }
}

// An empty operand still stretches the box to its position: (0,0) joined with (10,10,5,5) gives 15
// by 15. If the box itself has no size, the position is dropped as well, so two empty rectangles
// at (3,3) give all zeros. In the last case x runs from -5 to 12 and y from -4 to 5, hence 17 by
// 9.
TEST(RectangleUnion, BoundingBoxIncludesEmptyOperandsPositions)
{
    const struct {
        Rectangle a, b;
        int x, y, w, h;
    } cases[] = {
        {Rectangle(0, 0, 0, 0), Rectangle(10, 10, 5, 5), 0, 0, 15, 15},
        {Rectangle(3, 3, 0, 0), Rectangle(3, 3, 0, 0), 0, 0, 0, 0},
        {Rectangle(0, 0, 0, 0), Rectangle(5, 5, 0, 0), 0, 0, 5, 5},
        {Rectangle(-5, 2, 3, 3), Rectangle(10, -4, 2, 2), -5, -4, 17, 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x << "," << c.y << "," << c.w << "," << c.h);
        ExpectRect(c.a + c.b, c.x, c.y, c.w, c.h);
        Rectangle u(c.a);
        u += c.b;
        ExpectRect(u, c.x, c.y, c.w, c.h);
    }
}

TEST(RectangleUnion, KeepCountIsTheLargerOneButCompoundFormKeepsItsOwn)
{
    Rectangle a(0, 0, 5, 5);
    Rectangle b(10, 10, 5, 5);
    a.keepFrames = 1;
    b.keepFrames = 7;
    EXPECT_EQ((a + b).keepFrames, 7);
    // Union changes a itself, so a keeps its count of 1 although b has 7.
    a.Union(b);
    EXPECT_EQ(a.keepFrames, 1);
    // An empty union starts fresh.
    EXPECT_EQ((Rectangle(3, 3, 0, 0) + Rectangle(3, 3, 0, 0)).keepFrames, 2);
}

// The overlap runs from the larger start to the smaller end: for the second case x is 5 to 10 and
// y is 0 to 5. Merely touching, or lying apart, gives all zeros instead of a negative size.
TEST(RectangleIntersect, OverlapOrNothing)
{
    const struct {
        Rectangle a, b;
        int x, y, w, h;
    } cases[] = {
        {Rectangle(0, 0, 10, 10), Rectangle(10, 0, 5, 5), 0, 0, 0, 0},
        {Rectangle(0, 0, 10, 10), Rectangle(5, -5, 10, 10), 5, 0, 5, 5},
        {Rectangle(0, 0, 10, 10), Rectangle(2, 3, 4, 5), 2, 3, 4, 5},
        {Rectangle(0, 0, 10, 10), Rectangle(50, 50, 4, 5), 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x << "," << c.y << "," << c.w << "," << c.h);
        ExpectRect(c.a - c.b, c.x, c.y, c.w, c.h);
        Rectangle i(c.a);
        i -= c.b;
        ExpectRect(i, c.x, c.y, c.w, c.h);
    }
}

TEST(RectanglePoints, ClipClampsAndWrapBringsPointsInside)
{
    Rectangle r(0, 0, 10, 10);
    // Clip moves each coordinate to the nearest one inside, and the last inside is 9, not 10.
    EXPECT_EQ(r.Clip(FrPoint(-5, 50)), FrPoint(0, 9));
    EXPECT_EQ(r.Clip(FrPoint(4, 5)), FrPoint(4, 5));
    // Wrap takes the remainder by the size and keeps it non-negative: -1 becomes 9 and 25 becomes
    // 5.
    EXPECT_EQ(r.Wrap(FrPoint(-1, 25)), FrPoint(9, 5));
    EXPECT_EQ(r.Wrap(FrPoint(10, -10)), FrPoint(0, 0));
    // Far-off points come back in one step, not one size at a time.
    EXPECT_EQ(r.Wrap(FrPoint(-1999999993, 2000000005)), FrPoint(7, 5));
    // The remainder counts from the rectangle's own corner: x is 0 - 5 = -5, wrapped to 5, plus 5
    // gives 10; y is 11, wrapped to 1, giving 6.
    EXPECT_EQ(Rectangle(5, 5, 10, 10).Wrap(FrPoint(0, 16)), FrPoint(10, 6));
    // A zero width allows no remainder, so the result is (0,0) for both coordinates.
    EXPECT_EQ(Rectangle(0, 0, 0, 10).Wrap(FrPoint(3, 3)), FrPoint(0, 0));
}

TEST(RectangleScreen, OnScreenNeedsAScreenSizeAndAnOverlap)
{
    Rectangle::SetScreenWH(0, 0);
    EXPECT_FALSE(Rectangle(0, 0, 10, 10).OnScreen());
    Rectangle::SetScreenWH(800, 600);
    EXPECT_TRUE(Rectangle(0, 0, 10, 10).OnScreen());
    // Starting at -9 with width 10, column 0 is still covered; starting at -10, the last column is
    // -1 and nothing shows.
    EXPECT_TRUE(Rectangle(-9, -9, 10, 10).OnScreen());
    EXPECT_FALSE(Rectangle(-10, 0, 10, 10).OnScreen());
    EXPECT_FALSE(Rectangle(800, 0, 10, 10).OnScreen());
    EXPECT_FALSE(Rectangle(0, 0, 0, 10).OnScreen());
    // The size is static and would otherwise carry over into later tests.
    Rectangle::SetScreenWH(0, 0);
}

// The source's count of 9 never travels: a copy starts at 2, and an assigned rectangle takes the
// geometry but keeps its 5. SetEmpty goes back to 2 as well.
TEST(RectangleKeepCount, CopiesStartAtTwoAssignmentsKeepTheirOwn)
{
    Rectangle source(1, 2, 3, 4);
    source.keepFrames = 9;
    Rectangle copy(source);
    EXPECT_EQ(copy.keepFrames, 2);
    ExpectRect(copy, 1, 2, 3, 4);

    Rectangle target(0, 0, 0, 0);
    target.keepFrames = 5;
    target = source;
    EXPECT_EQ(target.keepFrames, 5);
    ExpectRect(target, 1, 2, 3, 4);

    EXPECT_EQ((source + FrPoint(1, 1)).keepFrames, 2);
    target.SetEmpty();
    EXPECT_EQ(target.keepFrames, 2);
    ExpectRect(target, 0, 0, 0, 0);
}

TEST(RectangleArithmetic, StoresIn16BitsAndMovesByPointsAndSizes)
{
    Rectangle r(32760, 0, 10, 10);
    r.Offset(10, 0);
    // 32770 does not fit in 16 signed bits, and 32770 - 65536 is -32766.
    EXPECT_EQ(r.x, -32766); // wraps, never saturates

    ExpectRect(Rectangle(1, 2, 3, 4) + FrPoint(10, 20), 11, 22, 3, 4);
    ExpectRect(FrPoint(10, 20) + Rectangle(1, 2, 3, 4), 11, 22, 3, 4);
    ExpectRect(Rectangle(1, 2, 3, 4) - FrPoint(1, 1), 0, 1, 3, 4);
    ExpectRect(Rectangle(1, 2, 3, 4) + Dimension(5, 6), 1, 2, 8, 10);
    // The size may go negative, 3 - 5 = -2, and is stored that way; such a rectangle counts as
    // empty.
    ExpectRect(Rectangle(1, 2, 3, 4) - Dimension(5, 6), 1, 2, -2, -2);
    EXPECT_TRUE((Rectangle(1, 2, 3, 4) - Dimension(5, 6)).IsEmpty());
}

TEST(RectangleSdl, ConvertsBothWays)
{
    SDL_Rect s = {-3, 4, 50, 60};
    Rectangle r(s);
    ExpectRect(r, -3, 4, 50, 60);
    SDL_Rect* back = r.SdlRect();
    EXPECT_EQ(back->x, -3);
    EXPECT_EQ(back->w, 50);
    // A null SDL rectangle is accepted and gives all zeros.
    ExpectRect(Rectangle(static_cast<const SDL_Rect*>(nullptr)), 0, 0, 0, 0);
    EXPECT_EQ(FrPoint(r), FrPoint(-3, 4));
}
