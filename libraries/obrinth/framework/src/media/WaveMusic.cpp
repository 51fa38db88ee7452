/*
 * Plays one piece from memory out of a single shared state, g_state. Start records the piece there
 * and sets the mixer's music hook; Mix then works out the volume for each buffer, adds the samples
 * through Put and moves the position on, until the loops or a fade-out run out and it stops itself
 * with a notice. The control methods only change fields under the audio lock, so they take effect
 * with the next buffer. Before the first Start and after Release they do nothing, because g_active
 * is false.
 */
#include "media/WaveMusic.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "media/Music.h"

namespace {

static_assert(MIX_MAX_VOLUME == 128, "the scaling divides by 128 with a shift");

// What the audio thread reads and the main thread changes, under the audio lock.
struct State {
    const void* owner = nullptr;    // not owned; only compared
    const Uint8* samples = nullptr; // not owned; the owner keeps them until it forgets them
    Uint32 bytes = 0;
    // Byte offset of the next sample to play; reaching bytes means the end of one pass.
    Uint32 position = 0;
    // Repeats still to come after the current pass; a negative count is never used up.
    int loops = 0;
    bool playing = false;
    bool paused = false;
    Mix_Fading fading = MIX_NO_FADING;
    Uint64 fadeBytes = 0; // the whole fade's length
    Uint64 fadeDone = 0;
    int volume = MIX_MAX_VOLUME;
    Uint16 format = AUDIO_S16SYS;
    int frequency = 22050;
    int frameBytes = 4;
};

State g_state;
// Whether the stream has the mixer's music hook: set on the main thread, read
// on either.
std::atomic<bool> g_active{false};

Uint64 BytesOf(const State& state, int ms)
{
    // Multiplied before dividing, in 64 bits, to keep short times exact: 10 ms at 22050 Hz is 220
    // frames, or 880 bytes with 4-byte frames. At least one frame is returned, so a fade's length
    // can be divided by.
    const Uint64 frames = Uint64(ms) * Uint64(state.frequency) / 1000;
    return std::max<Uint64>(frames, 1) * Uint64(state.frameBytes);
}

void Stop(State& state)
{
    state.playing = false;
    state.fading = MIX_NO_FADING;
    // Dropping the pointers ends the use of the owner's memory. The other fields keep their values
    // until Start sets them again.
    state.owner = nullptr;
    state.samples = nullptr;
}

void Put(const State& state, Uint8* into, const Uint8* from, Uint32 bytes, int volume)
{
    if (volume <= 0)
        return;
    if (state.format == AUDIO_S16SYS)
        WaveMusic::AddScaled(into, from, int(bytes / 2), volume);
    else
        SDL_MixAudio(into, from, bytes, volume);
}

#if defined(__SSE2__)
// Four 32-bit products divided by 128 towards zero, as the mixer's integer
// division: a negative product takes 127 more before the shift.
__m128i DividedBy128(__m128i products)
{
    const __m128i roundUp = _mm_set1_epi32(MIX_MAX_VOLUME - 1);
    // The shift by 31 gives all ones for a negative product, so only those take the 127. For -192
    // a plain shift by 7 would give -2; (-192 + 127) >> 7 gives -1, as -192 / 128 does.
    return _mm_srai_epi32(_mm_add_epi32(products, _mm_and_si128(_mm_srai_epi32(products, 31), roundUp)), 7);
}
#endif

} // namespace

void WaveMusic::AddScaled(Uint8* into, const Uint8* from, int count, int volume)
{
    int i = 0;
#if defined(__SSE2__)
    const __m128i scale = _mm_set1_epi16(Sint16(volume));
    for (; i + 8 <= count; i += 8) {
        const __m128i samples = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + 2 * i));
        // The low and high halves of each product are computed apart and interleaved below into
        // 32-bit values; packing first and second then restores the sample order.
        const __m128i low = _mm_mullo_epi16(samples, scale);
        const __m128i high = _mm_mulhi_epi16(samples, scale);
        // The products, 32 bits each.
        const __m128i first = DividedBy128(_mm_unpacklo_epi16(low, high));
        const __m128i second = DividedBy128(_mm_unpackhi_epi16(low, high));
        __m128i* out = reinterpret_cast<__m128i*>(into + 2 * i);
        _mm_storeu_si128(out, _mm_adds_epi16(_mm_loadu_si128(out), _mm_packs_epi32(first, second)));
    }
#endif
    // Takes the last samples short of a group of eight, or all of them without SSE2. The sum is
    // made in int before clipping: 30000 plus 20000 at volume 64 is 40000, stored as 32767.
    for (; i < count; ++i) {
        Sint16 sample = 0;
        Sint16 under = 0;
        std::memcpy(&sample, from + 2 * i, 2);
        std::memcpy(&under, into + 2 * i, 2);
        const Sint16 sum = Sint16(std::clamp(under + sample * volume / MIX_MAX_VOLUME, -32768, 32767));
        std::memcpy(into + 2 * i, &sum, 2);
    }
}

void WaveMusic::Mix(void*, Uint8* stream, int len)
{
    State& state = g_state;
    if (!state.playing || state.paused || len <= 0)
        return;
    // A fade moves once a buffer and sets that buffer's volume; the buffer
    // after a fade-out's end is not played.
    int volume = state.volume;
    if (state.fading != MIX_NO_FADING) {
        state.fadeDone += Uint64(len);
        if (state.fadeDone < state.fadeBytes) {
            // fadeDone already counts this buffer. With volume 128 and 22050 of 88200 bytes done,
            // a fade-out plays at 96 and a fade-in at 32.
            const Uint64 loud =
                state.fading == MIX_FADING_OUT ? state.fadeBytes - state.fadeDone : state.fadeDone;
            volume = int(Uint64(state.volume) * loud / state.fadeBytes);
        } else if (state.fading == MIX_FADING_OUT) {
            Stop(state);
            Music::NotifyFinished();
            return;
        } else {
            state.fading = MIX_NO_FADING;
        }
    }
    Uint32 filled = 0;
    const Uint32 wanted = Uint32(len);
    while (filled < wanted) {
        if (state.position >= state.bytes) {
            // An empty piece must end here even when it loops for ever: it would never fill the
            // buffer and the loop would not finish.
            if (state.loops == 0 || state.bytes == 0) {
                Stop(state);
                Music::NotifyFinished();
                return;
            }
            if (state.loops > 0)
                --state.loops;
            state.position = 0;
        }
        // Stops at the end of the piece or of the buffer, whichever is nearer, so a repeat carries
        // on within the same buffer without a gap.
        const Uint32 take = std::min(state.bytes - state.position, wanted - filled);
        Put(state, stream + filled, state.samples + state.position, take, volume);
        state.position += take;
        filled += take;
    }
}

bool WaveMusic::Start(const void* owner, const Uint8* samples, Uint32 bytes, int loops, int fadeMs,
                      double position)
{
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    if (samples == nullptr || mixer::QuerySpec(&frequency, &format, &channels) == 0)
        return false;
    const int volume = mixer::VolumeMusic(-1);
    // Set on every start: the mixer's own music may have had the stream since.
    mixer::HookMusic(Mix, nullptr);
    g_active = true;

    mixer::AudioLock lock;
    State& state = g_state;
    state.format = format;
    state.frequency = frequency;
    // The format's low byte is the bits per sample: two channels of 16 bits make 4 bytes.
    state.frameBytes = std::max(1, channels * int(format & 0xFF) / 8);
    state.owner = owner;
    state.samples = samples;
    state.bytes = bytes - bytes % Uint32(state.frameBytes);
    const double frames = position > 0.0 ? position * frequency : 0.0;
    // Compared as doubles before the conversion, so a position too large for 32 bits is caught. A
    // start at or past the end makes the first buffer use up a loop or finish the piece.
    state.position = frames * state.frameBytes >= double(state.bytes)
                         ? state.bytes
                         : Uint32(frames) * Uint32(state.frameBytes);
    state.loops = loops;
    state.playing = true;
    state.paused = false;
    state.volume = std::clamp(volume, 0, int(MIX_MAX_VOLUME));
    state.fading = fadeMs > 0 ? MIX_FADING_IN : MIX_NO_FADING;
    state.fadeBytes = fadeMs > 0 ? BytesOf(state, fadeMs) : 0;
    state.fadeDone = 0;
    return true;
}

void WaveMusic::Halt()
{
    if (!g_active)
        return;
    mixer::AudioLock lock;
    Stop(g_state);
}

void WaveMusic::Forget(const void* owner)
{
    if (!g_active)
        return;
    mixer::AudioLock lock;
    // An owner whose piece has since been replaced must not stop the new one.
    if (g_state.owner == owner)
        Stop(g_state);
}

void WaveMusic::Release()
{
    if (!g_active)
        return;
    // Must come before g_active is cleared, since Halt returns at once without it.
    Halt();
    mixer::HookMusic(nullptr, nullptr);
    g_active = false;
}

bool WaveMusic::FadeOut(int ms)
{
    if (!g_active)
        return false;
    if (ms <= 0) {
        Halt();
        return true;
    }
    mixer::AudioLock lock;
    State& state = g_state;
    if (!state.playing)
        return false;
    const Uint64 length = BytesOf(state, ms);
    // How far towards silence the piece already is, kept on the new length.
    Uint64 done = 0;
    if (state.fading != MIX_NO_FADING && state.fadeBytes > 0) {
        const Uint64 quiet =
            state.fading == MIX_FADING_OUT ? state.fadeDone : state.fadeBytes - state.fadeDone;
        // A fade-in 250 bytes into 1000 is still 750 short of full volume; on a fade-out of 4000
        // bytes that becomes 3000 done, so a quarter of the loudness is left to fade.
        done = quiet * length / state.fadeBytes;
    }
    state.fading = MIX_FADING_OUT;
    state.fadeBytes = length;
    state.fadeDone = done;
    return true;
}

void WaveMusic::SetPaused(bool paused)
{
    if (!g_active)
        return;
    mixer::AudioLock lock;
    g_state.paused = paused;
}

void WaveMusic::Rewind()
{
    if (!g_active)
        return;
    mixer::AudioLock lock;
    if (g_state.playing)
        g_state.position = 0;
}

void WaveMusic::SetVolume(int volume)
{
    if (!g_active)
        return;
    mixer::AudioLock lock;
    // Fades scale from this value, so a change during a fade keeps its progress.
    g_state.volume = std::clamp(volume, 0, int(MIX_MAX_VOLUME));
}

bool WaveMusic::Active()
{
    return g_active;
}

bool WaveMusic::Playing()
{
    if (!g_active)
        return false;
    mixer::AudioLock lock;
    return g_state.playing;
}

bool WaveMusic::Paused()
{
    if (!g_active)
        return false;
    mixer::AudioLock lock;
    return g_state.paused;
}

Mix_Fading WaveMusic::Fading()
{
    if (!g_active)
        return MIX_NO_FADING;
    mixer::AudioLock lock;
    return g_state.playing ? g_state.fading : MIX_NO_FADING;
}
