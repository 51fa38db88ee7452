#pragma once
// SpriteStore: where sprites live. Every pass of a scene walks all of its
// sprites, and between two passes at rest they fall out of the processor's
// caches and its address translations. Spread over the heap among pictures,
// strings and lists, a few hundred sprites cover as many pages; kept side by
// side in a few large blocks they are found again at the cost of far fewer.
// CastMember's own operator new and delete use the store, so every kind of
// sprite lives there.
//
// A size is rounded up to whole cache lines, and a place given back is kept
// for the next object of the same rounded size. Blocks go back to the system
// only with the store. Objects larger than kLargest come from the global heap, and so
// does every sprite of a build with the address sanitizer, whose checks of
// freed memory need its own allocator. Any thread may take and give back
// places.

#include <array>
#include <cstddef>
#include <mutex>
#include <vector>

class SpriteStore {
public:
    static constexpr size_t kLine = 64;
    static constexpr size_t kLargest = 16 * 1024;
    static constexpr size_t kBlock = size_t(2) << 20;

    SpriteStore() = default;
    // Gives the blocks back: every place taken must have been given back
    // (the sprites' own store is never destroyed).
    ~SpriteStore();
    SpriteStore(const SpriteStore&) = delete;
    SpriteStore& operator=(const SpriteStore&) = delete;

    // A place of at least size bytes, aligned to a cache line; throws
    // std::bad_alloc when the system has no memory left.
    void* Take(size_t size);
    // Gives back a place taken with the same size.
    void Give(void* place, size_t size);
    // Whether the place lies in one of the store's blocks.
    bool Holds(const void* place) const;
    size_t Blocks() const;

    // The store CastMember uses; nullptr where sprites use the global heap.
    static SpriteStore* ForSprites();

private:
    struct FreePlace {
        FreePlace* next;
    };
    // Whole cache lines for size bytes, at least one.
    static size_t Lines(size_t size) { return size == 0 ? 1 : (size + kLine - 1) / kLine; }

    mutable std::mutex _lock;
    std::array<FreePlace*, kLargest / kLine + 1> _free{}; // by size in lines
    std::vector<char*> _blocks;                           // owned
    char* _next = nullptr;                                // the unused rest of the newest block
    char* _end = nullptr;
};
