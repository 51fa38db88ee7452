#pragma once
// DialogOpacityMap: which parts of a dialog's canvas are wholly opaque, kept
// by blocks of 16x16 pixels so that the idle loop's question "does the
// dialog cover this change?" is answered without reading the same pixels in
// every pass. A block is read once, the first time a question touches it,
// and read again only after its pixels were said to have changed (Forget)
// or the surface's look changed (another surface, format, key or alpha
// flags: noticed by the map itself). For a block not wholly opaque the map
// keeps which of its pixels are, so an answer is always the one a reading
// of every pixel of the area gives.
//
// Ownership: the map holds no pointer it owns; the surface is the dialog's
// canvas's and is only compared and read. Whoever writes into the canvas
// must tell the map where (Forget), or everything (ForgetAll).

#include <vector>

#include <SDL.h>

#include "foundation/Rectangle.h"

class DialogOpacityMap {
public:
    static constexpr int kBlock = 16;
    static_assert(kBlock <= 16, "a block's row of pixels is one 16-bit mask");

    // Whether every pixel of area (in the surface's coordinates, wholly
    // inside it) is opaque: of whole alpha where the surface blends by its
    // pixels' alpha, and not the colour key where it has one. A surface that
    // neither blends by pixel nor has a key is opaque everywhere. Only
    // 32-bit surfaces are read; any other answers false.
    bool Opaque(SDL_Surface* surface, const Rectangle& area);
    // The pixels of that area (in the surface's coordinates) have changed.
    void Forget(int x, int y, int w, int h);
    void Forget(const Rectangle& area) { Forget(area.x, area.y, area.w, area.h); }
    void ForgetAll();

private:
    enum : Uint8 { kUnknown = 0, kOpaque = 1, kMixed = 2 };

    // Adopts the surface's look, forgetting every block when it differs from
    // the one the blocks were read with.
    void Follow(SDL_Surface* surface, bool perPixel, bool keyed, Uint32 amask, Uint32 key);
    // Reads block (bx, by) of the surface, locked: its state, and where it
    // is not wholly opaque, which of its pixels are.
    void ReadBlock(SDL_Surface* surface, int bx, int by);

    const SDL_Surface* _surface = nullptr; // not owned; compared only
    const void* _pixels = nullptr;
    int _w = 0;
    int _h = 0;
    int _pitch = 0;
    bool _perPixel = false;
    bool _keyed = false;
    Uint32 _amask = 0;
    Uint32 _key = 0;
    int _columns = 0;
    int _rows = 0;
    std::vector<Uint8> _blocks; // _columns x _rows, row by row
    std::vector<Uint16> _masks; // kBlock rows a block: bit i set where pixel i of the row is opaque
};
