#pragma once
// SoftBlitter: faster software paths for the blits that fill a frame, with
// exactly the pixels SDL 1.2 would write. SDL's own choices for them are slow
// on this platform: a per-pixel-alpha picture onto a 32-bit surface goes
// through a one-pixel-at-a-time C loop (no vector path is built in), a
// colour-keyed picture that fades through its surface alpha through SDL's
// generic one that takes every pixel apart, and a plain copy uses
// non-temporal stores that push the freshly painted area out of the cache
// just before the sprites are blended onto it.
//
// The cases taken:
// - per-pixel alpha: a 32-bit source with alpha 0xFF000000 and SDL_SRCALPHA,
//   without RLE (a colour key is ignored, as SDL ignores it), onto a 32-bit
//   target with the same red, green and blue masks (the target's own alpha
//   byte is kept, as SDL keeps it);
// - copy: source and target of one pixel format (two bytes or more per
//   pixel), the source without colour key and without effective alpha;
// - keyed copy, keyed blend and surface-alpha blend: a 32-bit source with a
//   byte for each of red, green and blue and no alpha of its own, with a
//   colour key, a surface alpha below opaque or both, without RLE, onto a
//   target of the same format (the spare byte as SDL leaves it: cleared by
//   the keyed copy, 0xFF after a surface-alpha blend).
// Anything else (locked, hardware or RLE surfaces, one surface onto itself,
// other formats) is left to SDL. Static operations only; the caller owns the
// surfaces, and the usual SDL rule applies: one thread per surface at a time.

#include <SDL.h>

class SoftBlitter {
public:
    SoftBlitter() = delete;

    // Blits as SDL_UpperBlit would (same clipping against the source and the
    // target's clip rectangle, same final dstRect) and answers true when the
    // case is one of the above; false, with nothing touched, otherwise.
    static bool Blit(SDL_Surface* src, SDL_Rect* srcRect, SDL_Surface* dst, SDL_Rect* dstRect);

    // Whether Blit would take the case (for tests and diagnostics).
    static bool Handles(SDL_Surface* src, SDL_Surface* dst);

    // Blends with vectors of at most this many bits (128, 256 or 512) as far
    // as the processor has them, rather than with its widest: for the tests
    // of the narrower ways.
    static void LimitVectors(int bits);
};
