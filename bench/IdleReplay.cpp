// The minimal SDL 1.2 program that IdleTool sets the resting game against: a
// window of the game's size and the game's audio device (22050 Hz, 16-bit,
// stereo, 1536 frames a buffer, fed silence), that paints and pushes the
// given rectangles at the given times, and nothing else. Each rectangle is
// painted as a dirty-rectangle engine paints it at the least: an opaque copy
// of the background under it, then a picture with per-pixel alpha blended
// over it; the two backgrounds take turns, so the pixels really change.
// Between two pushes it sleeps (SDL_Delay) and reads its events, as any SDL
// program must.
//
//     IdleReplay <pushes file> <width> <height> <window ms> [--no-audio]
//
// Each line of the file is one push: the milliseconds from the start, then
// x y w h of each rectangle. On its last line the program prints
// "cpu_us <n> push_us <n> main_us <n> audio_us <n> pushes <n> ms <n>": its
// CPU time (user and system) over the window, from its start to its end,
// without start-up; the part of it spent inside SDL's pushes; and the part
// on its main thread and on SDL's audio thread.

#include <SDL.h>

#include <pthread.h>
#include <sys/resource.h>
#include <time.h>

#include <atomic>
#include <cstring>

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

long ClockNs(clockid_t clock)
{
    timespec t = {};
    clock_gettime(clock, &t);
    return t.tv_sec * 1000000000L + t.tv_nsec;
}

// SDL's audio thread, known from its first call.
std::atomic<bool> g_audioKnown{false};
pthread_t g_audioThread;

void Silence(void*, Uint8* stream, int len)
{
    if (!g_audioKnown.load()) {
        g_audioThread = pthread_self();
        g_audioKnown.store(true);
    }
    std::memset(stream, 0, size_t(len));
}

// The audio thread's CPU so far; 0 before its first call.
long AudioThreadNs()
{
    clockid_t clock;
    if (!g_audioKnown.load() || pthread_getcpuclockid(g_audioThread, &clock) != 0)
        return 0;
    return ClockNs(clock);
}

// A picture of the screen's size and format: stripes whose colours depend
// on the seed, so that two of them differ at every pixel.
SDL_Surface* Stripes(SDL_Surface* screen, int seed)
{
    SDL_Surface* picture = SDL_DisplayFormat(screen);
    if (!picture)
        return nullptr;
    for (int y = 0; y < picture->h; y += 8) {
        SDL_Rect band = {0, Sint16(y), Uint16(picture->w), 8};
        SDL_FillRect(picture, &band,
                     SDL_MapRGB(picture->format, Uint8(40 + 30 * seed + y % 97), Uint8(80 + (y * 3) % 101),
                                Uint8(200 - 40 * seed)));
    }
    return picture;
}

// A picture with per-pixel alpha over the whole screen: alpha varies, as
// over a sprite's smoothed edges.
SDL_Surface* Translucent(SDL_Surface* screen)
{
    SDL_Surface* picture = SDL_CreateRGBSurface(SDL_SWSURFACE | SDL_SRCALPHA, screen->w, screen->h, 32,
                                                0x00ff0000u, 0x0000ff00u, 0x000000ffu, 0xff000000u);
    if (!picture)
        return nullptr;
    SDL_LockSurface(picture);
    for (int y = 0; y < picture->h; ++y) {
        Uint32* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(picture->pixels) + y * picture->pitch);
        for (int x = 0; x < picture->w; ++x)
            row[x] = (Uint32((x + y) % 256) << 24) | (Uint32(x % 200) << 16) | (Uint32(y % 180) << 8) | 90u;
    }
    SDL_UnlockSurface(picture);
    return picture;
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
        std::fprintf(stderr, "usage: %s <pushes file> <width> <height> <window ms> [--no-audio]\n", argv[0]);
        return 2;
    }
    const bool audio = !(argc > 5 && std::strcmp(argv[5], "--no-audio") == 0);
    std::vector<Push> pushes;
    if (!ReadPushes(argv[1], pushes)) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 2;
    }
    if (SDL_Init(SDL_INIT_VIDEO | (audio ? SDL_INIT_AUDIO : 0)) != 0) {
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
    if (audio) {
        SDL_AudioSpec wanted = {};
        wanted.freq = 22050;
        wanted.format = AUDIO_S16SYS;
        wanted.channels = 2;
        wanted.samples = 1536;
        wanted.callback = Silence;
        if (SDL_OpenAudio(&wanted, nullptr) != 0) {
            std::fprintf(stderr, "SDL_OpenAudio: %s\n", SDL_GetError());
            SDL_Quit();
            return 1;
        }
        SDL_PauseAudio(0);
    }
    SDL_Surface* backgrounds[2] = {Stripes(screen, 0), Stripes(screen, 1)};
    SDL_Surface* translucent = Translucent(screen);
    if (!backgrounds[0] || !backgrounds[1] || !translucent) {
        std::fprintf(stderr, "cannot make the pictures: %s\n", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    SDL_BlitSurface(backgrounds[1], nullptr, screen, nullptr);
    SDL_UpdateRect(screen, 0, 0, 0, 0);
    // Let the window settle before the clock starts.
    SDL_Event event;
    for (int i = 0; i < 50; ++i) {
        while (SDL_PollEvent(&event)) {
        }
        SDL_Delay(10);
    }
    const long cpuStart = CpuMicroseconds();
    const long mainStart = ClockNs(CLOCK_THREAD_CPUTIME_ID);
    const long audioStart = AudioThreadNs();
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
        for (SDL_Rect& r : push.rects) {
            SDL_Rect to = r;
            SDL_BlitSurface(backgrounds[done & 1], &r, screen, &to);
            to = r;
            SDL_BlitSurface(translucent, &r, screen, &to);
        }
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
    const long mainNs = ClockNs(CLOCK_THREAD_CPUTIME_ID) - mainStart;
    const long audioNs = AudioThreadNs() - audioStart;
    std::printf("cpu_us %ld push_us %ld main_us %ld audio_us %ld pushes %zu ms %u\n", cpu, pushNs / 1000,
                mainNs / 1000, audioNs / 1000, done, SDL_GetTicks() - start);
    SDL_Quit();
    return 0;
}
