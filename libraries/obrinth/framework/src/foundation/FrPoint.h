/*
 * Offers point arithmetic in two forms: the named methods and compound operators change the object
 * and return it for chaining, while the binary operators leave their operands alone and build a
 * new point.
 */
#pragma once
// An integer point (x, y). Plain value: owns nothing, allocates nothing.

class FrPoint {
public:
    FrPoint() = default;
    FrPoint(int px, int py) : x(px), y(py) {}
    FrPoint(const FrPoint& p) = default;
    FrPoint& operator=(const FrPoint& p) = default;
    // Being virtual, it makes the class polymorphic, so its memory is not just two packed ints.
    virtual ~FrPoint() = default;

    int GetX() const { return x; }
    int GetY() const { return y; }
    FrPoint& Copy(const FrPoint& p)
    {
        x = p.x;
        y = p.y;
        return *this;
    }
    FrPoint& Set(int nx, int ny)
    {
        x = nx;
        y = ny;
        return *this;
    }
    FrPoint& Move(int dx, int dy)
    {
        x += dx;
        y += dy;
        return *this;
    }
    // Move takes its amounts by value, so a point may be added to or subtracted from itself: (3,
    // 4) becomes (6, 8) or (0, 0).
    FrPoint& Add(const FrPoint& p) { return Move(p.x, p.y); }
    FrPoint& Subtract(const FrPoint& p) { return Move(-p.x, -p.y); }
    FrPoint& Scale(int n)
    {
        x *= n;
        y *= n;
        return *this;
    }

    FrPoint& operator+=(const FrPoint& p) { return Add(p); }
    FrPoint& operator-=(const FrPoint& p) { return Subtract(p); }
    FrPoint& operator*=(int n) { return Scale(n); }
    // Truncates toward zero; n must not be 0.
    FrPoint& operator/=(int n)
    {
        x /= n;
        y /= n;
        return *this;
    }

    bool operator==(const FrPoint& p) const { return x == p.x && y == p.y; }
    bool operator!=(const FrPoint& p) const { return !(*this == p); }

    FrPoint operator+() const { return *this; }
    FrPoint operator-() const { return FrPoint(-x, -y); }
    FrPoint operator+(const FrPoint& p) const { return FrPoint(x + p.x, y + p.y); }
    FrPoint operator-(const FrPoint& p) const { return FrPoint(x - p.x, y - p.y); }
    FrPoint operator*(int n) const { return FrPoint(x * n, y * n); }
    // Truncates as operator/= does: (-7, 7) / 2 gives (-3, 3), and n must not be 0.
    FrPoint operator/(int n) const { return FrPoint(x / n, y / n); }

    int x = 0;
    int y = 0;
};

// A free function, because a member operator cannot take the int on the left.
inline FrPoint operator*(int n, const FrPoint& p)
{
    return p * n;
}
