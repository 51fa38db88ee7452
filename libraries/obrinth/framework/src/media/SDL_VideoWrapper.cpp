/*
 * Sets the SDL video mode and keeps two sizes in shared static state: the picture size asked for
 * and the size of the surface actually drawn on. Half their difference becomes an offset, which
 * the blit and fill wrappers add to target rectangles and the border painter uses as band widths.
 * The mode has to be set first, since until then the offsets are zero and nothing is shifted.
 */
#include "media/SDL_VideoWrapper.h"

#include "platform/Platform.h"
#include "media/SoftBlitter.h"

int SDL_VideoWrapper::_desiredScreenX = 0;
int SDL_VideoWrapper::_desiredScreenY = 0;
int SDL_VideoWrapper::_wideScreenX = 0;
int SDL_VideoWrapper::_wideScreenY = 0;
int SDL_VideoWrapper::_wideScreenXOffset = 0;
int SDL_VideoWrapper::_wideScreenYOffset = 0;
bool SDL_VideoWrapper::_isWideScreenFormat = false;
int SDL_VideoWrapper::_forceStretch = 0;
bool SDL_VideoWrapper::_isDoubleBuffered = false;

SDL_Surface* SDL_VideoWrapper::SDL_SetVideoModeWrapper(bool fullScreen, int width, int height,
                                                       int bitsPerPixel, unsigned flags)
{
    platform::RememberDisplaySize();
    // Reset before the early return below, so that leaving a centred mode for a window also stops
    // the shifting.
    _desiredScreenX = _wideScreenX = width;
    _desiredScreenY = _wideScreenY = height;
    _isWideScreenFormat = false;
    _wideScreenXOffset = _wideScreenYOffset = 0;

    if (!fullScreen || _forceStretch != 0)
        return SDL_SetVideoMode(width, height, bitsPerPixel, flags);

    int displayW = 0, displayH = 0;
    platform::GetMainDisplaySize(displayW, displayH);
    // An unknown display size means the display is whatever the window is.
    if (displayW <= 0 || displayH <= 0) {
        displayW = width;
        displayH = height;
    }
    const float ratio = float(displayW) / float(displayH);
    // 1024x768 equals the ratio exactly; 1280x1024 gives 1.25 and so counts as wide too.
    if (ratio != 4.0f / 3.0f) {
        _isWideScreenFormat = true;
        _wideScreenX = displayW;
        _wideScreenY = displayH;
    }
    SDL_Surface* screen = SDL_SetVideoMode(_wideScreenX, _wideScreenY, bitsPerPixel, flags);

    // Asked again because setting the mode may have changed the display's size; a second mode set
    // replaces the surface pointer from the first.
    platform::GetMainDisplaySize(displayW, displayH);
    if (displayW > 0 && displayH > 0 && (displayW != _wideScreenX || displayH != _wideScreenY)) {
        // The display kept its own mode: draw at its size and centre the picture.
        screen = SDL_SetVideoMode(displayW, displayH, bitsPerPixel, flags);
        _isWideScreenFormat = true;
        _wideScreenX = displayW;
        _wideScreenY = displayH;
    }
    if (_isWideScreenFormat) {
        // A 640x480 picture on a 1920x1080 display gets offsets 640 and 300.
        _wideScreenXOffset = (_wideScreenX - _desiredScreenX) / 2;
        _wideScreenYOffset = (_wideScreenY - _desiredScreenY) / 2;
    }
    return screen;
}

void SDL_VideoWrapper::RenderBorders(SDL_Surface* surface)
{
    if (!_isWideScreenFormat || !surface)
        return;
    SDL_Rect oldClip;
    SDL_GetClipRect(surface, &oldClip);
    // SDL_FillRect honours the clip rectangle, so it is lifted for the borders and restored
    // afterwards.
    SDL_SetClipRect(surface, nullptr);
    const Uint32 black = SDL_MapRGB(surface->format, 0, 0, 0);
    const int w = _wideScreenX, h = _wideScreenY;
    const int xo = _wideScreenXOffset, yo = _wideScreenYOffset;
    SDL_Rect bands[4] = {
        {0, 0, Uint16(w), Uint16(yo)},
        {0, 0, Uint16(xo), Uint16(h)},
        {Sint16(w - xo), 0, Uint16(xo), Uint16(h)},
        {0, Sint16(h - yo), Uint16(w), Uint16(yo)},
    };
    for (SDL_Rect& band : bands) {
        if (band.w > 0 && band.h > 0)
            SDL_FillRect(surface, &band, black);
    }
    SDL_SetClipRect(surface, &oldClip);
}

// The target is recognised by its size, not its pointer. A null rectangle is never shifted.
bool SDL_VideoWrapper::ShiftsOnto(SDL_Surface* dst, SDL_Rect* rect)
{
    return _isWideScreenFormat && !_isDoubleBuffered && rect && dst && dst->w == _wideScreenX &&
           dst->h == _wideScreenY;
}

int SDL_VideoWrapper::SDL_BlitSurfaceWrapper(SDL_Surface* src, SDL_Rect* srcRect, SDL_Surface* dst,
                                             SDL_Rect* dstRect)
{
    if (ShiftsOnto(dst, dstRect)) {
        dstRect->x = Sint16(dstRect->x + _wideScreenXOffset);
        dstRect->y = Sint16(dstRect->y + _wideScreenYOffset);
    }
    // Blit leaves the rectangle alone when it declines, so SDL gets it shifted just once. A caller
    // reusing its rectangle must reset it: x 10 becomes 650, then 1290.
    if (SoftBlitter::Blit(src, srcRect, dst, dstRect))
        return 0;
    return SDL_UpperBlit(src, srcRect, dst, dstRect);
}

int SDL_VideoWrapper::SDL_FillRectWrapper(SDL_Surface* dst, SDL_Rect* rect, Uint32 colour)
{
    if (ShiftsOnto(dst, rect)) {
        rect->x = Sint16(rect->x + _wideScreenXOffset);
        rect->y = Sint16(rect->y + _wideScreenYOffset);
    }
    // With a null rectangle SDL fills the whole clip area, borders included if the clip covers
    // them.
    return SDL_FillRect(dst, rect, colour);
}
