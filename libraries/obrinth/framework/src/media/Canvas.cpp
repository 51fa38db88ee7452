#include "media/Canvas.h"

#include "media/RowCheck.h"

#include <algorithm>
#include <vector>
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

// The class-wide state. The default format is replaced only inside the
// LockAll section of a mode change, and read under the same mutex by
// CreateRGBCompatible, so loading threads never see a half-made format.
SDL_PixelFormat* s_defaultFormat = nullptr; // not owned; the display surface owns it
SDL_PixelFormat s_format32;                 // copy of the first display format
bool s_firstTime = true;

// Created on first use; C++ makes the creation itself thread-safe. SDL 1.2
// mutexes are recursive, so a mode change holding LockAll may create canvases.
SDL_mutex* VideoMutex()
{
    static SDL_mutex* mutex = SDL_CreateMutex();
    return mutex;
}

const Uint32 kAlphaMasks[4] = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};

SDL_Surface* NewSurface(Uint32 flags, int w, int h, SDL_PixelFormat* format)
{
    if (format == Canvas::Format32Alpha()) {
        return SDL_CreateRGBSurface(flags, w, h, 32, kAlphaMasks[0], kAlphaMasks[1], kAlphaMasks[2],
                                    kAlphaMasks[3]);
    }
    if (format == nullptr) {
        // No display format yet (tests, tools): plain 32-bit without alpha.
        return SDL_CreateRGBSurface(flags, w, h, 32, kAlphaMasks[0], kAlphaMasks[1], kAlphaMasks[2], 0);
    }
    return SDL_CreateRGBSurface(flags, w, h, format->BitsPerPixel, format->Rmask, format->Gmask,
                                format->Bmask, format->Amask);
}

inline Uint32 ReadPixel(const Uint8* p, int bpp)
{
    switch (bpp) {
    case 1:
        return *p;
    case 2:
        return *reinterpret_cast<const Uint16*>(p);
    case 3:
#if SDL_BYTEORDER == SDL_BIG_ENDIAN
        return (Uint32(p[0]) << 16) | (Uint32(p[1]) << 8) | p[2];
#else
        return Uint32(p[0]) | (Uint32(p[1]) << 8) | (Uint32(p[2]) << 16);
#endif
    default:
        return *reinterpret_cast<const Uint32*>(p);
    }
}

inline void WritePixel(Uint8* p, int bpp, Uint32 value)
{
    switch (bpp) {
    case 1:
        *p = Uint8(value);
        break;
    case 2:
        *reinterpret_cast<Uint16*>(p) = Uint16(value);
        break;
    case 3:
#if SDL_BYTEORDER == SDL_BIG_ENDIAN
        p[0] = Uint8(value >> 16);
        p[1] = Uint8(value >> 8);
        p[2] = Uint8(value);
#else
        p[0] = Uint8(value);
        p[1] = Uint8(value >> 8);
        p[2] = Uint8(value >> 16);
#endif
        break;
    default:
        *reinterpret_cast<Uint32*>(p) = value;
        break;
    }
}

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

// ---- construction ------------------------------------------------------------

Canvas::Canvas(int w, int h, SDL_PixelFormat* format) : Debug("Canvas")
{
    InitMembers();
    SDL_Surface* surface = NewSurface(0, w, h, format ? format : s_defaultFormat);
    if (!surface)
        DebugOut(-1, "cannot create a %dx%d surface: %s", w, h, SDL_GetError());
    Init(surface);
}

Canvas::Canvas(SDL_Surface* surface) : Debug("Canvas")
{
    InitMembers();
    Init(surface);
}

Canvas::~Canvas()
{
    ClearDirtyRects();
    if (_surface)
        SDL_FreeSurface(_surface);
    if (_dropShadow)
        SDL_FreeSurface(_dropShadow);
    if (_spareShadow)
        SDL_FreeSurface(_spareShadow);
    delete _surface32;
}

void Canvas::InitMembers()
{
    _surface = nullptr;
    _shadowSource = nullptr;
    _surface32 = nullptr;
    _dropShadow = nullptr;
    _spareShadow = nullptr;
    _dropShadowAlpha = 0;
    _perPixelAlpha = 255;
    _alpha = 255;
    _rleWish = false;
    _offscreenDirtyRects = false;
    _keyValue = 0;
    _hasKey = false;
    _valid = false;
    _frameLink = nullptr;
}

void Canvas::Init(SDL_Surface* surface)
{
    // The shadow and the 32-bit copy belong to this canvas alone; dropping
    // them without freeing would leak them when a derived class re-initialises.
    if (_dropShadow)
        SDL_FreeSurface(_dropShadow);
    _dropShadow = nullptr;
    if (_spareShadow)
        SDL_FreeSurface(_spareShadow);
    _spareShadow = nullptr;
    delete _surface32;
    _surface32 = nullptr;
    _rleWish = false;
    _hasKey = false;
    _shadowSource = nullptr;
    _perPixelAlpha = 255;
    _alpha = 255;
    if (surface) {
        SetSurface(surface);
        _valid = true;
    } else {
        _surface = nullptr;
        _valid = false;
    }
    SetName("Canvas");
}

// ---- class-wide operations ---------------------------------------------------

Canvas* Canvas::CreateRGB(Uint32 flags, int w, int h, int depth, Uint32 rmask, Uint32 gmask, Uint32 bmask,
                          Uint32 amask)
{
    Canvas* canvas = new Canvas(static_cast<SDL_Surface*>(nullptr));
    canvas->SetName("Canvas::CreateRGB");
    SDL_Surface* surface = SDL_CreateRGBSurface(flags, w, h, depth, rmask, gmask, bmask, amask);
    if (!surface)
        canvas->DebugOut(-1, "cannot create a %dx%d surface: %s", w, h, SDL_GetError());
    canvas->SetSurface(surface);
    return canvas;
}

Canvas* Canvas::CreateRGBCompatible(Uint32 flags, int w, int h)
{
    return CreateRGBCompatible(flags, w, h, nullptr);
}

Canvas* Canvas::CreateRGBCompatible(Uint32 flags, int w, int h, SDL_PixelFormat* format)
{
    LockAll();
    SDL_PixelFormat* f = format ? format : s_defaultFormat;
    if (!f && SDL_GetVideoSurface())
        f = SDL_GetVideoSurface()->format;
    Canvas* canvas;
    if (f == Format32Alpha() || f == nullptr) {
        const Uint32 amask = f ? kAlphaMasks[3] : 0;
        canvas = CreateRGB(flags, w, h, 32, kAlphaMasks[0], kAlphaMasks[1], kAlphaMasks[2], amask);
    } else {
        canvas = CreateRGB(flags, w, h, f->BitsPerPixel, f->Rmask, f->Gmask, f->Bmask, f->Amask);
    }
    UnlockAll();
    return canvas;
}

void Canvas::LockAll()
{
    SDL_mutexP(VideoMutex());
}

void Canvas::UnlockAll()
{
    SDL_mutexV(VideoMutex());
}

void Canvas::SetDefaultPixelFormat(SDL_PixelFormat* format)
{
    s_defaultFormat = format;
    if (format && s_firstTime) {
        s_format32 = *format;
        s_format32.palette = nullptr; // the copy outlives the surface that owns the palette
        s_firstTime = false;
    }
}

SDL_PixelFormat* Canvas::GetDefaultPixelFormat()
{
    return s_defaultFormat;
}

SDL_PixelFormat* Canvas::Get32PixelFormat()
{
    return s_firstTime ? nullptr : &s_format32;
}

bool Canvas::Lock(SDL_Surface* surface)
{
    if (surface && SDL_MUSTLOCK(surface))
        return SDL_LockSurface(surface) == 0;
    return false;
}

void Canvas::Unlock(SDL_Surface* surface)
{
    if (surface && SDL_MUSTLOCK(surface))
        SDL_UnlockSurface(surface);
}

Color Canvas::GetPixel(SDL_Surface* surface, int x, int y)
{
    if (!surface || x < 0 || y < 0 || x >= surface->w || y >= surface->h)
        return Color(0, 0, 0, 0);
    const bool locked = Lock(surface);
    Color result(0, 0, 0, 0);
    if (surface->pixels) {
        const int bpp = surface->format->BytesPerPixel;
        const Uint8* p = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch + x * bpp;
        SDL_GetRGBA(ReadPixel(p, bpp), surface->format, &result.R(), &result.G(), &result.B(), &result.A());
    } else {
        Debug::LogAs("Canvas", -1, "GetPixel: the surface has no pixel memory");
    }
    if (locked)
        Unlock(surface);
    return result;
}

void Canvas::SetPixel(SDL_Surface* surface, int x, int y, const Color& colour)
{
    if (!surface || x < 0 || y < 0 || x >= surface->w || y >= surface->h)
        return;
    const bool locked = Lock(surface);
    if (surface->pixels) {
        const int bpp = surface->format->BytesPerPixel;
        Uint8* p = static_cast<Uint8*>(surface->pixels) + y * surface->pitch + x * bpp;
        WritePixel(p, bpp,
                   SDL_MapRGBA(surface->format, colour.GetR(), colour.GetG(), colour.GetB(), colour.GetA()));
    }
    if (locked)
        Unlock(surface);
}

// ---- surface and pixels ---------------------------------------------------------

SDL_Surface* Canvas::GetSurface() const
{
    return _surface;
}

void Canvas::SetSurface(SDL_Surface* surface)
{
    _surface = surface;
    ClearDirtyRects();
}

bool Canvas::Lock()
{
    return Lock(_surface);
}

void Canvas::Unlock()
{
    Unlock(_surface);
}

Color Canvas::GetPixel(int x, int y)
{
    return GetPixel(_surface, x, y);
}

void Canvas::SetPixel(int x, int y, const Color& colour)
{
    SetPixel(_surface, x, y, colour);
}

Color Canvas::MatchColor(Color& colour)
{
    if (!_surface)
        return colour;
    const Uint32 value = SDL_MapRGB(_surface->format, colour.GetR(), colour.GetG(), colour.GetB());
    SDL_GetRGB(value, _surface->format, &colour.R(), &colour.G(), &colour.B());
    return colour;
}

int Canvas::GetW() const
{
    return _surface ? _surface->w : 0;
}

int Canvas::GetH() const
{
    return _surface ? _surface->h : 0;
}

bool Canvas::Flip()
{
    return _surface && SDL_Flip(_surface) == 0;
}

// ---- colour keys, alpha, RLE ---------------------------------------------------

void Canvas::UseTransparency(bool on, bool rle)
{
    if (!_surface)
        return;
    if (!on) {
        ClearColorKey();
        return;
    }
    const bool locked = Lock();
    const Color corner = GetPixel(0, 0);
    if (locked)
        Unlock();
    SetColorKey(corner, rle);
}

void Canvas::UseTransparency(const Color& colour, bool rle)
{
    if (!_surface)
        return;
    SetColorKey(colour, rle);
}

bool Canvas::HasColorKey() const
{
    return _surface && (_surface->flags & SDL_SRCCOLORKEY) != 0;
}

bool Canvas::SetColorKey(const Color& colour, bool rle)
{
    if (!_surface)
        return false;
    _keyValue = SDL_MapRGB(_surface->format, colour.GetR(), colour.GetG(), colour.GetB());
    _hasKey = true;
    const Uint32 flags = SDL_SRCCOLORKEY | ((rle || _rleWish) ? SDL_RLEACCEL : 0);
    return SDL_SetColorKey(_surface, flags, _keyValue) == 0;
}

Color Canvas::GetColorKey() const
{
    Color colour(0, 0, 0, 255);
    if (_surface)
        SDL_GetRGB(_keyValue, _surface->format, &colour.R(), &colour.G(), &colour.B());
    return colour;
}

void Canvas::ClearColorKey()
{
    _hasKey = false;
    if (_surface)
        SDL_SetColorKey(_surface, 0, 0);
}

bool Canvas::HasRLE() const
{
    return _surface && (_surface->flags & SDL_RLEACCELOK) != 0;
}

void Canvas::SetRLE(bool on, SDL_Surface* surface)
{
    SDL_Surface* s = surface ? surface : _surface;
    if (!s)
        return;
    const Uint32 rle = on ? SDL_RLEACCEL : 0;
    if (s->flags & SDL_SRCCOLORKEY) {
        SDL_SetColorKey(s, SDL_SRCCOLORKEY | rle, s->format->colorkey);
    } else {
        SDL_SetAlpha(s, SDL_SRCALPHA | rle, s->format->alpha);
    }
}

// ---- clipping, fills, outlines ---------------------------------------------------

void Canvas::SetClipRect(Rectangle* rect)
{
    if (!_surface)
        return;
    if (rect) {
        SetClipRect(*rect);
    } else {
        SDL_SetClipRect(_surface, nullptr);
    }
}

void Canvas::SetClipRect(const Rectangle& rect)
{
    if (!_surface)
        return;
    SDL_Rect r = {rect.x, rect.y, Uint16(std::max<int>(rect.w, 0)), Uint16(std::max<int>(rect.h, 0))};
    // The scene sets a clip for every sprite and area of a frame, nearly
    // always inside the surface: that clip is taken as it is, as SDL would.
    if (r.x >= 0 && r.y >= 0 && r.x + r.w <= _surface->w && r.y + r.h <= _surface->h) {
        _surface->clip_rect = r;
        return;
    }
    SDL_SetClipRect(_surface, &r);
}

Rectangle Canvas::GetClipRect() const
{
    if (!_surface)
        return Rectangle(0, 0, 0, 0);
    const SDL_Rect& r = _surface->clip_rect;
    return Rectangle(r.x, r.y, Sint16(r.w), Sint16(r.h));
}

bool Canvas::FillRect(const Rectangle& rect, const Color& colour)
{
    if (!_surface || rect.w <= 0 || rect.h <= 0)
        return false;
    SDL_Rect r = {rect.x, rect.y, Uint16(rect.w), Uint16(rect.h)};
    const Uint32 value = SDL_MapRGB(_surface->format, colour.GetR(), colour.GetG(), colour.GetB());
    return SDL_VideoWrapper::SDL_FillRectWrapper(_surface, &r, value) == 0;
}

bool Canvas::Clear(const Color& colour)
{
    if (!_surface)
        return false;
    const Uint32 value = SDL_MapRGB(_surface->format, colour.GetR(), colour.GetG(), colour.GetB());
    return SDL_VideoWrapper::SDL_FillRectWrapper(_surface, nullptr, value) == 0;
}

void Canvas::DrawRect(const Rectangle& rect, const Color& colour)
{
    if (!_surface || rect.w <= 0 || rect.h <= 0)
        return;
    const Uint32 value =
        SDL_MapRGBA(_surface->format, colour.GetR(), colour.GetG(), colour.GetB(), colour.GetA());
    const bool locked = Lock();
    if (_surface->pixels) {
        const int bpp = _surface->format->BytesPerPixel;
        Uint8* base = static_cast<Uint8*>(_surface->pixels);
        auto plot = [&](int x, int y) {
            if (x >= 0 && y >= 0 && x < _surface->w && y < _surface->h)
                WritePixel(base + y * _surface->pitch + x * bpp, bpp, value);
        };
        const int left = rect.x;
        const int right = rect.x + rect.w - 1;
        const int top = rect.y;
        const int bottom = rect.y + rect.h - 1;
        for (int y = std::max(top, 0); y <= bottom && y < _surface->h; ++y) {
            if (y == top || y == bottom) {
                for (int x = std::max(left, 0); x <= right && x < _surface->w; ++x)
                    plot(x, y);
            } else {
                plot(left, y);
                plot(right, y);
            }
        }
    }
    if (locked)
        Unlock();
}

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

// ---- dirty rectangles ---------------------------------------------------------------

bool Canvas::AddDirtyRect(int x, int y, int w, int h, bool force)
{
    return AddDirtyRect(Rectangle(Sint16(x), Sint16(y), Sint16(w), Sint16(h)), force);
}

bool Canvas::AddDirtyRect(const Rectangle& rect, bool force)
{
    if (!_offscreenDirtyRects && !force && !rect.OnScreen())
        return false;
    Rectangle r(rect);
    const int width = GetW();
    const int height = GetH();
    if (r.x < 0) {
        r.w = Sint16(r.w + r.x);
        r.x = 0;
    }
    if (r.y < 0) {
        r.h = Sint16(r.h + r.y);
        r.y = 0;
    }
    if (r.x + r.w > width)
        r.w = Sint16(width - r.x);
    if (r.y + r.h > height)
        r.h = Sint16(height - r.y);
    if (r.w <= 0 || r.h <= 0)
        return false;
    if (!_dirtyRects.empty() && _dirtyRects.back().QuickIntersects(r)) {
        _dirtyRects.back().Union(r);
        return false;
    }
    _dirtyRects.push_back(r);
    return true;
}

void Canvas::ClearDirtyRects()
{
    _dirtyRects.clear();
}

void Canvas::ClearDirtyRect(const Rectangle* r)
{
    for (auto it = _dirtyRects.begin(); it != _dirtyRects.end(); ++it) {
        if (&*it == r) {
            _dirtyRects.erase(it);
            return;
        }
    }
}

void Canvas::UpdateRects()
{
    _lastPushedRects = 0;
    _lastPushedPixels = 0;
    _pushed.clear();
    if (!_surface) {
        ClearDirtyRects();
        return;
    }
    const int width = _surface->w;
    const int height = _surface->h;
    // One call for the whole frame: under X each call is a round trip. The
    // storage is kept from frame to frame.
    std::vector<SDL_Rect>& push = _pushed;
    for (Rectangle& r : _dirtyRects) {
        if (r.x < 0)
            r.x = 0;
        if (r.x >= width)
            r.x = Sint16(width - 1);
        if (r.y < 0)
            r.y = 0;
        if (r.y >= height)
            r.y = Sint16(height - 1);
        if (r.x + r.w >= width)
            r.w = Sint16(width - r.x);
        if (r.y + r.h >= height)
            r.h = Sint16(height - r.y);
        // SDL reads a zero size as "the whole screen"; an empty rectangle updates nothing.
        if (r.w <= 0 || r.h <= 0)
            continue;
        push.push_back(SDL_Rect{r.x, r.y, Uint16(r.w), Uint16(r.h)});
    }
    if (!push.empty())
        SDL_UpdateRects(_surface, int(push.size()), push.data());
    _lastPushedRects = int(push.size());
    for (const SDL_Rect& r : push)
        _lastPushedPixels += long(r.w) * r.h;
    ClearDirtyRects();
}

Canvas::DirtyRectList& Canvas::GetDirtyRects()
{
    return _dirtyRects;
}

bool Canvas::OffscreenDirtyRectsEnabled() const
{
    return _offscreenDirtyRects;
}

void Canvas::EnableOffscreenDirtyRects(bool on)
{
    _offscreenDirtyRects = on;
}

// ---- diagnostics ----------------------------------------------------------------------

void Canvas::DumpSurface(Rectangle* rect, SDL_Surface* surface)
{
    if (!UsesDebugVar() || !surface)
        return;
    const SDL_PixelFormat* f = surface->format;
    DebugOut(0, "Rmask = %d", int(f->Rmask));
    DebugOut(0, "Gmask = %d", int(f->Gmask));
    DebugOut(0, "Bmask = %d", int(f->Bmask));
    DebugOut(0, "Amask = %d", int(f->Amask));
    DebugOut(0, "Rshift = %d", f->Rshift);
    DebugOut(0, "Gshift = %d", f->Gshift);
    DebugOut(0, "Bshift = %d", f->Bshift);
    DebugOut(0, "Ashift = %d", f->Ashift);
    DebugOut(0, "Rloss = %d", f->Rloss);
    DebugOut(0, "Gloss = %d", f->Gloss);
    DebugOut(0, "Bloss = %d", f->Bloss);
    DebugOut(0, "Aloss = %d", f->Aloss);
    DebugOut(0, "colorkey = %d", int(f->colorkey));
    DebugOut(0, "alpha = %d", f->alpha);
    if (!rect || !Is32(surface))
        return;
    const bool locked = Lock(surface);
    if (surface->pixels) {
        for (int row = 0; row < rect->h; ++row) {
            const int y = rect->y + row;
            if (y < 0 || y >= surface->h)
                continue;
            for (int col = 0; col < rect->w; ++col) {
                const int x = rect->x + col;
                if (x < 0 || x >= surface->w)
                    continue;
                const Uint8* p = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch + x * 4;
                DebugOut(0, "Pixel = %d, %d, %d, %d, %d, %d", row, col, p[0], p[1], p[2], p[3]);
            }
        }
    }
    if (locked)
        Unlock(surface);
}

void Canvas::DumpSurfaceInfo(SDL_Surface*, const std::string&) {}
