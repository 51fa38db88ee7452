#include "scene/ShownPicture.h"

#include "media/RowCheck.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#define SHOWN_WIDE_VECTORS 1
#endif

namespace {

// A row's changed stretch this close beside a box, or rows this close below
// it, go in that box: a push of a few unchanged pixels costs less than
// another rectangle.
constexpr int kJoinPixels = 4;
constexpr int kJoinRows = 1;
// A box grows by a row only while that widens it, or the row, by at most
// this, and while it stays within 11/10 of the pixels of the runs
// it took: a slanting edge would otherwise widen a box a little each row
// until most of it was unchanged. A few such pixels cost less than another
// rectangle, whatever the share.
constexpr int kWiden = 3;
constexpr long kFreeWaste = 16;
constexpr long kWasteNumerator = 11;
constexpr long kWasteDenominator = 10;
// Unchanged pixels this many or more between two changed ones of a row make
// two runs of them.
constexpr int kSplitGap = 10;
// More boxes than this in one area go together by tiles of this side.
constexpr size_t kMostBoxes = 64;
constexpr int kTile = 64;

ZELMORA_ROW_UNCHECKED bool SamePixel(const uint8_t* a, const uint8_t* b, int bytes)
{
    if (bytes == 4) {
        uint32_t p = 0, q = 0;
        std::memcpy(&p, a, 4);
        std::memcpy(&q, b, 4);
        return p == q;
    }
    return std::memcmp(a, b, size_t(bytes)) == 0;
}

ZELMORA_ROW_UNCHECKED uint64_t Load8(const uint8_t* p)
{
    uint64_t v = 0;
    std::memcpy(&v, p, 8);
    return v;
}

// The first of n pixels that differ (n when none does), eight bytes at a
// time while they are the same.
ZELMORA_ROW_UNCHECKED int FirstChange(const uint8_t* now, const uint8_t* was, int n, int bytes)
{
    const size_t total = size_t(n) * size_t(bytes);
    size_t i = 0;
    while (i + 8 <= total && Load8(now + i) == Load8(was + i))
        i += 8;
    for (int x = int(i / size_t(bytes)); x < n; ++x)
        if (!SamePixel(now + x * bytes, was + x * bytes, bytes))
            return x;
    return n;
}

// The last of n pixels that differ, -1 when none does.
ZELMORA_ROW_UNCHECKED int LastChange(const uint8_t* now, const uint8_t* was, int n, int bytes)
{
    for (int x = n - 1; x >= 0; --x)
        if (!SamePixel(now + x * bytes, was + x * bytes, bytes))
            return x;
    return -1;
}

constexpr size_t kPage = 4096;

// The pixel a byte of a row belongs to; a screen's usual depth without a
// division.
inline int PixelOf(size_t byte, int bytes)
{
    return bytes == 4 ? int(byte >> 2) : int(byte / size_t(bytes));
}

// The first and the last of a row's n pixels that differ, from both ends:
// a sprite changes in blobs, so in a busy frame both scans stop at once,
// and a row that did not change is read once, a vector's width at a time.
// False when none differs.
#if defined(__SSE2__)
// The bits of the bytes that differ among 16.
ZELMORA_ROW_UNCHECKED inline unsigned Differ16(const uint8_t* a, const uint8_t* b)
{
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a));
    const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b));
    return ~unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(x, y))) & 0xFFFFu;
}
#endif

ZELMORA_ROW_UNCHECKED bool RowChanges(const uint8_t* now, const uint8_t* was, int n, int bytes, int& first,
                                      int& last)
{
    const size_t total = size_t(n) * size_t(bytes);
    size_t lo = 0; // the first byte that differs
#if defined(__SSE2__)
    if (total >= 16) {
        unsigned bits = 0;
        for (; lo + 32 <= total; lo += 32) {
            bits = Differ16(now + lo, was + lo) | (Differ16(now + lo + 16, was + lo + 16) << 16);
            if (bits)
                break;
        }
        if (!bits) {
            // The rest of the row, in one overlapping block.
            for (; lo + 16 <= total; lo += 16)
                if ((bits = Differ16(now + lo, was + lo)) != 0)
                    break;
            if (!bits && lo < total) {
                lo = total - 16;
                bits = Differ16(now + lo, was + lo);
            }
            if (!bits)
                return false;
        }
        lo += size_t(__builtin_ctz(bits));
        // From the far end, blocks that end where the last one began; the
        // one holding the first change stops it at the latest.
        size_t hi = total; // one past the last byte that differs
        for (;;) {
            const size_t at = hi >= 16 ? hi - 16 : 0;
            const unsigned back = Differ16(now + at, was + at);
            if (back) {
                hi = at + 32 - size_t(__builtin_clz(back));
                break;
            }
            hi = at;
        }
        first = PixelOf(lo, bytes);
        last = PixelOf(hi - 1, bytes);
        return true;
    }
#endif
    while (lo < total && now[lo] == was[lo])
        ++lo;
    if (lo == total)
        return false;
    size_t hi = total;
    while (now[hi - 1] == was[hi - 1])
        --hi;
    first = PixelOf(lo, bytes);
    last = PixelOf(hi - 1, bytes);
    return true;
}

// The ways of comparing a 32-bit row with the copy, one per width of
// vectors. Each takes a stretch of 1 to 64 pixels into the copy (was) and
// gives its changed pixels, one bit each (bit i for pixel i): after the call
// the stretch of was is that of now, and only steps that held a change
// were written. Same tells whether 64 pixels are all unchanged, reading
// only. The row loops (ShownPicture::Rows32) are built once per way, so each
// way's steps are inlined into its loop: the way is chosen once per area.
// Where a stretch's last step goes back over pixels of the step before, it
// is read first, before those are written: a read of what was just written
// would wait for the write.
struct Lanes128 {
    ZELMORA_ROW_UNCHECKED static inline uint64_t Take(const uint8_t* now, uint8_t* was, int n)
    {
        uint64_t word = 0;
        int x = 0;
#if defined(__SSE2__)
        for (; x + 8 <= n; x += 8) {
            const __m128i a0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(now + size_t(x) * 4));
            const __m128i b0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(was + size_t(x) * 4));
            const __m128i a1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(now + size_t(x) * 4 + 16));
            const __m128i b1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(was + size_t(x) * 4 + 16));
            const unsigned same = unsigned(_mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(a0, b0)))) |
                                  unsigned(_mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(a1, b1)))) << 4;
            const unsigned differ = ~same & 0xFFu;
            if (differ) {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(was + size_t(x) * 4), a0);
                _mm_storeu_si128(reinterpret_cast<__m128i*>(was + size_t(x) * 4 + 16), a1);
                word |= uint64_t(differ) << x;
            }
        }
        if (x + 4 <= n) {
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(now + size_t(x) * 4));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(was + size_t(x) * 4));
            const unsigned differ =
                ~unsigned(_mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(a, b)))) & 0xFu;
            if (differ) {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(was + size_t(x) * 4), a);
                word |= uint64_t(differ) << x;
            }
            x += 4;
        }
#endif
        for (; x < n; ++x) {
            if (!SamePixel(now + size_t(x) * 4, was + size_t(x) * 4, 4)) {
                std::memcpy(was + size_t(x) * 4, now + size_t(x) * 4, 4);
                word |= uint64_t(1) << x;
            }
        }
        return word;
    }

    ZELMORA_ROW_UNCHECKED static inline bool Same(const uint8_t* now, const uint8_t* was)
    {
#if defined(__SSE2__)
        __m128i differ = _mm_setzero_si128();
        for (size_t at = 0; at < 256; at += 64) {
            const __m128i* a = reinterpret_cast<const __m128i*>(now + at);
            const __m128i* b = reinterpret_cast<const __m128i*>(was + at);
            differ = _mm_or_si128(
                differ,
                _mm_or_si128(_mm_or_si128(_mm_xor_si128(_mm_loadu_si128(a), _mm_loadu_si128(b)),
                                          _mm_xor_si128(_mm_loadu_si128(a + 1), _mm_loadu_si128(b + 1))),
                             _mm_or_si128(_mm_xor_si128(_mm_loadu_si128(a + 2), _mm_loadu_si128(b + 2)),
                                          _mm_xor_si128(_mm_loadu_si128(a + 3), _mm_loadu_si128(b + 3)))));
        }
        return _mm_movemask_epi8(_mm_cmpeq_epi8(differ, _mm_setzero_si128())) == 0xFFFF;
#else
        return std::memcmp(now, was, 256) == 0;
#endif
    }
};

#if defined(SHOWN_WIDE_VECTORS)
struct Lanes256 {
    // Thirty-two pixels a step while the stretch has them, their four
    // compares packed into one mask; then eight a step. The last step ends
    // with the stretch and may go over pixels of the steps before.
    __attribute__((target("avx2"))) ZELMORA_ROW_UNCHECKED static inline uint64_t Take(const uint8_t* now,
                                                                                      uint8_t* was, int n)
    {
        if (n < 8)
            return Lanes128::Take(now, was, n);
        const int end = n - 8;
        const __m256i endNow = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(now + size_t(end) * 4));
        const __m256i endWas = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(was + size_t(end) * 4));
        const unsigned endDiffer =
            ~unsigned(_mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpeq_epi32(endNow, endWas)))) & 0xFFu;
        uint64_t word = uint64_t(endDiffer) << end;
        int x = 0;
        // The packs work within each half of a vector: the order puts the
        // pixels back in theirs.
        const __m256i order = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
        for (; x + 32 <= n; x += 32) {
            const __m256i* a = reinterpret_cast<const __m256i*>(now + size_t(x) * 4);
            const __m256i* b = reinterpret_cast<const __m256i*>(was + size_t(x) * 4);
            const __m256i a0 = _mm256_loadu_si256(a);
            const __m256i a1 = _mm256_loadu_si256(a + 1);
            const __m256i a2 = _mm256_loadu_si256(a + 2);
            const __m256i a3 = _mm256_loadu_si256(a + 3);
            const __m256i same01 = _mm256_packs_epi32(_mm256_cmpeq_epi32(a0, _mm256_loadu_si256(b)),
                                                      _mm256_cmpeq_epi32(a1, _mm256_loadu_si256(b + 1)));
            const __m256i same23 = _mm256_packs_epi32(_mm256_cmpeq_epi32(a2, _mm256_loadu_si256(b + 2)),
                                                      _mm256_cmpeq_epi32(a3, _mm256_loadu_si256(b + 3)));
            const __m256i same = _mm256_permutevar8x32_epi32(_mm256_packs_epi16(same01, same23), order);
            const uint32_t differ = ~uint32_t(_mm256_movemask_epi8(same));
            if (differ) {
                __m256i* out = reinterpret_cast<__m256i*>(was + size_t(x) * 4);
                _mm256_storeu_si256(out, a0);
                _mm256_storeu_si256(out + 1, a1);
                _mm256_storeu_si256(out + 2, a2);
                _mm256_storeu_si256(out + 3, a3);
                word |= uint64_t(differ) << x;
            }
        }
        for (; x < end; x += 8) {
            const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(now + size_t(x) * 4));
            const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(was + size_t(x) * 4));
            const unsigned differ =
                ~unsigned(_mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpeq_epi32(a, b)))) & 0xFFu;
            if (differ) {
                _mm256_storeu_si256(reinterpret_cast<__m256i*>(was + size_t(x) * 4), a);
                word |= uint64_t(differ) << x;
            }
        }
        if (endDiffer)
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(was + size_t(end) * 4), endNow);
        return word;
    }

    __attribute__((target("avx2"))) ZELMORA_ROW_UNCHECKED static inline bool Same(const uint8_t* now,
                                                                                  const uint8_t* was)
    {
        const __m256i* a = reinterpret_cast<const __m256i*>(now);
        const __m256i* b = reinterpret_cast<const __m256i*>(was);
        __m256i differ = _mm256_setzero_si256();
        for (int i = 0; i < 8; i += 2)
            differ = _mm256_or_si256(
                differ, _mm256_or_si256(
                            _mm256_xor_si256(_mm256_loadu_si256(a + i), _mm256_loadu_si256(b + i)),
                            _mm256_xor_si256(_mm256_loadu_si256(a + i + 1), _mm256_loadu_si256(b + i + 1))));
        return _mm256_testz_si256(differ, differ) != 0;
    }
};

struct Lanes512 {
    // Sixteen pixels from x: their changed bits, at x in the word.
    __attribute__((target("avx512f"))) ZELMORA_ROW_UNCHECKED static inline uint64_t Step(const uint8_t* now,
                                                                                         uint8_t* was, int x)
    {
        const __m512i a = _mm512_loadu_si512(now + size_t(x) * 4);
        const __mmask16 differ = _mm512_cmpneq_epi32_mask(a, _mm512_loadu_si512(was + size_t(x) * 4));
        _mm512_mask_storeu_epi32(was + size_t(x) * 4, differ, a);
        return uint64_t(differ) << x;
    }
    // Sixteen pixels a step; a stretch of fewer is read and written under a
    // mask, and a longer one's last step ends with it.
    __attribute__((target("avx512f"))) ZELMORA_ROW_UNCHECKED static inline uint64_t Take(const uint8_t* now,
                                                                                         uint8_t* was, int n)
    {
        if (n < 16) {
            const __mmask16 lanes = __mmask16((1u << n) - 1u);
            const __m512i a = _mm512_maskz_loadu_epi32(lanes, now);
            const __mmask16 differ =
                _mm512_mask_cmpneq_epi32_mask(lanes, a, _mm512_maskz_loadu_epi32(lanes, was));
            _mm512_mask_storeu_epi32(was, differ, a);
            return differ;
        }
        const int end = n - 16;
        const __m512i endNow = _mm512_loadu_si512(now + size_t(end) * 4);
        const __mmask16 endDiffer =
            _mm512_cmpneq_epi32_mask(endNow, _mm512_loadu_si512(was + size_t(end) * 4));
        uint64_t word = uint64_t(endDiffer) << end;
        for (int x = 0; x < end; x += 16)
            word |= Step(now, was, x);
        _mm512_mask_storeu_epi32(was + size_t(end) * 4, endDiffer, endNow);
        return word;
    }

    __attribute__((target("avx512f"))) ZELMORA_ROW_UNCHECKED static inline bool Same(const uint8_t* now,
                                                                                     const uint8_t* was)
    {
        const __m512i d0 = _mm512_xor_si512(_mm512_loadu_si512(now), _mm512_loadu_si512(was));
        const __m512i d1 = _mm512_xor_si512(_mm512_loadu_si512(now + 64), _mm512_loadu_si512(was + 64));
        const __m512i d2 = _mm512_xor_si512(_mm512_loadu_si512(now + 128), _mm512_loadu_si512(was + 128));
        const __m512i d3 = _mm512_xor_si512(_mm512_loadu_si512(now + 192), _mm512_loadu_si512(was + 192));
        const __m512i all = _mm512_or_si512(_mm512_or_si512(d0, d1), _mm512_or_si512(d2, d3));
        return _mm512_test_epi32_mask(all, all) == 0;
    }
};
#endif

// The vectors ShownPicture::LimitVectors allows (512: any).
int g_vectorLimit = 512;

// The n bits of 'bits' from bit 'from' on, into 'out' (bit 0 of out[0]
// for bit 'from'); the bits past the row's are unset.
void BitsFrom(const std::vector<uint64_t>& bits, int from, int n, std::vector<uint64_t>& out)
{
    out.resize(size_t(n + 63) / 64);
    const size_t shift = size_t(from) % 64;
    const size_t start = size_t(from) / 64;
    for (size_t w = 0; w < out.size(); ++w) {
        const uint64_t low = start + w < bits.size() ? bits[start + w] : 0;
        const uint64_t high = start + w + 1 < bits.size() ? bits[start + w + 1] : 0;
        out[w] = shift ? (low >> shift) | (high << (64 - shift)) : low;
    }
    if (n % 64)
        out.back() &= (uint64_t(1) << (n % 64)) - 1;
}

// The word of bits [from, from + 64) of 'bits'.
inline uint64_t WordFrom(const std::vector<uint64_t>& bits, int from)
{
    const size_t shift = size_t(from) % 64;
    const size_t start = size_t(from) / 64;
    const uint64_t low = bits[start];
    const uint64_t high = start + 1 < bits.size() ? bits[start + 1] : 0;
    return shift ? (low >> shift) | (high << (64 - shift)) : low;
}

// The first set bit at or after 'from' among n bits; n when none is.
int NextSet(const std::vector<uint64_t>& bits, int from, int n)
{
    if (from >= n)
        return n;
    size_t w = size_t(from) / 64;
    uint64_t word = bits[w] & (~uint64_t(0) << (from % 64));
    while (!word) {
        if (++w == bits.size())
            return n;
        word = bits[w];
    }
    return std::min(n, int(w * 64) + __builtin_ctzll(word));
}

// The first set bit at or after 'from' of a word of n bits; n when none is.
inline int NextSetInWord(uint64_t word, int from, int n)
{
    if (from >= n)
        return n;
    word &= ~uint64_t(0) << from;
    return word ? std::min(n, __builtin_ctzll(word)) : n;
}

// GapStarts for a stretch of at most 64 pixels, in one word.
inline uint64_t GapStartsInWord(uint64_t changed, int n)
{
    uint64_t gaps = ~changed;
    if (n < 64)
        gaps |= ~uint64_t(0) << n;
    auto andShifted = [](uint64_t v, uint64_t by, int k) {
        return v & ((by >> k) | (~uint64_t(0) << (64 - k)));
    };
    gaps = andShifted(gaps, gaps, 1);
    gaps = andShifted(gaps, gaps, 2);
    gaps = andShifted(gaps, gaps, 4);
    return andShifted(gaps, gaps, 2);
}

// Where the changed bits leave kSplitGap or more unchanged pixels: bit i of
// 'gaps' is set when pixels i to i + kSplitGap - 1 are all unchanged (past
// the stretch counts as unchanged). 'eight' is room for a step between.
void GapStarts(const std::vector<uint64_t>& changed, int n, std::vector<uint64_t>& gaps,
               std::vector<uint64_t>& eight)
{
    static_assert(kSplitGap == 10, "the gaps are built of runs of 8 and 2");
    const size_t words = changed.size();
    gaps.resize(words);
    for (size_t w = 0; w < words; ++w)
        gaps[w] = ~changed[w];
    if (n % 64)
        gaps[words - 1] |= ~uint64_t(0) << (n % 64);
    // v &= by shifted k pixels on, carried in from the next word (all
    // unchanged past the end); in place, word by word upwards.
    auto andShifted = [words](std::vector<uint64_t>& v, const std::vector<uint64_t>& by, int k) {
        for (size_t w = 0; w < words; ++w) {
            const uint64_t next = w + 1 < words ? by[w + 1] : ~uint64_t(0);
            v[w] &= (by[w] >> k) | (next << (64 - k));
        }
    };
    andShifted(gaps, gaps, 1); // runs of 2 unchanged pixels
    andShifted(gaps, gaps, 2); // of 4
    andShifted(gaps, gaps, 4); // of 8
    eight = gaps;
    andShifted(gaps, eight, 2); // of 10
}

Rectangle ToRectangle(int x0, int y0, int x1, int y1)
{
    return Rectangle(Sint16(x0), Sint16(y0), Sint16(x1 - x0 + 1), Sint16(y1 - y0 + 1));
}

} // namespace

void ShownPicture::LimitVectors(int bits)
{
    g_vectorLimit = bits;
}

void ShownPicture::Forget(SDL_Surface* screen)
{
    _known = false;
    _pixels = nullptr;
    if (screen && screen->format && screen->pixels && !SDL_MUSTLOCK(screen) && screen->w > 0 &&
        screen->h > 0 && screen->format->BytesPerPixel >= 1)
        Start(screen);
}

bool ShownPicture::SameScreen(SDL_Surface* screen) const
{
    return screen->pixels == _pixels && screen->w == _w && screen->h == _h && screen->pitch == _pitch &&
           screen->format->BytesPerPixel == _bytes;
}

void ShownPicture::Start(SDL_Surface* screen)
{
    _known = false;
    _pixels = screen->pixels;
    _w = screen->w;
    _h = screen->h;
    _pitch = screen->pitch;
    _bytes = screen->format->BytesPerPixel;
    // The copy's rows begin half a page away from the screen's: at the same
    // place in a page, every store into the copy would hold up the next
    // reads of the screen (the processor takes them for the same address).
    _copy.assign(size_t(_w) * size_t(_h) * size_t(_bytes) + kPage, 0);
    const uintptr_t screenAt = reinterpret_cast<uintptr_t>(screen->pixels) % kPage;
    const uintptr_t copyAt = reinterpret_cast<uintptr_t>(_copy.data()) % kPage;
    _copyStart = size_t((screenAt + kPage / 2 + kPage - copyAt) % kPage);
}

void ShownPicture::Narrow(SDL_Surface* screen, std::vector<Rectangle>& areas)
{
    if (!screen || !screen->format || screen->w <= 0 || screen->h <= 0 || screen->format->BytesPerPixel < 1)
        return;
    if (SDL_MUSTLOCK(screen) && SDL_LockSurface(screen) < 0)
        return;
    if (!screen->pixels) {
        if (SDL_MUSTLOCK(screen))
            SDL_UnlockSurface(screen);
        return;
    }
    if (!SameScreen(screen))
        Start(screen);
    _narrowed.clear();
    bool whole = false;
    for (const Rectangle& area : areas) {
        const int x0 = std::max<int>(area.x, 0);
        const int y0 = std::max<int>(area.y, 0);
        const int x1 = std::min<int>(area.x + area.w, _w);
        const int y1 = std::min<int>(area.y + area.h, _h);
        if (x1 <= x0 || y1 <= y0)
            continue;
        const Rectangle clipped = ToRectangle(x0, y0, x1 - 1, y1 - 1);
        if (_known) {
            NarrowArea(screen, clipped, _narrowed);
            continue;
        }
        // Not known yet: pushed as it is, and known once all of it is.
        CopyArea(screen, clipped);
        _narrowed.push_back(clipped);
        whole = whole || (x0 == 0 && y0 == 0 && x1 == _w && y1 == _h);
    }
    if (whole)
        _known = true;
    if (SDL_MUSTLOCK(screen))
        SDL_UnlockSurface(screen);
    // The areas came merged, so that no two overlap: neither do their boxes.
    areas.swap(_narrowed);
}

void ShownPicture::Prefetch(const std::vector<Rectangle>& areas)
{
    if (!_known)
        return;
    const size_t copyPitch = size_t(_w) * size_t(_bytes);
    for (const Rectangle& area : areas) {
        const int x0 = std::max<int>(area.x, 0);
        const int y0 = std::max<int>(area.y, 0);
        const int x1 = std::min<int>(area.x + area.w, _w);
        const int y1 = std::min<int>(area.y + area.h, _h);
        for (int y = y0; y < y1; ++y) {
            // Every cache line the row's stretch touches, from the one it
            // starts in.
            const uint8_t* row = Copy() + size_t(y) * copyPitch;
            const uintptr_t end = reinterpret_cast<uintptr_t>(row + size_t(x1) * size_t(_bytes));
            for (uintptr_t line =
                     reinterpret_cast<uintptr_t>(row + size_t(x0) * size_t(_bytes)) & ~uintptr_t(63);
                 line < end; line += 64)
                __builtin_prefetch(reinterpret_cast<const void*>(line), 1, 3);
        }
    }
}

void ShownPicture::CopyArea(SDL_Surface* screen, const Rectangle& area)
{
    const size_t bytes = size_t(area.w) * size_t(_bytes);
    for (int y = area.y; y < area.y + area.h; ++y)
        std::memcpy(Copy() + (size_t(y) * size_t(_w) + size_t(area.x)) * size_t(_bytes),
                    static_cast<const uint8_t*>(screen->pixels) + size_t(y) * size_t(screen->pitch) +
                        size_t(area.x) * size_t(_bytes),
                    bytes);
}

void ShownPicture::TakeRun(int sx0, int sx1, int y)
{
    // The run joins an open box it touches from above while the box keeps
    // its width: a round shape goes in a few bands rather than in its
    // square. A box that cannot take it is done. The growing box stays in
    // locals: this runs for every run of every changed row.
    int x0 = sx0;
    int x1 = sx1;
    int y0 = y;
    long taken = sx1 - sx0 + 1;
    Box* open = _open.data();
    size_t count = _open.size();
    for (size_t i = 0; i < count;) {
        const Box box = open[i];
        if (box.y0 == y || box.x0 - kJoinPixels > sx1 || sx0 > box.x1 + kJoinPixels) {
            ++i;
            continue;
        }
        const int left = std::min(x0, box.x0);
        const int right = std::max(x1, box.x1);
        const int width = right - left;
        const long boxArea = long(width + 1) * long(y - std::min(y0, box.y0) + 1);
        const long both = taken + box.taken;
        if (width - (box.x1 - box.x0) <= kWiden && width - (x1 - x0) <= kWiden &&
            (boxArea * kWasteDenominator <= both * kWasteNumerator || boxArea - both <= kFreeWaste)) {
            x0 = left;
            x1 = right;
            y0 = std::min(y0, box.y0);
            taken = both;
        } else {
            _closed.push_back(box);
        }
        open[i] = open[--count];
    }
    _open.resize(count);
    _open.push_back(Box{x0, y0, x1, y, taken});
}

bool ShownPicture::ExtendBoxes(int x, uint64_t changed, uint64_t gaps, int span, int y)
{
    // Each run would join its own box and no other: the runs of a row lie
    // kSplitGap or more apart, further than a box reaches out to take one,
    // and a box of the run's own width takes a whole row of it whatever
    // it took before. The boxes keep their order.
    constexpr size_t kMostRuns = 8;
    size_t runs = 0;
    for (int run = 0; run < span;) {
        const int gap = NextSetInWord(gaps, run, span);
        const int x0 = x + run;
        const int x1 = x + gap - 1;
        if (runs == kMostRuns || runs == _open.size())
            return false;
        const bool found = std::any_of(_open.begin(), _open.end(), [&](const Box& box) {
            return box.x0 == x0 && box.x1 == x1 && box.y1 == y - 1;
        });
        if (!found)
            return false;
        ++runs;
        run = NextSetInWord(changed, gap, span);
    }
    if (runs != _open.size())
        return false;
    GrowOpenBoxes(y);
    return true;
}

void ShownPicture::GrowOpenBoxes(int y)
{
    for (Box& box : _open) {
        box.y1 = y;
        box.taken += box.x1 - box.x0 + 1;
    }
}

void ShownPicture::FinishGrowing(Growing& growing)
{
    // The rows a run of repeated rows grew the open boxes by, not yet
    // counted into them.
    if (growing.rows == 0)
        return;
    for (Box& box : _open) {
        box.y1 += growing.rows;
        box.taken += long(growing.rows) * (box.x1 - box.x0 + 1);
    }
    growing.rows = 0;
}

void ShownPicture::CloseLeftBehind(int y)
{
    // Boxes that rows without changes have left behind are done.
    for (size_t i = 0; i < _open.size();) {
        if (_open[i].y1 < y - kJoinRows) {
            _closed.push_back(_open[i]);
            _open[i] = _open.back();
            _open.pop_back();
            continue;
        }
        ++i;
    }
}

bool ShownPicture::TakeRuns(int x, uint64_t changed, int span, int y)
{
    // Within the row's changed stretch, a long enough unchanged gap splits
    // it in runs of their own (a needle turning inside a still dial): found
    // on the stretch's bits of changed pixels, a run from each changed pixel
    // after a gap to the next gap.
    const uint64_t gaps = GapStartsInWord(changed, span);
    if (ExtendBoxes(x, changed, gaps, span, y))
        return true;
    for (int run = 0; run < span;) {
        const int gap = NextSetInWord(gaps, run, span);
        TakeRun(x + run, x + gap - 1, y);
        run = NextSetInWord(changed, gap, span);
    }
    return false;
}

// The row loop of 32-bit screens is built once for each way of comparing
// (Lanes128 and the wider ones), with the way's steps inlined into it
// (flattened: the compiler would leave the wider ones as calls); the rows
// that need the boxes' work leave the loop for it. TakeRows32 picks one
// for the area.
struct ShownPicture::Rows32 {
    __attribute__((flatten)) ZELMORA_ROW_UNCHECKED static void Sse2(ShownPicture& shown, SDL_Surface* screen,
                                                                    const Rectangle& area)
    {
        shown.TakeRows32With<Lanes128>(screen, area);
    }
#if defined(SHOWN_WIDE_VECTORS)
    __attribute__((target("avx2"), flatten)) ZELMORA_ROW_UNCHECKED static void
    Avx2(ShownPicture& shown, SDL_Surface* screen, const Rectangle& area)
    {
        shown.TakeRows32With<Lanes256>(screen, area);
    }
    __attribute__((target("avx512f"), flatten)) ZELMORA_ROW_UNCHECKED static void
    Avx512(ShownPicture& shown, SDL_Surface* screen, const Rectangle& area)
    {
        shown.TakeRows32With<Lanes512>(screen, area);
    }
#endif
};

void ShownPicture::TakeRows32(SDL_Surface* screen, const Rectangle& area)
{
    if (area.w > 64)
        _rowBits.resize(size_t(area.w + 63) / 64);
#if defined(SHOWN_WIDE_VECTORS)
    static const bool has512 = __builtin_cpu_supports("avx512f") != 0;
    static const bool has256 = __builtin_cpu_supports("avx2") != 0;
    if (has512 && g_vectorLimit >= 512)
        return Rows32::Avx512(*this, screen, area);
    if (has256 && g_vectorLimit >= 256)
        return Rows32::Avx2(*this, screen, area);
#endif
    Rows32::Sse2(*this, screen, area);
}

template <class Lanes>
ZELMORA_ROW_UNCHECKED __attribute__((always_inline)) inline void
ShownPicture::TakeRows32With(SDL_Surface* screen, const Rectangle& area)
{
    const int n = area.w;
    const size_t pitch = size_t(screen->pitch);
    const size_t copyPitch = size_t(_w) * 4;
    const uint8_t* now =
        static_cast<const uint8_t*>(screen->pixels) + size_t(area.y) * pitch + size_t(area.x) * 4;
    uint8_t* was = Copy() + size_t(area.y) * copyPitch + size_t(area.x) * 4;
    const int end = area.y + area.h;
    Growing growing{area.x, area.y - 2, 0, 0, 0};
    // Compared and taken into the copy in one pass over the rows: each row
    // is read once, and only vectors with changed pixels are written. The
    // rows' compares touch their n pixels in both pictures, checked here
    // once a row under AddressSanitizer rather than at every read.
    if (n <= 64) {
        // An area a word wide or narrower (most sprites) is compared into
        // one word of changed pixels a row, kept in a register. A row that
        // changed as the one before while that one grew the boxes (a solid
        // shape's moving edges, row after row) is only counted.
        for (int y = area.y; y < end; ++y, now += pitch, was += copyPitch) {
            RowCheck::Span(now, size_t(n) * 4, false, "ShownPicture::NarrowArea");
            RowCheck::Span(was, size_t(n) * 4, true, "ShownPicture::NarrowArea");
            const uint64_t word = Lanes::Take(now, was, n);
            if (word != 0 && word == growing.word) {
                ++growing.rows;
                continue;
            }
            TakeWordRow(word, y, growing);
        }
    } else {
        const int words = int(_rowBits.size()); // TakeRows32 made room
        uint64_t* bits = _rowBits.data();
        for (int y = area.y; y < end; ++y, now += pitch, was += copyPitch) {
            RowCheck::Span(now, size_t(n) * 4, false, "ShownPicture::NarrowArea");
            RowCheck::Span(was, size_t(n) * 4, true, "ShownPicture::NarrowArea");
            // Most rows of a wide area come out as they were (a repaint
            // under a still picture): its leading unchanged pixels are
            // found 64 at a time, only read, and the bits are made from the
            // first 64 that changed on.
            int w = 0;
            while (w < words - 1 && Lanes::Same(now + size_t(w) * 256, was + size_t(w) * 256))
                bits[w++] = 0;
            const int from = w;
            uint64_t any = 0;
            for (; w < words; ++w) {
                bits[w] = Lanes::Take(now + size_t(w) * 256, was + size_t(w) * 256, std::min(64, n - w * 64));
                any |= bits[w];
            }
            TakeBitsRow(any != 0 ? from : -1, y, growing);
        }
    }
    FinishGrowing(growing);
}

void ShownPicture::TakeWordRow(uint64_t word, int y, Growing& growing)
{
    FinishGrowing(growing);
    growing.word = 0;
    if (word) {
        const int first = __builtin_ctzll(word);
        const int last = 63 - __builtin_clzll(word);
        if (TakeRuns(growing.left + first, word >> first, last - first + 1, y))
            growing.word = word;
    }
    CloseLeftBehind(y);
}

void ShownPicture::TakeBitsRow(int from, int y, Growing& growing)
{
    if (from < 0) {
        // Nothing changed in the row.
        FinishGrowing(growing);
        growing.word = 0;
        CloseLeftBehind(y);
        return;
    }
    const uint64_t* bits = _rowBits.data();
    int w = from;
    while (!bits[w])
        ++w;
    const int first = w * 64 + __builtin_ctzll(bits[w]);
    w = int(_rowBits.size()) - 1;
    while (!bits[w])
        --w;
    const int last = w * 64 + 63 - __builtin_clzll(bits[w]);
    const int span = last - first + 1;
    if (span <= 64) {
        const uint64_t word = WordFrom(_rowBits, first);
        if (growing.word != 0 && growing.y == y - 1 && growing.first == first && growing.word == word) {
            // Every open box reaches this row, so none is left behind.
            ++growing.rows;
            growing.y = y;
            return;
        }
        FinishGrowing(growing);
        growing.word = 0;
        if (TakeRuns(growing.left + first, word, span, y)) {
            growing.y = y;
            growing.first = first;
            growing.word = word;
        }
    } else {
        // The same over words in memory for a longer stretch.
        FinishGrowing(growing);
        growing.word = 0;
        BitsFrom(_rowBits, first, span, _changedBits);
        GapStarts(_changedBits, span, _gapBits, _scratchBits);
        for (int run = 0; run < span;) {
            const int gap = NextSet(_gapBits, run, span);
            TakeRun(growing.left + first + run, growing.left + first + gap - 1, y);
            run = NextSet(_changedBits, gap, span);
        }
    }
    CloseLeftBehind(y);
}

void ShownPicture::TakeRows(SDL_Surface* screen, const Rectangle& area)
{
    // Other depths, a pixel at a time.
    const int bytes = _bytes;
    const int left = area.x;
    const int n = area.w;
    const size_t pitch = size_t(screen->pitch);
    const size_t copyPitch = size_t(_w) * size_t(bytes);
    const uint8_t* now =
        static_cast<const uint8_t*>(screen->pixels) + size_t(area.y) * pitch + size_t(left) * size_t(bytes);
    uint8_t* was = Copy() + size_t(area.y) * copyPitch + size_t(left) * size_t(bytes);
    for (int y = area.y; y < area.y + area.h; ++y, now += pitch, was += copyPitch) {
        RowCheck::Span(now, size_t(n) * size_t(bytes), false, "ShownPicture::NarrowArea");
        RowCheck::Span(was, size_t(n) * size_t(bytes), true, "ShownPicture::NarrowArea");
        int first = 0;
        int last = 0;
        if (RowChanges(now, was, n, bytes, first, last)) {
            int runStart = first;
            int runEnd = first;
            while (runEnd < last) {
                // A changed pixel among the next kSplitGap leaves no gap to
                // split at: the run reaches at least the last of them. In a
                // stretch that changed all over (a fade) that steps by
                // kSplitGap pixels, not by one.
                const int window = std::min(kSplitGap, last - runEnd);
                const int nearest = LastChange(now + size_t(runEnd + 1) * size_t(bytes),
                                               was + size_t(runEnd + 1) * size_t(bytes), window, bytes);
                if (nearest >= 0) {
                    runEnd += 1 + nearest;
                    continue;
                }
                // The next changed pixel, eight bytes at a time over the
                // unchanged ones; the last one is changed.
                const int from = runEnd + 1;
                const int x = from + FirstChange(now + size_t(from) * size_t(bytes),
                                                 was + size_t(from) * size_t(bytes), last - from + 1, bytes);
                if (x - runEnd - 1 >= kSplitGap) {
                    TakeRun(left + runStart, left + runEnd, y);
                    runStart = x;
                }
                runEnd = x;
            }
            TakeRun(left + runStart, left + runEnd, y);
            std::memcpy(was + size_t(first) * size_t(bytes), now + size_t(first) * size_t(bytes),
                        size_t(last - first + 1) * size_t(bytes));
        }
        CloseLeftBehind(y);
    }
}

void ShownPicture::NarrowArea(SDL_Surface* screen, const Rectangle& area, std::vector<Rectangle>& out)
{
    _open.clear();
    _closed.clear();
    if (_bytes == 4)
        TakeRows32(screen, area);
    else
        TakeRows(screen, area);
    _closed.insert(_closed.end(), _open.begin(), _open.end());
    if (_closed.empty())
        return;
    if (_closed.size() > kMostBoxes) {
        // Specks all over a large area (particles, a fade's noise): the
        // boxes of each tile go as one.
        std::vector<Box>& tiles = _open;
        tiles.clear();
        for (const Box& b : _closed) {
            bool joined = false;
            for (Box& t : tiles) {
                if (t.x0 / kTile == b.x0 / kTile && t.y0 / kTile == b.y0 / kTile) {
                    t = {std::min(t.x0, b.x0), std::min(t.y0, b.y0), std::max(t.x1, b.x1),
                         std::max(t.y1, b.y1), t.taken + b.taken};
                    joined = true;
                    break;
                }
            }
            if (!joined)
                tiles.push_back(b);
        }
        _closed.swap(tiles);
    }
    // Boxes that grew into each other become one; boxes that only touch
    // stay apart.
    for (bool merged = true; merged;) {
        merged = false;
        for (size_t i = 0; i < _closed.size(); ++i) {
            for (size_t j = i + 1; j < _closed.size();) {
                Box& a = _closed[i];
                const Box& b = _closed[j];
                if (a.x0 <= b.x1 && b.x0 <= a.x1 && a.y0 <= b.y1 && b.y0 <= a.y1) {
                    a = {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1),
                         std::max(a.y1, b.y1), a.taken + b.taken};
                    _closed[j] = _closed.back();
                    _closed.pop_back();
                    merged = true;
                    continue;
                }
                ++j;
            }
        }
    }
    for (const Box& b : _closed)
        out.push_back(ToRectangle(b.x0, b.y0, b.x1, b.y1));
}
