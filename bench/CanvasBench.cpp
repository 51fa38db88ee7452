// Blitting onto the 800 by 600 screen surface: a full opaque canvas,
// per-pixel-alpha sprites of three sizes and a colour-keyed (RLE) sprite,
// each next to a memcpy of the same number of bytes, so the cost of a blit
// reads as a multiple of the cheapest possible copy on this machine. The
// blits go the way the game's pictures go (a source and a target
// rectangle, through the video wrapper and its own blitter).

#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "media/Canvas.h"
#include "media/SoftBlitter.h"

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

// The whole of 'source' onto 'target' at (x, y), as the game blits.
void BlitAt(Canvas& target, Canvas& source, int x, int y)
{
    const Sint16 w = Sint16(source.GetW());
    const Sint16 h = Sint16(source.GetH());
    target.Blit(Rectangle(Sint16(x), Sint16(y), w, h), source, Rectangle(0, 0, w, h));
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
        BlitAt(screen.canvas, background, 0, 0);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kScreenW * kScreenH * 4);
}

void BM_MemcpyFullCanvas(benchmark::State& state)
{
    MemcpyOf(state, size_t(kScreenW) * kScreenH * 4);
}

// A disc over the whole (square) sprite, transparent in the corners, its
// alpha fading from the centre (edge 0) or, as most of the game's pictures,
// opaque but for an edge of that many pixels that fades out.
void PaintDisc(Canvas& sprite, int size, int edge)
{
    const int r = size / 2;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const int dx = x - r;
            const int dy = y - r;
            const int d2 = dx * dx + dy * dy;
            int a = 0;
            if (d2 < r * r) {
                if (edge == 0) {
                    a = 255 - 255 * d2 / (r * r);
                } else {
                    // Distance inside the rim, in eighths of a pixel.
                    int root = 0;
                    while ((root + 1) * (root + 1) <= d2 * 64)
                        ++root;
                    const int inside = r * 8 - root;
                    a = inside >= edge * 8 ? 255 : 255 * inside / (edge * 8);
                }
            }
            sprite.SetPixel(x, y, Color(220, 180, 40, Uint8(a)));
        }
}

// Arguments: the sprite's size, its fading edge (see PaintDisc), and the
// widest vectors the blend may use (128: the SSE2 rows every x86-64
// processor has; 256: AVX2; 512: AVX-512), each as far as the processor
// has them.
void BM_BlitPerPixelAlphaSprite(benchmark::State& state)
{
    if (!Screen()) {
        state.SkipWithError("no video mode");
        return;
    }
    const int size = int(state.range(0));
    ScreenCanvas screen;
    Canvas sprite(size, size, Canvas::Format32Alpha());
    PaintDisc(sprite, size, int(state.range(1)));
    SoftBlitter::LimitVectors(int(state.range(2)));
    for (auto _ : state) {
        BlitAt(screen.canvas, sprite, 300, 200);
        benchmark::ClobberMemory();
    }
    SoftBlitter::LimitVectors(512);
    state.SetBytesProcessed(int64_t(state.iterations()) * size * size * 4);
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
        BlitAt(screen.canvas, sprite, 300, 200);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kSprite * kSprite * 4);
}

void BM_MemcpySprite(benchmark::State& state)
{
    MemcpyOf(state, size_t(state.range(0)) * size_t(state.range(0)) * 4);
}

} // namespace

BENCHMARK(BM_BlitOpaqueFullCanvas);
BENCHMARK(BM_MemcpyFullCanvas);
BENCHMARK(BM_BlitPerPixelAlphaSprite)->ArgsProduct({{128, 96, 36}, {0, 2}, {128, 256, 512}});
BENCHMARK(BM_BlitColourKeyedSprite);
BENCHMARK(BM_MemcpySprite)->Arg(128)->Arg(96)->Arg(36);
