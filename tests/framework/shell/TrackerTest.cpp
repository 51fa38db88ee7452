// The usage tracker's pause accounting: a pause's start is stored when it
// begins, and its length is added to the level's total when it ends.

#include <gtest/gtest.h>

#include <SDL.h>

#include "shell/Tracker.h"

TEST(TrackerTest, PauseAccountingAddsEachPauseAndIgnoresUnmatchedEnds)
{
    Uint32 now = 100;
    Tracker::SetSecondsSource([&now] { return now; });
    Tracker tracker;
    EXPECT_FALSE(tracker.TrackerLevelPaused(false)); // an end without a start
    EXPECT_EQ(tracker.GetLevelPausedTotal(), 0u);
    EXPECT_TRUE(tracker.TrackerLevelPaused(true));
    now = 107;
    EXPECT_FALSE(tracker.TrackerLevelPaused(true)); // already paused: start kept
    now = 110;
    EXPECT_TRUE(tracker.TrackerLevelPaused(false));
    EXPECT_EQ(tracker.GetLevelPausedTotal(), 10u);
    tracker.TrackerLevelPaused(true);
    now = 113;
    tracker.TrackerLevelPaused(false);
    EXPECT_EQ(tracker.GetLevelPausedTotal(), 13u);
    Tracker::SetSecondsSource(nullptr);
}
