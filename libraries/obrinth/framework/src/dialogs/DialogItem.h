#pragma once
// DialogItem: one element of a dialog: a text, a filled line, a button, a
// check box, a radio button, an image, a custom button, an icon, a one-line
// text input, a list box, a slider, a clickable text or a multi-line text
// box. The dialog creates its items through its AddX operations, paints them
// into its canvas, hit-tests them and tells them of clicks; the item knows
// how to draw itself in each state, how to fit and wrap its text and where to
// pin itself. It calls back into its dialog to repaint, to restore the
// background under itself and to report clicks and slider moves.
//
// Ownership: the dialog owns its items. An item owns its hot rectangle, its
// rendered text, shadow and line surfaces and its tooltip configuration;
// its images only when MustDestroyImage is set. Fonts and other images
// belong to the caller (usually the skin). The tooltip sprite lives in the
// dialog's scene and is deleted through it.
//
// Bodies: DialogItem.cpp (set-up, text, clicks, list boxes, sliders, pins)
// and DialogItemPaint.cpp (drawing).

#include <cstdint>
#include <list>
#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/Color.h"
#include "foundation/Debug.h"
#include "foundation/Dimension.h"
#include "foundation/Rectangle.h"

class Canvas;
class Cast;
class CastMember;
class CastMemberDialog;
class ConfigFile;
class Font;
class Image;
class TextSurface;

enum DialogItemKind {
    DIALOGITEM_NONE = 0,
    DIALOGITEM_TEXT = 1,
    DIALOGITEM_LINE = 2,
    DIALOGITEM_BUTTON = 3,
    DIALOGITEM_CHECKBOX = 4,
    DIALOGITEM_RADIO = 5,
    DIALOGITEM_IMAGE = 6,
    DIALOGITEM_CUSTOMBUTTON = 7,
    DIALOGITEM_ICON = 8,
    DIALOGITEM_TEXTINPUT = 9,
    DIALOGITEM_LISTBOX = 10,
    DIALOGITEM_SLIDER = 11,
    DIALOGITEM_CLICKABLETEXT = 12,
    DIALOGITEM_TEXTBOX = 13
};

// Pin bits, applied in this order: centre across, centre down, snap to a
// multiple of 5, then the four edges.
enum DialogItemPin {
    PIN_LEFT = 1,
    PIN_RIGHT = 2,
    PIN_TOP = 4,
    PIN_BOTTOM = 8,
    PIN_CENTER_H = 16,
    PIN_CENTER_V = 32,
    PIN_SNAP5 = 64
};

class DialogItem : public Debug {
public:
    typedef std::list<DialogItem*> ItemList;

    // A list box's first line starts this far below the box's top edge;
    // its lines are painted and hit from there.
    static constexpr int kListTop = 4;

    // Image-based kinds (buttons, boxes, images, icons, sliders).
    DialogItem(CastMemberDialog* dialog, int kind, int x, int y, int id, int columns, bool immediateAction,
               int rows);
    // Texts, clickable texts, lines and text boxes.
    DialogItem(CastMemberDialog* dialog, int kind, int x, int y, int id, int justify, int width,
               bool immediateAction, int height, int vJustify);
    // Text inputs and list boxes.
    DialogItem(CastMemberDialog* dialog, int kind, int x, int y, int id, int justify, int width, int height,
               const Color& back, int maxChars, bool immediateAction);
    DialogItem();
    ~DialogItem() override;
    DialogItem(const DialogItem&) = delete;
    DialogItem& operator=(const DialogItem&) = delete;

    virtual void SetUppercaseOnly(bool on) { _uppercaseOnly = on; }
    virtual bool GetUppercaseOnly() { return _uppercaseOnly; }

    // ---- painting (DialogItemPaint.cpp) ----
    // front: the dialog is its scene's current dialog. True when it drew.
    bool Paint(Canvas* canvas, int dx, int dy, bool front);
    void DrawText(Canvas* canvas, int dx, int dy, int xOff, int yOff);
    void DrawImg(Canvas* canvas, int dx, int dy);
    void DrawTextInput(Canvas* canvas, int dx, int dy);
    void DrawListBox(Canvas* canvas, int dx, int dy);
    void DrawSlider(Canvas* canvas, int dx, int dy);
    void DrawTextBox(Canvas* canvas, int dx, int dy);

    // ---- hit tests and clicks ----
    // Screen coordinates; only the clickable kinds can be hit.
    bool Contains(int x, int y);
    // A click with the item's current state; programs pass -1, -1.
    bool Set(ItemList& items, bool state, int x, int y);

    // ---- text ----
    void SetText(const std::string& text);
    void SetTextProperties(const std::string& text, Font* font, const Color& colour, int shadowDepth);
    void SetColor(const Color& colour);
    bool InsertText(const std::string& text);
    std::string GetText() const { return _text; }
    // What is drawn: the text, or one mask character per character.
    std::string GetShownText() const { return _maskChar ? std::string(_text.size(), _maskChar) : _text; }
    Font* GetFont() const { return _font; }
    Dimension GetTextDim() const { return _textDim; }
    void SetMaskChar(char mask) { _maskChar = mask; }
    char GetMaskChar() const { return _maskChar; }
    // The multi-line settings of every text box, set by the application
    // shell from its menu configuration. A split other than 0 wraps as 0.
    static void SetMultilineSplit(int split) { _multilineSplit = split; }
    static int GetMultilineSplit() { return _multilineSplit; }
    static void SetMultilineEnd(const std::string& end) { _multilineEnd = end; }
    static const std::string& GetMultilineEnd() { return _multilineEnd; }
    int GetLineCount() const { return int(_lines.size()); }

    // ---- images and frames ----
    void SetImage(Image* image);
    Image* GetImage() const { return _image; }
    int GetFrameWidth() const { return _frameW; }
    int GetFrameHeight() const { return _frameH; }
    void SetFrame(int col, int row);
    int GetColumn() const { return _col; }
    int GetColumns() const { return _cols; }
    // The column Paint would draw for a button, box or custom button.
    int GetPaintColumn(bool front) const;
    void SetSliderImages(Image* right, Image* knob)
    {
        _rightImage = right;
        _knobImage = knob;
    }
    Image* GetRightImage() const { return _rightImage; }
    Image* GetKnobImage() const { return _knobImage; }

    // ---- place ----
    void Move(int x, int y);
    int GetX() const { return _x; }
    int GetY() const { return _y; }
    int GetScreenX();
    int GetScreenY();
    int GetOffsetX();
    Rectangle GetPaintRect() const { return _paintRect; }
    void SetLine(int width, int height, int extra)
    {
        _lineWidth = width;
        _lineHeight = height;
        _lineExtra = extra;
    }
    int GetLineWidth() const { return _lineWidth; }
    int GetLineHeight() const { return _lineHeight; }
    int GetLineExtra() const { return _lineExtra; }
    Dimension GetBoxDim() const { return _boxDim; }

    // ---- state ----
    bool SwapImages(bool hover, bool force);
    bool GetHover() const { return _hover; }
    void SetSpecialMode(bool on) { _specialMode = on; }
    void SetIndent(int indent) { _indent = indent; }
    int GetIndent() const { return _indent; }
    void SetYTextOffset(int offset) { _yTextOffset = offset; }
    void SetDirty() { _dirty = true; }
    // The next paint draws the dialog's background under the item first
    // (the item alone is repainted, not the whole dialog).
    void RepaintBackground()
    {
        _dirty = true;
        _withBackground = true;
    }
    bool IsDirty() const { return _dirty; }
    void SetPin(int pin) { _pin = pin; }
    void SetNoMargins(bool on) { _noMargins = on; }
    void SetMustDestroyImage(bool on) { _mustDestroyImage = on; }
    bool MustDestroyImage() const { return _mustDestroyImage; }
    void SetAlphaNumericOnly(bool on) { _alphaNumericOnly = on; }
    bool AlphaNumericOnly() const { return _alphaNumericOnly; }
    int GetMaxChars() const { return _maxChars; }
    int GetID() const { return _id; }
    int GetSubID() const { return _subId; }
    void SetSubID(int subId) { _subId = subId; }
    int GetType() const { return _type; }
    bool GetState() const { return _state; }
    void SetState(bool on)
    {
        _state = on;
        _dirty = true;
    }
    bool GetCommittedState() const { return _committedState; }
    void SetCommittedState(bool on) { _committedState = on; }
    bool GetVisible() const { return _visible; }
    bool GetInactive() const { return _inactive; }
    bool ImmediateAction() const { return _immediateAction; }
    Cast* GetCast();
    void SetExit(int exitCode);
    int GetExit() const { return _exitCode; }
    void SetVisible(bool on);
    void SetInactive(bool on);
    void SetCaret(bool on);
    bool GetCaret() const { return _caretOn; }
    void SetAlpha(int alpha);
    void SetHotRect(int x, int y, int w, int h);
    void ClearHotRect();
    void SetShadowColor(const Color& colour) { _shadowColor = colour; }
    const Color& GetTextColor() const { return _textColor; }
    int GetShadowDepth() const { return _shadowDepth; }
    void SetShadowDepth(int depth) { _shadowDepth = depth; }

    // ---- tooltips ----
    void SetTooltipCfg(ConfigFile* config);
    void SetTooltipCfg(const std::string& path);
    ConfigFile* GetTooltipCfg() const { return _tooltipCfg; }
    CastMember* GetTooltip() const { return _tooltip; }
    // The item owns its balloon: it goes when the item goes.
    void SetTooltip(CastMember* tooltip);
    void FreeTooltip(bool deleteSprite);
    // The same, keeping the tooltip configuration unless withConfig.
    void FreeTooltip(bool deleteSprite, bool withConfig);

    // ---- sliders ----
    int SetSlider(int x, int y);
    void SetSliderValue(int value) { _sliderValue = value; }
    int GetSliderValue() const { return _sliderValue; }
    void SetSliderGeometry(bool horizontal, int knobMargin)
    {
        _horizontal = horizontal;
        _knobMargin = knobMargin;
    }
    bool IsHorizontal() const { return _horizontal; }

    // ---- list boxes ----
    void SetListBoxEntries(const std::vector<std::string>& entries);
    void SetListBoxIndex(int index);
    int GetListBoxIndex();
    std::string GetListBoxSelectedText();
    void SetListBoxScrollPos(int pos);
    int GetListBoxScrollPos() const { return _scrollPos; }
    int GetListBoxNumLines();
    void ListBoxScrollUp();
    void ListBoxScrollDown();
    void SetListBoxHilightCol(const Color& colour);
    void SetButtonWidth(int width) { _buttonWidth = width; }
    int GetButtonWidth() const { return _buttonWidth; }
    int GetRowHeight() const { return _rowHeight; }

    // ---- pins ----
    void PinAdjust(int left, int right, int top, int bottom, int extraTop, int extraBottom);
    void PinAdjust(int margin, int extraTop, int extraBottom);

    void RepaintAll();
    static bool AlphaNumeric(unsigned short ch);

    // ---- rendering steps of SetText ----
    void DeleteTextSurfaces();
    void CheckTextSurfaces();
    void DeleteTextBoxSurfaces();
    void CheckTextBoxSurfaces();
    bool CreateTextBoxSurface(const std::string& line);

    // No clipboard and no input method on this platform.
    std::string GetClipboardText() { return ""; }
    bool SetClipboardText(const std::string& text)
    {
        (void)text;
        return false;
    }
    bool GetIme(void* handler)
    {
        (void)handler;
        return false;
    }
    void ReleaseIme() {}

private:
    void CommonInit(CastMemberDialog* dialog, int kind, int x, int y, int id, bool immediateAction);
    // Blits a text surface at (x, y) of the canvas; nothing for null.
    static void BlitText(Canvas* canvas, TextSurface* surface, int x, int y);
    // Wraps one paragraph into lines; false when a line cannot be rendered.
    bool WrapParagraph(const std::string& paragraph);
    // The part of the item where two of its image's frames differ (empty
    // when they are the same, the whole frame when the image cannot tell);
    // each pair is compared once per image.
    Rectangle FramesDiffer(int col1, int row1, int col2, int row2);
    // Where a paint of the item's frame at (x, y) of the canvas reaches: the
    // changed part when only that is painted over the background, else the
    // whole frame.
    Rectangle ChangingPart(int x, int y) const;

    CastMemberDialog* _dialog; // not owned; the dialog owns the item
    Rectangle _paintRect;
    Rectangle* _hotRect; // owned; relative to the item position; null = none
    int _type;
    int _id;
    int _subId;
    int _x;
    int _y;
    int _lineWidth;
    int _lineHeight;
    std::string _text;
    Font* _font; // not owned
    int _lineExtra;
    int _indent;
    TextSurface* _textSurface;   // owned
    TextSurface* _shadowSurface; // owned
    Dimension _textDim;
    Dimension _boxDim;
    std::vector<TextSurface*> _lines;       // owned
    std::vector<TextSurface*> _shadowLines; // owned
    int _vJustify;
    int _listIndex;
    int _scrollPos;
    Color _hilightColor;
    int _rowHeight;
    int _buttonWidth;
    bool _caretOn;
    int _maxChars;
    char _maskChar;
    Color _textColor;
    Color _shadowColor;
    Color _backColor;
    int _justify;
    int _justifyWidth;
    bool _inactive;
    bool _dirty;
    bool _withBackground = false;
    // What the next paint over the background changes, in the item; empty
    // for all of it.
    Rectangle _changedPart = Rectangle(0, 0, 0, 0);
    std::unordered_map<uint64_t, Rectangle> _frameDifferences; // of _image, by the two frames
    bool _visible;
    bool _state;
    bool _committedState;
    Image* _image; // owned only with _mustDestroyImage
    int _frameW;
    int _frameH;
    int _cols;
    int _col;
    int _rows;
    int _row;
    bool _hover;
    int _exitCode;
    bool _mustDestroyImage;
    bool _immediateAction;
    bool _alphaNumericOnly;
    bool _uppercaseOnly;
    int _sliderValue;
    bool _horizontal;
    int _knobMargin;
    Image* _rightImage; // owned only with _mustDestroyImage
    Image* _knobImage;  // owned only with _mustDestroyImage
    int _yTextOffset;
    ConfigFile* _tooltipCfg; // owned
    CastMember* _tooltip;    // owned; a sprite of the dialog's scene, deleted through it (null once it died)
    bool _specialMode;
    int _shadowDepth;
    int _lineShadowOffsets[4];
    int _pin;
    bool _noMargins;
    bool _verbose; // made while the verbose switch was on

    static int _multilineSplit;
    static std::string _multilineEnd;

    friend class CastMemberDialog;
};
