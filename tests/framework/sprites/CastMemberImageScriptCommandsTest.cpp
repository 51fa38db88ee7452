// The state commands of the animation-state script, family by family, run
// through the real frame loop with a controllable clock: visibility, moves,
// frames and sequences, cycles, alpha and fades, scales, rotations, blinking,
// music and sounds with their cue states, the precedence of state requests
// within one state, and the trace lines.

#include <gtest/gtest.h>

#include <SDL_mixer.h>

#include "foundation/Debug.h"
#include "framework/scene/ScriptTestSupport.h"

using namespace scripttest;

namespace {

const char* const kStar = "[Init]\nImage=img_red_star\nMove=10,10\n";
const char* const kGem = "[Init]\nImage=img_gem_spin\nMove=10,10\n";

// A script of the setup and one State0 section.
std::string WithState0(const char* init, const std::string& state0)
{
    return std::string(init) + "[State0]\n" + state0;
}

} // namespace

// ---- visibility ------------------------------------------------------------------

TEST_F(AnimationScriptTest, HideAndShowTakeEffectInThatOrder)
{
    struct Case {
        const char* state;
        bool visible;
    };
    const Case cases[] = {
        {"Hide=1\n", false},        {"Hide=0\n", true}, // 0 does nothing
        {"Show=0\n", false},                            // Show=0 hides
        {"Hide=1\nShow=1\n", true},                     // Show comes after Hide
        {"Show=1\nHide=1\n", true},                     // whatever the order in the file
        {"Hide=-999\n", true},                          // -999 is the unset value
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        auto sprite = Start(WithState0(kStar, c.state));
        RunFor(2);
        EXPECT_EQ(sprite->IsVisible(), c.visible);
    }
}

// ---- priority and movement ---------------------------------------------------------

TEST_F(AnimationScriptTest, PriorityMoveAndMoveRelApplyAtOnceInTheirOrder)
{
    auto sprite = Start(WithState0(kStar, "MoveRel=5,-3\nMove=100,50\nPriority=-2\n"));
    RunFor(2);
    // Move runs before MoveRel, whatever the file's order.
    EXPECT_EQ(sprite->GetX(), 105);
    EXPECT_EQ(sprite->GetY(), 47);
    EXPECT_EQ(sprite->GetPriority(), -2);
}

TEST_F(AnimationScriptTest, MoveToRunsOverItsTimeAndItsCueEntersTheNextState)
{
    ScriptListener listener;
    auto sprite =
        Start(WithState0(kStar, "MoveTo=110,210\nMoveToTime=500\nMoveToCue=1\n") + "[State1]\nCuePoint=1\n",
              &listener);
    const Uint32 t0 = Now();
    RunTo(t0 + 1 + 250);
    EXPECT_EQ(sprite->GetX(), 60);
    EXPECT_EQ(sprite->GetY(), 110);
    RunTo(t0 + 1 + 500);
    EXPECT_EQ(sprite->GetX(), 110);
    EXPECT_EQ(sprite->GetY(), 210);
    RunFor(5);
    EXPECT_EQ(listener.Points(), std::vector<int>({1}));
    // The cue comes the frame after the target is reached, the state 1 ms later.
    EXPECT_EQ(listener.PointTime(1), t0 + 1 + 500 + 2);
}

TEST_F(AnimationScriptTest, MoveToWithoutACueStaysInItsStateAndAPointWithoutCommaIsNoMove)
{
    auto moving = Start(WithState0(kStar, "MoveTo=30,10\nMoveToTime=100\n") + "[State1]\nMove=0,0\n");
    auto still = Start(WithState0(kStar, "MoveTo=100\nMoveToTime=100\nMoveToCue=1\n"));
    RunFor(300, 10); // only where the moves end is looked at
    EXPECT_EQ(moving->GetX(), 30);
    EXPECT_EQ(moving->GetState(), 0);
    EXPECT_EQ(still->GetX(), 10);
    EXPECT_FALSE(still->IsMoving());
}

TEST_F(AnimationScriptTest, MoveToRelUsesTheMoveToSubKeysAndTheEasingKind)
{
    auto relative = Start(WithState0(kStar, "MoveToRel=100,0\nMoveToTime=200\nMoveToRelTime=5000\n"));
    auto eased = Start(WithState0(kStar, "MoveTo=110,10\nMoveToTime=200\nMoveToTimeTransform=1\n"));
    const Uint32 t0 = Now();
    RunTo(t0 + 1 + 100);
    // Kind 1 starts slowly: at half time it has covered less than half.
    EXPECT_EQ(relative->GetX(), 60);
    EXPECT_LT(eased->GetX(), 55);
    RunTo(t0 + 1 + 200);
    EXPECT_EQ(relative->GetX(), 110);
    EXPECT_EQ(eased->GetX(), 110);
}

TEST_F(AnimationScriptTest, NegativeMoveAndFadeTimesEndAtOnceInsteadOfRunningForWeeks)
{
    ScriptListener listener;
    auto moved =
        Start(WithState0(kStar, "MoveTo=50,60\nMoveToTime=-5\nMoveToCue=1\n") + "[State1]\nCuePoint=1\n",
              &listener);
    auto faded = Start(WithState0(kStar, "FadeTo=30\nFadeToTime=-5\n"));
    RunFor(10);
    EXPECT_EQ(moved->GetX(), 50);
    EXPECT_EQ(moved->GetY(), 60);
    EXPECT_EQ(listener.Points(), std::vector<int>({1}));
    EXPECT_EQ(faded->GetAlpha(), 30);
}

// ---- frames, sequences and images ---------------------------------------------------

TEST_F(AnimationScriptTest, FrameAndRowChangeOnlyWhatIsGiven)
{
    struct Case {
        const char* state;
        int frame;
        int row;
    };
    // The setup shows frame 1 of row 1.
    const Case cases[] = {
        {"Frame=3\n", 3, 1},
        {"Row=0\n", 1, 0},
        {"Frame=2\nRow=0\n", 2, 0},
        {"Alpha=100\n", 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        auto sprite = Start(std::string("[Init]\nImage=img_gem_spin\nFrame=1\nRow=1\n[State0]\n") + c.state);
        RunFor(2);
        EXPECT_EQ(sprite->GetFrame(), c.frame);
        EXPECT_EQ(sprite->GetRow(), c.row);
    }
}

TEST_F(AnimationScriptTest, ImageSwitchesTheSheetFromItsFirstFrame)
{
    auto sprite = Start("[Init]\nImage=img_gem_spin\nFrame=2\n[State0]\nImage=img_red_star\n");
    RunFor(2);
    EXPECT_EQ(sprite->GetImageResourceKey(), "img_red_star");
    EXPECT_EQ(sprite->GetFrame(), 0);
    EXPECT_EQ(sprite->GetW(), 64);
}

TEST_F(AnimationScriptTest, FrameSequencesAreSetClearedAndSteppedWithWrapAround)
{
    struct Case {
        const char* value;
        const char* sequence;
    };
    const Case cases[] = {
        {"2-0,1", "0,0,1"},
        {"3,1,2", "3,1,2"},
        {"none", "None"},
        {"", "None"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        auto sprite = Start(WithState0(kGem, std::string("FrameSequence=") + c.value + "\n"));
        sprite->NewFrameSequence("1,1");
        RunFor(2);
        EXPECT_EQ(sprite->GetFrameSequenceString(), c.sequence);
    }

    // NextSequenceFrame steps on each entry of a looped state and wraps,
    // telling OnLooped; the row stays.
    auto stepping = StartListening(
        "[Init]\nImage=img_gem_spin\nRow=1\n[State0]\nFrameSequence=3,1\nLoopState=1,1\nLoopCounter=3\n"
        "LoopTime=10\n[State1]\nNextSequenceFrame=1\n[State2]\nFrame=0\n");
    std::vector<int> frames;
    for (int i = 0; i < 40; ++i) {
        Frame(Now() + 1);
        if (!stepping->entered.empty() && stepping->entered.back() == 1 &&
            (frames.empty() || stepping->enteredAt.back() == Now()))
            frames.push_back(stepping->GetFrame());
    }
    EXPECT_EQ(frames, std::vector<int>({1, 3, 1}));
    EXPECT_EQ(stepping->looped, 1);
    EXPECT_EQ(stepping->GetRow(), 1);

    // Without a sequence NextSequenceFrame does nothing.
    auto plain = Start("[Init]\nImage=img_gem_spin\nFrame=2\n[State0]\nNextSequenceFrame=1\n");
    RunFor(2);
    EXPECT_EQ(plain->GetFrame(), 2);
}

// ---- frame cycles ----------------------------------------------------------------------

TEST_F(AnimationScriptTest, CycleRunsToItsStopFrameAndItsCueEntersTheNextState)
{
    ScriptListener listener;
    auto sprite = Start(WithState0(kGem, "Cycle=1\nCycleTime=400\nCycleStopFrame=3\nCycleCue=1\n") +
                            "[State1]\nCuePoint=1\n",
                        &listener);
    const Uint32 t0 = Now();
    RunTo(t0 + 1 + 200);
    EXPECT_EQ(sprite->GetFrame(), 1);
    RunTo(t0 + 1 + 400);
    EXPECT_EQ(sprite->GetFrame(), 3);
    EXPECT_TRUE(listener.Points().empty());
    RunFor(5);
    EXPECT_EQ(listener.Points(), std::vector<int>({1}));

    // A stop frame past the end is lowered to the last frame; backward runs
    // count down.
    auto backward = Start(WithState0(kGem, "Cycle=1\nCycleTime=300\nCycleStopFrame=99\nCycleDirection=-1\n"));
    const Uint32 t1 = Now();
    RunTo(t1 + 1 + 100);
    EXPECT_EQ(backward->GetFrame(), 3);
    RunTo(t1 + 1 + 300);
    EXPECT_EQ(backward->GetFrame(), 3);
    EXPECT_EQ(backward->GetCycleStopFrame(), 3);
}

TEST_F(AnimationScriptTest, ACycleWithoutPassesOrTimeStopsNamingTheKey)
{
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";
    EXPECT_DEATH(
        {
            auto sprite = Start(WithState0(kGem, "Cycle=0\n"));
            RunFor(2);
        },
        "CastMemberImageScriptCommands.cpp:[0-9]+: Assertion `loops >= 1' failed: animation script "
        ".*\\[State0\\] Cycle");
    EXPECT_DEATH(
        {
            auto sprite = Start(WithState0(kGem, "Cycle=2\nCycleTime=0\n"));
            RunFor(2);
        },
        "\\[State0\\] CycleTime");
}

TEST_F(AnimationScriptTest, ACycleNeedsAScriptThatDrivesAnImage)
{
    // A sprite its owner set up and then handed a script by ContinueAnimation
    // has no image of the script's own: the image commands (Cycle among them)
    // do nothing there, so a state that waits for CycleCue never ends; the
    // state's other commands still run. Naming the image in the script's
    // setup makes the same state cycle and move on.
    ConfigFile script(WriteScript("cycle.cfg",
                                  "[Init]\nImage=img_gem_spin\n[State0]\nCycle=1\nCycleTime=100\n"
                                  "CycleCue=1\nCuePoint=7\n[State1]\nCuePoint=1\n"));
    ScriptListener continued;
    SpritePtr<CastMemberImage> owned(new CastMemberImage(Scene(), "img_gem_spin", 10, 10, 0, false));
    owned->ContinueAnimation(&script, &continued, 0, 1);
    ScriptListener started;
    auto scripted = Start(testsupport::ReadFile(script.GetPath()), &started);
    RunFor(150);
    EXPECT_EQ(continued.Points(), std::vector<int>({7}));
    EXPECT_EQ(owned->GetFrame(), 0);
    EXPECT_EQ(started.Points(), std::vector<int>({7, 1}));
}

// ---- alpha and fades ---------------------------------------------------------------------

TEST_F(AnimationScriptTest, AlphaIsSetAtOnceAndFadeToPicksTheDirectionAndCues)
{
    auto set = Start(WithState0(kStar, "Alpha=100\n"));
    ScriptListener listener;
    auto fadeOut = Start(
        WithState0(kStar, "FadeTo=55\nFadeToTime=200\nFadeToCue=1\n") + "[State1]\nCuePoint=1\n", &listener);
    auto fadeIn = Start("[Init]\nImage=img_red_star\nAlpha=0\n[State0]\nFadeTo=200\nFadeToTime=200\n");
    const Uint32 t0 = Now();
    RunTo(t0 + 1 + 100);
    EXPECT_EQ(set->GetAlpha(), 100);
    EXPECT_GT(fadeOut->GetAlpha(), 55);
    EXPECT_LT(fadeOut->GetAlpha(), 255);
    EXPECT_GT(fadeIn->GetAlpha(), 0);
    EXPECT_LT(fadeIn->GetAlpha(), 200);
    RunTo(t0 + 1 + 210);
    EXPECT_EQ(fadeOut->GetAlpha(), 55);
    EXPECT_EQ(fadeIn->GetAlpha(), 200);
    EXPECT_EQ(listener.Points(), std::vector<int>({1}));
    EXPECT_EQ(fadeIn->GetState(), 0);
}

TEST_F(AnimationScriptTest, FadeToTheCurrentAlphaIsAFadeOutThatStillCues)
{
    ScriptListener listener;
    auto sprite =
        Start("[Init]\nImage=img_red_star\nAlpha=120\n[State0]\nFadeTo=120\nFadeToTime=50\nFadeToCue=1\n"
              "[State1]\nCuePoint=1\n",
              &listener);
    RunFor(1);
    EXPECT_TRUE(sprite->FadingOut());
    RunFor(100);
    EXPECT_EQ(listener.Points(), std::vector<int>({1}));
    EXPECT_EQ(sprite->GetAlpha(), 120);
}

// ---- scale -------------------------------------------------------------------------------

TEST_F(AnimationScriptTest, ScaleSetsBothAxesOrOnlyTheGivenOne)
{
    struct Case {
        const char* state;
        float x;
        float y;
    };
    // The setup scales to 1.5 by 1.5.
    const Case cases[] = {
        {"Scale=2\n", 2.0f, 2.0f},           {"ScaleX=2\n", 2.0f, 1.5f}, {"ScaleY=0.5\n", 1.5f, 0.5f},
        {"Scale=2\nScaleX=3\n", 2.0f, 2.0f}, // ScaleX is not read when Scale is given
        {"Scale=40\n", 10.0f, 10.0f},        // the sprite keeps factors within 0.1 to 10
        {"MoveRel=1,1\n", 1.5f, 1.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        auto sprite = Start(std::string("[Init]\nImage=img_red_star\nScale=1.5\n[State0]\n") + c.state);
        RunFor(2);
        EXPECT_FLOAT_EQ(sprite->GetScaleX(), c.x);
        EXPECT_FLOAT_EQ(sprite->GetScaleY(), c.y);
    }
}

TEST_F(AnimationScriptTest, ScaleToScalesOverTimeAndItsCueEntersTheNextState)
{
    ScriptListener listener;
    auto both =
        Start(WithState0(kStar, "ScaleTo=2\nScaleToTime=500\nScaleToCue=1\n") + "[State1]\nCuePoint=1\n",
              &listener);
    auto oneAxis = Start("[Init]\nImage=img_red_star\nScaleY=0.5\n[State0]\nScaleToX=3\nScaleToTime=100\n");
    auto none = Start(WithState0(kStar, "ScaleToTime=100\nScaleToCue=1\n"));
    const Uint32 t0 = Now();
    RunTo(t0 + 1 + 250);
    EXPECT_FLOAT_EQ(both->GetScaleX(), 1.5f);
    RunTo(t0 + 1 + 500);
    EXPECT_FLOAT_EQ(both->GetScaleX(), 2.0f);
    EXPECT_FLOAT_EQ(both->GetScaleY(), 2.0f);
    RunFor(5);
    EXPECT_EQ(listener.Points(), std::vector<int>({1}));
    EXPECT_FLOAT_EQ(oneAxis->GetScaleX(), 3.0f);
    EXPECT_FLOAT_EQ(oneAxis->GetScaleY(), 0.5f);
    EXPECT_FALSE(none->IsScaling());
    EXPECT_EQ(none->GetState(), 0);
}

// ---- rotation ----------------------------------------------------------------------------

TEST_F(AnimationScriptTest, RotateToWinsOverRotateToRelWhichCountsFromTheCurrentAngle)
{
    ScriptListener listener;
    auto absolute =
        Start(WithState0(kStar, "RotateTo=90\nRotateToRel=45\nRotateToTime=100\nRotateToCue=1\n") +
                  "[State1]\nCuePoint=1\n",
              &listener);
    // Two relative turns of 45 add up; RotateTo takes angles in the opposite
    // sense to the stored rotation.
    auto relative = Start(WithState0(kStar, "RotateToRel=45\nRotateToTime=50\nRotateToCue=1\n") +
                          "[State1]\nRotateToRel=45\nRotateToTime=50\n");
    RunFor(300, 10); // only where the turns end is looked at
    EXPECT_FLOAT_EQ(absolute->GetRotation(), -90.0f);
    EXPECT_EQ(listener.Points(), std::vector<int>({1}));
    EXPECT_FLOAT_EQ(relative->GetRotation(), -90.0f);
}

TEST_F(AnimationScriptTest, RotationIsSetAtOnceAndContinuousRotationStopsWhereItIsOrUpright)
{
    auto set = Start(WithState0(kStar, "Rotation=45\n"));
    auto spinning = Start(WithState0(kStar, "Rotate=30\nRotateTime=100\nChangeState=1,250\n") +
                          "[State1]\nRotateStop=1\nRotateStopUpright=0\n");
    auto upright = Start(WithState0(kStar, "Rotate=30\nRotateTime=100\nChangeState=1,250\n") +
                         "[State1]\nRotateStop=1\n");
    RunFor(2);
    EXPECT_FLOAT_EQ(set->GetRotation(), 45.0f);
    RunFor(260);
    const float stoppedAt = spinning->GetRotation();
    EXPECT_NE(stoppedAt, 0.0f);
    EXPECT_FALSE(spinning->IsRotating());
    RunFor(2000, 20);
    EXPECT_FLOAT_EQ(spinning->GetRotation(), stoppedAt);
    EXPECT_FLOAT_EQ(upright->GetRotation(), 0.0f);
    EXPECT_FALSE(upright->IsRotating());
}

// ---- blinking ----------------------------------------------------------------------------

TEST_F(AnimationScriptTest, BlinkHidesAndShowsAtItsRateAndItsCueEntersTheNextState)
{
    ScriptListener listener;
    auto sprite = Start(WithState0(kStar, "Blink=2\nBlinkTimeOn=100\nBlinkTimeOff=50\nBlinkCue=1\n") +
                            "[State1]\nCuePoint=1\n",
                        &listener);
    auto zero = Start(WithState0(kStar, "Blink=0\nBlinkCue=1\n"));
    std::vector<std::pair<Uint32, bool>> changes;
    const Uint32 t0 = Now();
    bool visible = sprite->IsVisible();
    for (int i = 0; i < 400; ++i) {
        Frame(Now() + 1);
        if (sprite->IsVisible() != visible) {
            visible = sprite->IsVisible();
            changes.push_back({Now() - t0, visible});
        }
    }
    // Hidden 50 ms, shown 100 ms, hidden 50 ms, shown for good.
    ASSERT_EQ(changes.size(), 4u);
    EXPECT_FALSE(changes[0].second);
    EXPECT_EQ(changes[1].first - changes[0].first, 50u);
    EXPECT_EQ(changes[2].first - changes[1].first, 100u);
    EXPECT_EQ(changes[3].first - changes[2].first, 50u);
    EXPECT_TRUE(changes[3].second);
    EXPECT_EQ(listener.Points(), std::vector<int>({1}));
    EXPECT_TRUE(zero->IsVisible());
    EXPECT_EQ(zero->GetState(), 0);
}

TEST_F(AnimationScriptTest, BlinkStopStopsARunningBlinkBeforeANewOneStarts)
{
    ScriptListener listener;
    auto sprite = Start(WithState0(kStar, "Blink=50\nBlinkTimeOn=10\nBlinkTimeOff=10\nChangeState=1,35\n") +
                            "[State1]\nBlink=1\nBlinkStop=1\nBlinkTimeOn=10\nBlinkTimeOff=10\nBlinkCue=1\n"
                            "[State2]\nCuePoint=2\n",
                        &listener);
    RunFor(200);
    // The fifty blinks ended at once; one new blink ran and cued.
    EXPECT_EQ(listener.Points(), std::vector<int>({2}));
    EXPECT_TRUE(sprite->IsVisible());
}

// ---- precedence of state requests ---------------------------------------------------------

TEST_F(AnimationScriptTest, TheLastStateRequestInTheFixedOrderWins)
{
    struct Case {
        const char* state1; // keys written in the reverse of the command order
        int expected;       // the cue point of the state entered next, or 999
    };
    const Case cases[] = {
        {"Done=1\nLoopState=6,1\nChangeState=5,1\n", 999},
        {"LoopState=6,1\nChangeState=5,1\nChangeNextState=1\n", 6},
        {"ChangeState=5,1\nChangeNextState=1\nPopChangeState=-1\nPushState=7\n", 5},
        // ChangeNextState counts from the state just requested by the pop.
        {"ChangeNextState=1\nPopChangeState=-1\nPushState=7\n", 8},
        {"PopChangeState=-1\nPushState=7\nLoopState=6,1\nLoopCounter=1\n", 6},
        {"PopChangeState=-1\nPushState=7\n", 7},
    };
    const std::string targets =
        "[State2]\nCuePoint=2\n[State5]\nCuePoint=5\n[State6]\nCuePoint=6\n[State7]\nCuePoint=7\n"
        "[State8]\nCuePoint=8\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state1);
        ScriptListener listener;
        auto sprite = Start(std::string(kStar) + "FirstState=1\n[State1]\n" + c.state1 + targets, &listener);
        RunFor(5);
        ASSERT_FALSE(listener.heard.empty());
        const Heard& first = listener.heard[0];
        // The end is cue 13 through Cue; a state is its cue point.
        EXPECT_EQ(first.kind, c.expected == 999 ? 'c' : 'p');
        EXPECT_EQ(first.value, c.expected == 999 ? 0 : c.expected);
    }
}

TEST_F(AnimationScriptTest, ChangeNextStateWaitsAtLeastOneMillisecondAndZeroDelayChangeStateNeverRuns)
{
    ScriptListener listener;
    auto next = Start(WithState0(kStar, "ChangeNextState=0\n") + "[State1]\nCuePoint=1\n", &listener);
    ScriptListener parkedListener;
    auto parked = Start(WithState0(kStar, "ChangeState=5,0\n") + "[State5]\nCuePoint=5\n", &parkedListener);
    const Uint32 t0 = Now();
    RunFor(100);
    EXPECT_EQ(listener.PointTime(1), t0 + 2);
    EXPECT_EQ(parked->GetState(), 5);
    EXPECT_TRUE(parkedListener.heard.empty());
}

TEST_F(AnimationScriptTest, ACueArrivingWhileAChangeIsPendingCountsFromTheRequestedState)
{
    ScriptListener listener;
    // The move ends (and cues) while the request for State4 is still
    // pending: the cue asks for State5.
    auto sprite = Start(WithState0(kStar, "MoveTo=20,10\nMoveToTime=10\nMoveToCue=1\nChangeState=4,500\n") +
                            "[State1]\nCuePoint=1\n[State4]\nCuePoint=4\n[State5]\nCuePoint=5\n",
                        &listener);
    RunFor(600, 10); // the move's 10 ms end well before the 500 ms request
    EXPECT_EQ(listener.Points(), std::vector<int>({5}));
}

// ---- music and sounds ----------------------------------------------------------------------

namespace {

const char* const kSounds = "[sounds]\n"
                            "AU_SHORT=sounds/click.ogg\n"
                            "AU_LONG=sounds/long.ogg\n"
                            "DELAY_AU_LAZY=sounds/hint.ogg\n"
                            "GROUP_AU_TICK=sounds/step\n";

} // namespace

TEST_F(AnimationScriptTest, MusicFadesOutAndStops)
{
    Music* music = Music::LoadMusic("music/main_menu.ogg");
    ASSERT_NE(music, nullptr);
    ASSERT_TRUE(Music::Play(music, -1));
    auto fading = Start(WithState0(kStar, "MusicFadeOut=1\nMusicFadeTime=5000\nChangeState=1,100\n") +
                        "[State1]\nMusicStop=1\n");
    RunFor(2);
    EXPECT_TRUE(Music::IsFadingOut());
    RunFor(100);
    EXPECT_FALSE(Music::IsPlaying());
    Music::Stop();
    delete music;
}

TEST_F(AnimationScriptTest, SoundInitLoadsALazySoundAheadOfItsFirstPlay)
{
    auto sprite = Start(std::string(kSounds) + kStar + "FirstState=1\n[State1]\nSoundInit=AU_LAZY\n");
    ASSERT_NE(Sound::GetSound("AU_LAZY"), nullptr);
    EXPECT_FALSE(Sound::GetSound("AU_LAZY")->IsValid());
    RunFor(2);
    EXPECT_TRUE(Sound::GetSound("AU_LAZY")->IsValid());
}

TEST_F(AnimationScriptTest, SoundCueEntersTheNextStateWhenTheSoundEnds)
{
    struct Case {
        const char* state0;
    };
    const Case cases[] = {
        {"SoundPlay=AU_SHORT\nSoundCue=1\n"},
        {"SoundPlay=AU_SHORT\nSoundCue=1\nSoundLoops=0\n"}, // below 1 plays once
        {"SoundPlay=AU_SHORT\nSoundCue=1\nSoundLoops=3\n"},
        {"SoundPlayOneOf=AU_TICK\nSoundCue=1\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state0);
        ScriptListener listener;
        auto sprite =
            Start(std::string(kSounds) + WithState0(kStar, c.state0) + "[State1]\nCuePoint=1\n", &listener);
        EXPECT_TRUE(RunUntil([&] { return !listener.Points().empty(); }));
        // The anti-repeat rule refuses the same name within 10 ms of real
        // time; the next case starts with nothing heard lately.
        Sound::DeleteAllSoundRecords();
    }
}

TEST_F(AnimationScriptTest, SoundWithoutACueOrWithAOneCharacterNameLeavesTheStateAlone)
{
    auto noCue = Start(std::string(kSounds) + WithState0(kStar, "SoundPlay=AU_SHORT\n"));
    SDL_LockAudio();
    auto oneChar = Start(std::string(kSounds) + WithState0(kStar, "SoundPlay=x\nSoundCue=1\n"));
    Frame(Now() + 2);
    // Only the first sprite's sound plays.
    EXPECT_EQ(Mix_Playing(-1), 1);
    SDL_UnlockAudio();
    EXPECT_TRUE(RunUntil([] { return Mix_Playing(-1) == 0; }));
    RunFor(20);
    EXPECT_EQ(noCue->GetState(), 0);
    EXPECT_EQ(oneChar->GetState(), 0);
}

TEST_F(AnimationScriptTest, SoundCueStateLeadsToItsStateAndRefusesLaterSoundCuesMeanwhile)
{
    // The mixer is held while both states start their sounds, so the long
    // sound is still pending when the second state asks for a cue.
    SDL_LockAudio();
    auto sprite = StartListening(
        std::string(kSounds) + WithState0(kStar, "SoundPlay=AU_LONG\nSoundCueState=7\nChangeNextState=1\n") +
        "[State1]\nSoundPlay=AU_SHORT\nSoundCue=1\n"
        "[State2]\nMove=2,2\n[State7]\nMove=7,7\n");
    RunFor(3);
    EXPECT_EQ(Mix_Playing(-1), 2);
    SDL_UnlockAudio();
    EXPECT_TRUE(RunUntil([&] { return sprite->entered.back() == 7; }));
    EXPECT_TRUE(RunUntil([] { return Mix_Playing(-1) == 0; }));
    RunFor(20);
    EXPECT_EQ(sprite->entered, std::vector<int>({0, 1, 7}));
    EXPECT_EQ(sprite->GetX(), 7);
}

TEST_F(AnimationScriptTest, ASpriteDeletedWhileItsSoundPlaysNeverHearsTheEnd)
{
    SDL_LockAudio();
    auto sprite = Start(std::string(kSounds) + WithState0(kStar, "SoundPlay=AU_LONG\nSoundCue=1\n"));
    RunFor(2);
    sprite.reset();
    SDL_UnlockAudio();
    // The end cue is dropped with the listener; the frames go on unharmed.
    EXPECT_TRUE(RunUntil([] { return Mix_Playing(-1) == 0; }));
    RunFor(10);
}

// ---- trace lines ---------------------------------------------------------------------------

TEST_F(AnimationScriptTest, TraceLinesNameTheValuesReadAndSkipUnsetOnes)
{
    // A log opened by an earlier test lies in that test's user folder.
    Debug::CloseDebugFile();
    Debug::_AllowDebugDotText = true;
    Debug::UseDebugVar(true);
    {
        auto sprite = Start("[Init]\nName=tracer\nImage=img_red_star\nTrace=1\nNumber=3\n"
                            "[State0]\nSoundPlay=x\nMoveRel=4,5\nAlpha=-999\nChangeNextState=1\n"
                            "[State1]\nTrace=0\nMove=9,9\n");
        RunFor(5);
    }
    Debug::UseDebugVar(false);
    const std::string path = Debug::GetLogPath();
    Debug::CloseDebugFile();
    Debug::_AllowDebugDotText = false;
    ASSERT_FALSE(path.empty());
    const std::string log = testsupport::ReadFile(path);
    const auto has = [&log](const std::string& text) { return log.find(text) != std::string::npos; };
    // Keys are right-aligned in 15 columns.
    const auto setting = [](const std::string& key) {
        return "Setting:" + std::string(15 - key.size(), ' ') + key;
    };
    EXPECT_TRUE(has("ANIMATION TRACE: Name:tracer, Number:      3, Section:  State0, " + setting("MoveRel") +
                    ", Value:4, 5"))
        << log;
    EXPECT_TRUE(has("Section:    Init, " + setting("Image") + ", Value:img_red_star"));
    EXPECT_TRUE(has("Section:  State0, " + setting("ChangeNextState") + ", Value:1"));
    // Unset values are not traced: a one-character sound name, -999.
    EXPECT_FALSE(has(setting("SoundPlay")));
    EXPECT_FALSE(has(setting("Alpha")));
    // Trace=0 is read first in State1 and switches tracing off for the rest.
    EXPECT_TRUE(has("Section:  State1, " + setting("Trace") + ", Value:0"));
    EXPECT_FALSE(has(setting("Move") + ","));
}
