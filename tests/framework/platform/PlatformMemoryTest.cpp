// The allocator set-up: loading threads share a bounded number of pools, and
// memory freed by a screen goes back to the system when asked. This program
// is apart from the other platform tests so that no earlier test has made
// pools or moved the allocator's thresholds.
#include "platform/Platform.h"
#include "ResidentMemory.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

using residentmemory::ResidentKb;
using residentmemory::SystemAllocator;

#if defined(__GLIBC__)
// The number of pools the allocator has made, from its own report.
int PoolCount()
{
    char* text = nullptr;
    size_t size = 0;
    FILE* report = open_memstream(&text, &size);
    if (!report)
        return -1;
    malloc_info(0, report);
    std::fclose(report);
    int count = 0;
    for (const char* at = text; (at = std::strstr(at, "<heap nr=")) != nullptr; ++at)
        ++count;
    std::free(text);
    return count;
}
#endif

// Threads that each allocate while all the others are alive and allocating,
// as the picture loaders of a search do.
void AllocateOnThreadsTogether(int threads)
{
    std::mutex mutex;
    std::condition_variable allDone;
    int done = 0;
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&] {
            std::vector<void*> blocks;
            for (int i = 0; i < 64; ++i) {
                blocks.push_back(std::malloc(1024));
                std::memset(blocks.back(), 1, 1024);
            }
            std::unique_lock<std::mutex> lock(mutex);
            ++done;
            allDone.notify_all();
            allDone.wait(lock, [&] { return done == threads; });
            lock.unlock();
            for (void* block : blocks)
                std::free(block);
        });
    }
    for (std::thread& worker : workers)
        worker.join();
}

TEST(PlatformMemory, LoadingThreadsShareTwoPools)
{
    if (!SystemAllocator())
        GTEST_SKIP() << "the allocator in use keeps no pools";
#if defined(__GLIBC__)
    platform::ConfigureMemoryPools();
    platform::ConfigureMemoryPools(); // a second start changes nothing
    AllocateOnThreadsTogether(12);
    // The main pool and one more, however many threads allocated at once.
    EXPECT_LE(PoolCount(), 2);
#endif
}

TEST(PlatformMemory, FreedMemoryGoesBackToTheSystem)
{
    if (!SystemAllocator())
        GTEST_SKIP() << "the allocator in use keeps no pools";
    // Blocks below the size that the allocator maps on its own, all touched;
    // all but the last are freed: with the last kept above them, the
    // allocator cannot give them back at the end of its pool, so they stay
    // resident until released.
    const size_t kBlock = 64 * 1024;
    const int kBlocks = 256;
    std::vector<char*> blocks;
    for (int i = 0; i <= kBlocks; ++i) {
        blocks.push_back(static_cast<char*>(std::malloc(kBlock)));
        ASSERT_NE(blocks.back(), nullptr);
        std::memset(blocks.back(), 7, kBlock);
    }
    char* kept = blocks.back();
    blocks.pop_back();
    // Reading the blocks back keeps the compiler from dropping the writes.
    long sum = 0;
    for (char* block : blocks)
        for (size_t at = 0; at < kBlock; at += 4096)
            sum += block[at];
    ASSERT_EQ(sum, 7L * kBlocks * long(kBlock / 4096));
    const long before = ResidentKb();
    for (char* block : blocks)
        std::free(block);
    ASSERT_GE(ResidentKb(), before - 1024) << "the allocator gave the blocks back at once";

    EXPECT_TRUE(platform::ReleaseFreeMemory());

    const long freedKb = long(kBlock / 1024) * kBlocks;
    EXPECT_LT(ResidentKb(), before - freedKb / 2);
    // Live memory is untouched.
    for (size_t at = 0; at < kBlock; at += 512)
        ASSERT_EQ(kept[at], 7);
    std::free(kept);
}

} // namespace
