// The game's music (see MusicPlayer.h).
#include "screens/MusicPlayer.h"

#include <cstdlib>

#include "foundation/ConfigFile.h"
#include "media/Music.h"
#include "media/MusicStore.h"
#include "screens/CMusicContoller.h"
#include "screens/MusicTable.h"
#include "foundation/Debug.h"

namespace {
const char* const kDefinesSection = "Defines";
} // namespace

MusicPlayer::~MusicPlayer()
{
    delete musicConfig;
}

void MusicPlayer::PlayMusic(const std::string& file, int loops)
{
    if (currentMusic && currentMusicName == file && Music::IsPlaying())
        return;
    StopMusic();
    currentMusicName = file;
    if (file.empty())
        return;
    // Nearly always decoded by now (PrepareMusic); else its own decode, off
    // this thread, is waited for once rather than the piece streamed.
    if (Music::IsMusicOn() && MusicStore::Shared().Prepare(file))
        MusicStore::Shared().Wait(file, kMusicDecodeWaitMs);
    currentMusic = new Music(file);
    if (currentMusic->IsValid()) {
        musicFailuresInARow = 0;
        PlayMusic(currentMusic, loops);
    } else if (!Music::IsMusicOn()) {
        // No audio device (the start said so once): a silent game, no failure.
        musicFailuresInARow = 0;
    } else if (!musicQueue.empty() && ++musicFailuresInARow >= static_cast<int>(musicQueue.size())) {
        // A whole cycle of the sequence failed: give it up rather than retry
        // every frame.
        Debug::LogAs("MusicPlayer", -1, "Music: no file of the sequence plays; the sequence stops");
        musicFailuresInARow = 0;
        musicQueue.clear();
        musicQueueIndex = -1;
    }
}

void MusicPlayer::PlayMusic(Music* music, int loops)
{
    // An end reported for an earlier stream must not stop this one.
    Music::TakeFinished();
    Music::Play(music, loops);
    if (loops != -1)
        Music::WatchFinished();
}

void MusicPlayer::StopMusic()
{
    currentMusicName.clear();
    if (!currentMusic)
        return;
    Music::Stop();
    // The mixer reports our own halt as an end too: that one is no news.
    Music::TakeFinished();
    delete currentMusic;
    currentMusic = nullptr;
}

void MusicPlayer::StopAllMusic()
{
    musicQueue.clear();
    StopMusic();
}

void MusicPlayer::PlayNextMusicInQueue(bool removeCurrent)
{
    if (musicQueue.empty())
        return;
    if (musicQueueIndex < 0 || musicQueueIndex >= static_cast<int>(musicQueue.size()))
        musicQueueIndex = 0;
    if (removeCurrent) {
        musicQueue.erase(musicQueue.begin() + musicQueueIndex);
        if (musicQueue.empty()) {
            StopMusic();
            return;
        }
        if (musicQueueIndex >= static_cast<int>(musicQueue.size()))
            musicQueueIndex = 0;
    }
    const std::string name = musicQueue[static_cast<size_t>(musicQueueIndex)];
    if (++musicQueueIndex >= static_cast<int>(musicQueue.size()))
        musicQueueIndex = 0;
    PlayMusic(name, 0);
}

void MusicPlayer::PlayMusicSymbol(const std::string& symbol)
{
    std::string name = symbol;
    const size_t colon = symbol.find(':');
    if (colon != std::string::npos) {
        const std::string base = symbol.substr(0, colon);
        const int number = std::atoi(symbol.c_str() + colon + 1);
        const std::string mapped = defines ? std::string(defines->Value(kDefinesSection, base, base)) : base;
        name = mapped + ":" + std::to_string(number);
    }
    if (!musicConfig) {
        StopMusic();
        return;
    }
    PrepareMusic();
    const size_t before = musicQueue.size();
    for (const std::string& file : MusicTable::Sequence(*musicConfig, name))
        musicQueue.push_back(file);
    if (musicQueue.empty()) {
        PlayMusic(MusicTable::LoopFile(*musicConfig, name), -1);
        return;
    }
    if (musicQueue.size() != before)
        musicFailuresInARow = 0;
    musicQueueIndex = 0;
    if (!musicController)
        musicController = new CMusicContoller(this, sceneOfSequencer ? sceneOfSequencer() : nullptr);
    musicController->ChangeState(CMusicContoller::kStateStart);
}

void MusicPlayer::PrepareMusic()
{
    // Every piece of the table is decoded once, off the main thread, while
    // the game's first screen is set up.
    if (musicPrepared || !musicConfig || !Music::IsMusicOn())
        return;
    musicPrepared = true;
    for (const std::string& file : MusicTable::Files(*musicConfig))
        musicPrepared = MusicStore::Shared().Prepare(file) && musicPrepared;
}

void MusicPlayer::MusicFrameStep()
{
    // The mixer's hook only raised the flag on its own thread; the stream is
    // stopped and released here.
    if (Music::TakeFinished())
        StopMusic();
}

void MusicPlayer::SequenceFrame()
{
    if (!musicController || !Music::IsMusicOn())
        return;
    if (!currentMusic || !Music::IsPlaying())
        musicController->ChangeState(CMusicContoller::kStateNext);
}
