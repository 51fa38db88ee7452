// The audio device and music: what Audio opens and closes, music loading,
// play counts (checked by the number of samples the mixer produced while
// the music played), fades, the sound-prevent switch, and music off.

#include "framework/media/MediaTestEnv.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "media/Music.h"
#include "media/MusicStore.h"

namespace {

const char* const kMenuMusic = "music/main_menu.ogg";
const long kMenuMusicFrames = 4 * 22050; // four seconds at 22050 Hz

// Frames mixed while music was playing, counted on the mixer's thread.
std::atomic<long> g_musicFrames{0};

void CountMusicFrames(void*, Uint8*, int len)
{
    if (Music::IsPlaying())
        g_musicFrames += len / 4; // 16-bit stereo
}

class MusicTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Music::Stop();
        Music::SetVolume(MIX_MAX_VOLUME);
    }
    void TearDown() override
    {
        Mix_SetPostMix(nullptr, nullptr);
        Music::Stop();
        Sound::Resume();
        Sound::UsePreventNewSoundsFromPlaying(false);
    }
    // Plays the menu music with the count and reports the frames mixed until
    // it ended, or -1 when it still plays after maxFrames.
    long FramesPlayed(int count, long maxFrames)
    {
        g_musicFrames = 0;
        Mix_SetPostMix(CountMusicFrames, nullptr);
        EXPECT_TRUE(Music::Play(&_music, count));
        bool ended = mediatest::WaitFor(
            [maxFrames] { return !Music::IsPlaying() || g_musicFrames > maxFrames; }, 20000);
        Mix_SetPostMix(nullptr, nullptr);
        EXPECT_TRUE(ended);
        return Music::IsPlaying() ? -1 : g_musicFrames.load();
    }

    Music _music{kMenuMusic};
};

TEST(AudioTest, OpenAnswersTheDevicesParametersAndReopensCleanly)
{
    EXPECT_EQ(22050, Audio::GetFrequency());
    EXPECT_EQ(AUDIO_S16LSB, Audio::GetFormat());
    EXPECT_EQ(2, Audio::GetChannels());

    // Opening an open device closes it first: it stays open once.
    ASSERT_TRUE(Audio::Open(1024, 44100, AUDIO_S16LSB, 1));
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    EXPECT_EQ(1, Mix_QuerySpec(&frequency, &format, &channels));
    EXPECT_EQ(44100, Audio::GetFrequency());
    EXPECT_EQ(1, Audio::GetChannels());

    Audio::Close();
    EXPECT_FALSE(Audio::IsOpen());
    EXPECT_EQ(0, Audio::GetFrequency());
    EXPECT_EQ(0, Audio::GetFormat());
    EXPECT_EQ(0, Audio::GetChannels());
    // Channel calls after the close must not reach freed mixer channels.
    EXPECT_FALSE(Channel::GetChannel(0)->IsPlaying());
    Channel::StopAll();

    ASSERT_TRUE(Audio::Open(1536));
    EXPECT_EQ(22050, Audio::GetFrequency());
    Channel::Allocate(16);
}

TEST_F(MusicTest, LoadsOggMusicAndLeavesNoHandleForAMissingFile)
{
    ASSERT_TRUE(_music.IsValid());
    EXPECT_EQ(MUS_OGG, _music.GetType());
    EXPECT_EQ(std::string("Music") + kMenuMusic, _music.GetName());

    Music* missing = Music::LoadMusic("music/none.ogg");
    EXPECT_FALSE(missing->IsValid());
    EXPECT_EQ(0, missing->GetType());
    EXPECT_FALSE(Music::Play(missing, 1));
    EXPECT_FALSE(Music::Play(nullptr, 1));
    EXPECT_FALSE(Music::IsPlaying());
    delete missing;
}

// The first bytes the mixer produced after a piece started, at full volume.
std::vector<Uint8> g_captured;
size_t g_captureBytes = 0;
std::mutex g_captureLock;

void CaptureMix(void*, Uint8* stream, int len)
{
    if (!Music::IsPlaying())
        return;
    std::lock_guard<std::mutex> lock(g_captureLock);
    const size_t take = std::min(g_captureBytes - g_captured.size(), size_t(len));
    g_captured.insert(g_captured.end(), stream, stream + take);
}

// A copy of the menu music under another name in the folder: a file the
// store has never been asked for, so a Music of it streams.
std::string CopyOfMenuMusic(testsupport::TempDir& folder, const char* name)
{
    const std::string copy = folder.File(name);
    testsupport::WriteFile(copy, testsupport::ReadFile(kMenuMusic));
    return copy;
}

// What the mixer produced in the first bytes after start began a piece.
std::vector<Uint8> FirstBytesOf(const std::function<bool()>& start, size_t bytes)
{
    {
        std::lock_guard<std::mutex> lock(g_captureLock);
        g_captured.clear();
        g_captureBytes = bytes;
    }
    // Started with the audio thread held, so that capture begins at the
    // piece's first buffer.
    SDL_LockAudio();
    Mix_SetPostMix(CaptureMix, nullptr);
    const bool started = start();
    SDL_UnlockAudio();
    EXPECT_TRUE(started);
    EXPECT_TRUE(mediatest::WaitFor(
        [bytes] {
            std::lock_guard<std::mutex> lock(g_captureLock);
            return g_captured.size() >= bytes;
        },
        20000));
    Mix_SetPostMix(nullptr, nullptr);
    Music::Stop();
    std::lock_guard<std::mutex> lock(g_captureLock);
    return g_captured;
}

std::vector<Uint8> FirstBytesOf(Music& music, size_t bytes)
{
    return FirstBytesOf([&music] { return Music::Play(&music, 1); }, bytes);
}

// The store's thread decodes the file (false when the thread has not ended
// it in time).
bool Prepared(const std::string& file)
{
    MusicStore::Shared().Prepare(file);
    return mediatest::WaitFor([&file] { return !MusicStore::Shared().Pending(file); }, 20000);
}

TEST_F(MusicTest, AShortOggPiecePlaysFromMemoryTheSamplesOfTheFile)
{
    ASSERT_TRUE(Prepared(kMenuMusic));
    Music decoded(kMenuMusic);
    ASSERT_TRUE(decoded.IsDecoded());
    EXPECT_EQ(MUS_OGG, decoded.GetType());
    // A copy of the file, never decoded, streams.
    testsupport::TempDir folder;
    const std::string copy = CopyOfMenuMusic(folder, "streamed.ogg");
    Music streamed(copy);
    ASSERT_FALSE(streamed.IsDecoded());
    ASSERT_EQ(MUS_OGG, streamed.GetType());
    // A second and a half: more than one mixer buffer, less than the piece.
    const size_t bytes = 4 * 33075;
    const std::vector<Uint8> fromFile = FirstBytesOf(streamed, bytes);
    const std::vector<Uint8> fromMemory = FirstBytesOf(decoded, bytes);
    ASSERT_EQ(bytes, fromFile.size());
    EXPECT_TRUE(fromFile == fromMemory) << "the decoded piece sounds like the streamed one";
    EXPECT_NE(std::count(fromFile.begin(), fromFile.end(), Uint8(0)), long(bytes)) << "not silence";
}

// The samples after a header, as 16-bit values scaled to the volume the way
// the mixer scales them.
std::vector<Uint8> Scaled(const Uint8* samples, size_t bytes, int volume)
{
    std::vector<Uint8> scaled(samples, samples + bytes);
    for (size_t i = 0; i + 1 < bytes; i += 2) {
        Sint16 sample = 0;
        std::memcpy(&sample, &scaled[i], 2);
        sample = Sint16(sample * volume / MIX_MAX_VOLUME);
        std::memcpy(&scaled[i], &sample, 2);
    }
    return scaled;
}

TEST_F(MusicTest, APieceFromMemoryStartsWhereAskedAtTheMusicVolume)
{
    ASSERT_TRUE(Prepared(kMenuMusic));
    Music decoded(kMenuMusic);
    ASSERT_TRUE(decoded.IsDecoded());
    std::shared_ptr<const MusicStore::Wave> wave = MusicStore::Shared().Find(kMenuMusic);
    ASSERT_NE(nullptr, wave);
    const Uint8* samples = wave->data() + MusicStore::kWaveHeaderBytes;
    const size_t bytes = 4 * 8192;

    // A second and a half in, without a fade.
    const size_t offset = 4 * 33075;
    ASSERT_LT(offset + bytes, wave->size());
    const std::vector<Uint8> later =
        FirstBytesOf([&decoded] { return Music::FadeIn(&decoded, 0, 1, 1.5); }, bytes);
    EXPECT_TRUE(Scaled(samples + offset, bytes, MIX_MAX_VOLUME) == later) << "the samples from 1.5 s";

    Music::SetVolume(45);
    const std::vector<Uint8> quiet = FirstBytesOf(decoded, bytes);
    EXPECT_TRUE(Scaled(samples, bytes, 45) == quiet) << "each sample at 45/128";
    EXPECT_FALSE(Scaled(samples, bytes, MIX_MAX_VOLUME) == quiet);
}

TEST_F(MusicTest, TheMusicPassesBetweenPiecesFromMemoryAndStreamedOnes)
{
    ASSERT_TRUE(Prepared(kMenuMusic));
    Music decoded(kMenuMusic);
    ASSERT_TRUE(decoded.IsDecoded());
    testsupport::TempDir folder;
    const std::string copy = CopyOfMenuMusic(folder, "streamed.ogg");
    Music streamed(copy);
    ASSERT_TRUE(streamed.IsValid());
    ASSERT_FALSE(streamed.IsDecoded());

    // The same piece either way, whichever played before. (The mixer's
    // decoder, sent back to the start of a file it has played, does not give
    // the first samples bit for bit again: a streamed piece plays once here.)
    const size_t bytes = 4 * 8192;
    const std::vector<Uint8> first = FirstBytesOf(decoded, bytes);
    ASSERT_EQ(bytes, first.size());
    EXPECT_NE(std::count(first.begin(), first.end(), Uint8(0)), long(bytes)) << "not silence";
    EXPECT_TRUE(first == FirstBytesOf(streamed, bytes)) << "the mixer has the music stream back";
    EXPECT_TRUE(first == FirstBytesOf(decoded, bytes)) << "and gives it up again";

    // Each stops the other.
    ASSERT_TRUE(Music::Play(&decoded, -1));
    ASSERT_TRUE(Music::Play(&streamed, -1));
    EXPECT_TRUE(Music::IsPlaying());
    Music::Stop();
    EXPECT_FALSE(Music::IsPlaying());
}

TEST_F(MusicTest, APieceFromMemoryTellsItsEndButNotAStop)
{
    ASSERT_TRUE(Prepared(kMenuMusic));
    Music decoded(kMenuMusic);
    ASSERT_TRUE(decoded.IsDecoded());
    Music::TakeFinished();

    ASSERT_TRUE(Music::Play(&decoded, -1));
    Music::Stop();
    EXPECT_FALSE(Music::TakeFinished()) << "a stop is no end";

    ASSERT_TRUE(Music::Play(&decoded, 1));
    EXPECT_TRUE(mediatest::WaitFor([] { return !Music::IsPlaying(); }, 20000));
    EXPECT_TRUE(Music::TakeFinished()) << "played to its end";
    EXPECT_FALSE(Music::TakeFinished()) << "once";

    // A fade-out ends after its length of sound, within a buffer.
    ASSERT_TRUE(Music::Play(&decoded, -1));
    g_musicFrames = 0;
    SDL_LockAudio();
    Mix_SetPostMix(CountMusicFrames, nullptr);
    const bool fading = Music::FadeOut(500);
    SDL_UnlockAudio();
    ASSERT_TRUE(fading);
    EXPECT_TRUE(mediatest::WaitFor([] { return !Music::IsPlaying(); }, 20000));
    Mix_SetPostMix(nullptr, nullptr);
    EXPECT_NEAR(22050 / 2, g_musicFrames.load(), 1536);
    EXPECT_TRUE(Music::TakeFinished());

    // Nothing plays any more once its music goes.
    auto* gone = new Music(kMenuMusic);
    ASSERT_TRUE(Music::Play(gone, -1));
    delete gone;
    EXPECT_FALSE(Music::IsPlaying());
    SDL_Delay(50);
    EXPECT_FALSE(Music::TakeFinished());
}

TEST_F(MusicTest, PiecesThatDoNotQualifyAreStreamed)
{
    // Not an Ogg file: a wave on disk streams as before.
    testsupport::TempDir folder;
    const std::string wavePath = folder.File("piece.wav");
    {
        Mix_Chunk* chunk = Mix_LoadWAV(kMenuMusic);
        ASSERT_NE(nullptr, chunk);
        FILE* out = std::fopen(wavePath.c_str(), "wb");
        ASSERT_NE(nullptr, out);
        const Uint32 dataBytes = chunk->alen;
        const Uint8 header[44] = {'R',
                                  'I',
                                  'F',
                                  'F',
                                  Uint8(36 + dataBytes),
                                  Uint8((36 + dataBytes) >> 8),
                                  Uint8((36 + dataBytes) >> 16),
                                  Uint8((36 + dataBytes) >> 24),
                                  'W',
                                  'A',
                                  'V',
                                  'E',
                                  'f',
                                  'm',
                                  't',
                                  ' ',
                                  16,
                                  0,
                                  0,
                                  0,
                                  1,
                                  0,
                                  2,
                                  0,
                                  0x22,
                                  0x56,
                                  0,
                                  0,
                                  0x88,
                                  0x58,
                                  0x01,
                                  0,
                                  4,
                                  0,
                                  16,
                                  0,
                                  'd',
                                  'a',
                                  't',
                                  'a',
                                  Uint8(dataBytes),
                                  Uint8(dataBytes >> 8),
                                  Uint8(dataBytes >> 16),
                                  Uint8(dataBytes >> 24)};
        std::fwrite(header, 1, sizeof header, out);
        std::fwrite(chunk->abuf, 1, chunk->alen, out);
        std::fclose(out);
        Mix_FreeChunk(chunk);
    }
    ASSERT_TRUE(Prepared(wavePath));
    Music wave(wavePath);
    ASSERT_TRUE(wave.IsValid());
    EXPECT_FALSE(wave.IsDecoded());
    EXPECT_EQ(MUS_WAV, wave.GetType());

    // A long piece (here the menu piece chained to itself past the size
    // limit) streams from its file.
    const std::string longPath = folder.File("long.ogg");
    {
        const std::string piece = testsupport::ReadFile(kMenuMusic);
        ASSERT_FALSE(piece.empty());
        std::string chained;
        while (long(chained.size()) <= MusicStore::kMaxFileBytes)
            chained += piece;
        testsupport::WriteFile(longPath, chained);
    }
    ASSERT_TRUE(Prepared(longPath));
    Music longPiece(longPath);
    ASSERT_TRUE(longPiece.IsValid());
    EXPECT_FALSE(longPiece.IsDecoded());
    EXPECT_EQ(MUS_OGG, longPiece.GetType());

    // Opened while the device takes a format no wave holds: streamed too.
    ASSERT_TRUE(Audio::Open(1536, 22050, AUDIO_S16MSB, 2));
    ASSERT_TRUE(Prepared(kMenuMusic));
    Music bigEndian(kMenuMusic);
    EXPECT_TRUE(bigEndian.IsValid());
    EXPECT_FALSE(bigEndian.IsDecoded());
    EXPECT_EQ(MUS_OGG, bigEndian.GetType());
    ASSERT_TRUE(Audio::Open(1536, 22050, AUDIO_S16LSB, 2));
    Channel::Allocate(16);
}

// A piece is decoded once on the store's thread, however often it is asked
// for and played; until its samples are there it streams.
TEST_F(MusicTest, APieceIsDecodedOnceOffTheCallingThreadAndStreamsUntilThen)
{
    testsupport::TempDir folder;
    const std::string copy = CopyOfMenuMusic(folder, "copy.ogg");
    Music before(copy);
    ASSERT_TRUE(before.IsValid());
    EXPECT_FALSE(before.IsDecoded()) << "not asked for yet: streamed";

    const int decodes = MusicStore::Shared().Decodes();
    for (int i = 0; i < 3; ++i)
        MusicStore::Shared().Prepare(copy);
    ASSERT_TRUE(Prepared(copy));
    for (int i = 0; i < 3; ++i) {
        Music again(copy);
        EXPECT_TRUE(again.IsDecoded());
        EXPECT_TRUE(Music::Play(&again, 1));
        Music::Stop();
    }
    EXPECT_EQ(decodes + 1, MusicStore::Shared().Decodes());

    // The samples are those the mixer's own loader makes of the file.
    Mix_Chunk* chunk = Mix_LoadWAV(copy.c_str());
    ASSERT_NE(nullptr, chunk);
    std::shared_ptr<const MusicStore::Wave> wave = MusicStore::Shared().Find(copy);
    ASSERT_NE(nullptr, wave);
    ASSERT_EQ(size_t(chunk->alen) + 44, wave->size());
    EXPECT_EQ(0, std::memcmp(chunk->abuf, wave->data() + 44, chunk->alen));
    Mix_FreeChunk(chunk);
}

TEST_F(MusicTest, CountSaysHowManyTimesItPlays)
{
    // One buffer of slack either side for where counting starts and stops.
    const long slack = 2 * 1536;
    long once = FramesPlayed(1, 10 * kMenuMusicFrames);
    EXPECT_NEAR(kMenuMusicFrames, once, slack);
    long thrice = FramesPlayed(3, 10 * kMenuMusicFrames);
    EXPECT_NEAR(3 * kMenuMusicFrames, thrice, 3 * slack);
    EXPECT_EQ(-1, FramesPlayed(-1, 3 * kMenuMusicFrames)) << "-1 repeats until stopped";
    Music::Stop();
    EXPECT_NEAR(kMenuMusicFrames, FramesPlayed(0, 10 * kMenuMusicFrames), slack)
        << "0 reaches the mixer as 0: once";
}

TEST_F(MusicTest, FadeInHaltsThePlayingMusicAndFadesTheNewOneIn)
{
    Music other(kMenuMusic);
    ASSERT_TRUE(Music::Play(&_music, -1));
    ASSERT_TRUE(Music::FadeIn(&other, 2000, -1, 1.5));
    EXPECT_TRUE(Music::IsPlaying());
    EXPECT_TRUE(Music::IsFadingIn());
    EXPECT_TRUE(Music::IsFading());

    // The silent driver mixes as fast as it can, and a 30 ms fade ends
    // within one buffer: the mixer's thread is held while the fade is looked at.
    SDL_LockAudio();
    const bool started = Music::FadeOut(30);
    const bool fading = Music::IsFadingOut();
    SDL_UnlockAudio();
    ASSERT_TRUE(started);
    EXPECT_TRUE(fading);
    EXPECT_TRUE(mediatest::WaitFor([] { return !Music::IsPlaying(); }));
}

TEST_F(MusicTest, PauseResumeRewindAndVolume)
{
    ASSERT_TRUE(Music::Play(&_music, -1));
    Music::Pause();
    EXPECT_TRUE(Music::IsPaused());
    Music::Resume();
    EXPECT_FALSE(Music::IsPaused());
    Music::Rewind();
    EXPECT_TRUE(Music::IsPlaying());
    Music::SetVolume(33);
    EXPECT_EQ(33, Music::GetVolume());
}

TEST_F(MusicTest, MusicStartedWhileSoundsArePreventedStaysPaused)
{
    Sound::UsePreventNewSoundsFromPlaying(true);
    Sound::Pause();
    ASSERT_TRUE(Music::Play(&_music, 1));
    EXPECT_TRUE(Music::IsPaused());
    ASSERT_TRUE(Music::FadeIn(&_music, 100, 1));
    EXPECT_TRUE(Music::IsPaused());
    Sound::Resume();
    Music::Resume();
    EXPECT_FALSE(Music::IsPaused());
}

// The switch stays on for the rest of the process: try it in a child.
TEST(MusicOffDeathTest, MusicOffSilencesEveryOperationForGood)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            Music before(kMenuMusic);
            bool ok = before.IsValid() && Music::Play(&before, -1) && Music::IsPlaying();
            Music::MusicOff();
            Music after(kMenuMusic);
            ok = ok && !Music::IsMusicOn() && !after.IsValid() && !Music::IsPlaying() &&
                 !Music::Play(&before, 1) && !Music::FadeIn(&before, 10, 1) && Music::GetVolume() == 0;
            std::exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_TRUE(Music::IsMusicOn());
}

} // namespace
