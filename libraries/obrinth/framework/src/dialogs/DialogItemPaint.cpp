// DialogItem: drawing each kind into the dialog's canvas.

#include "dialogs/DialogItem.h"

#include <algorithm>

#include "dialogs/CastMemberDialog.h"
#include "media/Canvas.h"
#include "media/Font.h"
#include "media/Image.h"
#include "media/TextSurface.h"

namespace {

// Turns an item that is marked dirty into fills and blits on the dialog's canvas. Paint filters
// out what must not be drawn, sends the item to the drawing routine of its kind and then clears
// the repaint flags. The routines share _paintRect, which records the area an item covers, and
// they narrow the canvas clip while drawing and put the old one back. Texts, sliders and text
// boxes have the dialog restore its background inside that clip first, so nothing outside the item
// changes.
constexpr int kInputTextX = 7;
constexpr int kInputTextY = 3;
constexpr int kCaretWidth = 3;

Rectangle Rect(int x, int y, int w, int h)
{
    // The casts narrow to 16 bits, so coordinates and sizes must stay within -32768 to 32767.
    return Rectangle(Sint16(x), Sint16(y), Sint16(w), Sint16(h));
}

// Blits part of an image's picture: (sx, sy, w, h) of its frame, at (x, y).
void BlitImagePart(Canvas* canvas, Image* image, int sx, int sy, int w, int h, int x, int y)
{
    Canvas* source = image ? image->GetCanvas() : nullptr;
    if (!source)
        return;
    // The picture can sit anywhere in its canvas, so the frame offset counts from its source
    // rectangle: a rectangle at x 100 and an sx of 64 read from column 164.
    const Rectangle& from = image->GetSrcRect();
    canvas->Blit(Rect(x, y, w, h), *source, Rect(from.x + sx, from.y + sy, w, h));
}

} // namespace

void DialogItem::BlitText(Canvas* canvas, TextSurface* surface, int x, int y)
{
    if (surface && surface->GetSurface())
        canvas->Blit(surface->GetSurface(), x, y);
}

bool DialogItem::Paint(Canvas* canvas, int dx, int dy, bool front)
{
    if (!_dirty || !_visible || !canvas)
        return false;
    // These returns leave _dirty set, so an arrow or slider that the dialog is hiding still paints
    // once it is shown again.
    if (_dialog && ((this == _dialog->GetUpArrowItem() && !_dialog->UpArrowShown()) ||
                    (this == _dialog->GetDownArrowItem() && !_dialog->DownArrowShown()) ||
                    (this == _dialog->GetSliderItem() && !_dialog->SliderShown())))
        return false;
    if (!canvas->GetSurface() || !canvas->GetSurface()->pixels) {
        // Without pixels the request is dropped: the item stays unpainted until something marks it
        // dirty again.
        _dirty = false;
        return false;
    }
    const int x = dx + _x;
    const int y = dy + _y;
    switch (_type) {
    case DIALOGITEM_TEXT:
    case DIALOGITEM_CLICKABLETEXT:
        DrawText(canvas, dx, dy, GetOffsetX(), 0);
        break;
    case DIALOGITEM_LINE:
        canvas->FillRect(Rect(x, y, _lineWidth, _lineHeight), _textColor);
        _paintRect = Rect(x, y, _lineWidth, _lineHeight);
        break;
    case DIALOGITEM_BUTTON:
    case DIALOGITEM_CUSTOMBUTTON:
        _col = GetPaintColumn(front);
        DrawImg(canvas, dx, dy);
        break;
    case DIALOGITEM_CHECKBOX:
    case DIALOGITEM_RADIO: {
        _col = GetPaintColumn(front);
        DrawImg(canvas, dx, dy);
        // DrawText overwrites _paintRect, so the box's rectangle is kept here and combined with
        // the text's afterwards.
        const Rectangle box = _paintRect;
        const int fontH = _font ? _font->GetH() : _textDim.h;
        // The label starts right of the frame and is centred on it. DrawText subtracts the
        // vertical offset: a font height of 12 beside a frame of 20 gives -4, which lowers the
        // text by 4, and a positive _yTextOffset lowers it further.
        DrawText(canvas, dx + _indent, dy, _frameW, (fontH - _frameH) / 2 - _yTextOffset);
        _paintRect = box + _paintRect;
        break;
    }
    case DIALOGITEM_IMAGE:
    case DIALOGITEM_ICON:
        if (_withBackground && _dialog) {
            // As a full repaint has it there: the background, then the item,
            // over the part that changes.
            const Rectangle saved = canvas->GetClipRect();
            canvas->SetClipRect(ChangingPart(x, y));
            _dialog->UpdateBackground();
            canvas->SetClipRect(saved);
        }
        DrawImg(canvas, dx, dy);
        break;
    case DIALOGITEM_TEXTINPUT:
        DrawTextInput(canvas, dx, dy);
        break;
    case DIALOGITEM_LISTBOX:
        DrawListBox(canvas, dx, dy);
        break;
    case DIALOGITEM_SLIDER:
        DrawSlider(canvas, dx, dy);
        break;
    case DIALOGITEM_TEXTBOX:
        DrawTextBox(canvas, dx, dy);
        break;
    default:
        break;
    }
    // Cleared only after drawing, because ChangingPart reads _withBackground and _changedPart both
    // for the background above and again inside DrawImg.
    _dirty = false;
    _withBackground = false;
    _changedPart = Rectangle(0, 0, 0, 0);
    return true;
}

Rectangle DialogItem::ChangingPart(int x, int y) const
{
    // _changedPart is relative to the item: (4, 6, 20, 10) for an item at (200, 100) becomes (204,
    // 106, 20, 10) on the canvas. An empty part means the whole frame.
    if (_withBackground && _changedPart.w > 0 && _changedPart.h > 0)
        return Rect(x + _changedPart.x, y + _changedPart.y, _changedPart.w, _changedPart.h);
    return Rect(x, y, _frameW, _frameH);
}

void DialogItem::DrawText(Canvas* canvas, int dx, int dy, int xOff, int yOff)
{
    const int tx = dx + _x + xOff;
    const int ty = dy + _y - yOff + 1;
    // Two extra pixels each way leave room for the deeper shadow, which is drawn at an offset of
    // 2; a text of 50 by 12 claims 52 by 14.
    _paintRect = Rect(tx, ty, _textDim.w + 2, _textDim.h + 2);
    const Rectangle saved = canvas->GetClipRect();
    canvas->SetClipRect(_paintRect);
    if (_dialog)
        _dialog->UpdateBackground();
    BlitText(canvas, _shadowSurface, tx + 1, ty + 1);
    if (_shadowDepth > 1)
        BlitText(canvas, _shadowSurface, tx + 2, ty + 2);
    BlitText(canvas, _textSurface, tx, ty);
    canvas->SetClipRect(saved);
}

void DialogItem::DrawImg(Canvas* canvas, int dx, int dy)
{
    const int x = dx + _x;
    const int y = dy + _y;
    // Records the whole frame even when the clip below lets only the changed part through.
    _paintRect = Rect(x, y, _frameW, _frameH);
    const Rectangle saved = canvas->GetClipRect();
    canvas->SetClipRect(ChangingPart(x, y));
    BlitImagePart(canvas, _image, _frameW * _col, _frameH * _row, _frameW, _frameH, x, y);
    canvas->SetClipRect(saved);
}

void DialogItem::DrawTextInput(Canvas* canvas, int dx, int dy)
{
    const int x = dx + _x;
    const int y = dy + _y;
    canvas->FillRect(Rect(x, y, _boxDim.w, _boxDim.h), _backColor);
    const int tx = x + kInputTextX;
    const int ty = y + kInputTextY;
    const int textW = _textSurface ? _textSurface->GetW() : 0;
    const Rectangle saved = canvas->GetClipRect();
    canvas->SetClipRect(Rect(x, y, _boxDim.w, _boxDim.h));
    BlitText(canvas, _shadowSurface, tx + 1, ty + 1);
    if (_shadowDepth > 1)
        BlitText(canvas, _shadowSurface, tx + 2, ty + 2);
    BlitText(canvas, _textSurface, tx, ty);
    // The caret stands right after the text, or at the text's start when there is none. Its height
    // leaves 3 pixels free above and below: 18 in a box 24 high.
    if (_caretOn)
        canvas->FillRect(Rect(tx + textW, ty, kCaretWidth, _boxDim.h - 6), _textColor);
    canvas->SetClipRect(saved);
    _paintRect = Rect(x, y, _boxDim.w, _boxDim.h);
}

void DialogItem::DrawListBox(Canvas* canvas, int dx, int dy)
{
    const int x = dx + _x;
    const int y = dy + _y;
    _paintRect = Rect(x, y, _boxDim.w, _boxDim.h);
    if (!_dialog || !_font)
        return;
    // A back colour with zero alpha means no fill, so whatever is already on the canvas stays
    // visible behind the lines.
    if (_backColor.GetA() != 0)
        canvas->FillRect(_paintRect, _backColor);
    const Rectangle saved = canvas->GetClipRect();
    canvas->SetClipRect(_paintRect);
    GetListBoxNumLines();
    const std::vector<std::string>& entries = _dialog->GetListBoxEntries();
    const int innerW = _boxDim.w - _buttonWidth;
    for (int i = _scrollPos; i < int(entries.size()); ++i) {
        // Rows count from the first visible entry: with a scroll position of 3, entry 5 is painted
        // in row 2.
        const int row = i - _scrollPos;
        // The bar goes down before the text so that it lies behind it. It starts 2 pixels above
        // the row: row 2 with a row height of 15 begins at y + 32 and is 17 high.
        if (i == _listIndex)
            canvas->FillRect(Rect(x, y + kListTop + _rowHeight * row - 2, innerW, _rowHeight + 2),
                             _hilightColor);
        const std::string& entry = entries[size_t(i)];
        // An empty entry renders no text but keeps its row and its highlight, since the row comes
        // from the index.
        if (entry.empty())
            continue;
        TextSurface text(entry, _font, _textColor);
        const int tx = x + (innerW - text.GetW()) / 2;
        const int ty = y + kListTop + row * text.GetH();
        if (_shadowDepth > 0) {
            TextSurface shadow(entry, _font, _dialog->GetShadowColor());
            BlitText(canvas, &shadow, tx + _shadowDepth, ty + _shadowDepth);
        }
        BlitText(canvas, &text, tx, ty);
        if (ty > y + _boxDim.h)
            break;
    }
    // The frames come last so that neither the highlight nor a long line covers them.
    canvas->DrawRect(_paintRect, _textColor);
    canvas->DrawRect(Rect(x + _boxDim.w - _buttonWidth, y, _buttonWidth, _boxDim.h), _textColor);
    canvas->SetClipRect(saved);
}

void DialogItem::DrawSlider(Canvas* canvas, int dx, int dy)
{
    if (!_image || !_rightImage || !_knobImage)
        return;
    const int x = dx + _x;
    const int y = dy + _y;
    const int tw = _image->GetW();
    const int th = _image->GetH();
    const int kw = _knobImage->GetW();
    const int kh = _knobImage->GetH();
    const int m2 = _knobMargin / 2;
    _paintRect = Rect(x, y, tw, th);
    const Rectangle saved = canvas->GetClipRect();
    canvas->SetClipRect(_paintRect);
    if (_dialog)
        _dialog->UpdateBackground();
    if (_horizontal) {
        // Finds the knob's centre, less half the margin. A track of 120 with a knob of 20, a
        // margin of 10 and a value of 50 gives 55; adding m2 puts the split at 60 and the knob
        // from 50 to 70. Both track images are blitted at full size and the clip cuts them at the
        // split, so they need matching sizes.
        const int p = (tw - kw - _knobMargin) * _sliderValue / 100 + kw / 2;
        canvas->SetClipRect(Rect(x, y, p + m2, th));
        BlitImagePart(canvas, _image, 0, 0, tw, th, x, y);
        canvas->SetClipRect(Rect(x + p + m2, y, tw - p - m2, th));
        BlitImagePart(canvas, _rightImage, 0, 0, tw, th, x, y);
        canvas->SetClipRect(_paintRect);
        BlitImagePart(canvas, _knobImage, 0, 0, kw, kh, x + p + m2 - kw / 2, y + _indent);
    } else {
        // Vertical sliders count upwards: 100 puts the knob at the top, with _image above the
        // split and _rightImage below it.
        const int p = (th - kh - _knobMargin) * (100 - _sliderValue) / 100 + kh / 2;
        canvas->SetClipRect(Rect(x, y, tw, p + m2));
        BlitImagePart(canvas, _image, 0, 0, tw, th, x, y);
        canvas->SetClipRect(Rect(x, y + p + m2, tw, th - p - m2));
        BlitImagePart(canvas, _rightImage, 0, 0, tw, th, x, y);
        canvas->SetClipRect(_paintRect);
        BlitImagePart(canvas, _knobImage, 0, 0, kw, kh, x + _indent, y + p - kh / 2);
    }
    canvas->SetClipRect(saved);
}

void DialogItem::DrawTextBox(Canvas* canvas, int dx, int dy)
{
    if (_lines.empty())
        return;
    const int x = dx + _x;
    const int y = dy + _y;
    const int lineH = _lines.front()->GetH();
    const int total = int(_lines.size()) * lineH;
    int shown = total;
    // A preset height limits the box and the clip cuts surplus lines. A height of 0 takes that of
    // all lines and stores it, so later paints find it preset.
    if (_textDim.h > 0)
        shown = std::min(_textDim.h, total);
    else
        _textDim.h = total;
    const int boxH = _textDim.h;
    _paintRect = Rect(x, y, _justifyWidth + 2, boxH + 2);
    const Rectangle saved = canvas->GetClipRect();
    canvas->SetClipRect(_paintRect);
    if (_dialog)
        _dialog->UpdateBackground();
    int top = y;
    // 2 centres the block, 5 sets it at the bottom and other values keep it at the top: 60 pixels
    // of lines in a box of 100 start at 20, 40 or 0.
    if (_vJustify == 2)
        top += (boxH - shown) / 2;
    else if (_vJustify == 5)
        top += boxH - shown;
    for (size_t i = 0; i < _lines.size(); ++i) {
        const int lineW = _lines[i]->GetW();
        int off = 0;
        // 2 centres a line and 3 sets it right: a line of 80 in a width of 200 moves by 60 or 120.
        // A width of 0 leaves it at the left.
        if (_justifyWidth != 0 && _justify == 2)
            off = (_justifyWidth - lineW) / 2;
        else if (_justifyWidth != 0 && _justify == 3)
            off = _justifyWidth - lineW;
        const int ly = top + int(i) * lineH;
        // The two lists are matched by index, and a line without a shadow is drawn plain.
        if (i < _shadowLines.size()) {
            BlitText(canvas, _shadowLines[i], x + off + _lineShadowOffsets[0], ly + _lineShadowOffsets[1]);
            if (_shadowDepth > 1)
                BlitText(canvas, _shadowLines[i], x + off + _lineShadowOffsets[2],
                         ly + _lineShadowOffsets[3]);
        }
        BlitText(canvas, _lines[i], x + off, ly);
    }
    canvas->SetClipRect(saved);
}
