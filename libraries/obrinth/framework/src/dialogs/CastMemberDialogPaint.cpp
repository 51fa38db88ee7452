// CastMemberDialog: the dialog's own canvas, its plain background with the
// border lines, the paint pass, the drop shadow, the geometry of a scaled
// dialog and the per-pixel hit test.

#include "dialogs/CastMemberDialog.h"

#include "app/Application.h"
#include "dialogs/DialogItem.h"
#include "media/Canvas.h"
#include "media/Image.h"
#include "media/SDL_VideoWrapper.h"
#include "scene/Cast.h"

// Keeps a dialog's picture on a canvas of its own and copies it to the target when painting.
// CreateCanvas and InitCanvas prepare the canvas, UpdateBackground fills it with the tiled
// picture, the overlay and the borders, and Paint lets the items draw on it before it is copied
// over its shadow. While the dialog is scaled, _scaledSurface stands in for the canvas, both in
// painting and in OnPixel. HidesArea relies on what _opacity remembers, so code that writes to the
// canvas must make it forget the area. _needsFullUpdate makes the next Paint redo the background
// first.
void CastMemberDialog::AlphaBackgroundBlitDispatcher(Image* image, Canvas* canvas, int x, int y)
{
    if (!image || !canvas)
        return;
    if (s_bAlphaDialogBackgrounds_)
        image->RawBlit(canvas, x, y);
    else
        image->Blit(canvas, x, y);
}

// Weakens the shadow in step with the dialog, so both fade together: a shadow alpha of 128 stays
// 128 at sprite alpha 255 and becomes 64 at sprite alpha 128.
int CastMemberDialog::DropShadowAlpha(int shadowAlpha, int spriteAlpha)
{
    // Both are 0..255, so the product stays in range; no wrap-around.
    return shadowAlpha * spriteAlpha / 255;
}

// Deletes the old canvas but does not store the new one. The caller has to put the result into
// _canvas, which is null until then.
Canvas* CastMemberDialog::CreateCanvas(int w, int h)
{
    delete _canvas;
    _canvas = nullptr;
    _opacity.ForgetAll();
    // The scaled surface was made from the old canvas and would go on showing its picture.
    if (_scaledSurface) {
        SDL_FreeSurface(_scaledSurface);
        _scaledSurface = nullptr;
        RefactorDropShadow();
    }
    // One zero is enough for both sizes to come from the back picture: (300, 0) with a 640x480
    // picture gives 640x480.
    if ((w == 0 || h == 0) && _backImage) {
        w = _backImage->GetW();
        h = _backImage->GetH();
    }
    Canvas* canvas = nullptr;
    if (s_bAlphaDialogBackgrounds_) {
        canvas = new Canvas(w, h, Canvas::Format32Alpha());
    } else {
        // The format falls back in steps: the software format, then the canvas default, then plain
        // 32-bit colour without an alpha mask.
        SDL_PixelFormat* format = GetSWPixelFormat();
        if (!format)
            format = Canvas::GetDefaultPixelFormat();
        SDL_Surface* surface = nullptr;
        if (format)
            surface = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, format->BitsPerPixel, format->Rmask,
                                           format->Gmask, format->Bmask, format->Amask);
        else
            surface = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 32, 0xff0000, 0xff00, 0xff, 0);
        if (!surface)
            DebugOut(-1, "dialog canvas of %dx%d: %s", w, h, SDL_GetError());
        canvas = new Canvas(surface);
    }
    canvas->SetName("CastMemberDialog Canvas");
    _rotation = 0.0f;
    _rotating = false;
    _scaling = false;
    SetUnscaled();
    _scaledRect.Set(0, 0, Sint16(canvas->GetW()), Sint16(canvas->GetH()));
    return canvas;
}

void CastMemberDialog::InitCanvas()
{
    if (!_canvas)
        return;
    UpdateBackground();
    // A set _transparentColor becomes the colour key; otherwise the canvas is asked to use
    // transparency without being given a colour.
    if (_transparentBackground) {
        if (_transparentColor)
            _canvas->UseTransparency(*_transparentColor, false);
        else
            _canvas->UseTransparency(true, false);
    }
    if (_transparentColor)
        _canvas->Clear(*_transparentColor);
    _opacity.ForgetAll();
    SetMembersDirty();
}

void CastMemberDialog::UpdateBackground()
{
    if (!_canvas)
        return;
    const int w = _canvas->GetW();
    const int h = _canvas->GetH();
    // Called for the whole canvas, or for an item's part of it under a clip.
    CanvasChanged(nullptr);
    // The size test also protects the loops, which would never end with a step of 0. A 200 pixel
    // wide picture on a 500 pixel canvas is drawn at x 0, 200 and 400, the last copy running over
    // the edge.
    if (_backImage && _backImage->GetW() > 0 && _backImage->GetH() > 0) {
        for (int x = 0; x < w; x += _backImage->GetW())
            for (int y = 0; y < h; y += _backImage->GetH())
                _backImage->Blit(_canvas, x, y);
    }
    if (_overlayImage)
        _overlayImage->Blit(_canvas, _overlayPos.x, _overlayPos.y);
    _canvas->AddDirtyRect(0, 0, w, h);
    _canvas->UpdateRects();
    // Each ring lies one pixel further in and is two pixels smaller. With w 100 and a border of 2,
    // the rings are 100 and 98 wide, and the inner line follows at 2 with a width of 96.
    for (int i = 0; i < _borderWidth; ++i)
        _canvas->DrawRect(Rectangle(Sint16(i), Sint16(i), Sint16(w - 2 * i), Sint16(h - 2 * i)),
                          _borderColor);
    const int b = _borderWidth;
    _canvas->DrawRect(Rectangle(Sint16(b), Sint16(b), Sint16(w - 2 * b), Sint16(h - 2 * b)),
                      _innerBorderColor);
}

void CastMemberDialog::CheckDropShadow()
{
    if (!_canvas || !ShowDropShadow() || !Application::DialogDropShadowsAllowed())
        return;
    // An existing shadow is kept, so a change that affects its look must drop it first through
    // RefactorDropShadow.
    if (_canvas->GetDropShadow())
        return;
    Color colour = _shadowColor;
    _canvas->CreateDropShadow(colour, DropShadowAlpha(_shadowAlpha, GetAlpha()));
}

void CastMemberDialog::SetMembersDirty()
{
    for (DialogItem* item : _items)
        item->SetDirty();
    Repaint();
}

void CastMemberDialog::UpdateAll()
{
    _needsFullUpdate = false;
    // Whatever a derived kind's background writes.
    _opacity.ForgetAll();
    UpdateBackground();
    // The items are painted again in the same painting; marking the whole
    // dialog for the next frame as well would paint and push all of it once
    // more for nothing.
    for (DialogItem* item : _items)
        item->SetDirty();
}

// The rectangle is in dialog coordinates: with the dialog at 100,50, a corner at 10,20 is marked
// at 110,70 in the scene. It limits only the area marked there, as the background is still redone
// in full at the next Paint.
void CastMemberDialog::RepaintAll(Rectangle* r)
{
    _needsFullUpdate = true;
    Cast* scene = GetCast();
    if (!r || !scene) {
        Repaint();
        return;
    }
    scene->AddDirtyRect(short(r->x + GetX()), short(r->y + GetY()), r->w, r->h, false);
}

// Returns false, with nothing changed, when the item can't be repainted by itself; the caller then
// needs a wider repaint.
bool CastMemberDialog::RepaintItemAlone(DialogItem* item, const Rectangle& area)
{
    Cast* scene = GetCast();
    if (!item || !scene || _needsFullUpdate || !_canvas || _hasOverlay)
        return false;
    // The background under the area is painted again and the item over it:
    // that is the whole picture there only while no other item shows in it.
    for (DialogItem* other : _items) {
        if (other == item || !other->GetVisible())
            continue;
        const Rectangle shown = other->GetPaintRect();
        if (shown.w > 0 && shown.h > 0 && shown.Intersects(area))
            return false;
    }
    item->RepaintBackground();
    scene->AddDirtyRect(short(area.x + GetX()), short(area.y + GetY()), area.w, area.h, false);
    return true;
}

void CastMemberDialog::Paint(Canvas* target, Rectangle* clip)
{
    // Comes before the _shown test, so a pending update is carried out even for a dialog that is
    // not shown.
    if (_needsFullUpdate)
        UpdateAll();
    if (!_shown || !_canvas || !target || !target->GetSurface())
        return;
    // The target is shared with other drawing, so its clip is put back at the end. No return lies
    // between the two.
    const Rectangle savedClip = target->GetClipRect();
    target->SetClipRect(clip);
    CheckDropShadow();
    Rectangle* scaled = GetScaledRect();
    if (ShowDropShadow()) {
        if (SDL_Surface* shadow = _canvas->GetDropShadow()) {
            SDL_Rect dst;
            // The shadow's offset shrinks with the dialog: 8 pixels at a scale of 0.5 become 4.
            dst.x = Sint16(scaled->x + int(float(_shadowDx) * _scaleX));
            dst.y = Sint16(scaled->y + int(float(_shadowDy) * _scaleY));
            dst.w = Uint16(shadow->w);
            dst.h = Uint16(shadow->h);
            SDL_VideoWrapper::SDL_BlitSurfaceWrapper(shadow, nullptr, target->GetSurface(), &dst);
        }
    }
    // A dialog with an overlay counts as changed at each painting, so its scaled copy is renewed
    // every time.
    bool changed = _hasOverlay;
    Cast* scene = GetCast();
    const bool front = scene && scene->GetDialog() == this;
    _canvas->Lock();
    for (DialogItem* item : _items) {
        // Painting may move or resize the item, so the area it held before is noted too, and
        // _opacity forgets both.
        const Rectangle before = item->GetPaintRect();
        if (item->Paint(_canvas, 0, 0, front)) {
            const Rectangle r = item->GetPaintRect();
            _canvas->AddDirtyRect(r.x, r.y, r.w, r.h);
            _opacity.Forget(before);
            _opacity.Forget(r);
            changed = true;
        }
    }
    _canvas->Unlock();
    _canvas->UpdateRects();
    // The scaled surface is only a copy of the canvas, so it must be made again after an item has
    // drawn, or it would show the old picture.
    if (changed && _scaledSurface && !ScaleIsFullSize())
        SetScale(_scaleX, 0.0f);
    if (_scaledSurface && !ScaleIsFullSize()) {
        SDL_Rect dst;
        dst.x = Sint16(GetScaledX());
        dst.y = Sint16(GetScaledY());
        dst.w = Uint16(GetScaledWidth());
        dst.h = Uint16(GetScaledHeight());
        SDL_VideoWrapper::SDL_BlitSurfaceWrapper(_scaledSurface, nullptr, target->GetSurface(), &dst);
    } else if (SDL_Surface* source = _canvas->GetSurface()) {
        SDL_Rect src = {0, 0, Uint16(GetW()), Uint16(GetH())};
        SDL_Rect dst = {Sint16(GetX()), Sint16(GetY()), Uint16(GetW()), Uint16(GetH())};
        SDL_VideoWrapper::SDL_BlitSurfaceWrapper(source, &src, target->GetSurface(), &dst);
    }
    target->SetClipRect(savedClip);
}

// Tells whether the dialog surely covers the whole area with opaque pixels. Any doubt, such as a
// fade, a move, a rotation, scaling or a pending update, gives false, as a wrong true would leave
// something visible unpainted.
bool CastMemberDialog::HidesArea(const Rectangle& area)
{
    if (!_shown || !IsVisible() || !GetCast() || !_canvas || _needsFullUpdate || _fadingToDetach)
        return false;
    if (GetAlpha() < 255 || Fading() || IsMoving() || _rotation != 0.0f || _scaledSurface ||
        !ScaleIsFullSize())
        return false;
    const int x0 = area.x - GetX();
    const int y0 = area.y - GetY();
    // The area must lie wholly inside. For a dialog at x 100 and 200 wide, an area at x 250 and 60
    // wide ends at 210 and is refused.
    if (area.w <= 0 || area.h <= 0 || x0 < 0 || y0 < 0 || x0 + area.w > GetW() || y0 + area.h > GetH())
        return false;
    return _opacity.Opaque(_canvas->GetSurface(), Rectangle(Sint16(x0), Sint16(y0), area.w, area.h));
}

void CastMemberDialog::CanvasChanged(const Rectangle* area)
{
    if (!area) {
        // The canvas's clip bounds what any drawing writes.
        if (_canvas)
            _opacity.Forget(_canvas->GetClipRect());
        else
            _opacity.ForgetAll();
        return;
    }
    _opacity.Forget(*area);
}

// ---- scaled geometry ----

int CastMemberDialog::GetScaledWidth()
{
    if (_scaledSurface)
        return _scaledSurface->w;
    return _canvas ? _canvas->GetW() : GetW();
}

int CastMemberDialog::GetScaledHeight()
{
    if (_scaledSurface)
        return _scaledSurface->h;
    return _canvas ? _canvas->GetH() : GetH();
}

int CastMemberDialog::GetScaledX()
{
    const int w = _canvas ? _canvas->GetW() : GetW();
    // Keeps the scaled picture centred on the full-size one. With x 40 and a canvas 200 wide, a
    // width of 100 starts at 90 and a width of 300 at -10.
    return GetX() + (w - GetScaledWidth()) / 2;
}

int CastMemberDialog::GetScaledY()
{
    const int h = _canvas ? _canvas->GetH() : GetH();
    return GetY() + (h - GetScaledHeight()) / 2;
}

// Points either to the dialog's own rectangle or to _scaledRect, which the next call may
// overwrite, so the caller must neither delete nor keep it.
Rectangle* CastMemberDialog::GetScaledRect()
{
    if (!_canvas || ScaleIsFullSize() || !_useScaledRect)
        return GetRect();
    _scaledRect.Set(Sint16(GetScaledX()), Sint16(GetScaledY()), Sint16(GetScaledWidth()),
                    Sint16(GetScaledHeight()));
    return &_scaledRect;
}

SDL_Surface* CastMemberDialog::CreateScaledSurface(float rotation, float sx, float sy, bool smoothing)
{
    return _canvas ? _canvas->SuperZoomSurface(rotation, sx, sy, smoothing) : nullptr;
}

// Only drops the shadow and names its new source, which is null while the dialog is not scaled.
// CheckDropShadow makes the new one at the next Paint.
void CastMemberDialog::RefactorDropShadow()
{
    if (!_canvas)
        return;
    _canvas->DeleteDropShadow();
    _canvas->SetDropShadowSourceSurface(_scaledSurface);
}

CastMember* CastMemberDialog::SetAlpha(int alpha)
{
    CastMember::SetAlpha(alpha);
    // The shadow carries the dialog's alpha in its pixels and is made again
    // at the next painting (into the same surface, at every step of a fade);
    // dropped first, it is not rewritten by the canvas's SetAlpha for nothing.
    RefactorDropShadow();
    // Uses GetAlpha rather than the argument, so the canvas gets the value that the base class
    // reports after the change.
    if (_canvas)
        _canvas->SetAlpha(GetAlpha());
    Repaint();
    return this;
}

bool CastMemberDialog::OnPixel(int x, int y)
{
    if (!_canvas || !_canvas->GetSurface())
        return false;
    SDL_Surface* surface = nullptr;
    int dx = 0;
    int dy = 0;
    if (_scaledSurface) {
        dx = x - GetScaledX();
        dy = y - GetScaledY();
        if (dx < 0 || dy < 0 || dx >= GetScaledWidth() || dy >= GetScaledHeight())
            return false;
        surface = _scaledSurface;
    } else {
        dx = x - GetX();
        dy = y - GetY();
        if (dx < 0 || dy < 0 || dx >= GetW() || dy >= GetH())
            return false;
        surface = _canvas->GetSurface();
    }
    // Without per-pixel accuracy, lying inside the rectangle is enough for a hit.
    if (!_perPixelAccuracy)
        return true;
    const Color pixel = Canvas::GetPixel(surface, dx, dy);
    // The alpha must also survive conversion to the surface's own precision: with a 1-bit alpha
    // mask, a value of 100 maps to 0 and counts as a miss.
    if (surface->format->Amask)
        return SDL_MapRGBA(surface->format, 0, 0, 0, pixel.GetA()) != 0 && pixel.GetA() != 0;
    // With a colour key instead of alpha, the pixel is mapped to the surface's format so that it
    // can be compared with the key value; a match is a hole.
    if (_canvas->HasColorKey())
        return SDL_MapRGB(surface->format, pixel.GetR(), pixel.GetG(), pixel.GetB()) !=
               _canvas->GetKeyValue();
    return true;
}
