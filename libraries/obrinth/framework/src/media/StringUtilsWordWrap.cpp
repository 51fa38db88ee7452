// StringUtils::WordWrap lives with the fonts because it measures text.

#include <deque>

#include "media/Font.h"
#include "foundation/StringUtils.h"

namespace {

bool IsSingleDelimiter(const std::string& token)
{
    return token == " " || token == "-";
}

// Length of the text without its last character; a UTF-8 sequence counts as
// one character, so that a cut never splits one.
std::string::size_type DropLastCharacter(const std::string& text, std::string::size_type length)
{
    if (length == 0)
        return 0;
    std::string::size_type end = length - 1;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return end;
}

// Length of the first character (a whole UTF-8 sequence).
std::string::size_type FirstCharacterLength(const std::string& text)
{
    std::string::size_type end = 1;
    while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        ++end;
    return end;
}

} // namespace

void StringUtils::WordWrap(const std::string& text, std::vector<std::string>& lines, int width, Font* font)
{
    if (font == nullptr) {
        if (!text.empty())
            lines.push_back(text);
        return;
    }
    std::vector<std::string> tokenList;
    Tokenize(text, tokenList, " -", true);
    std::deque<std::string> tokens(tokenList.begin(), tokenList.end());

    std::string line;
    int running = 0;
    while (!tokens.empty()) {
        std::string token = tokens.front();
        tokens.pop_front();
        int w = font->TextDim(token).w;

        running += w;
        if (running < width) {
            line += token;
            continue;
        }
        // The line is full.
        if (!line.empty())
            lines.push_back(line);

        if (IsSingleDelimiter(token)) {
            // A blank or hyphen that does not fit is dropped, not carried over.
            line.clear();
            running = 0;
            continue;
        }
        if (w > width) {
            // A word wider than the box stands alone, cut at the box width;
            // at least one character stays on each line, so this always ends.
            std::string::size_type length = token.size();
            while (length > 0 && font->TextDim(token.substr(0, length)).w > width)
                length = DropLastCharacter(token, length);
            if (length == 0)
                length = FirstCharacterLength(token);
            line = token.substr(0, length);
            if (length < token.size())
                tokens.push_front(token.substr(length));
            running = width; // whatever follows starts a new line
            continue;
        }
        line = token;
        running = w;
    }
    // Whatever the line holds, even when a cut at a width of 0 or less left
    // the running width there.
    if (!line.empty())
        lines.push_back(line);
}
