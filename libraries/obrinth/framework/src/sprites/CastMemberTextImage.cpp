/*
 * Turns text into a picture in two stages: CreateImage lays the text out as one TextSurface per
 * line, and BindRenderings copies those onto a new sheet and hands it to the base image sprite.
 * Changes of text, font, colour, spacing or justification reach the screen through CreateImage,
 * either at once or at the next rebuild. A usable font must be set first; without one CreateImage
 * leaves the present picture alone. The sprite's current width feeds into the layout, so it has to
 * be right before rendering.
 */
#include "sprites/CastMemberTextImage.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "foundation/FatalAssert.h"
#include "media/Canvas.h"
#include "media/Font.h"
#include "media/Image.h"
#include "media/ImageResource.h"
#include "foundation/StringUtils.h"
#include "media/TextSurface.h"
#include "sprites/CastMemberText.h"

namespace {

// Default handed to ReadInt to detect that a script gives no spacing; a script therefore cannot
// ask for this very value.
const int kUnset = -999;
// A rendering or block of no size still gets a picture of this size.
const int kMinimumSide = 8;

} // namespace

CastMemberTextImage::CastMemberTextImage() : CastMemberImage()
{
    DefaultsTextImage();
}

CastMemberTextImage::CastMemberTextImage(Cast* scene, const std::string& text, Font* font,
                                         const Color& colour, int x, int y, int priority, int boxWidth,
                                         int spacing)
    : CastMemberImage(scene, x, y, priority)
{
    DefaultsTextImage();
    _boxWidth = boxWidth;
    SetDimensions(boxWidth, _rect.h);
    _spacing = spacing;
    Init(text, font, colour, boxWidth, spacing);
}

CastMemberTextImage::CastMemberTextImage(const std::string& animConfigName, ConfigFile* animConfig,
                                         CueListener* listener, RemoveListener* removeListener)
    : CastMemberImage(animConfigName, animConfig, listener, removeListener)
{
    // There is no font yet, so text that a script sets is stored but not rendered until SetFont
    // supplies one.
    DefaultsTextImage();
}

CastMemberTextImage::~CastMemberTextImage() = default;

void CastMemberTextImage::DefaultsTextImage()
{
    _type = kTypeTextImage;
    SetName("CastMemberTextImage");
    _text.clear();
    _colour = Color(0, 0, 0, 255);
    _font = nullptr;
    _boxWidth = 0;
    _spacing = 0;
    // Centred by default, where CastMemberText starts out left-justified.
    _justifyMode = 2;
    _autoSize = true;
    _wrap = false;
    _atBreaks = false;
    _textSize = Dimension(0, 0);
}

int CastMemberTextImage::GetClassMemberType()
{
    return kTypeTextImage;
}

void CastMemberTextImage::Init(const std::string& text, Font* font, const Color& colour, int boxWidth,
                               int spacing)
{
    _autoSize = true;
    _font = nullptr;
    _justifyMode = 2;
    _text = text;
    // A box width of 0 means size to the text; any other value makes BindRenderings force the
    // sprite to that width.
    _autoSize = boxWidth == 0;
    _colour = colour;
    _boxWidth = boxWidth;
    // Set before SetFont, because the rendering it triggers reads _rect.w for the sheet width and
    // the justification.
    SetDimensions(boxWidth, _rect.h);
    _spacing = spacing;
    SetFont(font);
    _textSize = _font->TextDim(_text);
    // One gap between neighbouring bytes: 3 bytes at spacing 2 add 4.
    if (!_text.empty())
        _textSize.w += int(_text.size() - 1) * _spacing;
    // Replaces the height from SetFont, which is one pixel more than the text's.
    SetDimensions(_rect.w, _textSize.h);
}

CastMemberTextImage* CastMemberTextImage::SetFont(Font* font)
{
    if (!font)
        FatalAssertFailed(__FILE__, __LINE__, "font", CastMemberText::NoFontDetail(GetName(), _text));
    _font = font;
    SetText(_text, false);
    SetDimensions(_rect.w, _textSize.h + 1);
    return this;
}

CastMemberTextImage* CastMemberTextImage::SetText(const std::string& text, bool resize)
{
    // The sheet is at least as wide as the sprite, so the old width has to go before it can
    // shrink. Going from width 300 to a text of 120, the sheet stays 300 wide without this and
    // becomes 120 with it.
    if (resize)
        SetDimensions(0, 0);
    // RenderLine treats a missing surface as fatal, so empty text is replaced by a space; GetText
    // then returns that space.
    _text = text.empty() ? std::string(" ") : text;
    CreateImage();
    return this;
}

CastMemberTextImage* CastMemberTextImage::SetTextNumber(int number, bool formatted)
{
    return SetText(formatted ? StringUtils::FormatNum(number) : std::to_string(number), false);
}

CastMemberTextImage* CastMemberTextImage::SetColor(const Color& colour, bool rebuild)
{
    // With rebuild false the colour waits for the next CreateImage.
    _colour = colour;
    if (rebuild)
        CreateImage();
    return this;
}

CastMemberTextImage* CastMemberTextImage::SetSpacing(int spacing, bool rebuild)
{
    // An unchanged value returns even when rebuild is true, so a spacing stored earlier without a
    // rebuild is not rendered by repeating the call.
    if (spacing == _spacing)
        return this;
    _spacing = spacing;
    if (rebuild)
        CreateImage();
    return this;
}

// The position is baked into the picture, so a new mode shows only after a rebuild. The current
// mode returns early, whatever rebuild says.
void CastMemberTextImage::Justify(int mode, bool rebuild)
{
    if (mode == _justifyMode)
        return;
    _justifyMode = mode;
    if (rebuild)
        CreateImage();
}

CastMemberTextImage* CastMemberTextImage::SetAutoSize(bool on)
{
    // Stored only, like the two flags below; the next CreateImage applies it.
    _autoSize = on;
    return this;
}
CastMemberTextImage* CastMemberTextImage::SetWrap(bool on)
{
    _wrap = on;
    return this;
}
CastMemberTextImage* CastMemberTextImage::SetUseAtAsLineBreak(bool on)
{
    _atBreaks = on;
    return this;
}
Color CastMemberTextImage::GetColor()
{
    return _colour;
}
Font* CastMemberTextImage::GetFont()
{
    return _font;
}
std::string CastMemberTextImage::GetText()
{
    return _text;
}
int CastMemberTextImage::GetTextW()
{
    // After a wrapped rendering this is the block width; for a single line it is the measured
    // width plus the gaps.
    return _textSize.w;
}

CastMember* CastMemberTextImage::SetDropShadow(int dx, int dy, Color colour, int alpha)
{
    return CastMemberImage::SetDropShadow(dx, dy, colour, alpha);
}

// ---- rendering ----

int CastMemberTextImage::SpacedWidth(const std::string& text, int bytes)
{
    // The caller passes the number of gaps: all bytes for a word added to a line, one fewer for a
    // word that starts a new line. Gaps count bytes, not characters. The empty check keeps a count
    // of -1 from producing a negative width.
    int w = _font->TextDim(text).w;
    if (!text.empty())
        w += bytes * _spacing;
    return w;
}

// The caller owns the result; CreateImage deletes it once the sheet is filled.
TextSurface* CastMemberTextImage::RenderLine(const std::string& line)
{
    TextSurface* surface = new TextSurface(line, _font, _colour, 255, _spacing);
    if (!surface->GetSurface())
        FatalAssertFailed(__FILE__, __LINE__, "textSurface->GetSurface()", "");
    return surface;
}

void CastMemberTextImage::CreateImage()
{
    // The old picture, text size and wrapped lines stay as they are.
    if (!_font || !_font->IsValid()) {
        DebugOut(-1, "CreateImage: no usable font for \"%s\"", _text.c_str());
        return;
    }
    std::vector<TextSurface*> kept;
    int blockWidth = 0;
    int height = 0;
    _wrappedLines.clear();
    if (_wrap) {
        std::vector<std::string> lines;
        // Each part between "@" signs is wrapped on its own. This applies to wrapping only; a
        // single-line rendering draws the "@" as text.
        if (_atBreaks)
            StringUtils::SplitString(_text, "@", lines);
        else
            lines.push_back(_text);
        auto keep = [&](const std::string& line) {
            TextSurface* surface = RenderLine(line);
            height += surface->GetH();
            kept.push_back(surface);
            _wrappedLines.push_back(line);
        };
        for (std::string line : lines) {
            if (line.empty())
                line = " ";
            std::vector<std::string> words;
            StringUtils::SplitString(line, " ", words, true);
            std::string current;
            int lineWidth = 0;
            for (const std::string& word : words) {
                // Greedy filling by summed word widths. In a box of 100, words of 40, 50 and 45
                // give 40, then 90, then 135: the first two are kept as a line and the third
                // starts the next.
                lineWidth += SpacedWidth(word, int(word.size()));
                if (lineWidth <= _boxWidth || current.empty()) {
                    // A word wider than the box stands alone on its line.
                    current += word;
                    continue;
                }
                keep(current);
                // Words after the first carry their separating space in front; it is dropped at
                // the start of a line, and the width is measured again without it.
                current = word.substr(1);
                lineWidth = SpacedWidth(current, int(current.size()) - 1);
            }
            if (!current.empty())
                keep(current);
        }
        // Several lines make a block as wide as the box; a lone line makes one of its own width
        // plus the gaps, so that it can be justified.
        if (kept.size() >= 2)
            blockWidth = _boxWidth;
        else if (kept.size() == 1)
            blockWidth = kept[0]->GetW() + (_text.empty() ? 0 : int(_text.size() - 1) * _spacing);
        if (blockWidth <= 0)
            blockWidth = kMinimumSide;
        if (height <= 0)
            height = kMinimumSide;
        _textSize = Dimension(blockWidth, height);
    } else {
        TextSurface* surface = RenderLine(_text);
        kept.push_back(surface);
        // The sheet is sized from the rendered surface, while _textSize comes from the font's
        // measurement and serves justification.
        height = surface->GetH() > 0 ? surface->GetH() : kMinimumSide;
        _textSize = _font->TextDim(_text);
        if (!_text.empty())
            _textSize.w += int(_text.size() - 1) * _spacing;
        blockWidth = surface->GetW() > 0 ? surface->GetW() : kMinimumSide;
    }
    BindRenderings(kept, blockWidth, height);
    for (TextSurface* surface : kept)
        delete surface;
}

void CastMemberTextImage::BindRenderings(const std::vector<TextSurface*>& lines, int blockWidth, int height)
{
    // Read before the new sheet is bound, as binding may change the sprite's size.
    const int spriteWidth = _rect.w;
    const int sheetWidth = std::max(blockWidth, spriteWidth);
    ImageResource* sheet = new ImageResource(1, 1, sheetWidth, height, Canvas::Format32Alpha(), false);
    sheet->SetName("TextImage Resource: " + _text);
    // Zero is fully transparent in the alpha format, so the area around the text stays clear.
    if (sheet->GetSurface())
        SDL_FillRect(sheet->GetSurface(), nullptr, 0);
    // Justified by the block (wrapping) or by the measured text (one line).
    const int justifyWidth = _wrap ? blockWidth : _textSize.w;
    int x = 0;
    if (_justifyMode == 2)
        x = (spriteWidth - justifyWidth) / 2;
    else if (_justifyMode == 3)
        x = spriteWidth - justifyWidth;
    // In a sprite 200 wide, a text of 120 starts at 40 centred or 80 right. One of 300 would start
    // at -50 centred and is held at 0, so it overflows to the right, where the wider sheet has
    // room.
    x = std::max(0, x);
    int y = 0;
    // The lines share one x: justification moves the block as a whole, and its lines stay flush
    // left within it.
    for (TextSurface* line : lines) {
        SDL_Surface* s = line->GetSurface();
        if (s && sheet->GetSurface())
            Canvas_SimpleRawBlitter(sheet->GetSurface(), x, y, s, 0, 0, s->w, s->h);
        y += line->GetH();
    }
    _useAsIs = true;
    SetImageResource(sheet, 0, 0, true);
    // Returns the sprite to its box width even if the sheet came out wider.
    if (!_autoSize)
        SetDimensions(_boxWidth, _rect.h);
    if (_img && _img->GetCanvas())
        _img->GetCanvas()->ClearColorKey();
    // The mask for hit tests belonged to the previous picture.
    InvalidateHitMask();
    Repaint();
    // Applies the sprite's present alpha to the new picture.
    SetAlpha(GetAlpha());
}

// ---- script commands ----

void CastMemberTextImage::TrySetText()
{
    if (_hasImage)
        return;
    // Missing and empty text look the same here, so a script cannot blank the text this way.
    const std::string text = ReadString(_currentStateStr, "Text", "");
    if (!text.empty())
        SetText(text, false);
    // The present colour is the default, so a script without the key causes no rebuild. If both
    // text and colour change, the picture is rendered twice.
    const Color colour = ReadColor(_currentStateStr, "FontCol", _colour);
    if (!(colour == _colour))
        SetColor(colour, true);
}

void CastMemberTextImage::TrySetSpacing()
{
    if (_hasImage)
        return;
    const int spacing = ReadInt(_currentStateStr, "Spacing", kUnset);
    if (spacing != kUnset && spacing != _spacing)
        SetSpacing(spacing, true);
}
