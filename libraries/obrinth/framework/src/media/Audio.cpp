#include "media/Audio.h"

namespace {

// How many times the device is open; 0 when it is closed.
int OpenCount(int* frequency, Uint16* format, int* channels)
{
    return Mix_QuerySpec(frequency, format, channels);
}

} // namespace

bool Audio::Open(int chunkSize, int frequency, Uint16 format, int channels)
{
    Close();
    return Mix_OpenAudio(frequency, format, channels, chunkSize) == 0;
}

void Audio::Close()
{
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    int times = OpenCount(&frequency, &format, &channels);
    if (times <= 0)
        return;
    // The mixer frees its channels on the last close but keeps counting them,
    // and any later channel call would then read freed memory. Releasing the
    // channels first leaves it with none.
    Mix_AllocateChannels(0);
    for (int i = 0; i < times; ++i)
        Mix_CloseAudio();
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
