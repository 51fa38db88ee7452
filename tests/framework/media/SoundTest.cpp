// Sound effects played by symbolic name through the registry: the 10 ms
// anti-repeat rule, name lookup across registered maps, lazy loading,
// groups at random and in order, volumes, fades and the global pause.

#include "framework/media/MediaTestEnv.h"

#include <set>

#include "FakeClock.h"

namespace {

using mediatest::RecordingListener;
using mediatest::WaitFor;

// A map of sounds registered for the life of the object, as a configuration
// file does with its [sounds] section.
class Registered {
public:
    // The lazy flag goes to every LoadSound call: true leaves the files unread until Init or the
    // first play, false loads them here.
    explicit Registered(std::initializer_list<std::pair<const char*, const char*>> entries, bool lazy = true)
    {
        for (const auto& entry : entries) {
            Sound* sound = Sound::LoadSound(entry.second, lazy);
            // A name given twice would keep only its last sound in the map, but _sounds holds
            // both, so both are still deleted.
            _map[entry.first] = sound;
            _sounds.push_back(sound);
        }
        // Registration comes after the map is filled. The order in which Registered objects are
        // built matters, because a name is looked up in the earliest registered map first.
        Sound::RegisterSounds(_map);
    }
    // A copy would own the same Sound pointers and delete them a second time.
    Registered(const Registered&) = delete;
    Registered& operator=(const Registered&) = delete;
    ~Registered()
    {
        // The names leave the registry before the sounds die, so no lookup by name can return a
        // deleted sound.
        Sound::UnRegisterSounds(_map);
        for (Sound* sound : _sounds)
            delete sound;
    }
    // at() throws for a name that was not registered, where the map's own operator[] would insert
    // a null sound.
    Sound* operator[](const std::string& name) { return _map.at(name); }

private:
    Sound::SoundMap _map;
    std::vector<Sound*> _sounds; // owned
};

class SoundTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Channel::Allocate(16));
        // Tests may leave another system volume behind, such as the 40 of the volume test, so
        // every test starts again from the loudest.
        Sound::SetSystemVolume(MIX_MAX_VOLUME);
        Sound::DeleteGlobals();
    }
    void TearDown() override
    {
        // A test that stops early at a failed ASSERT may leave the global pause and the prevent
        // switch on. Both are undone here, or the next test could not play anything.
        Sound::Resume();
        Sound::UsePreventNewSoundsFromPlaying(false);
        Channel::StopAll();
        // The listener was a local of the test body and is already destroyed by now, so detaching
        // has to come before the last cue check.
        Channel::DetachCueListener(nullptr);
        Channel::CheckSoundEndCues();
    }
    // Next millisecond at which a name played now is free again.
    static void PassAntiRepeatTime() { SDL_Delay(Sound::kAntiRepeatMs + 2); }
};

TEST_F(SoundTest, PlaysARegisteredNameOnAFreeChannelWithItsEndCue)
{
    Registered sounds({{"AU_CLICK", "sounds/click.ogg"}}, false);
    RecordingListener listener;
    // With -1 as the third argument the end arrives as a cue that carries the sound's name. A
    // number such as 3 in that place makes it arrive as a state event instead.
    int number = Sound::Play("AU_CLICK", &listener, -1, 1);
    ASSERT_GE(number, 0);
    Channel* channel = Channel::GetChannel(number);
    ASSERT_TRUE(WaitFor([channel] { return channel->IsIdle(); }));
    // The end of a sound only queues a notice; this call hands it to the listener, so the events
    // are complete only after it.
    Channel::CheckSoundEndCues();
    EXPECT_EQ((std::vector<std::string>{"cue 11 AU_CLICK"}), listener.events);

    // An unknown or empty name gives 0, the same number as channel 0. It differs from -1, which
    // means that no channel was free or that new sounds are prevented.
    EXPECT_EQ(0, Sound::Play("AU_NOT_THERE"));
    EXPECT_EQ(0, Sound::Play(""));
}

TEST_F(SoundTest, TheSameNameIsBlockedFor10Milliseconds)
{
    // Looping plays keep their channels busy, so that a channel number of 0
    // (channel 0) is not mistaken for "refused" (0) further on.
    Registered sounds({{"AU_A", "sounds/click.ogg"}, {"AU_B", "sounds/select.ogg"}});
    Uint32 start = SDL_GetTicks();
    int first = Sound::Play("AU_A", -1, nullptr, -1, 1);
    int second = Sound::Play("AU_A", -1, nullptr, -1, 1);
    int other = Sound::Play("AU_B", -1, nullptr, -1, 1);
    Uint32 elapsed = SDL_GetTicks() - start;
    EXPECT_EQ(0, first);
    // Channel 1 for AU_B shows that the block counts for each name on its own and that the refused
    // AU_A took no channel.
    EXPECT_EQ(1, other);
    // On a slow machine the second play may come late enough to be allowed. With a limit of 10 ms
    // the refusal is checked only when less than 9 ms went by.
    if (elapsed < Sound::kAntiRepeatMs - 1) {
        EXPECT_EQ(0, second) << "a second play inside 10 ms must be refused";
    }

    PassAntiRepeatTime();
    // Channels 0 and 1 are still looping, so the play that is allowed again lands on channel 2.
    EXPECT_EQ(2, Sound::Play("AU_A", -1, nullptr, -1, 1)) << "free again after 10 ms";

    // Group plays keep no records: both play in the same millisecond.
    Registered group({{"AU_G1", "sounds/gem1.ogg"}, {"AU_G2", "sounds/gem2.ogg"}});
    // A group is named without the member's number: AU_G stands for AU_G1 and AU_G2.
    EXPECT_GE(Sound::PlayOneOf("AU_G"), 0);
    EXPECT_GE(Sound::PlayOneOf("AU_G"), 0);
    EXPECT_GE(Sound::PlayInOrder("AU_G"), 0);
}

// On a driven clock the rule counts the driven milliseconds, not the
// machine's: a slow machine makes no more repeats play than a fast one.
TEST_F(SoundTest, OnADrivenClockTheRuleCountsDrivenTime)
{
    Registered sounds({{"AU_A", "sounds/click.ogg"}});
    testsupport::ScopedFakeClock clock(5000);
    // The play is recorded at driven time 5000. The steps below reach 5009, where the name is
    // still blocked, and 5010, where it is free, so the block ends at exactly 10 ms.
    EXPECT_EQ(0, Sound::Play("AU_A", -1, nullptr, -1, 1));
    testsupport::GameTicks() += Sound::kAntiRepeatMs - 1;
    EXPECT_EQ(0, Sound::Play("AU_A", -1, nullptr, -1, 1)) << "9 driven ms later the name is still taken";
    testsupport::GameTicks() += 1;
    EXPECT_EQ(1, Sound::Play("AU_A", -1, nullptr, -1, 1))
        << "free after 10 driven ms, however little real time passed";
}

TEST_F(SoundTest, RecordsAreKeptWhenNoChannelIsFreeAndClearedByAnySoundsDeath)
{
    Registered sounds({{"AU_LOOP", "sounds/long.ogg"}, {"AU_X", "sounds/click.ogg"}});
    Sound* loop = sounds["AU_LOOP"];
    // The map is lazy, so the sound is loaded by hand before it is played through the object
    // instead of by name.
    ASSERT_TRUE(loop->Init());
    // Plays through the Sound object are not held back by the 10 ms rule, so one endless loop can
    // take all the channels in a moment.
    for (int i = 0; i < Channel::kMaxChannels; ++i)
        ASSERT_GE(loop->Play(-1, nullptr), 0);

    Uint32 start = SDL_GetTicks();
    EXPECT_EQ(-1, Sound::Play("AU_X"));
    // The two refusals differ: the first play gave -1 for want of a channel, this one gives 0
    // because the name was recorded all the same.
    int again = Sound::Play("AU_X");
    if (SDL_GetTicks() - start < Sound::kAntiRepeatMs - 1) {
        EXPECT_EQ(0, again) << "the refused play still left its record";
    }
    Channel::StopAll();

    Sound::AddSoundRecord("AU_X");
    // False means that the name is still blocked, true that it may play.
    EXPECT_FALSE(Sound::CheckSoundRecords("AU_X"));
    // This sound was never registered or played, yet its destruction clears the record of AU_X,
    // well before the 10 ms are over.
    delete Sound::LoadSound("sounds/select.ogg", true);
    EXPECT_TRUE(Sound::CheckSoundRecords("AU_X"));
}

// A script that waits for the end cue of a sound that never got a channel
// would wait for ever: every way of playing by name says -1 and arms nothing.
TEST_F(SoundTest, WithEveryChannelBusyNamedPlaysReturnMinusOneAndArmNoCue)
{
    Registered sounds({{"AU_LOOP", "sounds/long.ogg"},
                       {"AU_FADE", "sounds/click.ogg"},
                       {"AU_SEQ1", "sounds/gem1.ogg"},
                       {"AU_SEQ2", "sounds/gem2.ogg"}});
    Sound* loop = sounds["AU_LOOP"];
    ASSERT_TRUE(loop->Init());
    for (int i = 0; i < Channel::kMaxChannels; ++i)
        ASSERT_GE(loop->Play(-1, nullptr), 0);

    RecordingListener listener;
    // The numbers 7 to 10 differ from call to call, so a cue that was armed by mistake shows which
    // call armed it.
    EXPECT_EQ(-1, Sound::PlayInOrder("AU_SEQ", &listener, 7, 1));
    EXPECT_EQ(-1, Sound::PlayOneOf("AU_SEQ", &listener, 8, 1));
    EXPECT_EQ(-1, Sound::FadeIn("AU_FADE", 20, &listener, 9, 1));
    // The answer is -1 and not 0: the refused FadeIn just before has not blocked the name.
    EXPECT_EQ(-1, Sound::Play("AU_FADE", &listener, 10, 1));
    EXPECT_FALSE(Channel::GetNullChannel()->HasPendingCue());

    // Freeing the channels later delivers nothing to the listener either.
    // Once every channel reports its end, every end notice has been queued.
    Channel::StopAll();
    ASSERT_TRUE(WaitFor([] {
        for (int i = 0; i < Channel::kMaxChannels; ++i)
            if (!Channel::GetChannel(i)->IsIdle())
                return false;
        return true;
    }));
    Channel::CheckSoundEndCues();
    // The message is evaluated only when the check fails, so front() is never called on an empty
    // list.
    EXPECT_TRUE(listener.events.empty()) << listener.events.front();
}

TEST_F(SoundTest, TheFirstRegisteredMapHidesLaterOnes)
{
    // Held by pointer so that it can be unregistered in the middle of the test, while the later
    // map stays registered.
    auto* first = new Registered({{"AU_SAME", "sounds/click.ogg"}});
    Registered second({{"AU_SAME", "sounds/select.ogg"}, {"AU_ONLY", "sounds/popup.ogg"}});
    EXPECT_EQ("sounds/click.ogg", Sound::GetSound("AU_SAME")->GetFileName());
    EXPECT_EQ("sounds/popup.ogg", Sound::GetSound("AU_ONLY")->GetFileName());
    delete first;
    // Deleting the first map uncovers the entry it hid; the second map was not registered again.
    EXPECT_EQ("sounds/select.ogg", Sound::GetSound("AU_SAME")->GetFileName());
    EXPECT_EQ(nullptr, Sound::GetSound("AU_NONE"));
}

TEST_F(SoundTest, LazySoundsLoadOnFirstPlayWithTheirOwnVolume)
{
    Registered sounds({{"AU_LAZY", "sounds/hint.ogg"}, {"AU_NOW", "sounds/click.ogg"}});
    Sound* lazy = sounds["AU_LAZY"];
    // The volume is kept while nothing is loaded: GetVolume says 0 until the first play loads the
    // file, and then 70.
    lazy->SetMyVolume(70);
    EXPECT_FALSE(lazy->IsValid());
    EXPECT_EQ(0, lazy->GetVolume());
    EXPECT_GE(Sound::Play("AU_LAZY"), 0);
    EXPECT_TRUE(lazy->IsValid());
    EXPECT_EQ(70, lazy->GetVolume());

    Sound* now = sounds["AU_NOW"];
    // Init by name loads the sound without playing it.
    EXPECT_TRUE(Sound::Init("AU_NOW"));
    now->SetVolume(90);
    EXPECT_EQ(90, now->GetVolume());
    // A volume of -1 only asks Mix_VolumeChunk for the current value, so this proves that
    // SetVolume reached the mixer's chunk.
    EXPECT_EQ(90, Mix_VolumeChunk(now->GetChunk(), -1));

    // A file that is not there does not stop the constructor; the sound just stays invalid.
    Sound missing("sounds/none.ogg", false);
    EXPECT_FALSE(missing.IsValid());
}

TEST_F(SoundTest, NamedPlaysSetTheSystemVolumeButInOrderPlaysDoNot)
{
    Registered sounds({{"AU_V", "sounds/click.ogg"}, {"AU_ORD1", "sounds/gem1.ogg"}});
    Sound::SetSystemVolume(40);
    int named = Sound::Play("AU_V");
    ASSERT_GE(named, 0);
    EXPECT_EQ(40, Mix_Volume(named, -1));

    Channel::StopAll();
    Channel::CheckSoundEndCues();
    // All channels are set to 100 while the system volume is still 40. An in-order play that
    // applied the system volume would bring its channel down to 40.
    Mix_Volume(-1, 100);
    int ordered = Sound::PlayInOrder("AU_ORD");
    ASSERT_GE(ordered, 0);
    EXPECT_EQ(100, Mix_Volume(ordered, -1));
}

TEST_F(SoundTest, GroupsUseTheFirstMapWithAnyMemberAndSkipGaps)
{
    // AU_OTHER has a member in each map, and the earlier map alone decides the group. Its single
    // member comes every time, even though repeats are not allowed.
    Registered early({{"AU_OTHER1", "sounds/gem1.ogg"}});
    Registered later({{"AU_STEP1", "sounds/step1.ogg"},
                      {"AU_STEP2", "sounds/step2.ogg"},
                      {"AU_STEP4", "sounds/step4.ogg"},
                      {"AU_OTHER2", "sounds/gem2.ogg"}});
    std::vector<std::string> order;
    // The second argument asks for the members in order instead of at random.
    order.push_back(Sound::GetOneOf("AU_STEP", true, false, true));
    for (int i = 0; i < 4; ++i)
        order.push_back(Sound::GetOneOf("AU_STEP", true, false, false));
    // Number 3 is missing, so the order steps from 2 to 4 and then wraps round to 1.
    EXPECT_EQ((std::vector<std::string>{"AU_STEP1", "AU_STEP2", "AU_STEP4", "AU_STEP1", "AU_STEP2"}), order);
    // The last name was AU_STEP2, so AU_STEP4 would be next; the third argument sends the group
    // back to its first member.
    EXPECT_EQ("AU_STEP1", Sound::GetOneOf("AU_STEP", true, true, false)) << "restart";

    // Only the earlier map's member: the later map's AU_OTHER2 is never used.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ("AU_OTHER1", Sound::GetOneOf("AU_OTHER", false, false, true));
    // An unknown group gives an empty name, and playing it gives 0 as for an unknown sound.
    EXPECT_EQ("", Sound::GetOneOf("AU_NOGROUP", false, false, true));
    EXPECT_EQ(0, Sound::PlayOneOf("AU_NOGROUP"));
    EXPECT_EQ(0, Sound::PlayInOrder("AU_NOGROUP"));
}

TEST_F(SoundTest, PlayOneOfNeverRepeatsAMemberAtOnceUnlessAllowed)
{
    Registered group(
        {{"AU_GEM1", "sounds/gem1.ogg"}, {"AU_GEM2", "sounds/gem2.ogg"}, {"AU_GEM3", "sounds/gem3.ogg"}});
    std::set<std::string> seen;
    std::string previous;
    for (int i = 0; i < 60; ++i) {
        std::string member = Sound::GetOneOf("AU_GEM", false, false, true);
        // previous starts empty, so the first member passes whatever it is.
        ASSERT_NE(previous, member) << "play " << i;
        seen.insert(member);
        previous = member;
    }
    EXPECT_EQ(3u, seen.size());

    bool repeated = false;
    previous.clear();
    // The loop stops at the first repeat. If the three members are equally likely, 200 picks
    // without one have a chance of (2/3)^199, about 1 in 10^35.
    for (int i = 0; i < 200 && !repeated; ++i) {
        std::string member = Sound::GetOneOf("AU_GEM", false, true, true);
        repeated = member == previous;
        previous = member;
    }
    EXPECT_TRUE(repeated) << "allowRepeat lets a member come twice in a row";

    RecordingListener listener;
    int number = Sound::PlayOneOf("AU_GEM", &listener, 3, 9);
    ASSERT_GE(number, 0);
    Channel* channel = Channel::GetChannel(number);
    ASSERT_TRUE(WaitFor([channel] { return channel->IsIdle(); }));
    Channel::CheckSoundEndCues();
    // PlayOneOf was given 3 and 9, so the end comes as a state event with these numbers and
    // without any name.
    EXPECT_EQ((std::vector<std::string>{"state 3 9"}), listener.events);
}

TEST_F(SoundTest, GroupCuesCarryTheGroupNameAndMemberPlaysTheFileName)
{
    Registered group({{"AU_TAP1", "sounds/click.ogg"}});
    RecordingListener listener;
    // The cue will carry AU_TAP, the name asked for, and not AU_TAP1, the member that was chosen.
    ASSERT_GE(Sound::PlayInOrder("AU_TAP", &listener), 0);
    Sound* member = Sound::GetSound("AU_TAP1");
    PassAntiRepeatTime();
    // Played through the object there is no registered name at hand, so the cue carries the file
    // name.
    ASSERT_GE(member->Play(0, &listener), 0);
    ASSERT_TRUE(WaitFor([] { return Channel::AllStopped(); }));
    Channel::CheckSoundEndCues();
    EXPECT_EQ((std::vector<std::string>{"cue 11 AU_TAP", "cue 11 sounds/click.ogg"}), listener.events);
}

TEST_F(SoundTest, InitGroupLoadsEveryMemberOfTheFirstMap)
{
    Registered group(
        {{"AU_L1", "sounds/gem1.ogg"}, {"AU_L3", "sounds/gem3.ogg"}, {"AU_M1", "sounds/gem2.ogg"}});
    // AU_L2 does not exist, and the gap must not end the loading before AU_L3. AU_M1 belongs to
    // another group and stays unloaded.
    Sound::InitGroup("AU_L");
    EXPECT_TRUE(group["AU_L1"]->IsValid());
    EXPECT_TRUE(group["AU_L3"]->IsValid());
    EXPECT_FALSE(group["AU_M1"]->IsValid());
}

TEST_F(SoundTest, FadeInStartsAFadeWithTheNameAsCue)
{
    Registered sounds({{"AU_FADE", "sounds/long.ogg"}});
    RecordingListener listener;
    // The fade of 400 ms is long enough to be still running when the channel is asked about it.
    int number = Sound::FadeIn("AU_FADE", 400, &listener);
    ASSERT_GE(number, 0);
    EXPECT_TRUE(Channel::GetChannel(number)->IsFadingIn());
    Channel::StopAll();
    // A sound stopped by force delivers its cue as one that played to its end does, and needs no
    // waiting here.
    Channel::CheckSoundEndCues();
    EXPECT_EQ((std::vector<std::string>{"cue 11 AU_FADE"}), listener.events);
    EXPECT_EQ(0, Sound::FadeIn("AU_UNKNOWN", 100));
}

TEST_F(SoundTest, PauseWithThePreventSwitchStopsNewSoundsUntilResume)
{
    Registered sounds({{"AU_P", "sounds/long.ogg"}});
    int playing = Sound::Play("AU_P");
    ASSERT_GE(playing, 0);

    // Without the use-prevent switch a pause only pauses.
    Sound::Pause();
    EXPECT_TRUE(Channel::GetChannel(playing)->IsPaused());
    EXPECT_FALSE(Sound::PreventNewSoundsFromPlaying());
    Sound::Resume();
    EXPECT_FALSE(Channel::GetChannel(playing)->IsPaused());

    Sound::UsePreventNewSoundsFromPlaying(true);
    Sound::Pause();
    EXPECT_TRUE(Sound::PreventNewSoundsFromPlaying());
    // Without this wait the name could still be blocked by its first play, and the answer would be
    // 0 instead of the -1 of the pause.
    PassAntiRepeatTime();
    EXPECT_EQ(-1, Sound::Play("AU_P"));
    EXPECT_EQ(-1, Sound::PlayOneOf("AU_P"));
    EXPECT_EQ(-1, Sound::PlayInOrder("AU_P"));
    EXPECT_EQ(-1, Sound::FadeIn("AU_P", 10));
    EXPECT_EQ(-1, Sound::GetSound("AU_P")->Play(0, nullptr));
    // Resume lifts the prevention itself; the use-prevent switch stays on until TearDown.
    Sound::Resume();
    EXPECT_FALSE(Sound::PreventNewSoundsFromPlaying());
    EXPECT_GE(Sound::Play("AU_P"), 0);
}

TEST_F(SoundTest, DeletingAPlayingSoundEndsItsChannelWithTheCue)
{
    RecordingListener listener;
    auto* sound = new Sound("sounds/long.ogg", false);
    Channel* channel = Channel::GetChannel(-1);
    ASSERT_TRUE(channel->Play(sound, -1, -1, &listener, "gone", -1, 1));
    // There is no WaitFor after this: the channel must already be idle when the destructor
    // returns.
    delete sound;
    EXPECT_TRUE(channel->IsIdle());
    Channel::CheckSoundEndCues();
    EXPECT_EQ((std::vector<std::string>{"cue 11 gone"}), listener.events);
}

// A looping sound passes through "not playing" at the end of every round;
// deleting it at that moment must still end its channel, or the channel
// stays busy for ever and its cue is never delivered.
TEST_F(SoundTest, DeletingALoopingSoundAtAnyMomentFreesItsChannel)
{
    RecordingListener listener;
    Channel* channel = Channel::GetChannel(-1);
    for (int round = 0; round < 300; ++round) {
        auto* sound = new Sound("sounds/click.ogg", false);
        ASSERT_TRUE(channel->Play(sound, -1, -1, &listener, "round", -1, 1));
        // Waits of 0, 1 and 2 ms in turn let the deletion hit the loop at different points of its
        // round.
        SDL_Delay(Uint32(round % 3));
        delete sound;
        ASSERT_TRUE(channel->IsIdle()) << "round " << round;
        Channel::CheckSoundEndCues();
        // One event more after each round: a lost cue or a doubled one shows at once, in the round
        // where it happened.
        ASSERT_EQ(size_t(round + 1), listener.events.size()) << "round " << round;
    }
}

TEST(SoundDeathTest, AFileNameOf100CharactersStopsTheProgram)
{
    // The threadsafe style runs the test program afresh for the child instead of going on from a
    // bare fork, which matters when other threads, such as the audio thread, may be running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The sound is lazy, so the length of the name is checked at construction, before any file is
    // needed.
    EXPECT_DEATH({ Sound sound(std::string(100, 'x'), true); }, "MAX_FILENAME_LEN");
}

} // namespace
