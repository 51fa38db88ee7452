// Mixer channels: the pool and its growth, end cues that wait for the main
// thread's next check, stops and fades, and the null channel.

#include "framework/media/MediaTestEnv.h"

namespace {

using mediatest::RecordingListener;
using mediatest::WaitFor;

class ChannelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Puts the pool back to 16 idle channels, the count the numbers in the tests rest on. A
        // failed ASSERT here keeps the test body from running.
        ASSERT_TRUE(Channel::Allocate(16));
        ASSERT_TRUE(_click.Init());
        ASSERT_TRUE(_long.Init());
    }
    void TearDown() override
    {
        // The order matters: StopAll leaves end cues waiting for the next check, and detaching
        // with nullptr then drops them, so none reaches a listener of a finished test. The last
        // call undoes a pool that was grown or emptied.
        Channel::StopAll();
        Channel::DetachCueListener(nullptr);
        Channel::Allocate(16);
    }
    // Waits until the mixer has finished the channel's sound.
    static bool Ended(Channel* channel)
    {
        // Waiting delivers no cue; that takes CheckSoundEndCues or a search that picks the
        // channel.
        return WaitFor([channel] { return channel->IsIdle(); });
    }

    Sound _click{"sounds/click.ogg", true};
    Sound _long{"sounds/long.ogg", true};
    // SetUp does not load this one, as its start is meant to be refused.
    Sound _missing{"sounds/none.ogg", true};
};

TEST_F(ChannelTest, AllocateSetsPoolAndMixerAndZeroEmptiesOnlyThePool)
{
    EXPECT_EQ(16, Channel::ChannelCount());
    // Mix_AllocateChannels with -1 only reports the mixer's count and changes nothing.
    EXPECT_EQ(16, Mix_AllocateChannels(-1));
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(i, Channel::GetChannel(i)->GetChannelNum());

    EXPECT_TRUE(Channel::Allocate(4));
    EXPECT_EQ(4, Channel::ChannelCount());
    EXPECT_EQ(4, Mix_AllocateChannels(-1));

    // Zero is not passed on to the mixer, which keeps its 4 channels while the pool has none. A
    // negative count is refused and leaves the pool as it was.
    EXPECT_TRUE(Channel::Allocate(0));
    EXPECT_EQ(0, Channel::ChannelCount());
    EXPECT_EQ(4, Mix_AllocateChannels(-1));
    EXPECT_FALSE(Channel::Allocate(-1));
    EXPECT_EQ(0, Channel::ChannelCount());
}

TEST_F(ChannelTest, InvalidNumbersGiveTheNullChannel)
{
    // With 16 channels the valid numbers are 0 to 15. The value -1 is left out because it asks for
    // a free channel.
    for (int number : {16, 17, -2, 1000}) {
        Channel* channel = Channel::GetChannel(number);
        EXPECT_EQ(-1, channel->GetChannelNum()) << number;
        EXPECT_EQ(Channel::GetNullChannel(), channel);
    }
}

TEST_F(ChannelTest, PoolGrowsOneChannelAtATimeUpTo50)
{
    std::vector<Channel*> busy;
    for (int i = 0; i < Channel::kMaxChannels; ++i) {
        Channel* channel = Channel::GetChannel(-1);
        ASSERT_EQ(i, channel->GetChannelNum());
        // Looping without end keeps each channel busy, so the next search has to move on to a new
        // number.
        ASSERT_TRUE(channel->Play(&_long, -1, -1, nullptr, "loop", -1, 1));
        busy.push_back(channel);
        // The pool stays at 16 until all of them are busy: i = 15 still gives 16, i = 16 gives 17.
        EXPECT_EQ(std::max(16, i + 1), Channel::ChannelCount());
        EXPECT_EQ(std::max(16, i + 1), Mix_AllocateChannels(-1));
    }
    EXPECT_EQ(-1, Channel::GetChannel(-1)->GetChannelNum());
    EXPECT_EQ(50, Channel::ChannelCount());
    EXPECT_FALSE(Channel::AllStopped());

    busy[7]->Stop();
    // Once a channel is free it is handed out again, even when the pool has reached its limit.
    EXPECT_EQ(busy[7], Channel::GetChannel(-1));
}

TEST_F(ChannelTest, EndCueWaitsForTheNextCheckOnTheMainThread)
{
    RecordingListener general;
    RecordingListener stateful;
    Channel* a = Channel::GetChannel(-1);
    ASSERT_TRUE(a->Play(&_click, 0, -1, &general, "AU_CLICK", -1, 1));
    // Taken by number: the fast mixer may finish the click before a second
    // free-channel search, which would then hand back channel a itself.
    Channel* b = Channel::GetChannel((a->GetChannelNum() + 1) % Channel::ChannelCount());
    ASSERT_NE(a, b);
    // With 4 and 7 in place of -1 and 1 the listener gets a state event carrying both numbers
    // instead of a named cue.
    ASSERT_TRUE(b->Play(&_click, 0, -1, &stateful, "AU_CLICK", 4, 7));

    // Both sounds must have ended before the lists are checked, otherwise empty lists would prove
    // nothing about the waiting cues.
    ASSERT_TRUE(Ended(a));
    ASSERT_TRUE(Ended(b));
    EXPECT_TRUE(general.events.empty());
    EXPECT_TRUE(stateful.events.empty());

    Channel::CheckSoundEndCues();
    EXPECT_EQ((std::vector<std::string>{"cue 11 AU_CLICK"}), general.events);
    EXPECT_EQ((std::vector<std::string>{"state 4 7"}), stateful.events);
    // The listener ran on the thread that made the check, not on the mixer's own.
    EXPECT_EQ(SDL_ThreadID(), general.threads.at(0));

    Channel::CheckSoundEndCues();
    EXPECT_EQ(1u, general.events.size());
    EXPECT_FALSE(a->HasPendingCue());
}

TEST_F(ChannelTest, StopDropsTheCueAndStopAllDeliversIt)
{
    RecordingListener listener;
    Channel* stopped = Channel::GetChannel(-1);
    ASSERT_TRUE(stopped->Play(&_long, -1, -1, &listener, "stopped", -1, 1));
    // Stopping one channel, by pointer or by number, throws its cue away. StopAll further down
    // keeps the cue for the next check.
    stopped->Stop();
    Channel* viaNumber = Channel::GetChannel(-1);
    ASSERT_TRUE(viaNumber->Play(&_long, -1, -1, &listener, "by number", -1, 1));
    Channel::StopChannel(viaNumber->GetChannelNum());
    Channel::CheckSoundEndCues();
    EXPECT_TRUE(listener.events.empty());

    Channel* halted = Channel::GetChannel(-1);
    ASSERT_TRUE(halted->Play(&_long, -1, -1, &listener, "halted", -1, 1));
    Channel::StopAll();
    EXPECT_TRUE(listener.events.empty());
    Channel::CheckSoundEndCues();
    EXPECT_EQ((std::vector<std::string>{"cue 11 halted"}), listener.events);
    EXPECT_TRUE(Channel::AllStopped());
}

TEST_F(ChannelTest, FadeAllStopsPausedChannelsAndFadesPlayingOnes)
{
    RecordingListener listener;
    Channel* paused = Channel::GetChannel(-1);
    ASSERT_TRUE(paused->Play(&_long, -1, -1, &listener, "paused", -1, 1));
    paused->Pause();
    EXPECT_TRUE(paused->IsPaused());
    Channel* playing = Channel::GetChannel(-1);
    ASSERT_TRUE(playing->Play(&_long, -1, -1, &listener, "faded", -1, 1));

    // A paused channel is stopped at once and loses its cue. The playing one fades for 30
    // milliseconds, ends by itself and still reports.
    Channel::FadeAll(30);
    EXPECT_TRUE(paused->IsIdle());
    EXPECT_FALSE(paused->HasPendingCue());
    EXPECT_TRUE(playing->IsFadingOut());
    ASSERT_TRUE(Ended(playing));
    Channel::CheckSoundEndCues();
    EXPECT_EQ((std::vector<std::string>{"cue 11 faded"}), listener.events);
}

TEST_F(ChannelTest, ARefusedStartDeliversItsCueAtTheNextCheck)
{
    RecordingListener listener;
    Channel* channel = Channel::GetChannel(-1);
    // The failure shows in the return value, but the cue is still queued, so a listener that waits
    // for the end of the sound is not left hanging.
    EXPECT_FALSE(channel->Play(&_missing, 0, -1, &listener, "missing", -1, 1));
    EXPECT_TRUE(channel->IsIdle());
    EXPECT_TRUE(listener.events.empty());
    Channel::CheckSoundEndCues();
    EXPECT_EQ((std::vector<std::string>{"cue 11 missing"}), listener.events);
}

TEST_F(ChannelTest, TakingAnIdleChannelDeliversItsPendingCueFirst)
{
    RecordingListener listener;
    Channel* channel = Channel::GetChannel(-1);
    ASSERT_TRUE(channel->Play(&_click, 0, -1, &listener, "first", 2, 3));
    ASSERT_TRUE(Ended(channel));
    // The search hands over the cue before it gives the channel away, as the next Play on it would
    // put another cue in its place.
    EXPECT_EQ(channel, Channel::GetChannel(-1));
    EXPECT_EQ((std::vector<std::string>{"state 2 3"}), listener.events);
    EXPECT_FALSE(channel->HasPendingCue());
}

TEST_F(ChannelTest, AListenerMayStartTheNextSoundFromItsCue)
{
    RecordingListener listener;
    int replays = 0;
    // The first two cues each start another sound and the third does not, so with the first start
    // there are exactly three events. The Play call runs inside the delivery of a cue, which the
    // check has to cope with.
    listener.onCue = [&] {
        if (++replays < 3)
            Channel::GetChannel(-1)->Play(&_click, 0, -1, &listener, "again", -1, 1);
    };
    ASSERT_TRUE(Channel::GetChannel(-1)->Play(&_click, 0, -1, &listener, "again", -1, 1));
    EXPECT_TRUE(WaitFor([&] {
        Channel::CheckSoundEndCues();
        return listener.events.size() >= 3;
    }));
    EXPECT_EQ(3u, listener.events.size());
}

TEST_F(ChannelTest, DetachedListenersHearNothing)
{
    auto* leaving = new RecordingListener();
    RecordingListener staying;
    ASSERT_TRUE(Channel::GetChannel(-1)->Play(&_long, -1, -1, leaving, "leaving", -1, 1));
    ASSERT_TRUE(Channel::GetChannel(-1)->Play(&_long, -1, -1, &staying, "staying", -1, 1));
    // Its sound is still playing here, so without detaching the next check would call a deleted
    // object.
    delete leaving; // detaches itself
    Channel::StopAll();
    Channel::CheckSoundEndCues();
    EXPECT_EQ((std::vector<std::string>{"cue 11 staying"}), staying.events);

    ASSERT_TRUE(Channel::GetChannel(-1)->Play(&_long, -1, -1, &staying, "all", -1, 1));
    // Passing nullptr detaches every listener at once, so the count below stays at the one event
    // from before.
    Channel::DetachCueListener(nullptr);
    Channel::StopAll();
    Channel::CheckSoundEndCues();
    EXPECT_EQ(1u, staying.events.size());
}

TEST_F(ChannelTest, TheNullChannelPlaysWithoutACue)
{
    RecordingListener listener;
    Channel* null = Channel::GetNullChannel();
    EXPECT_TRUE(null->Play(&_click, 0, -1, &listener, "null", 5, 1));
    EXPECT_FALSE(null->HasPendingCue());
    // Once the mixer has finished the sound, the check has had every chance.
    ASSERT_TRUE(WaitFor([] { return Mix_Playing(-1) == 0; }));
    Channel::CheckSoundEndCues();
    EXPECT_TRUE(listener.events.empty());
}

TEST_F(ChannelTest, PanFadeInAndExpireReachTheMixer)
{
    Channel* channel = Channel::GetChannel(-1);
    ASSERT_TRUE(channel->FadeIn(&_long, 500, -1, -1, nullptr, "fade", -1, 1));
    EXPECT_TRUE(channel->IsPlaying());
    EXPECT_TRUE(channel->IsFadingIn());
    EXPECT_TRUE(channel->Pan(255, 64));
    // The sound loops without end, so only this limit of 20 milliseconds lets the wait below
    // succeed.
    EXPECT_TRUE(channel->Expire(20));
    EXPECT_TRUE(Ended(channel));
}

} // namespace
