#pragma once
// Music: one music stream (an Ogg file such as music/main_menu.ogg) for the
// mixer's single music channel, and the static operations on that channel.
// A process-wide music-off switch, turned on by the framework when the audio
// device cannot be opened, makes every music operation a silent no-op for the
// rest of the run. The object owns its music handle; deleting it frees the
// stream (the mixer stops it first when it plays).
//
// A short Ogg piece (the loops and sequences the screens play) plays from
// the samples MusicStore decoded once, on its own thread, through WaveMusic:
// decoding it on every pass of a loop was about half of the audio thread's
// work while the game sat idle, decoding it whenever a sequence moved on
// stalled the main thread, and the mixer's own reader of a wave in memory
// copied and mixed it sample by sample. A piece not decoded yet, longer
// pieces, other kinds and a device format a wave cannot hold are streamed
// from the file by the mixer.

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "media/Mixer.h"

#include "foundation/Debug.h"

class Music : public Debug {
public:
    // Loads the file unless music is off: the store's samples when it has
    // them, else the file streamed. A file that does not load leaves no
    // handle and reports nothing.
    explicit Music(const std::string& file);
    ~Music() override;
    Music(const Music&) = delete;
    Music& operator=(const Music&) = delete;

    static Music* LoadMusic(const std::string& file);

    bool IsValid() const { return _wave != nullptr || _music != nullptr; }
    // The kind of the file (MUS_OGG for a decoded piece too); 0 without a handle.
    int GetType() const;
    // True when the piece plays from the store's samples in memory.
    bool IsDecoded() const { return _wave != nullptr; }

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
    // Whether the flag is raised, without clearing it (the idle loop looks).
    static bool FinishPending() { return _finished.load(); }
    static bool IsMusicOn() { return !_musicOff; }

private:
    // The loop count the mixer takes: count - 1 for a positive count.
    static int MixerLoops(int count) { return count > 0 ? count - 1 : count; }
    // The fade of whichever stream has the music.
    static Mix_Fading Fading();
    // Starts the piece from its samples while the device takes them as they
    // are, else streamed from the file; fades in over ms when fade is true.
    bool Start(int count, bool fade, int ms, double position);
    // The file streamed by the mixer, opened on first use for a decoded piece.
    Mix_Music* Streamed();

    std::string _file;
    Mix_Music* _music; // owned; the file streamed, null until needed for a decoded piece
    std::shared_ptr<const std::vector<Uint8>> _wave; // the store's samples behind a wave header
    // The device's format the samples are in.
    int _frequency = 0;
    Uint16 _format = 0;
    int _channels = 0;

    static bool _musicOff;
    static std::atomic<bool> _finished;
};
