#pragma once
// Mixer: SDL_mixer, opened when the program first needs it rather than with
// the program. The library brings some forty others (FluidSynth, JACK, GLib,
// SDL 2, ...), and loading them at the start stood between every launch and
// its first picture. The framework calls the library's functions through
// the ones below, which take the library's own types and answers; while the
// library is missing, each answers as the mixer does with no audio device.
//
// The audio device can also be opened on a thread of its own with the
// library (OpenInBackground). Every mixer call made meanwhile first waits
// for that thread, but for those that ask what plays, pauses or fades, or
// stop it: until the device is open nothing plays, and they answer so at
// once. On the thread that started the opening, the first call that waited,
// or the main loop's FinishIfEnded, then also runs the opening's follow-up
// and the work put off until the device is open.

#include <functional>
#include <string>

#include "SDL_mixer.h"

namespace mixer {

// Whether the library could be loaded (loading it if it is not yet).
bool Available();
// Whether it is loaded (never loads it).
bool Loaded();
// The library to load; for tests, before anything has loaded it.
void SetLibraryName(const std::string& name);

// Sets out to load the library and open the device with these values on a
// thread of its own, which starts at BeginOpening or with the first call
// that has to wait for it. `opened` runs with the device's outcome once the
// thread has ended, on the thread that called this, before any mixer call
// that thread makes after it. An opening still in flight is finished first.
void OpenInBackground(int frequency, Uint16 format, int channels, int chunkSize,
                      std::function<void(bool opened)> opened);
// Starts the thread of an opening set out; nothing when it has started.
void BeginOpening();
// Whether the thread of the opening in flight has started.
bool Begun();
// Whether an opening is in flight (its follow-up not yet run).
bool Opening();
// Waits for an opening in flight and runs its follow-up and the work put
// off (only on the thread that started it; elsewhere it only waits).
void Finish();
// Finish, when the opening's thread has ended; never waits.
void FinishIfEnded();
// Runs `work` now when no opening is in flight, else once it is finished,
// in the order given. `owner` names whose work it is, for Forget.
void WhenOpen(const void* owner, std::function<void()> work);
// Drops the work of `owner` that has not run yet.
void Forget(const void* owner);

// The library's functions (see above for what waits for an opening in flight).
int OpenAudio(int frequency, Uint16 format, int channels, int chunkSize);
void CloseAudio();
int QuerySpec(int* frequency, Uint16* format, int* channels);
int AllocateChannels(int count);

Mix_Chunk* LoadWAV_RW(SDL_RWops* source, int freeSource);
void FreeChunk(Mix_Chunk* chunk);
int VolumeChunk(Mix_Chunk* chunk, int volume);
Mix_Chunk* GetChunk(int channel);

int PlayChannelTimed(int channel, Mix_Chunk* chunk, int loops, int ticks);
int FadeInChannelTimed(int channel, Mix_Chunk* chunk, int loops, int ms, int ticks);
int Volume(int channel, int volume);
int SetPanning(int channel, Uint8 left, Uint8 right);
void Pause(int channel);
void Resume(int channel);
int HaltChannel(int channel);
int ExpireChannel(int channel, int ticks);
int FadeOutChannel(int channel, int ms);
int Playing(int channel);
int Paused(int channel);
Mix_Fading FadingChannel(int channel);
void ChannelFinished(void (*finished)(int channel));

Mix_Music* LoadMUS(const char* file);
void FreeMusic(Mix_Music* music);
Mix_MusicType GetMusicType(const Mix_Music* music);
int PlayMusic(Mix_Music* music, int loops);
int FadeInMusicPos(Mix_Music* music, int loops, int ms, double position);
int FadeOutMusic(int ms);
int HaltMusic();
void PauseMusic();
void ResumeMusic();
void RewindMusic();
int VolumeMusic(int volume);
int PlayingMusic();
int PausedMusic();
Mix_Fading FadingMusic();
void HookMusicFinished(void (*finished)());
// Gives the music stream to mix (on the audio thread, into each buffer before
// the channels are added); null gives it back to the mixer's own music.
void HookMusic(void (*mix)(void* data, Uint8* stream, int len), void* data);

// Holds the audio thread out, between two of its buffers, while it lives (an
// opening in flight ends first). Nests, also on the audio thread itself.
class AudioLock {
public:
    AudioLock();
    ~AudioLock();
    AudioLock(const AudioLock&) = delete;
    AudioLock& operator=(const AudioLock&) = delete;
};

} // namespace mixer
