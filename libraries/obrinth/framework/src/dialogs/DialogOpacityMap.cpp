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
    // Starting from amask instead of all ones keeps just the alpha bits in play, and a row of no
    // pixels counts as opaque.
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
        // Setting the alpha bits in the pixel first makes the comparison ignore its alpha, because
        // key already has them set. A lane that matches turns to all ones and stays so through the
        // OR.
        keys4 = _mm_or_si128(keys4, _mm_cmpeq_epi32(_mm_or_si128(pixels, alphas), keyed4));
    }
    alignas(16) Uint32 lanes[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(lanes), all4);
    all &= lanes[0] & lanes[1] & lanes[2] & lanes[3];
    _mm_store_si128(reinterpret_cast<__m128i*>(lanes), keys4);
    keys |= lanes[0] | lanes[1] | lanes[2] | lanes[3];
#endif
    // Takes the pixels left after the steps of four: with n = 10, two steps read 8 and this loop
    // reads 2. Without SSE2 x is still 0 and the loop reads the whole row.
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
        // True means the pixels may be read, either because the lock is held or because the
        // surface needs none. After a failed lock _locked stays false, so the destructor does not
        // unlock.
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
    // An empty area, or one that reaches outside the surface, is answered false. The block indices
    // below rely on this check to stay in range.
    if (!surface || !surface->format || area.w <= 0 || area.h <= 0 || area.x < 0 || area.y < 0 ||
        area.x + area.w > surface->w || area.y + area.h > surface->h)
        return false;
    const SDL_PixelFormat* f = surface->format;
    const bool perPixel = (surface->flags & SDL_SRCALPHA) && f->Amask != 0;
    // Without an alpha channel the surface blends with one alpha for all its pixels, so below 255
    // none of them is opaque.
    if ((surface->flags & SDL_SRCALPHA) && f->Amask == 0 && f->alpha < 255)
        return false;
    const bool keyed = (surface->flags & SDL_SRCCOLORKEY) != 0;
    if (!perPixel && !keyed)
        return true;
    if (f->BytesPerPixel != 4)
        return false;
    // Must come before any use of _columns, _blocks or _masks, which it sizes for this surface.
    // The key is passed with the alpha bits set, as the pixel comparisons expect.
    Follow(surface, perPixel, keyed, f->Amask, f->colorkey | f->Amask);

    LazyLock lock(surface);
    const int bx0 = area.x / kBlock;
    const int by0 = area.y / kBlock;
    // The last pixel of the area decides, not the one after it: x = 20 and w = 12 end at pixel 31,
    // in block 1, where 32 / 16 would give block 2.
    const int bx1 = (area.x + area.w - 1) / kBlock;
    const int by1 = (area.y + area.h - 1) / kBlock;
    for (int by = by0; by <= by1; ++by) {
        for (int bx = bx0; bx <= bx1; ++bx) {
            const size_t b = size_t(by * _columns + bx);
            if (_blocks[b] == kUnknown) {
                // If the lock fails the block stays unknown, so a later question tries again.
                if (!lock.Take())
                    return false;
                ReadBlock(surface, bx, by);
            }
            if (_blocks[b] == kOpaque)
                continue;
            // Only the part of the block inside the area counts: its columns
            // in each of its rows there.
            const int x = bx * kBlock;
            const int y = by * kBlock;
            const int left = std::max<int>(x, area.x) - x;
            const int right = std::min<int>(x + kBlock, area.x + area.w) - x;
            const int top = std::max<int>(y, area.y) - y;
            const int bottom = std::min<int>(y + kBlock, area.y + area.h) - y;
            // Bits left to right - 1 are set. For an area with x = 20 and w = 30, block 1 starts
            // at 16, so left = 4 and right = 16 give 0xFFF0; block 3 starts at 48, so right = 2
            // gives 0x0003. As right is at most 16, the shift stays within 32 bits.
            const Uint32 columns = ((1u << right) - 1u) & ~((1u << left) - 1u);
            const Uint16* rows = &_masks[b * kBlock];
            for (int row = top; row < bottom; ++row)
                if ((rows[row] & columns) != columns)
                    return false;
        }
    }
    return true;
}

void DialogOpacityMap::Forget(int x, int y, int w, int h)
{
    if (_blocks.empty() || w <= 0 || h <= 0)
        return;
    // Clipped to the canvas, so a change partly outside it cannot index past the blocks.
    const int left = std::max(x, 0);
    const int top = std::max(y, 0);
    const int right = std::min(x + w, _w);
    const int bottom = std::min(y + h, _h);
    if (left >= right || top >= bottom)
        return;
    // Each block touched is forgotten whole: columns 10 to 39 cover blocks 0 to 2, three entries a
    // row. The masks may stay stale, since ReadBlock settles an unknown block before they are
    // consulted.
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
    // Compares the look, not the pixels' contents; writes into the same buffer go unnoticed here
    // and need Forget.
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
    // Rounded up so that a partial block at the edge gets an entry: a width of 100 gives 7
    // columns, the last 4 pixels wide.
    _columns = (_w + kBlock - 1) / kBlock;
    _rows = (_h + kBlock - 1) / kBlock;
    _blocks.assign(size_t(_columns) * size_t(_rows), Uint8(kUnknown));
    _masks.assign(_blocks.size() * kBlock, Uint16(0));
}

void DialogOpacityMap::ReadBlock(SDL_Surface* surface, int bx, int by)
{
    const size_t b = size_t(by * _columns + bx);
    const int x = bx * kBlock;
    const int y = by * kBlock;
    const int w = std::min(kBlock, _w - x);
    const int h = std::min(kBlock, _h - y);
    const Uint8* pixels = static_cast<const Uint8*>(surface->pixels);
    // The pitch is in bytes, so the row is found on the byte pointer and x is added only after the
    // cast to pixels.
    const auto row = [&](int r) {
        return reinterpret_cast<const Uint32*>(pixels + (y + r) * surface->pitch) + x;
    };
    // Without pixels the block ends up mixed with empty masks, which answers not opaque.
    bool opaque = pixels != nullptr;
    for (int r = 0; r < h && opaque; ++r)
        opaque = RowOpaque(row(r), w, _perPixel, _keyed, _amask, _key);
    // The masks are left as they are, because Opaque skips them for a block in this state.
    if (opaque) {
        _blocks[b] = kOpaque;
        return;
    }
    // Which of its pixels are opaque, for the parts of areas that fall in it.
    Uint16* masks = &_masks[b * kBlock];
    // Rows below the surface's bottom edge keep a mask of 0.
    std::fill_n(masks, kBlock, Uint16(0));
    for (int r = 0; r < h && pixels; ++r) {
        const Uint32* p = row(r);
        Uint32 mask = 0;
        for (int i = 0; i < w; ++i) {
            const bool whole = !_perPixel || (p[i] & _amask) == _amask;
            const bool key = _keyed && (p[i] | _amask) == _key;
            mask |= Uint32(whole && !key) << i;
        }
        masks[r] = Uint16(mask);
    }
    _blocks[b] = kMixed;
}
