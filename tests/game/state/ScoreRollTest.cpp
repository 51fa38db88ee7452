// The score roll's steps: which slice a tick moves for the points pending
// under a step table, and the gate that lets one slice through per tick.

#include "state/ScoreRoll.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Checks how pending points are cut into slices and how a gate spaces those slices over ticks.
// Each step pairs a threshold with a slice: above 100 pending points 30 move, above 10 only 4, and
// otherwise all that is left. The gate keeps the last tick it saw and opens when asked about a
// different one.
const ScoreRollStep kTwoSteps[] = {{100, 30}, {10, 4}};
const ScoreRollTable kTwo = MakeScoreRollTable(kTwoSteps);
const ScoreRollTable kNone{nullptr, 0};

TEST(ScoreRollSliceTest, TheFirstStepThePendingPointsExceedGivesTheSlice)
{
    struct Case {
        const char* what;
        const ScoreRollTable* table;
        int pending;
        int slice;
    };
    const std::vector<Case> cases = {
        {"above the largest threshold", &kTwo, 101, 30},
        {"at a threshold takes the next step", &kTwo, 100, 4},
        {"between thresholds", &kTwo, 50, 4},
        {"at the last threshold, all that is left", &kTwo, 10, 10},
        {"below every threshold, all that is left", &kTwo, 3, 3},
        {"an empty table rolls everything at once", &kNone, 12345, 12345},
        {"nothing pending", &kTwo, 0, 0},
        {"a negative pending score rolls nothing", &kTwo, -40, 0},
        {"a negative pending score under an empty table", &kNone, -1, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScoreRollSlice(c.pending, *c.table), c.slice) << c.what;
}

// The slices until the pending points are gone, as the controller moves them.
std::vector<int> Roll(int pending, const ScoreRollTable& table)
{
    std::vector<int> slices;
    // The guard ends the loop after 1000 rounds, so a slice of 0 would fail the comparison instead
    // of hanging the test.
    for (int guard = 0; pending > 0 && guard < 1000; ++guard) {
        const int slice = ScoreRollSlice(pending, table);
        slices.push_back(slice);
        pending -= slice;
    }
    return slices;
}

TEST(ScoreRollSliceTest, ARollEndsOnExactlyThePointsThatWaited)
{
    // 150 and 120 exceed 100 and give 30 each. From 90, twenty slices of 4 lead to 10, which no
    // longer exceeds the last threshold and goes in one piece.
    std::vector<int> expected{30, 30};
    expected.insert(expected.end(), 20, 4); // 90 down to 10
    expected.push_back(10);
    EXPECT_EQ(Roll(150, kTwo), expected);
    EXPECT_EQ(Roll(11, kTwo), (std::vector<int>{4, 7}));
}

TEST(ScoreRollGateTest, OneSlicePerTickAndARestartWaitsForTheNextTick)
{
    ScoreRollGate gate;
    EXPECT_FALSE(gate.Due(0)) << "a fresh gate has seen tick 0";
    EXPECT_TRUE(gate.Due(1));
    EXPECT_FALSE(gate.Due(1)) << "the same tick again";
    EXPECT_TRUE(gate.Due(3)) << "ticks may be skipped";
    gate.Restart(7);
    EXPECT_FALSE(gate.Due(7)) << "points that came at tick 7 roll from tick 8";
    EXPECT_TRUE(gate.Due(8));
    // The gate compares for a difference, not for a later tick: 2 after 8 opens it.
    EXPECT_TRUE(gate.Due(2)) << "a clock that went back is another tick";
    EXPECT_EQ(gate.LastTick(), 2u);
}

} // namespace
