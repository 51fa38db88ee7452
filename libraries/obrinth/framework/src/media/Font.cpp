/*
 * Opens fonts through SDL_ttf and measures text with them. Both constructors that take a file go
 * through Init, which closes any earlier font, opens the new one, logs a warning for a truncated
 * file and sets the style last. A failed open leaves the object without a font: the line metrics
 * then answer 0, while TextDim and ParseStr insist on a font through RequireFont. Both split the
 * text at line feeds and size each piece with LineDim.
 */
#include "media/Font.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "foundation/FatalAssert.h"

namespace {

// Font files store numbers with the high byte first. The casts come before the shifts because a
// byte would otherwise be promoted to int, where a shift by 24 can reach the sign bit.
unsigned long Be32(const unsigned char* p)
{
    return (static_cast<unsigned long>(p[0]) << 24) | (static_cast<unsigned long>(p[1]) << 16) |
           (static_cast<unsigned long>(p[2]) << 8) | p[3];
}

// Why a TrueType or OpenType file was cut short, or null. FreeType opens a
// font whose later tables are gone and draws the glyphs kept there as
// nothing, so the table directory is checked against the file's size.
// Collections and other containers are not looked into.
const char* CutShortReason(const std::string& file)
{
    FILE* f = std::fopen(file.c_str(), "rb");
    // Null also stands for a file that could not be judged, here and when its size or header
    // cannot be read.
    if (!f)
        return nullptr;
    const char* reason = nullptr;
    unsigned char head[12];
    long size = -1;
    if (std::fseek(f, 0, SEEK_END) == 0)
        size = std::ftell(f);
    if (size >= 0 && std::fseek(f, 0, SEEK_SET) == 0 && std::fread(head, 1, sizeof head, f) == sizeof head) {
        const unsigned long tag = Be32(head);
        const bool sfnt =
            tag == 0x00010000ul || tag == 0x4F54544Ful /* OTTO */ || tag == 0x74727565ul /* true */;
        // The table count is in bytes 4 and 5. The records follow the 12-byte header directly, so
        // reading on from here yields them one by one.
        const unsigned tables = (unsigned(head[4]) << 8) | head[5];
        // Each record holds its table's offset at byte 8 and its length at byte 12. In a file of
        // 1400 bytes, a table at 1000 with length 500 would end at 1500 and is reported. The first
        // finding ends the loop.
        for (unsigned i = 0; sfnt && !reason && i < tables; ++i) {
            unsigned char record[16];
            if (std::fread(record, 1, sizeof record, f) != sizeof record)
                reason = "its table directory is cut short";
            else if (Be32(record + 8) + Be32(record + 12) > static_cast<unsigned long>(size))
                reason = "a table runs past the end of the file";
        }
    }
    std::fclose(f);
    return reason;
}

} // namespace

Font::Font() : Debug("Font 0"), _font(nullptr) {}

Font::Font(const std::string& file, int size) : Debug("Font 1"), _font(nullptr)
{
    if (file.empty())
        FatalAssertFailed(__FILE__, __LINE__, "!name.empty()", "");
    Init(file, size, TTF_STYLE_NORMAL);
}

Font::Font(const std::string& file, int size, int style) : Debug("Font 2"), _font(nullptr)
{
    if (file.empty())
        FatalAssertFailed(__FILE__, __LINE__, "!name.empty()", "");
    Init(file, size, style);
}

Font::~Font()
{
    Close();
}

void Font::Init(const std::string& file, int size, int style)
{
    Close();
    // The library works in 26.6 fixed point (size * 64 in an int): a size
    // from a file beyond that would overflow inside it.
    if (TTF_WasInit() && size <= INT_MAX / 64)
        _font = TTF_OpenFont(file.c_str(), size);
    // Reached alike when the library is not initialised, the size is too large or the file does
    // not open.
    if (_font == nullptr) {
        DebugVar2(-1, "Cannot create %s font of size: %d", file.c_str(), size);
        return;
    }
    if (const char* reason = CutShortReason(file))
        DebugVar2(-1, "font %s is cut short (%s): some letters may not show", file.c_str(), reason);
    // The style belongs to the open handle, so it can only be set after the open.
    SetStyle(style);
}

void Font::Close()
{
    if (_font != nullptr) {
        // Closing after TTF_Quit would touch a freed library.
        if (TTF_WasInit())
            TTF_CloseFont(_font);
        // Cleared in either case, so that a second Close, or the destructor after Close, does
        // nothing.
        _font = nullptr;
    }
}

void Font::SetStyle(int style)
{
    if (_font == nullptr)
        return;
    // The three bits add up to 7; a value such as 8 drops the whole style, not just the unknown
    // bit.
    if (style < 0 || style > (TTF_STYLE_BOLD | TTF_STYLE_ITALIC | TTF_STYLE_UNDERLINE))
        style = TTF_STYLE_NORMAL;
    TTF_SetFontStyle(_font, style);
}

int Font::Ascent() const
{
    return _font ? TTF_FontAscent(_font) : 0;
}

int Font::Descent() const
{
    return _font ? TTF_FontDescent(_font) : 0;
}

int Font::GetH() const
{
    return _font ? TTF_FontHeight(_font) : 0;
}

int Font::LineSkip() const
{
    return _font ? TTF_FontLineSkip(_font) : 0;
}

bool Font::Monospaced() const
{
    return _font ? TTF_FontFaceIsFixedWidth(_font) != 0 : false;
}

void Font::RequireFont() const
{
    if (_font == nullptr)
        FatalAssertFailed(__FILE__, __LINE__, "_font", "");
}

// Needs an open font, which its callers check first. A line that cannot be measured has width 0
// but the font's full height, so it still takes its place in the total.
Dimension Font::LineDim(const std::string& line)
{
    int w = 0;
    int h = 0;
    if (TTF_SizeText(_font, line.c_str(), &w, &h) != 0)
        return Dimension(0, TTF_FontHeight(_font));
    return Dimension(w, h);
}

Dimension Font::TextDim(const std::string& text)
{
    RequireFont();
    Dimension size(0, 0);
    std::string::size_type start = 0;
    while (true) {
        // "ab\n" gives the lines "ab" and "", and an empty text gives one empty line. At the last
        // line end is npos, which makes substr take the rest.
        std::string::size_type end = text.find('\n', start);
        Dimension line = LineDim(text.substr(start, end == std::string::npos ? end : end - start));
        size.w = std::max(size.w, line.w);
        size.h += line.h;
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return size;
}

void Font::ParseStr(const std::string& text, std::vector<std::string>& lines)
{
    Dimension ignored;
    ParseStr(text, lines, ignored);
}

void Font::ParseStr(const std::string& text, std::vector<std::string>& lines, Dimension& size)
{
    RequireFont();
    int widest = 0;
    int lastHeight = 0;
    std::string::size_type start = 0;
    while (true) {
        std::string::size_type end = text.find('\n', start);
        std::string line = text.substr(start, end == std::string::npos ? end : end - start);
        Dimension dim = LineDim(line);
        widest = std::max(widest, dim.w);
        lastHeight = dim.h;
        lines.push_back(line);
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    // Three lines with a skip of 22 and a last height of 20 give 2 * 22 + 20 = 64, where TextDim
    // adds up the line heights instead. Lines that were in the list before the call count towards
    // the height but not the width.
    size.Set(widest, static_cast<int>(lines.size() - 1) * LineSkip() + lastHeight);
}
