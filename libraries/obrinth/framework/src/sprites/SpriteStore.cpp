/*
 * Serves a request from the first source that has room: the free list of the rounded size, the
 * unused rest of the newest block, then a fresh block. Give pushes a place onto the list that Take
 * pops from, so both need the same size, or the place lands on a list of another length. One mutex
 * guards the lists, the blocks and both pointers; sizes above kLargest bypass them.
 */
#include "sprites/SpriteStore.h"

#include <new>

#include "platform/Platform.h"

#if defined(__SANITIZE_ADDRESS__)
#define SPRITES_ON_THE_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SPRITES_ON_THE_HEAP 1
#endif
#endif

SpriteStore::~SpriteStore()
{
    for (char* block : _blocks)
        platform::ReturnAlignedBlock(block, kBlock);
}

void* SpriteStore::Take(size_t size)
{
    if (size > kLargest)
        return ::operator new(size);
    const size_t lines = Lines(size);
    std::lock_guard<std::mutex> guard(_lock);
    // The last place given back goes out first. Its link lies in the place itself, so it is read
    // before the caller writes there.
    if (FreePlace* place = _free[lines]) {
        _free[lines] = place->next;
        return place;
    }
    const size_t bytes = lines * kLine;
    // Before the first block both pointers are null, so the difference is 0 and a block is
    // fetched.
    if (size_t(_end - _next) < bytes) {
        // What is left of the block stays unused: less than kLargest of two
        // megabytes.
        char* block = static_cast<char*>(platform::TakeAlignedBlock(kBlock));
        if (!block)
            throw std::bad_alloc();
        _blocks.push_back(block);
        _next = block;
        _end = block + kBlock;
    }
    void* place = _next;
    _next += bytes;
    return place;
}

void SpriteStore::Give(void* place, size_t size)
{
    if (!place)
        return;
    if (size > kLargest) {
        ::operator delete(place);
        return;
    }
    const size_t lines = Lines(size);
    std::lock_guard<std::mutex> guard(_lock);
    FreePlace* freed = static_cast<FreePlace*>(place);
    freed->next = _free[lines];
    _free[lines] = freed;
}

bool SpriteStore::Holds(const void* place) const
{
    const char* at = static_cast<const char*>(place);
    std::lock_guard<std::mutex> guard(_lock);
    for (const char* block : _blocks)
        if (at >= block && at < block + kBlock)
            return true;
    return false;
}

size_t SpriteStore::Blocks() const
{
    std::lock_guard<std::mutex> guard(_lock);
    return _blocks.size();
}

SpriteStore* SpriteStore::ForSprites()
{
#if defined(SPRITES_ON_THE_HEAP)
    return nullptr;
#else
    // Never destroyed: sprites held by objects with static lifetime may be
    // deleted during the program's exit.
    static SpriteStore* store = new SpriteStore;
    return store;
#endif
}
