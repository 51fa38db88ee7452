#pragma once
// TextSurface: one text rendered with a Font in one colour, as an
// anti-aliased 32-bit surface with per-pixel alpha. The first rendering is
// kept untouched, so that a new overall alpha is always computed from it and
// setting the alpha back restores the rendered pixels exactly. It can also
// build a flat-coloured drop shadow of the text's shape, which the caller
// draws, offset, before the text.
//
// The object owns both renderings and the shadow. It does not keep the font.
// An empty text, or a text the library cannot render, leaves no rendering:
// GetSurface() is null and Blit draws nothing.

#include <string>

#include "SDL.h"

#include "foundation/Color.h"
#include "foundation/Debug.h"
#include "foundation/Rectangle.h"

class Canvas;
class Font;

class TextSurface : public Debug {
public:
    // An alpha of 254 or less is applied at once; the last argument is unused.
    TextSurface(const std::string& text, Font* font, const Color& colour, int alpha = 255, int spare = 0);
    ~TextSurface() override;
    TextSurface(const TextSurface&) = delete;
    TextSurface& operator=(const TextSurface&) = delete;

    virtual SDL_Surface* GetSurface();
    virtual Rectangle& SrcRect();
    virtual Rectangle& DstRect();
    virtual int GetW();
    virtual int GetH();
    // Draws the rendering at the destination rectangle moved by (x, y); the
    // destination rectangle itself is left as it was.
    virtual bool Blit(Canvas* canvas, int x, int y);

    // Every visible pixel gets alpha * (its rendered alpha) / 255, and the
    // shadow's coloured pixels alpha * (shadow alpha) / 255.
    void SetAlpha(int alpha);
    int GetAlpha() const { return _alpha; }

    // The text's shape in one colour at one alpha; null without a rendering or
    // while drop shadows are switched off for the application.
    SDL_Surface* CreateDropShadow(const Color& colour, int alpha);
    SDL_Surface* GetDropShadow() const { return _dropShadow; }
    int GetDropShadowAlpha() const { return _dropShadowAlpha; }

    // The colour of the rendering's colour key, opaque.
    Color GetColorKey() const;

private:
    void FreeSurfaces();

    SDL_Surface* _textSurfaceOrig; // owned; the first rendering, never changed
    SDL_Surface* _textSurface;     // owned; the drawn rendering
    Rectangle _srcRect;
    Rectangle _dstRect;
    int _alpha;
    SDL_Surface* _dropShadow; // owned; null until CreateDropShadow
    int _dropShadowAlpha;
    Uint32 _shadowTransparent; // pixel value of the shadow's empty pixels
};
