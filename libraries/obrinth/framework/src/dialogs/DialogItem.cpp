// DialogItem: set-up, text fitting and wrapping, hit tests, clicks, list
// boxes, sliders and pins.

#include "dialogs/DialogItem.h"

#include <algorithm>

#include "dialogs/CastMemberDialog.h"
#include "foundation/ConfigFile.h"
#include "media/Font.h"
#include "media/Image.h"
#include "media/ImageResource.h"
#include "media/TextSurface.h"
#include "scene/Cast.h"
#include "sprites/CastMemberTooltip.h"

namespace {

// Upper limit on the characters SetText cuts off while fitting a text, one per step; a text that
// is still too wide after 500 cuts stays so.
constexpr int kMaxFitSteps = 500;
// Pixels kept free beside the text of an input field or list box, on top of the button width.
constexpr int kInputTextSlack = 10;

} // namespace

int DialogItem::_multilineSplit = 0;
std::string DialogItem::_multilineEnd;

// The constructors call this first and then overwrite single fields; calling it later would reset
// what they had set. The dialog may be null, in which case the shadow colour is plain black.
void DialogItem::CommonInit(CastMemberDialog* dialog, int kind, int x, int y, int id, bool immediateAction)
{
    _dialog = dialog;
    _hotRect = nullptr;
    _type = kind;
    _id = id;
    _subId = 0;
    _x = x;
    _y = y;
    _lineWidth = _lineHeight = _lineExtra = 0;
    _font = nullptr;
    _indent = 8;
    _textSurface = _shadowSurface = nullptr;
    _vJustify = 0;
    _listIndex = _scrollPos = _rowHeight = 0;
    _hilightColor = Color(0, 0, 0, 255);
    _buttonWidth = 16;
    _caretOn = true;
    _maxChars = 0;
    _maskChar = 0;
    _textColor = Color(0, 0, 0, 255);
    _shadowColor = dialog ? dialog->GetShadowColor() : Color(0, 0, 0, 255);
    _backColor = Color(0, 0, 0, 0);
    _justify = _justifyWidth = 0;
    _inactive = false;
    _dirty = true;
    _visible = true;
    _state = _committedState = false;
    _image = nullptr;
    _frameW = _frameH = 0;
    _cols = _rows = 1;
    _col = _row = 0;
    _hover = false;
    _exitCode = 0;
    _mustDestroyImage = false;
    _immediateAction = immediateAction;
    _alphaNumericOnly = true;
    _uppercaseOnly = false;
    _sliderValue = 0;
    _horizontal = false;
    _knobMargin = 0;
    _rightImage = _knobImage = nullptr;
    _yTextOffset = 0;
    _tooltipCfg = nullptr;
    _tooltip = nullptr;
    _specialMode = false;
    _shadowDepth = 0;
    _lineShadowOffsets[0] = _lineShadowOffsets[1] = 1;
    _lineShadowOffsets[2] = _lineShadowOffsets[3] = 2;
    _pin = 0;
    _noMargins = false;
    _verbose = UsesDebugVar();
}

// Columns and rows are raised to at least 1 because SetImage divides the picture size by them.
DialogItem::DialogItem(CastMemberDialog* dialog, int kind, int x, int y, int id, int columns,
                       bool immediateAction, int rows)
    : Debug("Dialog Item 1")
{
    CommonInit(dialog, kind, x, y, id, immediateAction);
    _cols = columns < 1 ? 1 : columns;
    _rows = rows < 1 ? 1 : rows;
}

// The width serves three purposes: the frame width, the span in which GetOffsetX justifies, and
// the wrap width of a text box.
DialogItem::DialogItem(CastMemberDialog* dialog, int kind, int x, int y, int id, int justify, int width,
                       bool immediateAction, int height, int vJustify)
    : Debug("Dialog Item 2")
{
    CommonInit(dialog, kind, x, y, id, immediateAction);
    _justify = justify;
    _justifyWidth = _frameW = width;
    _textDim = Dimension(width, height);
    _vJustify = vJustify;
}

// _justifyWidth stays 0 here, so GetOffsetX reports no offset for these items whatever justify
// says.
DialogItem::DialogItem(CastMemberDialog* dialog, int kind, int x, int y, int id, int justify, int width,
                       int height, const Color& back, int maxChars, bool immediateAction)
    : Debug("Dialog Item 3")
{
    CommonInit(dialog, kind, x, y, id, immediateAction);
    _justify = justify;
    _frameW = width;
    _boxDim = Dimension(width, height);
    _backColor = back;
    _maxChars = maxChars;
}

DialogItem::DialogItem() : Debug("Dialog Item 0")
{
    CommonInit(nullptr, DIALOGITEM_NONE, 0, 0, 0, false);
}

// The three pictures are deleted only when _mustDestroyImage is set, since otherwise they belong
// to someone else. The hot rectangle, the rendered texts and the tooltip configuration are always
// the item's own.
DialogItem::~DialogItem()
{
    delete _hotRect;
    DeleteTextSurfaces();
    DeleteTextBoxSurfaces();
    if (_mustDestroyImage) {
        delete _image;
        delete _rightImage;
        delete _knobImage;
    }
    FreeTooltip(true);
}

// ---- hit tests and clicks ----

bool DialogItem::Contains(int x, int y)
{
    // Only kinds that react to the mouse can be hit; for plain texts, images and the rest the
    // answer is false even if a hot rectangle is set.
    switch (_type) {
    case DIALOGITEM_BUTTON:
    case DIALOGITEM_CHECKBOX:
    case DIALOGITEM_RADIO:
    case DIALOGITEM_CUSTOMBUTTON:
    case DIALOGITEM_TEXTINPUT:
    case DIALOGITEM_LISTBOX:
    case DIALOGITEM_SLIDER:
    case DIALOGITEM_CLICKABLETEXT:
        break;
    default:
        return false;
    }
    const int sx = GetScreenX();
    const int sy = GetScreenY();
    if (_hotRect) {
        // The hot rectangle is stored relative to the item, so a copy is shifted to the screen;
        // shifting the original would move it further with each test.
        Rectangle hot(*_hotRect);
        hot.Offset(sx, sy);
        return hot.Contains(Sint16(x), Sint16(y));
    }
    int w = _frameW;
    int h = _frameH;
    switch (_type) {
    case DIALOGITEM_LISTBOX:
        // The strip of _buttonWidth at the right of the box is left out, so a press there does not
        // select a line.
        w = _boxDim.w - _buttonWidth;
        h = _boxDim.h;
        break;
    case DIALOGITEM_TEXTINPUT:
        w = _boxDim.w;
        h = _boxDim.h;
        break;
    case DIALOGITEM_CLICKABLETEXT:
        w = _textDim.w;
        h = _textDim.h;
        break;
    case DIALOGITEM_CHECKBOX:
    case DIALOGITEM_RADIO:
        // The label counts as part of the button: a 16 pixel frame, an indent of 8 and a 60 pixel
        // text give an area 84 pixels wide.
        w = _frameW + _textDim.w + _indent;
        break;
    default:
        break;
    }
    // The right and bottom edges belong to the area.
    return x >= sx && x <= sx + w && y >= sy && y <= sy + h;
}

// Carries out a click. For a check box, state is the value before the click and is inverted; for a
// radio button, a true state also commits the choice. The result tells whether the click had an
// effect, and only list boxes can return false.
bool DialogItem::Set(ItemList& items, bool state, int x, int y)
{
    (void)x;
    bool result = true;
    _dirty = true;
    switch (_type) {
    case DIALOGITEM_CHECKBOX:
    case DIALOGITEM_RADIO:
        if (_type == DIALOGITEM_CHECKBOX) {
            _state = !state;
        } else {
            // A group is made of the radio items with the same _id, told apart by _subId. The loop
            // also clears this item if it is in the list, and the branches below then select it
            // again.
            for (DialogItem* other : items) {
                if (other->_id != _id || other->_type != DIALOGITEM_RADIO)
                    continue;
                other->_state = false;
                other->_dirty = true;
                // The committed selection is dropped only when the new one is committed too;
                // otherwise the earlier commitment survives a provisional change.
                if (state)
                    other->_committedState = false;
            }
            if (state) {
                _state = _committedState = true;
                if (_dialog)
                    _dialog->SetRadioSetting(_subId);
            } else if (!_state) {
                _state = true;
                if (_dialog)
                    _dialog->SetRadioSetting(_subId);
            } else {
                _state = false;
            }
        }
        if (_immediateAction && _dialog)
            _dialog->ImmediateAction(this);
        RepaintAll();
        return true;
    case DIALOGITEM_LISTBOX: {
        // The row height is measured when the list box is added; until then
        // a click cannot be placed on a line.
        if (_rowHeight <= 0 || !_dialog) {
            RepaintAll();
            return false;
        }
        // The line painted there: lines start kListTop below the box's top,
        // and a press above the first line takes the first.
        const int line = std::max(0, y - _dialog->GetY() - _y - kListTop) / _rowHeight + _scrollPos;
        // With rows 12 pixels high and a scroll position of 3, a press 30 pixels below the first
        // line gives 30 / 12 + 3 = entry 5. A press below the last entry fails the range check and
        // changes nothing.
        const int count = int(_dialog->GetListBoxEntries().size());
        result = false;
        if (line >= 0 && line < count) {
            const int before = _listIndex;
            SetListBoxIndex(line);
            // A list box reports every press on an entry, without regard to _immediateAction.
            _dialog->ImmediateAction(this);
            // Pressing the selected entry again gives false, except for entry 0: that one is
            // selected from the start, so a first press on it would otherwise look like no change.
            result = _listIndex != before || line == 0;
        }
        RepaintAll();
        return result;
    }
    default:
        // Without immediate action these kinds are only marked dirty here.
        if (_immediateAction) {
            _committedState = _state;
            if (_dialog)
                _dialog->ImmediateAction(this);
        }
        return true;
    }
}

// ---- text ----

void DialogItem::SetText(const std::string& text)
{
    _text = text;
    // A text box keeps the _textDim it was constructed with, since that is the box size and not
    // the extent of one line.
    if (_font && _type != DIALOGITEM_TEXTBOX)
        _textDim = _font->TextDim(_text);
    if (_font && (_type == DIALOGITEM_TEXTINPUT || _type == DIALOGITEM_LISTBOX)) {
        // A box 200 wide with a 16 pixel button leaves 200 - 16 - 10 = 174 pixels for the text.
        const int room = _boxDim.w - _buttonWidth - kInputTextSlack;
        for (int i = 0; i < kMaxFitSteps && !_text.empty() && _textDim.w > room; ++i) {
            // The stored text itself is shortened from its end, so the characters cut here are
            // gone from _text as well.
            _text.pop_back();
            _textDim = _font->TextDim(_text);
        }
    }
    // Rendering has to follow the fitting above, because the surfaces are made from the final
    // text.
    if (_type != DIALOGITEM_TEXTBOX)
        CheckTextSurfaces();
    else
        CheckTextBoxSurfaces();
    // For the other kinds the frame only grows: a check box picture taller than its label keeps
    // its height, and a later, lower text does not shrink it.
    if (_type == DIALOGITEM_TEXTBOX)
        _frameH = _textDim.h;
    else
        _frameH = std::max(_frameH, _textDim.h);
    _dirty = true;
    RepaintAll();
}

// Colour, shadow depth and font must be in place before SetText, which measures and renders with
// them.
void DialogItem::SetTextProperties(const std::string& text, Font* font, const Color& colour, int shadowDepth)
{
    _textColor = colour;
    _shadowDepth = shadowDepth;
    _font = font;
    SetText(text);
}

// The colour is part of the rendered surfaces, so the text is set again to have them rebuilt.
void DialogItem::SetColor(const Color& colour)
{
    _textColor = colour;
    SetText(_text);
}

// All or nothing: every check runs on the whole input before _text changes. True means that the
// input was accepted; SetText may still trim the end to fit the box.
bool DialogItem::InsertText(const std::string& text)
{
    if (text.empty())
        return true;
    for (char c : text) {
        // The unsigned value makes bytes above 127 fail the range test even where char is signed.
        const unsigned char ch = static_cast<unsigned char>(c);
        if (ch < 1 || ch > 127)
            return false;
        if (_alphaNumericOnly && !AlphaNumeric(ch))
            return false;
    }
    // With a limit of 10, adding 3 characters to 8 gives 11 and is refused. A limit of 0, the
    // default, refuses any non-empty input.
    if (int(_text.size() + text.size()) > _maxChars)
        return false;
    std::string added = text;
    if (GetUppercaseOnly())
        for (char& c : added)
            if (c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 'a' + 'A');
    SetText(_text + added);
    return true;
}

void DialogItem::DeleteTextSurfaces()
{
    delete _textSurface;
    delete _shadowSurface;
    _textSurface = _shadowSurface = nullptr;
}

// The old surfaces are dropped first, so an empty text or a missing font leaves both pointers
// null; SetAlpha tests for that.
void DialogItem::CheckTextSurfaces()
{
    DeleteTextSurfaces();
    if (!_font || _text.empty())
        return;
    const std::string shown = GetShownText();
    if (_shadowDepth > 0)
        _shadowSurface = new TextSurface(shown, _font, _shadowColor);
    _textSurface = new TextSurface(shown, _font, _textColor, 255);
}

void DialogItem::DeleteTextBoxSurfaces()
{
    for (TextSurface* line : _lines)
        delete line;
    for (TextSurface* line : _shadowLines)
        delete line;
    _lines.clear();
    _shadowLines.clear();
}

// Each surface is put in its list before it is checked, so that DeleteTextBoxSurfaces also frees
// one that failed. With a shadow depth above 0, the shadow of a line has the same index as the
// line.
bool DialogItem::CreateTextBoxSurface(const std::string& line)
{
    if (_shadowDepth > 0) {
        TextSurface* shadow = new TextSurface(line, _font, _shadowColor);
        _shadowLines.push_back(shadow);
        if (!shadow->GetSurface())
            return false;
    }
    TextSurface* surface = new TextSurface(line, _font, _textColor);
    _lines.push_back(surface);
    return surface->GetSurface() != nullptr;
}

// Greedy wrapping: pieces are added to the line while the sum of their widths fits _justifyWidth.
// False means that a line could not be rendered, and the caller then discards all lines.
bool DialogItem::WrapParagraph(const std::string& paragraph)
{
    // Pieces keep their separator: the first has no leading blank, every
    // later one begins with its blank.
    std::vector<std::string> pieces;
    size_t start = 0;
    size_t blank = paragraph.find(' ');
    // "a bb ccc" becomes "a", " bb" and " ccc", so joining the pieces gives the paragraph back
    // unchanged.
    pieces.push_back(paragraph.substr(0, blank));
    while (blank != std::string::npos) {
        start = blank;
        blank = paragraph.find(' ', start + 1);
        pieces.push_back(
            paragraph.substr(start, blank == std::string::npos ? std::string::npos : blank - start));
    }
    std::string line;
    int width = 0;
    for (const std::string& piece : pieces) {
        const int pieceW = piece.empty() ? 0 : _font->TextDim(piece).w;
        // The first piece of a line is taken without a width test, so a word wider than the box
        // gets a line of its own and is not split.
        if (line.empty()) {
            line = piece;
            width = pieceW;
        } else if (width + pieceW <= _justifyWidth) {
            line += piece;
            width += pieceW;
        } else {
            if (!CreateTextBoxSurface(line))
                return false;
            // The blank at which the line broke is dropped, or the new line would start indented.
            // A piece reaching this point is never the first one, so it has at least that blank
            // and substr(1) is valid.
            line = piece.substr(1);
            width = line.empty() ? 0 : _font->TextDim(line).w;
        }
    }
    // The last line is still pending after the loop; an empty one produces no surface.
    return line.empty() || CreateTextBoxSurface(line);
}

void DialogItem::CheckTextBoxSurfaces()
{
    // Any split setting wraps at blanks; the other mode has no defined
    // division of the text and would show nothing.
    DeleteTextBoxSurfaces();
    if (!_font)
        return;
    size_t start = 0;
    while (true) {
        const size_t at = _text.find('@', start);
        std::string paragraph = _text.substr(start, at == std::string::npos ? std::string::npos : at - start);
        // WrapParagraph makes no line from an empty string, so a blank stands in to keep the empty
        // line: "a@@b" gives three lines, the middle one blank.
        if (paragraph.empty())
            paragraph = " ";
        if (!WrapParagraph(paragraph)) {
            DebugOut(-1, "text box line cannot be rendered; the box shows nothing");
            // Lines already rendered are removed as well, so a box is shown complete or not at
            // all.
            DeleteTextBoxSurfaces();
            return;
        }
        if (at == std::string::npos)
            break;
        start = at + 1;
    }
}

// ---- images and frames ----

void DialogItem::SetImage(Image* image)
{
    _image = image;
    // The cached differences were measured on the previous picture and do not hold for the new
    // one.
    _frameDifferences.clear();
    if (image) {
        // The picture is a grid of equal frames and the division drops any remainder: 130 pixels
        // in 4 columns give frames 32 wide. With a null image the frame size stays as it was.
        _frameW = image->GetW() / _cols;
        _frameH = image->GetH() / _rows;
    }
    _dirty = true;
}

void DialogItem::SetFrame(int col, int row)
{
    // Only where the two frames differ does the screen change (an animation
    // in the dialog steps many times a second, and a sparkle moves over a
    // still ornament); a paint already owed is owed whole.
    const bool same = col == _col && row == _row;
    // The whole frame is the default: it is used when the same frame is set again, when there is
    // no image, or when a paint is still owed.
    Rectangle part(0, 0, Sint16(_frameW), Sint16(_frameH));
    // The comparison needs the old column and row, so it has to come before they are overwritten.
    if (_image && !_dirty && !same)
        part = FramesDiffer(_col, _row, col, row);
    _col = col;
    _row = row;
    // The two frames look alike, so the new column and row are kept but nothing is repainted.
    if (!same && (part.w <= 0 || part.h <= 0))
        return;
    _dirty = true;
    _changedPart = part;
    // A scaled or turned dialog is repainted whole.
    if (_image && _dialog && _dialog->ScaleIsFullSize() && _dialog->GetRotation() == 0.0f) {
        // The differing part is relative to the frame; adding _x and _y turns it into dialog
        // coordinates.
        Rectangle area{Sint16(_x + part.x), Sint16(_y + part.y), part.w, part.h};
        // An image alone in its area is painted again over its background;
        // the rest of the dialog's picture stays.
        if (_type == DIALOGITEM_IMAGE && _dialog->RepaintItemAlone(this, area))
            return;
        _dialog->RepaintAll(&area);
        return;
    }
    RepaintAll();
}

// Comparing pixels is costly, so each pair of frames is compared once and the result kept until
// SetImage. The image must not be null, which SetFrame makes sure of.
Rectangle DialogItem::FramesDiffer(int col1, int row1, int col2, int row2)
{
    const uint64_t pair = ImageResource::FramePair(col1, row1, col2, row2);
    const auto known = _frameDifferences.find(pair);
    if (known != _frameDifferences.end())
        return known->second;
    Canvas* canvas = _image->GetCanvas();
    // Frames are counted from the corner of the image's source rectangle, which need not be the
    // corner of its canvas.
    const Rectangle& from = _image->GetSrcRect();
    SDL_Surface* surface = canvas ? canvas->GetSurface() : nullptr;
    const Rectangle difference =
        ImageResource::PartThatDiffers(surface, from.x + _frameW * col1, from.y + _frameH * row1, surface,
                                       from.x + _frameW * col2, from.y + _frameH * row2, _frameW, _frameH);
    _frameDifferences.emplace(pair, difference);
    return difference;
}

// Chooses the column to paint from the item's state without changing _col, so items with neither
// button nor check box columns paint the frame set by SetFrame.
int DialogItem::GetPaintColumn(bool front) const
{
    int column = _col;
    if (_type == DIALOGITEM_BUTTON || (_type == DIALOGITEM_CUSTOMBUTTON && _cols > 2)) {
        // Later tests override earlier ones: inactive beats a dialog that is not in front, which
        // beats hover, which beats the pressed state.
        column = _state ? 1 : 0;
        if (_hover)
            column = 2;
        if (!front)
            column = 0;
        if (_inactive)
            column = _type == DIALOGITEM_BUTTON ? 3 : _cols - 1;
        // A sheet may have fewer columns than states: with two columns, hover asks for column 2
        // and gets column 1.
        column = std::min(column, _cols - 1);
    } else if (_type == DIALOGITEM_CHECKBOX || _type == DIALOGITEM_RADIO) {
        // The columns are 0 off, 1 on, 2 inactive and off, 3 inactive and on.
        column = _state ? 1 : 0;
        if (_inactive)
            column = _state ? 3 : 2;
    }
    return column;
}

// ---- place and state ----

void DialogItem::Move(int x, int y)
{
    _x = x;
    _y = y;
    _dirty = true;
    RepaintAll();
}

// _x and _y are relative to the dialog, so items follow when the dialog moves; without a dialog
// they are taken as screen coordinates.
int DialogItem::GetScreenX()
{
    return _x + (_dialog ? _dialog->GetX() : 0);
}
int DialogItem::GetScreenY()
{
    return _y + (_dialog ? _dialog->GetY() : 0);
}

int DialogItem::GetOffsetX()
{
    // A width of 0 means no span to justify in; going on would give a negative offset for any
    // text.
    if (_justifyWidth == 0)
        return 0;
    // In a width of 200, a text 80 wide starts at 60 when centred (2) and at 120 when set to the
    // right (3).
    if (_justify == 2)
        return (_justifyWidth - _textDim.w) / 2;
    if (_justify == 3)
        return _justifyWidth - _textDim.w;
    return 0;
}

Cast* DialogItem::GetCast()
{
    return _dialog ? _dialog->GetCast() : nullptr;
}

// True only when the hover state really changed, so repeated mouse moves over the item cause no
// repaint. In special mode a change needs force.
bool DialogItem::SwapImages(bool hover, bool force)
{
    if (_specialMode && !force)
        return false;
    if (_hover == hover)
        return false;
    _hover = hover;
    _dirty = true;
    if (_image && _dialog) {
        Rectangle area{Sint16(_x), Sint16(_y), Sint16(_frameW), Sint16(_frameH)};
        _dialog->RepaintAll(&area);
    }
    return true;
}

// Other kinds ignore the call and keep the exit code 0.
void DialogItem::SetExit(int exitCode)
{
    if (_type == DIALOGITEM_BUTTON || _type == DIALOGITEM_CUSTOMBUTTON)
        _exitCode = exitCode;
}

void DialogItem::SetVisible(bool on)
{
    _visible = on;
    _dirty = true;
    RepaintAll();
}

void DialogItem::SetInactive(bool on)
{
    _inactive = on;
    _dirty = true;
    RepaintAll();
}

// Only marks the item for painting and requests no repaint, unlike the other setters of this
// group.
void DialogItem::SetCaret(bool on)
{
    _caretOn = on;
    if (_type == DIALOGITEM_TEXTINPUT)
        _dirty = true;
}

// The value is passed on and not stored in the item, so it affects the text surfaces that exist at
// the time of the call.
void DialogItem::SetAlpha(int alpha)
{
    switch (_type) {
    case DIALOGITEM_BUTTON:
    case DIALOGITEM_IMAGE:
    case DIALOGITEM_CUSTOMBUTTON:
    case DIALOGITEM_ICON:
        if (_image)
            _image->SetAlpha(alpha);
        break;
    case DIALOGITEM_CHECKBOX:
    case DIALOGITEM_RADIO:
        if (_image)
            _image->SetAlpha(alpha);
        // The label, as a text.
        [[fallthrough]];
    case DIALOGITEM_TEXT:
        if (_shadowSurface)
            _shadowSurface->SetAlpha(alpha);
        if (_textSurface)
            _textSurface->SetAlpha(alpha);
        break;
    default:
        break;
    }
}

// The rectangle is relative to the item's corner and replaces the measured area in Contains until
// ClearHotRect.
void DialogItem::SetHotRect(int x, int y, int w, int h)
{
    delete _hotRect;
    _hotRect = new Rectangle(Sint16(x), Sint16(y), Sint16(w), Sint16(h));
}

void DialogItem::ClearHotRect()
{
    delete _hotRect;
    _hotRect = nullptr;
}

// ---- tooltips ----

void DialogItem::SetTooltipCfg(ConfigFile* config)
{
    // Null removes the tooltip along with its configuration. Any other pointer becomes the item's
    // property and is deleted by it.
    if (!config) {
        FreeTooltip(true);
        return;
    }
    // Setting the same object again must not delete it, as it stays in use.
    if (config != _tooltipCfg)
        delete _tooltipCfg;
    _tooltipCfg = config;
}

void DialogItem::SetTooltipCfg(const std::string& path)
{
    // An empty path leaves the present configuration alone, unlike a null pointer in the other
    // overload.
    if (path.empty())
        return;
    SetTooltipCfg(new ConfigFile(path));
}

void DialogItem::SetTooltip(CastMember* tooltip)
{
    if (tooltip == _tooltip)
        return;
    // Only the old sprite goes; the configuration is kept because it may be the one the new
    // tooltip was made from.
    FreeTooltip(true, false);
    _tooltip = tooltip;
    // The balloon is given the address of _tooltip, so the item must not move in memory while it
    // holds one; FreeTooltip takes the address back.
    if (CastMemberTooltip* balloon = dynamic_cast<CastMemberTooltip*>(_tooltip))
        balloon->SetOwnerSlot(&_tooltip);
}

void DialogItem::FreeTooltip(bool deleteSprite)
{
    FreeTooltip(deleteSprite, true);
}

// With deleteSprite false the tooltip is only hidden and the pointer stays, so it can be used
// again.
void DialogItem::FreeTooltip(bool deleteSprite, bool withConfig)
{
    if (withConfig) {
        delete _tooltipCfg;
        _tooltipCfg = nullptr;
    }
    if (!_tooltip)
        return;
    _tooltip->Hide();
    if (deleteSprite) {
        // The balloon must let go of the slot before it is handed over for deletion, since the
        // field it points to may vanish with this item.
        if (CastMemberTooltip* balloon = dynamic_cast<CastMemberTooltip*>(_tooltip))
            balloon->SetOwnerSlot(nullptr);
        // A tooltip that is in a scene is deleted through that scene; only one without a scene may
        // be deleted directly.
        if (Cast* scene = _tooltip->GetCast())
            scene->SafeDelete(_tooltip);
        else
            delete _tooltip;
        _tooltip = nullptr;
    }
}

// ---- sliders ----

int DialogItem::SetSlider(int x, int y)
{
    // Turns a mouse position into a value from 0 to 100. Without track, knob or dialog the old
    // value is returned.
    if (!_image || !_knobImage || !_dialog)
        return _sliderValue;
    const int kw = _knobImage->GetW();
    const int kh = _knobImage->GetH();
    int value = _sliderValue;
    if (_horizontal) {
        // The span is the distance the knob can travel, and it is the divisor below, so a track no
        // longer than knob and margin leaves the value unchanged.
        const int span = _image->GetW() - kw - _knobMargin;
        if (span <= 0)
            return _sliderValue;
        // Half the knob is subtracted so that its middle follows the mouse. With a 220 pixel track
        // at screen x 100, a 20 pixel knob and no margin, the span is 200; a mouse at x 160 gives
        // travel 50 and value 25.
        const int travel = std::min(std::max(x - (_dialog->GetX() + _x + kw / 2), 0), span);
        value = int(double(travel) / double(span) * 100.0);
    } else {
        const int span = _image->GetH() - kh - _knobMargin;
        if (span <= 0)
            return _sliderValue;
        const int travel = std::min(std::max(y - (_dialog->GetY() + _y + kh / 2), 0), span);
        // Vertical sliders count upwards: the top is 100 and the bottom 0, so travel 50 of a span
        // of 200 gives 75.
        value = int(double(span - travel) / double(span) * 100.0);
    }
    // The dialog is told only about real changes, so dragging within the same step stays silent.
    if (value != _sliderValue) {
        _sliderValue = value;
        _dirty = true;
        _dialog->SliderSet(_id, value);
    }
    return value;
}

// ---- list boxes ----

void DialogItem::SetListBoxEntries(const std::vector<std::string>& entries)
{
    if (_type != DIALOGITEM_LISTBOX || !_dialog)
        return;
    // The entries are stored in the dialog, and the item itself holds only the selected index and
    // the scroll position.
    _dialog->GetListBoxEntries() = entries;
    // An index beyond the new list falls back to 0, also for an empty list; GetListBoxSelectedText
    // then returns "".
    if (_listIndex >= int(entries.size()))
        _listIndex = 0;
    _dialog->CheckArrows();
    _dirty = true;
    RepaintAll();
}

void DialogItem::SetListBoxIndex(int index)
{
    if (_type != DIALOGITEM_LISTBOX || !_dialog)
        return;
    // An index out of range is ignored and the selection stays.
    if (index < 0 || index >= int(_dialog->GetListBoxEntries().size()))
        return;
    _listIndex = index;
    _dirty = true;
    RepaintAll();
}

// -1 means that this is no list box; an empty list box still reports its index 0.
int DialogItem::GetListBoxIndex()
{
    return _type == DIALOGITEM_LISTBOX ? _listIndex : -1;
}

std::string DialogItem::GetListBoxSelectedText()
{
    if (_type != DIALOGITEM_LISTBOX || !_dialog)
        return "";
    const std::vector<std::string>& entries = _dialog->GetListBoxEntries();
    if (_listIndex < 0 || _listIndex >= int(entries.size()))
        return "";
    return entries[size_t(_listIndex)];
}

void DialogItem::SetListBoxScrollPos(int pos)
{
    int lines = 0;
    int count = 0;
    if (_dialog) {
        count = int(_dialog->GetListBoxEntries().size());
        // The number of visible lines is asked of the dialog's list box item, which need not be
        // this item.
        if (DialogItem* list = _dialog->GetListboxItem())
            lines = list->GetListBoxNumLines();
    }
    // With 20 entries and 8 visible lines the position is held within 0..12; with fewer entries
    // than lines it is 0.
    _scrollPos = std::min(std::max(pos, 0), std::max(0, count - lines));
    _dirty = true;
}

int DialogItem::GetListBoxNumLines()
{
    if (_type != DIALOGITEM_LISTBOX || !_font)
        return 0;
    // The row height is measured once, on first use, and Set depends on it to find the line under
    // a click.
    if (_rowHeight == 0)
        _rowHeight = _font->TextDim("L").h;
    // Only whole rows count: a box 100 high with rows of 12 has 8 lines.
    return _rowHeight > 0 ? _boxDim.h / _rowHeight : 0;
}

void DialogItem::ListBoxScrollUp()
{
    if (_type != DIALOGITEM_LISTBOX || !_dialog || _scrollPos <= 0)
        return;
    --_scrollPos;
    _dirty = true;
    _dialog->CheckArrows();
}

void DialogItem::ListBoxScrollDown()
{
    if (_type != DIALOGITEM_LISTBOX || !_dialog)
        return;
    // Stops when the last entry is on the bottom line, the same limit that SetListBoxScrollPos
    // applies.
    if (_scrollPos >= int(_dialog->GetListBoxEntries().size()) - GetListBoxNumLines())
        return;
    ++_scrollPos;
    _dirty = true;
    _dialog->CheckArrows();
}

void DialogItem::SetListBoxHilightCol(const Color& colour)
{
    if (_type == DIALOGITEM_LISTBOX)
        _hilightColor = colour;
}

// ---- pins ----

void DialogItem::PinAdjust(int left, int right, int top, int bottom, int extraTop, int extraBottom)
{
    const int w = _dialog ? _dialog->GetW() : 0;
    const int h = _dialog ? _dialog->GetH() : 0;
    // The order decides when several pins are set: centring comes first, then snapping, then the
    // edges, which overwrite both. Right wins over left, and bottom over top.
    if (_pin & PIN_CENTER_H)
        _x = (w - _frameW) / 2;
    if (_pin & PIN_CENTER_V)
        _y = (h - _frameH) / 2;
    if (_pin & PIN_SNAP5) {
        // Integer division rounds towards zero to a multiple of 5, so 123 becomes 120. Positions
        // set by the edge pins below are not snapped.
        _x = _x / 5 * 5;
        _y = _y / 5 * 5;
    }
    if (_pin & PIN_LEFT)
        _x = _noMargins ? 0 : left;
    if (_pin & PIN_RIGHT) {
        // In a dialog 400 wide, a frame of 60 with a right margin of 10 is placed at 330, or at
        // 340 without margins.
        _x = _noMargins ? w - _frameW : w - _frameW - right;
        if (_noMargins && _verbose)
            DebugVar2(1, "PIN RIGHT NO-M %d", _x);
    }
    if (_pin & PIN_TOP)
        _y = _noMargins ? 0 : top + extraTop;
    if (_pin & PIN_BOTTOM) {
        // The extra bottom space adds to the margin: height 300, frame 40, margin 10 and extra 5
        // give 245. Without margins the extra is dropped as well.
        _y = _noMargins ? h - _frameH : h - _frameH - bottom - extraBottom;
        if (_noMargins && _verbose)
            DebugVar2(1, "PIN BOTTOM NO-M %d", _y);
    }
}

void DialogItem::PinAdjust(int margin, int extraTop, int extraBottom)
{
    PinAdjust(margin, margin, margin, margin, extraTop, extraBottom);
}

// An item without a dialog, such as a default-constructed one, has nothing to repaint, so setters
// may be called on it.
void DialogItem::RepaintAll()
{
    if (_dialog)
        _dialog->RepaintAll(nullptr);
}

// Blank and underscore count as allowed characters here. The ranges are written out, so the locale
// has no influence.
bool DialogItem::AlphaNumeric(unsigned short ch)
{
    return ch == ' ' || ch == '_' || (ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'z') ||
           (ch >= 'A' && ch <= 'Z');
}
