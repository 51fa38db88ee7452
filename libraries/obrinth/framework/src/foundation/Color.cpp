/*
 * Does the channel arithmetic behind the colour operators and builds the named colours. The
 * compound operators change the object in place and return it, and the binary forms in the header
 * apply them to a copy, so a change here alters both. Alpha is treated differently by group: sums
 * and differences include it, tinting, division by a positive number and the bit operators leave
 * it alone, and a factor or divisor of zero or less clears it with the rest.
 */
#include "foundation/Color.h"

namespace {

// Takes an int because the sum or difference of two bytes can leave the byte range: 200 + 100
// gives 255, and 50 - 80 gives 0.
Uint8 Saturate(int v)
{
    return Uint8(v > 255 ? 255 : (v < 0 ? 0 : v));
}

} // namespace

Color& Color::operator+=(const Color& o)
{
    _c.r = Saturate(_c.r + o._c.r);
    _c.g = Saturate(_c.g + o._c.g);
    _c.b = Saturate(_c.b + o._c.b);
    _c.unused = Saturate(_c.unused + o._c.unused);
    return *this;
}

// Alpha is subtracted as well, so the difference of two opaque colours has alpha 0.
Color& Color::operator-=(const Color& o)
{
    _c.r = Saturate(_c.r - o._c.r);
    _c.g = Saturate(_c.g - o._c.g);
    _c.b = Saturate(_c.b - o._c.b);
    _c.unused = Saturate(_c.unused - o._c.unused);
    return *this;
}

// Treats 255 as one: a channel of 128 times 255 stays 128, and 128 times 128 gives 64.
Color& Color::operator*=(const Color& o)
{
    _c.r = Uint8(_c.r * o._c.r / 255);
    _c.g = Uint8(_c.g * o._c.g / 255);
    _c.b = Uint8(_c.b * o._c.b / 255);
    return *this;
}

Color& Color::operator*=(int n)
{
    if (n <= 0) {
        _c.r = _c.g = _c.b = _c.unused = 0;
        return *this;
    }
    // Unsigned so that a large factor wraps instead of overflowing; only the
    // low eight bits of each product are kept anyway.
    unsigned f = unsigned(n);
    // The product is not saturated: 100 * 3 is 300, which is stored as 44.
    _c.r = Uint8(_c.r * f);
    _c.g = Uint8(_c.g * f);
    _c.b = Uint8(_c.b * f);
    return *this;
}

Color& Color::operator/=(int n)
{
    // This also keeps a zero divisor away from the divisions below.
    if (n <= 0) {
        _c.r = _c.g = _c.b = _c.unused = 0;
        return *this;
    }
    _c.r = Uint8(_c.r / n);
    _c.g = Uint8(_c.g / n);
    _c.b = Uint8(_c.b / n);
    return *this;
}

Color& Color::operator|=(const Color& o)
{
    _c.r |= o._c.r;
    _c.g |= o._c.g;
    _c.b |= o._c.b;
    return *this;
}

Color& Color::operator&=(const Color& o)
{
    _c.r &= o._c.r;
    _c.g &= o._c.g;
    _c.b &= o._c.b;
    return *this;
}

Color& Color::operator^=(const Color& o)
{
    _c.r ^= o._c.r;
    _c.g ^= o._c.g;
    _c.b ^= o._c.b;
    return *this;
}

Color Color::operator~() const
{
    // XOR with 255 turns each channel v into 255 - v. Alpha is kept because operator^= does not
    // touch it.
    return *this ^ Color(255, 255, 255, 0);
}

Color Color::Red(Uint8 l)
{
    return Color(l, 0, 0);
}
Color Color::DarkRed(Uint8 l)
{
    return Color(l, 0, 0);
}
Color Color::Green(Uint8 l)
{
    return Color(0, l, 0);
}
Color Color::DarkGreen(Uint8 l)
{
    return Color(0, l, 0);
}
Color Color::Blue(Uint8 l)
{
    return Color(0, 0, l);
}
Color Color::DarkBlue(Uint8 l)
{
    return Color(0, 0, l);
}
Color Color::White(Uint8 l)
{
    return Color(l, l, l);
}
Color Color::Black(Uint8 l)
{
    return Color(l, l, l);
}
Color Color::DarkGray(Uint8 l)
{
    return Color(l, l, l);
}
Color Color::LightGray(Uint8 l)
{
    return Color(l, l, l);
}
Color Color::Magenta(Uint8 l)
{
    return Color(l, 0, l);
}
Color Color::DarkMagenta(Uint8 l)
{
    return Color(l, 0, l);
}
Color Color::Cyan(Uint8 l)
{
    return Color(0, l, l);
}
Color Color::DarkCyan(Uint8 l)
{
    return Color(0, l, l);
}
Color Color::Yellow(Uint8 l)
{
    return Color(l, l, 0);
}
Color Color::DarkYellow(Uint8 l)
{
    return Color(l, l, 0);
}
Color Color::LightRed(Uint8 g, Uint8 l)
{
    // The levels are joined bit by bit, not by taking the larger one: the defaults 128 and 255
    // give (255, 128, 128), but g 128 with l 64 gives red 192.
    return White(g) | Red(l);
}
Color Color::LightGreen(Uint8 g, Uint8 l)
{
    return White(g) | Green(l);
}
Color Color::LightBlue(Uint8 g, Uint8 l)
{
    return White(g) | Blue(l);
}
Color Color::LightMagenta(Uint8 g, Uint8 l)
{
    return White(g) | Magenta(l);
}
Color Color::LightCyan(Uint8 g, Uint8 l)
{
    return White(g) | Cyan(l);
}
Color Color::LightYellow(Uint8 g, Uint8 l)
{
    return White(g) | Yellow(l);
}
