// Screen fades of the animation manager: the master alpha over game time,
// the cues 7, 8 and 9, refusals while a transition is pending, and the fade
// layer as it appears on the screen.

#include <gtest/gtest.h>

#include "media/CueCodes.h"
#include "framework/scene/ManagerTestSupport.h"
#include "scene/ScreenTransition.h"

using namespace managertest;

namespace {

// Runs screen fades at chosen clock times and compares the master alpha, the fading flags and the
// recorded cues with the expected ones. One test feeds a table of start alphas and targets through
// a shared starter, while the others play single scenarios such as a replaced fade, a forced one
// or a sprite in front of the layer. The ends of the range are 255 for a finished fade-in and 0
// for a finished fade-out, with a separate cue for a stop between them.
enum class Op { In, Out, To };

struct FadeCase {
    const char* name;
    int startAlpha;
    Op op;
    // StartFade passes this on only for Op::To, but every row fills it, because the final alpha is
    // compared with it.
    int target;       // for To
    int immediateCue; // 0 = none: a fade starts
    // Left 0 in rows with an immediate cue, where the loop continues before reading it.
    int endCue;       // the cue when the fade ends
};

bool StartFade(AnimationManager* m, const FadeCase& c, unsigned ms, CueListener* l, bool force = false)
{
    switch (c.op) {
    case Op::In:
        return m->FadeIn(ms, l, force);
    case Op::Out:
        return m->FadeOut(ms, l, force);
    default:
        return m->FadeTo(c.target, ms, l, force);
    }
}

} // namespace

TEST_F(ManagerTest, FadesEndWithTheCueOfWhereTheyEnd)
{
    const FadeCase cases[] = {
        {"out from 255", 255, Op::Out, 0, 0, kCueScreenFadeClear},
        {"in from 0", 0, Op::In, 255, 0, kCueScreenFadeOpaque},
        {"to 255 from 100 is a fade-in", 100, Op::To, 255, 0, kCueScreenFadeOpaque},
        {"to 0 from 100 is a fade-out", 100, Op::To, 0, 0, kCueScreenFadeClear},
        {"to 100 from 255", 255, Op::To, 100, 0, kCueScreenFadePartial},
        {"to 200 from 50", 50, Op::To, 200, 0, kCueScreenFadePartial},
        {"in at 255", 255, Op::In, 255, kCueScreenFadeOpaque, 0},
        {"out at 0", 0, Op::Out, 0, kCueScreenFadeClear, 0},
        {"to 128 at 128", 128, Op::To, 128, kCueScreenFadePartial, 0},
    };
    // The clock runs on through all rows, because they share one manager and its game time must
    // not jump back.
    Uint32 now = 10000;
    for (const FadeCase& c : cases) {
        SCOPED_TRACE(c.name);
        _manager->SetMasterAlpha(c.startAlpha);
        Frame(now += 16);
        // A new listener for each row starts with no codes, so a cue left from the row before
        // cannot satisfy this one.
        RecordingCueListener listener;
        // The call succeeds even when the alpha is already at its target and no fade starts.
        ASSERT_TRUE(StartFade(_manager, c, 300, &listener));
        if (c.immediateCue != 0) {
            // Told inside the call; nothing runs afterwards.
            EXPECT_EQ(listener.codes, (std::vector<int>{c.immediateCue}));
            EXPECT_FALSE(_manager->FadingIn() || _manager->FadingOut());
            // 400 ms is more than the 300 ms asked for, so a fade started by mistake would have
            // ended and sent a second cue by now.
            Frame(now += 400);
            EXPECT_EQ(listener.codes.size(), 1u);
            EXPECT_EQ(_manager->GetMasterAlpha(), c.startAlpha);
            continue;
        }
        EXPECT_TRUE(_manager->FadingIn() || _manager->FadingOut());
        EXPECT_TRUE(listener.codes.empty());
        Frame(now += 150);
        EXPECT_TRUE(listener.codes.empty());
        // 150 + 150 = 300 ms: the fade ends in the frame that falls exactly on its duration, not
        // in the one after.
        Frame(now += 150);
        EXPECT_EQ(listener.codes, (std::vector<int>{c.endCue}));
        EXPECT_EQ(_manager->GetMasterAlpha(), c.target);
        EXPECT_FALSE(_manager->FadingIn() || _manager->FadingOut());
        Frame(now += 150);
        EXPECT_EQ(listener.codes.size(), 1u); // told once
    }
}

TEST_F(ManagerTest, FadeOutMovesTheMasterAlphaWithGameTime)
{
    RecordingCueListener listener;
    Frame(10000);
    ASSERT_TRUE(_manager->FadeOut(500, &listener, false));
    EXPECT_FLOAT_EQ(_manager->GetFadePercentage(), 0.0f);
    // 250 of 500 ms is half: 255 * 0.5 = 127.5, of which the whole 127 is taken off.
    Frame(10250);
    EXPECT_EQ(_manager->GetMasterAlpha(), 128); // 255 - 127
    EXPECT_EQ(Scene()->GetSceneAlpha(), 128);
    EXPECT_TRUE(Scene()->IsFaded());
    // Only the clock moves here, with no frame, so the percentage must come from the time itself:
    // 375 / 500 = 0.75.
    GameTicks() = 10375;
    EXPECT_FLOAT_EQ(_manager->GetFadePercentage(), 0.75f);
    Frame(10500);
    EXPECT_EQ(_manager->GetMasterAlpha(), 0);
    EXPECT_EQ(listener.codes, (std::vector<int>{kCueScreenFadeClear}));
    // A finished fade reports 0, not 1, so this value alone cannot tell an ended fade from one
    // just begun.
    EXPECT_FLOAT_EQ(_manager->GetFadePercentage(), 0.0f);
}

TEST_F(ManagerTest, ANewFadeReplacesTheRunningOneAndZeroMillisecondsLastOne)
{
    RecordingCueListener first;
    RecordingCueListener second;
    Frame(10000);
    _manager->FadeOut(1000, &first, false);
    Frame(10500);
    ASSERT_EQ(_manager->GetMasterAlpha(), 128);
    // No force is needed to replace a running fade; only a transition makes the manager refuse.
    _manager->FadeIn(0, &second, false);
    EXPECT_TRUE(_manager->FadingIn());
    EXPECT_FALSE(_manager->FadingOut());
    Frame(10501);
    EXPECT_EQ(_manager->GetMasterAlpha(), 255);
    // The replaced fade never reached its end, so its listener hears nothing.
    EXPECT_TRUE(first.codes.empty());
    EXPECT_EQ(second.codes, (std::vector<int>{kCueScreenFadeOpaque}));
}

TEST_F(ManagerTest, FadesAreRefusedWhileATransitionIsPendingUnlessForced)
{
    Frame(10000);
    ScreenTransition transition(_manager, nullptr, 200, nullptr);
    transition.Start();
    EXPECT_TRUE(_manager->PreventFades());
    EXPECT_FALSE(_manager->FadeIn(100, nullptr, false));
    EXPECT_FALSE(_manager->FadeOut(100, nullptr, false));
    EXPECT_FALSE(_manager->FadeTo(10, 100, nullptr, false));
    EXPECT_FALSE(_manager->FadingOut());
    EXPECT_TRUE(_manager->FadeTo(200, 100, nullptr, true));
    // The flag tells the direction, not the end: a fade to 200 counts as fading out although it
    // stops well above 0.
    EXPECT_TRUE(_manager->FadingOut());
    // Still refused while the transition runs, until it has ended.
    Frame(10016);
    // After its first frame the transition is no longer scheduled but still runs, so this flag
    // alone does not tell whether fades are allowed.
    EXPECT_FALSE(_manager->TransitionScheduled());
    EXPECT_FALSE(_manager->FadeIn(100, nullptr, false));
    Frame(10300);
    EXPECT_FALSE(_manager->PreventFades());
    EXPECT_TRUE(_manager->FadeIn(100, nullptr, false));
}

TEST_F(ManagerTest, TheFadeLayerDarkensOnlySpritesBehindTheFadePriority)
{
    // Higher priorities lie further back: 20 is behind the fade priority of 10, and 5 is in front
    // of it.
    BoxSprite behind(Scene(), 10, 10, 40, 40, 20, Color(255, 255, 255));
    BoxSprite before(Scene(), 100, 10, 40, 40, 5, Color(255, 255, 255));
    _manager->SetFadePriority(10);
    Frame(10000);
    _manager->FadeTo(128, 100, nullptr, false);
    Frame(10100);
    ASSERT_EQ(_manager->GetMasterAlpha(), 128);
    const Color dim = PixelAt(_manager, 20, 20);
    // White under a master alpha of 128 should come out near 128; the margin of 3 leaves room for
    // rounding in the blend.
    EXPECT_NEAR(dim.GetR(), 128, 3);
    EXPECT_EQ(dim.GetR(), dim.GetB());
    EXPECT_EQ(PixelAt(_manager, 110, 20), Color(255, 255, 255));
}
