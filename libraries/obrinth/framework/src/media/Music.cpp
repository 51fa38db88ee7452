#include "media/Music.h"

#include "media/MusicStore.h"
#include "media/Sound.h"

bool Music::_musicOff = false;
std::atomic<bool> Music::_finished{false};

namespace {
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
    // The game's music is Ogg Vorbis: anything else is named, as is a file
    // that gives nothing to play while a device is open.
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    if (mixer::QuerySpec(&frequency, &format, &channels) == 0)
        return;
    if (_music == nullptr) {
        const char* why = SDL_GetError();
        DebugOut(-1, "music %s cannot be played: %s", file.c_str(), *why ? why : "the mixer cannot read it");
    } else if (!Sound::IsOggFile(file)) {
        DebugOut(0, "music %s is no Ogg Vorbis file", file.c_str());
    }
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
    std::shared_ptr<const std::vector<Uint8>> wave = MusicStore::Shared().Find(_file);
    if (!wave)
        return false;
    SDL_RWops* source = SDL_RWFromConstMem(wave->data(), static_cast<int>(wave->size()));
    if (source == nullptr)
        return false;
    Mix_Music* music = mixer::LoadMUSType_RW(source, MUS_WAV, 0);
    if (music == nullptr) {
        SDL_RWclose(source);
        return false;
    }
    _wave = std::move(wave);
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
