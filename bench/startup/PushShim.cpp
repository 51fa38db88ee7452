// A counting shim for start-up measurements, loaded with LD_PRELOAD into the
// game or into the minimal program: it stands between the program and SDL's
// SDL_UpdateRects, SDL_UpdateRect and SDL_Flip, looks at what each push
// shows, and at the first push that is not all black writes one line to the
// file named by PUSHSHIM_REPORT and ends the process at once (the way down is
// not part of a start, and a process that has shown its first picture has
// nothing left to tell):
//
//   shown=<ns> first=<ns> black=<pushes> size=<w>x<h>x<bits>
//
// shown is CLOCK_MONOTONIC at that push, first the same at the first push of
// any kind, black how many pushes before it showed only black, size the
// screen surface's. The clock is the one the launching benchmark reads, so
// the two can be subtracted.
#include <SDL.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

long long g_first_ns = -1;
int g_black_pushes = 0;
int g_inside = 0; // SDL_UpdateRect and SDL_Flip may call SDL_UpdateRects themselves

// SDL's own functions, found when the shim loads: a lookup at the first push
// would wait for any library another thread is opening just then, and that
// wait is the shim's, not the program's.
void (*g_realUpdateRects)(SDL_Surface*, int, SDL_Rect*) = nullptr;
void (*g_realUpdateRect)(SDL_Surface*, Sint32, Sint32, Uint32, Uint32) = nullptr;
int (*g_realFlip)(SDL_Surface*) = nullptr;

__attribute__((constructor)) void FindSdl()
{
    g_realUpdateRects =
        reinterpret_cast<void (*)(SDL_Surface*, int, SDL_Rect*)>(dlsym(RTLD_NEXT, "SDL_UpdateRects"));
    g_realUpdateRect = reinterpret_cast<void (*)(SDL_Surface*, Sint32, Sint32, Uint32, Uint32)>(
        dlsym(RTLD_NEXT, "SDL_UpdateRect"));
    g_realFlip = reinterpret_cast<int (*)(SDL_Surface*)>(dlsym(RTLD_NEXT, "SDL_Flip"));
}

long long now_ns(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

// Whether any pixel of the rectangles has a colour (an alpha channel alone
// does not count: the display shows only the colour).
int shows_colour(SDL_Surface* screen, int count, const SDL_Rect* rects)
{
    if (!screen || !screen->pixels || !screen->format)
        return 0;
    const SDL_PixelFormat* f = screen->format;
    const Uint32 colour = f->Rmask | f->Gmask | f->Bmask;
    const int bytes = f->BytesPerPixel;
    if (bytes < 1 || bytes > 4 || (colour == 0 && bytes != 1))
        return 0;
    if (SDL_MUSTLOCK(screen) && SDL_LockSurface(screen) < 0)
        return 0;
    int found = 0;
    for (int r = 0; r < count && !found; ++r) {
        int x0 = rects[r].x, y0 = rects[r].y, w = rects[r].w, h = rects[r].h;
        if (w == 0 && h == 0) {
            x0 = 0;
            y0 = 0;
            w = screen->w;
            h = screen->h;
        }
        if (x0 < 0)
            x0 = 0;
        if (y0 < 0)
            y0 = 0;
        if (x0 + w > screen->w)
            w = screen->w - x0;
        if (y0 + h > screen->h)
            h = screen->h - y0;
        for (int y = y0; y < y0 + h && !found; ++y) {
            const Uint8* row =
                static_cast<const Uint8*>(screen->pixels) + size_t(y) * screen->pitch + size_t(x0) * bytes;
            for (int x = 0; x < w; ++x, row += bytes) {
                Uint32 pixel = 0;
                std::memcpy(&pixel, row, size_t(bytes)); // little-endian machines
                if (bytes == 1 ? pixel != 0 : (pixel & colour) != 0) {
                    found = 1;
                    break;
                }
            }
        }
    }
    if (SDL_MUSTLOCK(screen))
        SDL_UnlockSurface(screen);
    return found;
}

void note_push(SDL_Surface* screen, int count, const SDL_Rect* rects)
{
    const long long now = now_ns();
    if (g_first_ns < 0)
        g_first_ns = now;
    if (!shows_colour(screen, count, rects)) {
        ++g_black_pushes;
        return;
    }
    const char* path = std::getenv("PUSHSHIM_REPORT");
    if (path) {
        char line[160];
        const int length = std::snprintf(line, sizeof line, "shown=%lld first=%lld black=%d size=%dx%dx%d\n",
                                         now, g_first_ns, g_black_pushes, screen->w, screen->h,
                                         screen->format ? screen->format->BitsPerPixel : 0);
        const int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) {
            const ssize_t written = write(fd, line, size_t(length));
            (void)written; // a report that cannot be written reads as none
            close(fd);
        }
    }
    _exit(0);
}

} // namespace

extern "C" {

void SDL_UpdateRects(SDL_Surface* screen, int numrects, SDL_Rect* rects)
{
    void (*real)(SDL_Surface*, int, SDL_Rect*) = g_realUpdateRects;
    const int outer = !g_inside;
    g_inside = 1;
    real(screen, numrects, rects);
    g_inside = 0;
    if (outer)
        note_push(screen, numrects, rects);
}

void SDL_UpdateRect(SDL_Surface* screen, Sint32 x, Sint32 y, Uint32 w, Uint32 h)
{
    void (*real)(SDL_Surface*, Sint32, Sint32, Uint32, Uint32) = g_realUpdateRect;
    const int outer = !g_inside;
    g_inside = 1;
    real(screen, x, y, w, h);
    g_inside = 0;
    if (outer) {
        SDL_Rect rect = {Sint16(x), Sint16(y), Uint16(w), Uint16(h)};
        note_push(screen, 1, &rect);
    }
}

int SDL_Flip(SDL_Surface* screen)
{
    int (*real)(SDL_Surface*) = g_realFlip;
    const int outer = !g_inside;
    g_inside = 1;
    const int result = real(screen);
    g_inside = 0;
    if (outer) {
        SDL_Rect whole = {0, 0, 0, 0};
        note_push(screen, 1, &whole);
    }
    return result;
}

} // extern "C"
