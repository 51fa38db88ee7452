// The game clock on a controllable tick source: pause and resume, and
// test-slow mode where every reading sleeps and advances by exactly 1 ms.

#include <gtest/gtest.h>

#include <ostream>

#include <vector>

#include "FakeClock.h"
#include "scene/GameTime.h"

namespace {

// Puts the clock on fake ticks and a recording sleeper for one test.
class GameTimeTest : public ::testing::Test {
protected:
    // The slow factor is shared by every clock, so it is cleared on both sides of a test. A factor
    // left over from one test would make the clocks of the next one sleep and count readings.
    void SetUp() override { GameTime::SetTestSlow(0); }
    void TearDown() override { GameTime::SetTestSlow(0); }

    testsupport::ScopedFakeClock _clock{0, 0, false};
    testsupport::ScopedRecordedSleeps _recorded;
    // Both members are references, so a test moves time by assigning to ticks and sees new sleeps
    // in the list as they are recorded.
    Uint32& ticks = testsupport::GameTicks();
    const std::vector<uint32_t>& sleeps = _recorded.sleeps;
};

TEST_F(GameTimeTest, NewClockReadsTheTickCount)
{
    ticks = 5000;
    GameTime clock(0);
    EXPECT_FALSE(clock.Stopped());
    EXPECT_EQ(clock.Time(), 5000u);
    ticks = 5016;
    EXPECT_EQ(clock.Time(), 5016u);
    EXPECT_TRUE(sleeps.empty());
}

TEST_F(GameTimeTest, StoppedClockStandsStillAndResumesWhereItStopped)
{
    ticks = 1000;
    GameTime clock(0);
    clock.Stop();
    EXPECT_TRUE(clock.Stopped());
    ticks = 4000;
    EXPECT_EQ(clock.Time(), 1000u);
    EXPECT_EQ(clock.Time(), 1000u);
    clock.Start();
    EXPECT_EQ(clock.Time(), 1000u) << "the pause is not counted";
    ticks = 4020;
    // Resuming at tick 4000 gives back the 1000 held at the stop, and the 20 ticks since then are
    // added: 1020.
    EXPECT_EQ(clock.Time(), 1020u);
}

TEST_F(GameTimeTest, StartThenStopAddsTheRunningTime)
{
    ticks = 100;
    GameTime clock(0);
    clock.Stop();
    const uint32_t before = clock.Time();
    ticks = 500;
    clock.Start();
    ticks = 520;
    clock.Stop();
    ticks = 9999;
    // Only the stretch from 500 to 520 counts. The 400 ticks before the start and everything after
    // the second stop are left out.
    EXPECT_EQ(clock.Time(), before + 20);
}

TEST_F(GameTimeTest, RepeatedStartsAndStopsAreIgnored)
{
    ticks = 100;
    GameTime clock(0);
    clock.Stop();
    ticks = 200;
    clock.Stop(); // already stopped: must not add the 100 ms again
    EXPECT_EQ(clock.Time(), 100u);
    clock.Start();
    ticks = 300;
    clock.Start(); // already running: must not restart the measure
    // 100 held from the first stop plus 300 - 200 since the start. Had the second start begun a
    // new measure at 300, this would read 100.
    EXPECT_EQ(clock.Time(), 200u);
}

TEST_F(GameTimeTest, ConstructorSetsTheSharedTestSlowFactor)
{
    GameTime first(3);
    EXPECT_EQ(GameTime::GetTestSlow(), 3);
    GameTime second(0);
    EXPECT_EQ(GameTime::GetTestSlow(), 0) << "every clock overwrites the shared factor";
}

struct SlowCase {
    int factor;
    uint32_t expectedSleep;
};

inline void PrintTo(const SlowCase& c, std::ostream* os)
{
    *os << "factor " << c.factor << ", sleep " << c.expectedSleep;
}

class GameTimeSlow : public GameTimeTest, public ::testing::WithParamInterface<SlowCase> {};

TEST_P(GameTimeSlow, EveryReadingSleepsAndAdvancesAllClocksByOne)
{
    ticks = 7000;
    GameTime a(0);
    GameTime b(0);
    GameTime::SetTestSlow(GetParam().factor);
    const uint32_t first = a.Time();
    ticks = 9000; // real time passing does not matter
    // Clock b has not been read before, yet it is one ahead of a's reading: in slow mode the count
    // that advances belongs to all clocks together.
    EXPECT_EQ(b.Time(), first + 1);
    EXPECT_EQ(a.Time(), first + 2);
    // One sleep for each of the three readings, whichever clock was read.
    EXPECT_EQ(sleeps, std::vector<uint32_t>(3, GetParam().expectedSleep));
}

// The expected sleeps fit 10 * (factor - 1) + 1, so factor 3 gives 21 and factor 10 gives 91.
INSTANTIATE_TEST_SUITE_P(Factors, GameTimeSlow,
                         ::testing::Values(SlowCase{1, 1}, SlowCase{3, 21}, SlowCase{10, 91}));

TEST_F(GameTimeTest, PauseInTestSlowModeDoesNotJump)
{
    ticks = 50000;
    GameTime clock(0);
    GameTime::SetTestSlow(1);
    const uint32_t before = clock.Time();
    clock.Stop();
    ticks = 90000;
    // A stopped clock does not advance by being read, even in slow mode.
    EXPECT_EQ(clock.Time(), before);
    clock.Start();
    const uint32_t after = clock.Time();
    EXPECT_GE(after, before);
    // The bound is a small range, not an exact value. What matters is that the 40000 ticks passed
    // during the stop do not show up.
    EXPECT_LE(after, before + 2) << "a resumed slow clock goes on from where it stood";
}

TEST_F(GameTimeTest, NegativeFactorNeverSleeps)
{
    GameTime clock(-4);
    // The constructor has already stored -4 as the shared factor. The reading is made only for its
    // possible sleep, so its value is dropped.
    clock.Time();
    EXPECT_TRUE(sleeps.empty());
}

} // namespace
