#pragma once
// An RGBA colour. The four channel bytes are kept together in an SDL_Color
// (alpha in its fourth byte) so that a colour can be handed to SDL by value or
// by pointer. Addition and subtraction saturate; the arithmetic operators used
// to tint sprites act on red, green and blue only. Owns nothing.

#include <SDL.h>

class Color {
public:
    Color() : Color(0, 0, 0, 255) {}
    Color(Uint8 r, Uint8 g, Uint8 b, Uint8 a = 255)
    {
        _c.r = r;
        _c.g = g;
        _c.b = b;
        _c.unused = a;
    }
    Color(const Color& other) = default;
    Color& operator=(const Color& other) = default;
    virtual ~Color() = default;

    Uint8 GetR() const { return _c.r; }
    Uint8 GetG() const { return _c.g; }
    Uint8 GetB() const { return _c.b; }
    Uint8 GetA() const { return _c.unused; }
    Color& SetR(Uint8 v)
    {
        _c.r = v;
        return *this;
    }
    Color& SetG(Uint8 v)
    {
        _c.g = v;
        return *this;
    }
    Color& SetB(Uint8 v)
    {
        _c.b = v;
        return *this;
    }
    Color& SetA(Uint8 v)
    {
        _c.unused = v;
        return *this;
    }
    Uint8& R() { return _c.r; }
    Uint8& G() { return _c.g; }
    Uint8& B() { return _c.b; }
    Uint8& A() { return _c.unused; }

    operator SDL_Color() const { return _c; }
    operator SDL_Color*() { return &_c; }
    operator const SDL_Color*() const { return &_c; }

    bool operator==(const Color& o) const
    {
        return _c.r == o._c.r && _c.g == o._c.g && _c.b == o._c.b && _c.unused == o._c.unused;
    }
    bool operator!=(const Color& o) const { return !(*this == o); }
    // Red, green and blue only: two colours that differ in alpha are "equal".
    bool Equals(const Color& o) const { return _c.r == o._c.r && _c.g == o._c.g && _c.b == o._c.b; }

    Color& operator+=(const Color& o);
    Color& operator-=(const Color& o);
    Color& operator*=(const Color& o);
    Color& operator*=(int n);
    Color& operator/=(int n);
    Color& operator|=(const Color& o);
    Color& operator&=(const Color& o);
    Color& operator^=(const Color& o);

    Color operator+(const Color& o) const
    {
        Color c(*this);
        return c += o;
    }
    Color operator-(const Color& o) const
    {
        Color c(*this);
        return c -= o;
    }
    Color operator*(const Color& o) const
    {
        Color c(*this);
        return c *= o;
    }
    Color operator*(int n) const
    {
        Color c(*this);
        return c *= n;
    }
    Color operator/(int n) const
    {
        Color c(*this);
        return c /= n;
    }
    Color operator|(const Color& o) const
    {
        Color c(*this);
        return c |= o;
    }
    Color operator&(const Color& o) const
    {
        Color c(*this);
        return c &= o;
    }
    Color operator^(const Color& o) const
    {
        Color c(*this);
        return c ^= o;
    }
    Color operator~() const;

    // Named colours; every result is opaque (alpha 255).
    static Color Red(Uint8 l = 255);
    static Color DarkRed(Uint8 l = 128);
    static Color Green(Uint8 l = 255);
    static Color DarkGreen(Uint8 l = 128);
    static Color Blue(Uint8 l = 255);
    static Color DarkBlue(Uint8 l = 128);
    static Color White(Uint8 l = 255);
    static Color Black(Uint8 l = 0);
    static Color DarkGray(Uint8 l = 64);
    static Color LightGray(Uint8 l = 192);
    static Color Magenta(Uint8 l = 255);
    static Color DarkMagenta(Uint8 l = 128);
    static Color Cyan(Uint8 l = 255);
    static Color DarkCyan(Uint8 l = 128);
    static Color Yellow(Uint8 l = 255);
    static Color DarkYellow(Uint8 l = 128);
    // A grey g with the named hue OR-ed in at level l.
    static Color LightRed(Uint8 g = 128, Uint8 l = 255);
    static Color LightGreen(Uint8 g = 128, Uint8 l = 255);
    static Color LightBlue(Uint8 g = 128, Uint8 l = 255);
    static Color LightMagenta(Uint8 g = 128, Uint8 l = 255);
    static Color LightCyan(Uint8 g = 128, Uint8 l = 255);
    static Color LightYellow(Uint8 g = 128, Uint8 l = 255);

private:
    SDL_Color _c; // r, g, b and alpha in the fourth byte
};
