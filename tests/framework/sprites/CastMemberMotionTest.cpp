// The sprite's time-driven half, run on a controlled frame clock: timed,
// eased and speed moves, gravity, scale, rotation, fades, blinking and the
// shifting of timers across a pause.

#include "framework/sprites/SpriteTestSupport.h"

using spritetest::ProbeSprite;
using spritetest::RecordingCueListener;
using spritetest::SpriteTest;

// ---- moves ----

TEST_F(SpriteTest, TimedLinearMoveReachesItsTargetThenCuesNextFrame)
{
    RecordingCueListener listener;
    ProbeSprite s(&_scene, 0, 0, 10, 10);
    s.SetCueListener(&listener);
    // Arms cue 1. The cue needs both this call and a cue listener.
    s.SetMoveCue();
    // Sets the frame clock before the move begins, so that its elapsed time counts from 0.
    s.Animate(0);
    s.MoveTo(100, 0, 1000, false, 0.0f);

    struct Frame {
        unsigned time;
        int x;
    };
    // Positions are cut, not rounded: at 999 of 1000 ms the sprite has covered 99.9 pixels and
    // stands at 99.
    const Frame frames[] = {{0, 0}, {250, 25}, {500, 50}, {999, 99}, {1000, 100}};
    for (const Frame& f : frames) {
        s.Animate(f.time);
        EXPECT_EQ(s.GetX(), f.x) << "at " << f.time << " ms";
        EXPECT_EQ(listener.Count(1), 0);
    }
    // The frame that reaches the target does not end the move. It takes one more, at 1016, to
    // clear the moving state and send the cue, so code waiting for the cue hears one frame after
    // the arrival.
    EXPECT_TRUE(s.IsMoving());
    s.Animate(1016);
    EXPECT_FALSE(s.IsMoving());
    EXPECT_EQ(listener.Count(1), 1);
    s.Animate(1032);
    EXPECT_EQ(listener.Count(1), 1) << "the move cue is sent once";
    EXPECT_EQ(s.moves.back(), std::make_pair(100, 0));
}

TEST_F(SpriteTest, MoveOfNoDurationArrivesInItsFirstFrame)
{
    ProbeSprite s(&_scene, 5, 5, 10, 10);
    s.Animate(300);
    // The move starts and is animated at the same time of 300, so elapsed time and duration are
    // both 0. It must count as finished, since dividing the one by the other has no meaning.
    s.MoveTo(70, 80, 0, false, 0.0f);
    s.Animate(300);
    EXPECT_EQ(s.GetX(), 70);
    EXPECT_EQ(s.GetY(), 80);
}

TEST_F(SpriteTest, SpeedMoveAdvancesAFixedStepPerFrame)
{
    ProbeSprite s(&_scene, 0, 0, 10, 10);
    // With the fourth argument true the duration of 0 is not used, and the last argument is the
    // step: 10 pixels a frame. The fourth step would lead to 40 and is cut to the target at 35.
    s.MoveTo(35, 0, 0, true, 10.0f);
    const int expected[] = {10, 20, 30, 35};
    unsigned t = 0;
    for (int x : expected) {
        s.Animate(t += 16);
        EXPECT_EQ(s.GetX(), x);
    }
    EXPECT_EQ(s.moves.back(), std::make_pair(35, 0));
    // As with a timed move, arriving and ending are two different frames.
    s.Animate(t += 16);
    EXPECT_FALSE(s.IsMoving());
}

TEST_F(SpriteTest, OvershootPassesTheTargetAndSettles)
{
    ProbeSprite s(&_scene, 0, 0, 10, 10);
    s.Animate(0);
    s.MoveTo(100, 0, 1000, kTimeTransformOvershoot, 1.0f);
    int furthest = 0;
    for (unsigned t = 10; t < 1000; t += 10) {
        s.Animate(t);
        furthest = std::max(furthest, s.GetX());
    }
    // The curve swings about a tenth past the target of 100. Sampling every 10 ms may miss the
    // very peak, so the lower bound leaves a little room.
    EXPECT_GE(furthest, 108);
    EXPECT_LE(furthest, 110);
    s.Animate(1000);
    EXPECT_EQ(s.GetX(), 100);
}

TEST_F(SpriteTest, EasedMoveThatLeavesTheStageJumpsToItsTarget)
{
    // 10 % past a target at 4800 is beyond the stage edge at 5000.
    ProbeSprite s(&_scene, 0, 0, 10, 10);
    s.Animate(0);
    // The swing would peak near 4800 * 1.1 = 5280, so the move has to be cut short before the
    // curve is done.
    s.MoveTo(4800, 0, 1000, kTimeTransformOvershoot, 1.0f);
    unsigned t = 0;
    int furthest = 0;
    // Stops at whichever comes first, the end of the move or its full second. If the move ran its
    // whole time, t would be 1000 and the check below would fail.
    while (s.IsMoving() && t < 1000) {
        s.Animate(t += 10);
        furthest = std::max(furthest, s.GetX());
    }
    EXPECT_LT(t, 1000u) << "the move ended before its time was up";
    // No frame may show a position past the edge; the sprite goes from inside the stage straight
    // to its target.
    EXPECT_LE(furthest, 5000);
    EXPECT_EQ(s.GetX(), 4800);
}

TEST_F(SpriteTest, InputIsRefusedWhileMoving)
{
    ProbeSprite s(&_scene, 0, 0, 50, 50);
    s.AllowInput(true);
    // The press at (5, 5) is on the sprite and input is allowed, so the running move is the one
    // reason left to refuse it. No frame is needed first: the sprite counts as moving from this
    // call on.
    s.MoveTo(200, 0, 1000, false, 0.0f);
    EXPECT_FALSE(s.MouseDown(5, 5, 1));
}

TEST_F(SpriteTest, GravityFallFollowsHalfGTSquared)
{
    ProbeSprite s(&_scene, 0, 0, 10, 10);
    s.Animate(10000);
    // A gravity move runs while either velocity is not 0; the horizontal
    // one only reports.
    s.SetVelocity(1.0f, 0.0f, false, 600, 0);
    s.Animate(10100);
    // Half of 600 * 0.1 * 0.1 gives 3 pixels after 100 ms, and after a full second half of 600
    // gives the 300 checked below.
    EXPECT_EQ(s.GetY(), 3);
    // Steps of 50 ms stay within the longest gap that gravity counts, so the fallen time equals
    // the clock time. Larger steps would make the sprite fall short of 300.
    for (unsigned t = 10150; t <= 11000; t += 50)
        s.Animate(t);
    EXPECT_EQ(s.GetY(), 300);
    // The speed is gravity times time, 600 * 1 s, and it is positive because y grows downwards.
    EXPECT_FLOAT_EQ(s.GetCurVelY(), 600.0f);
    EXPECT_TRUE(s.IsMovingDown());
    EXPECT_EQ(s.GetX(), 0) << "horizontal velocity does not move the sprite";
}

TEST_F(SpriteTest, GravityMoveFromRestFallsWithoutAMoveTarget)
{
    // Both velocities 0 and no MoveTo ever: the sprite falls from where it is.
    ProbeSprite s(&_scene, 50, 20, 10, 10);
    s.Animate(5000);
    // The same fall as above from another start: 20 + 3 = 23 after 100 ms and 20 + 300 = 320 after
    // one second. With no target set, x must stay at 50 and not drift to a default.
    s.SetVelocity(0.0f, 0.0f, false, 600, 0);
    s.Animate(5100);
    EXPECT_EQ(s.GetX(), 50);
    EXPECT_EQ(s.GetY(), 23);
    for (unsigned t = 5150; t <= 6000; t += 50)
        s.Animate(t);
    EXPECT_EQ(s.GetX(), 50);
    EXPECT_EQ(s.GetY(), 320);
    EXPECT_FLOAT_EQ(s.GetCurVelY(), 600.0f);
    // Ends the fall. The frame after it would otherwise carry the sprite well below 320.
    s.ResetVelocity();
    s.Animate(6100);
    EXPECT_EQ(s.GetY(), 320);
}

TEST_F(SpriteTest, GravityCountsOnlyFiftyMillisecondsOfAStall)
{
    ProbeSprite s(&_scene, 0, 0, 10, 10);
    s.Animate(0);
    s.SetVelocity(1.0f, 0.0f, false, 600, 0);
    s.Animate(100);
    // The first frame counts its 100 ms in full, and this gap counts as 50. Half of 600 * 0.15 *
    // 0.15 is 6.75, cut to 6; with the whole gap counted the sprite would have dropped 363 pixels
    // in one jump.
    s.Animate(1100); // one second without a frame
    EXPECT_EQ(s.GetY(), 6) << "150 ms of fall, not 1100";
}

TEST_F(SpriteTest, GravityEndsWhereItPassesTheMoveTarget)
{
    RecordingCueListener listener;
    ProbeSprite s(&_scene, 0, 0, 10, 10);
    s.SetCueListener(&listener);
    s.SetMoveCue();
    s.Animate(0);
    // The duration is so long that the timed move alone would cover about 2 pixels in the two
    // seconds allowed below, so it must be gravity that reaches the target.
    s.MoveTo(0, 100, 100000, false, 0.0f);
    s.SetVelocity(1.0f, 0.0f, false, 600, 0);
    unsigned t = 0;
    while (s.IsMoving() && t < 2000)
        s.Animate(t += 20);
    // The fall is at 94 pixels after 560 ms and would be past 100 at 580. The sprite is set on the
    // target exactly, not left where the frame happened to put it.
    EXPECT_EQ(s.GetY(), 100);
    EXPECT_EQ(listener.Count(1), 1);
    // The velocity is cleared with the end of the move, otherwise the sprite would go on falling
    // from its target.
    EXPECT_FALSE(s.HasVelocity());
}

// ---- scale and rotation ----

TEST_F(SpriteTest, ScaleIsClampedToATenthAndTenfold)
{
    struct Case {
        float sx, sy, ex, ey;
    };
    // A second factor of 0 means the same as the first, so {20, 0} gives 10 on both axes.
    // Otherwise each axis is limited by itself: in {2, 50} x keeps its 2 while y is cut to 10.
    const Case cases[] = {
        {20.0f, 0.0f, 10.0f, 10.0f}, {0.05f, 0.0f, 0.1f, 0.1f},  {2.0f, 0.0f, 2.0f, 2.0f},
        {2.0f, 3.0f, 2.0f, 3.0f},    {2.0f, 50.0f, 2.0f, 10.0f},
    };
    for (const Case& c : cases) {
        ProbeSprite s(&_scene, 0, 0, 10, 10);
        s.SetScale(c.sx, c.sy);
        EXPECT_FLOAT_EQ(s.GetScaleX(), c.ex);
        EXPECT_FLOAT_EQ(s.GetScaleY(), c.ey);
    }
}

TEST_F(SpriteTest, TimedScaleEasesAndCuesAtTheEnd)
{
    RecordingCueListener listener;
    ProbeSprite s(&_scene, 0, 0, 10, 10);
    s.Animate(1000);
    // Runs from scale 1 at 1000 ms to scale 2 at 1500, so the frame at 1250 is halfway and reads
    // 1.5.
    s.ScaleTo(2.0f, 500, &listener);
    s.Animate(1250);
    EXPECT_FLOAT_EQ(s.GetScale(), 1.5f);
    EXPECT_EQ(listener.Count(4), 0);
    s.Animate(1500);
    EXPECT_FLOAT_EQ(s.GetScale(), 2.0f);
    // Unlike a move, a scale sends its cue in the very frame that reaches the target, and a later
    // frame must not send it again.
    EXPECT_EQ(listener.Count(4), 1);
    EXPECT_EQ(s.scaled, 1);
    s.Animate(1600);
    EXPECT_EQ(listener.Count(4), 1);
}

TEST_F(SpriteTest, RotateToTurnsTheOtherWayAndCues)
{
    RecordingCueListener listener;
    ProbeSprite s(&_scene, 0, 0, 10, 10);
    s.Animate(0);
    s.RotateTo(90.0f, 1000, &listener);
    s.Animate(500);
    // The sign is turned round: asking for 90 leads to -90, so callers see the negative of what
    // they passed. Half the time gives -45.
    EXPECT_FLOAT_EQ(s.GetRotation(), -45.0f);
    s.Animate(1000);
    EXPECT_FLOAT_EQ(s.GetRotation(), -90.0f);
    EXPECT_EQ(listener.Count(5), 1);
    EXPECT_EQ(s.rotated, 1);
    // The rotation ends in the frame that reaches the angle, without the extra frame a move needs.
    EXPECT_FALSE(s.IsRotating());
}

TEST_F(SpriteTest, ContinuousRotationStopsWhenItNextPassesZero)
{
    ProbeSprite s(&_scene, 0, 0, 10, 10);
    s.Animate(0);
    s.SetRotation(90.0f);
    // Turns 30 degrees every 100 ms until stopped. SetRotation keeps the sign of its angle, unlike
    // RotateTo, so the first step goes from 90 to 120.
    s.Rotate(30.0f, 100);
    // With true the sprite is not halted on the spot but turns on until it comes round to 0.
    s.StopRotating(true);
    std::vector<float> seen;
    // Frames come twice as often as steps, so about every second one leaves the angle as it was;
    // recording changes alone keeps those out of the list.
    for (unsigned t = 50; t <= 1200 && s.IsRotating(); t += 50) {
        float before = s.GetRotation();
        s.Animate(t);
        if (s.GetRotation() != before)
            seen.push_back(s.GetRotation());
    }
    // 360 appears as a value of its own before the angle goes to 0, so the full circle is finished
    // in ten steps and not nine.
    const std::vector<float> expected = {120, 150, 180, 210, 240, 270, 300, 330, 360, 0};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(s.rotated, 1);
}

TEST_F(SpriteTest, InvisibleSpriteNeitherScalesNorRotates)
{
    ProbeSprite s(&_scene, 0, 0, 10, 10);
    s.Animate(0);
    s.ScaleTo(3.0f, 100, nullptr);
    s.Hide();
    // The 100 ms of the scaling are over by now, yet nothing happens while the sprite is hidden.
    s.Animate(200);
    EXPECT_FLOAT_EQ(s.GetScale(), 1.0f);
    s.Show();
    // The start time was kept while hidden, so the first visible frame finds the time used up and
    // goes straight to 3.
    s.Animate(210);
    EXPECT_FLOAT_EQ(s.GetScale(), 3.0f);
}

// ---- fades ----

TEST_F(SpriteTest, FadesStepLinearlyAndCueAtTheTarget)
{
    struct Case {
        const char* name;
        int from;
        bool hide;        // FadeHide instead of FadeOut(0)
        unsigned midTime; // ms after the start
        int midAlpha;
    };
    // The covered part is cut to a whole number before it is subtracted: half of 255 is 127.5, so
    // 127 comes off and 128 is left. From 100, a quarter of the time takes 25 off and leaves 75.
    const Case cases[] = {
        {"fade out", 255, false, 200, 128},
        {"fade hide", 255, true, 200, 128},
        {"fade out from half", 100, false, 100, 75},
    };
    for (const Case& c : cases) {
        RecordingCueListener listener;
        ProbeSprite s(&_scene, 0, 0, 10, 10);
        s.SetAlpha(c.from);
        s.Animate(1000);
        if (c.hide)
            s.FadeHide(400, &listener);
        else
            s.FadeOut(0, 400, &listener);
        s.Animate(1000 + c.midTime);
        EXPECT_EQ(s.GetAlpha(), c.midAlpha) << c.name;
        EXPECT_EQ(listener.Count(6), 0) << c.name;
        s.Animate(1400);
        EXPECT_EQ(s.GetAlpha(), 0) << c.name;
        EXPECT_EQ(listener.Count(6), 1) << c.name;
        EXPECT_FALSE(s.Fading()) << c.name;
        // Both calls end at alpha 0. FadeOut leaves the sprite visible though fully transparent,
        // while FadeHide also hides it.
        EXPECT_EQ(s.IsVisible(), !c.hide) << c.name;
    }
}

TEST_F(SpriteTest, FadeOfNoDurationArrivesNextMillisecond)
{
    ProbeSprite s(&_scene, 0, 0, 10, 10);
    s.SetAlpha(0);
    s.Animate(500);
    s.FadeIn(200, 0, nullptr);
    // One millisecond later is enough, so a duration of 0 neither divides by zero nor leaves the
    // fade hanging.
    s.Animate(501);
    EXPECT_EQ(s.GetAlpha(), 200);
}

TEST_F(SpriteTest, FadeAskedTheWrongWayStillReachesItsTarget)
{
    RecordingCueListener listener;
    ProbeSprite s(&_scene, 0, 0, 10, 10);
    s.Animate(0);
    // The direction comes from the two alpha values, not from the name of the call: 200 steps down
    // in 200 ms leave 155 at half time.
    s.FadeIn(55, 200, &listener); // "in" to a lower alpha
    s.Animate(100);
    EXPECT_EQ(s.GetAlpha(), 155);
    s.Animate(200);
    EXPECT_EQ(s.GetAlpha(), 55);
    EXPECT_EQ(listener.Count(6), 1);
}

TEST_F(SpriteTest, FadeShowMakesAHiddenSpriteAppearFromNothing)
{
    ProbeSprite s(&_scene, 0, 0, 10, 10);
    s.Hide();
    s.Animate(0);
    s.FadeShow(255, 100, nullptr);
    // Showing and the reset to alpha 0 both take place in the call, before a frame runs, so the
    // sprite does not flash up at full alpha.
    EXPECT_TRUE(s.IsVisible());
    EXPECT_EQ(s.GetAlpha(), 0);
    s.Animate(50);
    // Half of 255 is cut to 127.
    EXPECT_EQ(s.GetAlpha(), 127);
}

// ---- blinking ----

namespace {

// The times (relative to the start) at which the visibility changed.
std::vector<std::pair<unsigned, bool>> BlinkTimeline(CastMember& s, unsigned from, unsigned until)
{
    // Samples every 10 ms, both ends included. A change gets the time of the first sample that
    // sees it, and two changes within one frame cancel out and leave no entry.
    std::vector<std::pair<unsigned, bool>> changes;
    bool visible = s.IsVisible();
    for (unsigned t = from; t <= until; t += 10) {
        s.Animate(t);
        if (s.IsVisible() != visible) {
            visible = s.IsVisible();
            changes.emplace_back(t, visible);
        }
    }
    return changes;
}

} // namespace

TEST_F(SpriteTest, BlinkThreeTimesEndsVisibleWithCueWhenArmed)
{
    RecordingCueListener listener;
    ProbeSprite s(&_scene, 0, 0, 10, 10);
    s.SetCueListener(&listener);
    s.SetBlinkCue();
    s.Animate(0);
    s.Blink(3);
    // Starts after the frame at 0. The first hide comes at 20, and from then on hidden and visible
    // spans of 100 ms take turns, until the third show at 520 ends the blinking.
    auto changes = BlinkTimeline(s, 10, 800);
    const std::vector<std::pair<unsigned, bool>> expected = {{20, false}, {120, true},  {220, false},
                                                             {320, true}, {420, false}, {520, true}};
    EXPECT_EQ(changes, expected);
    EXPECT_EQ(listener.Count(3), 1);
}

TEST_F(SpriteTest, BlinkCanEndHiddenAndIsSilentWithoutItsCue)
{
    RecordingCueListener listener;
    ProbeSprite s(&_scene, 0, 0, 10, 10);
    s.SetCueListener(&listener);
    s.HideAfterBlink(true);
    // The visible time comes first, then the hidden time: hidden at 20, shown 30 ms later at 50,
    // hidden again 50 ms later at 100.
    s.SetBlinkRate(50, 30);
    s.Animate(0);
    s.Blink(2);
    auto changes = BlinkTimeline(s, 10, 500);
    // The last show and the final hide fall in the same frame (130 ms).
    const std::vector<std::pair<unsigned, bool>> expected = {{20, false}, {50, true}, {100, false}};
    EXPECT_EQ(changes, expected);
    EXPECT_FALSE(s.IsVisible());
    // The listener is set but SetBlinkCue was not called, and without it the end of the blinking
    // is not reported.
    EXPECT_EQ(listener.Count(3), 0);
}

TEST_F(SpriteTest, StopBlinkingEndsAtTheNextShow)
{
    ProbeSprite s(&_scene, 0, 0, 10, 10);
    s.Animate(0);
    // Far more blinks than fit into the second watched below, so the silence after 120 must come
    // from the stop.
    s.Blink(100);
    s.Animate(10);
    s.Animate(20);
    EXPECT_FALSE(s.IsVisible());
    // Called while hidden. The sprite is not shown at once but when the running hidden span is
    // over, 100 ms after 20, and so it cannot be left invisible.
    s.StopBlinking();
    auto changes = BlinkTimeline(s, 30, 1000);
    EXPECT_EQ(changes, (std::vector<std::pair<unsigned, bool>>{{120, true}}));
}

// ---- pausing ----

TEST_F(SpriteTest, PauseShiftLetsEffectsContinueWhereTheyStopped)
{
    RecordingCueListener listener;
    ProbeSprite s(&_scene, 0, 0, 10, 10);
    s.Animate(0);
    s.FadeOut(0, 1000, &listener);
    s.MoveTo(100, 0, 1000, false, 0.0f);
    s.Animate(500);
    EXPECT_EQ(s.GetAlpha(), 128);
    EXPECT_EQ(s.GetX(), 50);

    // Two seconds of pause: the scene skips the sprite, then shifts it.
    _scene.Animate(1500, true, 0);
    _scene.Animate(2500, true, 0);
    EXPECT_EQ(s.GetX(), 50);
    // Moves the start of both effects from 0 to 2000, so 2750 counts as 750 ms. That gives x = 75
    // and alpha 255 - 191 = 64. It has to come before the next running frame, which would
    // otherwise finish both effects.
    _scene.AdjustPauseTimes(2000);

    _scene.Animate(2750, false, 0);
    EXPECT_EQ(s.GetX(), 75);
    EXPECT_EQ(s.GetAlpha(), 64);
    _scene.Animate(3000, false, 0);
    EXPECT_EQ(s.GetAlpha(), 0);
    EXPECT_EQ(s.GetX(), 100);
    EXPECT_EQ(listener.Count(6), 1);
}

TEST_F(SpriteTest, PauseShiftsEveryRunningTimer)
{
    RecordingCueListener listener;
    ProbeSprite s(&_scene, 0, 0, 10, 10);
    s.SetCueListener(&listener);
    s.Animate(0);
    s.SetTimeCue(100);
    // Replaces the entry into state 0 that a fresh sprite still has waiting, so 4 is the one state
    // recorded at the end.
    s.ChangeState(4, 100);
    s.ScaleTo(2.0f, 100, &listener);
    s.RotateTo(10.0f, 100, &listener);
    // All four timers were due at 100 and are now due at 1100. The frame at 1099 proves that none
    // was left behind, and the one at 1100 that none was shifted too far.
    s.AdjustPauseTimes(1000);
    s.Animate(1099);
    EXPECT_TRUE(listener.cues.empty());
    EXPECT_TRUE(s.states.empty());
    s.Animate(1100);
    EXPECT_EQ(listener.Count(2), 1);
    EXPECT_EQ(listener.Count(4), 1);
    EXPECT_EQ(listener.Count(5), 1);
    EXPECT_EQ(s.states, std::vector<int>{4});
}

TEST_F(SpriteTest, UnpausableSpriteKeepsRunningAndIsNotShifted)
{
    ProbeSprite s(&_scene, 0, 0, 10, 10);
    s.SetPauseable(false);
    s.Animate(0);
    s.MoveTo(100, 0, 1000, false, 0.0f);
    _scene.Animate(500, true, 0);
    EXPECT_EQ(s.GetX(), 50);
    // Must pass this sprite by, since it did not stop. Shifted by 400, the move would have run 600
    // ms at time 1000 and stand at 60 instead of 100.
    _scene.AdjustPauseTimes(400);
    _scene.Animate(1000, false, 0);
    EXPECT_EQ(s.GetX(), 100);
}
