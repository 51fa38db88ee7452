#include "foundation/Random.h"

#include <cstdlib>

#include "foundation/TRandomMersenne.h"

namespace {

// The one twister of the process. Held in a function so that a caller during
// static initialisation finds it built.
TRandomMersenne& Twister()
{
    static TRandomMersenne twister;
    return twister;
}

} // namespace

void Random::SetSeed(unsigned seed)
{
    std::srand(seed);
}

int Random::Int(int a, int b)
{
    const int lo = a < b ? a : b;
    const int hi = a < b ? b : a;
    const double r = std::rand();
    const double span = double(hi) - double(lo) + 1.0;
    return int(double(lo) + double(static_cast<long long>(span * r / 2147483648.0)));
}

float Random::Float(float a, float b)
{
    const float lo = a < b ? a : b;
    const float hi = a < b ? b : a;
    const float unit = float(std::rand()) * (1.0f / 2147483648.0f);
    return float(double(lo) + double(unit) * ((double(hi) - double(lo)) + 0.000001));
}

unsigned Random::Int32(unsigned a, unsigned b)
{
    const unsigned lo = a < b ? a : b;
    const unsigned hi = a < b ? b : a;
    return Twister().IRandom(lo, hi);
}

void Random::SeedInt32(unsigned seed)
{
    Twister().RandomInit(seed);
}
