#include "scene/ShownPicture.h"

#include <algorithm>
#include <cstring>

namespace {

// Changed pixels this close on a row, or rows this close, go in one box: a
// push of a few unchanged pixels costs less than another rectangle.
constexpr int kJoinPixels = 4;
constexpr int kJoinRows = 1;
// A box grows by a row only while that widens it, or the row, by at most this.
constexpr int kWiden = 3;
// More boxes than this in one area go together by tiles of this side.
constexpr size_t kMostBoxes = 64;
constexpr int kTile = 64;

bool SamePixel(const uint8_t* a, const uint8_t* b, int bytes)
{
    if (bytes == 4) {
        uint32_t p = 0, q = 0;
        std::memcpy(&p, a, 4);
        std::memcpy(&q, b, 4);
        return p == q;
    }
    return std::memcmp(a, b, size_t(bytes)) == 0;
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
    _copy.assign(size_t(_w) * size_t(_h) * size_t(_bytes), 0);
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
        std::memcpy(_copy.data() + (size_t(y) * size_t(_w) + size_t(area.x)) * size_t(_bytes),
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
    const int right = area.x + area.w; // exclusive
    for (int y = area.y; y < area.y + area.h; ++y) {
        const uint8_t* now = static_cast<const uint8_t*>(screen->pixels) + size_t(y) * size_t(screen->pitch) +
                             size_t(left) * bytes;
        uint8_t* was = _copy.data() + (size_t(y) * size_t(_w) + size_t(left)) * size_t(bytes);
        const size_t rowBytes = size_t(right - left) * size_t(bytes);
        if (std::memcmp(now, was, rowBytes) != 0) {
            // The row's runs of changed pixels, close ones joined.
            int x = 0;
            const int n = right - left;
            int first = -1;
            int last = -1;
            while (x < n) {
                if (SamePixel(now + x * bytes, was + x * bytes, bytes)) {
                    ++x;
                    continue;
                }
                const int start = x;
                int end = x; // last changed pixel of the run
                int unchanged = 0;
                for (++x; x < n && unchanged <= kJoinPixels; ++x) {
                    if (SamePixel(now + x * bytes, was + x * bytes, bytes)) {
                        ++unchanged;
                    } else {
                        end = x;
                        unchanged = 0;
                    }
                }
                x = end + 1;
                if (first < 0)
                    first = start;
                last = end;
                const int sx0 = left + start;
                const int sx1 = left + end;
                // The run joins an open box it touches from above while the
                // box keeps its width: a round shape goes in a few bands
                // rather than in its square. A box that cannot take it is
                // done.
                Box grown = {sx0, y, sx1, y};
                for (size_t i = 0; i < _open.size();) {
                    const Box b = _open[i];
                    if (b.x0 - kJoinPixels > sx1 || sx0 > b.x1 + kJoinPixels) {
                        ++i;
                        continue;
                    }
                    const int width = std::max(grown.x1, b.x1) - std::min(grown.x0, b.x0);
                    if (width - (b.x1 - b.x0) <= kWiden && width - (grown.x1 - grown.x0) <= kWiden) {
                        grown.x0 = std::min(grown.x0, b.x0);
                        grown.x1 = std::max(grown.x1, b.x1);
                        grown.y0 = std::min(grown.y0, b.y0);
                    } else {
                        _closed.push_back(b);
                    }
                    _open[i] = _open.back();
                    _open.pop_back();
                }
                _open.push_back(grown);
            }
            // The changed pixels become the shown ones.
            if (first >= 0)
                std::memcpy(was + size_t(first) * size_t(bytes), now + size_t(first) * size_t(bytes),
                            size_t(last - first + 1) * size_t(bytes));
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
