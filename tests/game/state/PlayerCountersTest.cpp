// The player's counters: the one sum of points and who is told of it, as
// the counters are copied for the save file and the level-end dialogs and
// handed back.

#include "state/PlayerCounters.h"

#include <gtest/gtest.h>

namespace {

TEST(PlayerCountersTest, TheSumTellsTheWatchOfTheCountersItWasSetOnOnly)
{
    PlayerCounters live;
    int told = 0;
    live.scoreWatch.Set([&told] { ++told; });
    live.AddScore(40);
    EXPECT_EQ(told, 1);
    EXPECT_EQ(live.score, 40);
    EXPECT_EQ(live.levelScore, 40);

    PlayerCounters snapshot = live;
    snapshot.AddScore(5);
    EXPECT_EQ(told, 1) << "a snapshot's sum tells no one";

    // A snapshot handed back, even one made afresh, keeps the live watch.
    PlayerCounters fresh;
    fresh.score = 7;
    live = fresh;
    EXPECT_EQ(live.score, 7);
    live.AddScore(-7);
    EXPECT_EQ(told, 2);
    EXPECT_EQ(live.score, 0);
}

TEST(PlayerCountersTest, ANewGameStartsFromTheSameValuesWhateverCameBefore)
{
    PlayerCounters counters;
    counters.score = counters.levelScore = counters.pendingScore = 900;
    counters.numJewels = counters.numCoins = counters.zovorBoardLevel = 3;
    counters.skippedMiniGame = true;
    counters.StartNewGame();
    EXPECT_EQ(counters.score + counters.levelScore + counters.pendingScore, 0);
    EXPECT_EQ(counters.numJewels + counters.numCoins + counters.zovorBoardLevel, 0);
    EXPECT_FALSE(counters.skippedMiniGame);
    EXPECT_EQ(counters.intuitionLevel, 2);
    EXPECT_EQ(counters.numSpecials, 1);
    EXPECT_EQ(counters.journalStudyLevel, 1);
    EXPECT_EQ(counters.intuitionMax, 10);
    EXPECT_EQ(counters.zovorBoardMax, 5);
}

} // namespace
