#pragma once
// Font: one TrueType font opened through SDL_ttf from a font file at a point
// size and style. It measures text and answers line metrics; TextSurface
// renders with it. The object owns its font handle and closes it in the
// destructor. The TrueType library must be initialised (TTF_Init) before a
// font is opened; the framework does that at start-up.

#include <string>
#include <vector>

#include "SDL_ttf.h"

#include "foundation/Debug.h"
#include "foundation/Dimension.h"

class Font : public Debug {
public:
    Font();
    // An empty file name is a programming error and stops the program.
    Font(const std::string& file, int size);
    Font(const std::string& file, int size, int style);
    ~Font() override;
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Closes an open font and opens the new one; a file that does not open
    // leaves the object without a font and an error line in the log.
    void Init(const std::string& file, int size, int style = TTF_STYLE_NORMAL);
    void Close();
    // Style bits: 1 bold, 2 italic, 4 underline; anything outside 0..7 is normal.
    void SetStyle(int style);

    int Ascent() const;
    int Descent() const;
    int GetH() const;
    int LineSkip() const;
    bool Monospaced() const;
    bool IsValid() const { return _font != nullptr; }
    TTF_Font* GetRawFont() const { return _font; }

    // The widest line by the sum of the line heights; lines end at line feeds
    // and a text ending in a line feed has an empty last line. Measuring with
    // a font that did not open is a programming error and stops the program.
    Dimension TextDim(const std::string& text);
    // Appends each line of the text to lines; the size is the widest line by
    // (lines in the list - 1) line skips plus the height of the last line.
    void ParseStr(const std::string& text, std::vector<std::string>& lines);
    void ParseStr(const std::string& text, std::vector<std::string>& lines, Dimension& size);

private:
    // Width and height of one line as the library sizes Latin-1 text.
    Dimension LineDim(const std::string& line);
    void RequireFont() const;

    TTF_Font* _font; // owned; closed by Close and the destructor
};
