#pragma once
// The value of one configuration entry. Every value is held as text and is
// converted to a number only when a caller asks for one; numbers stored into
// it become text the way a default output stream writes them.

#include <string>

class MultiType {
public:
    MultiType() = default;
    MultiType(const char* text) : _text(text ? text : "") {}
    MultiType(const std::string& text) : _text(text) {}
    MultiType(double number) : _text(FormatDouble(number)) {}
    MultiType(const MultiType& other) = default;
    MultiType& operator=(const MultiType& other) = default;
    MultiType& operator=(const std::string& text)
    {
        _text = text;
        return *this;
    }
    MultiType& operator=(const char* text)
    {
        _text = text ? text : "";
        return *this;
    }
    MultiType& operator=(double number)
    {
        _text = FormatDouble(number);
        return *this;
    }
    virtual ~MultiType() = default;

    operator std::string() const { return _text; }
    // Leading blanks skipped, the longest numeric prefix taken, 0 without one.
    operator double() const;

    const std::string& Text() const { return _text; }

    // A number as an int, truncated toward zero. Numbers come from files and
    // scripts, where a plain conversion of a value outside the int range or
    // of "nan" would be undefined: beyond the range it saturates at
    // INT_MIN / INT_MAX, NaN gives 0. Sums of ints taken in double (exact up
    // to 2^53) pass through it to stay in range too.
    static int ToInt(double number);

    // Six significant digits, trailing zeros dropped, exponent form for very
    // small or large magnitudes: 3.5, 100000, 1.23457e+06, 1e-05.
    static std::string FormatDouble(double number);

private:
    std::string _text;
};
