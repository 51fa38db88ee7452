#include "media/Music.h"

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
        Mix_HookMusicFinished(MusicFinishedHook);
}

void Music::NotifyFinished()
{
    _finished.store(true);
}

bool Music::TakeFinished()
{
    return _finished.exchange(false);
}

Music::Music(const std::string& file) : Debug("Music" + file), _music(nullptr)
{
    if (!_musicOff)
        _music = Mix_LoadMUS(file.c_str());
}

Music::~Music()
{
    if (_music != nullptr)
        Mix_FreeMusic(_music);
}

Music* Music::LoadMusic(const std::string& file)
{
    return new Music(file);
}

int Music::GetType() const
{
    return _music != nullptr ? static_cast<int>(Mix_GetMusicType(_music)) : 0;
}

bool Music::Play(Music* music, int count)
{
    if (_musicOff || music == nullptr || music->_music == nullptr)
        return false;
    bool started = Mix_PlayMusic(music->_music, MixerLoops(count)) == 0;
    if (started && Sound::PreventNewSoundsFromPlaying())
        Mix_PauseMusic();
    return started;
}

bool Music::FadeIn(Music* music, int ms, int count, double position)
{
    if (_musicOff)
        return false;
    Stop();
    if (music == nullptr || music->_music == nullptr)
        return false;
    bool started = Mix_FadeInMusicPos(music->_music, MixerLoops(count), ms, position) == 0;
    if (started && Sound::PreventNewSoundsFromPlaying())
        Mix_PauseMusic();
    return started;
}

bool Music::FadeOut(int ms)
{
    if (_musicOff)
        return false;
    return Mix_FadeOutMusic(ms) != 0;
}

void Music::Stop()
{
    if (!_musicOff)
        Mix_HaltMusic();
}

void Music::Pause()
{
    if (!_musicOff)
        Mix_PauseMusic();
}

void Music::Resume()
{
    if (!_musicOff)
        Mix_ResumeMusic();
}

void Music::Rewind()
{
    if (!_musicOff)
        Mix_RewindMusic();
}

void Music::SetVolume(int volume)
{
    if (!_musicOff)
        Mix_VolumeMusic(volume);
}

int Music::GetVolume()
{
    return _musicOff ? 0 : Mix_VolumeMusic(-1);
}

bool Music::IsPlaying()
{
    return !_musicOff && Mix_PlayingMusic() == 1;
}

bool Music::IsPaused()
{
    return !_musicOff && Mix_PausedMusic() == 1;
}

bool Music::IsFading()
{
    return !_musicOff && Mix_FadingMusic() != MIX_NO_FADING;
}

bool Music::IsFadingOut()
{
    return !_musicOff && Mix_FadingMusic() == MIX_FADING_OUT;
}

bool Music::IsFadingIn()
{
    return !_musicOff && Mix_FadingMusic() == MIX_FADING_IN;
}
