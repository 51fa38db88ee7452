// The framework's random helpers. Configuration ranges draw from the runtime
// library's generator (seeded by the game from the time); player ids and the
// session id draw from the one Mersenne twister of the process.
#include "app/Framework.h"

#include <cstdlib>

#include "foundation/TRandomMersenne.h"

Framework* Framework::_theApp = nullptr;

namespace {

// The one twister of the process; reseeded by the framework object. Held in a
// function so that a caller during static initialisation finds it built.
TRandomMersenne& Twister() {
    static TRandomMersenne twister;
    return twister;
}

} // namespace

void Framework::SetSeed(unsigned seed) {
    std::srand(seed);
}

int Framework::RandInt(int a, int b) {
    int lo = a < b ? a : b;
    int hi = a < b ? b : a;
    double r = std::rand();
    double span = double(hi) - double(lo) + 1.0;
    return int(double(lo) + double((long long)(span * r / 2147483648.0)));
}

float Framework::RandFloat(float a, float b) {
    float lo = a < b ? a : b;
    float hi = a < b ? b : a;
    float unit = float(std::rand()) * (1.0f / 2147483648.0f);
    return float(double(lo) + double(unit) * ((double(hi) - double(lo)) + 0.000001));
}

unsigned Framework::RandInt32(unsigned a, unsigned b) {
    unsigned lo = a < b ? a : b;
    unsigned hi = a < b ? b : a;
    return Twister().IRandom(lo, hi);
}

void Framework::SeedRandom32(unsigned seed) {
    Twister().RandomInit(seed);
}
