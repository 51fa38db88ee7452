// The music stream from memory: its mix of the samples into each buffer
// against the mixer's own (SDL's mix of the device's 16-bit samples), over
// every kind of sample and what the buffer holds already.

#include "framework/media/MediaTestEnv.h"

#include <vector>

#include "media/WaveMusic.h"

namespace {

TEST(WaveMusicTest, AddsScaledSamplesExactlyAsTheMixersOwnMix)
{
    // The extremes, around zero, and sums that clip either way.
    const Sint16 kinds[] = {-32768, -32767, -16385, -16384, -129, -128,  -127,  -1,
                            0,      1,      127,    128,    129,  16384, 32766, 32767};
    std::vector<Sint16> from;
    std::vector<Sint16> under;
    for (Sint16 sample : kinds) {
        for (Sint16 there : kinds) {
            from.push_back(sample);
            under.push_back(there);
        }
    }
    // An odd count: the last samples go through the plain loop.
    from.push_back(-5);
    under.push_back(3);
    ASSERT_EQ(AUDIO_S16SYS, Audio::GetFormat());
    const int count = static_cast<int>(from.size());
    for (int volume : {1, 37, 64, 127, MIX_MAX_VOLUME}) {
        std::vector<Sint16> ours = under;
        std::vector<Sint16> theirs = under;
        WaveMusic::AddScaled(reinterpret_cast<Uint8*>(ours.data()),
                             reinterpret_cast<const Uint8*>(from.data()), count, volume);
        SDL_MixAudio(reinterpret_cast<Uint8*>(theirs.data()), reinterpret_cast<const Uint8*>(from.data()),
                     static_cast<Uint32>(count * 2), volume);
        EXPECT_EQ(theirs, ours) << "volume " << volume;
    }
}

} // namespace
