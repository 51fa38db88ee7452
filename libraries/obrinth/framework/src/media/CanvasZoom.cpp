// Zoom, rotation and drop shadows of a canvas, and the 32-bit copy of a
// 16-bit canvas. Shadows are made once and reused every frame; only SetAlpha
// touches their pixels again. A shadow made again in the shape of the last
// one (a fading dialog's, at every step) is painted into that one's surface.

#include "media/Canvas.h"

#include "SDL_rotozoom.h"

#include "media/MediaHooks.h"
#include "media/RowCheck.h"

namespace {

bool Is32(const SDL_Surface* s)
{
    return s != nullptr && s->format->BytesPerPixel == 4;
}

bool NoRLE(const SDL_Surface* s)
{
    return (s->flags & (SDL_RLEACCEL | SDL_RLEACCELOK)) == 0;
}

// A surface left from an earlier shadow, when it has the size and the pixel
// format asked for (and is not run-length encoded, which SDL would have to
// undo first); null otherwise.
SDL_Surface* Reusable(SDL_Surface* spare, int w, int h, const SDL_PixelFormat* f)
{
    if (!spare || spare->refcount != 1 || spare->w != w || spare->h != h || !spare->pixels || !NoRLE(spare))
        return nullptr;
    const SDL_PixelFormat* g = spare->format;
    if (g->BitsPerPixel != f->BitsPerPixel || g->BytesPerPixel != f->BytesPerPixel || g->Rmask != f->Rmask ||
        g->Gmask != f->Gmask || g->Bmask != f->Bmask || g->Amask != f->Amask)
        return nullptr;
    return spare;
}

// One row of a 32-bit shadow: the source's own alpha scaled by a, or for a
// source without alpha, clear where it shows its key colour and a elsewhere.
ZELMORA_ROW_UNCHECKED void ShadowRow(const Uint32* s, Uint32* d, int w, const SDL_PixelFormat* sf,
                                     Uint32 rgbMask, Uint32 key, Uint32 shadowValue, Uint32 a, Uint8 ashift)
{
    if (sf->Amask != 0) {
        const Uint32 amask = sf->Amask;
        const Uint8 sshift = sf->Ashift;
        for (int x = 0; x < w; ++x) {
            const Uint32 sa = (s[x] & amask) >> sshift;
            d[x] = shadowValue | (((sa * a) / 255) << ashift);
        }
        return;
    }
    const Uint32 solid = shadowValue | (a << ashift);
    for (int x = 0; x < w; ++x)
        d[x] = (s[x] & rgbMask) == key ? 0 : solid;
}

ZELMORA_ROW_UNCHECKED void Shadow16Row(const Uint16* s, Uint16* d, int w, Uint16 key)
{
    for (int x = 0; x < w; ++x)
        d[x] = s[x] == key ? key : 0;
}

ZELMORA_ROW_UNCHECKED void ShadowAlphaRow(Uint32* p, int w, Uint32 rgbMask, Uint32 amask, Uint32 alphaBits)
{
    for (int x = 0; x < w; ++x) {
        if ((p[x] & rgbMask) != 0)
            p[x] = (p[x] & ~amask) | alphaBits;
    }
}

} // namespace

SDL_Surface* Canvas::SuperZoomSurface(double angle, double zoomX, double zoomY, bool smooth)
{
    if (!_surface)
        return nullptr;
    const int smoothing = smooth ? SMOOTHING_ON : SMOOTHING_OFF;
    // SDL_gfx works on 8- and 32-bit pixels and widens anything else with a
    // plain blit, which loses the colour key. Widened here instead, keyed
    // pixels become transparent, so the result looks the same as the source.
    SDL_Surface* source = _surface;
    SDL_Surface* widened = nullptr;
    if (source->format->BitsPerPixel != 32 && source->format->BitsPerPixel != 8) {
        SDL_Surface* probe =
            SDL_CreateRGBSurface(SDL_SWSURFACE, 1, 1, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000);
        if (probe)
            widened = SDL_ConvertSurface(source, probe->format, SDL_SWSURFACE | SDL_SRCALPHA);
        if (probe)
            SDL_FreeSurface(probe);
        if (widened)
            source = widened;
    }
    SDL_Surface* result = nullptr;
    if (zoomX == zoomY) {
        result = rotozoomSurface(source, angle, zoomX, smoothing);
    } else if (angle == 0.0) {
        result = zoomSurface(source, zoomX, zoomY, smoothing);
    } else {
        SDL_Surface* zoomed = zoomSurface(source, zoomX, zoomY, smoothing);
        if (zoomed) {
            result = rotozoomSurface(zoomed, angle, 1.0, smoothing);
            SDL_FreeSurface(zoomed);
        }
    }
    if (widened)
        SDL_FreeSurface(widened);
    if (!result) {
        DebugOut(-1, "SuperZoomSurface: SDL_gfx gave no surface (%dx%d by %g, %g, %g degrees)", _surface->w,
                 _surface->h, zoomX, zoomY, angle);
        return nullptr;
    }
    if (_surface->flags & SDL_SRCCOLORKEY) {
        // The same key colour; for a widened source the key is mapped into
        // the result's format (its keyed pixels are transparent already).
        Uint8 r, g, b;
        SDL_GetRGB(_surface->format->colorkey, _surface->format, &r, &g, &b);
        SDL_SetColorKey(result, SDL_SRCCOLORKEY, SDL_MapRGB(result->format, r, g, b));
    }
    return result;
}

void Canvas::DeleteDropShadow()
{
    if (!_dropShadow)
        return;
    // A shadow someone else holds too (a sprite keeps the shadows of its
    // sheet's frames) is theirs to keep as it is: only this canvas's
    // reference goes, and it is never painted over.
    if (_dropShadow->refcount > 1) {
        SDL_FreeSurface(_dropShadow);
        _dropShadow = nullptr;
        return;
    }
    if (_spareShadow)
        SDL_FreeSurface(_spareShadow);
    _spareShadow = _dropShadow;
    _dropShadow = nullptr;
}

void Canvas::SetDropShadowSourceSurface(SDL_Surface* surface)
{
    _shadowSource = surface;
}

SDL_Surface* Canvas::GetDropShadow() const
{
    return _dropShadow;
}

int Canvas::GetDropShadowAlpha() const
{
    return _dropShadowAlpha;
}

SDL_Surface* Canvas::CreateDropShadow(Color& colour, int alpha)
{
    DeleteDropShadow();
    if (!MediaHooks::DropShadowsAllowed())
        return nullptr;
    SDL_Surface* source = _shadowSource ? _shadowSource : _surface;
    if (!source)
        return nullptr;
    _dropShadowAlpha = alpha;
    colour.SetA(Uint8(alpha));
    if (_surface && _surface->format->BitsPerPixel == 16)
        return CreateDropShadow16(colour, alpha);

    // The loop reads 32-bit pixels; a source of any other depth is first
    // brought to 32 bits with alpha, keeping its colour key as transparency.
    SDL_Surface* wide = nullptr;
    if (!Is32(source)) {
        SDL_Surface* probe =
            SDL_CreateRGBSurface(SDL_SWSURFACE, 1, 1, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000);
        if (probe)
            wide = SDL_ConvertSurface(source, probe->format, SDL_SWSURFACE);
        if (probe)
            SDL_FreeSurface(probe);
        if (!wide) {
            DebugOut(-1, "CreateDropShadow: cannot read a %d-bit picture", source->format->BitsPerPixel);
            return nullptr;
        }
        source = wide;
    }

    const SDL_PixelFormat* sf = source->format;
    const Uint32 rgbMask = sf->Rmask | sf->Gmask | sf->Bmask;
    const Uint32 shadowValue =
        SDL_MapRGB(source->format, colour.GetR(), colour.GetG(), colour.GetB()) & rgbMask;
    const Uint32 a = Uint32(alpha) & 0xFF;
    SDL_Surface* shadow = nullptr;
    // Every pixel of the shadow is written below, so a spare surface of the
    // same shape serves as well as a new one once its alpha settings are
    // those a new one would get. SDL_ConvertSurface gives its copy the alpha
    // flag and an alpha value of 0 when the source has the flag, 255 when it
    // has not (the value counts for nothing beside per-pixel alpha, but the
    // surfaces stay alike); a run-length encoded source gets a new surface.
    if (sf->Amask != 0) {
        if (NoRLE(source))
            shadow = Reusable(_spareShadow, source->w, source->h, sf);
        if (shadow) {
            _spareShadow = nullptr;
            SDL_SetAlpha(shadow, SDL_SRCALPHA, (source->flags & SDL_SRCALPHA) ? 0 : SDL_ALPHA_OPAQUE);
        } else {
            shadow = SDL_ConvertSurface(source, source->format, SDL_SWSURFACE | SDL_SRCALPHA);
        }
    } else {
        SDL_PixelFormat wanted = *sf;
        wanted.BitsPerPixel = 32;
        wanted.BytesPerPixel = 4;
        wanted.Amask = 0xFF000000;
        shadow = Reusable(_spareShadow, source->w, source->h, &wanted);
        if (shadow) {
            _spareShadow = nullptr;
            SDL_SetAlpha(shadow, SDL_SRCALPHA, SDL_ALPHA_OPAQUE);
        } else {
            shadow = SDL_CreateRGBSurface(SDL_SWSURFACE | SDL_SRCALPHA, source->w, source->h, 32, sf->Rmask,
                                          sf->Gmask, sf->Bmask, 0xFF000000);
        }
    }
    if (!shadow) {
        DebugOut(-1, "CreateDropShadow: no surface for the shadow: %s", SDL_GetError());
        if (wide)
            SDL_FreeSurface(wide);
        return nullptr;
    }
    const SDL_PixelFormat* df = shadow->format;
    const bool lockedS = Lock(source);
    const bool lockedD = Lock(shadow);
    if (source->pixels && shadow->pixels) {
        const Uint32 key = *static_cast<const Uint32*>(source->pixels) & rgbMask;
        const size_t rowBytes = size_t(source->w) * sizeof(Uint32);
        for (int y = 0; y < source->h; ++y) {
            const Uint32* s = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(source->pixels) +
                                                              y * source->pitch);
            Uint32* d = reinterpret_cast<Uint32*>(static_cast<Uint8*>(shadow->pixels) + y * shadow->pitch);
            RowCheck::Span(s, rowBytes, false, "Canvas::CreateDropShadow");
            RowCheck::Span(d, rowBytes, true, "Canvas::CreateDropShadow");
            ShadowRow(s, d, source->w, sf, rgbMask, key, shadowValue, a, df->Ashift);
        }
    }
    if (lockedD)
        Unlock(shadow);
    if (lockedS)
        Unlock(source);
    if (wide)
        SDL_FreeSurface(wide);
    _dropShadow = shadow;
    return _dropShadow;
}

SDL_Surface* Canvas::CreateDropShadow16(Color& /*colour*/, int alpha)
{
    if (!_surface || _surface->format->BitsPerPixel != 16)
        return nullptr;
    DeleteDropShadow();
    const SDL_PixelFormat* f = _surface->format;
    SDL_PixelFormat wanted = *f;
    wanted.Amask = 0;
    // The key and the alpha are set again below, as on a new surface.
    SDL_Surface* shadow = Reusable(_spareShadow, _surface->w, _surface->h, &wanted);
    if (shadow)
        _spareShadow = nullptr;
    else
        shadow = SDL_CreateRGBSurface(SDL_SWSURFACE, _surface->w, _surface->h, 16, f->Rmask, f->Gmask,
                                      f->Bmask, 0);
    if (!shadow) {
        DebugOut(-1, "CreateDropShadow16: no surface for the shadow: %s", SDL_GetError());
        return nullptr;
    }
    const bool lockedS = Lock();
    const bool lockedD = Lock(shadow);
    Uint32 keyValue = 0;
    if (_surface->pixels && shadow->pixels) {
        const Uint16 key = *static_cast<const Uint16*>(_surface->pixels);
        Uint8 r, g, b;
        SDL_GetRGB(key, _surface->format, &r, &g, &b);
        keyValue = SDL_MapRGB(shadow->format, r, g, b);
        const size_t rowBytes = size_t(_surface->w) * sizeof(Uint16);
        for (int y = 0; y < _surface->h; ++y) {
            const Uint16* s = reinterpret_cast<const Uint16*>(static_cast<const Uint8*>(_surface->pixels) +
                                                              y * _surface->pitch);
            Uint16* d = reinterpret_cast<Uint16*>(static_cast<Uint8*>(shadow->pixels) + y * shadow->pitch);
            RowCheck::Span(s, rowBytes, false, "Canvas::CreateDropShadow16");
            RowCheck::Span(d, rowBytes, true, "Canvas::CreateDropShadow16");
            Shadow16Row(s, d, _surface->w, key);
        }
    }
    if (lockedD)
        Unlock(shadow);
    if (lockedS)
        Unlock();
    SDL_SetColorKey(shadow, SDL_SRCCOLORKEY, keyValue);
    SDL_SetAlpha(shadow, SDL_SRCALPHA, Uint8(alpha));
    _dropShadowAlpha = alpha;
    _dropShadow = shadow;
    return _dropShadow;
}

void Canvas::SetAlpha(int alpha)
{
    if (!_surface)
        return;
    _alpha = alpha;
    const Uint32 rle = HasRLE() ? SDL_RLEACCEL : 0;
    SDL_SetAlpha(_surface, SDL_SRCALPHA | rle, Uint8(alpha));
    if (!_dropShadow)
        return;
    const Uint32 value = Uint32(alpha * _dropShadowAlpha / 255) & 0xFF;
    if (_surface->format->BitsPerPixel == 16) {
        SDL_SetAlpha(_dropShadow, SDL_SRCALPHA | rle, Uint8(value));
        return;
    }
    if (!Is32(_dropShadow) || _dropShadow->format->Amask == 0)
        return;
    const SDL_PixelFormat* f = _dropShadow->format;
    const Uint32 rgbMask = f->Rmask | f->Gmask | f->Bmask;
    const bool locked = Lock(_dropShadow);
    if (_dropShadow->pixels) {
        const size_t rowBytes = size_t(_dropShadow->w) * sizeof(Uint32);
        for (int y = 0; y < _dropShadow->h; ++y) {
            Uint32* p =
                reinterpret_cast<Uint32*>(static_cast<Uint8*>(_dropShadow->pixels) + y * _dropShadow->pitch);
            RowCheck::Span(p, rowBytes, true, "Canvas::SetAlpha");
            ShadowAlphaRow(p, _dropShadow->w, rgbMask, f->Amask, value << f->Ashift);
        }
    }
    if (locked)
        Unlock(_dropShadow);
}

SDL_Surface* Canvas::Get32Surface()
{
    if (!_surface || _surface->format->BitsPerPixel != 16)
        return _surface;
    delete _surface32;
    SDL_PixelFormat* format = Get32PixelFormat();
    _surface32 = new Canvas(GetW(), GetH(), format ? format : Format32Alpha());
    _surface32->SetName("_rotoTemp");
    if (!_surface32->GetSurface())
        return nullptr;
    ClearColorKey();
    const int alpha = _alpha;
    if (alpha != 255)
        SDL_SetAlpha(_surface, 0, 255);
    SDL_BlitSurface(_surface, nullptr, _surface32->GetSurface(), nullptr);
    if (alpha != 255) {
        _surface32->SetAlpha(alpha);
        SetAlpha(alpha);
    }
    _surface32->SetColorKey(_surface32->GetPixel(0, 0), false);
    return _surface32->GetSurface();
}
