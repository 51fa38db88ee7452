#pragma once
// One run of the image loader on arbitrary bytes, shared by the libFuzzer
// target and the test that replays its corpus: the bytes are decoded as a
// picture file would be, and whatever decodes is converted to the 32-bit
// format with alpha that sprites use, the step where a surface without a
// usable pixel format would be read.

#include <SDL.h>

#include <cstddef>
#include <cstdint>

#include "media/Canvas.h"

namespace fuzzimage {

// The decoded surface (owned by the caller) or null when the loader refused.
inline SDL_Surface* DecodeAndConvert(const uint8_t* data, size_t size)
{
    SDL_Surface* decoded = Canvas::DecodeImageData(data, size, "fuzz input");
    if (!decoded)
        return nullptr;
    SDL_Surface* probe =
        SDL_CreateRGBSurface(SDL_SWSURFACE, 1, 1, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000);
    SDL_Surface* converted =
        probe ? SDL_ConvertSurface(decoded, probe->format, SDL_SWSURFACE | SDL_SRCALPHA) : nullptr;
    if (probe)
        SDL_FreeSurface(probe);
    SDL_FreeSurface(decoded);
    return converted;
}

inline void RunOnce(const uint8_t* data, size_t size)
{
    if (SDL_Surface* s = DecodeAndConvert(data, size))
        SDL_FreeSurface(s);
}

} // namespace fuzzimage
