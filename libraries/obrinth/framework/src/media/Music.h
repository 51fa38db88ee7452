#pragma once
// Music: one music stream (an Ogg file such as music/main_menu.ogg) for the
// mixer's single music channel, and the static operations on that channel.
// A process-wide music-off switch, turned on by the framework when the audio
// device cannot be opened, makes every music operation a silent no-op for the
// rest of the run. The object owns its music handle; deleting it frees the
// stream (the mixer stops it first when it plays).

#include <atomic>
#include <string>

#include "SDL_mixer.h"

#include "foundation/Debug.h"

class Music : public Debug {
public:
    // Loads the file unless music is off; a file that does not load leaves no
    // handle and reports nothing.
    explicit Music(const std::string& file);
    ~Music() override;
    Music(const Music&) = delete;
    Music& operator=(const Music&) = delete;

    static Music* LoadMusic(const std::string& file);

    Mix_Music* GetMusic() const { return _music; }
    bool IsValid() const { return _music != nullptr; }
    int GetType() const;

    // Count is how many times it plays: 1 once, 3 three times, -1 for ever;
    // 0 reaches the mixer unchanged and plays once. Music started while new
    // sounds are prevented stays paused.
    static bool Play(Music* music, int count);
    // Halts the current music, then fades this one in from position (seconds).
    static bool FadeIn(Music* music, int ms, int count, double position = 0.0);
    static bool FadeOut(int ms);
    static void Stop();
    static void Pause();
    static void Resume();
    static void Rewind();
    static void SetVolume(int volume);
    static int GetVolume();
    static bool IsPlaying();
    static bool IsPaused();
    static bool IsFading();
    static bool IsFadingOut();
    static bool IsFadingIn();
    static void MusicOff() { _musicOff = true; }

    // ---- The finished notification ----
    // Registers the mixer's music-finished hook (once; it stays registered).
    // The hook runs on the mixer's audio thread and only raises a flag; the
    // main thread takes it with TakeFinished in its frame.
    static void WatchFinished();
    // The hook's body: raises the flag. Safe from any thread.
    static void NotifyFinished();
    // True once after a stream has finished since the last call; clears the
    // flag.
    static bool TakeFinished();
    static bool IsMusicOn() { return !_musicOff; }

private:
    // The loop count the mixer takes: count - 1 for a positive count.
    static int MixerLoops(int count) { return count > 0 ? count - 1 : count; }

    Mix_Music* _music; // owned

    static bool _musicOff;
    static std::atomic<bool> _finished;
};
