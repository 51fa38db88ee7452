/*
 * Turns the elapsed fraction of a timed change into eased progress: by formula for kinds 1, 2 and
 * 8, by interpolating a 101-point table for the table kinds. A TimeTransformCurve bundles kind,
 * table, multiplier and threshold; ForKind or ForTable fills it once, and Value hands those fields
 * to GetTimeTransformValue, which does the computing. The multiplier matters only on the table
 * path, where it scales how far the progress strays from 1 near the end. Curves point to their
 * table, so copies share it.
 */
#include "scene/TimeTransform.h"

#include <algorithm>
#include <cmath>

// Every value is stored rounded to six decimal places; the formulas they come
// from are noted above each table (E(x) = (2 - log10(100 - x)) / 2,
// L(x) = log10(x) / 2).

// Slow start, even middle, slow end: entries 0..39 are E(2i), 39..61 rise
// evenly, 61..97 are L(2(i - 49)).
const double startEndSlow[101] = {
    0.000000, 0.004387, 0.008864, 0.013436, 0.018106, 0.022879, 0.027759, 0.032751, 0.037860, 0.043093,
    0.048455, 0.053953, 0.059593, 0.065384, 0.071334, 0.077451, 0.083746, 0.090228, 0.096910, 0.103804,
    0.110924, 0.118286, 0.125906, 0.133803, 0.141998, 0.150515, 0.159379, 0.168621, 0.178274, 0.188375,
    0.198970, 0.210108, 0.221849, 0.234261, 0.247425, 0.261439, 0.276421, 0.292513, 0.309894, 0.328789,
    0.345212, 0.361636, 0.378059, 0.394483, 0.410907, 0.427330, 0.443754, 0.460177, 0.476600, 0.493024,
    0.509448, 0.525871, 0.542295, 0.558718, 0.575141, 0.591565, 0.607989, 0.624412, 0.640836, 0.657259,
    0.673682, 0.690106, 0.707487, 0.723579, 0.738561, 0.752575, 0.765739, 0.778151, 0.789892, 0.801030,
    0.811625, 0.821726, 0.831379, 0.840621, 0.849485, 0.858002, 0.866197, 0.874094, 0.881714, 0.889076,
    0.896196, 0.903090, 0.909772, 0.916254, 0.922549, 0.928666, 0.934616, 0.940407, 0.946047, 0.951545,
    0.956907, 0.962140, 0.967249, 0.972241, 0.977121, 0.981894, 0.986564, 0.991136, 0.993613, 0.997613,
    1.000000};

// Slow start, then a rattle around the target (kind 4): entries 0..82 are
// E(1.2i).
const double slowStartRattleEnd1[101] = {
    0.000000, 0.002622, 0.005275, 0.007961, 0.010682, 0.013436, 0.016226, 0.019052, 0.021916, 0.024818,
    0.027759, 0.030740, 0.033763, 0.036829, 0.039938, 0.043093, 0.046294, 0.049543, 0.052842, 0.056191,
    0.059593, 0.063049, 0.066561, 0.070131, 0.073760, 0.077451, 0.081206, 0.085027, 0.088916, 0.092876,
    0.096910, 0.101020, 0.105210, 0.109482, 0.113839, 0.118286, 0.122826, 0.127463, 0.132201, 0.137044,
    0.141998, 0.147068, 0.152259, 0.157577, 0.163029, 0.168621, 0.174361, 0.180257, 0.186317, 0.192551,
    0.198970, 0.205584, 0.212406, 0.219449, 0.226729, 0.234261, 0.242063, 0.250156, 0.258563, 0.267309,
    0.276421, 0.285933, 0.295880, 0.306305, 0.317256, 0.328789, 0.340968, 0.353872, 0.367591, 0.382236,
    0.397940, 0.414869, 0.433231, 0.453289, 0.475391, 0.500000, 0.527759, 0.559593, 0.596910, 0.641998,
    0.698970, 0.776421, 0.897940, 1.100000, 1.033333, 0.966667, 0.900000, 0.960000, 1.010000, 1.060000,
    1.020000, 0.980000, 0.940000, 0.970000, 1.000000, 1.030000, 1.010000, 0.990000, 0.970000, 0.985000,
    1.000000};

// Slow start, then a rattle around the target (kind 5): the values of kind 4,
// reached under their own name so that the two kinds can be tuned apart.
const double (&slowStartRattleEnd2)[101] = slowStartRattleEnd1;

// Slow start to the target at half time (entries 0..49 are E(2i)), then a
// long shrinking rattle.
const double slowStartRattleEnd3[101] = {
    0.000000, 0.004387, 0.008864, 0.013436, 0.018106, 0.022879, 0.027759, 0.032751, 0.037860, 0.043093,
    0.048455, 0.053953, 0.059593, 0.065384, 0.071334, 0.077451, 0.083746, 0.090228, 0.096910, 0.103804,
    0.110924, 0.118286, 0.125906, 0.133803, 0.141998, 0.150515, 0.159379, 0.168621, 0.178274, 0.188375,
    0.198970, 0.210108, 0.221849, 0.234261, 0.247425, 0.261439, 0.276421, 0.292513, 0.309894, 0.328789,
    0.349485, 0.372364, 0.397940, 0.426936, 0.460409, 0.500000, 0.548455, 0.610924, 0.698970, 0.849485,
    1.000000, 1.025000, 1.050000, 1.075000, 1.100000, 1.075000, 1.050000, 1.025000, 1.000000, 0.975000,
    0.950000, 0.925000, 0.900000, 0.925000, 0.950000, 0.975000, 1.000000, 1.020000, 1.040000, 1.060000,
    1.080000, 1.060000, 1.040000, 1.020000, 1.000000, 0.980000, 0.960000, 0.940000, 0.920000, 0.940000,
    0.960000, 0.980000, 1.000000, 1.015000, 1.030000, 1.045000, 1.060000, 1.045000, 1.030000, 1.015000,
    1.000000, 0.985000, 0.970000, 0.955000, 0.970000, 0.985000, 1.000000, 1.010000, 1.020000, 1.010000,
    1.000000};

// Past the target to about 1.1, then back to settle on it: entries 2..8 are
// L(1.25i), 8..82 are L(2i - 6), 83..99 walk back down entries 80..54.
const double overshoot[101] = {
    0.000000, 0.100000, 0.198970, 0.287016, 0.349485, 0.397940, 0.437531, 0.471004, 0.500000, 0.539591,
    0.573064, 0.602060, 0.627636, 0.650515, 0.671211, 0.690106, 0.707487, 0.723579, 0.738561, 0.752575,
    0.765739, 0.778151, 0.789892, 0.801030, 0.811625, 0.821726, 0.831379, 0.840621, 0.849485, 0.858002,
    0.866197, 0.874094, 0.881714, 0.889076, 0.896196, 0.903090, 0.909772, 0.916254, 0.922549, 0.928666,
    0.934616, 0.940407, 0.946047, 0.951545, 0.956907, 0.962140, 0.967249, 0.972241, 0.977121, 0.981894,
    0.986564, 0.991136, 0.995613, 1.000000, 1.004300, 1.008517, 1.012653, 1.016712, 1.020696, 1.024609,
    1.028452, 1.032229, 1.035941, 1.039591, 1.043180, 1.046711, 1.050185, 1.053605, 1.056972, 1.060287,
    1.063552, 1.066769, 1.069940, 1.073064, 1.076144, 1.079181, 1.082176, 1.085131, 1.088046, 1.090922,
    1.093760, 1.096562, 1.099329, 1.093760, 1.088046, 1.082176, 1.076144, 1.069940, 1.063552, 1.056972,
    1.050185, 1.043180, 1.035941, 1.028452, 1.024609, 1.020696, 1.016712, 1.012653, 1.008517, 1.004300,
    1.000000};

namespace {

// The logarithmic kinds need this because their formula runs past 1 just before the end: kind 1 at
// 99.5 % gives (2 - log10(0.5)) / 2 = 1.15, which becomes 1.
double Clamp01(double v)
{
    return std::min(1.0, std::max(0.0, v));
}

} // namespace

// GetTimeTransformValue picks no table itself, so a new table kind needs a case here; without one
// it keeps the null table and runs linearly.
TimeTransformCurve TimeTransformCurve::ForKind(int kind, double multiplier)
{
    TimeTransformCurve curve;
    curve.kind = kind;
    curve.multiplier = multiplier;
    switch (kind) {
    case kTimeTransformStartEndSlow:
        curve.table = startEndSlow;
        curve.threshold = 100;
        break;
    case kTimeTransformRattleEnd1:
        curve.table = slowStartRattleEnd1;
        curve.threshold = 90;
        break;
    case kTimeTransformRattleEnd2:
        curve.table = slowStartRattleEnd2;
        // Kinds 4 and 5 share their numbers, so the threshold sets them apart. With 83 the
        // multiplier reaches the first peak, 1.1 at 83 %, and a multiplier of 2 raises it to 1.2;
        // kind 4 leaves that peak alone.
        curve.threshold = 83;
        break;
    case kTimeTransformRattleEnd3:
        curve.table = slowStartRattleEnd3;
        curve.threshold = 50;
        break;
    case kTimeTransformOvershoot:
        curve.table = overshoot;
        curve.threshold = 90;
        break;
    default:
        break;
    }
    return curve;
}

// The kind set here has no formula, so the value comes from the table, or is linear if the table
// is null. A threshold of 101 or more never applies the multiplier; 2 or less applies it for the
// whole run.
TimeTransformCurve TimeTransformCurve::ForTable(const double* table, double multiplier, int threshold)
{
    TimeTransformCurve curve;
    curve.kind = kTimeTransformTable;
    curve.table = table;
    curve.multiplier = multiplier;
    curve.threshold = threshold;
    return curve;
}

double TimeTransformCurve::Value(double t) const
{
    return GetTimeTransformValue(t, kind, table, multiplier, threshold);
}

double GetTimeTransformValue(double t, int kind, const double* table, double multiplier, int threshold)
{
    // NaN fails every comparison below; treat it as no progress rather than
    // letting it index a table.
    if (std::isnan(t))
        return 0.0;
    // A fraction beyond 1 is passed on as it is, so a caller that must stop at the target has to
    // limit it. This return also keeps p below 100, so log10(100 - p) gets a positive number.
    if (kind == kTimeTransformLinear || t >= 1.0)
        return t;

    // The lower limit keeps log10(p) from going below 0 in kind 2. It also means that entry 0 of a
    // table is not read: t = 0 with kind 3 gives entry 1, 0.004387.
    const double p = std::max(1.0, 100.0 * t);

    switch (kind) {
    case kTimeTransformLogSlowStart:
        // Half time gives (2 - log10(50)) / 2 = 0.1505 and 90 % gives 0.5; from 99 % on the result
        // is held at 1.
        return Clamp01((2.0 - std::log10(100.0 - p)) / 2.0);
    case kTimeTransformLogThenLinear: {
        double v;
        if (p <= 60.0) {
            v = 2.0 - std::log10(100.0 - p);
        } else {
            // f is what the logarithm reaches at 60 %, 0.39794, so the line joins it without a
            // jump. At 80 % the result is 0.39794 + 0.60206 * 20 / 40 = 0.69897.
            const double f = 2.0 - std::log10(40.0);
            v = f + (1.0 - f) * (p - 60.0) / 40.0;
        }
        return Clamp01(v);
    }
    case kTimeTransformLogSlowEnd:
        // Half the way is already covered at p = 10, since log10(10) / 2 = 0.5.
        return Clamp01(std::log10(p) / 2.0);
    default:
        break;
    }

    if (table == nullptr)
        return t;
    const int i = static_cast<int>(p);
    // Entry i + 1 is read below, so i must not pass 99.
    if (i > 99)
        return table[100];
    // Kind 3 at t = 0.505 has p = 50.5 and i = 50, which gives 0.509448 + 0.016423 * 0.5 =
    // 0.51766.
    double v = table[i] + (table[i + 1] - table[i]) * (p - i);
    // The + 1 starts the scaling one per cent early: threshold 90 applies from p = 89. Kind 7 with
    // multiplier 2 at 90 % turns 1.050185 into 1.10037, while multiplier 0 pins the rest to 1.
    if (p + 1.0 >= threshold)
        v = (v - 1.0) * multiplier + 1.0;
    return v;
}
