// The left panel's countdown clock: the digits it draws, the counting and
// its screens, the last seconds and the time-up, the penalty, the roll of
// the digit drums, tool-tips, and its place in the time pool.
#include "HudTestSupport.h"

#include "hud/CCommonGameTimer.h"
#include "sprites/CastMemberImage.h"

using namespace hudtest;

namespace {

// [GameTimer] Pos of the shipped cfg/commonobjects.cfg.
const int kX = 71;
const int kY = 43;

class GameTimerTest : public HudTest {
protected:
    // A clock on a search screen, shown and counting from base ms.
    CCommonGameTimer& Running(int base)
    {
        _time.SetBaseTime(base);
        _clock.reset(new CCommonGameTimer(&_host, &_time));
        _clock->Start();
        _clock->Show();
        Frame(0);
        return *_clock;
    }
    std::vector<int> Frames(const std::vector<CastMemberImage*>& list)
    {
        std::vector<int> out;
        for (CastMemberImage* image : list)
            out.push_back(image->GetFrame());
        return out;
    }

    std::unique_ptr<CCommonGameTimer> _clock;
};

TEST_F(GameTimerTest, TimeTextHasFourDigitsOfMinutesAndSeconds)
{
    const std::vector<std::pair<int, std::string>> cases = {
        {65000, "0105"},
        {0, "0000"},
        {999, "0000"},
        {59999, "0059"},
        {600000, "1000"},
        // Only four digits exist: 100 minutes and more show the most they can.
        {99 * 60000 + 59999, "9959"},
        {100 * 60000, "9959"},
        {500 * 60000, "9959"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.second, CCommonGameTimer::TimeText(c.first)) << c.first;
}

TEST_F(GameTimerTest, DigitsShowTheirFramesAndStandAroundThePosition)
{
    CCommonGameTimer& clock = Running(65000);
    ASSERT_EQ(4u, clock.Digits().size());
    EXPECT_EQ((std::vector<int>{50, 45, 50, 25}), Frames(clock.Digits()));
    EXPECT_EQ((std::vector<int>{0, 5, 0, 25}), Frames(clock.RedDigits()));
    const int w = clock.Digits()[0]->GetW();
    const int h = clock.Digits()[0]->GetH();
    const int offsets[4] = {5, w + 2, 2 * w + 6, 3 * w + 3};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(kX + offsets[i] - w * 4 / 2, clock.Digits()[i]->GetX()) << i;
        EXPECT_EQ(kY - h / 2 - 1, clock.Digits()[i]->GetY()) << i;
        EXPECT_EQ(clock.Digits()[i]->GetX(), clock.RedDigits()[i]->GetX()) << i;
    }
    Save("clock_0105.png");
}

TEST_F(GameTimerTest, ShowingAndHidingPicksTheDigitSet)
{
    CCommonGameTimer& clock = Running(65000);
    auto allVisible = [](const std::vector<CastMemberImage*>& list, bool visible) {
        for (CastMemberImage* image : list)
            if (image->IsVisible() != visible)
                return false;
        return true;
    };
    EXPECT_TRUE(allVisible(clock.Digits(), true));
    EXPECT_TRUE(allVisible(clock.RedDigits(), false));
    clock.red = true;
    clock.UpdateText();
    EXPECT_TRUE(allVisible(clock.Digits(), false));
    EXPECT_TRUE(allVisible(clock.RedDigits(), true));
    clock.Hide();
    EXPECT_TRUE(allVisible(clock.Digits(), false));
    EXPECT_TRUE(allVisible(clock.RedDigits(), false));
    // A hidden clock's redraws keep everything hidden.
    Run(2000);
    EXPECT_TRUE(allVisible(clock.Digits(), false));
    EXPECT_TRUE(allVisible(clock.RedDigits(), false));
}

TEST_F(GameTimerTest, CountsOnlyOnTimedScreens)
{
    const std::vector<std::pair<int, bool>> cases = {
        {0, false}, {1, false}, {2, false}, {3, true}, {4, false}, {7, true}, {8, true},
    };
    for (const auto& c : cases) {
        _host.screen = c.first;
        CCommonGameTimer& clock = Running(65000);
        Run(1000);
        EXPECT_EQ(c.second ? 64000 : 65000, clock.GetTimeRemained()) << "screen " << c.first;
        EXPECT_EQ(c.second ? 1 : 0, clock.secondsTicked) << "screen " << c.first;
        _clock.reset();
    }
}

TEST_F(GameTimerTest, PausedStoppedOrNotRunningClockDoesNotCount)
{
    CCommonGameTimer& clock = Running(65000);
    clock.Pause();
    Run(1000);
    EXPECT_EQ(65000, clock.GetTimeRemained());
    clock.Resume();
    Run(1000);
    // The resume restarted the frame-time base: neither the paused second
    // nor the first frame's interval is counted.
    EXPECT_EQ(64010, clock.GetTimeRemained());
    clock.running = false;
    Run(1000);
    EXPECT_EQ(64010, clock.GetTimeRemained());
}

TEST_F(GameTimerTest, PauseWithoutTimeLeftDoesNotStop)
{
    _clock.reset(new CCommonGameTimer(&_host, &_time));
    _clock->Start();
    _clock->Pause();
    EXPECT_FALSE(_clock->stopped);
    _time.SetBaseTime(5000);
    _clock->Pause();
    EXPECT_TRUE(_clock->stopped);
}

TEST_F(GameTimerTest, TimeUpReportsOnceAndStops)
{
    CCommonGameTimer& clock = Running(1500);
    Frame(400);
    EXPECT_TRUE(_host.timeUps.empty());
    Frame(200); // 900 ms left: the clock reports instead of showing 0000
    ASSERT_EQ(1u, _host.timeUps.size());
    EXPECT_EQ(&clock, _host.timeUps[0]);
    EXPECT_TRUE(clock.stopped);
    EXPECT_EQ(0, clock.elapsedMs);
    Run(2000);
    EXPECT_EQ(1u, _host.timeUps.size());
}

TEST_F(GameTimerTest, WithoutAPoolTheFirstCountingFrameIsTheTimeUp)
{
    _clock.reset(new CCommonGameTimer(&_host, nullptr));
    _clock->Start();
    Frame(10);
    EXPECT_EQ(1u, _host.timeUps.size());
    EXPECT_EQ("0000", CCommonGameTimer::TimeText(_clock->GetTimeRemained()));
}

TEST_F(GameTimerTest, TicksOnlyInTheLastTenSeconds)
{
    Running(12500);
    Run(12000, 100);
    EXPECT_EQ(10, _host.Count("AU_CLOCK_TICK"));
    EXPECT_EQ(1u, _host.timeUps.size());
}

TEST_F(GameTimerTest, PenaltyDropsTheTimeAtOnceWithEffectAndSound)
{
    CCommonGameTimer& clock = Running(65000);
    clock.IncreaseElapsedTime(30);
    EXPECT_EQ(35000, clock.GetTimeRemained());
    EXPECT_EQ(1, _host.Count("AU_TIME_DEDUCTION"));
    ASSERT_NE(nullptr, clock.EffectImage());
    EXPECT_EQ((std::vector<int>{50, 50, 35, 25}), Frames(clock.Digits()));
    Frame(20);
    Save("clock_penalty.png");
    // A second penalty replaces the effect.
    clock.IncreaseElapsedTime(30);
    EXPECT_EQ(4980, clock.GetTimeRemained());
    EXPECT_EQ(2, _host.Count("AU_TIME_DEDUCTION"));
    Run(3000);
    EXPECT_FALSE(clock.EffectImage()->IsVisible());
}

TEST_F(GameTimerTest, APauseHidesThePenaltyEffectUntilItEnds)
{
    // The pause menu opened right after a penalty: the effect must not
    // stand over the dimmed scene, and it plays on after the pause.
    CCommonGameTimer& clock = Running(65000);
    clock.IncreaseElapsedTime(30);
    Frame(20);
    ASSERT_NE(nullptr, clock.EffectImage());
    ASSERT_TRUE(clock.EffectImage()->IsVisible());
    _scene.OnPause();
    EXPECT_FALSE(clock.EffectImage()->IsVisible());
    _scene.OnResume();
    EXPECT_TRUE(clock.EffectImage()->IsVisible());
    Run(3000);
    EXPECT_FALSE(clock.EffectImage()->IsVisible());
}

TEST_F(GameTimerTest, PenaltyDoesNothingWhileStoppedOrWithoutTime)
{
    CCommonGameTimer& clock = Running(65000);
    clock.Pause();
    clock.IncreaseElapsedTime(30);
    EXPECT_EQ(65000, clock.GetTimeRemained());
    clock.Resume();
    _time.SetBaseTime(0);
    clock.IncreaseElapsedTime(30);
    EXPECT_EQ(0, _host.Count("AU_TIME_DEDUCTION"));
    EXPECT_EQ(nullptr, clock.EffectImage());
    EXPECT_EQ(0, clock.elapsedMs);
}

TEST_F(GameTimerTest, ChangingDigitsRollTowardsTheirNextValue)
{
    CCommonGameTimer& clock = Running(65500);
    Run(600); // 1:05 -> 1:04; the roll waits 550 ms into the second
    EXPECT_EQ((std::vector<int>{50, 45, 50, 30}), Frames(clock.Digits()));
    Run(600); // the first second's units roll like every later one's
    EXPECT_GT(clock.Digits()[3]->GetFrame(), 30);
    EXPECT_LE(clock.Digits()[3]->GetFrame(), 36);
    Run(400); // 1:03: the roll waits 550 ms into the second
    EXPECT_EQ(35, clock.Digits()[3]->GetFrame());
    Run(400);
    EXPECT_EQ(35, clock.Digits()[3]->GetFrame());
    Save("clock_rolling_start.png");
    Run(300);
    const int rolled = clock.Digits()[3]->GetFrame();
    EXPECT_GT(rolled, 35);
    EXPECT_LE(rolled, 41);
    Save("clock_rolling.png");
    Run(300); // 1:02: the digit snaps to its exact frame
    EXPECT_EQ(40, clock.Digits()[3]->GetFrame());
}

// The idle frame loop sleeps until the clock's next due time: each frame the
// clock asks for moves a digit (the change of a second, the roll's steps
// after its delay), none waits out the delay or ends the roll for nothing.
TEST_F(GameTimerTest, AtRestEveryFrameTheClockAsksForMovesADigit)
{
    CCommonGameTimer& clock = Running(65500);
    Run(2000); // past the first change, whose units do not roll
    int passes = 0;
    int moved = 0;
    for (const unsigned end = Ticks() + 3000; Ticks() < end;) {
        const unsigned now = Ticks();
        const unsigned due = clock.NextDueTime(now);
        ASSERT_NE(due, CastMember::kNeverDue) << "a counting clock is always due again";
        const std::vector<int> before = Frames(clock.Digits());
        Frame(due > now ? due - now : 16); // due now: the next display frame
        ++passes;
        moved += Frames(clock.Digits()) != before ? 1 : 0;
    }
    EXPECT_GE(passes, 3 * 7) << "a second's change and its six roll steps";
    EXPECT_EQ(moved, passes);
}

TEST_F(GameTimerTest, OnlyDigitsAboutToChangeRoll)
{
    CCommonGameTimer& clock = Running(60500);
    Run(1500); // 1:00 -> 0:59, which is about to become 0:58: the units roll
    const std::vector<int> rolled = Frames(clock.Digits());
    EXPECT_EQ((std::vector<int>{50, 50, 25}), std::vector<int>(rolled.begin(), rolled.begin() + 3));
    EXPECT_GT(rolled[3], 5);
    _clock.reset();
    CCommonGameTimer& second = Running(61500);
    Run(1300); // 1:01 -> 1:00, rolling towards 0:59
    const std::vector<int> frames = Frames(second.Digits());
    EXPECT_EQ(50, frames[0]);
    EXPECT_GT(frames[1], 45); // the minute's 1 rolls towards 0
    EXPECT_GT(frames[2], 50); // the tens' 0 roll through 51-54 towards 5
    EXPECT_LE(frames[2], 54);
    Save("clock_rolling_minute.png");
}

TEST_F(GameTimerTest, AToolTipHoldsTheClockAndResetsTheRoll)
{
    CCommonGameTimer& clock = Running(65500);
    Run(1500);
    EXPECT_FALSE(clock.currentText.empty());
    _host.toolTipUp = true;
    Frame(10);
    EXPECT_TRUE(clock.currentText.empty());
    EXPECT_TRUE(clock.previousText.empty());
    EXPECT_FALSE(clock.active);
    const int left = clock.GetTimeRemained();
    Run(1000);
    EXPECT_EQ(left, clock.GetTimeRemained());
    _host.toolTipUp = false;
    clock.resync = true;
    Run(1000);
    EXPECT_LT(clock.GetTimeRemained(), left);
}

// The digits the drums show while they roll: a digit rolls only towards its
// value of the next second, so the clock never shows a time it does not
// reach. After a tool-tip's reset and after a penalty the tens of 7:30 once
// rolled to 2 while the units stood: 7:20, a second before 7:29.
TEST_F(GameTimerTest, TheDrumsNeverShowATimeTheClockDoesNotReach)
{
    struct Case {
        const char* name;
        int base;
        bool toolTip;
        bool penalty;
    } cases[] = {
        {"counting", 451500, false, false},
        {"after a tool-tip", 451500, true, false},
        {"after a penalty", 481500, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        _clock.reset();
        CCommonGameTimer& clock = Running(c.base);
        Run(300);
        if (c.toolTip) {
            _host.toolTipUp = true;
            Run(2000);
            _host.toolTipUp = false;
            clock.resync = true;
        }
        if (c.penalty)
            clock.IncreaseElapsedTime(30);
        ASSERT_EQ(CCommonGameTimer::TimeText(clock.GetTimeRemained()), "0731");
        // Through 7:30 into 7:29, frame by frame: the whole digits shown
        // (a rolling drum shows none) are those of the time or those of the
        // next second, never some of each.
        for (int t = 0; t < 2500; t += 16) {
            Frame(16);
            const std::string now = CCommonGameTimer::TimeText(clock.GetTimeRemained());
            const std::string next = CCommonGameTimer::TimeText(clock.GetTimeRemained() - 1000);
            const std::vector<int> frames = Frames(clock.Digits());
            std::string shown;
            bool asNow = true;
            bool asNext = true;
            for (size_t i = 0; i < 4; ++i) {
                // Frame 0 lies between 0 and 9.
                const bool whole = frames[i] % 5 == 0 && frames[i] != 0;
                const char digit = whole ? static_cast<char>('0' + (50 - frames[i]) / 5) : '~';
                shown += digit;
                asNow = asNow && (!whole || digit == now[i]);
                asNext = asNext && (!whole || digit == next[i]);
            }
            EXPECT_TRUE(asNow || asNext) << "the drums show " << shown << " at " << now;
        }
    }
}

TEST_F(GameTimerTest, TheClockLeavesItsPoolAndSurvivesThePool)
{
    {
        CCommonGameTimer& clock = Running(65000);
        EXPECT_EQ(0, _time.FindTimer(&clock));
        Run(2000);
        EXPECT_EQ(2, _time.GetTotalGameTime());
        _clock.reset();
        EXPECT_EQ(0, _time.NumTimers());
        EXPECT_EQ(65000, _time.GetTime());
    }
    std::unique_ptr<CGameTime> pool(new CGameTime());
    pool->SetBaseTime(65000);
    _clock.reset(new CCommonGameTimer(&_host, pool.get()));
    _clock->Start();
    pool.reset();
    EXPECT_EQ(0, _clock->GetTimeRemained());
    Frame(10);
    EXPECT_EQ(1u, _host.timeUps.size());
}

TEST_F(GameTimerTest, DeletingTheClockLetsItsSpritesGo)
{
    CCommonGameTimer& clock = Running(65000);
    clock.IncreaseElapsedTime(30);
    const int listed = _scene.Size();
    EXPECT_EQ(1 + 4 + 4 + 1, listed);
    _clock.reset();
    Frame(0);
    EXPECT_EQ(0, _scene.Size());
}

} // namespace
