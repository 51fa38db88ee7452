// The minimal SDL 1.2 program that IdleTool sets the resting game against: a
// window of the game's size that changes and pushes the given rectangles at
// the given times, and nothing else. Between two pushes it sleeps
// (SDL_Delay) and reads its events, as any SDL program must.
//
//     IdleReplay <pushes file> <width> <height> <window ms>
//
// Each line of the file is one push: the milliseconds from the start, then
// x y w h of each rectangle. Every rectangle is filled with the next of two
// colours before the push, so the pixels really change. On its last line
// the program prints "cpu_us <n> push_us <n> pushes <n> ms <n>": its CPU
// time (user and system) over the window, from its start to its end,
// without start-up, and the part of it spent inside SDL's pushes.

#include <SDL.h>

#include <sys/resource.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Push {
    Uint32 ms = 0;
    std::vector<SDL_Rect> rects;
};

long CpuMicroseconds()
{
    rusage usage = {};
    getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000000L + usage.ru_utime.tv_usec +
           usage.ru_stime.tv_usec;
}

long ThreadCpuNs()
{
    timespec t = {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1000000000L + t.tv_nsec;
}

bool ReadPushes(const char* path, std::vector<Push>& pushes)
{
    std::ifstream in(path);
    if (!in)
        return false;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        Push push;
        if (!(fields >> push.ms))
            continue;
        int x = 0, y = 0, w = 0, h = 0;
        while (fields >> x >> y >> w >> h)
            push.rects.push_back(SDL_Rect{Sint16(x), Sint16(y), Uint16(w), Uint16(h)});
        pushes.push_back(push);
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 5) {
        std::fprintf(stderr, "usage: %s <pushes file> <width> <height> <window ms>\n", argv[0]);
        return 2;
    }
    std::vector<Push> pushes;
    if (!ReadPushes(argv[1], pushes)) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 2;
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "SDL_Init: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Surface* screen = SDL_SetVideoMode(std::atoi(argv[2]), std::atoi(argv[3]), 32, SDL_SWSURFACE);
    if (!screen) {
        std::fprintf(stderr, "SDL_SetVideoMode: %s\n", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    SDL_ShowCursor(0);
    SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 40, 40, 40));
    SDL_UpdateRect(screen, 0, 0, 0, 0);
    // Let the window settle before the clock starts.
    SDL_Event event;
    for (int i = 0; i < 50; ++i) {
        while (SDL_PollEvent(&event)) {
        }
        SDL_Delay(10);
    }
    const Uint32 colours[2] = {SDL_MapRGB(screen->format, 200, 80, 40),
                               SDL_MapRGB(screen->format, 40, 80, 200)};
    const long cpuStart = CpuMicroseconds();
    long pushNs = 0; // inside SDL's pushes
    const Uint32 start = SDL_GetTicks();
    size_t done = 0;
    for (Push& push : pushes) {
        const Uint32 due = start + push.ms;
        const Sint32 wait = Sint32(due - SDL_GetTicks());
        if (wait > 0)
            SDL_Delay(Uint32(wait));
        while (SDL_PollEvent(&event)) {
        }
        for (SDL_Rect& r : push.rects)
            SDL_FillRect(screen, &r, colours[done & 1]);
        if (!push.rects.empty()) {
            const long before = ThreadCpuNs();
            SDL_UpdateRects(screen, int(push.rects.size()), push.rects.data());
            pushNs += ThreadCpuNs() - before;
        }
        ++done;
    }
    const Sint32 rest = Sint32(start + Uint32(std::atoi(argv[4])) - SDL_GetTicks());
    if (rest > 0)
        SDL_Delay(Uint32(rest));
    const long cpu = CpuMicroseconds() - cpuStart;
    std::printf("cpu_us %ld push_us %ld pushes %zu ms %u\n", cpu, pushNs / 1000, done,
                SDL_GetTicks() - start);
    SDL_Quit();
    return 0;
}
