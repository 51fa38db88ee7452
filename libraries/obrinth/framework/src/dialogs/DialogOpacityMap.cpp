// DialogOpacityMap: the blocks of a dialog's canvas known to be opaque.

#include "dialogs/DialogOpacityMap.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Whether every pixel of a 32-bit row of n pixels is wholly opaque (all of
// amask set; perPixel) and none is the colour key (key, with amask set;
// keyed): four pixels a step, without a branch per pixel.
bool RowOpaque(const Uint32* row, int n, bool perPixel, bool keyed, Uint32 amask, Uint32 key)
{
    int x = 0;
    Uint32 all = amask;
    Uint32 keys = 0;
#if defined(__SSE2__)
    const __m128i alphas = _mm_set1_epi32(int(amask));
    const __m128i keyed4 = _mm_set1_epi32(int(key));
    __m128i all4 = alphas;
    __m128i keys4 = _mm_setzero_si128();
    for (; x + 4 <= n; x += 4) {
        const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x));
        all4 = _mm_and_si128(all4, pixels);
        keys4 = _mm_or_si128(keys4, _mm_cmpeq_epi32(_mm_or_si128(pixels, alphas), keyed4));
    }
    alignas(16) Uint32 lanes[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(lanes), all4);
    all &= lanes[0] & lanes[1] & lanes[2] & lanes[3];
    _mm_store_si128(reinterpret_cast<__m128i*>(lanes), keys4);
    keys |= lanes[0] | lanes[1] | lanes[2] | lanes[3];
#endif
    for (; x < n; ++x) {
        all &= row[x];
        keys |= Uint32((row[x] | amask) == key);
    }
    return (!perPixel || (all & amask) == amask) && (!keyed || keys == 0);
}

// Locks a surface that must be locked for the time of one question, and
// only once a pixel is to be read: locking an accelerated surface may
// unpack it.
class LazyLock {
public:
    explicit LazyLock(SDL_Surface* surface) : _surface(surface) {}
    ~LazyLock()
    {
        if (_locked)
            SDL_UnlockSurface(_surface);
    }
    LazyLock(const LazyLock&) = delete;
    LazyLock& operator=(const LazyLock&) = delete;
    bool Take()
    {
        if (_locked || !SDL_MUSTLOCK(_surface))
            return true;
        _locked = SDL_LockSurface(_surface) == 0;
        return _locked;
    }

private:
    SDL_Surface* _surface; // not owned
    bool _locked = false;
};

} // namespace

bool DialogOpacityMap::Opaque(SDL_Surface* surface, const Rectangle& area)
{
    if (!surface || !surface->format || area.w <= 0 || area.h <= 0 || area.x < 0 || area.y < 0 ||
        area.x + area.w > surface->w || area.y + area.h > surface->h)
        return false;
    const SDL_PixelFormat* f = surface->format;
    const bool perPixel = (surface->flags & SDL_SRCALPHA) && f->Amask != 0;
    if ((surface->flags & SDL_SRCALPHA) && f->Amask == 0 && f->alpha < 255)
        return false;
    const bool keyed = (surface->flags & SDL_SRCCOLORKEY) != 0;
    if (!perPixel && !keyed)
        return true;
    if (f->BytesPerPixel != 4)
        return false;
    Follow(surface, perPixel, keyed, f->Amask, f->colorkey | f->Amask);

    LazyLock lock(surface);
    const int bx0 = area.x / kBlock;
    const int by0 = area.y / kBlock;
    const int bx1 = (area.x + area.w - 1) / kBlock;
    const int by1 = (area.y + area.h - 1) / kBlock;
    for (int by = by0; by <= by1; ++by) {
        for (int bx = bx0; bx <= bx1; ++bx) {
            Uint8& block = _blocks[size_t(by * _columns + bx)];
            const int x = bx * kBlock;
            const int y = by * kBlock;
            if (block == kUnknown) {
                if (!lock.Take())
                    return false;
                block = RectOpaque(surface, x, y, std::min(kBlock, _w - x), std::min(kBlock, _h - y))
                            ? kOpaque
                            : kMixed;
            }
            if (block == kOpaque)
                continue;
            // Only the part of the block inside the area counts.
            const int left = std::max<int>(x, area.x);
            const int top = std::max<int>(y, area.y);
            const int right = std::min<int>(x + kBlock, area.x + area.w);
            const int bottom = std::min<int>(y + kBlock, area.y + area.h);
            if (!lock.Take() || !RectOpaque(surface, left, top, right - left, bottom - top))
                return false;
        }
    }
    return true;
}

void DialogOpacityMap::Forget(int x, int y, int w, int h)
{
    if (_blocks.empty() || w <= 0 || h <= 0)
        return;
    const int left = std::max(x, 0);
    const int top = std::max(y, 0);
    const int right = std::min(x + w, _w);
    const int bottom = std::min(y + h, _h);
    if (left >= right || top >= bottom)
        return;
    for (int by = top / kBlock; by <= (bottom - 1) / kBlock; ++by)
        std::fill_n(_blocks.begin() + by * _columns + left / kBlock, (right - 1) / kBlock - left / kBlock + 1,
                    Uint8(kUnknown));
}

void DialogOpacityMap::ForgetAll()
{
    std::fill(_blocks.begin(), _blocks.end(), Uint8(kUnknown));
}

void DialogOpacityMap::Follow(SDL_Surface* surface, bool perPixel, bool keyed, Uint32 amask, Uint32 key)
{
    if (surface == _surface && surface->pixels == _pixels && surface->w == _w && surface->h == _h &&
        surface->pitch == _pitch && perPixel == _perPixel && keyed == _keyed && amask == _amask &&
        key == _key)
        return;
    _surface = surface;
    _pixels = surface->pixels;
    _w = surface->w;
    _h = surface->h;
    _pitch = surface->pitch;
    _perPixel = perPixel;
    _keyed = keyed;
    _amask = amask;
    _key = key;
    _columns = (_w + kBlock - 1) / kBlock;
    _rows = (_h + kBlock - 1) / kBlock;
    _blocks.assign(size_t(_columns) * size_t(_rows), Uint8(kUnknown));
}

bool DialogOpacityMap::RectOpaque(SDL_Surface* surface, int x, int y, int w, int h) const
{
    const Uint8* pixels = static_cast<const Uint8*>(surface->pixels);
    if (!pixels)
        return false;
    for (int row = y; row < y + h; ++row)
        if (!RowOpaque(reinterpret_cast<const Uint32*>(pixels + row * surface->pitch) + x, w, _perPixel,
                       _keyed, _amask, _key))
            return false;
    return true;
}
