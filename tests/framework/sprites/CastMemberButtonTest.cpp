// Push buttons: the four frames of the strip (normal, pressed, hover,
// disabled) and what the listener hears for presses, releases, clicks and
// hovering; blinking by pressing the picture.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "sprites/CastMemberButton.h"
#include "media/Image.h"
#include "framework/sprites/SpriteKindTestSupport.h"

using namespace kindtest;

namespace {

using Calls = std::vector<std::string>;

// Each test gets a fresh button at (100, 100), so with 120 x 40 frames it covers x 100 to 219 and
// y 100 to 139. Points such as (160, 120) therefore hit it, while (400, 400) and (500, 500) miss.
class ButtonTest : public KindTest {
protected:
    void SetUp() override
    {
        KindTest::SetUp();
        // The demo strip: 4 frames of 120 x 40, keyed corners.
        _button = new CastMemberButton(&_scene, "img_demo_button", 7, 100, 100, 5);
        // The listener is a fixture member that outlives the button, because TearDown drops the
        // button before the fixture's members are destroyed.
        _button->SetButtonListener(&_listener);
    }
    void TearDown() override
    {
        // The button was built on _scene, so it goes before the base class tears down, the reverse
        // of SetUp.
        Drop(_button);
        KindTest::TearDown();
    }

    CastMemberButton* _button = nullptr;
    RecordingButtonListener _listener;
};

} // namespace

TEST_F(ButtonTest, TakesInputAndStartsOnFrameZero)
{
    EXPECT_EQ(_button->GetClassMemberType(), 2);
    EXPECT_EQ(_button->GetID(), 7);
    EXPECT_EQ(_button->GetNumFrames(), 4);
    EXPECT_EQ(_button->GetFrame(), 0);
    EXPECT_TRUE(_button->AllowInput());
    EXPECT_TRUE(_button->AllowClicks());
    EXPECT_TRUE(_button->GetEnabled());
}

TEST_F(ButtonTest, AClickShowsPressedThenNormalAndReportsClickBeforeRelease)
{
    ASSERT_TRUE(_button->MouseDown(160, 120, 1));
    EXPECT_EQ(_button->GetFrame(), 1);
    _button->MouseUp(161, 121, 1);
    EXPECT_EQ(_button->GetFrame(), 0);
    // Comparing the whole vector pins the order and the count of the calls, so an extra or swapped
    // report fails too.
    EXPECT_EQ(_listener.calls, (Calls{"click:7:1", "up:7"}));
}

TEST_F(ButtonTest, LeavingWhilePressedShowsNormalAndReleasingOutsideIsNoClick)
{
    ASSERT_TRUE(_button->MouseDown(160, 120, 1));
    // Dragging off the button does not end the press: coming back inside at (165, 121) shows the
    // pressed frame again without a second MouseDown.
    _button->MouseDrag(400, 400);
    EXPECT_EQ(_button->GetFrame(), 0);
    _button->MouseDrag(165, 121);
    EXPECT_EQ(_button->GetFrame(), 1);
    _button->MouseDrag(400, 400);
    _button->MouseUp(400, 400, 1);
    EXPECT_EQ(_button->GetFrame(), 0);
    // The release is still reported when it happens outside; only the click is left out.
    EXPECT_EQ(_listener.calls, (Calls{"up:7"}));
}

TEST_F(ButtonTest, ATrackedPressHeldLongOrMovedFarStillClicksOnTheButton)
{
    ASSERT_TRUE(_button->MouseDown(130, 120, 1));
    // Two seconds pass and the pointer then moves 20 pixels, yet neither turns the press into
    // something other than a click.
    InputTicks() += 2000;
    _button->MouseDrag(150, 120);
    _button->MouseUp(150, 120, 1);
    EXPECT_EQ(_listener.calls, (Calls{"click:7:1", "up:7"}));
}

TEST_F(ButtonTest, HoveringShowsTheHoverFrameAndTellsTheListener)
{
    ASSERT_TRUE(_button->MouseMove(160, 120, true));
    EXPECT_EQ(_button->GetFrame(), 2);
    EXPECT_TRUE(_button->IsHovering());
    _button->MouseMove(500, 500, false);
    EXPECT_EQ(_button->GetFrame(), 0);
    EXPECT_FALSE(_button->IsHovering());
    EXPECT_EQ(_listener.calls, (Calls{"over:7:1", "over:7:0"}));
}

TEST_F(ButtonTest, ADisabledButtonShowsFrameThreeAndReportsNothing)
{
    _button->SetEnabled(false);
    EXPECT_EQ(_button->GetFrame(), 3);
    _button->MouseMove(160, 120, true);
    _button->MouseDown(160, 120, 1);
    EXPECT_EQ(_button->GetFrame(), 3);
    _button->MouseUp(160, 120, 1);
    _button->MouseMove(500, 500, false);
    EXPECT_EQ(_button->GetFrame(), 3);
    EXPECT_TRUE(_listener.calls.empty());

    // The pointer has already left and the press has ended, so enabling brings back the normal
    // frame.
    _button->SetEnabled(true);
    EXPECT_EQ(_button->GetFrame(), 0);
}

TEST_F(ButtonTest, BlinkPressesAndReleasesThePictureWithoutHiding)
{
    _button->Blink(2);
    std::vector<std::pair<unsigned, int>> changes;
    int last = _button->GetFrame();
    // Steps of 1 ms give exact change times, and running on to 600 shows that no third press
    // follows the last change at 302.
    for (unsigned t = 0; t <= 600; ++t) {
        _button->Animate(t);
        EXPECT_TRUE(_button->IsVisible()) << t;
        if (_button->GetFrame() != last) {
            last = _button->GetFrame();
            changes.emplace_back(t, last);
        }
    }
    // Pressed for the on time (100 ms), normal for 100 ms, pressed again,
    // then it rests on the normal frame.
    const std::vector<std::pair<unsigned, int>> expected = {{2, 1}, {102, 0}, {202, 1}, {302, 0}};
    EXPECT_EQ(changes, expected);
}

TEST_F(ButtonTest, EndlessBlinkGoesOnUntilStopped)
{
    _button->Blink(-1);
    int changes = 0;
    int last = 0;
    // With a change every 100 ms, 2000 ms hold about 20; the bound of 19 leaves room for the late
    // first change and the 5 ms steps.
    for (unsigned t = 0; t <= 2000; t += 5) {
        _button->Animate(t);
        changes += _button->GetFrame() != last ? 1 : 0;
        last = _button->GetFrame();
    }
    EXPECT_GE(changes, 19); // a change every 100 ms
    _button->StopBlinking();
    // These 400 ms go unchecked so that the blink can settle; from 2405 on every step must show
    // frame 0.
    for (unsigned t = 2005; t <= 2400; t += 5)
        _button->Animate(t);
    EXPECT_EQ(_button->GetFrame(), 0);
    for (unsigned t = 2405; t <= 3000; t += 5) {
        _button->Animate(t);
        EXPECT_EQ(_button->GetFrame(), 0) << t;
    }
}

TEST_F(ButtonTest, TheFourFramesAreDrawnFromTheStrip)
{
    // Each state gets a cell 130 wide: 120 for the button and 10 of gap, starting at x = 5 + 130 *
    // i. The last one spans 395 to 514, inside the 520 of the canvas.
    std::unique_ptr<Canvas> strip(MakeTarget(4 * 130, 50, Color(40, 40, 40)));
    const struct {
        const char* state;
        int frame;
    } states[] = {{"normal", 0}, {"pressed", 1}, {"hover", 2}, {"disabled", 3}};
    std::vector<Color> faces;
    for (int i = 0; i < 4; ++i) {
        switch (states[i].frame) {
        case 1:
            _button->MouseDown(160, 120, 1);
            break;
        case 2:
            _button->MouseMove(160, 120, true);
            break;
        case 3:
            // Nothing enables the button again, so this state has to stay last in the table.
            _button->SetEnabled(false);
            break;
        default:
            break;
        }
        EXPECT_EQ(_button->GetFrame(), states[i].frame) << states[i].state;
        _button->Move(5 + 130 * i, 5, false);
        _button->Paint(strip.get(), nullptr);
        faces.push_back(PixelAt(strip.get(), 5 + 130 * i + 10, 5 + 30));
        // A release far outside ends the press from the pressed pass. Moving back to (100, 100)
        // then lets the next pass hit the button at (160, 120).
        _button->MouseUp(10000, 10000, 1);
        _button->Move(100, 100, false);
    }
    Save(strip.get(), "button_four_frames.png");
    // Each state has its own face colour, and the keyed corner shows through.
    for (int i = 0; i < 4; ++i)
        for (int j = i + 1; j < 4; ++j)
            EXPECT_FALSE(SameRgb(faces[size_t(i)], faces[size_t(j)])) << i << " vs " << j;
    EXPECT_TRUE(SameRgb(PixelAt(strip.get(), 5, 5), Color(40, 40, 40)));
}

TEST_F(ButtonTest, AButtonGivenASheetTakesItOver)
{
    // Four columns in one row give the four frames checked below. The sheet belongs to the button
    // from the constructor on, so the test must not delete it.
    ImageResource* sheet = MakeSheet(4, 1, 30, 20, false);
    CastMemberButton* button = new CastMemberButton(&_scene, 3, 0, 0, 5, sheet);
    EXPECT_EQ(button->GetNumFrames(), 4);
    button->SetEnabled(false);
    EXPECT_EQ(button->GetFrame(), 3);
    // Deleting the button lets its image delete the sheet (no leak; a
    // sanitizer build reports a double delete if anything else did).
    Drop(button);
}
