#pragma once
// The process's resident memory, and whether the allocator in use is the C
// library's own: the sanitizers bring one of their own, which keeps no pools
// and hands nothing back on request. Header-only, so that the benchmarks can
// measure with it too.

#include <unistd.h>

#include <fstream>

namespace residentmemory {

inline long ResidentKb()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

inline bool SystemAllocator()
{
#if defined(__SANITIZE_ADDRESS__)
    return false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    return false;
#endif
#endif
#if defined(__GLIBC__)
    return true;
#else
    return false;
#endif
}

} // namespace residentmemory
