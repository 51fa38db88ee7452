/*
 * Checks a 32-bit Mersenne Twister against fixed reference outputs and against std::mt19937, then
 * checks the ranges of the numbers drawn from it. The generators get fixed seeds or a fixed key
 * before they are drawn from, so a run repeats the same sequence and the counts and limits below
 * cannot vary by chance. Where two generators are compared, they are drawn in step, one draw each
 * per round.
 */
#include "foundation/TRandomMersenne.h"

#include <gtest/gtest.h>

#include <random>

// Reference outputs of MT19937: the published reference code's default seed
// and its init_by_array example.
TEST(TRandomMersenneReference, SeedByWordMatchesReferenceOutputs)
{
    TRandomMersenne mt;
    mt.RandomInit(5489u);
    const uint32_t first[] = {3499211612u, 581869302u, 3890346734u, 3586334585u, 545404204u};
    for (uint32_t want : first)
        EXPECT_EQ(mt.BRandom(), want);
    // Five outputs are already used, so i from 5 to 9998 discards 9994 more and the next draw is
    // number 10000.
    for (int i = 5; i < 9999; ++i)
        mt.BRandom();
    EXPECT_EQ(mt.BRandom(), 4123659995u); // the 10000th output

    // Any seed: the standard library's engine is the same generator.
    TRandomMersenne other(20080307u);
    std::mt19937 ref(20080307u);
    for (int i = 0; i < 2000; ++i)
        ASSERT_EQ(other.BRandom(), ref()) << "output " << i;
}

TEST(TRandomMersenneReference, SeedByArrayMatchesReferenceOutputs)
{
    const uint32_t key[] = {0x123, 0x234, 0x345, 0x456};
    TRandomMersenne mt;
    mt.RandomInitByArray(key, 4);
    const uint32_t first[] = {1067595299u, 955945823u, 477289528u, 4107218783u, 4228976476u};
    for (uint32_t want : first)
        EXPECT_EQ(mt.BRandom(), want);
    for (int i = 5; i < 999; ++i)
        mt.BRandom();
    EXPECT_EQ(mt.BRandom(), 3460025646u); // the 1000th output

    // A length of 0 leaves the state of RandomInit(19650218).
    TRandomMersenne empty;
    empty.RandomInitByArray(key, 0);
    TRandomMersenne plain(19650218u);
    EXPECT_EQ(empty.BRandom(), plain.BRandom());
}

TEST(TRandomMersenneRanges, RandomIsAUnitFractionOfBRandom)
{
    TRandomMersenne a(7u);
    TRandomMersenne b(7u);
    for (int i = 0; i < 100; ++i) {
        double r = a.Random();
        // Exact equality holds because a double stores any 32-bit integer exactly and dividing by
        // 2^32 changes only the exponent; the largest word, 4294967295, still lands below 1.
        EXPECT_EQ(r, double(b.BRandom()) / 4294967296.0);
        EXPECT_LT(r, 1.0);
        EXPECT_GE(r, 0.0);
    }
}

TEST(TRandomMersenneRanges, IRandomStaysInsideItsBounds)
{
    TRandomMersenne mt(1u);
    int seen[2] = {0, 0};
    for (int i = 0; i < 20000; ++i) {
        EXPECT_EQ(mt.IRandom(7, 7), 7u);
        uint32_t bit = mt.IRandom(0, 1);
        // This has to stop the test, because bit indexes seen on the next line.
        ASSERT_LE(bit, 1u);
        ++seen[bit];
        ASSERT_LE(mt.IRandom(0, 0x7FFFFFFFu), 0x7FFFFFFFu);
        uint32_t v = mt.IRandom(100, 110);
        ASSERT_GE(v, 100u);
        ASSERT_LE(v, 110u);
    }
    // Both halves come up about equally often.
    EXPECT_GT(seen[0], 9000);
    EXPECT_GT(seen[1], 9000);
    // Reversed bounds give this fixed value instead of a number between them.
    EXPECT_EQ(mt.IRandom(5, 3), 0x80000000u);
}

TEST(TRandomMersenneRanges, WholeRangeReachesTheTopHalf)
{
    TRandomMersenne mt(3u);
    bool high = false;
    for (int i = 0; i < 64 && !high; ++i)
        high = mt.IRandom(0, 0xFFFFFFFFu) >= 0x80000000u;
    EXPECT_TRUE(high);
}
