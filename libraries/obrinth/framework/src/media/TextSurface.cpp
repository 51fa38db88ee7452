/*
 * Renders a text once into two equal 32-bit surfaces, one kept as rendered and one that is drawn,
 * with an optional drop shadow of the same size. Each alpha change is computed from the kept
 * rendering, so repeated fades do not add up rounding losses. The object owns all three surfaces
 * and hands out plain pointers to them. Without a usable rendering it holds no surfaces, and Blit
 * answers false.
 */
#include "media/TextSurface.h"

#include <algorithm>

#include "SDL_ttf.h"

#include "media/MediaHooks.h"
#include "media/Canvas.h"
#include "media/Font.h"

namespace {

// The blended renderer makes 32-bit surfaces; the pixel loops rely on that.
bool Is32Bit(const SDL_Surface* surface)
{
    return surface != nullptr && surface->format->BytesPerPixel == 4;
}

// The pitch counts bytes and may include padding, so the step is made on a byte pointer before the
// cast. Valid only for surfaces that passed Is32Bit.
Uint32* Row(SDL_Surface* surface, int y)
{
    return reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
}

} // namespace

TextSurface::TextSurface(const std::string& text, Font* font, const Color& colour, int alpha, int spare)
    : Debug("TextSurface"),
      _textSurfaceOrig(nullptr),
      _textSurface(nullptr),
      _alpha(255),
      _dropShadow(nullptr),
      _dropShadowAlpha(0),
      _shadowTransparent(0)
{
    (void)spare;
    if (text.empty()) {
        // The library answers an empty text with no surface; empty text simply
        // draws nothing.
        if (_useDebugVar)
            DebugVar2(1, "TextSurface called with empty wstring.");
        return;
    }
    if (font != nullptr && font->GetRawFont() != nullptr) {
        SDL_Color c = colour;
        _textSurfaceOrig = TTF_RenderUTF8_Blended(font->GetRawFont(), text.c_str(), c);
        _textSurface = TTF_RenderUTF8_Blended(font->GetRawFont(), text.c_str(), c);
    }
    // If only one of the two renderings succeeded it is freed as well, so the other methods find
    // either both surfaces or neither.
    if (!Is32Bit(_textSurfaceOrig) || !Is32Bit(_textSurface)) {
        if (_useDebugVar)
            DebugVar2(-1, "_textSurfaceOrig or _textSurface is NULL, GetError returns: %s", TTF_GetError());
        DebugFlush();
        FreeSurfaces();
        return;
    }
    _srcRect.Set(0, 0, Sint16(_textSurface->w), Sint16(_textSurface->h));
    _dstRect = _srcRect;
    // The surfaces come out of the renderer at full strength and _alpha starts at 255, so 255
    // needs no pass over the pixels.
    if (alpha <= 254)
        SetAlpha(alpha);
    SetName("Text Surface");
}

TextSurface::~TextSurface()
{
    FreeSurfaces();
}

// The pointers are cleared because this can run twice, in a constructor that gives up and again in
// the destructor.
void TextSurface::FreeSurfaces()
{
    if (_textSurfaceOrig != nullptr)
        SDL_FreeSurface(_textSurfaceOrig);
    if (_textSurface != nullptr)
        SDL_FreeSurface(_textSurface);
    if (_dropShadow != nullptr)
        SDL_FreeSurface(_dropShadow);
    _textSurfaceOrig = nullptr;
    _textSurface = nullptr;
    _dropShadow = nullptr;
}

SDL_Surface* TextSurface::GetSurface()
{
    return _textSurface;
}

// Returned by reference, so a caller can change which part of the text Blit draws; GetW and GetH
// follow this rectangle, not the surface.
Rectangle& TextSurface::SrcRect()
{
    return _srcRect;
}

Rectangle& TextSurface::DstRect()
{
    return _dstRect;
}

int TextSurface::GetW()
{
    return _srcRect.w;
}

int TextSurface::GetH()
{
    return _srcRect.h;
}

// Draws the text only. The shadow is left to whoever called CreateDropShadow.
bool TextSurface::Blit(Canvas* canvas, int x, int y)
{
    if (canvas == nullptr || _textSurface == nullptr)
        return false;
    // A copy is moved, so x and y add to the stored position without changing it for the next
    // call.
    Rectangle dst(_dstRect);
    dst.Offset(x, y);
    return canvas->Blit(dst, _textSurface, _srcRect);
}

// Values outside 0 to 255 are clamped, so 300 becomes 255. The new alpha is stored even when there
// are no surfaces.
void TextSurface::SetAlpha(int alpha)
{
    alpha = std::max(0, std::min(255, alpha));
    if (alpha == _alpha)
        return;
    _alpha = alpha;
    if (_textSurfaceOrig == nullptr || _textSurface == nullptr)
        return;

    const SDL_PixelFormat* fmt = _textSurfaceOrig->format;
    const Uint32 amask = fmt->Amask;
    const Uint8 ashift = fmt->Ashift;
    SDL_LockSurface(_textSurfaceOrig);
    SDL_LockSurface(_textSurface);
    if (_dropShadow != nullptr)
        SDL_LockSurface(_dropShadow);

    // The shadow's coloured pixels are those under the text's shape. Taking
    // the shape from the first rendering (not from the shadow's colour bits)
    // keeps a white shadow, or one faded to 0, working.
    const Uint32 shadowAlpha = Uint32(alpha * _dropShadowAlpha / 255) << 24;
    // The shadow's alpha is its own scaled by the text's: 128 and 100 give 128 * 100 / 255 = 50,
    // placed in the top byte.
    for (int y = 0; y < _textSurfaceOrig->h; ++y) {
        const Uint32* orig = Row(_textSurfaceOrig, y);
        Uint32* drawn = Row(_textSurface, y);
        Uint32* shadow = _dropShadow ? Row(_dropShadow, y) : nullptr;
        for (int x = 0; x < _textSurfaceOrig->w; ++x) {
            Uint32 a = (orig[x] & amask) >> ashift;
            // Pixels outside the text's shape are already transparent in both surfaces and stay as
            // they are.
            if (a == 0)
                continue;
            // Scaling keeps the smooth edges: an edge pixel of 200 at alpha 128 becomes 128 * 200
            // / 255 = 100.
            drawn[x] = (orig[x] & ~amask) | ((Uint32(alpha) * a / 255) << ashift);
            if (shadow != nullptr)
                shadow[x] = (shadow[x] & 0x00FFFFFFu) | shadowAlpha;
        }
    }

    if (_dropShadow != nullptr)
        SDL_UnlockSurface(_dropShadow);
    SDL_UnlockSurface(_textSurface);
    SDL_UnlockSurface(_textSurfaceOrig);
}

// The surface returned still belongs to this object: the caller must not free it, and it becomes
// invalid at the next call or when the object is destroyed. Null means no text, shadows not
// allowed or a failed creation.
SDL_Surface* TextSurface::CreateDropShadow(const Color& colour, int alpha)
{
    if (_textSurfaceOrig == nullptr || _textSurface == nullptr)
        return nullptr;
    if (_dropShadow != nullptr) {
        SDL_FreeSurface(_dropShadow);
        _dropShadow = nullptr;
    }
    // Tested after the old shadow is freed, so a call while shadows are off also removes an
    // existing one.
    if (!MediaHooks::DropShadowsAllowed())
        return nullptr;
    alpha = std::max(0, std::min(255, alpha));
    _dropShadowAlpha = alpha;

    const SDL_PixelFormat* fmt = _textSurfaceOrig->format;
    // Takes the text's colour masks but fixes alpha to the top byte, which the shifts by 24 here
    // and in SetAlpha rely on.
    _dropShadow = SDL_CreateRGBSurface(SDL_SWSURFACE, _textSurfaceOrig->w, _textSurfaceOrig->h,
                                       fmt->BitsPerPixel, fmt->Rmask, fmt->Gmask, fmt->Bmask, 0xFF000000u);
    if (_dropShadow == nullptr || _dropShadow->format->BytesPerPixel != 4) {
        if (_dropShadow != nullptr)
            SDL_FreeSurface(_dropShadow);
        _dropShadow = nullptr;
        return nullptr;
    }
    SDL_PixelFormat* sfmt = _dropShadow->format;
    _shadowTransparent = SDL_MapRGBA(sfmt, 255, 255, 255, 0);
    SDL_Color c = colour;
    // SDL_MapRGB fills in an opaque alpha, so the top byte is masked out before the wanted alpha
    // goes in.
    const Uint32 shadowColour = (SDL_MapRGB(sfmt, c.r, c.g, c.b) & 0x00FFFFFFu) | (Uint32(alpha) << 24);

    SDL_LockSurface(_textSurfaceOrig);
    SDL_LockSurface(_dropShadow);
    // Any pixel with some alpha, even 1, gets the full shadow colour, so the shadow has hard edges
    // where the text has smooth ones.
    for (int y = 0; y < _textSurfaceOrig->h; ++y) {
        const Uint32* orig = Row(_textSurfaceOrig, y);
        Uint32* shadow = Row(_dropShadow, y);
        for (int x = 0; x < _textSurfaceOrig->w; ++x)
            shadow[x] = (orig[x] & fmt->Amask) != 0 ? shadowColour : _shadowTransparent;
    }
    SDL_UnlockSurface(_dropShadow);
    SDL_UnlockSurface(_textSurfaceOrig);
    return _dropShadow;
}

// Without a surface the answer is opaque black.
Color TextSurface::GetColorKey() const
{
    Uint8 r = 0, g = 0, b = 0;
    if (_textSurface != nullptr)
        SDL_GetRGB(_textSurface->format->colorkey, _textSurface->format, &r, &g, &b);
    return Color(r, g, b, 255);
}
