#pragma once
// A 16-bit screen rectangle, also the scene's dirty rectangle. Arithmetic on
// x, y, w and h is stored in 16 bits (it wraps, nothing saturates), the way
// SDL stores its rectangles. keepFrames is the number of frames a dirty
// rectangle stays in a scene's dirty list: it is 2 for every new rectangle and
// is never copied, so assignment leaves the target's count alone. A plain
// value without virtual functions: lists of dirty rectangles keep them by
// value.

#include <SDL.h>

#include "foundation/Dimension.h"
#include "foundation/FrPoint.h"

class Rectangle {
public:
    Rectangle() = default;
    Rectangle(Sint16 left, Sint16 top, Sint16 width, Sint16 height) : x(left), y(top), w(width), h(height) {}
    Rectangle(const Rectangle& r) : x(r.x), y(r.y), w(r.w), h(r.h) {}
    // A null source gives an empty rectangle.
    explicit Rectangle(const Rectangle* r);
    Rectangle(const SDL_Rect& r);
    explicit Rectangle(const SDL_Rect* r);

    Rectangle& operator=(const Rectangle& r) { return Copy(r); }
    Rectangle& Copy(const Rectangle& r)
    {
        x = r.x;
        y = r.y;
        w = r.w;
        h = r.h;
        return *this;
    }

    Sint16 GetX() const { return x; }
    Sint16 GetY() const { return y; }
    Sint16 GetW() const { return w; }
    Sint16 GetH() const { return h; }

    Rectangle& Set(Sint16 nx, Sint16 ny, Sint16 nw, Sint16 nh)
    {
        x = nx;
        y = ny;
        w = nw;
        h = nh;
        return *this;
    }
    Rectangle& SetPoint(Sint16 nx, Sint16 ny)
    {
        x = nx;
        y = ny;
        return *this;
    }
    Rectangle& Move(Sint16 nx, Sint16 ny) { return SetPoint(nx, ny); }
    Rectangle& Move(const FrPoint& p) { return SetPoint(Sint16(p.x), Sint16(p.y)); }
    Rectangle& SetDim(Sint16 nw, Sint16 nh)
    {
        w = nw;
        h = nh;
        return *this;
    }
    Rectangle& Offset(int dx, int dy)
    {
        x = Sint16(x + dx);
        y = Sint16(y + dy);
        return *this;
    }
    Rectangle& Offset(const FrPoint& p) { return Offset(p.x, p.y); }
    Rectangle& operator+=(const FrPoint& p) { return Offset(p.x, p.y); }
    Rectangle& operator-=(const FrPoint& p) { return Offset(-p.x, -p.y); }
    Rectangle& SetEmpty()
    {
        x = y = w = h = 0;
        keepFrames = 2;
        return *this;
    }
    bool IsEmpty() const { return w <= 0 || h <= 0; }

    // Fills the scratch SDL_Rect and returns it; valid until the next call.
    SDL_Rect* SdlRect();

    operator FrPoint() const { return FrPoint(x, y); }

    bool Contains(Sint16 px, Sint16 py) const
    {
        Sint16 dx = Sint16(px - x);
        Sint16 dy = Sint16(py - y);
        return dx >= 0 && dx < w && dy >= 0 && dy < h;
    }
    bool Contains(const FrPoint& p) const { return Contains(Sint16(p.x), Sint16(p.y)); }

    bool operator==(const Rectangle& r) const { return x == r.x && y == r.y && w == r.w && h == r.h; }
    bool operator!=(const Rectangle& r) const { return !(*this == r); }

    // Cheap overlap test: rectangles that only touch count as overlapping.
    // Inline: the scene asks it for every sprite and rectangle of a frame.
    bool QuickIntersects(const Rectangle& r) const
    {
        return !(Sint16(r.x + r.w) < x || Sint16(r.y + r.h) < y || Sint16(x + w) < r.x ||
                 Sint16(y + h) < r.y);
    }
    // Exact overlap test on the inclusive pixel intervals; touching rectangles
    // do not intersect. The insets shrink the horizontal intervals: l1/r1 of
    // the narrower rectangle, l2/r2 of the wider one; callers pass zeros.
    bool Intersects(const Rectangle& r, int l1 = 0, int t1 = 0, int r1 = 0, int b1 = 0, int l2 = 0,
                    int t2 = 0, int r2 = 0, int b2 = 0) const;
    static bool Intersects(const Rectangle& a, const Rectangle& b, int l1 = 0, int t1 = 0, int r1 = 0,
                           int b1 = 0, int l2 = 0, int t2 = 0, int r2 = 0, int b2 = 0);

    // Whether any part lies on the screen set by SetScreenWH; false while the
    // screen size is still unset.
    bool OnScreen() const
    {
        return w > 0 && h > 0 && x < screenW && y < screenH && Sint16(x + w) > 0 && Sint16(y + h) > 0;
    }
    static void SetScreenWH(int w, int h);

    // The point clamped into the rectangle.
    FrPoint Clip(const FrPoint& p) const;
    // The point brought into the rectangle as on a torus; (0, 0) when empty.
    FrPoint Wrap(const FrPoint& p) const;

    Rectangle operator+(const FrPoint& p) const
    {
        Rectangle r(*this);
        return r.Offset(p.x, p.y);
    }
    Rectangle operator-(const FrPoint& p) const
    {
        Rectangle r(*this);
        return r.Offset(-p.x, -p.y);
    }
    Rectangle operator+(const Dimension& d) const
    {
        return Rectangle(x, y, Sint16(w + d.w), Sint16(h + d.h));
    }
    Rectangle operator-(const Dimension& d) const
    {
        return Rectangle(x, y, Sint16(w - d.w), Sint16(h - d.h));
    }

    // Union: the bounding box of both, empty operands included.
    Rectangle operator+(const Rectangle& r) const;
    Rectangle& operator+=(const Rectangle& r) { return Union(r); }
    Rectangle& Union(const Rectangle& r);
    // Intersection; (0, 0, 0, 0) when the two do not overlap.
    Rectangle operator-(const Rectangle& r) const;
    Rectangle& operator-=(const Rectangle& r) { return Intersect(r); }
    Rectangle& Intersect(const Rectangle& r);

    static int screenW; // screen size for OnScreen; 0 until set
    static int screenH;

private:
    // Returned as a prvalue so that the count survives: the copy constructor
    // would reset it.
    Rectangle(Sint16 left, Sint16 top, Sint16 width, Sint16 height, Sint16 keep)
        : x(left), y(top), w(width), h(height), keepFrames(keep)
    {}

    SDL_Rect _sdl = {0, 0, 0, 0}; // scratch for SdlRect()

public:
    Sint16 x = 0;
    Sint16 y = 0;
    Sint16 w = 0;
    Sint16 h = 0;
    Sint16 keepFrames = 2;
};

inline Rectangle operator+(const FrPoint& p, const Rectangle& r)
{
    return r + p;
}
inline Rectangle operator-(const FrPoint& p, const Rectangle& r)
{
    return r - p;
}
