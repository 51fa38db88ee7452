/*
 * Holds a width and height whose setters return the object itself so calls can be chained, with
 * tests that sort a size into empty, landscape, portrait or square.
 */
#pragma once
// An integer size (w, h). Plain value: owns nothing, allocates nothing.

class Dimension {
public:
    Dimension() = default;
    Dimension(int width, int height) : w(width), h(height) {}
    Dimension(const Dimension& d) = default;
    Dimension& operator=(const Dimension& d) = default;
    virtual ~Dimension() = default;

    int GetW() const { return w; }
    int GetH() const { return h; }
    Dimension& Copy(const Dimension& d)
    {
        w = d.w;
        h = d.h;
        return *this;
    }
    Dimension& Set(int nw, int nh)
    {
        w = nw;
        h = nh;
        return *this;
    }

    bool operator==(const Dimension& d) const { return w == d.w && h == d.h; }
    bool operator!=(const Dimension& d) const { return !(*this == d); }

    // One side at or below zero is enough: 0 x 5 and -3 x 5 are both empty.
    bool IsEmpty() const { return w <= 0 || h <= 0; }
    // 0 empty, 1 landscape (w > h), 2 portrait (h > w), 3 square.
    int Shape() const
    {
        // Emptiness goes first, so 10 x 0 gives 0 and not landscape, although w > h.
        if (IsEmpty())
            return 0;
        if (w > h)
            return 1;
        if (h > w)
            return 2;
        return 3;
    }

    int w = 0;
    int h = 0;
};
