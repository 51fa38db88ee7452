// Canvas: construction, the class-wide video state, pixels, colour keys,
// clipping, fills, dirty rectangles and diagnostics. Copying pixels is in
// CanvasBlit.cpp (see Canvas.h).

#include "media/Canvas.h"

#include <algorithm>
#include <vector>

#include "media/SDL_VideoWrapper.h"

namespace {

// The class-wide state. The default format is replaced only inside the
// LockAll section of a mode change, and read under the same mutex by
// CreateRGBCompatible, so loading threads never see a half-made format.
SDL_PixelFormat* s_defaultFormat = nullptr; // not owned; the display surface owns it
SDL_PixelFormat s_format32;                 // copy of the first display format
// True until SetDefaultPixelFormat receives its first non-null format; until then s_format32 holds
// nothing usable.
bool s_firstTime = true;

// Created on first use; C++ makes the creation itself thread-safe. SDL 1.2
// mutexes are recursive, so a mode change holding LockAll may create canvases.
SDL_mutex* VideoMutex()
{
    static SDL_mutex* mutex = SDL_CreateMutex();
    return mutex;
}

// In the order red, green, blue, alpha. The alpha mask is passed only for surfaces that are to
// have an alpha channel.
const Uint32 kAlphaMasks[4] = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};

// Format32Alpha() is recognised by its address, not by its contents, so a copy of that format
// would take the last branch and be read field by field.
SDL_Surface* NewSurface(Uint32 flags, int w, int h, SDL_PixelFormat* format)
{
    if (format == Canvas::Format32Alpha()) {
        return SDL_CreateRGBSurface(flags, w, h, 32, kAlphaMasks[0], kAlphaMasks[1], kAlphaMasks[2],
                                    kAlphaMasks[3]);
    }
    if (format == nullptr) {
        // No display format yet (tests, tools): plain 32-bit without alpha.
        return SDL_CreateRGBSurface(flags, w, h, 32, kAlphaMasks[0], kAlphaMasks[1], kAlphaMasks[2], 0);
    }
    return SDL_CreateRGBSurface(flags, w, h, format->BitsPerPixel, format->Rmask, format->Gmask,
                                format->Bmask, format->Amask);
}

// Returns the raw pixel value in the surface's own format; SDL_GetRGBA turns it into a colour.
// Three-byte pixels are put together byte by byte because no integer type has that size: the bytes
// 0x11, 0x22, 0x33 give 0x332211 on a little-endian machine and 0x112233 on a big-endian one.
inline Uint32 ReadPixel(const Uint8* p, int bpp)
{
    switch (bpp) {
    case 1:
        return *p;
    case 2:
        return *reinterpret_cast<const Uint16*>(p);
    case 3:
#if SDL_BYTEORDER == SDL_BIG_ENDIAN
        return (Uint32(p[0]) << 16) | (Uint32(p[1]) << 8) | p[2];
#else
        return Uint32(p[0]) | (Uint32(p[1]) << 8) | (Uint32(p[2]) << 16);
#endif
    default:
        return *reinterpret_cast<const Uint32*>(p);
    }
}

// The counterpart of ReadPixel, with the same byte order for three-byte pixels. Only the low bpp
// bytes of the value are stored.
inline void WritePixel(Uint8* p, int bpp, Uint32 value)
{
    switch (bpp) {
    case 1:
        *p = Uint8(value);
        break;
    case 2:
        *reinterpret_cast<Uint16*>(p) = Uint16(value);
        break;
    case 3:
#if SDL_BYTEORDER == SDL_BIG_ENDIAN
        p[0] = Uint8(value >> 16);
        p[1] = Uint8(value >> 8);
        p[2] = Uint8(value);
#else
        p[0] = Uint8(value);
        p[1] = Uint8(value >> 8);
        p[2] = Uint8(value >> 16);
#endif
        break;
    default:
        *reinterpret_cast<Uint32*>(p) = value;
        break;
    }
}

bool Is32(const SDL_Surface* s)
{
    return s != nullptr && s->format->BytesPerPixel == 4;
}

} // namespace

// ---- construction ------------------------------------------------------------

Canvas::Canvas(int w, int h, SDL_PixelFormat* format) : Debug("Canvas")
{
    // Must run before Init, which frees the shadows and the 32-bit copy it finds: without the null
    // pointers set here it would free garbage.
    InitMembers();
    // A null result is passed on to Init as well, which leaves a canvas without a surface and with
    // _valid false; the methods below test _surface before using it.
    SDL_Surface* surface = NewSurface(0, w, h, format ? format : s_defaultFormat);
    if (!surface)
        DebugOut(-1, "cannot create a %dx%d surface: %s", w, h, SDL_GetError());
    Init(surface);
}

Canvas::Canvas(SDL_Surface* surface) : Debug("Canvas")
{
    InitMembers();
    Init(surface);
}

// The canvas owns its surface, both shadow surfaces and the 32-bit copy. A surface handed to the
// constructor or to SetSurface is therefore freed here and must not be freed by the caller.
Canvas::~Canvas()
{
    ClearDirtyRects();
    if (_surface)
        SDL_FreeSurface(_surface);
    if (_dropShadow)
        SDL_FreeSurface(_dropShadow);
    if (_spareShadow)
        SDL_FreeSurface(_spareShadow);
    delete _surface32;
}

// Overwrites the pointers without freeing anything, so it suits only an object under construction;
// Init is the one to use on a live canvas.
void Canvas::InitMembers()
{
    _surface = nullptr;
    _shadowSource = nullptr;
    _surface32 = nullptr;
    _dropShadow = nullptr;
    _spareShadow = nullptr;
    _dropShadowAlpha = 0;
    _perPixelAlpha = 255;
    _alpha = 255;
    _rleWish = false;
    _offscreenDirtyRects = false;
    _keyValue = 0;
    _hasKey = false;
    _valid = false;
    _frameLink = nullptr;
}

// Resets the canvas around a new surface, or around none when it is null. The previous _surface is
// replaced, not freed, so a caller that re-initialises a canvas stays responsible for the old one.
void Canvas::Init(SDL_Surface* surface)
{
    // The shadow and the 32-bit copy belong to this canvas alone; dropping
    // them without freeing would leak them when a derived class re-initialises.
    if (_dropShadow)
        SDL_FreeSurface(_dropShadow);
    _dropShadow = nullptr;
    if (_spareShadow)
        SDL_FreeSurface(_spareShadow);
    _spareShadow = nullptr;
    delete _surface32;
    _surface32 = nullptr;
    _rleWish = false;
    _hasKey = false;
    _shadowSource = nullptr;
    _perPixelAlpha = 255;
    _alpha = 255;
    if (surface) {
        SetSurface(surface);
        _valid = true;
    } else {
        _surface = nullptr;
        _valid = false;
    }
    SetName("Canvas");
}

// ---- class-wide operations ---------------------------------------------------

Canvas* Canvas::CreateRGB(Uint32 flags, int w, int h, int depth, Uint32 rmask, Uint32 gmask, Uint32 bmask,
                          Uint32 amask)
{
    // The empty canvas comes first so that a failure can be logged through it. It is returned even
    // then, with a null surface, so callers must test GetSurface() rather than the pointer; the
    // caller owns the canvas.
    Canvas* canvas = new Canvas(static_cast<SDL_Surface*>(nullptr));
    canvas->SetName("Canvas::CreateRGB");
    SDL_Surface* surface = SDL_CreateRGBSurface(flags, w, h, depth, rmask, gmask, bmask, amask);
    if (!surface)
        canvas->DebugOut(-1, "cannot create a %dx%d surface: %s", w, h, SDL_GetError());
    canvas->SetSurface(surface);
    return canvas;
}

Canvas* Canvas::CreateRGBCompatible(Uint32 flags, int w, int h)
{
    return CreateRGBCompatible(flags, w, h, nullptr);
}

Canvas* Canvas::CreateRGBCompatible(Uint32 flags, int w, int h, SDL_PixelFormat* format)
{
    // Held from the choice of the format until the surface exists, because a mode change could
    // otherwise replace the default format, and free its owner, while its masks are being read.
    LockAll();
    // The caller's format wins, then the class default, then that of the current display surface.
    // With none of the three the canvas gets 32 bits without alpha.
    SDL_PixelFormat* f = format ? format : s_defaultFormat;
    if (!f && SDL_GetVideoSurface())
        f = SDL_GetVideoSurface()->format;
    Canvas* canvas;
    if (f == Format32Alpha() || f == nullptr) {
        const Uint32 amask = f ? kAlphaMasks[3] : 0;
        canvas = CreateRGB(flags, w, h, 32, kAlphaMasks[0], kAlphaMasks[1], kAlphaMasks[2], amask);
    } else {
        canvas = CreateRGB(flags, w, h, f->BitsPerPixel, f->Rmask, f->Gmask, f->Bmask, f->Amask);
    }
    UnlockAll();
    return canvas;
}

void Canvas::LockAll()
{
    SDL_mutexP(VideoMutex());
}

void Canvas::UnlockAll()
{
    SDL_mutexV(VideoMutex());
}

// Keeps the pointer itself, so the format must outlive its use as the default: call this again,
// inside LockAll, whenever the display surface is replaced. The copy in s_format32 is taken once
// and not refreshed by later calls.
void Canvas::SetDefaultPixelFormat(SDL_PixelFormat* format)
{
    s_defaultFormat = format;
    if (format && s_firstTime) {
        s_format32 = *format;
        s_format32.palette = nullptr; // the copy outlives the surface that owns the palette
        s_firstTime = false;
    }
}

SDL_PixelFormat* Canvas::GetDefaultPixelFormat()
{
    return s_defaultFormat;
}

// Null until a first format has been set. After that the address stays the same, whatever later
// mode changes do to the default format.
SDL_PixelFormat* Canvas::Get32PixelFormat()
{
    return s_firstTime ? nullptr : &s_format32;
}

// True only when a lock was really taken. False also covers a surface that needs no lock, so it
// does not mean that the pixels are out of reach; callers keep the result to know whether they owe
// an Unlock.
bool Canvas::Lock(SDL_Surface* surface)
{
    if (surface && SDL_MUSTLOCK(surface))
        return SDL_LockSurface(surface) == 0;
    return false;
}

void Canvas::Unlock(SDL_Surface* surface)
{
    if (surface && SDL_MUSTLOCK(surface))
        SDL_UnlockSurface(surface);
}

// A null surface or a point outside it gives 0, 0, 0, 0, which cannot be told apart from a
// transparent black pixel.
Color Canvas::GetPixel(SDL_Surface* surface, int x, int y)
{
    if (!surface || x < 0 || y < 0 || x >= surface->w || y >= surface->h)
        return Color(0, 0, 0, 0);
    // The lock comes before the test of pixels because SDL may provide the pixel memory of a
    // hardware or RLE surface only while it is locked.
    const bool locked = Lock(surface);
    Color result(0, 0, 0, 0);
    if (surface->pixels) {
        const int bpp = surface->format->BytesPerPixel;
        // Rows are pitch bytes apart, which can be more than w * bpp. With 3 bytes per pixel, a
        // width of 10 and a pitch of 32, pixel (2, 1) lies at 32 + 6 = 38, not at 36.
        const Uint8* p = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch + x * bpp;
        SDL_GetRGBA(ReadPixel(p, bpp), surface->format, &result.R(), &result.G(), &result.B(), &result.A());
    } else {
        Debug::LogAs("Canvas", -1, "GetPixel: the surface has no pixel memory");
    }
    if (locked)
        Unlock(surface);
    return result;
}

// Points outside the surface are ignored, but the clip rectangle is not consulted. The colour
// replaces the old pixel without blending, and its alpha is kept only if the format has an alpha
// mask.
void Canvas::SetPixel(SDL_Surface* surface, int x, int y, const Color& colour)
{
    if (!surface || x < 0 || y < 0 || x >= surface->w || y >= surface->h)
        return;
    const bool locked = Lock(surface);
    if (surface->pixels) {
        const int bpp = surface->format->BytesPerPixel;
        Uint8* p = static_cast<Uint8*>(surface->pixels) + y * surface->pitch + x * bpp;
        WritePixel(p, bpp,
                   SDL_MapRGBA(surface->format, colour.GetR(), colour.GetG(), colour.GetB(), colour.GetA()));
    }
    if (locked)
        Unlock(surface);
}

// ---- surface and pixels ---------------------------------------------------------

SDL_Surface* Canvas::GetSurface() const
{
    return _surface;
}

// Takes over the new surface without freeing the old one. The dirty rectangles are dropped because
// they were cut to the size of the old surface.
void Canvas::SetSurface(SDL_Surface* surface)
{
    _surface = surface;
    ClearDirtyRects();
}

bool Canvas::Lock()
{
    return Lock(_surface);
}

void Canvas::Unlock()
{
    Unlock(_surface);
}

Color Canvas::GetPixel(int x, int y)
{
    return GetPixel(_surface, x, y);
}

void Canvas::SetPixel(int x, int y, const Color& colour)
{
    SetPixel(_surface, x, y, colour);
}

// Rounds the colour to what the surface can store, by mapping it to a pixel value and back. The
// argument itself is changed, except for its alpha. With five bits for red, 96 to 103 are all
// stored as 12 and so come back as one value.
Color Canvas::MatchColor(Color& colour)
{
    if (!_surface)
        return colour;
    const Uint32 value = SDL_MapRGB(_surface->format, colour.GetR(), colour.GetG(), colour.GetB());
    SDL_GetRGB(value, _surface->format, &colour.R(), &colour.G(), &colour.B());
    return colour;
}

int Canvas::GetW() const
{
    return _surface ? _surface->w : 0;
}

int Canvas::GetH() const
{
    return _surface ? _surface->h : 0;
}

bool Canvas::Flip()
{
    return _surface && SDL_Flip(_surface) == 0;
}

// ---- colour keys, alpha, RLE ---------------------------------------------------

void Canvas::UseTransparency(bool on, bool rle)
{
    if (!_surface)
        return;
    if (!on) {
        ClearColorKey();
        return;
    }
    // The top left pixel supplies the key, so it must show the background colour. GetPixel locks
    // again by itself, which works because SDL counts nested locks; the outer lock is given back
    // before the key changes.
    const bool locked = Lock();
    const Color corner = GetPixel(0, 0);
    if (locked)
        Unlock();
    SetColorKey(corner, rle);
}

void Canvas::UseTransparency(const Color& colour, bool rle)
{
    if (!_surface)
        return;
    SetColorKey(colour, rle);
}

// Asks the surface rather than _hasKey, so a key set directly through SDL is seen too.
bool Canvas::HasColorKey() const
{
    return _surface && (_surface->flags & SDL_SRCCOLORKEY) != 0;
}

bool Canvas::SetColorKey(const Color& colour, bool rle)
{
    if (!_surface)
        return false;
    // The key is kept as a pixel value of this surface's format, so alpha plays no part and
    // colours that round to the same value become transparent together.
    _keyValue = SDL_MapRGB(_surface->format, colour.GetR(), colour.GetG(), colour.GetB());
    _hasKey = true;
    // RLE is used when either this call or the canvas's standing wish asks for it; passing rle as
    // false does not override _rleWish.
    const Uint32 flags = SDL_SRCCOLORKEY | ((rle || _rleWish) ? SDL_RLEACCEL : 0);
    return SDL_SetColorKey(_surface, flags, _keyValue) == 0;
}

// Returns the key after rounding to the surface's format. ClearColorKey leaves _keyValue alone, so
// the answer means something only while HasColorKey() is true.
Color Canvas::GetColorKey() const
{
    Color colour(0, 0, 0, 255);
    if (_surface)
        SDL_GetRGB(_keyValue, _surface->format, &colour.R(), &colour.G(), &colour.B());
    return colour;
}

void Canvas::ClearColorKey()
{
    _hasKey = false;
    if (_surface)
        SDL_SetColorKey(_surface, 0, 0);
}

// SDL_RLEACCELOK says that acceleration was asked for; SDL_RLEACCEL appears only once the pixels
// are actually encoded.
bool Canvas::HasRLE() const
{
    return _surface && (_surface->flags & SDL_RLEACCELOK) != 0;
}

void Canvas::SetRLE(bool on, SDL_Surface* surface)
{
    SDL_Surface* s = surface ? surface : _surface;
    if (!s)
        return;
    // SDL 1.2 has no call for RLE alone, so the key or the alpha already in force is set again
    // with the flag added or left out. Without a colour key this also switches SDL_SRCALPHA on.
    const Uint32 rle = on ? SDL_RLEACCEL : 0;
    if (s->flags & SDL_SRCCOLORKEY) {
        SDL_SetColorKey(s, SDL_SRCCOLORKEY | rle, s->format->colorkey);
    } else {
        SDL_SetAlpha(s, SDL_SRCALPHA | rle, s->format->alpha);
    }
}

// ---- clipping, fills, outlines ---------------------------------------------------

void Canvas::SetClipRect(Rectangle* rect)
{
    if (!_surface)
        return;
    // A null rectangle lifts the clip, so that the whole surface can be drawn on again.
    if (rect) {
        SetClipRect(*rect);
    } else {
        SDL_SetClipRect(_surface, nullptr);
    }
}

void Canvas::SetClipRect(const Rectangle& rect)
{
    if (!_surface)
        return;
    // Negative sizes become 0 before the conversion to Uint16; -5 would otherwise turn into 65531.
    // A size of 0 makes an empty clip, which lets nothing through.
    SDL_Rect r = {rect.x, rect.y, Uint16(std::max<int>(rect.w, 0)), Uint16(std::max<int>(rect.h, 0))};
    // The scene sets a clip for every sprite and area of a frame, nearly
    // always inside the surface: that clip is taken as it is, as SDL would.
    if (r.x >= 0 && r.y >= 0 && r.x + r.w <= _surface->w && r.y + r.h <= _surface->h) {
        _surface->clip_rect = r;
        return;
    }
    // SDL cuts the rectangle to the surface: on one 640 wide, x 610 with w 40 reaches 650 and is
    // cut to w 30, while x 600 with w 40 ends exactly at 640 and took the short way above.
    SDL_SetClipRect(_surface, &r);
}

Rectangle Canvas::GetClipRect() const
{
    if (!_surface)
        return Rectangle(0, 0, 0, 0);
    const SDL_Rect& r = _surface->clip_rect;
    return Rectangle(r.x, r.y, Sint16(r.w), Sint16(r.h));
}

// Alpha is ignored: the fill is opaque. False covers an empty rectangle as well as a failed fill,
// so it need not mean an error.
bool Canvas::FillRect(const Rectangle& rect, const Color& colour)
{
    if (!_surface || rect.w <= 0 || rect.h <= 0)
        return false;
    SDL_Rect r = {rect.x, rect.y, Uint16(rect.w), Uint16(rect.h)};
    const Uint32 value = SDL_MapRGB(_surface->format, colour.GetR(), colour.GetG(), colour.GetB());
    return SDL_VideoWrapper::SDL_FillRectWrapper(_surface, &r, value) == 0;
}

bool Canvas::Clear(const Color& colour)
{
    if (!_surface)
        return false;
    const Uint32 value = SDL_MapRGB(_surface->format, colour.GetR(), colour.GetG(), colour.GetB());
    return SDL_VideoWrapper::SDL_FillRectWrapper(_surface, nullptr, value) == 0;
}

// Draws an outline one pixel thick that lies wholly inside the rectangle. It writes the pixels
// directly, so neither the clip rectangle nor blending applies; only the surface's edges limit it.
void Canvas::DrawRect(const Rectangle& rect, const Color& colour)
{
    if (!_surface || rect.w <= 0 || rect.h <= 0)
        return;
    const Uint32 value =
        SDL_MapRGBA(_surface->format, colour.GetR(), colour.GetG(), colour.GetB(), colour.GetA());
    const bool locked = Lock();
    if (_surface->pixels) {
        const int bpp = _surface->format->BytesPerPixel;
        Uint8* base = static_cast<Uint8*>(_surface->pixels);
        auto plot = [&](int x, int y) {
            if (x >= 0 && y >= 0 && x < _surface->w && y < _surface->h)
                WritePixel(base + y * _surface->pitch + x * bpp, bpp, value);
        };
        // right and bottom are the last pixels inside: x 10, y 20, w 5, h 4 gives right 14 and
        // bottom 23. Rows 20 and 23 are drawn from 10 to 14, rows 21 and 22 only at 10 and 14.
        const int left = rect.x;
        const int right = rect.x + rect.w - 1;
        const int top = rect.y;
        const int bottom = rect.y + rect.h - 1;
        // Starting at 0 and stopping at the surface's edge spares the steps over hidden rows; the
        // side columns may still lie outside, which plot checks.
        for (int y = std::max(top, 0); y <= bottom && y < _surface->h; ++y) {
            if (y == top || y == bottom) {
                for (int x = std::max(left, 0); x <= right && x < _surface->w; ++x)
                    plot(x, y);
            } else {
                plot(left, y);
                plot(right, y);
            }
        }
    }
    if (locked)
        Unlock();
}

// ---- dirty rectangles ---------------------------------------------------------------

bool Canvas::AddDirtyRect(int x, int y, int w, int h, bool force)
{
    // The values are narrowed to 16 bits, so they must lie between -32768 and 32767.
    return AddDirtyRect(Rectangle(Sint16(x), Sint16(y), Sint16(w), Sint16(h)), force);
}

// True only when a new entry was added. False also means that the area was merged into the last
// entry, so it must not be read as "nothing to update".
bool Canvas::AddDirtyRect(const Rectangle& rect, bool force)
{
    if (!_offscreenDirtyRects && !force && !rect.OnScreen())
        return false;
    Rectangle r(rect);
    const int width = GetW();
    const int height = GetH();
    // Cutting at the left takes the hidden part off the width: x -4 with w 10 becomes x 0 with w
    // 6. A rectangle wholly outside ends with a size of 0 or less, as x 700 on a width of 640
    // gives at most -60, and is rejected below.
    if (r.x < 0) {
        r.w = Sint16(r.w + r.x);
        r.x = 0;
    }
    if (r.y < 0) {
        r.h = Sint16(r.h + r.y);
        r.y = 0;
    }
    if (r.x + r.w > width)
        r.w = Sint16(width - r.x);
    if (r.y + r.h > height)
        r.h = Sint16(height - r.y);
    if (r.w <= 0 || r.h <= 0)
        return false;
    // Only the last entry is tried for a merge, which keeps the cost the same however long the
    // list is. Entries may therefore still overlap earlier ones.
    if (!_dirtyRects.empty() && _dirtyRects.back().QuickIntersects(r)) {
        _dirtyRects.back().Union(r);
        return false;
    }
    _dirtyRects.push_back(r);
    return true;
}

void Canvas::ClearDirtyRects()
{
    _dirtyRects.clear();
}

// Finds the entry by address, not by value: r must point into the list from GetDirtyRects(), and
// an equal copy removes nothing. The loop ends right after the erase because the iterator is no
// longer valid then.
void Canvas::ClearDirtyRect(const Rectangle* r)
{
    for (auto it = _dirtyRects.begin(); it != _dirtyRects.end(); ++it) {
        if (&*it == r) {
            _dirtyRects.erase(it);
            return;
        }
    }
}

void Canvas::UpdateRects()
{
    _lastPushedRects = 0;
    _lastPushedPixels = 0;
    _pushed.clear();
    if (!_surface) {
        ClearDirtyRects();
        return;
    }
    const int width = _surface->w;
    const int height = _surface->h;
    // One call for the whole frame: under X each call is a round trip. The
    // storage is kept from frame to frame.
    std::vector<SDL_Rect>& push = _pushed;
    // SDL_UpdateRects does no clipping of its own, so each entry is brought inside the surface
    // here. AddDirtyRect has already cut its entries, but GetDirtyRects() lets callers change the
    // list directly.
    for (Rectangle& r : _dirtyRects) {
        if (r.x < 0)
            r.x = 0;
        // An entry beyond the right edge is moved to the last column: x 700 with w 20 on a width
        // of 640 becomes x 639, and the width is then cut to 1.
        if (r.x >= width)
            r.x = Sint16(width - 1);
        if (r.y < 0)
            r.y = 0;
        if (r.y >= height)
            r.y = Sint16(height - 1);
        if (r.x + r.w >= width)
            r.w = Sint16(width - r.x);
        if (r.y + r.h >= height)
            r.h = Sint16(height - r.y);
        // SDL reads a zero size as "the whole screen"; an empty rectangle updates nothing.
        if (r.w <= 0 || r.h <= 0)
            continue;
        push.push_back(SDL_Rect{r.x, r.y, Uint16(r.w), Uint16(r.h)});
    }
    if (!push.empty())
        SDL_UpdateRects(_surface, int(push.size()), push.data());
    _lastPushedRects = int(push.size());
    // Pixels covered by two overlapping entries count twice, so this measures the amount pushed
    // and not the area changed. The conversion to long comes before the multiplication.
    for (const SDL_Rect& r : push)
        _lastPushedPixels += long(r.w) * r.h;
    ClearDirtyRects();
}

Canvas::DirtyRectList& Canvas::GetDirtyRects()
{
    return _dirtyRects;
}

bool Canvas::OffscreenDirtyRectsEnabled() const
{
    return _offscreenDirtyRects;
}

void Canvas::EnableOffscreenDirtyRects(bool on)
{
    // While on, AddDirtyRect skips the OnScreen() test, as it does for force, but still cuts each
    // rectangle to the canvas.
    _offscreenDirtyRects = on;
}

// ---- diagnostics ----------------------------------------------------------------------

void Canvas::DumpSurface(Rectangle* rect, SDL_Surface* surface)
{
    // Logs the format first, then one entry per pixel of rect, so keep rect small: 100 by 100
    // makes 10000 entries. The pixel part needs a rectangle and four bytes per pixel.
    if (!UsesDebugVar() || !surface)
        return;
    const SDL_PixelFormat* f = surface->format;
    DebugOut(0, "Rmask = %d", int(f->Rmask));
    DebugOut(0, "Gmask = %d", int(f->Gmask));
    DebugOut(0, "Bmask = %d", int(f->Bmask));
    DebugOut(0, "Amask = %d", int(f->Amask));
    DebugOut(0, "Rshift = %d", f->Rshift);
    DebugOut(0, "Gshift = %d", f->Gshift);
    DebugOut(0, "Bshift = %d", f->Bshift);
    DebugOut(0, "Ashift = %d", f->Ashift);
    DebugOut(0, "Rloss = %d", f->Rloss);
    DebugOut(0, "Gloss = %d", f->Gloss);
    DebugOut(0, "Bloss = %d", f->Bloss);
    DebugOut(0, "Aloss = %d", f->Aloss);
    DebugOut(0, "colorkey = %d", int(f->colorkey));
    DebugOut(0, "alpha = %d", f->alpha);
    if (!rect || !Is32(surface))
        return;
    const bool locked = Lock(surface);
    if (surface->pixels) {
        for (int row = 0; row < rect->h; ++row) {
            const int y = rect->y + row;
            if (y < 0 || y >= surface->h)
                continue;
            for (int col = 0; col < rect->w; ++col) {
                const int x = rect->x + col;
                if (x < 0 || x >= surface->w)
                    continue;
                // The four bytes are logged in memory order, not as red, green, blue, alpha. With
                // the masks in kAlphaMasks on a little-endian machine, the pixel 0xFF102030 prints
                // as 48, 32, 16, 255. The row and column printed count from the rectangle's
                // corner.
                const Uint8* p = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch + x * 4;
                DebugOut(0, "Pixel = %d, %d, %d, %d, %d, %d", row, col, p[0], p[1], p[2], p[3]);
            }
        }
    }
    if (locked)
        Unlock(surface);
}

void Canvas::DumpSurfaceInfo(SDL_Surface*, const std::string&) {}
