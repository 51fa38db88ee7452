// CastMemberDialogResizable: the two-pass dialog keys, the text rule, the
// button row, the whole-tile size, the tiled frame, the text block, tagged
// text and combining.

#include "dialogs/CastMemberDialogResizable.h"

#include <algorithm>

#include "app/Framework.h"
#include "dialogs/ControlBackground.h"
#include "dialogs/DialogItem.h"
#include "foundation/ConfigFile.h"
#include "foundation/MultiType.h"
#include "media/Canvas.h"
#include "media/Font.h"
#include "media/Image.h"
#include "media/ImageResource.h"
#include "scene/AnimationManager.h"
#include "scene/GameTime.h"

namespace {

constexpr int kResizableTypeCode = 9;
constexpr int kUnsetMargin = -999;
constexpr int kCentrePieceFrames = 60;
constexpr int kCentrePieceSpeed = 67;
constexpr int kCentrePieceHalfWidth = 79;
constexpr int kLinkId = 5;
const char* const kCentrePieceFile = "images/s/shared_ui/dcenterpiece.gif";
const char* const kTooMuchText =
    "Text in CastMemberDialogResizable exceeded space to provided to display it.";

int Number(ConfigFile* cfg, const std::string& section, const std::string& key, int def)
{
    return MultiType::ToInt(cfg->Value(section, key, static_cast<double>(def)));
}

// The text between the first opening and closing tag of a pair; false when
// the line lacks either.
bool TakePair(std::string& line, const std::string& open, const std::string& close)
{
    const size_t start = line.find(open);
    if (start == std::string::npos)
        return false;
    const size_t end = line.find(close, start + open.size());
    if (end == std::string::npos)
        return false;
    line = line.substr(start + open.size(), end - start - open.size());
    return true;
}

} // namespace

CastMemberDialogResizable::CastMemberDialogResizable(ConfigFile* cfg, Cast* scene, int id,
                                                     DialogAttributes* skin, DialogListener* listener,
                                                     int centrePieceY, bool withCentrePiece)
    : CastMemberDialogImage(scene, id, skin, listener),
      _cfgPos(-1, -1),
      _ownedBackImage(nullptr),
      _textW(0),
      _textH(0),
      _orientation(2),
      _buttonSpaceBetween(8),
      _font(nullptr),
      _fontColor(224, 206, 130, 255),
      _vPad(0),
      _justify(2),
      _textCombine(0),
      _margin(20),
      _marginLeft(20),
      _marginRight(20),
      _marginTop(20),
      _marginBottom(20),
      _maxLines(10),
      _minSize(100, 40),
      _shortestFullLine(200),
      _xOffset(0),
      _hPad(0),
      _shadowDepth(2),
      _shadowCol(0, 0, 0, 255),
      _textOffset(0, 0),
      _withCentrePiece(withCentrePiece),
      _verbose(UsesDebugVar())
{
    (void)cfg;
    SetName("CastMemberDialogResizable");
    if (!_withCentrePiece)
        return;
    ImageResource* sheet = new ImageResource(kCentrePieceFile, 1, 1, nullptr, true, false);
    sheet->AllowImageDelete(true);
    Image* image = new Image(sheet, 0, 0);
    if (!image->GetCanvas())
        ConfigFile::FatalConfigError(__FILE__, __LINE__, "theTopImageAnim._image->GetCanvas()",
                                     kCentrePieceFile, "", "");
    image->UseTransparency(true, false);
    theTopImageAnim.SetUp(image, kCentrePieceFrames, kCentrePieceSpeed, -1, FrPoint(0, centrePieceY), true);
    theTopImageAnim.AddTo(this);
}

CastMemberDialogResizable::~CastMemberDialogResizable()
{
    if (_backImage == _ownedBackImage)
        _backImage = nullptr;
    delete _ownedBackImage;
    ConfigFile::SafeFontDelete(_font);
    while (!_textItems.empty())
        RemoveElementFromTextItems(_textItems.back());
}

int CastMemberDialogResizable::GetClassMemberType()
{
    return kResizableTypeCode;
}

int CastMemberDialogResizable::GetH()
{
    return _backImage ? _backImage->GetH() : CastMemberDialogImage::GetH();
}

FrPoint CastMemberDialogResizable::GetCfgPos()
{
    return _cfgPos;
}

void CastMemberDialogResizable::HandleButtonClicked(int itemId, int how)
{
    (void)itemId;
    (void)how;
}

Font* CastMemberDialogResizable::TextBlockFont() const
{
    if (_font)
        return _font;
    Framework* app = Framework::GetApp();
    return app ? app->GetFrameworkFont(1) : nullptr;
}

// ---- configuration ----

void CastMemberDialogResizable::LoadConfigOptions(ConfigFile* cfg, const std::string& section)
{
    // "controls", "text" and "textcombine" belong to the dialog's own section
    // (the one Init was given, which may be "dialog" itself).
    const bool own = section == _section;
    if (own) {
        _controlsSection = std::string(cfg->Value(section, "controls", "0"));
        _text = std::string(cfg->Value(section, "text", ""));
        if (_text == "0")
            _text.clear();
    }
    _cfgPos = cfg->ValueAsPoint(section, "pos", _cfgPos);
    _maxLines = Number(cfg, section, "maxlines", _maxLines);
    _shortestFullLine = Number(cfg, section, "shortestfullline", _shortestFullLine);
    if (own)
        _textCombine = Number(cfg, section, "textcombine", 0);
    _margin = Number(cfg, section, "margin", _margin);
    int* sides[] = {&_marginLeft, &_marginRight, &_marginTop, &_marginBottom};
    for (int* side : sides)
        if (*side == kUnsetMargin)
            *side = _margin;
    _marginLeft = Number(cfg, section, "marginleft", _marginLeft);
    _marginRight = Number(cfg, section, "marginright", _marginRight);
    _marginTop = Number(cfg, section, "margintop", _marginTop);
    _marginBottom = Number(cfg, section, "marginbottom", _marginBottom);
    _sortControls = Number(cfg, section, "sort", _sortControls ? 1 : 0) != 0;
    _justify = Number(cfg, section, "justify", _justify);
    _xOffset = Number(cfg, section, "xoffset", _xOffset);
    _buttonSpaceBetween = Number(cfg, section, "buttonspacebetween", _buttonSpaceBetween);
    _orientation = Number(cfg, section, "orientation", _orientation);
    _minSize = cfg->ValueAsPoint(section, "minsize", _minSize);
    _shadowDepth = Number(cfg, section, "shadowdepth", _shadowDepth);
    _shadowCol = cfg->ValueAsColor(section, "shadowcol", _shadowCol);
    _fontColor = cfg->ValueAsColor(section, "fontcolor", _fontColor);
    _textOffset = cfg->ValueAsPoint(section, "textoffset", _textOffset);
    if (section == "dialog") {
        ConfigFile::SafeFontDelete(_font);
        _font = nullptr;
    }
    if (Font* font = cfg->GetFont(section)) {
        if (font != _font)
            ConfigFile::SafeFontDelete(_font);
        _font = font;
    }
}

// ---- layout ----

void CastMemberDialogResizable::Init(ConfigFile* cfg, const std::string& section)
{
    _section = section;
    _marginLeft = _marginRight = _marginTop = _marginBottom = kUnsetMargin;
    if (section != "dialog")
        LoadConfigOptions(cfg, "dialog");
    LoadConfigOptions(cfg, section);
    if (_controlsSection == "0")
        ConfigFile::FatalConfigError(__FILE__, __LINE__, "_controlsSection != W(\"0\")", cfg->GetPath(),
                                     section, "controls");
    AddControlsFromConfig(cfg, _controlsSection);
    ControlBackground* bg = static_cast<ControlBackground*>(GetBackgroundControl());
    if (!bg)
        ConfigFile::FatalConfigError(__FILE__, __LINE__, "bg", cfg->GetPath(), _controlsSection, "");
    const int header = bg->GetHeaderHeight();
    const int footer = bg->GetFooterHeight();

    int w = 0;
    int h = 0;
    int textTop = 0;
    int buttonTop = 0;
    CalculateDialogDims(w, h, textTop, buttonTop, header, footer);
    SetDimensions(w, h);

    Framework* app = Framework::GetApp();
    AnimationManager* manager = GetAnimationManager();
    const int appW = app ? app->GetAppWidth() : (manager ? manager->GetW() : 800);
    const int appH = app ? app->GetAppHeight() : (manager ? manager->GetH() : 600);
    const int x = _cfgPos.x == -1 ? (appW - w) / 2 : _cfgPos.x;
    const int y = _cfgPos.y == -1 ? (appH - h) / 2 : _cfgPos.y;
    Move(x, y, true);

    Canvas* canvas = nullptr;
    if (AlphaBlendedDialogBackgroundsEnabled()) {
        canvas = new Canvas(w, h, Canvas::Format32Alpha());
    } else {
        SDL_PixelFormat* format = GetSWPixelFormat();
        if (!format)
            format = Canvas::GetDefaultPixelFormat();
        SDL_Surface* surface =
            format ? SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, format->BitsPerPixel, format->Rmask,
                                          format->Gmask, format->Bmask, format->Amask)
                   : SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 32, 0xff0000, 0xff00, 0xff, 0);
        canvas = new Canvas(surface);
        Canvas* picture = bg->GetImage() ? bg->GetImage()->GetCanvas() : nullptr;
        if (header > 0 || footer > 0 || (picture && picture->HasColorKey())) {
            canvas->Clear(bg->GetFillColor());
            UseTransparentBackground(bg->GetFillColor());
        }
    }
    canvas->SetName("CastMemberDialogResizable Canvas");
    PaintBackground(canvas, w, h, header, footer);
    PaintEdges(canvas, w, h, header, footer);
    PaintCorners(canvas, w, h, header, footer);
    delete _ownedBackImage;
    _ownedBackImage = new Image(canvas);
    _ownedBackImage->ForceCanvasDelete();
    _backImage = _ownedBackImage;

    int textX = _hPad / 2 + _marginLeft + _textOffset.x;
    textTop += _vPad / 2 + _textOffset.y;
    const int room = w - _marginLeft - _marginRight;
    if (_justify == 2 && room > _textW)
        textX = _marginLeft + (room - _textW) / 2 + _textOffset.x;
    AddTextBlock(textX, textTop, _textW);
    RepositionControls(buttonTop, w);
    CastMemberDialog::PinAdjust(_marginLeft, _marginRight, _marginTop, _marginBottom, header, footer);
    PaintExtras(canvas);
    AllowDragging(true);
    if (_withCentrePiece && theTopImageAnim.GetItem()) {
        // Centred over the dialog: over the whole frame when it is made of
        // tiles (a tile is not the dialog's width), with the ornament's own width.
        const int across = UsesTiles() ? w : bg->GetW();
        const int half = theTopImageAnim.GetItem()->GetFrameWidth() / 2;
        theTopImageAnim.Move(across / 2 - (half > 0 ? half : kCentrePieceHalfWidth),
                             theTopImageAnim.GetPos().y);
    }
}

void CastMemberDialogResizable::CalculateTextDims(int& w, int& h, int shortestFullLine)
{
    w = h = 0;
    Font* font = TextBlockFont();
    if (_text.empty() || !font)
        return;
    const int lineH = std::max(font->TextDim("heightTest").h, 1);
    std::replace(_text.begin(), _text.end(), '@', '\n');
    int count = 0;
    size_t lineStart = 0;
    size_t pos = 0;
    bool broke = false;
    Dimension measured;
    while (pos < _text.size()) {
        size_t end = _text.find_first_of(" \n", pos);
        if (end == std::string::npos)
            end = _text.size();
        measured = font->TextDim(_text.substr(lineStart, end - lineStart));
        if (measured.w > shortestFullLine) {
            count += measured.h / lineH;
            if (end < _text.size())
                _text[end] = '\n';
            broke = true;
            if (count > _maxLines) {
                _text.erase(end);
                if (_verbose)
                    DebugVar2(1, "%s", kTooMuchText);
                break;
            }
            lineStart = pos = end + 1;
        } else {
            broke = false;
            pos = end + 1;
        }
    }
    if (!broke && measured.h / lineH + count > _maxLines && _verbose)
        DebugVar2(1, "%s", kTooMuchText);
    const Dimension whole = font->TextDim(_text);
    w = whole.w + _textOffset.x;
    h = whole.h + _textOffset.y;
}

void CastMemberDialogResizable::CalculateButtonDims(int& w, int& h)
{
    w = h = 0;
    int count = 0;
    for (Control* control : _controls) {
        const int kind = control->GetKind();
        if (kind != CONTROL_BUTTON && kind != CONTROL_CHECKBOX && kind != CONTROL_RADIO &&
            kind != CONTROL_RADIOSET)
            continue;
        const FrPoint pos = control->GetPos();
        if (!(control->GetPin() > 0 || (pos.x == -1 && pos.y == -1)))
            continue;
        ++count;
        if (_orientation == 1) {
            w = std::max(w, control->GetW());
            h += control->GetH();
        } else {
            w += control->GetW();
            h = std::max(h, control->GetH());
        }
    }
    if (_orientation == 1 && count > 1)
        h += (count - 1) * _buttonSpaceBetween;
}

void CastMemberDialogResizable::CalculateDialogDims(int& w, int& h, int& textTop, int& buttonTop,
                                                    int headerHeight, int footerHeight)
{
    (void)footerHeight;
    CalculateTextDims(_textW, _textH, _shortestFullLine);
    int bw = 0;
    int bh = 0;
    CalculateButtonDims(bw, bh);
    ControlBackground* bg = static_cast<ControlBackground*>(GetBackgroundControl());
    const int tw = std::max(bg ? bg->GetW() : 1, 1);
    const int th = std::max(bg ? bg->GetH() : 1, 1);
    int width = std::max(_textW, bw) + _marginLeft + _marginRight;
    textTop = buttonTop = _vPad / 2 + _marginTop + headerHeight;
    if (_textH != 0)
        buttonTop += _textH + _buttonSpaceBetween;
    int height = buttonTop + bh + _marginBottom;
    for (DialogItem* item : _items) {
        width = std::max(width, item->GetX() + item->GetFrameWidth() + _marginRight);
        height = std::max(height, item->GetY() + item->GetFrameHeight() + _marginBottom);
    }
    w = std::max(_minSize.x, width);
    h = std::max(_minSize.y, height);
    _hPad = tw - (w - 1) % tw;
    _vPad = th - (h - headerHeight - 1) % th;
    w += _hPad - 1;
    h += _vPad - 1;
}

int CastMemberDialogResizable::GetHeaderHeight()
{
    ControlBackground* bg = static_cast<ControlBackground*>(GetBackgroundControl());
    return bg ? bg->GetHeaderHeight() : 0;
}

bool CastMemberDialogResizable::UsesTiles()
{
    ControlBackground* bg = static_cast<ControlBackground*>(GetBackgroundControl());
    return bg && (bg->GetTileCols() > 1 || bg->GetTileRows() > 1);
}

// ---- the tiled frame ----

void CastMemberDialogResizable::PaintTile(Canvas* canvas, int col, int row, int x, int y)
{
    ControlBackground* bg = static_cast<ControlBackground*>(GetBackgroundControl());
    Image* image = bg ? bg->GetImage() : nullptr;
    Canvas* source = image ? image->GetCanvas() : nullptr;
    if (!source)
        return;
    const int tw = bg->GetW();
    const int th = bg->GetH();
    const Rectangle& from = image->GetSrcRect();
    const Rectangle src{Sint16(from.x + col * tw), Sint16(from.y + row * th), Sint16(tw), Sint16(th)};
    const Rectangle dst{Sint16(x), Sint16(y), Sint16(tw), Sint16(th)};
    if (AlphaBlendedDialogBackgroundsEnabled())
        canvas->RawBlit(dst, *source, src);
    else
        canvas->Blit(dst, *source, src);
}

void CastMemberDialogResizable::PaintBackground(Canvas* canvas, int w, int h, int headerHeight,
                                                int footerHeight)
{
    ControlBackground* bg = static_cast<ControlBackground*>(GetBackgroundControl());
    if (!bg || bg->GetW() < 1 || bg->GetH() < 1)
        return;
    const int tw = bg->GetW();
    const int th = bg->GetH();
    const int n = bg->GetTileCols();
    const int m = bg->GetTileRows();
    for (int x = tw; x < w - tw; x += tw)
        for (int y = headerHeight + th; y < h - th - footerHeight; y += th)
            PaintTile(canvas, n / 2, m / 2, x, y);
}

void CastMemberDialogResizable::PaintEdges(Canvas* canvas, int w, int h, int headerHeight, int footerHeight)
{
    ControlBackground* bg = static_cast<ControlBackground*>(GetBackgroundControl());
    if (!bg || bg->GetW() < 1 || bg->GetH() < 1)
        return;
    const int tw = bg->GetW();
    const int th = bg->GetH();
    const int n = bg->GetTileCols();
    const int m = bg->GetTileRows();
    const int bottom = h - th - footerHeight;
    for (int x = tw; x < w - tw; x += tw) {
        PaintTile(canvas, n / 2, 0, x, headerHeight);
        PaintTile(canvas, n / 2, m - 1, x, bottom);
    }
    for (int y = headerHeight + th; y < bottom; y += th) {
        PaintTile(canvas, 0, m / 2, 0, y);
        PaintTile(canvas, n - 1, m / 2, w - tw, y);
    }
}

void CastMemberDialogResizable::PaintCorners(Canvas* canvas, int w, int h, int headerHeight, int footerHeight)
{
    ControlBackground* bg = static_cast<ControlBackground*>(GetBackgroundControl());
    if (!bg || bg->GetW() < 1 || bg->GetH() < 1)
        return;
    const int tw = bg->GetW();
    const int th = bg->GetH();
    const int n = bg->GetTileCols();
    const int m = bg->GetTileRows();
    const int bottom = h - th - footerHeight;
    PaintTile(canvas, 0, 0, 0, headerHeight);
    PaintTile(canvas, n - 1, 0, w - tw, headerHeight);
    PaintTile(canvas, n - 1, m - 1, w - tw, bottom);
    PaintTile(canvas, 0, m - 1, 0, bottom);
}

// ---- the text block, tagged text, combining ----

int CastMemberDialogResizable::AddTextBlock(int x, int y, int width)
{
    if (_text.empty())
        return y;
    while (!_textItems.empty())
        RemoveElementFromTextItems(_textItems.back());
    Font* font = TextBlockFont();
    if (!font)
        return y;
    size_t start = 0;
    for (int line = 0; line <= _maxLines && start <= _text.size(); ++line) {
        const size_t end = _text.find('\n', start);
        const std::string text =
            _text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        DialogItem* item = AddText(text, x, y, 0, _fontColor, font, _justify, width);
        if (item) {
            item->SetTextProperties(item->GetText(), font, _fontColor, _shadowDepth);
            _textItems.push_back(item);
        }
        y += font->TextDim(text.empty() ? " " : text).h;
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return y;
}

void CastMemberDialogResizable::SetHTMLText(const std::string& html, const std::string& link, Color colour,
                                            FrPoint pos, Font* font, Font* headerFont)
{
    (void)pos;
    if (!font)
        return;
    if (!headerFont)
        headerFont = font;
    const int x = _marginLeft + 10;
    int y = _marginTop + GetHeaderHeight();
    font->SetStyle(TTF_STYLE_NORMAL);
    size_t start = 0;
    while (start <= html.size()) {
        const size_t end = html.find("<BR>", start);
        std::string line = html.substr(start, end == std::string::npos ? std::string::npos : end - start);
        const bool header = TakePair(line, "<H>", "</H>");
        if (TakePair(line, "<B>", "</B>"))
            font->SetStyle(TTF_STYLE_BOLD);
        if (TakePair(line, "<U>", "</U>"))
            font->SetStyle(TTF_STYLE_UNDERLINE);
        if (TakePair(line, "<I>", "</I>"))
            font->SetStyle(TTF_STYLE_ITALIC);
        Font* lineFont = header ? headerFont : font;
        DialogItem* item = AddText(line, x, y, 0, colour, lineFont);
        if (item)
            item->SetTextProperties(item->GetText(), lineFont, colour, _shadowDepth);
        font->SetStyle(TTF_STYLE_NORMAL);
        headerFont->SetStyle(TTF_STYLE_NORMAL);
        y += lineFont->LineSkip() - 2;
        if (end == std::string::npos)
            break;
        start = end + 4;
    }
    if (link.size() > 1)
        AddClickableText(link, x, y, colour, font, kLinkId);
    SetPriority(-1, false);
}

void CastMemberDialogResizable::PaintExtras(Canvas* canvas)
{
    for (Control* control : _controls) {
        if (!control->GetCombine() || !control->GetItem())
            continue;
        if (control->GetKind() == CONTROL_ANIMATION)
            control->GetItem()->DrawImg(canvas, 0, 0);
        else if (control->GetKind() == CONTROL_LABEL)
            control->GetItem()->DrawText(canvas, 0, 0, 0, 0);
    }
    if (_textCombine != 0) {
        for (DialogItem* item : _textItems)
            item->DrawText(canvas, 0, 0, item->GetOffsetX(), 0);
        while (!_textItems.empty())
            RemoveElementFromTextItems(_textItems.back());
    }
    for (auto it = _controls.begin(); it != _controls.end();) {
        Control* control = *it;
        const bool combined = control->GetCombine() && (control->GetKind() == CONTROL_ANIMATION ||
                                                        control->GetKind() == CONTROL_LABEL);
        if (!combined) {
            ++it;
            continue;
        }
        if (control->GetItem())
            RemoveElementFromItems(control->GetItem());
        it = _controls.erase(it);
        ++_controlsChanged;
        delete control;
    }
}

void CastMemberDialogResizable::RepositionControls(int buttonTop, int width)
{
    (void)buttonTop;
    (void)width;
}

void CastMemberDialogResizable::SetInactive(int id, bool inactive)
{
    for (DialogItem* button : _buttons) {
        if (button->GetID() == id) {
            button->SetInactive(inactive);
            return;
        }
    }
}

DialogItem* CastMemberDialogResizable::GetTextItem(int i)
{
    if (i < 0 || i >= int(_textItems.size()))
        return nullptr;
    auto it = _textItems.begin();
    std::advance(it, i);
    return *it;
}

void CastMemberDialogResizable::RemoveElementFromTextItems(DialogItem* item)
{
    auto it = std::find(_textItems.begin(), _textItems.end(), item);
    if (it == _textItems.end())
        return;
    _textItems.erase(it);
    RemoveElementFromItems(item);
}

// ---- per frame and outside presses ----

void CastMemberDialogResizable::Animate(unsigned int now)
{
    CastMemberDialogImage::Animate(now);
    // The controls' animations wait while the dialog is hidden.
    if (!GetCast() || !IsVisible())
        return;
    for (ControlAnimation* animation : Animations())
        animation->Animate(now, false);
    if (_withCentrePiece) {
        theTopImageAnim.SetRunning(true);
        theTopImageAnim.Animate(now, true);
    }
}

const std::vector<ControlAnimation*>& CastMemberDialogResizable::Animations()
{
    // Read in every pass of the loop; the other controls need not be.
    if (_animationsAt != _controlsChanged || !_animationsKnown) {
        _animations.clear();
        for (Control* control : _controls)
            if (control->GetKind() == CONTROL_ANIMATION)
                _animations.push_back(static_cast<ControlAnimation*>(control));
        _animationsAt = _controlsChanged;
        _animationsKnown = true;
    }
    return _animations;
}

void CastMemberDialogResizable::MouseDownOutsideOfDialog()
{
    CastMemberDialogImage::MouseDownOutsideOfDialog();
    if (_disposeOnOutsideClick)
        return;
    AnimationManager* manager = GetAnimationManager();
    const unsigned int now =
        manager && manager->GetGameTime() ? manager->GetGameTime()->Time() : GetCurTime();
    for (Control* control : _controls)
        if (control->GetKind() == CONTROL_ANIMATION)
            static_cast<ControlAnimation*>(control)->Reset(now);
}
