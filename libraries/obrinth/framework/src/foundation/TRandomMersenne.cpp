/*
 * A 32-bit Mersenne twister. Seeding fills the state array and marks it as used up, so the next
 * BRandom call first runs Generate to renew the whole array, then hands out one word per call
 * until it is used up again. Random scales such a word to a fraction, and IRandom scales that
 * fraction to an integer range, so each of them consumes exactly one word.
 */
#include "foundation/TRandomMersenne.h"

namespace {

constexpr int kN = TRandomMersenne::kStateSize;
constexpr int kM = 397;
constexpr uint32_t kMatrixA = 0x9908B0DFu;
constexpr uint32_t kUpperMask = 0x80000000u;
constexpr uint32_t kLowerMask = 0x7FFFFFFFu;

} // namespace

TRandomMersenne::TRandomMersenne()
{
    RandomInit(5489u);
}

TRandomMersenne::TRandomMersenne(uint32_t seed)
{
    RandomInit(seed);
}

void TRandomMersenne::RandomInit(uint32_t seed)
{
    _mt[0] = seed;
    for (int i = 1; i < kN; ++i)
        _mt[i] = 1812433253u * (_mt[i - 1] ^ (_mt[i - 1] >> 30)) + uint32_t(i);
    _index = kN;
}

void TRandomMersenne::RandomInitByArray(const uint32_t seeds[], int length)
{
    RandomInit(19650218u);
    if (length <= 0 || !seeds)
        return;
    int i = 1;
    int j = 0;
    // Runs for the longer of the two lengths, so every seed is mixed in and every word from 1 up
    // is reached.
    for (int k = (kN > length ? kN : length); k > 0; --k) {
        _mt[i] = (_mt[i] ^ ((_mt[i - 1] ^ (_mt[i - 1] >> 30)) * 1664525u)) + seeds[j] + uint32_t(j);
        ++i;
        ++j;
        if (i >= kN) {
            _mt[0] = _mt[kN - 1];
            i = 1;
        }
        if (j >= length)
            j = 0;
    }
    for (int k = kN - 1; k > 0; --k) {
        _mt[i] = (_mt[i] ^ ((_mt[i - 1] ^ (_mt[i - 1] >> 30)) * 1566083941u)) - uint32_t(i);
        ++i;
        if (i >= kN) {
            _mt[0] = _mt[kN - 1];
            i = 1;
        }
    }
    // Guarantees a state that is not all zero, from which the generator could produce nothing but
    // zeros.
    _mt[0] = 0x80000000u;
    _index = kN;
}

void TRandomMersenne::Generate()
{
    // The array is renewed in place, so the ascending order matters: later words are built from
    // words already renewed in this pass.
    for (int k = 0; k < kN; ++k) {
        uint32_t next = _mt[(k + 1) % kN];
        uint32_t y = (_mt[k] & kUpperMask) | (next & kLowerMask);
        _mt[k] = _mt[(k + kM) % kN] ^ (y >> 1) ^ ((next & 1u) ? kMatrixA : 0u);
    }
    _index = 0;
}

uint32_t TRandomMersenne::BRandom()
{
    if (_index >= kN)
        Generate();
    uint32_t y = _mt[_index++];
    // These shifts scramble only the returned copy; the stored state stays as Generate left it.
    y ^= y >> 11;
    y ^= (y << 7) & 0x9D2C5680u;
    y ^= (y << 15) & 0xEFC60000u;
    y ^= y >> 18;
    return y;
}

double TRandomMersenne::Random()
{
    return double(BRandom()) * (1.0 / 4294967296.0);
}

uint32_t TRandomMersenne::IRandom(uint32_t min, uint32_t max)
{
    if (max < min)
        return 0x80000000u;
    // The span of the whole 32-bit range does not fit 32 bits; a 64-bit span
    // keeps every value reachable there too.
    uint64_t span = uint64_t(max) - min + 1;
    // Random stays below 1, so for 10 to 13 the span is 4 and a fraction of 0.5 gives 10 + 2 = 12.
    uint64_t candidate = uint64_t(min) + uint64_t(Random() * double(span));
    if (candidate > max)
        return max;
    return uint32_t(candidate);
}
