#pragma once
// Static text helpers shared by the configuration reader, the sprites and the
// dialogs. All text is 8-bit: nothing here knows about multi-byte characters.
// Bodies: StringUtils.cpp; WordWrap, which measures text with a font, in
// media/StringUtilsWordWrap.cpp.

#include <locale>
#include <string>
#include <vector>

class Font;

class StringUtils {
public:
    static void ToLower(std::string& text);
    static void ToUpper(std::string& text);

    // A copy without leading and trailing blanks and tabs (nothing else).
    static std::string Trim(const std::string& text);

    // Appends the runs between delimiter characters. With keepDelimiters the
    // run of delimiters between two tokens is appended as one token too;
    // leading and trailing runs never are.
    static void Tokenize(const std::string& text, std::vector<std::string>& tokens,
                         const std::string& delimiters = " ", bool keepDelimiters = false);

    // Appends the pieces between whole-string occurrences of the separator,
    // empty pieces included; with keepSeparator every piece after the first
    // begins with its separator. Returns the number of pieces appended: 0 for
    // an empty text, 1 when the separator does not occur. The list is not
    // cleared first.
    static int SplitString(const std::string& text, const std::string& separator,
                           std::vector<std::string>& pieces, bool keepSeparator = false);

    // Percent-encodes every byte but letters, digits and ' ( ) * - . _
    static std::string URLEncode(const std::string& text);
    // "+" becomes a blank and "%XY" the byte 0xXY.
    static std::string URLDecode(const std::string& text);

    // The integer with the locale's thousands separator: 1234567 -> 1,234,567.
    static std::string FormatNum(int number, const std::locale& locale = std::locale());

    // Breaks the text into lines narrower than width pixels in the font and
    // appends them to lines. Defined with the fonts (it measures text).
    static void WordWrap(const std::string& text, std::vector<std::string>& lines, int width, Font* font);

    // The characters that URL encoding always escapes, and the digits of the
    // escapes.
    static const std::string csUnsafeString;
    static const char hexVals[17];
};
