#include "media/SoftBlitter.h"

#include "media/RowCheck.h"

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#define BLIT_WIDE_VECTORS 1
#endif

namespace {

enum class Kind { None, PixelAlpha, Copy, KeyCopy, KeyCopyToAlpha, KeyBlend, SurfaceBlend };

bool SameMasks(const SDL_PixelFormat* a, const SDL_PixelFormat* b)
{
    return a->Rmask == b->Rmask && a->Gmask == b->Gmask && a->Bmask == b->Bmask;
}

bool Aligned32(const SDL_Surface* s)
{
    return (reinterpret_cast<std::uintptr_t>(s->pixels) & 3u) == 0 && (s->pitch & 3) == 0;
}

// A 32-bit picture without alpha whose red, green and blue take one byte
// each, onto a target of the same layout without alpha either: the screen's
// and the off-screen canvases' format.
bool PlainRgb32(const SDL_PixelFormat* sf, const SDL_PixelFormat* df)
{
    return sf->BytesPerPixel == 4 && df->BytesPerPixel == 4 && sf->Amask == 0 && df->Amask == 0 &&
           SameMasks(sf, df) && (sf->Rmask | sf->Gmask | sf->Bmask) == 0x00FFFFFFu;
}

Kind Classify(SDL_Surface* src, SDL_Surface* dst)
{
    if (!src || !dst || src == dst || !src->pixels || !dst->pixels)
        return Kind::None;
    // Locked, hardware, asynchronous and RLE surfaces go through SDL, which
    // knows how to reach (or refuses to reach) their pixels.
    if (src->locked || dst->locked || SDL_MUSTLOCK(src) || SDL_MUSTLOCK(dst))
        return Kind::None;
    const SDL_PixelFormat* sf = src->format;
    const SDL_PixelFormat* df = dst->format;
    const bool key = (src->flags & SDL_SRCCOLORKEY) != 0;
    const bool alpha = (src->flags & SDL_SRCALPHA) && (sf->alpha != SDL_ALPHA_OPAQUE || sf->Amask);
    // SDL would RLE-encode a picture that asks for it (a keyed one, or one
    // that blends), and its RLE blitters write the target's spare byte
    // differently.
    if ((key || alpha) && (src->flags & SDL_RLEACCELOK))
        return Kind::None;
    if (key && !sf->Amask) {
        // A keyed picture without alpha of its own: SDL's keyed copy, or,
        // with a surface alpha below opaque, its keyed blend. The copy may
        // also go onto a picture with alpha (a dialog's), which then takes
        // the surface alpha.
        if (!Aligned32(src) || !Aligned32(dst))
            return Kind::None;
        if (PlainRgb32(sf, df))
            return alpha ? Kind::KeyBlend : Kind::KeyCopy;
        if (!alpha && df->BytesPerPixel == 4 && df->Amask == 0xFF000000u && PlainRgb32(sf, sf) &&
            SameMasks(sf, df))
            return Kind::KeyCopyToAlpha;
        return Kind::None;
    }
    if (!alpha) {
        if (key)
            return Kind::None;
        if (sf->BytesPerPixel >= 2 && sf->BitsPerPixel == df->BitsPerPixel &&
            sf->BytesPerPixel == df->BytesPerPixel && SameMasks(sf, df) && sf->Amask == df->Amask)
            return Kind::Copy;
        return Kind::None;
    }
    if (!sf->Amask)
        return PlainRgb32(sf, df) && Aligned32(src) && Aligned32(dst) ? Kind::SurfaceBlend : Kind::None;
    // Per-pixel alpha: SDL blends by the pixels' own alpha and ignores a
    // colour key then.
    if (sf->BytesPerPixel == 4 && df->BytesPerPixel == 4 && sf->Amask == 0xFF000000u && SameMasks(sf, df) &&
        Aligned32(src) && Aligned32(dst))
        return Kind::PixelAlpha;
    return Kind::None;
}

// SDL's mix of two pixels' colours by an alpha below opaque: red and blue
// in one multiply, green in another (>> 8, not / 255); the spare byte clear.
ZELMORA_ROW_UNCHECKED inline Uint32 MixColours(Uint32 s, Uint32 d, Uint32 alpha)
{
    const Uint32 s1 = s & 0xFF00FFu;
    Uint32 d1 = d & 0xFF00FFu;
    d1 = (d1 + ((s1 - d1) * alpha >> 8)) & 0xFF00FFu;
    const Uint32 s2 = s & 0xFF00u;
    Uint32 d2 = d & 0xFF00u;
    d2 = (d2 + ((s2 - d2) * alpha >> 8)) & 0xFF00u;
    return d1 | d2;
}

// SDL's own blend for one pixel of 32-bit per-pixel alpha: opaque pixels
// replace the colour, translucent ones mix red and blue in one multiply and
// green in another (>> 8, not / 255), and the target keeps its alpha byte.
ZELMORA_ROW_UNCHECKED inline void BlendOne(Uint32 s, Uint32* dp)
{
    const Uint32 alpha = s >> 24;
    if (alpha == 0)
        return;
    const Uint32 d = *dp;
    if (alpha == SDL_ALPHA_OPAQUE) {
        *dp = (s & 0x00FFFFFFu) | (d & 0xFF000000u);
        return;
    }
    *dp = MixColours(s, d, alpha) | (d & 0xFF000000u);
}

#if defined(__SSE2__)
// SDL's blend of four mixed pixels at once, to the same bytes. Per channel
// SDL computes d + ((s - d) * alpha >> 8), with an arithmetic shift; that is
// (d * (256 - alpha) + s * alpha) >> 8, whose terms stay within 16 bits.
// An opaque pixel takes the source colour: the same formula with alpha 256.
// Clear pixels (alpha 0) keep the target. The target's alpha byte is kept.
ZELMORA_ROW_UNCHECKED inline __m128i BlendFour(__m128i sp, __m128i dp)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i colour = _mm_set1_epi32(0x00FFFFFF);
    const __m128i all = _mm_set1_epi16(256);
    // Alpha of each pixel in all four of its 16-bit lanes, 255 raised to 256.
    auto weights = [&](__m128i s16) ZELMORA_ROW_UNCHECKED {
        __m128i a = _mm_shufflelo_epi16(s16, _MM_SHUFFLE(3, 3, 3, 3));
        a = _mm_shufflehi_epi16(a, _MM_SHUFFLE(3, 3, 3, 3));
        return _mm_sub_epi16(a, _mm_cmpeq_epi16(a, _mm_set1_epi16(255)));
    };
    const __m128i sLo = _mm_unpacklo_epi8(sp, zero);
    const __m128i sHi = _mm_unpackhi_epi8(sp, zero);
    const __m128i dLo = _mm_unpacklo_epi8(dp, zero);
    const __m128i dHi = _mm_unpackhi_epi8(dp, zero);
    const __m128i aLo = weights(sLo);
    const __m128i aHi = weights(sHi);
    const __m128i lo = _mm_srli_epi16(
        _mm_add_epi16(_mm_mullo_epi16(sLo, aLo), _mm_mullo_epi16(dLo, _mm_sub_epi16(all, aLo))), 8);
    const __m128i hi = _mm_srli_epi16(
        _mm_add_epi16(_mm_mullo_epi16(sHi, aHi), _mm_mullo_epi16(dHi, _mm_sub_epi16(all, aHi))), 8);
    const __m128i mixed = _mm_packus_epi16(lo, hi);
    return _mm_or_si128(_mm_and_si128(mixed, colour), _mm_andnot_si128(colour, dp));
}
#endif

ZELMORA_ROW_UNCHECKED void BlendRowSse2(const Uint32* s, Uint32* d, int w)
{
    int x = 0;
#if defined(__SSE2__)
    // Four pixels at a time: all opaque (the inside of most pictures) is a
    // masked copy, all clear (their margins) is nothing, and mixed groups
    // (the edges) are blended together.
    const __m128i amask = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    const __m128i zero = _mm_setzero_si128();
    for (; x + 4 <= w; x += 4) {
        const __m128i sp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x));
        const __m128i a = _mm_and_si128(sp, amask);
        __m128i* dq = reinterpret_cast<__m128i*>(d + x);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, amask)) == 0xFFFF) {
            const __m128i dp = _mm_loadu_si128(dq);
            _mm_storeu_si128(dq, _mm_or_si128(_mm_andnot_si128(amask, sp), _mm_and_si128(dp, amask)));
        } else if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, zero)) != 0xFFFF) {
            _mm_storeu_si128(dq, BlendFour(sp, _mm_loadu_si128(dq)));
        }
    }
#endif
    for (; x < w; ++x)
        BlendOne(s[x], d + x);
}

#if defined(BLIT_WIDE_VECTORS)
// The wider blends compute the same bytes in fewer steps. A byte shuffle
// spreads each pixel's alpha over the 16-bit lanes of its colours and puts
// a weight of 0 in the lane of the target's alpha byte, which so comes out
// unchanged without a mask; and d * (256 - a) + s * a is computed as
// (d << 8) + (s - d) * a, whose product wraps in 16 bits while the sum
// ends within them.

// Eight pixels, AVX2: the shuffles and unpacks work within each half of the
// register, and so does the pack that joins them again.
__attribute__((target("avx2"))) ZELMORA_ROW_UNCHECKED inline __m256i BlendEight(__m256i sp, __m256i dp)
{
    const __m256i zero = _mm256_setzero_si256();
    const __m256i opaque = _mm256_set1_epi16(255);
    const __m256i spreadLo = _mm256_setr_epi8(3, -1, 3, -1, 3, -1, -1, -1, 7, -1, 7, -1, 7, -1, -1, -1, //
                                              3, -1, 3, -1, 3, -1, -1, -1, 7, -1, 7, -1, 7, -1, -1, -1);
    const __m256i spreadHi =
        _mm256_setr_epi8(11, -1, 11, -1, 11, -1, -1, -1, 15, -1, 15, -1, 15, -1, -1, -1, //
                         11, -1, 11, -1, 11, -1, -1, -1, 15, -1, 15, -1, 15, -1, -1, -1);
    __m256i aLo = _mm256_shuffle_epi8(sp, spreadLo);
    __m256i aHi = _mm256_shuffle_epi8(sp, spreadHi);
    aLo = _mm256_sub_epi16(aLo, _mm256_cmpeq_epi16(aLo, opaque));
    aHi = _mm256_sub_epi16(aHi, _mm256_cmpeq_epi16(aHi, opaque));
    const __m256i dLo = _mm256_unpacklo_epi8(dp, zero);
    const __m256i dHi = _mm256_unpackhi_epi8(dp, zero);
    const __m256i lo = _mm256_srli_epi16(
        _mm256_add_epi16(_mm256_slli_epi16(dLo, 8),
                         _mm256_mullo_epi16(_mm256_sub_epi16(_mm256_unpacklo_epi8(sp, zero), dLo), aLo)),
        8);
    const __m256i hi = _mm256_srli_epi16(
        _mm256_add_epi16(_mm256_slli_epi16(dHi, 8),
                         _mm256_mullo_epi16(_mm256_sub_epi16(_mm256_unpackhi_epi8(sp, zero), dHi), aHi)),
        8);
    return _mm256_packus_epi16(lo, hi);
}

// The eight pixels from s over those from d into 'out'; false when all are
// clear (nothing to write). All opaque is a copy of the colour bytes.
__attribute__((target("avx2"))) ZELMORA_ROW_UNCHECKED inline bool StepEight(const Uint32* s, const Uint32* d,
                                                                            __m256i& out)
{
    const __m256i amask = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    const __m256i sp = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s));
    if (_mm256_testz_si256(sp, amask))
        return false;
    const __m256i dp = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d));
    if (_mm256_testc_si256(sp, amask))
        out = _mm256_blendv_epi8(dp, sp, _mm256_set1_epi32(0x00FFFFFF));
    else
        out = BlendEight(sp, dp);
    return true;
}

// Eight pixels a step. The last step ends with the row and may cover
// pixels of the step before: it is worked out from the target as it was,
// before any step writes, so those pixels get the same bytes twice. Rows
// of fewer than eight go four at a time.
__attribute__((target("avx2"))) ZELMORA_ROW_UNCHECKED void BlendRowAvx2(const Uint32* s, Uint32* d, int w)
{
    if (w < 8)
        return BlendRowSse2(s, d, w);
    const int end = w - 8;
    __m256i last;
    const bool writeLast = StepEight(s + end, d + end, last);
    for (int x = 0; x < end; x += 8) {
        __m256i out;
        if (StepEight(s + x, d + x, out))
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + x), out);
    }
    if (writeLast)
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + end), last);
}

// Sixteen pixels, AVX-512 (with its byte and word instructions).
__attribute__((target("avx512f,avx512bw"))) ZELMORA_ROW_UNCHECKED inline __m512i BlendSixteen(__m512i sp,
                                                                                              __m512i dp)
{
    const __m512i zero = _mm512_setzero_si512();
    const __m512i opaque = _mm512_set1_epi16(255);
    const __m512i one = _mm512_set1_epi16(1);
    // The AVX2 shuffles' bytes in each quarter (3, -, 3, -, 3, -, -, -, 7, ...).
    const __m512i spreadLo = _mm512_set4_epi32(static_cast<int>(0xFFFFFF07u), static_cast<int>(0xFF07FF07u),
                                               static_cast<int>(0xFFFFFF03u), static_cast<int>(0xFF03FF03u));
    const __m512i spreadHi = _mm512_set4_epi32(static_cast<int>(0xFFFFFF0Fu), static_cast<int>(0xFF0FFF0Fu),
                                               static_cast<int>(0xFFFFFF0Bu), static_cast<int>(0xFF0BFF0Bu));
    __m512i aLo = _mm512_shuffle_epi8(sp, spreadLo);
    __m512i aHi = _mm512_shuffle_epi8(sp, spreadHi);
    aLo = _mm512_mask_add_epi16(aLo, _mm512_cmpeq_epi16_mask(aLo, opaque), aLo, one);
    aHi = _mm512_mask_add_epi16(aHi, _mm512_cmpeq_epi16_mask(aHi, opaque), aHi, one);
    const __m512i dLo = _mm512_unpacklo_epi8(dp, zero);
    const __m512i dHi = _mm512_unpackhi_epi8(dp, zero);
    const __m512i lo = _mm512_srli_epi16(
        _mm512_add_epi16(_mm512_slli_epi16(dLo, 8),
                         _mm512_mullo_epi16(_mm512_sub_epi16(_mm512_unpacklo_epi8(sp, zero), dLo), aLo)),
        8);
    const __m512i hi = _mm512_srli_epi16(
        _mm512_add_epi16(_mm512_slli_epi16(dHi, 8),
                         _mm512_mullo_epi16(_mm512_sub_epi16(_mm512_unpackhi_epi8(sp, zero), dHi), aHi)),
        8);
    return _mm512_packus_epi16(lo, hi);
}

// Sixteen pixels from s over those from d, or those of 'lanes' only (the
// others read as clear); only the pixels that are not clear are written.
template <bool kWhole>
__attribute__((target("avx512f,avx512bw"))) ZELMORA_ROW_UNCHECKED inline void
StepSixteen(const Uint32* s, Uint32* d, __mmask16 lanes)
{
    const __m512i sp = kWhole ? _mm512_loadu_si512(s) : _mm512_maskz_loadu_epi32(lanes, s);
    const __mmask16 shown = _mm512_cmpge_epu32_mask(sp, _mm512_set1_epi32(0x01000000));
    if (!shown)
        return;
    const __mmask16 opaque = _mm512_cmpge_epu32_mask(sp, _mm512_set1_epi32(static_cast<int>(0xFF000000u)));
    const __m512i dp = kWhole ? _mm512_loadu_si512(d) : _mm512_maskz_loadu_epi32(lanes, d);
    const __m512i out = opaque == lanes ? _mm512_mask_blend_epi8(__mmask64(0x7777777777777777ull), dp, sp)
                                        : BlendSixteen(sp, dp);
    if (kWhole && shown == 0xFFFF)
        _mm512_storeu_si512(d, out);
    else
        _mm512_mask_storeu_epi32(d, shown, out);
}

// Sixteen pixels a step, the row's last few under a mask.
__attribute__((target("avx512f,avx512bw"))) ZELMORA_ROW_UNCHECKED void BlendRowAvx512(const Uint32* s,
                                                                                      Uint32* d, int w)
{
    int x = 0;
    for (; x + 16 <= w; x += 16)
        StepSixteen<true>(s + x, d + x, __mmask16(0xFFFF));
    if (x < w)
        StepSixteen<false>(s + x, d + x, __mmask16((1u << (w - x)) - 1u));
}
#endif

// The vectors SoftBlitter::LimitVectors allows (512: any).
int g_vectorLimit = 512;

using RowBlend = void (*)(const Uint32* s, Uint32* d, int w);

// The per-pixel-alpha row loop for the widest vectors the processor has
// and the limit allows.
RowBlend PixelAlphaRow()
{
#if defined(BLIT_WIDE_VECTORS)
    static const bool has512 = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw");
    static const bool has256 = __builtin_cpu_supports("avx2") != 0;
    if (has512 && g_vectorLimit >= 512)
        return BlendRowAvx512;
    if (has256 && g_vectorLimit >= 256)
        return BlendRowAvx2;
#endif
    return BlendRowSse2;
}

// SDL's keyed copy: every pixel but the key (all 32 bits compared) is
// copied, its top byte replaced by 'top': clear onto a target without
// alpha, the surface alpha onto one with alpha.
ZELMORA_ROW_UNCHECKED void KeyCopyRow(const Uint32* s, Uint32* d, int w, Uint32 key, Uint32 top)
{
    int x = 0;
#if defined(__SSE2__)
    const __m128i keys = _mm_set1_epi32(static_cast<int>(key));
    const __m128i colour = _mm_set1_epi32(0x00FFFFFF);
    const __m128i tops = _mm_set1_epi32(static_cast<int>(top));
    for (; x + 4 <= w; x += 4) {
        const __m128i sp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x));
        const __m128i keyed = _mm_cmpeq_epi32(sp, keys);
        const int mask = _mm_movemask_epi8(keyed);
        if (mask == 0xFFFF)
            continue;
        __m128i* dq = reinterpret_cast<__m128i*>(d + x);
        const __m128i copied = _mm_or_si128(_mm_and_si128(sp, colour), tops);
        if (mask == 0) {
            _mm_storeu_si128(dq, copied);
            continue;
        }
        const __m128i dp = _mm_loadu_si128(dq);
        _mm_storeu_si128(dq, _mm_or_si128(_mm_and_si128(keyed, dp), _mm_andnot_si128(keyed, copied)));
    }
#endif
    for (; x < w; ++x)
        if (s[x] != key)
            d[x] = (s[x] & 0x00FFFFFFu) | top;
}

// SDL's keyed blend by a surface alpha (1 to 254) onto a target without
// alpha: per colour (s - d) * alpha + 255, shifted down 8 and added to d,
// in unsigned arithmetic, so that where the lowest byte's source is below
// its target by more than 255 / alpha the borrow sets the lowest bit of the
// spare byte. The same
// value is (s * alpha + d * (256 - alpha) + 255) >> 8, whose terms fit in
// 16 bits. A keyed pixel (all 32 bits) keeps the target.
ZELMORA_ROW_UNCHECKED inline Uint32 KeyBlendOne(Uint32 s, Uint32 d, Uint32 alpha)
{
    // The lowest byte's borrow runs on into the spare byte, the others' out
    // of the 32 bits.
    Uint32 out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const Uint32 sc = (s >> shift) & 0xFFu;
        const Uint32 dc = (d >> shift) & 0xFFu;
        out |= ((((sc - dc) * alpha + 255u) >> 8) + dc) << shift;
    }
    return out;
}

ZELMORA_ROW_UNCHECKED void KeyBlendRow(const Uint32* s, Uint32* d, int w, Uint32 key, Uint32 alpha)
{
    int x = 0;
#if defined(__SSE2__)
    const __m128i keys = _mm_set1_epi32(static_cast<int>(key));
    const __m128i zero = _mm_setzero_si128();
    const __m128i weight = _mm_set1_epi16(static_cast<short>(alpha));
    const __m128i rest = _mm_set1_epi16(static_cast<short>(256 - alpha));
    const __m128i round = _mm_set1_epi16(255);
    const __m128i colour = _mm_set1_epi32(0x00FFFFFF);
    const __m128i lowByte = _mm_set1_epi32(0xFF);
    const __m128i alphas = _mm_set1_epi32(static_cast<int>(alpha));
    const __m128i round32 = _mm_set1_epi32(255);
    for (; x + 4 <= w; x += 4) {
        const __m128i sp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x));
        const __m128i keyed = _mm_cmpeq_epi32(sp, keys);
        if (_mm_movemask_epi8(keyed) == 0xFFFF)
            continue;
        __m128i* dq = reinterpret_cast<__m128i*>(d + x);
        const __m128i dp = _mm_loadu_si128(dq);
        auto mix = [&](__m128i s16, __m128i d16) ZELMORA_ROW_UNCHECKED {
            return _mm_srli_epi16(
                _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(s16, weight), _mm_mullo_epi16(d16, rest)), round),
                8);
        };
        const __m128i lo = mix(_mm_unpacklo_epi8(sp, zero), _mm_unpacklo_epi8(dp, zero));
        const __m128i hi = mix(_mm_unpackhi_epi8(sp, zero), _mm_unpackhi_epi8(dp, zero));
        // The borrow: the lowest byte's source below its target by more
        // than 255 / alpha (less wraps back within the 32 bits).
        const __m128i sLow = _mm_and_si128(sp, lowByte);
        const __m128i dLow = _mm_and_si128(dp, lowByte);
        const __m128i gap = _mm_and_si128(_mm_cmpgt_epi32(dLow, sLow), _mm_sub_epi32(dLow, sLow));
        const __m128i borrow = _mm_cmpgt_epi32(_mm_mullo_epi16(gap, alphas), round32);
        const __m128i spare = _mm_slli_epi32(_mm_srli_epi32(borrow, 31), 24);
        const __m128i mixed = _mm_or_si128(_mm_and_si128(_mm_packus_epi16(lo, hi), colour), spare);
        _mm_storeu_si128(dq, _mm_or_si128(_mm_and_si128(keyed, dp), _mm_andnot_si128(keyed, mixed)));
    }
#endif
    for (; x < w; ++x) {
        if (s[x] == key)
            continue;
        d[x] = KeyBlendOne(s[x], d[x], alpha);
    }
}

// SDL's blend by a surface alpha below opaque onto a target without alpha:
// d + ((s - d) * alpha >> 8) per colour, as the per-pixel blend computes it,
// and half of each at alpha 128 (the halves rounded down); the spare byte
// becomes 0xFF.
ZELMORA_ROW_UNCHECKED inline Uint32 SurfaceBlendOne(Uint32 s, Uint32 d, Uint32 alpha)
{
    if (alpha == 128)
        return ((((s & 0x00FEFEFEu) + (d & 0x00FEFEFEu)) >> 1) + (s & d & 0x00010101u)) | 0xFF000000u;
    return MixColours(s, d, alpha) | 0xFF000000u;
}

ZELMORA_ROW_UNCHECKED void SurfaceBlendRow(const Uint32* s, Uint32* d, int w, Uint32 alpha)
{
    int x = 0;
#if defined(__SSE2__)
    const __m128i spare = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    if (alpha == 128) {
        // The rounded-up average less the odd halves' carry: rounded down.
        const __m128i one = _mm_set1_epi8(1);
        for (; x + 4 <= w; x += 4) {
            const __m128i sp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x));
            __m128i* dq = reinterpret_cast<__m128i*>(d + x);
            const __m128i dp = _mm_loadu_si128(dq);
            const __m128i half =
                _mm_sub_epi8(_mm_avg_epu8(sp, dp), _mm_and_si128(_mm_xor_si128(sp, dp), one));
            _mm_storeu_si128(dq, _mm_or_si128(half, spare));
        }
    } else {
        const __m128i zero = _mm_setzero_si128();
        const __m128i weight = _mm_set1_epi16(static_cast<short>(alpha));
        const __m128i rest = _mm_set1_epi16(static_cast<short>(256 - alpha));
        for (; x + 4 <= w; x += 4) {
            const __m128i sp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x));
            __m128i* dq = reinterpret_cast<__m128i*>(d + x);
            const __m128i dp = _mm_loadu_si128(dq);
            auto mix = [&](__m128i s16, __m128i d16) ZELMORA_ROW_UNCHECKED {
                return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(s16, weight), _mm_mullo_epi16(d16, rest)),
                                      8);
            };
            const __m128i lo = mix(_mm_unpacklo_epi8(sp, zero), _mm_unpacklo_epi8(dp, zero));
            const __m128i hi = mix(_mm_unpackhi_epi8(sp, zero), _mm_unpackhi_epi8(dp, zero));
            _mm_storeu_si128(dq, _mm_or_si128(_mm_packus_epi16(lo, hi), spare));
        }
    }
#endif
    for (; x < w; ++x)
        d[x] = SurfaceBlendOne(s[x], d[x], alpha);
}

// One axis of SDL_UpperBlit's clipping (the axes are independent): the run
// of length source pixels from 'from' is cut to the source, a cut start
// moving the target place along, and then cut to the target's clip run.
void ClipAxis(int& from, int& length, int sourceSize, Sint16& place, int clipFrom, int clipLength)
{
    if (from < 0) {
        length += from;
        place = Sint16(place - from);
        from = 0;
    }
    const int most = sourceSize - from;
    if (most < length)
        length = most;
    const int before = clipFrom - place;
    if (before > 0) {
        length -= before;
        place = Sint16(place + before);
        from += before;
    }
    const int beyond = place + length - clipFrom - clipLength;
    if (beyond > 0)
        length -= beyond;
}

} // namespace

void SoftBlitter::LimitVectors(int bits)
{
    g_vectorLimit = bits;
}

bool SoftBlitter::Handles(SDL_Surface* src, SDL_Surface* dst)
{
    return Classify(src, dst) != Kind::None;
}

bool SoftBlitter::Blit(SDL_Surface* src, SDL_Rect* srcRect, SDL_Surface* dst, SDL_Rect* dstRect)
{
    const Kind kind = Classify(src, dst);
    if (kind == Kind::None)
        return false;

    // The clipping of SDL_UpperBlit, step by step, on a copy of the target
    // rectangle (its 16-bit fields included), so the caller sees the same
    // rectangle afterwards.
    SDL_Rect d = {0, 0, 0, 0};
    if (dstRect)
        d = *dstRect;
    int srcx;
    int srcy;
    int w;
    int h;
    if (srcRect) {
        srcx = srcRect->x;
        srcy = srcRect->y;
        w = srcRect->w;
        h = srcRect->h;
    } else {
        srcx = srcy = 0;
        w = src->w;
        h = src->h;
    }
    const SDL_Rect& clip = dst->clip_rect;
    ClipAxis(srcx, w, src->w, d.x, clip.x, clip.w);
    ClipAxis(srcy, h, src->h, d.y, clip.y, clip.h);
    if (w <= 0 || h <= 0) {
        d.w = d.h = 0;
        if (dstRect)
            *dstRect = d;
        return true;
    }
    d.w = Uint16(w);
    d.h = Uint16(h);
    if (dstRect)
        *dstRect = d;

    const int bpp = src->format->BytesPerPixel;
    const Uint8* sRow = static_cast<const Uint8*>(src->pixels) + srcy * src->pitch + srcx * bpp;
    Uint8* dRow = static_cast<Uint8*>(dst->pixels) + d.y * dst->pitch + d.x * bpp;
    if (kind == Kind::Copy) {
        const size_t bytes = size_t(w) * size_t(bpp);
        for (int y = 0; y < h; ++y, sRow += src->pitch, dRow += dst->pitch)
            std::memcpy(dRow, sRow, bytes);
        return true;
    }
    const size_t rowBytes = size_t(w) * sizeof(Uint32);
    const Uint32 key = src->format->colorkey;
    const Uint32 alpha = src->format->alpha;
    const RowBlend blendRow = kind == Kind::PixelAlpha ? PixelAlphaRow() : nullptr;
    for (int y = 0; y < h; ++y, sRow += src->pitch, dRow += dst->pitch) {
        RowCheck::Span(sRow, rowBytes, false, "SoftBlitter::Blit");
        RowCheck::Span(dRow, rowBytes, true, "SoftBlitter::Blit");
        const Uint32* sp = reinterpret_cast<const Uint32*>(sRow);
        Uint32* dp = reinterpret_cast<Uint32*>(dRow);
        switch (kind) {
        case Kind::KeyCopy:
            KeyCopyRow(sp, dp, w, key, 0);
            break;
        case Kind::KeyCopyToAlpha:
            KeyCopyRow(sp, dp, w, key, alpha << 24);
            break;
        case Kind::KeyBlend:
            // A clear surface alpha draws nothing.
            if (alpha != 0)
                KeyBlendRow(sp, dp, w, key, alpha);
            break;
        case Kind::SurfaceBlend:
            SurfaceBlendRow(sp, dp, w, alpha);
            break;
        default:
            blendRow(sp, dp, w);
            break;
        }
    }
    return true;
}
