#pragma once
// The video layer: sets the SDL video mode and, in full screen on a display
// that is not 4:3, either lets the display stretch the picture or keeps the
// display's own size and centres the picture between black borders, shifting
// every blit and fill that targets the screen. Static members only; the mode
// changes only on the main thread.

#include <SDL.h>

class SDL_VideoWrapper {
public:
    SDL_VideoWrapper() {}
    virtual ~SDL_VideoWrapper() {}
    SDL_VideoWrapper(const SDL_VideoWrapper&) = delete;
    SDL_VideoWrapper& operator=(const SDL_VideoWrapper&) = delete;

    // Returns the screen surface (owned by SDL), or null.
    static SDL_Surface* SDL_SetVideoModeWrapper(bool fullScreen, int width, int height, int bitsPerPixel,
                                                unsigned flags);
    static bool IsWideScreen() { return _isWideScreenFormat; }
    static int GetOffsetX() { return _wideScreenXOffset; }
    static int GetOffsetY() { return _wideScreenYOffset; }
    static void ForceStretch(int on) { _forceStretch = on; }
    static void SetDoubleBuffered(bool on) { _isDoubleBuffered = on; }
    // Paints the borders around the centred picture black.
    static void RenderBorders(SDL_Surface* surface);
    // SDL's blit and fill, shifted by the offsets when they target the
    // wide screen directly (the caller's rectangle is changed). The frame's
    // common blits go through SoftBlitter, pixel for pixel what SDL writes.
    static int SDL_BlitSurfaceWrapper(SDL_Surface* src, SDL_Rect* srcRect, SDL_Surface* dst,
                                      SDL_Rect* dstRect);
    static int SDL_FillRectWrapper(SDL_Surface* dst, SDL_Rect* rect, Uint32 colour);

    static int _desiredScreenX;
    static int _desiredScreenY;
    static int _wideScreenX;
    static int _wideScreenY;
    static int _wideScreenXOffset;
    static int _wideScreenYOffset;
    static bool _isWideScreenFormat;
    static int _forceStretch;
    static bool _isDoubleBuffered;

private:
    static bool ShiftsOnto(SDL_Surface* dst, SDL_Rect* rect);
};
