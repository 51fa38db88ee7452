#include "foundation/Rectangle.h"

#include <algorithm>

int Rectangle::screenW = 0;
int Rectangle::screenH = 0;

namespace {

// Whether the narrower of two inclusive intervals has an end inside the other
// one; the first interval counts as the narrower when both are as wide.
// inset* shrink the narrower (n) and the wider (w) interval from each side.
bool IntervalsOverlap(int start1, int size1, int start2, int size2, int nLeft, int nRight, int wLeft,
                      int wRight)
{
    int nStart = start1, nSize = size1, wStart = start2, wSize = size2;
    if (size2 < size1) {
        std::swap(nStart, wStart);
        std::swap(nSize, wSize);
    }
    int nFirst = nStart + nLeft;
    int nLast = nStart + nSize - 1 - nRight;
    int wFirst = wStart + wLeft;
    int wLast = wStart + wSize - 1 - wRight;
    return (nFirst >= wFirst && nFirst <= wLast) || (nLast >= wFirst && nLast <= wLast);
}

} // namespace

Rectangle::Rectangle(const Rectangle* r)
{
    if (r)
        Copy(*r);
}

Rectangle::Rectangle(const SDL_Rect& r) : x(r.x), y(r.y), w(Sint16(r.w)), h(Sint16(r.h)) {}

Rectangle::Rectangle(const SDL_Rect* r)
{
    if (r)
        Set(r->x, r->y, Sint16(r->w), Sint16(r->h));
}

SDL_Rect* Rectangle::SdlRect()
{
    _sdl.x = x;
    _sdl.y = y;
    _sdl.w = Uint16(w);
    _sdl.h = Uint16(h);
    return &_sdl;
}

bool Rectangle::Intersects(const Rectangle& r, int l1, int t1, int r1, int b1, int l2, int t2, int r2,
                           int b2) const
{
    return Intersects(*this, r, l1, t1, r1, b1, l2, t2, r2, b2);
}

bool Rectangle::Intersects(const Rectangle& a, const Rectangle& b, int l1, int /*t1*/, int r1, int /*b1*/,
                           int l2, int /*t2*/, int r2, int /*b2*/)
{
    return IntervalsOverlap(a.x, a.w, b.x, b.w, l1, r1, l2, r2) &&
           IntervalsOverlap(a.y, a.h, b.y, b.h, 0, 0, 0, 0);
}

void Rectangle::SetScreenWH(int sw, int sh)
{
    screenW = sw;
    screenH = sh;
}

FrPoint Rectangle::Clip(const FrPoint& p) const
{
    FrPoint c(p);
    if (c.x < x)
        c.x = x;
    else if (c.x >= x + w)
        c.x = x + w - 1;
    if (c.y < y)
        c.y = y;
    else if (c.y >= y + h)
        c.y = y + h - 1;
    return c;
}

FrPoint Rectangle::Wrap(const FrPoint& p) const
{
    if (w <= 0 || h <= 0)
        return FrPoint(0, 0);
    // The same result as adding or subtracting the size until the point is
    // inside, without a loop whose length depends on the distance.
    auto wrap = [](long long v, long long start, long long size) {
        long long m = (v - start) % size;
        if (m < 0)
            m += size;
        return int(start + m);
    };
    return FrPoint(wrap(p.x, x, w), wrap(p.y, y, h));
}

Rectangle Rectangle::operator+(const Rectangle& r) const
{
    int left = std::min<int>(x, r.x);
    int top = std::min<int>(y, r.y);
    int right = std::max<int>(Sint16(x + w), Sint16(r.x + r.w));
    int bottom = std::max<int>(Sint16(y + h), Sint16(r.y + r.h));
    Sint16 uw = Sint16(right - left);
    Sint16 uh = Sint16(bottom - top);
    if (uw <= 0 || uh <= 0)
        return Rectangle(0, 0, 0, 0);
    return Rectangle(Sint16(left), Sint16(top), uw, uh, std::max(keepFrames, r.keepFrames));
}

Rectangle& Rectangle::Union(const Rectangle& r)
{
    return Copy(*this + r);
}

Rectangle Rectangle::operator-(const Rectangle& r) const
{
    int left = std::max<int>(x, r.x);
    int top = std::max<int>(y, r.y);
    int right = std::min<int>(Sint16(x + w), Sint16(r.x + r.w));
    int bottom = std::min<int>(Sint16(y + h), Sint16(r.y + r.h));
    if (right - left > 0 && bottom - top > 0)
        return Rectangle(Sint16(left), Sint16(top), Sint16(right - left), Sint16(bottom - top));
    return Rectangle(0, 0, 0, 0);
}

Rectangle& Rectangle::Intersect(const Rectangle& r)
{
    return Copy(*this - r);
}
