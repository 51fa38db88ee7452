// The software cursor: the hot spot lies on the pointer, the picture never
// leaves the top or left edge, the pointer limit, the cursor images and the
// fixed priority.

#include <gtest/gtest.h>

#include <memory>

#include "sprites/CastMemberCursor.h"
#include "media/Image.h"
#include "framework/sprites/SpriteKindTestSupport.h"

using namespace kindtest;

namespace {

class CursorTest : public KindTest {
protected:
    void SetUp() override
    {
        KindTest::SetUp();
        _sheetA = MakeSheet(1, 1, 16, 16, false);
        _sheetB = MakeSheet(2, 1, 12, 12, false);
    }
    void TearDown() override
    {
        if (_cursor)
            Drop(_cursor);
        delete _sheetA;
        delete _sheetB;
        KindTest::TearDown();
    }
    // Images 1 and 2 (owned by the cursor), image 3 missing.
    CastMemberCursor* MakeCursor(FrPoint h1, FrPoint h2)
    {
        _cursor = new CastMemberCursor(&_scene, new Image(_sheetA), h1, new Image(_sheetB), h2, nullptr,
                                       FrPoint(0, 0), nullptr, FrPoint(0, 0), 32, 50, 32, 32);
        return _cursor;
    }

    ImageResource* _sheetA = nullptr;
    ImageResource* _sheetB = nullptr;
    CastMemberCursor* _cursor = nullptr;
};

} // namespace

TEST_F(CursorTest, StartsParkedAtPriorityMinus99WithoutInput)
{
    CastMemberCursor* cursor = MakeCursor(FrPoint(5, 5), FrPoint(2, 2));
    EXPECT_EQ(cursor->GetClassMemberType(), 5);
    EXPECT_EQ(cursor->GetX(), -100);
    EXPECT_EQ(cursor->GetPriority(), -99);
    EXPECT_FALSE(cursor->AllowInput());
    EXPECT_EQ(cursor->GetCursor(), 1);
    cursor->SetPriority(10, false);
    EXPECT_EQ(cursor->GetPriority(), -99);
    EXPECT_EQ(cursor->GetPrevPri(), -99);
}

TEST_F(CursorTest, TheHotSpotLiesOnThePointerButThePictureStaysOnTheCanvas)
{
    CastMemberCursor* cursor = MakeCursor(FrPoint(5, 5), FrPoint(2, 2));
    const struct {
        int x, y, left, top;
    } moves[] = {
        {300, 200, 295, 195},
        {2, 100, 0, 95},
        {100, 3, 95, 0},
        {0, 0, 0, 0},
    };
    for (const auto& m : moves) {
        cursor->Move(m.x, m.y, true);
        EXPECT_EQ(cursor->GetX(), m.left) << m.x << "," << m.y;
        EXPECT_EQ(cursor->GetY(), m.top) << m.x << "," << m.y;
    }
}

TEST_F(CursorTest, APointerLimitHoldsThePointerInsideTheScreen)
{
    CastMemberCursor* cursor = MakeCursor(FrPoint(5, 5), FrPoint(2, 2));
    SDL_Rect screen = {0, 0, 800, 600};
    cursor->SetCursorRect(&screen);
    ASSERT_TRUE(cursor->HasPointerLimit());
    cursor->Move(799, 599, true);
    // The pointer is held at (795, 595); the hot spot lies on it.
    EXPECT_EQ(cursor->GetX(), 790);
    EXPECT_EQ(cursor->GetY(), 590);
    cursor->Move(400, 300, true);
    EXPECT_EQ(cursor->GetX(), 395);
    cursor->SetCursorRect(nullptr);
    EXPECT_FALSE(cursor->HasPointerLimit());
    cursor->Move(799, 599, true);
    EXPECT_EQ(cursor->GetX(), 794);
}

TEST_F(CursorTest, SelectingImagesSwitchesPictureHotSpotAndFallsBackToImageOne)
{
    CastMemberCursor* cursor = MakeCursor(FrPoint(5, 5), FrPoint(2, 3));
    cursor->SetCursor(2);
    EXPECT_EQ(cursor->GetCursor(), 2);
    EXPECT_EQ(cursor->GetW(), 12);
    EXPECT_EQ(cursor->GetHotSpot(), FrPoint(2, 3));
    // The frame loop of a selected strip steps once and rests on frame 0.
    EXPECT_TRUE(cursor->GetLooping());

    const int fallbacks[] = {3, 4, 0, 9};
    for (int n : fallbacks) {
        cursor->SetCursor(n);
        EXPECT_EQ(cursor->GetCursor(), 1) << n;
        EXPECT_EQ(cursor->GetW(), 16) << n;
        EXPECT_EQ(cursor->GetHotSpot(), FrPoint(5, 5)) << n;
    }

    std::unique_ptr<Image> custom(new Image(_sheetB, 1, 0));
    cursor->InitCustomCursor(custom.get(), FrPoint(6, 6), 123);
    cursor->SetCursor(4);
    EXPECT_EQ(cursor->GetCursor(), 4);
    EXPECT_EQ(cursor->GetHotSpot(), FrPoint(6, 6));
    Drop(cursor);
    _cursor = nullptr; // the custom image stays ours, deleted after the cursor
}

TEST_F(CursorTest, TheHotSpotFollowsTheSpritesScale)
{
    CastMemberCursor* cursor = MakeCursor(FrPoint(5, 4), FrPoint(2, 2));
    cursor->CastMember::SetScale(2.0f, 1.5f);
    cursor->Animate(16);
    EXPECT_EQ(cursor->GetHotSpot(), FrPoint(10, 6));
    // SetScale(float) itself does not scale the cursor.
    cursor->SetScale(3.0f);
    EXPECT_FLOAT_EQ(cursor->GetScaleX(), 2.0f);
}

TEST_F(CursorTest, ThePointerImageIsDrawnWithItsHotPixelOnThePointer)
{
    // The demo arrow: hot spot (1, 1), a solid pixel at the tip.
    Image* arrow = new Image(ImageResources::Get("img_cursor_arrow"));
    Image* hand = new Image(ImageResources::Get("img_cursor_hand"));
    _cursor = new CastMemberCursor(&_scene, arrow, FrPoint(1, 1), hand, FrPoint(11, 1), nullptr,
                                   FrPoint(0, 0), nullptr, FrPoint(0, 0), 32, 32, 32, 32);
    std::unique_ptr<Canvas> target(MakeTarget(120, 60, Color(0, 90, 160)));
    _cursor->Move(30, 20, true);
    _cursor->Paint(target.get(), nullptr);
    _cursor->SetCursor(2);
    _cursor->Move(80, 20, true);
    _cursor->Paint(target.get(), nullptr);
    Save(target.get(), "cursor_arrow_and_hand.png");
    EXPECT_FALSE(SameRgb(PixelAt(target.get(), 30, 20), Color(0, 90, 160)));
    EXPECT_FALSE(SameRgb(PixelAt(target.get(), 80, 20), Color(0, 90, 160)));
    // Left of and above the hot pixels lies background.
    EXPECT_TRUE(SameRgb(PixelAt(target.get(), 27, 17), Color(0, 90, 160)));
    EXPECT_TRUE(SameRgb(PixelAt(target.get(), 74, 17), Color(0, 90, 160)));
}
