#pragma once
// The process's random draws, below every layer that needs one. Int and Float
// draw from the runtime library's generator, which SetSeed seeds (the game
// seeds it from the clock, tests from a constant); Int32 draws from the one
// Mersenne twister of the process, which SeedInt32 reseeds. Bounds may come in
// either order and are inclusive (Float: from the smaller up to just above the
// larger). Framework::RandInt and its siblings forward here.
class Random {
public:
    static void SetSeed(unsigned seed);
    static int Int(int a, int b);
    static float Float(float a, float b);
    static unsigned Int32(unsigned a, unsigned b);
    static void SeedInt32(unsigned seed);
};
