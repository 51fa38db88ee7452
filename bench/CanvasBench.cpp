// Blitting onto the 800 by 600 screen surface: a full opaque canvas, a
// per-pixel-alpha sprite and a colour-keyed (RLE) sprite, each next to a
// memcpy of the same number of bytes, so the cost of a blit reads as a
// multiple of the cheapest possible copy on this machine.

#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "media/Canvas.h"

namespace {

const int kScreenW = 800;
const int kScreenH = 600;
const int kSprite = 128;

SDL_Surface* Screen()
{
    static SDL_Surface* screen = [] {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        SDL_Init(SDL_INIT_VIDEO | SDL_INIT_NOPARACHUTE);
        SDL_Surface* s = SDL_SetVideoMode(kScreenW, kScreenH, 32, 0);
        if (s)
            Canvas::SetDefaultPixelFormat(s->format);
        return s;
    }();
    return screen;
}

// The screen as a canvas; the surface stays SDL's.
struct ScreenCanvas {
    ScreenCanvas() : canvas(Screen()) {}
    ~ScreenCanvas() { canvas.SetSurface(nullptr); }
    Canvas canvas;
};

void MemcpyOf(benchmark::State& state, size_t bytes)
{
    // Two equal blocks from malloc tend to lie a multiple of 4 KiB apart,
    // which makes the processor stall on false store-to-load dependencies
    // and slows the copy of a sprite-sized block more than tenfold; the
    // destination is moved by a cache line so that the copy runs at full
    // speed, as the blits it is compared with do.
    const size_t shift = 64;
    std::vector<unsigned char> from(bytes, 0x5A);
    std::vector<unsigned char> to(bytes + shift);
    for (auto _ : state) {
        std::memcpy(to.data() + shift, from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
}

void BM_BlitOpaqueFullCanvas(benchmark::State& state)
{
    if (!Screen()) {
        state.SkipWithError("no video mode");
        return;
    }
    ScreenCanvas screen;
    Canvas background(kScreenW, kScreenH); // in the display format
    background.Clear(Color(40, 90, 160));
    for (auto _ : state) {
        screen.canvas.Blit(background, 0, 0);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kScreenW * kScreenH * 4);
}

void BM_MemcpyFullCanvas(benchmark::State& state)
{
    MemcpyOf(state, size_t(kScreenW) * kScreenH * 4);
}

void BM_BlitPerPixelAlphaSprite(benchmark::State& state)
{
    if (!Screen()) {
        state.SkipWithError("no video mode");
        return;
    }
    ScreenCanvas screen;
    Canvas sprite(kSprite, kSprite, Canvas::Format32Alpha());
    // A soft disc: opaque centre, fading edge, transparent corners.
    for (int y = 0; y < kSprite; ++y)
        for (int x = 0; x < kSprite; ++x) {
            const int dx = x - kSprite / 2;
            const int dy = y - kSprite / 2;
            const int d2 = dx * dx + dy * dy;
            const int r2 = (kSprite / 2) * (kSprite / 2);
            const int a = d2 >= r2 ? 0 : 255 - 255 * d2 / r2;
            sprite.SetPixel(x, y, Color(220, 180, 40, Uint8(a)));
        }
    for (auto _ : state) {
        screen.canvas.Blit(sprite, 300, 200);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kSprite * kSprite * 4);
}

void BM_BlitColourKeyedSprite(benchmark::State& state)
{
    if (!Screen()) {
        state.SkipWithError("no video mode");
        return;
    }
    ScreenCanvas screen;
    Canvas sprite(kSprite, kSprite);
    sprite.Clear(Color(255, 0, 255));
    sprite.FillRect(Rectangle(16, 16, 96, 96), Color(30, 160, 60));
    sprite.FillRect(Rectangle(48, 0, 32, 128), Color(200, 200, 200));
    sprite.SetRLEWish(true);
    sprite.UseTransparency(true);
    for (auto _ : state) {
        screen.canvas.Blit(sprite, 300, 200);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kSprite * kSprite * 4);
}

void BM_MemcpySprite(benchmark::State& state)
{
    MemcpyOf(state, size_t(kSprite) * kSprite * 4);
}

} // namespace

BENCHMARK(BM_BlitOpaqueFullCanvas);
BENCHMARK(BM_MemcpyFullCanvas);
BENCHMARK(BM_BlitPerPixelAlphaSprite);
BENCHMARK(BM_BlitColourKeyedSprite);
BENCHMARK(BM_MemcpySprite);
