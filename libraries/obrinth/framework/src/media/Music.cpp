/*
 * Plays music by one of two routes: decoded samples in memory handed to WaveMusic, or a file that
 * the mixer streams itself. The constructor takes the samples from MusicStore and opens the file
 * only when there are none; Start picks the route anew at each play. Operations on the current
 * music either ask WaveMusic whether it is active and otherwise turn to the mixer, or address
 * both. With music switched off they return before any mixer call. The end of a stream crosses
 * from the audio thread as one atomic flag.
 */
#include "media/Music.h"

#include "media/MusicStore.h"
#include "media/Sound.h"
#include "media/WaveMusic.h"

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
    // Reads and clears in one step, so a finish raised at the same moment is either returned now
    // or kept for the next call. Two finishes between calls count as one.
    return _finished.exchange(false);
}

Music::Music(const std::string& file) : Debug("Music" + file), _file(file), _music(nullptr)
{
    // Leaves both handles null, so IsValid is false and Play and FadeIn refuse the piece.
    if (_musicOff)
        return;
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    const bool deviceOpen = mixer::QuerySpec(&frequency, &format, &channels) != 0;
    _wave = MusicStore::Shared().Find(file);
    // Start subtracts the header size from the wave's size without a check of its own; a shorter
    // wave would wrap round to a huge length there.
    if (_wave && _wave->size() >= MusicStore::kWaveHeaderBytes) {
        _frequency = frequency;
        _format = format;
        _channels = channels;
    } else {
        _wave.reset();
        _music = mixer::LoadMUS(file.c_str());
    }
    // The game's music is Ogg Vorbis: anything else is named, as is a file
    // that gives nothing to play while a device is open.
    if (!deviceOpen)
        return;
    if (!IsValid()) {
        const char* why = SDL_GetError();
        DebugOut(-1, "music %s cannot be played: %s", file.c_str(), *why ? why : "the mixer cannot read it");
    } else if (!Sound::IsOggFile(file)) {
        DebugOut(0, "music %s is no Ogg Vorbis file", file.c_str());
    }
}

Music::~Music()
{
    // The samples go only once the stream no longer plays them; the mixer
    // stops a handle that plays before it frees it.
    WaveMusic::Forget(this);
    if (_music != nullptr)
        mixer::FreeMusic(_music);
}

Mix_Music* Music::Streamed()
{
    // Kept once opened, so later plays reuse the handle and the destructor frees it.
    if (_music == nullptr)
        _music = mixer::LoadMUS(_file.c_str());
    return _music;
}

bool Music::Start(int count, bool fade, int ms, double position)
{
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    // The samples were converted for the device format noted in the constructor. If the device has
    // since been reopened with another one, they would play at the wrong speed or as noise, so the
    // file is streamed instead.
    if (_wave && mixer::QuerySpec(&frequency, &format, &channels) != 0 && frequency == _frequency &&
        format == _format && channels == _channels) {
        mixer::HaltMusic();
        const Uint8* samples = _wave->data() + MusicStore::kWaveHeaderBytes;
        const Uint32 bytes = static_cast<Uint32>(_wave->size() - MusicStore::kWaveHeaderBytes);
        // A count of 3 becomes 2 loops, the repeats after the first pass; -1 passes through as
        // endless. A fade of 0 ms starts at full level.
        return WaveMusic::Start(this, samples, bytes, MixerLoops(count), fade ? ms : 0, position);
    }
    Mix_Music* streamed = Streamed();
    if (streamed == nullptr)
        return false;
    // Comes after the null check, so a file that fails to open returns without touching the music
    // that is playing.
    WaveMusic::Release();
    if (fade)
        return mixer::FadeInMusicPos(streamed, MixerLoops(count), ms, position) == 0;
    return mixer::PlayMusic(streamed, MixerLoops(count)) == 0;
}

Music* Music::LoadMusic(const std::string& file)
{
    return new Music(file);
}

int Music::GetType() const
{
    if (_wave)
        return static_cast<int>(MUS_OGG);
    return _music != nullptr ? static_cast<int>(mixer::GetMusicType(_music)) : 0;
}

bool Music::Play(Music* music, int count)
{
    if (_musicOff || music == nullptr || !music->IsValid())
        return false;
    // Started first and paused afterwards, because a pause acts on music that already has the
    // channel.
    bool started = music->Start(count, false, 0, 0.0);
    if (started && Sound::PreventNewSoundsFromPlaying())
        Pause();
    return started;
}

bool Music::FadeIn(Music* music, int ms, int count, double position)
{
    if (_musicOff)
        return false;
    // Runs before the piece is checked: a null or unplayable piece still silences the current
    // music, and the call returns false.
    Stop();
    if (music == nullptr || !music->IsValid())
        return false;
    bool started = music->Start(count, true, ms, position);
    if (started && Sound::PreventNewSoundsFromPlaying())
        Pause();
    return started;
}

bool Music::FadeOut(int ms)
{
    if (_musicOff)
        return false;
    if (WaveMusic::Active())
        return WaveMusic::FadeOut(ms);
    return mixer::FadeOutMusic(ms) != 0;
}

void Music::Stop()
{
    if (_musicOff)
        return;
    // Both routes are halted without asking which one has the music.
    WaveMusic::Halt();
    mixer::HaltMusic();
}

void Music::Pause()
{
    if (_musicOff)
        return;
    WaveMusic::SetPaused(true);
    mixer::PauseMusic();
}

void Music::Resume()
{
    if (_musicOff)
        return;
    WaveMusic::SetPaused(false);
    mixer::ResumeMusic();
}

void Music::Rewind()
{
    if (_musicOff)
        return;
    if (WaveMusic::Active())
        WaveMusic::Rewind();
    else
        mixer::RewindMusic();
}

void Music::SetVolume(int volume)
{
    if (_musicOff)
        return;
    mixer::VolumeMusic(volume);
    // Passing -1 reads the mixer's volume without changing it, so WaveMusic gets the value after
    // the mixer's clamping: a request for 200 reaches it as 128.
    WaveMusic::SetVolume(mixer::VolumeMusic(-1));
}

int Music::GetVolume()
{
    return _musicOff ? 0 : mixer::VolumeMusic(-1);
}

bool Music::IsPlaying()
{
    if (_musicOff)
        return false;
    // While the stream from memory has the music, the mixer's own plays nothing.
    return WaveMusic::Active() ? WaveMusic::Playing() : mixer::PlayingMusic() == 1;
}

bool Music::IsPaused()
{
    if (_musicOff)
        return false;
    return WaveMusic::Active() ? WaveMusic::Paused() : mixer::PausedMusic() == 1;
}

Mix_Fading Music::Fading()
{
    if (_musicOff)
        return MIX_NO_FADING;
    return WaveMusic::Active() ? WaveMusic::Fading() : mixer::FadingMusic();
}

bool Music::IsFading()
{
    return Fading() != MIX_NO_FADING;
}

bool Music::IsFadingOut()
{
    return Fading() == MIX_FADING_OUT;
}

bool Music::IsFadingIn()
{
    return Fading() == MIX_FADING_IN;
}
