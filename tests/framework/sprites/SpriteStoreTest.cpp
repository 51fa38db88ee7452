// The store sprites live in: places of every size stay apart and aligned
// across blocks, a place given back serves the next object of its size,
// large objects go to the heap, sprites of every kind are stored there, and
// threads may take and give at once.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <thread>
#include <utility>
#include <vector>

#include "sprites/SpriteStore.h"
#include "framework/sprites/SpriteTestSupport.h"

using spritetest::ProbeSprite;
using spritetest::SpriteTest;

namespace {

bool LineAligned(const void* place)
{
    return reinterpret_cast<uintptr_t>(place) % SpriteStore::kLine == 0;
}

// A kind of sprite larger than its base.
class LargerProbe : public ProbeSprite {
public:
    LargerProbe() : ProbeSprite(nullptr, 0, 0, 10, 10) {}
    char extra[500] = {};
};

} // namespace

TEST(SpriteStoreTest, PlacesOfEverySizeStayApartAcrossBlocks)
{
    SpriteStore store;
    struct Taken {
        unsigned char* place;
        size_t size;
    };
    std::vector<Taken> taken;
    const size_t sizes[] = {1, 63, 64, 65, 700, 1500, SpriteStore::kLargest};
    // More than two blocks' worth, the sizes taken in turn.
    size_t total = 0;
    for (unsigned i = 0; total < 5 * SpriteStore::kBlock; ++i) {
        const size_t size = sizes[i % (sizeof sizes / sizeof sizes[0])];
        unsigned char* place = static_cast<unsigned char*>(store.Take(size));
        ASSERT_TRUE(LineAligned(place)) << size;
        ASSERT_TRUE(store.Holds(place)) << size;
        std::memset(place, int(i & 0xff), size);
        taken.push_back({place, size});
        total += size;
    }
    EXPECT_GE(store.Blocks(), 3u);
    for (size_t i = 0; i < taken.size(); ++i) {
        const Taken& t = taken[i];
        for (size_t b = 0; b < t.size; ++b)
            ASSERT_EQ(t.place[b], i & 0xff) << "place " << i << " of " << t.size << " bytes, byte " << b;
    }
    for (const Taken& t : taken)
        store.Give(t.place, t.size);
}

TEST(SpriteStoreTest, APlaceGivenBackServesTheNextObjectOfItsLines)
{
    SpriteStore store;
    void* first = store.Take(100); // two lines
    store.Give(first, 100);
    void* larger = store.Take(200); // four lines: not the freed place
    EXPECT_NE(larger, first);
    void* same = store.Take(128); // two lines again
    EXPECT_EQ(same, first);
    void* next = store.Take(100);
    EXPECT_NE(next, first) << "a place serves one object at a time";
    store.Give(larger, 200);
    store.Give(same, 128);
    store.Give(next, 100);
}

TEST(SpriteStoreTest, ObjectsLargerThanTheLargestComeFromTheHeap)
{
    SpriteStore store;
    void* large = store.Take(SpriteStore::kLargest + 1);
    ASSERT_NE(large, nullptr);
    EXPECT_FALSE(store.Holds(large));
    EXPECT_EQ(store.Blocks(), 0u) << "no block is taken for it";
    store.Give(large, SpriteStore::kLargest + 1);
    store.Give(nullptr, 100);
}

TEST(SpriteStoreTest, ThreadsTakeAndGiveAtOnce)
{
    SpriteStore store;
    constexpr int kThreads = 4;
    std::vector<std::vector<std::pair<char*, size_t>>> kept(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&store, &kept, t] {
            std::mt19937 random(unsigned(t) + 1);
            std::vector<std::pair<char*, size_t>>& mine = kept[size_t(t)];
            for (int i = 0; i < 20000; ++i) {
                if (!mine.empty() && random() % 3 == 0) {
                    const size_t at = random() % mine.size();
                    store.Give(mine[at].first, mine[at].second);
                    mine[at] = mine.back();
                    mine.pop_back();
                    continue;
                }
                const size_t size = 1 + random() % 2000;
                mine.emplace_back(static_cast<char*>(store.Take(size)), size);
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    std::vector<std::pair<char*, size_t>> live;
    for (const auto& mine : kept)
        live.insert(live.end(), mine.begin(), mine.end());
    std::sort(live.begin(), live.end());
    for (size_t i = 1; i < live.size(); ++i)
        ASSERT_LE(live[i - 1].first + live[i - 1].second, live[i].first) << "two live places overlap";
    for (const auto& place : live)
        store.Give(place.first, place.second);
}

TEST_F(SpriteTest, SpritesOfEveryKindLiveInTheStore)
{
    SpriteStore* store = SpriteStore::ForSprites();
    if (!store)
        GTEST_SKIP() << "this build keeps sprites on the global heap (the address sanitizer's checks)";
    CastMember* probe = new ProbeSprite(nullptr, 0, 0, 10, 10);
    CastMember* larger = new LargerProbe;
    EXPECT_TRUE(store->Holds(probe));
    EXPECT_TRUE(store->Holds(larger));
    EXPECT_TRUE(LineAligned(probe));
    EXPECT_TRUE(LineAligned(larger));
    // Deleted through the base, a sprite gives back the place of its own
    // kind's size: the next one of that kind takes it, one of another size
    // does not.
    const void* largerPlace = larger;
    delete larger;
    CastMember* probeAgain = new ProbeSprite(nullptr, 0, 0, 10, 10);
    EXPECT_NE(static_cast<const void*>(probeAgain), largerPlace);
    CastMember* largerAgain = new LargerProbe;
    EXPECT_EQ(static_cast<const void*>(largerAgain), largerPlace);
    delete largerAgain;
    delete probeAgain;
    delete probe;
}
