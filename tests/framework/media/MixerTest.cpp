// The mixer library opened with the audio device on a thread of its own:
// what waits for that thread and what does not, where its follow-up and the
// work put off until the device is open run, and every call's answer when
// the library cannot be loaded at all.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "HeadlessEnvironment.h"
#include "TestSupport.h"
#include "media/Audio.h"
#include "media/Channel.h"
#include "media/Mixer.h"
#include "media/Music.h"
#include "media/Sound.h"

namespace {

testsupport::HeadlessOptions Options()
{
    testsupport::HeadlessOptions o;
    o.audio = testsupport::HeadlessOptions::AudioDriver::SilentDisk;
    o.resourcesFolder = true;
    return o;
}

::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new testsupport::HeadlessEnvironment(Options()));

class MixerOpeningTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        mixer::Finish();
        Channel::Allocate(0);
        Audio::Close();
    }
    // Sets out an opening whose follow-up notes its outcome and thread.
    void SetOut()
    {
        Audio::OpenInBackground(1536, 22050, AUDIO_S16LSB, 2, [this](bool opened) {
            log.push_back(opened ? "opened" : "failed");
            threads.push_back(std::this_thread::get_id());
        });
    }
    std::function<void()> Note(const std::string& what)
    {
        return [this, what] {
            log.push_back(what);
            threads.push_back(std::this_thread::get_id());
        };
    }

    std::vector<std::string> log;
    std::vector<std::thread::id> threads;
    const int owner = 0;
    const int other = 0;
};

TEST_F(MixerOpeningTest, TheFollowUpThenThePutOffWorkRunInOrderOnTheStartingThreadOnce)
{
    SetOut();
    ASSERT_TRUE(mixer::Opening());
    mixer::WhenOpen(&owner, Note("first"));
    mixer::WhenOpen(&other, Note("dropped"));
    mixer::WhenOpen(&owner, Note("second"));
    mixer::Forget(&other);
    EXPECT_TRUE(log.empty());

    // Nothing plays before the device is open: asking so, or stopping it,
    // neither starts the thread nor waits for it.
    EXPECT_EQ(mixer::Playing(-1), 0);
    EXPECT_EQ(mixer::PlayingMusic(), 0);
    EXPECT_EQ(mixer::FadingMusic(), MIX_NO_FADING);
    EXPECT_EQ(mixer::HaltChannel(-1), 0);
    mixer::PauseMusic();
    EXPECT_FALSE(Music::IsPlaying());
    EXPECT_FALSE(mixer::Begun());
    mixer::FinishIfEnded();
    EXPECT_TRUE(log.empty());

    // A call that needs the device starts the thread, waits, and finishes.
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    EXPECT_EQ(mixer::QuerySpec(&frequency, &format, &channels), 1);
    EXPECT_EQ(frequency, 22050);
    EXPECT_EQ(channels, 2);
    EXPECT_FALSE(mixer::Opening());
    EXPECT_EQ(log, (std::vector<std::string>{"opened", "first", "second"}));
    for (std::thread::id id : threads)
        EXPECT_EQ(id, std::this_thread::get_id());

    // With the device open, work runs at once; a second finish does nothing.
    mixer::WhenOpen(&owner, Note("now"));
    mixer::Finish();
    EXPECT_EQ(log, (std::vector<std::string>{"opened", "first", "second", "now"}));
}

TEST_F(MixerOpeningTest, AnotherThreadWaitsForTheDeviceAndLeavesTheFollowUpToTheStarter)
{
    SetOut();
    mixer::WhenOpen(&owner, Note("put off"));
    mixer::BeginOpening();
    EXPECT_TRUE(mixer::Begun());
    EXPECT_EQ(testsupport::MixerFrequencyFromAnotherThread(), 22050)
        << "the other thread waited for the device";
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(mixer::Opening());

    mixer::FinishIfEnded();
    EXPECT_FALSE(mixer::Opening());
    EXPECT_EQ(log, (std::vector<std::string>{"opened", "put off"}));
    EXPECT_EQ(threads.front(), std::this_thread::get_id());
}

TEST_F(MixerOpeningTest, ACallFromTheFollowUpItselfGoesOnAndWorkItPutsOffRunsAfterIt)
{
    Audio::OpenInBackground(1536, 22050, AUDIO_S16LSB, 2, [this](bool opened) {
        log.push_back(opened ? "opened" : "failed");
        // The channels made here, as the framework's start does.
        log.push_back(Channel::Allocate(8) ? "allocated" : "not allocated");
        mixer::WhenOpen(&owner, Note("from the follow-up"));
    });
    mixer::WhenOpen(&owner, Note("before"));
    EXPECT_EQ(Channel::ChannelCount(), 8);
    EXPECT_EQ(log, (std::vector<std::string>{"opened", "allocated", "before", "from the follow-up"}));
}

TEST(MixerMissingDeathTest, WithoutTheLibraryEveryCallAnswersAsWithNoDeviceAndFreesWhatItWasGiven)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            mixer::SetLibraryName("libSDL_mixer-absent.so.0");
            bool failed = false;
            Audio::OpenInBackground(1536, 22050, AUDIO_S16LSB, 2,
                                    [&failed](bool opened) { failed = !opened; });
            mixer::Finish();
            bool ok = failed && !mixer::Available() && !Audio::IsOpen() && Audio::GetFrequency() == 0;
            ok = ok && !Audio::Open(1536) && !Channel::Allocate(16) && Channel::ChannelCount() == 0;
            // A source the mixer would have freed is freed (the sanitizers'
            // leak check sees it otherwise).
            ok = ok && mixer::LoadWAV_RW(SDL_RWFromFile("sounds/click.ogg", "rb"), 1) == nullptr;
            ok = ok && mixer::LoadMUS("music/map.ogg") == nullptr;
            Music music("music/map.ogg");
            ok = ok && !music.IsValid() && !Music::Play(&music, 1) && !Music::IsPlaying() &&
                 !Music::IsPaused();
            Sound sound("sounds/click.ogg", true);
            ok = ok && !sound.Init() && sound.Play(0, nullptr) == -1;
            ok = ok && mixer::PlayChannelTimed(-1, nullptr, 0, -1) == -1 && mixer::Playing(-1) == 0 &&
                 mixer::PlayingMusic() == 0 && mixer::FadingChannel(0) == MIX_NO_FADING &&
                 mixer::GetMusicType(nullptr) == MUS_NONE && mixer::VolumeMusic(-1) == 0;
            mixer::HaltMusic();
            mixer::PauseMusic();
            mixer::CloseAudio();
            Audio::Close();
            std::exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
