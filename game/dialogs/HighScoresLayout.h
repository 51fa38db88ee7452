#pragma once
// HighScoresLayout: the look of the high-score and credits dialogs, read
// from one layout file (cfg/dhighscores.cfg, cfg/dcredits.cfg): the title
// position and font, the row font, the back, clear and close pictures with
// the buttons' positions, the column offsets and widths, the margins and the
// text colour; and the skin built from them, which both dialogs are given.
//
// Ownership: the layout owns its fonts (released with SafeFontDelete), its
// three pictures and the skin. The skin only points at the fonts and
// pictures, and dialogs only point into the skin: every dialog made with it
// must be gone before the layout is.

#include <SDL.h>

#include <string>

#include "foundation/Color.h"
#include "foundation/Debug.h"
#include "foundation/FrPoint.h"

class ConfigFile;
class DialogAttributes;
class Font;
class Image;

class HighScoresLayout : public Debug {
public:
    // Reads the keys from the open layout file; backPerPixel reads the back
    // picture with its alpha channel.
    HighScoresLayout(ConfigFile& file, bool backPerPixel, SDL_PixelFormat* format);
    ~HighScoresLayout() override;
    HighScoresLayout(const HighScoresLayout&) = delete;
    HighScoresLayout& operator=(const HighScoresLayout&) = delete;

    // The dialogs cannot be sized without the back picture nor closed
    // without the close button: false, with one log line naming the file and
    // the key, when either is missing.
    bool IsUsable();

    const std::string& GetPath() const { return _path; }
    DialogAttributes* GetSkin() const { return _skin; }
    Font* GetTitleFont() const { return _titleFont; }
    Font* GetRowFont() const { return _rowFont; }
    Image* GetBackImage() const { return _backImage; }
    Image* GetClearImage() const { return _clearImage; }
    Image* GetCloseImage() const { return _closeImage; }
    const FrPoint& GetTitlePos() const { return _titlePos; }
    const FrPoint& GetClearPos() const { return _clearPos; }
    const FrPoint& GetClosePos() const { return _closePos; }
    // Where the close button stands in a table shown without the clear
    // button (the one after a finished game); closepos unless the layout
    // names its own.
    const FrPoint& GetCloseAlonePos() const { return _closeAlonePos; }
    int GetRankOffset() const { return _rankOffset; }
    int GetNameOffset() const { return _nameOffset; }
    int GetScoreOffset() const { return _scoreOffset; }
    const Color& GetScoreColor() const { return _scoreColor; }
    int GetRankWidth() const { return _rankWidth; }
    int GetNameWidth() const { return _nameWidth; }
    int GetScoreWidth() const { return _scoreWidth; }
    int GetLeftMargin() const { return _leftMargin; }
    int GetTopMargin() const { return _topMargin; }

private:
    void Read(ConfigFile& file, bool backPerPixel);

    std::string _path;
    DialogAttributes* _skin = nullptr; // owned
    FrPoint _titlePos;
    Font* _titleFont = nullptr;   // owned; released with SafeFontDelete
    Font* _rowFont = nullptr;     // owned; released with SafeFontDelete
    Image* _backImage = nullptr;  // owned
    Image* _clearImage = nullptr; // owned
    Image* _closeImage = nullptr; // owned
    FrPoint _clearPos;
    FrPoint _closePos;
    FrPoint _closeAlonePos;
    int _rankOffset = 0;
    int _nameOffset = 0;
    int _scoreOffset = 0;
    Color _scoreColor;
    int _rankWidth = 0;
    int _nameWidth = 0;
    int _scoreWidth = 0;
    int _leftMargin = 0;
    int _topMargin = 0;
};
