// The frame loop's pacing sleep and the wake that cuts it short: a wake
// before or during the sleep ends it (after its least part), a sleep with no
// wake runs its length, and a wake is used up by one sleep.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "scene/FrameWake.h"

namespace {

// The sleep under test is a real one, so these tests read the system clock;
// every bound on it is generous.
using Clock = std::chrono::steady_clock;

long MsSince(Clock::time_point start)
{
    return long(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

class FrameWakeTest : public ::testing::Test {
protected:
    void SetUp() override { FrameWake::Clear(); }
    void TearDown() override { FrameWake::Clear(); }
};

TEST_F(FrameWakeTest, WithoutAWakeTheSleepRunsItsLength)
{
    const Clock::time_point start = Clock::now();
    EXPECT_FALSE(FrameWake::Sleep(0, 60));
    EXPECT_GE(MsSince(start), 55);
}

TEST_F(FrameWakeTest, AWakeDuringTheSleepEndsIt)
{
    std::thread worker([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        FrameWake::Wake();
    });
    const Clock::time_point start = Clock::now();
    EXPECT_TRUE(FrameWake::Sleep(0, 20000));
    EXPECT_LT(MsSince(start), 10000) << "woken, not timed out";
    worker.join();
}

TEST_F(FrameWakeTest, AWakeBeforeTheSleepIsKeptForItButNotForTheOneAfter)
{
    // Several wakes before a sleep count as one.
    FrameWake::Wake();
    FrameWake::Wake();
    Clock::time_point start = Clock::now();
    EXPECT_TRUE(FrameWake::Sleep(0, 20000));
    EXPECT_LT(MsSince(start), 10000);
    start = Clock::now();
    EXPECT_FALSE(FrameWake::Sleep(0, 40));
    EXPECT_GE(MsSince(start), 35);
}

TEST_F(FrameWakeTest, AWokenSleepStillKeepsItsLeastPart)
{
    FrameWake::Wake();
    const Clock::time_point start = Clock::now();
    EXPECT_TRUE(FrameWake::Sleep(40, 20000));
    EXPECT_GE(MsSince(start), 35);
    EXPECT_LT(MsSince(start), 10000);
}

TEST_F(FrameWakeTest, ClearForgetsAnUnusedWake)
{
    FrameWake::Wake();
    FrameWake::Clear();
    EXPECT_FALSE(FrameWake::Sleep(0, 20));
}

} // namespace
