// CastMemberImage, painting: the sprite's picture (scaled, rotated, mirrored
// or skewed), its drop shadow and its blend modes, drawn into the scene's
// canvas inside the clip the scene gives, as Cast keeps its own painting in
// CastPaint.cpp.

#include "sprites/CastMemberImage.h"

#include <algorithm>

#include "media/Canvas.h"
#include "media/Image.h"
#include "media/SDL_VideoWrapper.h"
#include "scene/Cast.h"

namespace {

// SDL's sizes are unsigned 16-bit, where -1 would turn into 65535, so negative sizes become 0.
// Positions are narrowed without a check and must fit a signed 16-bit number.
SDL_Rect MakeRect(int x, int y, int w, int h)
{
    SDL_Rect r;
    r.x = Sint16(x);
    r.y = Sint16(y);
    r.w = Uint16(std::max(0, w));
    r.h = Uint16(std::max(0, h));
    return r;
}

} // namespace

// The width at which PaintSkewed cuts its rows: the animation manager's, or 800 when there is no
// cast, no manager or no positive width.
int CastMemberImage::ScreenWidth()
{
    if (_cast && _cast->GetAnimationManager()) {
        const int w = _cast->GetManagerWidth();
        if (w > 0)
            return w;
    }
    return 800;
}

// Draws the shadow first so that the picture covers it, then either the ready scaled surface or
// the frame straight from the picture's canvas. Both ways go through PaintSurface, which picks
// skew, blend or plain copy.
void CastMemberImage::Paint(Canvas* canvas, Rectangle* clip)
{
    if (!_img || !_img->GetCanvas() || !canvas || !canvas->GetSurface())
        return;
    Canvas* imageCanvas = _img->GetCanvas();
    SDL_Surface* target = canvas->GetSurface();
    const Rectangle savedClip = canvas->GetClipRect();
    canvas->SetClipRect(clip);
    const int justify = JustifyOffset();
    Rectangle* scaled = GetScaledRect();

    if (ShowDropShadow()) {
        if (SDL_Surface* shadow = FrameDropShadow()) {
            // The shadow's offset grows with the sprite: an offset of 4 at scale 1.5 on a sprite
            // at x 100, with no justify offset, lands at 106.
            const int sx = int(float(_shadowDx) * _scaleX + float(justify) + float(scaled->x));
            const int sy = int(float(scaled->y) + float(_shadowDy) * _scaleY);
            SDL_Rect dst = MakeRect(sx, sy, scaled->w, scaled->h);
            SDL_VideoWrapper::SDL_BlitSurfaceWrapper(shadow, nullptr, target, &dst);
        }
    }

    if (_scaledSurface) {
        SDL_Rect src = MakeRect(0, 0, _scaledSurface->w, _scaledSurface->h);
        SDL_Rect dst = MakeRect(GetScaledX() + justify, GetScaledY(), GetScaledWidth(), GetScaledHeight());
        PaintSurface(_scaledSurface, src, target, dst, clip, GetScaledWidth(), dst.h > 1);
    } else {
        SDL_Surface* source = imageCanvas->GetSurface();
        if (source) {
            const Uint32 rle = _img->GetUseRLE() ? SDL_RLEACCEL : 0;
            // A per-pixel picture carries its fade in its pixels; a surface
            // alpha would be ignored by SDL anyway, and RLE-encoding it again
            // on every paint only costs time.
            if (!source->format->Amask)
                SDL_SetAlpha(source, SDL_SRCALPHA | rle, Uint8(_img->GetAlpha()));
            // Only the position comes from the source rectangle, which picks the frame on a sheet;
            // the size is the sprite's own.
            const Rectangle& from = _img->GetSrcRect();
            SDL_Rect src = MakeRect(from.x, from.y, _rect.w, _rect.h);
            SDL_Rect dst = MakeRect(scaled->x + justify, scaled->y, scaled->w, scaled->h);
            // Skewing spreads its narrowing over the rows and needs at least two of them.
            PaintSurface(source, src, target, dst, clip, _rect.w, src.h > 1 && dst.h > 1);
        }
    }
    // No path returns between setting the clip and this line. Keep it so, or later painting on
    // this canvas would be held to this sprite's clip.
    canvas->SetClipRect(savedClip);
}

// The rectangle in which Paint replaces each pixel, or an empty one as soon as a condition fails.
// The tests mirror the choices in Paint and PaintSurface, so a new effect there that lets the
// background through needs a test here too.
Rectangle CastMemberImage::OpaqueArea()
{
    const Rectangle none(0, 0, 0, 0);
    if (!_visible || !_img)
        return none;
    // The picture first, since most carry an alpha channel: without alpha
    // and key, at full strength, SDL's blit and ours copy (or convert) each
    // pixel and read nothing of the target, whatever its kind.
    const Canvas* canvas = _img->GetCanvas();
    const SDL_Surface* source = canvas ? canvas->GetSurface() : nullptr;
    if (!source || source->format->Amask || (source->flags & SDL_SRCCOLORKEY) || _img->GetAlpha() != 255)
        return none;
    // Paint's plain path: the picture at the sprite's place and size, no
    // shadow, blend mode, skew or turn.
    if (!PaintsFrameAsIs() || _scaledSurface || _skew != 0 || _blendMode != 0 || _rotation != 0.0f ||
        _scaleX != 1.0f || _scaleY != 1.0f || JustifyOffset() != 0 || ShowDropShadow())
        return none;
    // The part of the picture painted must lie wholly on it, or the copy
    // is cut short.
    const Rectangle& from = _img->GetSrcRect();
    // A part 50 wide starting at x 60 of a picture 100 wide would end at 110, so ten columns would
    // stay unpainted and nothing is claimed.
    if (from.x < 0 || from.y < 0 || from.x + _rect.w > source->w || from.y + _rect.h > source->h)
        return none;
    return _rect;
}

// Skew goes before blend: a skewed sprite is stretched row by row and its blend mode has no
// effect. When canSkew is false, the blend mode is looked at instead.
void CastMemberImage::PaintSurface(SDL_Surface* source, SDL_Rect sourceRect, SDL_Surface* target,
                                   SDL_Rect targetRect, Rectangle* clip, int rowWidth, bool canSkew)
{
    if (_skew > 0 && canSkew) {
        PaintSkewed(source, sourceRect, target, targetRect, rowWidth);
    } else if (_blendMode != 0) {
        Rectangle whole(0, 0, Sint16(target->w), Sint16(target->h));
        // BlendBlit writes the pixels itself, where SDL's clip does not reach, so it is handed the
        // clip; without one the whole target is allowed.
        BlendBlit(source, &sourceRect, target, &targetRect, clip ? clip : &whole);
    } else {
        SDL_VideoWrapper::SDL_BlitSurfaceWrapper(source, &sourceRect, target, &targetRect);
    }
}

// Draws a trapezoid: each row is copied on its own, narrowed by a percentage that grows evenly
// from 0 at the wide edge to _skew at the narrow one, and centred. Row i of the source goes to row
// i of the target, with no scaling in height.
void CastMemberImage::PaintSkewed(SDL_Surface* source, const SDL_Rect& sourceRect, SDL_Surface* target,
                                  const SDL_Rect& targetRect, int w)
{
    const int rows = targetRect.h;
    // A single row would make the division by rows - 1 below a division by zero.
    if (rows <= 1 || w <= 0)
        return;
    // The stretch only copies between surfaces of one pixel size.
    SDL_Surface* converted = nullptr;
    if (source->format->BytesPerPixel != target->format->BytesPerPixel) {
        converted = SDL_ConvertSurface(source, target->format, SDL_SWSURFACE);
        if (!converted) {
            DebugOut(-1, "skewed paint: cannot convert the picture: %s", SDL_GetError());
            return;
        }
        source = converted;
    }
    const double step = double(_skew) / double(rows - 1);
    const int screenW = ScreenWidth();
    for (int i = 0; i < rows; ++i) {
        // With _skew 20 and 11 rows the step is 2. If the top is narrow, row 0 gets 20 percent and
        // row 10 gets 0, so a width of 200 is drawn 160 wide in row 0, moved in by 20.
        const double p = _skewNarrowsTop ? step * double(rows - 1 - i) : step * double(i);
        const int r = int(double(w) - double(w) * p / 100.0);
        int sx = sourceRect.x;
        int sw = w;
        int tx = targetRect.x + (w - r) / 2;
        int tw = r;
        // SDL_SoftStretch does not clip, so what hangs over the left edge is cut here from both
        // sides of the copy. Cut pixels are converted back to unnarrowed ones: 8 on screen at 20
        // percent are 10 in the source.
        if (tx < 0) {
            if (tx + r < 0)
                continue;
            const int cut = -tx;
            const int srcCut = p == 0.0 ? cut : int(double(cut) * 100.0 / (100.0 - p));
            sx += srcCut;
            sw -= srcCut;
            tx = 0;
            tw -= cut;
        }
        if (tx + tw > screenW) {
            if (tx >= screenW)
                continue;
            // The same at the right edge: a row 160 wide at x 700 of an 800 wide screen loses 60
            // pixels, which at 20 percent are 75 in the source.
            const int over = tx + tw - screenW;
            const int srcOver = p == 0.0 ? over : int(double(over) * 100.0 / (100.0 - p));
            sw -= srcOver;
            tw -= over;
        }
        // Rounding or cutting can leave a row with nothing to copy.
        if (sw <= 0 || tw <= 0)
            continue;
        SDL_Rect src = MakeRect(sx, sourceRect.y + i, sw, 1);
        SDL_Rect dst = MakeRect(tx, targetRect.y + i, tw, 1);
        SDL_SoftStretch(source, &src, target, &dst);
    }
    if (converted)
        SDL_FreeSurface(converted);
}

// Adds the source's colours to the target's, so the result only gets brighter. The rectangle is
// first cut to the clip, then to both surfaces. Surfaces that are not 4 bytes a pixel are left
// unpainted.
void CastMemberImage::BlendBlit(SDL_Surface* source, SDL_Rect* sourceRect, SDL_Surface* target,
                                SDL_Rect* targetRect, Rectangle* clip)
{
    if (!source || !target || !sourceRect || !targetRect || !clip)
        return;
    if (source->format->BytesPerPixel != 4 || target->format->BytesPerPixel != 4)
        return;
    int sx = sourceRect->x, sy = sourceRect->y;
    int tx = targetRect->x, ty = targetRect->y;
    int w = sourceRect->w, h = sourceRect->h;
    const int cx = clip->x, cy = clip->y, cr = clip->x + clip->w, cb = clip->y + clip->h;
    if (tx >= cr || ty >= cb || tx + w <= cx || ty + h <= cy)
        return;
    // The source start moves with the target start, so the picture does not shift: with the clip
    // at 10 and the target at 4, a width of 20 becomes 14, read from 6 pixels further in.
    if (tx < cx) {
        const int d = cx - tx;
        tx = cx;
        sx += d;
        w -= d;
    }
    if (ty < cy) {
        const int d = cy - ty;
        ty = cy;
        sy += d;
        h -= d;
    }
    // Relies on the position and width already cut on the left.
    if (tx + w > cr)
        w = cr - tx;
    if (ty + h > cb)
        h = cb - ty;
    // Never outside either surface, whatever the clip says.
    if (sx < 0 || sy < 0 || tx < 0 || ty < 0)
        return;
    w = std::min({w, source->w - sx, target->w - tx});
    h = std::min({h, source->h - sy, target->h - ty});
    if (w <= 0 || h <= 0)
        return;
    // Each lock's outcome is kept, so that below only a surface that was really locked gets
    // unlocked.
    const bool lockS = SDL_MUSTLOCK(source) ? SDL_LockSurface(source) == 0 : true;
    const bool lockT = SDL_MUSTLOCK(target) ? SDL_LockSurface(target) == 0 : true;
    if (lockS && lockT && source->pixels && target->pixels) {
        const int period = std::max(1, _patternPeriod);
        for (int i = 0; i < h; ++i) {
            // Rows are found by pitch, not width, because SDL may pad them.
            const Uint8* s = static_cast<const Uint8*>(source->pixels) + (sy + i) * source->pitch + sx * 4;
            Uint8* t = static_cast<Uint8*>(target->pixels) + (ty + i) * target->pitch + tx * 4;
            for (int j = 0; j < w; ++j) {
                // The first three bytes are added place by place, capped at 255 (200 + 100 gives
                // 255), and the fourth is left alone. Both surfaces must therefore hold their
                // channels in the same order.
                for (int c = 0; c < 3; ++c)
                    t[j * 4 + c] = Uint8(std::min(255, int(t[j * 4 + c]) + int(s[j * 4 + c])));
                // Mode 2 leaves gaps by stepping over the next pixel. With period 4 and phase 0,
                // row 0 skips columns 1 and 5 and row 1 skips column 4, so the gaps run
                // diagonally. The last column is always painted.
                if (_blendMode == 2 && (i + j) % period == _patternPhase && j < w - 2)
                    ++j;
            }
        }
        if (_blendMode == 2 && ++_patternPhase > period)
            _patternPhase = 0;
    }
    if (lockT && SDL_MUSTLOCK(target))
        SDL_UnlockSurface(target);
    if (lockS && SDL_MUSTLOCK(source))
        SDL_UnlockSurface(source);
}
