#pragma once
// WaveMusic: the music stream for a piece whose samples are in memory already
// in the device's format (MusicStore's waves). It takes the mixer's music hook
// and copies the samples into each buffer itself, at the music volume, with
// the mixer's own loops, fades, pause and finished notice. The mixer's wave
// reader copied every buffer once more and then mixed it sample by sample:
// with the game at rest that was the larger part of the audio thread's work.
//
// One piece at a time, process-wide, like the mixer's single music channel.
// Everything but Mix runs on the main thread and holds the audio thread out
// while it changes the state. It never owns the samples: whoever started a
// piece forgets it (Forget) before the samples go.

#include "media/Mixer.h"

class WaveMusic {
public:
    // Starts the samples of owner, halting what this stream plays (no notice)
    // and taking the music stream from the mixer's own music: loops as the
    // mixer counts them (0 once, n that many times more, -1 for ever), fading
    // in over fadeMs (0: no fade), from position seconds. False without an
    // open device.
    static bool Start(const void* owner, const Uint8* samples, Uint32 bytes, int loops, int fadeMs,
                      double position);
    // Stops the piece without the finished notice, as the mixer's halt does.
    static void Halt();
    // Halts the piece if it plays owner's samples.
    static void Forget(const void* owner);
    // Halts the piece and gives the music stream back to the mixer's music.
    static void Release();
    // As the mixer's fade-out: false when nothing plays; 0 ms or less halts.
    // A fade-in under way turns round from the loudness it has reached.
    static bool FadeOut(int ms);
    // A paused piece still plays (and a fade waits) until it is resumed; a
    // start resumes, as the mixer's does.
    static void SetPaused(bool paused);
    static void Rewind();
    // The music volume, 0 to MIX_MAX_VOLUME, that the piece plays at.
    static void SetVolume(int volume);

    // Whether this stream has the music stream (from a start to a release).
    static bool Active();
    static bool Playing();
    static bool Paused();
    static Mix_Fading Fading();

    // The audio thread's part: fills one buffer of the stream, which holds
    // silence. Called by the mixer with the audio lock held.
    static void Mix(void* data, Uint8* stream, int len);
    // Adds count 16-bit samples (the machine's order) of from, scaled by
    // volume / MIX_MAX_VOLUME and clipped, to those of into: what the mixer's
    // own mix of such samples gives.
    static void AddScaled(Uint8* into, const Uint8* from, int count, int volume);
};
