#pragma once
// Canvas: the framework's drawing surface. One object owns one SDL surface and
// offers everything the scene, the sprites, the dialogs and the sprite sheets
// do with pixels: creation in the right pixel format, pixel access, colour
// keys, per-surface alpha and RLE acceleration, clipping, fills and outlines,
// blits, a raw pixel copier, frame copies with mirroring and per-pixel alpha,
// drop shadows, zoom and rotation, and the list of dirty rectangles that
// limits screen updates.
//
// The canvas owns its surface (freed by the destructor), its dirty rectangles,
// its drop shadow and its 32-bit copy. It never owns the shadow source nor the
// frame link. A canvas is used by one thread at a time; only surface creation
// through CreateRGBCompatible and the video-mode change are locked, by the
// class-wide video mutex.
//
// Bodies live in Canvas.cpp (surface, pixels, keys, fills, dirty
// rectangles), CanvasBlit.cpp (blits, the raw copier, frame copies and their
// fades), CanvasLoad.cpp (image files) and CanvasZoom.cpp (zoom, rotation,
// drop shadows, the 32-bit copy).

#include <cstdint>
#include <string>
#include <vector>

#include "SDL.h"

#include "foundation/Color.h"
#include "foundation/Debug.h"
#include "foundation/Rectangle.h"

class Canvas : public Debug {
public:
    // The frame's dirty rectangles, kept by value.
    typedef std::vector<Rectangle> DirtyRectList;

    // The special pixel-format value "all bits set": a new canvas gets 32 bits
    // with an alpha channel (A 0xFF000000, R 0x00FF0000, G 0x0000FF00,
    // B 0x000000FF); a loaded image keeps the format it was decoded in.
    static SDL_PixelFormat* Format32Alpha()
    {
        return reinterpret_cast<SDL_PixelFormat*>(~static_cast<uintptr_t>(0));
    }
    // The largest picture that image loading accepts, per side.
    static constexpr int kMaxImageSide = 8192;

    // A blank w by h surface; a null format means the default pixel format.
    Canvas(int w, int h, SDL_PixelFormat* format = nullptr);
    // Adopts the surface (the canvas frees it); null gives a canvas without one.
    explicit Canvas(SDL_Surface* surface = nullptr);
    // Loads an image file (through its scrambled twin); an empty path gives a
    // canvas without surface. Format as for LoadImgCompatibleToSurface, with
    // Format32Alpha() keeping the picture's own format.
    Canvas(const std::string& path, SDL_PixelFormat* format = nullptr);
    ~Canvas() override;
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    // --- class-wide operations -------------------------------------------
    static Canvas* CreateRGB(Uint32 flags, int w, int h, int depth, Uint32 rmask, Uint32 gmask, Uint32 bmask,
                             Uint32 amask);
    // Holds the video mutex while creating, so that a loading thread never
    // creates a surface in a format that a mode change is replacing.
    static Canvas* CreateRGBCompatible(Uint32 flags, int w, int h);
    static Canvas* CreateRGBCompatible(Uint32 flags, int w, int h, SDL_PixelFormat* format);
    static void LockAll();
    static void UnlockAll();
    static void SetDefaultPixelFormat(SDL_PixelFormat* format);
    static SDL_PixelFormat* GetDefaultPixelFormat();
    static SDL_PixelFormat* Get32PixelFormat();

    static bool Lock(SDL_Surface* surface);
    static void Unlock(SDL_Surface* surface);
    // Outside the surface: GetPixel answers transparent black, SetPixel writes nothing.
    static Color GetPixel(SDL_Surface* surface, int x, int y);
    static void SetPixel(SDL_Surface* surface, int x, int y, const Color& colour);

    // --- image files (CanvasLoad.cpp) ---------------------------------------
    // A new surface owned by the caller, or null (with a log line).
    static SDL_Surface* LoadImgToSurface(const std::string& name);
    static SDL_Surface* LoadImgCompatibleToSurface(const std::string& name, SDL_PixelFormat* format);
    // An opaque decoded picture (no alpha channel, colour key, palette or
    // surface alpha) as a 32-bit surface of these whole-byte masks, pixel
    // for pixel what SDL's blit onto a new surface of them makes, without a
    // second picture where that can be helped: converted in the decoder's
    // own pixels, or the picture itself when it already is of that format.
    // The old surface is then the new one's or freed; null, the picture
    // untouched, for any other picture or format (the caller then blits).
    static SDL_Surface* OpaqueTo32(SDL_Surface* decoded, Uint32 r, Uint32 g, Uint32 b, Uint32 a);
    static Canvas* LoadImg(const std::string& name);
    static Canvas* LoadImgCompatible(const std::string& name, SDL_PixelFormat* format);
    // Decodes a picture already in memory (plain, not scrambled), with the
    // same checks as a file; "name" only labels the log line. For the image
    // fuzz target and its corpus test.
    static SDL_Surface* DecodeImageData(const unsigned char* data, size_t size, const std::string& name);

    // --- non-virtual helpers -------------------------------------------------
    void UseTransparency(bool on, bool rle = false);
    void UseTransparency(const Color& colour, bool rle = false);
    void SetPerPixelAlpha(int alpha) { _perPixelAlpha = alpha; }
    int GetPerPixelAlpha() const { return _perPixelAlpha; }
    int GetAlpha() const { return _alpha; }
    // Scales the alpha of every pixel of target by target's per-pixel alpha.
    void TransformPerPixelAlpha(Canvas* target);
    void CopyFrameInto(SDL_Rect* src, Canvas* target, int x, int y);
    void DumpSurface(Rectangle* rect, SDL_Surface* surface);
    void DumpSurfaceInfo(SDL_Surface* surface, const std::string& text);

    bool IsValid() const { return _valid; }
    void SetRLEWish(bool on) { _rleWish = on; }
    bool GetRLEWish() const { return _rleWish; }
    bool HasKeyFlag() const { return _hasKey; }
    Uint32 GetKeyValue() const { return _keyValue; }
    SDL_Surface* GetDropShadowSourceSurface() const { return _shadowSource; }
    void SetFrameLink(Canvas* frame) { _frameLink = frame; }
    Canvas* GetFrameLink() const { return _frameLink; }

    // --- virtual operations ----------------------------------------------------
    // Resets keys, shadow, alpha and flags and takes the surface; frees nothing.
    virtual void Init(SDL_Surface* surface);
    virtual void DeleteDropShadow();
    virtual void SetDropShadowSourceSurface(SDL_Surface* surface);
    virtual SDL_Surface* GetSurface() const;
    // A 32-bit picture of a 16-bit canvas (kept as the canvas's 32-bit copy);
    // the canvas's own surface for any other depth.
    virtual SDL_Surface* Get32Surface();
    // Takes the surface without freeing the old one, and empties the dirty list.
    virtual void SetSurface(SDL_Surface* surface);
    virtual bool Lock();
    virtual void Unlock();
    virtual Color GetPixel(int x, int y);
    virtual void SetPixel(int x, int y, const Color& colour);
    virtual Color MatchColor(Color& colour);
    virtual int GetW() const;
    virtual int GetH() const;
    virtual bool AddDirtyRect(int x, int y, int w, int h, bool force = false);
    // Clips a copy of r to the canvas and appends it, or widens the last
    // entry when the two overlap or touch. True when a new entry was added;
    // false when r was refused (off the screen without force, or nothing
    // left after clipping) or merged into the last entry.
    virtual bool AddDirtyRect(const Rectangle& r, bool force = false);
    virtual void ClearDirtyRects();
    // Removes the entry stored at r (an element of GetDirtyRects()); an
    // equal rectangle stored elsewhere removes nothing.
    virtual void ClearDirtyRect(const Rectangle* r);
    // Pushes every dirty rectangle to the display in one SDL_UpdateRects
    // call, then empties the list.
    virtual void UpdateRects();
    virtual bool Flip();
    // What the last UpdateRects pushed: rectangles and pixels (0 and 0 for
    // a frame that changed nothing on the display).
    int GetLastPushedRects() const { return _lastPushedRects; }
    long GetLastPushedPixels() const { return _lastPushedPixels; }
    // The rectangles themselves, clipped to the surface, as the display got them.
    const std::vector<SDL_Rect>& GetLastPushedAreas() const { return _pushed; }
    virtual bool HasColorKey() const;
    virtual bool SetColorKey(const Color& colour, bool rle = false);
    virtual Color GetColorKey() const;
    virtual void ClearColorKey();
    virtual void SetClipRect(Rectangle* rect);
    virtual void SetClipRect(const Rectangle& rect);
    virtual Rectangle GetClipRect() const;
    virtual bool FillRect(const Rectangle& rect, const Color& colour);
    virtual void DrawRect(const Rectangle& rect, const Color& colour);
    virtual bool Clear(const Color& colour);
    virtual bool Blit(const Rectangle& dst, Canvas& source, const Rectangle& src);
    virtual bool Blit(const Rectangle& dst, SDL_Surface* source, const Rectangle& src);
    virtual bool Blit(Canvas& source, int x, int y);
    virtual bool Blit(SDL_Surface* source, int x, int y);
    virtual bool RawBlit(const Rectangle& dst, Canvas& source, const Rectangle& src);
    // Drop shadows (CanvasZoom.cpp). The colour's alpha becomes alpha.
    virtual SDL_Surface* CreateDropShadow(Color& colour, int alpha);
    virtual SDL_Surface* CreateDropShadow16(Color& colour, int alpha);
    virtual SDL_Surface* GetDropShadow() const;
    virtual int GetDropShadowAlpha() const;
    virtual void SetAlpha(int alpha);
    virtual void CopyFrame(SDL_Rect* src, Canvas* target, bool mirrorH, bool mirrorV);
    virtual DirtyRectList& GetDirtyRects();
    // A new surface the caller owns: scaled and rotated by SDL_gfx; null on failure.
    virtual SDL_Surface* SuperZoomSurface(double angle, double zoomX, double zoomY, bool smooth);
    virtual bool HasRLE() const;
    virtual void SetRLE(bool on, SDL_Surface* surface = nullptr);
    virtual bool OffscreenDirtyRectsEnabled() const;
    virtual void EnableOffscreenDirtyRects(bool on);
    virtual void CopyFrameNoMirror(SDL_Rect* src, Canvas* target);

protected:
    DirtyRectList _dirtyRects;
    SDL_Surface* _surface;      // owned; may be null
    SDL_Surface* _shadowSource; // not owned; the sprite's scaled surface outlives the shadow it makes
    Canvas* _surface32;         // owned; the 32-bit copy of a 16-bit canvas
    SDL_Surface* _dropShadow;   // owned
    // owned; the last shadow deleted, whose surface the next shadow of the
    // same size and format is painted into rather than made anew (a dialog's
    // shadow is made again at each step of its fade)
    SDL_Surface* _spareShadow;
    int _dropShadowAlpha;
    int _perPixelAlpha;
    int _alpha;
    bool _rleWish;
    bool _offscreenDirtyRects;
    Uint32 _keyValue;
    bool _hasKey;
    bool _valid;
    Canvas* _frameLink; // not owned; the sprite sheet that sets it owns the frame
    int _lastPushedRects = 0;
    long _lastPushedPixels = 0;
    std::vector<SDL_Rect> _pushed; // what the last UpdateRects pushed; kept to reuse its storage

private:
    void InitMembers();
    // The body of both frame copies; caller names the operation in the log.
    void CopyFrameRows(const char* caller, SDL_Rect* src, Canvas* target, bool mirrorH, bool mirrorV);
};

// Copies pixels without blending (alpha and colour keys travel as data),
// clipped to the target's clip rectangle. Surfaces that are not both 32-bit
// are converted through SDL. False when nothing was copied.
bool Canvas_SimpleRawBlitter(Canvas* target, int tx, int ty, Canvas* source, int sx, int sy, int w, int h);
bool Canvas_SimpleRawBlitter(SDL_Surface* target, int tx, int ty, SDL_Surface* source, int sx, int sy, int w,
                             int h);

// Asks the application object whether it serves the name itself (names with
// "://"); its surface, owned by the caller, or null.
SDL_Surface* AlternateProvidersTo32bppSDLSurface(const std::string& name);
