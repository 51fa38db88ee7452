/*
 * Lays out one or more lines of text, paints them on a bordered rectangle and shows the result as
 * an image sprite. A constructor resets the fields with Defaults, takes its settings from a
 * configuration or from its arguments, then calls Init, which renders through CreateImage and
 * starts the fade-in. Later changes to text, margins or alignment only alter fields; the picture
 * follows when CreateImage runs again, through SetFont, a setter's rebuild flag or a direct call.
 * The balloon height kept by the last render is what MoveWithOffsets uses to place the sprite
 * above the pointer.
 */
#include "sprites/CastMemberTooltip.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "foundation/FatalAssert.h"
#include "media/Canvas.h"
#include "foundation/ConfigFile.h"
#include "media/Font.h"
#include "media/Image.h"
#include "media/ImageResource.h"
#include "media/TextSurface.h"

namespace {

const char* const kMissingText = "!!! YOU FORGET TO ADD TOOLTIP TEXT !!!";
// A balloon of no size still gets a picture of this size.
const int kMinimumSide = 8;

int ReadNumber(ConfigFile* config, const char* section, const char* key, int def)
{
    return MultiType::ToInt(config->Value(section, key, double(def)));
}

// A side of the balloon from a sum taken in double: a picture larger than an
// image may be would not fit the 16-bit pitch of a surface.
int BalloonSide(double side)
{
    // Negative margins can bring a sum to zero or below, and only then is the minimum used: 5 + 5
    // + 120 gives 130, -80 - 80 + 120 gives 8, while a sum of 3 stays 3.
    if (side <= 0.0)
        return kMinimumSide;
    return int(std::min(side, double(Canvas::kMaxImageSide)));
}

} // namespace

CastMemberTooltip::CastMemberTooltip(Cast* scene, const std::string& name, int x, int y, int priority,
                                     ConfigFile* config)
    : CastMemberImage(scene, x, y, priority)
{
    // Must come first: the font and number fields have no initial values of their own, and
    // LoadFromConfig calls ReleaseOwnFont, which reads the font pointer and its ownership flag.
    Defaults();
    if (!name.empty()) {
        // This configuration is gone at the end of the block. The colours, numbers and lines are
        // held in the balloon's own fields by then, and the font is marked as its own. With an
        // empty name, a null config ends in LoadFromConfig's fatal check.
        ConfigFile own(name);
        own.AllowFlushes(false);
        LoadFromConfig(&own);
    } else {
        LoadFromConfig(config);
    }
    Init();
}

CastMemberTooltip::CastMemberTooltip(Cast* scene, const std::string& text, Font* font, Color& fontColour,
                                     int x, int y, int priority, int spacing, int verticalSpacing)
    : CastMemberImage(scene, x, y, priority)
{
    // What the arguments don't set stays as Defaults left it: margins of 5, no pointer offsets,
    // alignment 0 (left) and a font that is not owned. A configuration that leaves these keys out
    // gets centred lines and offsets of 5 instead.
    Defaults();
    _colorFont = fontColour;
    _font = font;
    _spacing = spacing;
    _spacingVert = verticalSpacing;
    _textLines.push_back(text);
    Init();
}

CastMemberTooltip::CastMemberTooltip() : CastMemberImage()
{
    Defaults();
    // Without lines Init returns at once, so this form has no picture and no fade until lines and
    // a font are set.
    Init();
}

CastMemberTooltip::~CastMemberTooltip()
{
    // The slot is cleared only while it still names this balloon; the owner may have put another
    // one there. The slot itself must outlive the balloon, since it is read here.
    if (_ownerSlot && *_ownerSlot == this)
        *_ownerSlot = nullptr;
    ReleaseOwnFont();
    _textLines.clear();
}

void CastMemberTooltip::Defaults()
{
    _type = kTypeTooltip;
    SetName("CastMemberTooltip");
    _colorBackground = Color(255, 255, 225, 255);
    _colorBorders = Color(0, 0, 0, 255);
    _colorFont = Color(0, 0, 0, 255);
    _font = nullptr;
    _ownsFont = false;
    _textLines.clear();
    _textSize = Dimension(0, 0);
    _balloonW = _balloonH = 0;
    _spacing = 0;
    _spacingVert = 0;
    _fadeIn = 250;
    _fadeOut = 250;
    _fadeAlphaMax = 255;
    _alignment = 0;
    // The same margins a configuration gets by default.
    _marginLeft = _marginRight = _marginTop = _marginBottom = 5;
    _offsetX = _offsetY = 0;
}

void CastMemberTooltip::ReleaseOwnFont()
{
    // A borrowed font is merely forgotten. Resetting both fields makes a second call harmless.
    if (_font && _ownsFont)
        ConfigFile::SafeFontDelete(_font);
    _font = nullptr;
    _ownsFont = false;
}

int CastMemberTooltip::GetClassMemberType()
{
    return kTypeTooltip;
}

void CastMemberTooltip::LoadFromConfig(ConfigFile* config)
{
    if (!config) {
        DebugOut(-1, "LoadFromConfig : NULL parameter.");
        DebugFlush();
        FatalAssertFailed(__FILE__, __LINE__, "false", "");
    }
    _colorBackground = config->ValueAsColor("background", "backcolor", Color(255, 255, 225, 255));
    _colorBorders = config->ValueAsColor("background", "borderscolor", Color(0, 0, 0, 255));
    // A second load would otherwise overwrite the pointer to an owned font and lose it.
    ReleaseOwnFont();
    _font = config->GetFont("font");
    // A registered font stays the registry's; SafeFontDelete leaves it alone.
    _ownsFont = _font != nullptr;
    if (!_font)
        DebugOut(-1, "LoadFromConfig: %s names no font in [font]; the balloon stays empty",
                 config->GetPath().c_str());
    _colorFont = config->ValueAsColor("font", "fontcolor", Color(0, 0, 128, 255));
    _spacing = ReadNumber(config, "font", "spacing", 0);
    _spacingVert = ReadNumber(config, "font", "spacingvert", 0);
    _marginLeft = ReadNumber(config, "margins", "left", 5);
    _marginRight = ReadNumber(config, "margins", "right", 5);
    _marginTop = ReadNumber(config, "margins", "top", 5);
    _marginBottom = ReadNumber(config, "margins", "bottom", 5);
    _fadeIn = ReadNumber(config, "appearance", "fadein", 250);
    _fadeOut = ReadNumber(config, "appearance", "fadeout", 250);
    _fadeAlphaMax = ReadNumber(config, "appearance", "fadealphamax", 255);
    _alignment = ReadNumber(config, "appearance", "alignment", 2);
    _offsetX = ReadNumber(config, "appearance", "cursoroffsetx", 5);
    _offsetY = ReadNumber(config, "appearance", "cursoroffsety", 5);
    _textLines.clear();
    for (const std::string& key : config->GetKeysInSection("bodytext"))
        _textLines.push_back(config->Value("bodytext", key, kMissingText).Text());
    // A configuration without body text still yields one line, so Init doesn't return early for
    // it.
    if (_textLines.empty())
        _textLines.push_back(kMissingText);
}

void CastMemberTooltip::Init()
{
    if (_textLines.empty())
        return;
    CreateImage();
    // The fade starts from a fully transparent balloon, so this has to precede FadeIn.
    SetAlpha(0);
    // A negative time turned into unsigned would become a huge one (-1 gives 4294967295), hence
    // the floor of 0.
    FadeIn(_fadeAlphaMax, unsigned(std::max(0, _fadeIn)), nullptr);
}

// Works in two passes, because the sheet's size is known only after every line has been rendered
// and measured; the second pass places the lines and deletes their surfaces. Without lines or a
// valid font it returns early and leaves the previous picture, size and position as they were.
void CastMemberTooltip::CreateImage()
{
    if (_textLines.empty())
        return;
    if (!_font || !_font->IsValid()) {
        DebugOut(-1, "CreateImage: the balloon has no usable font");
        return;
    }
    std::vector<TextSurface*> rendered;
    int maxWidth = 0;
    int totalHeight = 0;
    size_t longest = 0;
    for (size_t i = 0; i < _textLines.size(); ++i) {
        // An empty line (an empty bodytext value, or a line count grown by
        // SetTextLinesCount) is drawn as a blank line, not a fatal error.
        const std::string& line = _textLines[i].empty() ? std::string(" ") : _textLines[i];
        TextSurface* surface = new TextSurface(line, _font, _colorFont, 255, _spacing);
        if (!surface->GetSurface())
            FatalAssertFailed(__FILE__, __LINE__, "textSurface->GetSurface()", "");
        maxWidth = std::max(maxWidth, surface->GetW());
        totalHeight += surface->GetH();
        // Counts characters, not pixels, and a tie keeps the earlier line. The result serves only
        // the size that GetTextW and GetTextH report; the balloon's width comes from maxWidth.
        if (_textLines[i].size() > _textLines[longest].size())
            longest = i;
        rendered.push_back(surface);
    }
    // Margins and spacings come from the configuration: any int is possible,
    // so the sums are taken in double, where they cannot overflow.
    const double gaps = double(_textLines.size() - 1);
    const int w = BalloonSide(double(_marginLeft) + _marginRight + maxWidth);
    const int h = BalloonSide(double(_marginTop) + _marginBottom + totalHeight + gaps * _spacingVert);

    // The sheet is never narrower than the sprite's present rectangle, but the balloon is painted
    // only in its left w columns.
    ImageResource* sheet = new ImageResource(1, 1, std::max(w, int(_rect.w)), h, nullptr, false);
    sheet->SetName("TextImage Resource: " + _textLines[0]);
    const Rectangle balloon(0, 0, Sint16(w), Sint16(h));
    sheet->FillRect(balloon, _colorBackground);
    // Drawn after the fill, which covers the same rectangle and would hide the border.
    sheet->DrawRect(balloon, _colorBorders);

    const std::string& longestLine = _textLines[longest];
    _textSize = _font->TextDim(longestLine);
    if (!longestLine.empty())
        _textSize.w = MultiType::ToInt(double(_textSize.w) + double(longestLine.size() - 1) * _spacing);

    // Positions in double for the same reason; a line wholly off the sheet
    // is not drawn.
    double y = _marginTop;
    for (size_t i = 0; i < rendered.size(); ++i) {
        const std::string& line = _textLines[i];
        double x = _marginLeft;
        if (_alignment == 3) {
            x = double(w) - _font->TextDim(line).w - _marginRight;
        } else if (_alignment == 2) {
            const double spaced =
                _font->TextDim(line).w + (line.empty() ? 0.0 : double(line.size() - 1) * _spacing);
            // Centres in the whole balloon width, without regard to the side margins: a spaced
            // width of 48 in a balloon of 101 gives 26.5, cut to 26.
            x = std::trunc((w - spaced) / 2);
        }
        // A line wider than the balloon starts at its left edge, so that its beginning is what
        // shows.
        x = std::max(0.0, x);
        const int lineH = rendered[i]->GetH();
        // The test also keeps both positions small enough to convert to int; a line partly above
        // the sheet still passes.
        if (x < w && y < h && y + lineH > 0)
            sheet->Blit(rendered[i]->GetSurface(), int(x), int(y));
        // Skipped lines advance y too, so the lines after them keep their places.
        y += double(lineH) + _spacingVert;
        delete rendered[i];
    }

    _useAsIs = true;
    SetImageResource(sheet, 0, 0, false);
    if (_img && _img->GetCanvas())
        _img->GetCanvas()->ClearColorKey();
    InvalidateHitMask();
    _balloonW = w;
    _balloonH = h;
    // Subtracting h puts the bottom edge, not the top, at the offset: from y 200 with an offset of
    // 5 and a height of 56 the top goes to 149 and the bottom to 205.
    Move(MultiType::ToInt(double(_rect.x) + _offsetX), MultiType::ToInt(double(_rect.y) + _offsetY - h),
         false);
    Repaint();
    SetAlpha(GetAlpha());
}

void CastMemberTooltip::MoveWithOffsets(int x, int y)
{
    // Until a first render the balloon height is 0, and the offsets alone apply.
    Move(MultiType::ToInt(double(x) + _offsetX), MultiType::ToInt(double(y) + _offsetY - _balloonH), false);
}

Color CastMemberTooltip::GetColorBackground()
{
    return _colorBackground;
}
Color CastMemberTooltip::GetColorBorders()
{
    return _colorBorders;
}
Color CastMemberTooltip::GetColorFont()
{
    return _colorFont;
}
Font* CastMemberTooltip::GetFont()
{
    return _font;
}
int CastMemberTooltip::GetTextLinesCount()
{
    return int(_textLines.size());
}
int CastMemberTooltip::GetTextW()
{
    return _textSize.w;
}
int CastMemberTooltip::GetTextH()
{
    // The height of a single line as measured by the last render, not of the whole text.
    return _textSize.h;
}
int CastMemberTooltip::GetSpacing()
{
    return _spacing;
}
int CastMemberTooltip::GetSpacingVert()
{
    return _spacingVert;
}
int CastMemberTooltip::GetFadeOutSpeed()
{
    return _fadeOut;
}
int CastMemberTooltip::GetFadeInSpeed()
{
    return _fadeIn;
}
int CastMemberTooltip::GetFadeAlphaMax()
{
    return _fadeAlphaMax;
}
void CastMemberTooltip::SetFadeOutSpeed(int ms)
{
    _fadeOut = ms;
}
// Init is what reads this value, so a change after construction counts only if Init runs again.
void CastMemberTooltip::SetFadeInSpeed(int ms)
{
    _fadeIn = ms;
}
void CastMemberTooltip::SetFadeAlphaMax(int alpha)
{
    _fadeAlphaMax = alpha;
}

// Stores only; the lines move at the next CreateImage.
void CastMemberTooltip::SetMargins(int left, int right, int top, int bottom)
{
    _marginLeft = left;
    _marginRight = right;
    _marginTop = top;
    _marginBottom = bottom;
}

std::string CastMemberTooltip::GetTextLine(int index)
{
    if (index < 0 || index >= int(_textLines.size()))
        FatalAssertFailed(__FILE__, __LINE__, "lineNum >= 0 && lineNum < _textLines.size()", "");
    return _textLines[size_t(index)];
}

void CastMemberTooltip::SetTextLine(const std::string& text, int index)
{
    if (index < 0 || index >= int(_textLines.size()))
        FatalAssertFailed(__FILE__, __LINE__, "lineNum >= 0 && lineNum < _textLines.size()", "");
    _textLines[size_t(index)] = text;
}

void CastMemberTooltip::SetTextLinesCount(int count)
{
    if (count <= 0)
        FatalAssertFailed(__FILE__, __LINE__, "newNum > 0", "");
    // Lines below the new count keep their text and added ones are empty. The check above keeps
    // the list from being emptied here.
    _textLines.resize(size_t(count));
}

void CastMemberTooltip::SetColorBackground(Color& colour, bool rebuild)
{
    _colorBackground = colour;
    // Passing false lets several changes share one later render.
    if (rebuild)
        CreateImage();
}

void CastMemberTooltip::SetColorBorders(Color& colour, bool rebuild)
{
    _colorBorders = colour;
    if (rebuild)
        CreateImage();
}

void CastMemberTooltip::SetColorFont(Color& colour, bool rebuild)
{
    _colorFont = colour;
    if (rebuild)
        CreateImage();
}

void CastMemberTooltip::SetSpacing(int spacing, bool rebuild)
{
    // An unchanged value returns before the rebuild flag is looked at, so it can't be used to
    // force a render; the colour setters always honour the flag.
    if (spacing == _spacing)
        return;
    _spacing = spacing;
    if (rebuild)
        CreateImage();
}

void CastMemberTooltip::SetSpacingVert(int spacing, bool rebuild)
{
    if (spacing == _spacingVert)
        return;
    _spacingVert = spacing;
    if (rebuild)
        CreateImage();
}

void CastMemberTooltip::SetFont(Font* font)
{
    if (!font)
        FatalAssertFailed(__FILE__, __LINE__, "font", "");
    // Setting the font already in use must not delete it; its ownership then stays as it was.
    if (font != _font)
        ReleaseOwnFont();
    _font = font;
    CreateImage();
    // The sprite keeps the balloon's full height: cutting it to the text
    // height would lose the bottom margin and border.
}

CastMember* CastMemberTooltip::SetDropShadow(int dx, int dy, Color colour, int alpha)
{
    return CastMemberImage::SetDropShadow(dx, dy, colour, alpha);
}
