// Screen transitions: scheduling, the easing tables they store, the
// background they hand over, and a cross-fade between two backgrounds seen
// on the dummy screen.

#include <gtest/gtest.h>

#include "../media/CanvasTestSupport.h"
#include "media/CueCodes.h"
#include "media/Image.h"
#include "framework/scene/ManagerTestSupport.h"
#include "scene/ScreenTransitionCrossFade.h"
#include "scene/TimeTransform.h"

using namespace managertest;

namespace {

// Shared by the whole test program, so a test sets it to zero just before the step whose deletions
// it wants to count.
int g_deletedImages = 0;

// Makes the deletion of a background visible to the test, which cannot look at the image itself
// once it is gone.
class CountedImage : public Image {
public:
    explicit CountedImage(Canvas* canvas) : Image(canvas) {}
    ~CountedImage() override { ++g_deletedImages; }
};

// The caller owns the returned canvas. The tests here delete it by hand, after the scene has let
// go of the image that shows it.
Canvas* Solid(int w, int h, Color colour)
{
    Canvas* canvas = Canvas::CreateRGBCompatible(SDL_SWSURFACE, w, h);
    canvas->FillRect(Rectangle(0, 0, Sint16(w), Sint16(h)), colour);
    return canvas;
}

} // namespace

// Kinds without a table report null but still have an end index of 100. The table is compared by
// address, so a kind must hand out the shared array itself. The transitions are never started,
// which is why they can do without a manager, an image and a listener.
TEST(ScreenTransitionTables, EachKindPicksItsTableAndEndIndex)
{
    struct Row {
        int kind;
        const double* table;
        int end;
    };
    const Row rows[] = {
        {kTimeTransformLinear, nullptr, 100},
        {kTimeTransformStartEndSlow, startEndSlow, 100},
        {kTimeTransformRattleEnd1, slowStartRattleEnd1, 90},
        {kTimeTransformRattleEnd2, slowStartRattleEnd2, 83},
        {kTimeTransformRattleEnd3, slowStartRattleEnd3, 50},
        {kTimeTransformOvershoot, overshoot, 90},
        {kTimeTransformLogSlowEnd, nullptr, 100},
    };
    for (const Row& row : rows) {
        ScreenTransition transition(nullptr, nullptr, 100, nullptr);
        transition.SetTimeTransform(row.kind, 2.5f);
        EXPECT_EQ(transition.GetTimeTransform(), row.kind);
        EXPECT_EQ(transition.GetEasingTable(), row.table) << row.kind;
        EXPECT_EQ(transition.GetTableEndIndex(), row.end) << row.kind;
        EXPECT_DOUBLE_EQ(transition.GetMultiplier(), 2.5);
    }
}

TEST_F(ManagerTest, CrossFadeBlendsTheOldBackgroundIntoTheNewOne)
{
    Canvas* red = Solid(kW, kH, Color(255, 0, 0));
    Canvas* blue = Solid(kW, kH, Color(0, 0, 255));
    // On the heap because the fade is told below to delete the previous background. The new one
    // lives on the stack and must never be handed over for deletion.
    auto* oldBackground = new CountedImage(red);
    Image newBackground(blue);
    Scene()->SetBackground(oldBackground);
    BoxSprite label(Scene(), 10, 10, 20, 20, -5, Color(255, 255, 255));
    label.AllowNegativePriority(true);
    Frame(10000);
    ASSERT_EQ(PixelAt(_manager, 100, 100), Color(255, 0, 0));

    RecordingCueListener listener;
    ScreenTransitionCrossFade fade(_manager, &newBackground, 1000, &listener);
    fade.DeletePrevBackgroundImage();
    // Reset after the setup, so the count of 1 below can only come from the fade replacing the old
    // background.
    g_deletedImages = 0;
    fade.Start();
    ASSERT_TRUE(_manager->TransitionScheduled());
    // Start only schedules the fade, and its 1000 ms run from this frame: 10516 is the half-way
    // point and 11016 the end.
    Frame(10016); // the transition starts in this frame's painting
    EXPECT_FALSE(_manager->TransitionScheduled());
    EXPECT_EQ(_manager->GetScreenTransition(), &fade);
    EXPECT_EQ(Scene()->GetBackground(), &newBackground);
    EXPECT_EQ(g_deletedImages, 1);
    // The scene already holds the new background here, but at the start of the fade the screen
    // must still look like the old one.
    EXPECT_EQ(PixelAt(_manager, 100, 100), Color(255, 0, 0));

    canvastest::SavePng(_manager->GetSurface(), testsupport::OutputDir() + "/crossfade_0.png");
    Frame(10516);
    canvastest::SavePng(_manager->GetSurface(), testsupport::OutputDir() + "/crossfade_1.png");
    ASSERT_EQ(_manager->GetMasterAlpha(), 128);
    // The old picture at alpha 128 over black, then the new one at 127 over
    // that: red 128 * (255 - 127) / 255, blue 127.
    const Color half = PixelAt(_manager, 100, 100);
    EXPECT_NEAR(half.GetR(), 64, 3);
    EXPECT_NEAR(half.GetB(), 127, 3);
    EXPECT_EQ(half.GetG(), 0);
    EXPECT_TRUE(listener.codes.empty());

    // At 750 of 1000 ms only the direction is checked: less red and more blue than half way.
    Frame(10766);
    const Color late = PixelAt(_manager, 100, 100);
    EXPECT_LT(late.GetR(), half.GetR());
    EXPECT_GT(late.GetB(), half.GetB());

    Frame(11016);
    canvastest::SavePng(_manager->GetSurface(), testsupport::OutputDir() + "/crossfade_2.png");
    // The cue comes once, in the frame that completes the duration. The transition is unhooked and
    // the master alpha is restored in that same frame.
    EXPECT_EQ(listener.codes, (std::vector<int>{kCueScreenFadeClear}));
    EXPECT_EQ(_manager->GetScreenTransition(), nullptr);
    EXPECT_FALSE(_manager->PreventFades());
    EXPECT_EQ(_manager->GetMasterAlpha(), 255);
    EXPECT_FALSE(Scene()->IsFaded());
    Frame(11032);
    EXPECT_EQ(PixelAt(_manager, 100, 100), Color(0, 0, 255));
    // This point lies inside the label's box, from 10 to 30 both ways, so the sprite must still
    // show over the new background.
    EXPECT_EQ(PixelAt(_manager, 15, 15), Color(255, 255, 255));

    // The scene outlives this test body, so it has to drop the stack-allocated image before that
    // image and its canvas go away.
    Scene()->SetBackground(static_cast<Image*>(nullptr));
    delete red;
    delete blue;
}

TEST_F(ManagerTest, ATransitionOverABlackScreenEndsAtOnce)
{
    Canvas* blue = Solid(kW, kH, Color(0, 0, 255));
    Image next(blue);
    // With a master alpha of 0 there is no old picture left to fade out.
    _manager->SetMasterAlpha(0);
    Frame(10000);
    RecordingCueListener listener;
    ScreenTransitionCrossFade fade(_manager, &next, 500, &listener);
    fade.Start();
    Frame(10016);
    // Only 16 of the 500 ms have passed by this frame, so the cue expected below shows that the
    // fade was cut short and did not run its length. The master alpha must also come back to 255
    // from the 0 it started with, or the new background would stay black.
    Frame(10032);
    EXPECT_EQ(listener.codes, (std::vector<int>{kCueScreenFadeClear}));
    EXPECT_FALSE(_manager->PreventFades());
    EXPECT_EQ(_manager->GetMasterAlpha(), 255);
    EXPECT_EQ(PixelAt(_manager, 50, 50), Color(0, 0, 255));
    Scene()->SetBackground(static_cast<Image*>(nullptr));
    delete blue;
}
