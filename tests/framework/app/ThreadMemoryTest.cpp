// Worker threads and memory: what the workers freed goes back to the system
// once the last of them has ended, so that loading a screen's pictures does
// not leave the process holding their decoders' buffers. A program of its
// own, so that no other test's threads are running meanwhile.

#include <gtest/gtest.h>

#include <SDL.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <vector>

#include "ResidentMemory.h"
#include "HeadlessEnvironment.h"
#include "TestSupport.h"
#include "app/Thread.h"

namespace {

// SDL's dummy drivers and a user folder of the program's own, for every test.
::testing::Environment* const kHeadless =
    ::testing::AddGlobalTestEnvironment(new testsupport::HeadlessEnvironment());

using residentmemory::ResidentKb;

const size_t kBlock = 64 * 1024;
const int kBlocks = 128;

// A body that fills blocks below the size the allocator maps on its own,
// keeps the last one (so that the others cannot leave from the end of the
// pool when freed), frees the rest and then waits to be let go.
class FreeingThread : public Thread {
public:
    ~FreeingThread() override
    {
        ClearRunning();
        WaitForThread();
        std::free(kept);
    }

    void Join() { WaitForThread(); }

    int OnExecute() override
    {
        std::vector<char*> blocks;
        for (int i = 0; i <= kBlocks; ++i) {
            char* block = static_cast<char*>(std::malloc(kBlock));
            if (!block)
                return -1;
            std::memset(block, 3, kBlock);
            blocks.push_back(block);
        }
        kept = blocks.back();
        blocks.pop_back();
        // Reading the blocks back keeps the compiler from dropping the writes.
        long sum = 0;
        for (char* block : blocks)
            for (size_t at = 0; at < kBlock; at += 4096)
                sum += block[at];
        for (char* block : blocks)
            std::free(block);
        freed.store(true);
        while (!letGo.load())
            SDL_Delay(1);
        return sum == 3L * kBlocks * long(kBlock / 4096) ? 0 : -1;
    }

    std::atomic<bool> freed{false};
    std::atomic<bool> letGo{false};
    char* kept = nullptr; // owned; freed by the destructor
};

template <typename Condition> bool WaitFor(Condition condition)
{
    for (int i = 0; i < 5000; ++i) {
        if (condition())
            return true;
        SDL_Delay(1);
    }
    return condition();
}

TEST(ThreadMemory, WhatWorkersFreedLeavesWhenTheLastEnds)
{
    if (!residentmemory::SystemAllocator())
        GTEST_SKIP() << "the allocator in use keeps no pools";
    ASSERT_EQ(0, SDL_Init(SDL_INIT_TIMER | SDL_INIT_NOPARACHUTE)) << SDL_GetError();
    {
        FreeingThread first;
        FreeingThread second;
        first.Start();
        second.Start();
        ASSERT_TRUE(WaitFor([&] { return first.freed.load() && second.freed.load(); }));
        const long before = ResidentKb();

        first.letGo.store(true);
        second.letGo.store(true);
        first.Join();
        second.Join();

        EXPECT_EQ(first.GetReturnValue(), 0);
        EXPECT_EQ(second.GetReturnValue(), 0);
        const long freedKb = 2L * kBlocks * long(kBlock / 1024);
        EXPECT_LT(ResidentKb(), before - freedKb / 2);
        EXPECT_EQ(first.kept[kBlock - 1], 3);
        EXPECT_EQ(second.kept[kBlock - 1], 3);
    }
    SDL_Quit();
}

} // namespace
