#pragma once
// The Mersenne twister MT19937 with the two seeding procedures of its
// reference code. A fresh generator carries the reference default seed 5489,
// so an unseeded generator never reads uninitialised state; the framework
// reseeds its one instance from the clock.

#include <cstdint>

class TRandomMersenne {
public:
    TRandomMersenne();
    explicit TRandomMersenne(uint32_t seed);
    virtual ~TRandomMersenne() = default;

    void RandomInit(uint32_t seed);
    void RandomInitByArray(const uint32_t seeds[], int length);
    // The next 32-bit output.
    uint32_t BRandom();
    // [0, 1) with 32 random bits.
    double Random();
    // An integer in [min, max]; 0x80000000 when max < min.
    uint32_t IRandom(uint32_t min, uint32_t max);

    static constexpr int kStateSize = 624;

private:
    void Generate();

    uint32_t _mt[kStateSize];
    int _index = kStateSize; // next word to hand out; kStateSize: regenerate first
};
