#include "media/Music.h"

#include <cstring>

#include "media/Sound.h"

bool Music::_musicOff = false;
std::atomic<bool> Music::_finished{false};

namespace {
// Appends value to out as little-endian bytes.
void PutLittleEndian(std::vector<Uint8>& out, Uint32 value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<Uint8>(value >> (8 * i)));
}

// The header of a PCM wave file that holds dataBytes of samples.
void PutWaveHeader(std::vector<Uint8>& out, int frequency, int channels, int bits, Uint32 dataBytes)
{
    const Uint32 frameBytes = static_cast<Uint32>(channels * bits / 8);
    const char* riff = "RIFF";
    out.insert(out.end(), riff, riff + 4);
    PutLittleEndian(out, 36 + dataBytes, 4);
    const char* format = "WAVEfmt ";
    out.insert(out.end(), format, format + 8);
    PutLittleEndian(out, 16, 4);
    PutLittleEndian(out, 1, 2); // PCM
    PutLittleEndian(out, static_cast<Uint32>(channels), 2);
    PutLittleEndian(out, static_cast<Uint32>(frequency), 4);
    PutLittleEndian(out, static_cast<Uint32>(frequency) * frameBytes, 4);
    PutLittleEndian(out, frameBytes, 2);
    PutLittleEndian(out, static_cast<Uint32>(bits), 2);
    const char* data = "data";
    out.insert(out.end(), data, data + 4);
    PutLittleEndian(out, dataBytes, 4);
}

// The mixer calls this on its audio thread: no allocation, no logging, no
// mixer calls.
void MusicFinishedHook()
{
    Music::NotifyFinished();
}
} // namespace

void Music::WatchFinished()
{
    if (!_musicOff)
        mixer::HookMusicFinished(MusicFinishedHook);
}

void Music::NotifyFinished()
{
    _finished.store(true);
}

bool Music::TakeFinished()
{
    return _finished.exchange(false);
}

Music::Music(const std::string& file)
    : Debug("Music" + file), _file(file), _music(nullptr), _streamed(nullptr), _source(nullptr)
{
    if (_musicOff)
        return;
    if (!LoadDecoded())
        _music = mixer::LoadMUS(file.c_str());
}

Music::~Music()
{
    // The mixer stops a handle that plays before it frees it; the wave's
    // reader goes only after its handle.
    if (_music != nullptr)
        mixer::FreeMusic(_music);
    if (_streamed != nullptr)
        mixer::FreeMusic(_streamed);
    if (_source != nullptr)
        SDL_RWclose(_source);
}

bool Music::LoadDecoded()
{
    // The samples come in the device's format; a wave holds 8-bit unsigned
    // or 16-bit little-endian ones.
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    if (mixer::QuerySpec(&frequency, &format, &channels) == 0 ||
        (format != AUDIO_S16LSB && format != AUDIO_U8))
        return false;
    SDL_RWops* file = SDL_RWFromFile(_file.c_str(), "rb");
    if (file == nullptr)
        return false;
    char magic[4] = {};
    const long size = SDL_RWseek(file, 0, RW_SEEK_END);
    if (size <= 0 || size > kMaxDecodedFileBytes || SDL_RWseek(file, 0, RW_SEEK_SET) != 0 ||
        SDL_RWread(file, magic, 4, 1) != 1 || std::memcmp(magic, "OggS", 4) != 0 ||
        SDL_RWseek(file, 0, RW_SEEK_SET) != 0) {
        SDL_RWclose(file);
        return false;
    }
    Mix_Chunk* chunk = mixer::LoadWAV_RW(file, 1);
    if (chunk == nullptr)
        return false;
    if (chunk->alen == 0 || chunk->alen > kMaxDecodedBytes) {
        mixer::FreeChunk(chunk);
        return false;
    }
    std::vector<Uint8> wave;
    wave.reserve(44 + chunk->alen);
    PutWaveHeader(wave, frequency, channels, format == AUDIO_U8 ? 8 : 16, chunk->alen);
    wave.insert(wave.end(), chunk->abuf, chunk->abuf + chunk->alen);
    mixer::FreeChunk(chunk);
    SDL_RWops* source = SDL_RWFromConstMem(wave.data(), static_cast<int>(wave.size()));
    if (source == nullptr)
        return false;
    Mix_Music* music = mixer::LoadMUSType_RW(source, MUS_WAV, 0);
    if (music == nullptr) {
        SDL_RWclose(source);
        return false;
    }
    // The reader points into the vector's storage, which moves along.
    _wave.swap(wave);
    _source = source;
    _music = music;
    return true;
}

Mix_Music* Music::HandleAt(double position)
{
    if (position <= 0.0 || _source == nullptr)
        return _music;
    if (_streamed == nullptr)
        _streamed = mixer::LoadMUS(_file.c_str());
    return _streamed != nullptr ? _streamed : _music;
}

Music* Music::LoadMusic(const std::string& file)
{
    return new Music(file);
}

int Music::GetType() const
{
    if (_music == nullptr)
        return 0;
    return _source != nullptr ? static_cast<int>(MUS_OGG) : static_cast<int>(mixer::GetMusicType(_music));
}

bool Music::Play(Music* music, int count)
{
    if (_musicOff || music == nullptr || music->_music == nullptr)
        return false;
    bool started = mixer::PlayMusic(music->_music, MixerLoops(count)) == 0;
    if (started && Sound::PreventNewSoundsFromPlaying())
        mixer::PauseMusic();
    return started;
}

bool Music::FadeIn(Music* music, int ms, int count, double position)
{
    if (_musicOff)
        return false;
    Stop();
    if (music == nullptr || music->_music == nullptr)
        return false;
    bool started = mixer::FadeInMusicPos(music->HandleAt(position), MixerLoops(count), ms, position) == 0;
    if (started && Sound::PreventNewSoundsFromPlaying())
        mixer::PauseMusic();
    return started;
}

bool Music::FadeOut(int ms)
{
    if (_musicOff)
        return false;
    return mixer::FadeOutMusic(ms) != 0;
}

void Music::Stop()
{
    if (!_musicOff)
        mixer::HaltMusic();
}

void Music::Pause()
{
    if (!_musicOff)
        mixer::PauseMusic();
}

void Music::Resume()
{
    if (!_musicOff)
        mixer::ResumeMusic();
}

void Music::Rewind()
{
    if (!_musicOff)
        mixer::RewindMusic();
}

void Music::SetVolume(int volume)
{
    if (!_musicOff)
        mixer::VolumeMusic(volume);
}

int Music::GetVolume()
{
    return _musicOff ? 0 : mixer::VolumeMusic(-1);
}

bool Music::IsPlaying()
{
    return !_musicOff && mixer::PlayingMusic() == 1;
}

bool Music::IsPaused()
{
    return !_musicOff && mixer::PausedMusic() == 1;
}

bool Music::IsFading()
{
    return !_musicOff && mixer::FadingMusic() != MIX_NO_FADING;
}

bool Music::IsFadingOut()
{
    return !_musicOff && mixer::FadingMusic() == MIX_FADING_OUT;
}

bool Music::IsFadingIn()
{
    return !_musicOff && mixer::FadingMusic() == MIX_FADING_IN;
}
