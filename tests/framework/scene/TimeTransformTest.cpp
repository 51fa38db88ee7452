// The easing curves: known values of the formula kinds, the fixed tables at
// chosen points, the multiplier in a table's tail, and the rules that every
// kind shares (t >= 1 unchanged, fractions below 1 % read as 1 %).

#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <vector>

#include "scene/TimeTransform.h"

namespace {

// One row of the value table below: the curve of `kind`, evaluated at fraction `t`, has to give
// `expected`. The fields are filled by position, so their order matters to each row.
struct KnownValue {
    int kind;
    double t;
    double expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// KnownValue. Without it a failing parameter would be printed as raw bytes.
inline void PrintTo(const KnownValue& c, std::ostream* os)
{
    *os << "kind " << c.kind << " at " << c.t << " -> " << c.expected;
}

class EasingKnownValues : public ::testing::TestWithParam<KnownValue> {};

TEST_P(EasingKnownValues, MatchesTheCurve)
{
    const KnownValue& c = GetParam();
    const TimeTransformCurve curve = TimeTransformCurve::ForKind(c.kind);
    // Many expected values are rounded to four decimals, hence the tolerance: kind 1 at 1 % fits
    // -log10(0.99) / 2 = 0.00218, listed as 0.0022.
    EXPECT_NEAR(curve.Value(c.t), c.expected, 1e-4) << "kind " << c.kind << " at t=" << c.t;
}

// Each row becomes a test of its own, numbered by its position, so a row inserted in the middle
// renumbers those after it.
INSTANTIATE_TEST_SUITE_P(
    Kinds, EasingKnownValues,
    ::testing::Values(KnownValue{0, 0.37, 0.37}, KnownValue{1, 0.0, 0.0022}, // below 1 % counts as 1 %
                      KnownValue{1, 0.5, 0.1505}, KnownValue{1, 0.9, 0.5}, KnownValue{1, 0.99, 1.0},
                      KnownValue{2, 0.0, 0.0}, KnownValue{2, 0.1, 0.5}, KnownValue{2, 0.5, 0.8495},
                      KnownValue{8, 0.3, 0.1549}, KnownValue{8, 0.6, 0.3979}, // the two pieces meet at 60 %
                      KnownValue{8, 0.8, 0.6990}, KnownValue{7, 0.5, 0.9866}, KnownValue{7, 0.95, 1.0207},
                      KnownValue{6, 0.54, 1.1}, KnownValue{6, 0.98, 1.02}, KnownValue{3, 0.39, 0.328789},
                      KnownValue{3, 0.61, 0.690106},
                      KnownValue{3, 0.50, 0.509448}, // the even middle: 0.328789 + 11/22 of the rise
                      KnownValue{4, 0.83, 1.1},      // the rattle starts with a jump past the target
                      KnownValue{5, 0.86, 0.9},
                      KnownValue{3, 0.395, 0.337}, // halfway between two entries interpolates
                      KnownValue{9, 0.42, 0.42})); // an unknown kind without a table is linear

TEST(Easing, EveryKindReturnsTUnchangedFromOneOn)
{
    for (int kind : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 1000}) {
        const TimeTransformCurve curve = TimeTransformCurve::ForKind(kind);
        // 1.0 itself belongs to the unchanged side, and values past it are passed through, not cut
        // to 1.
        for (double t : {1.0, 1.5, 7.0})
            EXPECT_EQ(curve.Value(t), t) << "kind " << kind;
    }
}

TEST(Easing, FormulaKindsRiseMonotonicallyWithinZeroToOne)
{
    for (int kind : {0, 1, 2, 8}) {
        double previous = -1.0;
        // The steps stop at 0.999, since from 1 on t comes back unchanged. Steps 0 to 10 all read
        // as 1 %, so equal neighbours must be allowed.
        for (int step = 0; step < 1000; ++step) {
            const double v = GetTimeTransformValue(step / 1000.0, kind, nullptr, 1.0, 100);
            EXPECT_GE(v, previous) << "kind " << kind << " step " << step;
            EXPECT_GE(v, 0.0);
            // The cap matters for kind 1: its listed values fit -log10(1 - t) / 2, which reaches 1
            // at 0.99 and would give 1.5 at 0.999.
            EXPECT_LE(v, 1.0);
            previous = v;
        }
    }
}

TEST(Easing, StartEndSlowRisesMonotonicallyAndEndsAtOne)
{
    double previous = -1.0;
    // A table has 101 entries, one for each whole percent from 0 to 100.
    for (int i = 0; i <= 100; ++i) {
        EXPECT_GE(startEndSlow[i], previous) << "entry " << i;
        previous = startEndSlow[i];
    }
    EXPECT_EQ(startEndSlow[100], 1.0);
}

TEST(Easing, TablesHoldTheirLandmarks)
{
    struct Landmark {
        const double* table;
        int index;
        double value;
    };
    // Two overshoot rows compare the table with itself: entry 83 repeats entry 80 and entry 99
    // repeats entry 54, so the way down takes 16 entries where the way up took 26.
    const Landmark landmarks[] = {
        {startEndSlow, 39, 0.328789},
        {startEndSlow, 61, 0.690106},
        {startEndSlow, 97, 0.991136},
        {startEndSlow, 98, 0.993613},
        {slowStartRattleEnd1, 82, 0.89794},
        {slowStartRattleEnd1, 84, 1.033333},
        {slowStartRattleEnd1, 100, 1.0},
        {slowStartRattleEnd3, 49, 0.849485},
        {slowStartRattleEnd3, 50, 1.0},
        {slowStartRattleEnd3, 70, 1.08},
        {overshoot, 1, 0.1},
        {overshoot, 8, 0.5},
        {overshoot, 53, 1.0},
        {overshoot, 82, 1.099329},
        {overshoot, 83, overshoot[80]},
        {overshoot, 99, overshoot[54]},
        {overshoot, 100, 1.0},
    };
    for (const Landmark& l : landmarks)
        EXPECT_NEAR(l.table[l.index], l.value, 1e-6) << "entry " << l.index;
    // With equal tables, kinds 4 and 5 differ just in their thresholds, 90 and 83, which shows
    // only when the multiplier is not 1.
    for (int i = 0; i <= 100; ++i)
        EXPECT_EQ(slowStartRattleEnd1[i], slowStartRattleEnd2[i]) << "entry " << i;
}

TEST(Easing, TableKindsEndExactlyOnTheTarget)
{
    for (int kind : {3, 4, 5, 6, 7}) {
        const TimeTransformCurve curve = TimeTransformCurve::ForKind(kind);
        // Just below 1 the value still comes from the table, nearly all of it from entry 100.
        EXPECT_NEAR(curve.Value(0.999999), 1.0, 1e-4) << "kind " << kind;
    }
}

TEST(Easing, ForKindPicksTableAndThreshold)
{
    struct Selection {
        int kind;
        const double* table;
        int threshold;
    };
    const Selection selections[] = {
        {0, nullptr, 100},
        {1, nullptr, 100},
        {2, nullptr, 100},
        {3, startEndSlow, 100},
        {4, slowStartRattleEnd1, 90},
        {5, slowStartRattleEnd2, 83},
        {6, slowStartRattleEnd3, 50},
        {7, overshoot, 90},
        {8, nullptr, 100},
        {42, nullptr, 100},
    };
    for (const Selection& s : selections) {
        const TimeTransformCurve curve = TimeTransformCurve::ForKind(s.kind, 0.25);
        // This compares addresses, not contents, so it tells slowStartRattleEnd1 from
        // slowStartRattleEnd2 although their entries are equal.
        EXPECT_EQ(curve.table, s.table) << "kind " << s.kind;
        EXPECT_EQ(curve.threshold, s.threshold) << "kind " << s.kind;
        EXPECT_EQ(curve.multiplier, 0.25);
    }
}

TEST(Easing, MultiplierScalesOnlyTheTailFromTheThreshold)
{
    // Overshoot, threshold 90: p + 1 >= 90 starts at 89 %.
    const TimeTransformCurve half = TimeTransformCurve::ForKind(kTimeTransformOvershoot, 0.5);
    const TimeTransformCurve full = TimeTransformCurve::ForKind(kTimeTransformOvershoot, 1.0);
    // The multiplier scales the distance from the target: 1 + 0.0207 * 0.5 is about 1.0103.
    EXPECT_NEAR(half.Value(0.95), 1.0103, 1e-4);
    EXPECT_NEAR(full.Value(0.95), 1.0207, 1e-4);
    // At 80 %, p + 1 is 81, short of 90, so the multiplier has no effect.
    EXPECT_DOUBLE_EQ(half.Value(0.80), full.Value(0.80));
    EXPECT_NEAR(half.Value(0.89), (full.Value(0.89) - 1.0) * 0.5 + 1.0, 1e-12);
    // A multiplier of 0 flattens the tail onto the target.
    EXPECT_DOUBLE_EQ(TimeTransformCurve::ForKind(kTimeTransformRattleEnd1, 0.0).Value(0.93), 1.0);
}

TEST(Easing, CallersTableIsInterpolatedAndNotClamped)
{
    std::vector<double> table(101);
    for (int i = 0; i <= 100; ++i)
        table[i] = 2.0 * i / 100.0; // runs to 2: nothing may clamp it
    const TimeTransformCurve curve = TimeTransformCurve::ForTable(table.data(), 1.0, 100);
    EXPECT_EQ(curve.kind, kTimeTransformTable);
    // Halfway between entry 50 (1.0) and entry 51 (1.02).
    EXPECT_NEAR(curve.Value(0.505), 1.01, 1e-9);
    EXPECT_NEAR(curve.Value(0.75), 1.5, 1e-9);
    EXPECT_NEAR(curve.Value(0.001), 0.02, 1e-9); // entry 0 is never read
}

TEST(Easing, NegativeAndNanFractionsStayInsideTheTables)
{
    for (int kind : {3, 4, 5, 6, 7}) {
        const TimeTransformCurve curve = TimeTransformCurve::ForKind(kind);
        EXPECT_NEAR(curve.Value(-3.0), curve.table[1], 1e-12) << "kind " << kind;
        // NaN fails every ordered comparison, so neither the t >= 1 rule nor a lower bound written
        // as a comparison catches it. It gives 0, not entry 1 as a negative fraction does.
        EXPECT_EQ(curve.Value(std::nan("")), 0.0);
    }
}

} // namespace
