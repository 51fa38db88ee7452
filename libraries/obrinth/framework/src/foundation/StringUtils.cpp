/*
 * Plain byte-wise text helpers: case folding, trimming, splitting, percent encoding and decoding,
 * and digit grouping. They keep no state between calls. The case functions rewrite their argument,
 * the two splitters append to the caller's list without clearing it, and the rest return a new
 * string. Encoding passes each byte through isUnsafe and convert, and decoding turns the digits
 * back with hexValue. FormatNum takes only the separator from the locale and leaves the grouping
 * to DoFormatNum.
 */
#include "foundation/StringUtils.h"

#include <cctype>
#include <cstdio>

const std::string StringUtils::csUnsafeString = "\"<>%\\^[]`+$,@:;/!#?=&";
const char StringUtils::hexVals[17] = "0123456789ABCDEF";

namespace {

// Letters, digits and the seven marks ' ( ) * - . _ travel unescaped; every
// other byte, the unsafe set and everything from 127 up included, is escaped.
bool isUnsafe(unsigned char c)
{
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
        return false;
    switch (c) {
    case '\'':
    case '(':
    case ')':
    case '*':
    case '-':
    case '.':
    case '_':
        return false;
    default:
        return true;
    }
}

// Appends the three-character escape of one byte, high half first: 0x2F ("/") gives "%2F". The
// parameter must be unsigned, since a negative value shifted right would index before hexVals.
void convert(unsigned char c, std::string& out)
{
    out += '%';
    out += StringUtils::hexVals[c >> 4];
    out += StringUtils::hexVals[c & 0x0F];
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    // Any other character counts as 0, so URLDecode turns "%G1" into the byte 0x01 instead of
    // rejecting it.
    return 0;
}

// Builds the text from the right, three digits at a time. 1234567 yields "567", then "234", then
// "1", each put in front with the separator between them, giving 1,234,567.
std::string DoFormatNum(long long number, char separator)
{
    if (number == 0)
        return "0";
    bool negative = number < 0;
    // long long so that the most negative int has a magnitude too.
    unsigned long long n = negative ? 0ULL - static_cast<unsigned long long>(number) : number;
    std::string text;
    char group[8];
    for (;;) {
        unsigned part = unsigned(n % 1000);
        // More digits follow to the left, so this group needs its leading zeros: 1005 must give
        // "005" before the "1". The leftmost group is printed without padding.
        if (n > 999)
            std::snprintf(group, sizeof group, "%03u", part);
        else
            std::snprintf(group, sizeof group, "%u", part);
        text.insert(0, group);
        n /= 1000;
        if (n == 0)
            break;
        text.insert(text.begin(), separator);
    }
    if (negative)
        text.insert(text.begin(), '-');
    return text;
}

} // namespace

void StringUtils::ToLower(std::string& text)
{
    // The cast matters where char is signed: a byte from 128 up would reach tolower as a negative
    // number, for which its behaviour is undefined.
    for (char& c : text)
        c = char(std::tolower(static_cast<unsigned char>(c)));
}

void StringUtils::ToUpper(std::string& text)
{
    for (char& c : text)
        c = char(std::toupper(static_cast<unsigned char>(c)));
}

std::string StringUtils::Trim(const std::string& text)
{
    const char* blanks = " \t";
    std::string::size_type first = text.find_first_not_of(blanks);
    if (first == std::string::npos)
        return std::string();
    std::string::size_type last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

void StringUtils::Tokenize(const std::string& text, std::vector<std::string>& tokens,
                           const std::string& delimiters, bool keepDelimiters)
{
    // Starts at the first character that is no delimiter, so empty text or text made of delimiters
    // alone appends nothing.
    std::string::size_type start = text.find_first_not_of(delimiters);
    while (start != std::string::npos) {
        std::string::size_type end = text.find_first_of(delimiters, start);
        tokens.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            break;
        std::string::size_type next = text.find_first_not_of(delimiters, end);
        // A delimiter run counts only when another token follows it. With ", " as delimiters, "a,
        // b, " gives "a", ", " and "b".
        if (keepDelimiters && next != std::string::npos)
            tokens.push_back(text.substr(end, next - end));
        start = next;
    }
}

int StringUtils::SplitString(const std::string& text, const std::string& separator,
                             std::vector<std::string>& pieces, bool keepSeparator)
{
    if (text.empty())
        return 0;
    if (separator.empty()) {
        // An empty separator "occurs" once, at the front.
        pieces.push_back(std::string());
        pieces.push_back(text);
        return 2;
    }
    std::string::size_type at = text.find(separator);
    if (at == std::string::npos) {
        pieces.push_back(text);
        return 1;
    }
    std::vector<std::string::size_type> positions;
    while (at != std::string::npos) {
        positions.push_back(at);
        // The search resumes behind the whole separator, so occurrences never overlap: "aaa" split
        // at "aa" gives "" and "a".
        at = text.find(separator, at + separator.size());
    }
    pieces.push_back(text.substr(0, positions[0]));
    for (size_t i = 0; i < positions.size(); ++i) {
        // Each piece runs from its separator, or from just behind it, up to the next one. "a,,b"
        // split at "," gives "a", "" and "b"; with keepSeparator it gives "a", "," and ",b".
        std::string::size_type from = keepSeparator ? positions[i] : positions[i] + separator.size();
        std::string::size_type to = i + 1 < positions.size() ? positions[i + 1] : text.size();
        pieces.push_back(text.substr(from, to - from));
    }
    return int(positions.size() + 1);
}

std::string StringUtils::URLEncode(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        unsigned char b = static_cast<unsigned char>(c);
        if (isUnsafe(b))
            convert(b, out);
        else
            out += c;
    }
    return out;
}

std::string StringUtils::URLDecode(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (std::string::size_type i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%' && i + 2 < text.size()) {
            out += char(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
            // Skips the two digits; the loop's own increment then steps past the "%". The decoded
            // byte is not looked at again, so "%2541" becomes "%41" and not "A".
            i += 2;
        } else {
            // Also a "%" too close to the end to carry two digits: kept as it is.
            out += c;
        }
    }
    return out;
}

std::string StringUtils::FormatNum(int number, const std::locale& locale)
{
    // The groups are three digits long whatever grouping the locale prescribes.
    char separator = std::use_facet<std::numpunct<char>>(locale).thousands_sep();
    return DoFormatNum(number, separator);
}
