#include "scene/ShownPicture.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// A row's changed stretch this close beside a box, or rows this close below
// it, go in that box: a push of a few unchanged pixels costs less than
// another rectangle.
constexpr int kJoinPixels = 4;
constexpr int kJoinRows = 1;
// A box grows by a row only while that widens it, or the row, by at most this.
constexpr int kWiden = 3;
// More boxes than this in one area go together by tiles of this side.
constexpr size_t kMostBoxes = 64;
constexpr int kTile = 64;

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
inline unsigned Differ16(const uint8_t* a, const uint8_t* b)
{
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a));
    const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b));
    return ~unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(x, y))) & 0xFFFFu;
}
#endif

bool RowChanges(const uint8_t* now, const uint8_t* was, int n, int bytes, int& first, int& last)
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

Rectangle ToRectangle(int x0, int y0, int x1, int y1)
{
    return Rectangle(Sint16(x0), Sint16(y0), Sint16(x1 - x0 + 1), Sint16(y1 - y0 + 1));
}

} // namespace

void ShownPicture::Forget()
{
    _known = false;
    _pixels = nullptr;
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

void ShownPicture::CopyArea(SDL_Surface* screen, const Rectangle& area)
{
    const size_t bytes = size_t(area.w) * size_t(_bytes);
    for (int y = area.y; y < area.y + area.h; ++y)
        std::memcpy(Copy() + (size_t(y) * size_t(_w) + size_t(area.x)) * size_t(_bytes),
                    static_cast<const uint8_t*>(screen->pixels) + size_t(y) * size_t(screen->pitch) +
                        size_t(area.x) * size_t(_bytes),
                    bytes);
}

void ShownPicture::NarrowArea(SDL_Surface* screen, const Rectangle& area, std::vector<Rectangle>& out)
{
    _open.clear();
    _closed.clear();
    const int bytes = _bytes;
    const int left = area.x;
    const int n = area.w;
    const size_t pitch = size_t(screen->pitch);
    const size_t copyPitch = size_t(_w) * size_t(bytes);
    const uint8_t* now =
        static_cast<const uint8_t*>(screen->pixels) + size_t(area.y) * pitch + size_t(left) * size_t(bytes);
    uint8_t* was = Copy() + size_t(area.y) * copyPitch + size_t(left) * size_t(bytes);
    // Compared and taken into the copy in one pass over the rows: each row
    // is read once, and only its changed stretch is copied.
    for (int y = area.y; y < area.y + area.h; ++y, now += pitch, was += copyPitch) {
        int first = 0;
        int last = 0;
        if (RowChanges(now, was, n, bytes, first, last)) {
            // The row's changed pixels from its first to its last.
            std::memcpy(was + size_t(first) * size_t(bytes), now + size_t(first) * size_t(bytes),
                        size_t(last - first + 1) * size_t(bytes));
            int gx0 = left + first;
            int gx1 = left + last;
            int gy0 = y;
            const int sx0 = gx0;
            const int sx1 = gx1;
            // Mostly one box is open, the one the row before grew: the row
            // goes on growing it in place.
            if (_open.size() == 1) {
                Box& box = _open.front();
                const int x0 = std::min(gx0, box.x0);
                const int x1 = std::max(gx1, box.x1);
                if (box.x0 - kJoinPixels <= sx1 && sx0 <= box.x1 + kJoinPixels &&
                    x1 - x0 - (box.x1 - box.x0) <= kWiden && x1 - x0 - (gx1 - gx0) <= kWiden) {
                    box.x0 = x0;
                    box.x1 = x1;
                    box.y1 = y;
                    continue;
                }
            }
            // The run joins an open box it touches from above while the
            // box keeps its width: a round shape goes in a few bands
            // rather than in its square. A box that cannot take it is
            // done, and so is one that rows without changes left behind.
            for (size_t i = 0; i < _open.size();) {
                const Box box = _open[i];
                const bool touches = !(box.x0 - kJoinPixels > sx1 || sx0 > box.x1 + kJoinPixels);
                if (!touches && box.y1 >= y - kJoinRows) {
                    ++i;
                    continue;
                }
                if (touches) {
                    const int x0 = std::min(gx0, box.x0);
                    const int x1 = std::max(gx1, box.x1);
                    const int width = x1 - x0;
                    if (width - (box.x1 - box.x0) <= kWiden && width - (gx1 - gx0) <= kWiden) {
                        gx0 = x0;
                        gx1 = x1;
                        gy0 = std::min(gy0, box.y0);
                    } else {
                        _closed.push_back(box);
                    }
                } else {
                    _closed.push_back(box);
                }
                _open[i] = _open.back();
                _open.pop_back();
            }
            _open.push_back(Box{gx0, gy0, gx1, y});
            continue;
        }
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
                         std::max(t.y1, b.y1)};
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
                         std::max(a.y1, b.y1)};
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
