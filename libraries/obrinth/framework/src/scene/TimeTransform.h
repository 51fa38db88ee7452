#pragma once
// Easing of timed changes: maps the elapsed fraction of a move, scale,
// rotation or screen transition to the fraction of the way covered. The kind
// numbers are named by animation scripts and must not change. Everything here
// is pure: no state is read or written, so any thread may call it.

// The easing kinds. Any number not listed follows a caller's table (the
// framework passes kTimeTransformTable), and is linear without one.
enum TimeTransform : int {
    kTimeTransformLinear = 0,
    kTimeTransformLogSlowStart = 1,  // logarithmic, slow start, fast end
    kTimeTransformLogSlowEnd = 2,    // logarithmic, fast start, slow end
    kTimeTransformStartEndSlow = 3,  // table startEndSlow
    kTimeTransformRattleEnd1 = 4,    // table slowStartRattleEnd1, threshold 90
    kTimeTransformRattleEnd2 = 5,    // table slowStartRattleEnd2, threshold 83
    kTimeTransformRattleEnd3 = 6,    // table slowStartRattleEnd3, threshold 50
    kTimeTransformOvershoot = 7,     // table overshoot, threshold 90
    kTimeTransformLogThenLinear = 8, // twice kind 1 up to 60 %, then a line to 1
    kTimeTransformTable = 1000       // a table supplied by the caller
};

// The fixed 101-point tables: entry i is the progress at i per cent.
extern const double startEndSlow[101];
extern const double slowStartRattleEnd1[101];
extern const double (&slowStartRattleEnd2)[101];
extern const double slowStartRattleEnd3[101];
extern const double overshoot[101];

// The easing of one timed change. ForKind fills it the way a change started
// with a kind number is filled (kinds 3 to 7 get their table and threshold,
// every other kind none and threshold 100); ForTable the way a change started
// with a caller's table is.
struct TimeTransformCurve {
    int kind = kTimeTransformLinear;
    const double* table = nullptr; // not owned; 101 entries, outlives the change
    double multiplier = 1.0;
    int threshold = 100;

    static TimeTransformCurve ForKind(int kind, double multiplier = 1.0);
    static TimeTransformCurve ForTable(const double* table, double multiplier, int threshold);

    double Value(double t) const;
};

// The eased progress at the elapsed fraction t. t >= 1 and kind 0 return t
// unchanged; fractions below 0.01 count as 1 %. Table kinds are not clamped:
// their values go past 1 around the target, and the multiplier scales that
// deviation from 1 from the threshold percentage on.
double GetTimeTransformValue(double t, int kind, const double* table, double multiplier, int threshold);
