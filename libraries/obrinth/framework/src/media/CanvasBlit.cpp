// Canvas, copying pixels: blits through SDL, the raw pixel copier, frame
// copies out of a sprite sheet (mirrored or not) and the fade of a frame's
// per-pixel alpha (see Canvas.h).

#include "media/Canvas.h"

#include "media/RowCheck.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#define CANVAS_AVX2_FADE 1
#endif

#include "media/SDL_VideoWrapper.h"

namespace {

bool Is32(const SDL_Surface* s)
{
    return s != nullptr && s->format->BytesPerPixel == 4;
}

// ---- fades of per-pixel alpha ----
// A faded sprite's frame is copied from its sheet with every alpha a made
// a * f / 255, rounded down (a = 0 stays 0, so every pixel can take the
// same steps): on every frame of a fade, for every fading sprite. For an
// 8-bit alpha, a * f fits 16 bits and (x + (x >> 8) + 1) >> 8 is x / 255
// for every such x. The colours travel unchanged.

struct AlphaScale {
    Uint32 amask;
    Uint8 ashift;
    Uint32 f; // 0..254
};

// The pixels [i, n) of s, scaled, into d (d may be s).
void ScaleAlphaTail(const Uint32* s, Uint32* d, int i, int n, const AlphaScale& k)
{
    for (; i < n; ++i) {
        const Uint32 pixel = s[i];
        const Uint32 a = ((pixel & k.amask) >> k.ashift) & 0xFFu;
        d[i] = a != 0 ? (pixel & ~k.amask) | (((a * k.f) / 255) << k.ashift) : pixel;
    }
}

#if defined(CANVAS_AVX2_FADE)
__attribute__((target("avx2"))) int ScaleAlphaAvx2(const Uint32* s, Uint32* d, int n, const AlphaScale& k)
{
    const __m256i keep = _mm256_set1_epi32(static_cast<int>(~k.amask));
    const __m256i low = _mm256_set1_epi32(0xFF);
    const __m256i times = _mm256_set1_epi32(static_cast<int>(k.f));
    const __m256i one = _mm256_set1_epi32(1);
    const __m128i shift = _mm_cvtsi32_si128(k.ashift);
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m256i pixels = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i));
        const __m256i a = _mm256_and_si256(_mm256_srl_epi32(pixels, shift), low);
        const __m256i x = _mm256_mullo_epi16(a, times);
        const __m256i q =
            _mm256_srli_epi32(_mm256_add_epi32(_mm256_add_epi32(x, _mm256_srli_epi32(x, 8)), one), 8);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i),
                            _mm256_or_si256(_mm256_and_si256(pixels, keep), _mm256_sll_epi32(q, shift)));
    }
    return i;
}

bool HasAvx2()
{
    static const bool has = __builtin_cpu_supports("avx2") != 0;
    return has;
}
#endif

// n pixels of s, scaled, into d (d may be s).
void ScaleAlpha(const Uint32* s, Uint32* d, int n, const AlphaScale& k)
{
    int i = 0;
    if ((k.amask >> k.ashift) == 0xFFu) {
#if defined(CANVAS_AVX2_FADE)
        if (HasAvx2())
            i = ScaleAlphaAvx2(s, d, n, k);
#endif
#if defined(__SSE2__)
        const __m128i keep = _mm_set1_epi32(static_cast<int>(~k.amask));
        const __m128i low = _mm_set1_epi32(0xFF);
        const __m128i times = _mm_set1_epi32(static_cast<int>(k.f));
        const __m128i one = _mm_set1_epi32(1);
        const __m128i shift = _mm_cvtsi32_si128(k.ashift);
        for (; i + 4 <= n; i += 4) {
            const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
            const __m128i a = _mm_and_si128(_mm_srl_epi32(pixels, shift), low);
            const __m128i x = _mm_mullo_epi16(a, times);
            const __m128i q = _mm_srli_epi32(_mm_add_epi32(_mm_add_epi32(x, _mm_srli_epi32(x, 8)), one), 8);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i),
                             _mm_or_si128(_mm_and_si128(pixels, keep), _mm_sll_epi32(q, shift)));
        }
#endif
    }
    ScaleAlphaTail(s, d, i, n, k);
}

// The scale that a target's per-pixel alpha asks for; false when it asks
// for none (opaque, unset, or a surface without 32-bit alpha).
bool FadeOf(SDL_Surface* t, int factor, AlphaScale& k)
{
    if (factor >= 255 || factor < 0 || !Is32(t) || t->format->Amask == 0)
        return false;
    k = AlphaScale{t->format->Amask, t->format->Ashift, Uint32(factor)};
    return true;
}

} // namespace

// ---- blits -------------------------------------------------------------------------

bool Canvas::Blit(const Rectangle& dst, Canvas& source, const Rectangle& src)
{
    return Blit(dst, source.GetSurface(), src);
}

bool Canvas::Blit(const Rectangle& dst, SDL_Surface* source, const Rectangle& src)
{
    if (!_surface || !source)
        return false;
    SDL_Rect s = {src.x, src.y, Uint16(std::max<int>(src.w, 0)), Uint16(std::max<int>(src.h, 0))};
    SDL_Rect d = {dst.x, dst.y, Uint16(std::max<int>(dst.w, 0)), Uint16(std::max<int>(dst.h, 0))};
    return SDL_VideoWrapper::SDL_BlitSurfaceWrapper(source, &s, _surface, &d) == 0;
}

bool Canvas::Blit(Canvas& source, int x, int y)
{
    return Blit(source.GetSurface(), x, y);
}

bool Canvas::Blit(SDL_Surface* source, int x, int y)
{
    if (!_surface || !source)
        return false;
    SDL_Rect d = {Sint16(x), Sint16(y), 0, 0};
    return SDL_BlitSurface(source, nullptr, _surface, &d) == 0;
}

bool Canvas::RawBlit(const Rectangle& dst, Canvas& source, const Rectangle& src)
{
    return Canvas_SimpleRawBlitter(this, dst.x, dst.y, &source, src.x, src.y, src.w, src.h);
}

namespace {

// A row of 32-bit pixels whose colours share their bytes: the colour bits
// copied, the target's alpha opaque where it has one.
ZELMORA_ROW_UNCHECKED void RecolourRow(const Uint32* s, Uint32* t, int w, Uint32 colour, Uint32 opaque)
{
    for (int i = 0; i < w; ++i)
        t[i] = (s[i] & colour) | opaque;
}

} // namespace

bool Canvas_SimpleRawBlitter(Canvas* target, int tx, int ty, Canvas* source, int sx, int sy, int w, int h)
{
    if (!target || !source) {
        Debug::LogAs("Canvas", -1, "Canvas_SimpleRawBlitter: no target or no source");
        return false;
    }
    return Canvas_SimpleRawBlitter(target->GetSurface(), tx, ty, source->GetSurface(), sx, sy, w, h);
}

bool Canvas_SimpleRawBlitter(SDL_Surface* target, int tx, int ty, SDL_Surface* source, int sx, int sy, int w,
                             int h)
{
    if (!target || !source) {
        Debug::LogAs("Canvas", -1, "Canvas_SimpleRawBlitter: no target or no source surface");
        return false;
    }
    SDL_Rect clip;
    SDL_GetClipRect(target, &clip);
    if (tx < clip.x) {
        w -= clip.x - tx;
        sx += clip.x - tx;
        tx = clip.x;
    }
    if (ty < clip.y) {
        h -= clip.y - ty;
        sy += clip.y - ty;
        ty = clip.y;
    }
    if (tx + w > clip.x + clip.w)
        w = clip.x + clip.w - tx;
    if (ty + h > clip.y + clip.h)
        h = clip.y + clip.h - ty;
    if (w < 1 || h < 1)
        return false;

    // A rectangle outside either surface is a caller's mistake; refusing it
    // keeps a release build from writing past the pixel memory.
    const bool valid = tx >= 0 && ty >= 0 && sx >= 0 && sy >= 0 && tx + w <= target->w &&
                       ty + h <= target->h && sx + w <= source->w && sy + h <= source->h;
    if (!valid) {
        Debug::LogAs("Canvas", -1, "Canvas_SimpleRawBlitter: bValid failed (%d,%d %dx%d from %d,%d)", tx, ty,
                     w, h, sx, sy);
        return false;
    }

    // Surfaces of different depths are brought to the target's format by
    // SDL first (which copies alpha and keys as data, without blending).
    SDL_Surface* converted = nullptr;
    const bool both32 = Is32(target) && Is32(source);
    if (!both32) {
        converted = SDL_ConvertSurface(source, target->format, SDL_SWSURFACE);
        if (!converted) {
            Debug::LogAs("Canvas", -1, "Canvas_SimpleRawBlitter: cannot convert %d-bit pixels to %d-bit: %s",
                         source->format->BitsPerPixel, target->format->BitsPerPixel, SDL_GetError());
            return false;
        }
        source = converted;
    }

    const bool lockedT = Canvas::Lock(target);
    const bool lockedS = Canvas::Lock(source);
    if (target->pixels && source->pixels) {
        const SDL_PixelFormat* tf = target->format;
        const SDL_PixelFormat* sf = source->format;
        const int bpp = tf->BytesPerPixel;
        Uint8* trow = static_cast<Uint8*>(target->pixels) + ty * target->pitch + tx * bpp;
        const Uint8* srow = static_cast<const Uint8*>(source->pixels) + sy * source->pitch + sx * bpp;
        const bool same = !both32 || (tf->Rmask == sf->Rmask && tf->Gmask == sf->Gmask &&
                                      tf->Bmask == sf->Bmask && tf->Amask == sf->Amask);
        const bool swapped = !same && tf->Rmask == sf->Bmask && tf->Bmask == sf->Rmask &&
                             tf->Gmask == sf->Gmask && tf->Amask == sf->Amask;
        // The same byte for each colour, the alpha byte taken away or made
        // opaque (the screen's picture copied into a layer with alpha, or
        // back): the colour bits as they stand.
        const Uint32 colour = tf->Rmask | tf->Gmask | tf->Bmask;
        const bool sameColours = !same && !swapped && both32 && tf->Rmask == sf->Rmask &&
                                 tf->Gmask == sf->Gmask && tf->Bmask == sf->Bmask && colour == 0x00FFFFFFu &&
                                 (tf->Amask == 0 || sf->Amask == 0);
        for (int row = 0; row < h; ++row, trow += target->pitch, srow += source->pitch) {
            if (same) {
                std::memcpy(trow, srow, size_t(w) * bpp);
                continue;
            }
            Uint32* t = reinterpret_cast<Uint32*>(trow);
            const Uint32* s = reinterpret_cast<const Uint32*>(srow);
            if (sameColours) {
                RowCheck::Span(s, size_t(w) * 4, false, "Canvas_SimpleRawBlitter");
                RowCheck::Span(t, size_t(w) * 4, true, "Canvas_SimpleRawBlitter");
                RecolourRow(s, t, w, colour, tf->Amask);
            } else if (swapped) {
                for (int i = 0; i < w; ++i) {
                    const Uint32 p = s[i];
                    t[i] = (p & 0xFF00FF00) | ((p >> 16) & 0xFF) | ((p & 0xFF) << 16);
                }
            } else {
                for (int i = 0; i < w; ++i) {
                    const Uint32 p = s[i];
                    const Uint32 r = ((p & sf->Rmask) >> sf->Rshift) << sf->Rloss;
                    const Uint32 g = ((p & sf->Gmask) >> sf->Gshift) << sf->Gloss;
                    const Uint32 b = ((p & sf->Bmask) >> sf->Bshift) << sf->Bloss;
                    const Uint32 a = sf->Amask ? ((p & sf->Amask) >> sf->Ashift) << sf->Aloss : 255;
                    t[i] = ((((r & 0xFF) >> tf->Rloss) << tf->Rshift) & tf->Rmask) |
                           ((((g & 0xFF) >> tf->Gloss) << tf->Gshift) & tf->Gmask) |
                           ((((b & 0xFF) >> tf->Bloss) << tf->Bshift) & tf->Bmask) |
                           ((((a & 0xFF) >> tf->Aloss) << tf->Ashift) & tf->Amask);
                }
            }
        }
    }
    if (lockedS)
        Canvas::Unlock(source);
    if (lockedT)
        Canvas::Unlock(target);
    if (converted)
        SDL_FreeSurface(converted);
    SDL_UpdateRect(target, tx, ty, Uint32(w), Uint32(h));
    return true;
}

// ---- frame copies ------------------------------------------------------------------

namespace {

// The part of src that both the source and the target can hold; false when
// either surface is not 32-bit or nothing is left.
bool FrameArea(SDL_Surface* source, const SDL_Rect* src, SDL_Surface* target, int& rows, int& cols)
{
    if (!Is32(source) || !Is32(target) || !src)
        return false;
    if (src->x < 0 || src->y < 0 || src->x >= source->w || src->y >= source->h)
        return false;
    rows = std::min<int>({src->h, source->h - src->y, target->h});
    cols = std::min<int>(target->w, source->w - src->x);
    return rows > 0 && cols > 0;
}

} // namespace

void Canvas::CopyFrame(SDL_Rect* src, Canvas* target, bool mirrorH, bool mirrorV)
{
    if (!mirrorH && !mirrorV) {
        CopyFrameNoMirror(src, target);
        return;
    }
    CopyFrameRows("CopyFrame", src, target, mirrorH, mirrorV);
}

void Canvas::CopyFrameNoMirror(SDL_Rect* src, Canvas* target)
{
    CopyFrameRows("CopyFrameNoMirror", src, target, false, false);
}

void Canvas::CopyFrameRows(const char* caller, SDL_Rect* src, Canvas* target, bool mirrorH, bool mirrorV)
{
    if (!target)
        return;
    SDL_Surface* t = target->GetSurface();
    int rows = 0;
    int cols = 0;
    if (!FrameArea(_surface, src, t, rows, cols)) {
        DebugOut(-1, "%s: the frame does not fit or a surface is not 32-bit", caller);
        return;
    }
    // Only straight copies are traced pixel by pixel, as they are read.
    const bool trace = !mirrorH && !mirrorV && IsForced() && UsesDebugVar();
    const bool lockedS = Lock();
    const bool lockedT = target->Lock();
    // A fade is applied as the rows are copied when the frame fills the
    // whole target; otherwise (a mirrored or partial frame) after the copy.
    AlphaScale fade;
    const bool fadeWhileCopying =
        !mirrorH && rows == t->h && cols == t->w && FadeOf(t, target->GetPerPixelAlpha(), fade);
    if (_surface->pixels && t->pixels) {
        for (int row = 0; row < rows; ++row) {
            const Uint32* s = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(_surface->pixels) +
                                                              (src->y + row) * _surface->pitch) +
                              src->x;
            const int trowIndex = mirrorV ? rows - 1 - row : row;
            Uint32* d = reinterpret_cast<Uint32*>(static_cast<Uint8*>(t->pixels) + trowIndex * t->pitch);
            if (mirrorH) {
                for (int i = 0; i < cols; ++i)
                    d[cols - 1 - i] = s[i];
            } else if (fadeWhileCopying) {
                ScaleAlpha(s, d, cols, fade);
            } else {
                std::memcpy(d, s, size_t(cols) * 4);
            }
            if (trace)
                for (int i = 0; i < cols; ++i)
                    DebugOut(0, "Pixel = %d, %d, %d", row, i, int(s[i]));
        }
        if (!fadeWhileCopying)
            TransformPerPixelAlpha(target);
    }
    if (lockedT)
        target->Unlock();
    if (lockedS)
        Unlock();
}

void Canvas::CopyFrameInto(SDL_Rect* src, Canvas* target, int x, int y)
{
    if (!target || !src)
        return;
    SDL_Surface* t = target->GetSurface();
    if (!Is32(_surface) || !Is32(t)) {
        DebugOut(-1, "CopyFrameInto: both surfaces must be 32-bit");
        return;
    }
    // Clip the destination to the target and the source to this canvas.
    int sx = src->x;
    int sy = src->y;
    int w = src->w;
    int h = src->h;
    if (x < 0) {
        sx -= x;
        w += x;
        x = 0;
    }
    if (y < 0) {
        sy -= y;
        h += y;
        y = 0;
    }
    w = std::min({w, t->w - x, _surface->w - sx});
    h = std::min({h, t->h - y, _surface->h - sy});
    if (w <= 0 || h <= 0 || sx < 0 || sy < 0)
        return;
    const bool trace = IsForced() && UsesDebugVar();
    const bool lockedS = Lock();
    const bool lockedT = target->Lock();
    if (_surface->pixels && t->pixels) {
        for (int row = 0; row < h; ++row) {
            const Uint32* s = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(_surface->pixels) +
                                                              (sy + row) * _surface->pitch) +
                              sx;
            Uint32* d = reinterpret_cast<Uint32*>(static_cast<Uint8*>(t->pixels) + (y + row) * t->pitch) + x;
            std::memcpy(d, s, size_t(w) * 4);
            if (trace)
                for (int i = 0; i < w; ++i)
                    DebugOut(0, "Pixel = %d, %d, %d", row, i, int(s[i]));
        }
    }
    if (lockedT)
        target->Unlock();
    if (lockedS)
        Unlock();
}

void Canvas::TransformPerPixelAlpha(Canvas* target)
{
    if (!target)
        return;
    SDL_Surface* t = target->GetSurface();
    AlphaScale k;
    if (!FadeOf(t, target->GetPerPixelAlpha(), k))
        return;
    const bool locked = Lock(t);
    if (t->pixels) {
        // Rows without padding are one run: a small sprite's short rows
        // would otherwise leave most of the wide steps unused.
        const bool packed = t->pitch == t->w * 4;
        const int runs = packed ? 1 : t->h;
        const int length = packed ? t->w * t->h : t->w;
        for (int run = 0; run < runs; ++run) {
            Uint32* p = reinterpret_cast<Uint32*>(static_cast<Uint8*>(t->pixels) + run * t->pitch);
            ScaleAlpha(p, p, length, k);
        }
    }
    if (locked)
        Unlock(t);
}
