#pragma once
// Audio: opens and closes SDL_mixer's audio device and answers what was
// opened. No state of its own; every operation is static.

#include <functional>

#include "media/Mixer.h"

class Audio {
public:
    virtual ~Audio() = default;

    // Closes the device first, then opens it; true on success.
    static bool Open(int chunkSize, int frequency = 22050, Uint16 format = AUDIO_S16LSB, int channels = 2);
    // Opens the device, with the library, on a thread of its own: the start
    // goes on meanwhile, and a mixer call that needs the device waits for
    // it. `opened` then runs with the outcome, on this thread
    // (mixer::OpenInBackground).
    static void OpenInBackground(int chunkSize, int frequency, Uint16 format, int channels,
                                 std::function<void(bool opened)> opened);
    // Closes the device as many times as it was opened.
    static void Close();
    static bool IsOpen();
    // The opened device's values; 0 while it is closed.
    static int GetFrequency();
    static int GetFormat();
    static int GetChannels();
};
