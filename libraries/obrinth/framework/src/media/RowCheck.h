#pragma once
// RowCheck: the per-pixel loops of the painting code (the blitter, drop
// shadows, alpha passes) touch one contiguous run of bytes per row. Under
// AddressSanitizer every single pixel access would be checked, which costs
// the sanitizer build a third of its painting time; instead the caller checks
// each row's whole span once, with the same pointers and counts the loop
// uses, and the row's loop itself (marked ZELMORA_ROW_UNCHECKED) goes without
// per-access checks. A span that reaches into memory the program must not
// touch is reported by AddressSanitizer's own report, so a fault still fails
// its test. Without AddressSanitizer both are nothing: the loops are checked
// (or not) as any other code. The undefined-behaviour sanitizer stays on in
// the unchecked loops.

#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#define ZELMORA_ROW_CHECKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZELMORA_ROW_CHECKS 1
#endif
#endif

#if defined(ZELMORA_ROW_CHECKS)
#include <sanitizer/asan_interface.h>

#include <cstdio>
#include <cstdlib>

// Functions marked so are not inlined into checked ones (the compiler keeps
// the two apart), so the helpers a row loop calls are marked as well.
#define ZELMORA_ROW_UNCHECKED __attribute__((no_sanitize("address")))

namespace RowCheck {

// Reports (and ends the program, as any AddressSanitizer report does) when
// any byte of [p, p + bytes) may not be touched. 'where' names the loop.
[[gnu::noinline]] inline void Span(const void* p, std::size_t bytes, bool write, const char* where)
{
    if (bytes == 0)
        return;
    void* bad = __asan_region_is_poisoned(const_cast<void*>(p), bytes);
    if (!bad)
        return;
    std::fprintf(stderr, "%s: a row of %zu bytes at %p reaches unusable memory at %p\n", where, bytes, p,
                 bad);
    __asan_report_error(__builtin_return_address(0), __builtin_frame_address(0), __builtin_frame_address(0),
                        bad, write ? 1 : 0, 1);
    // Reached only when the sanitizer is told to carry on after a report.
    std::abort();
}

} // namespace RowCheck

#else

#define ZELMORA_ROW_UNCHECKED

namespace RowCheck {

inline void Span(const void*, std::size_t, bool, const char*) {}

} // namespace RowCheck

#endif
