#include "media/Audio.h"

#include <utility>

#include "media/WaveMusic.h"

namespace {

// How many times the device is open; 0 when it is closed.
int OpenCount(int* frequency, Uint16* format, int* channels)
{
    return mixer::QuerySpec(frequency, format, channels);
}

} // namespace

bool Audio::Open(int chunkSize, int frequency, Uint16 format, int channels)
{
    Close();
    return mixer::OpenAudio(frequency, format, channels, chunkSize) == 0;
}

void Audio::OpenInBackground(int chunkSize, int frequency, Uint16 format, int channels,
                             std::function<void(bool opened)> opened)
{
    // Nothing can be open before the library is.
    if (mixer::Loaded())
        Close();
    mixer::OpenInBackground(frequency, format, channels, chunkSize, std::move(opened));
}

void Audio::Close()
{
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    int times = OpenCount(&frequency, &format, &channels);
    if (times <= 0)
        return;
    // The mixer halts its music as it closes; the piece played from memory too.
    WaveMusic::Halt();
    // The mixer frees its channels on the last close but keeps counting them,
    // and any later channel call would then read freed memory. Releasing the
    // channels first leaves it with none.
    mixer::AllocateChannels(0);
    for (int i = 0; i < times; ++i)
        mixer::CloseAudio();
}

bool Audio::IsOpen()
{
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    return OpenCount(&frequency, &format, &channels) > 0;
}

int Audio::GetFrequency()
{
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    return OpenCount(&frequency, &format, &channels) > 0 ? frequency : 0;
}

int Audio::GetFormat()
{
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    return OpenCount(&frequency, &format, &channels) > 0 ? format : 0;
}

int Audio::GetChannels()
{
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    return OpenCount(&frequency, &format, &channels) > 0 ? channels : 0;
}
