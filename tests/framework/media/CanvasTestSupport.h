#pragma once
// Shared by the canvas tests: a headless SDL with a temporary user folder for
// the whole test program (the debug log is made once per process, in the user
// folder of that moment), the text of the debug log, and a small PNG writer so
// that tests can make their own fixtures and leave pictures for a person to
// look at.

#include <SDL.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "foundation/Debug.h"
#include "HeadlessEnvironment.h"
#include "LogWatch.h"
#include "TestSupport.h"

namespace canvastest {

// Starts SDL's video (dummy driver) once, inside a user folder that lives as
// long as the program.
// A surface the test owns, freed when it goes.
struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceFree>;

using testsupport::LogText;

// Everything the log gained since the text "before" was read.
inline std::string LogSince(const std::string& before)
{
    const std::string now = LogText();
    return now.size() >= before.size() ? now.substr(before.size()) : now;
}

// ---- a minimal PNG encoder (stored deflate blocks, no compression) ---------

inline uint32_t Crc32(const unsigned char* data, size_t n, uint32_t crc = 0)
{
    static uint32_t table[256];
    static bool ready = false;
    if (!ready) {
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            table[i] = c;
        }
        ready = true;
    }
    crc = ~crc;
    for (size_t i = 0; i < n; ++i)
        crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

inline void PutBe32(std::string& out, uint32_t v)
{
    out.push_back(char(v >> 24));
    out.push_back(char(v >> 16));
    out.push_back(char(v >> 8));
    out.push_back(char(v));
}

inline void PngChunk(std::string& out, const char* type, const std::string& data)
{
    PutBe32(out, uint32_t(data.size()));
    std::string body = std::string(type, 4) + data;
    out += body;
    PutBe32(out, Crc32(reinterpret_cast<const unsigned char*>(body.data()), body.size()));
}

// An RGBA picture as PNG bytes; rgba holds w * h * 4 bytes, row by row. The
// header's size can be forged to make broken fixtures.
inline std::string EncodePng(int w, int h, const std::vector<uint8_t>& rgba, int headerW = -1,
                             int headerH = -1)
{
    std::string raw;
    for (int y = 0; y < h; ++y) {
        raw.push_back(0); // filter: none
        raw.append(reinterpret_cast<const char*>(rgba.data()) + size_t(y) * w * 4, size_t(w) * 4);
    }
    std::string z = "\x78\x01";
    uint32_t a = 1, b = 0;
    for (unsigned char c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    size_t at = 0;
    do {
        const size_t n = std::min<size_t>(65535, raw.size() - at);
        const bool last = at + n == raw.size();
        z.push_back(char(last ? 1 : 0));
        z.push_back(char(n & 0xFF));
        z.push_back(char(n >> 8));
        z.push_back(char(~n & 0xFF));
        z.push_back(char((~n >> 8) & 0xFF));
        z.append(raw, at, n);
        at += n;
    } while (at < raw.size());
    PutBe32(z, (b << 16) | a);

    std::string png("\x89PNG\r\n\x1a\n", 8);
    std::string ihdr;
    PutBe32(ihdr, uint32_t(headerW < 0 ? w : headerW));
    PutBe32(ihdr, uint32_t(headerH < 0 ? h : headerH));
    ihdr += std::string("\x08\x06\x00\x00\x00", 5); // 8 bits, RGBA
    PngChunk(png, "IHDR", ihdr);
    PngChunk(png, "IDAT", z);
    PngChunk(png, "IEND", "");
    return png;
}

// Writes any surface as an RGBA PNG (for a person to look at).
inline bool SavePng(SDL_Surface* s, const std::string& path)
{
    if (!s)
        return false;
    std::vector<uint8_t> rgba(size_t(s->w) * s->h * 4);
    if (SDL_MUSTLOCK(s))
        SDL_LockSurface(s);
    const int bpp = s->format->BytesPerPixel;
    for (int y = 0; y < s->h; ++y) {
        for (int x = 0; x < s->w; ++x) {
            const uint8_t* p = static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * bpp;
            Uint32 v = 0;
            switch (bpp) {
            case 1:
                v = *p;
                break;
            case 2:
                v = *reinterpret_cast<const Uint16*>(p);
                break;
            case 3:
                v = p[0] | (p[1] << 8) | (p[2] << 16);
                break;
            default:
                v = *reinterpret_cast<const Uint32*>(p);
                break;
            }
            uint8_t* d = &rgba[(size_t(y) * s->w + x) * 4];
            SDL_GetRGBA(v, s->format, &d[0], &d[1], &d[2], &d[3]);
            if ((s->flags & SDL_SRCCOLORKEY) && v == s->format->colorkey)
                d[3] = 0;
        }
    }
    if (SDL_MUSTLOCK(s))
        SDL_UnlockSurface(s);
    testsupport::WriteFile(path, EncodePng(s->w, s->h, rgba));
    return true;
}

// A small RGBA picture from a function of (x, y).
template <typename F> std::vector<uint8_t> Pixels(int w, int h, F colour)
{
    std::vector<uint8_t> rgba;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const SDL_Color c = colour(x, y);
            rgba.push_back(c.r);
            rgba.push_back(c.g);
            rgba.push_back(c.b);
            rgba.push_back(c.unused);
        }
    return rgba;
}

} // namespace canvastest
