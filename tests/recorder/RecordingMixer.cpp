// A stand-in for SDL_mixer that hears what the program plays: each of the
// library's functions the framework calls goes on to the real library, and
// the starts of sample chunks are recorded on the way. A test names this
// library as the mixer's (mixer::SetLibraryName) before anything loads the
// mixer, and reads the record through the three functions at the end.

#include <dlfcn.h>

#include <mutex>
#include <vector>

#include "SDL_mixer.h"

namespace {

// Stands between the program and the real mixer library by exporting functions under the same
// names. Calls pass through to the real function with their arguments unchanged, and its result is
// returned. The two functions that start a chunk on a channel also append that chunk to a shared
// list, which the RecordingMixer functions count, read and clear. A mutex guards the list, since
// sounds may be started on one thread and counted on another.
std::mutex g_lock;
// Freeing a chunk does not touch this list, so an entry can outlast its chunk: compare the
// pointers, but do not read through them.
std::vector<Mix_Chunk*> g_started; // not owned; the program's chunks

void* RealLibrary()
{
    // The static makes the library load once, on first use. Lookups go through its handle, and
    // RTLD_LOCAL keeps its symbols from serving other libraries, so the Mix_ names there and here
    // stay apart.
    static void* library = dlopen("libSDL_mixer-1.2.so.0", RTLD_NOW | RTLD_LOCAL);
    return library;
}

template <typename Function> Function Real(const char* name)
{
    // dlsym gives an untyped address; the type comes from the header's declaration, so the call
    // has the right signature.
    return reinterpret_cast<Function>(dlsym(RealLibrary(), name));
}

void Started(Mix_Chunk* chunk, int channel)
{
    // The mixer returns -1 when no channel could play the chunk, and such an attempt is not a
    // start.
    if (channel == -1)
        return;
    std::lock_guard<std::mutex> hold(g_lock);
    g_started.push_back(chunk);
}

} // namespace

// Each use defines one exported function that looks up its real counterpart on the first call and
// keeps it. The parameter and argument lists are passed in parentheses so that their commas do not
// split the macro's arguments. Returning the call also works for void functions, because C++
// allows returning a void expression.
#define FORWARD(result, name, params, args)                                                                  \
    extern "C" result Mix_##name params                                                                      \
    {                                                                                                        \
        static const auto real = Real<decltype(&Mix_##name)>("Mix_" #name);                                  \
        return real args;                                                                                    \
    }

FORWARD(int, OpenAudio, (int frequency, Uint16 format, int channels, int chunkSize),
        (frequency, format, channels, chunkSize))
FORWARD(void, CloseAudio, (void), ())
FORWARD(int, QuerySpec, (int* frequency, Uint16* format, int* channels), (frequency, format, channels))
FORWARD(int, AllocateChannels, (int count), (count))
FORWARD(Mix_Chunk*, LoadWAV_RW, (SDL_RWops * source, int freeSource), (source, freeSource))
FORWARD(void, FreeChunk, (Mix_Chunk * chunk), (chunk))
FORWARD(int, VolumeChunk, (Mix_Chunk * chunk, int volume), (chunk, volume))
FORWARD(Mix_Chunk*, GetChunk, (int channel), (channel))
FORWARD(int, Volume, (int channel, int volume), (channel, volume))
FORWARD(int, SetPanning, (int channel, Uint8 left, Uint8 right), (channel, left, right))
FORWARD(void, Pause, (int channel), (channel))
FORWARD(void, Resume, (int channel), (channel))
FORWARD(int, HaltChannel, (int channel), (channel))
FORWARD(int, ExpireChannel, (int channel, int ticks), (channel, ticks))
FORWARD(int, FadeOutChannel, (int channel, int ms), (channel, ms))
FORWARD(int, Playing, (int channel), (channel))
FORWARD(int, Paused, (int channel), (channel))
FORWARD(Mix_Fading, FadingChannel, (int channel), (channel))
FORWARD(void, ChannelFinished, (void (*finished)(int)), (finished))
FORWARD(Mix_Music*, LoadMUS, (const char* file), (file))
FORWARD(void, FreeMusic, (Mix_Music * music), (music))
FORWARD(Mix_MusicType, GetMusicType, (const Mix_Music* music), (music))
FORWARD(int, PlayMusic, (Mix_Music * music, int loops), (music, loops))
FORWARD(int, FadeInMusicPos, (Mix_Music * music, int loops, int ms, double position),
        (music, loops, ms, position))
FORWARD(int, FadeOutMusic, (int ms), (ms))
FORWARD(int, HaltMusic, (void), ())
FORWARD(void, PauseMusic, (void), ())
FORWARD(void, ResumeMusic, (void), ())
FORWARD(void, RewindMusic, (void), ())
FORWARD(int, VolumeMusic, (int volume), (volume))
FORWARD(int, PlayingMusic, (void), ())
FORWARD(int, PausedMusic, (void), ())
FORWARD(Mix_Fading, FadingMusic, (void), ())
FORWARD(void, HookMusicFinished, (void (*finished)()), (finished))
FORWARD(void, HookMusic, (void (*mix)(void*, Uint8*, int), void* data), (mix, data))

#undef FORWARD

extern "C" int Mix_PlayChannelTimed(int channel, Mix_Chunk* chunk, int loops, int ticks)
{
    static const auto real = Real<decltype(&Mix_PlayChannelTimed)>("Mix_PlayChannelTimed");
    // The real call comes first because only its result tells whether the chunk started. The
    // list's lock is not held during it.
    const int started = real(channel, chunk, loops, ticks);
    Started(chunk, started);
    return started;
}

extern "C" int Mix_FadeInChannelTimed(int channel, Mix_Chunk* chunk, int loops, int ms, int ticks)
{
    static const auto real = Real<decltype(&Mix_FadeInChannelTimed)>("Mix_FadeInChannelTimed");
    const int started = real(channel, chunk, loops, ms, ticks);
    Started(chunk, started);
    return started;
}

// ---- the record ----

extern "C" int RecordingMixer_Count()
{
    std::lock_guard<std::mutex> hold(g_lock);
    return static_cast<int>(g_started.size());
}

extern "C" Mix_Chunk* RecordingMixer_Chunk(int index)
{
    std::lock_guard<std::mutex> hold(g_lock);
    // An index outside the list gives null. Count and Chunk lock separately, so the list may have
    // been cleared between the two calls.
    return index >= 0 && index < static_cast<int>(g_started.size()) ? g_started[static_cast<size_t>(index)]
                                                                    : nullptr;
}

extern "C" void RecordingMixer_Clear()
{
    std::lock_guard<std::mutex> hold(g_lock);
    // Forgets the pointers only; the chunks stay with the program.
    g_started.clear();
}
