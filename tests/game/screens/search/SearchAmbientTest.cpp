// The ambient animations of a search scene: plain loops of a number of
// passes, the special steps (forwards, backwards, up to a stop frame, with a
// fade at a frame) and their order, and the reading of anims.cfg. The
// sprites' frame player is driven by hand, one call per 10 ms.

#include "game/screens/search/SearchTestSupport.h"

#include <utility>

#include "screens/search/ANIMPROPCastMemberImage.h"

using namespace searchtest;

namespace {

// A four-frame sheet of the registry.
const char* const kFourFrames = "img_ddonesmall";

class Ambient : public SearchFixture {
protected:
    RecordingScreen* Screen()
    {
        Begin();
        RecordingScreen* screen = new RecordingScreen(_script);
        _screens.push_back(screen);
        return screen;
    }
    ANIMPROPCastMemberImage* Sprite(CSearchScreen* screen, int speed, int endDelay = 0)
    {
        ANIMPROPCastMemberImage* sprite = new ANIMPROPCastMemberImage(screen, kFourFrames, 0, 0, 100);
        sprite->loopSpeed = speed;
        sprite->endLoopDelay = endDelay;
        // Each sprite starts its own timeline at 1000, and this first call gives it that time
        // before a loop or a step begins. Times quoted in the tests count from here.
        _now = 1000;
        sprite->Animate(_now);
        return sprite;
    }
    // The frames shown, each with the time it came, over ms milliseconds.
    std::vector<std::pair<int, unsigned>> Play(ANIMPROPCastMemberImage* sprite, unsigned ms)
    {
        // Only changes are recorded, so the frame already showing at the start is left out, and so
        // is one that comes and goes within a single call. The clock runs on from one Play to the
        // next for the same sprite.
        std::vector<std::pair<int, unsigned>> shown;
        int last = sprite->GetFrame();
        for (unsigned t = 0; t < ms; t += 10) {
            _now += 10;
            sprite->Animate(_now);
            if (sprite->GetFrame() != last)
                shown.push_back({sprite->GetFrame(), _now});
            last = sprite->GetFrame();
        }
        return shown;
    }
    static std::vector<int> Frames(const std::vector<std::pair<int, unsigned>>& shown)
    {
        std::vector<int> frames;
        for (const auto& entry : shown)
            frames.push_back(entry.first);
        return frames;
    }
    unsigned _now = 0;
};

TEST_F(Ambient, APlainLoopPlaysItsPassesAndRestsOnFrameZero)
{
    CSearchScreen* screen = Screen();
    struct Case {
        int times;
        std::vector<int> frames;
        bool looping;
    } cases[] = {{0, {0}, false}, {1, {1, 2, 3, 0}, false}, {2, {1, 2, 3, 0, 1, 2, 3, 0}, false}};
    for (const Case& c : cases) {
        ANIMPROPCastMemberImage* sprite = Sprite(screen, 100);
        sprite->Loop(100, c.times, 0, 0);
        // Two passes of four frames at 100 ms take 800 ms, so 2000 ms also shows that the sprite
        // stays at rest afterwards.
        std::vector<int> frames = Frames(Play(sprite, 2000));
        if (c.times == 0) {
            EXPECT_EQ(sprite->GetFrame(), 0) << "0 leaves it on frame 0 after its first step";
            EXPECT_TRUE(frames.empty()) << "frame 1 showed only within its one step";
        } else {
            EXPECT_EQ(frames, c.frames) << c.times;
        }
        EXPECT_EQ(sprite->GetLooping(), c.looping);
    }
    ANIMPROPCastMemberImage* endless = Sprite(screen, 100);
    endless->Loop(100, -1, 0, 0);
    // At 100 ms a frame, 5000 ms give 50 changes, with no pause between passes because the end
    // delay is 0.
    EXPECT_EQ(Frames(Play(endless, 5000)).size(), 50u) << "-1 loops for ever";
    EXPECT_TRUE(endless->GetLooping());
}

TEST_F(Ambient, NormalThenReverseRunsBackwardsFirstThenForwardsAfterTheEndDelay)
{
    CSearchScreen* screen = Screen();
    ANIMPROPCastMemberImage* sprite = Sprite(screen, 100, 500);
    sprite->AddStep(SpecialLoop{"Normal", 0, 0, 0, 0, 0});
    sprite->AddStep(SpecialLoop{"Reverse", 0, 0, 0, 0, 0});
    // Starting from index 0 moves on to index 1 first, so Reverse plays before Normal although it
    // was added second. The list then starts again at index 0.
    ASSERT_TRUE(sprite->StartSteps(0));
    EXPECT_EQ(sprite->GetFrame(), 3) << "step 1 comes first and starts on the last frame";
    const auto shown = Play(sprite, 2200);
    EXPECT_EQ(Frames(shown), (std::vector<int>{2, 1, 0, 1, 2, 3, 2, 1, 0}));
    // Frame 0 shows at 1300 and ends the backward pass one step later; the
    // first forward step then waits the step time and the end delay.
    ASSERT_GE(shown.size(), 4u);
    // The end delay falls where the list starts again: frame 0 came at 1300, so frame 1 comes at
    // 1300 + 700 = 2000.
    EXPECT_EQ(shown[3].second - shown[2].second, 100u + 100u + 500u);
    EXPECT_EQ(shown[2].second - shown[1].second, 100u);
}

TEST_F(Ambient, AReverseStepAfterTheEndDelayKeepsThatDelayOnEveryBackwardStep)
{
    CSearchScreen* screen = Screen();
    ANIMPROPCastMemberImage* sprite = Sprite(screen, 100, 500);
    sprite->AddStep(SpecialLoop{"Reverse", 0, 0, 0, 0, 0});
    sprite->AddStep(SpecialLoop{"Normal", 0, 0, 0, 0, 0});
    ASSERT_TRUE(sprite->StartSteps(0));
    // The time is cut to fit seven changes. Frame 3 comes at 1300, the backward frames at 2000,
    // 2600 and 3200, and frame 1 at 3900. Play ends at 3950, just before frame 2 would show.
    const auto shown = Play(sprite, 2950);
    // Normal first; the list starts again with Reverse, whose backward
    // steps each wait the step time and the end delay, as its first does.
    ASSERT_EQ(Frames(shown), (std::vector<int>{1, 2, 3, 2, 1, 0, 1}));
    EXPECT_EQ(shown[3].second - shown[2].second, 100u + 100u + 500u);
    EXPECT_EQ(shown[4].second - shown[3].second, 100u + 500u);
    EXPECT_EQ(shown[5].second - shown[4].second, 100u + 500u);
    // Frame 0 ends the backward pass one such step later; Normal waits no
    // more than its step time.
    EXPECT_EQ(shown[6].second - shown[5].second, 100u + 500u + 100u);
}

TEST_F(Ambient, AStopStepRestsOnItsFrameAndTheNextStepGoesOnFromThere)
{
    CSearchScreen* screen = Screen();
    ANIMPROPCastMemberImage* sprite = Sprite(screen, 100);
    sprite->AddStep(SpecialLoop{"Normal", 0, 0, 0, 0, 0});
    sprite->AddStep(SpecialLoop{"Stop", 2, 0, 0, 0, 0});
    // An unknown mode must not take a place in the list, or the steps would no longer alternate
    // between Stop and Normal.
    sprite->AddStep(SpecialLoop{"Bogus", 0, 0, 0, 0, 0});
    EXPECT_EQ(sprite->Steps().size(), 2u) << "a misspelt mode is dropped";
    ASSERT_TRUE(sprite->StartSteps(0));
    // Six changes in 600 ms leave no time for a pause between steps. Stop shows 1 and 2, Normal
    // goes on with 3 instead of starting over at 0, and after the wrap Stop shows 0, 1 and 2.
    EXPECT_EQ(Frames(Play(sprite, 600)), (std::vector<int>{1, 2, 3, 0, 1, 2}))
        << "Stop to 2, then Normal from 2 to its end, then Stop again";

    // A stop frame past the sheet is taken as its last frame.
    ANIMPROPCastMemberImage* far = Sprite(screen, 100);
    far->AddStep(SpecialLoop{"Stop", 9, 0, 0, 0, 0});
    ASSERT_TRUE(far->StartSteps(0));
    for (const auto& entry : Play(far, 2000))
        EXPECT_LT(entry.first, 4) << "never past the sheet";
}

TEST_F(Ambient, AFadeStepStartsOnItsFrameAndNeverPastTheSheet)
{
    CSearchScreen* screen = Screen();
    ANIMPROPCastMemberImage* sprite = Sprite(screen, 100);
    // The third value is the frame the fade starts on, and the last two are the alphas it runs
    // between, here from 255 down to 0.
    sprite->AddStep(SpecialLoop{"Fade", 0, 2, 300, 255, 0});
    ASSERT_TRUE(sprite->StartSteps(0));
    // Frame 1 came at 1100 and frame 2 is due at 1200, so stopping at 1190 looks at the sprite
    // just before the fade. The 20 ms that follow carry it past that point.
    Play(sprite, 190);
    EXPECT_EQ(sprite->GetFrame(), 1);
    EXPECT_EQ(sprite->GetAlpha(), 255);
    EXPECT_FALSE(sprite->Fading());
    Play(sprite, 20);
    EXPECT_EQ(sprite->GetFrame(), 2);
    EXPECT_TRUE(sprite->Fading()) << "the fade starts on its frame";
    EXPECT_FALSE(sprite->FadingIn()) << "from 255 to 0 fades out";

    ANIMPROPCastMemberImage* beyond = Sprite(screen, 100);
    beyond->AddStep(SpecialLoop{"Fade", 0, 7, 300, 255, 0});
    ASSERT_TRUE(beyond->StartSteps(0));
    // The sheet ends at frame 3, so frame 7 never comes. In five passes of 400 ms the fade must
    // not start and the alpha must stay full.
    Play(beyond, 2000);
    EXPECT_FALSE(beyond->Fading());
    EXPECT_EQ(beyond->GetAlpha(), 255);
}

TEST_F(Ambient, TheLocationFileBuildsTheAnimationsAndOnlyTrueTurnsStepsOn)
{
    Begin();
    // The three entries cover a plain loop, steps switched on with the wrong spelling, and steps
    // switched on correctly but with none listed.
    const std::string location = WriteLocation(
        {{"anims.cfg",
          std::string("[Animation]\nnumAnims=3\n") +
              "Anim0Image=img_ddonesmall\nAnim0X=10\nAnim0Y=20\nAnim0Depth=9995\nAnim0LoopSpeed=80.9\n"
              "Anim0LoopTimes=-1\nAnim0ScaleX=0.5\n" +
              "Anim1Image=img_ddonesmall\nAnim1Special=true\nAnim1SpecialStep0=Reverse\n" +
              "Anim2Image=img_ddonesmall\nAnim2Special=True\nAnim2NumSpecialSteps=0\n"
              "Anim2LoopSpeed=50\nAnim2LoopTimes=-1\n"}});
    RecordingScreen* screen = new RecordingScreen(_script);
    _screens.push_back(screen);
    // The location must be set before building, since that is where the animations are read from.
    screen->locationName = location;
    screen->BuildAmbientAnimations();
    ASSERT_EQ(screen->ambientAnimations.size(), 3u);
    ANIMPROPCastMemberImage* first = screen->ambientAnimations[0];
    EXPECT_EQ(first->GetX(), 10) << "no scene offset";
    EXPECT_EQ(first->GetPriority(), 9995);
    // The file says 80.9; the fraction is cut off, not rounded up to 81.
    EXPECT_EQ(first->loopSpeed, 80);
    EXPECT_FLOAT_EQ(first->GetScaleX(), 0.5f);
    EXPECT_TRUE(first->GetLooping());
    EXPECT_FALSE(screen->ambientAnimations[1]->StepsOn()) << "\"true\" is not \"True\"";
    EXPECT_FALSE(screen->ambientAnimations[2]->StepsOn()) << "no valid step: the plain loop";
    EXPECT_TRUE(screen->ambientAnimations[2]->GetLooping());

    // Building again replaces them; removing them empties the list.
    screen->BuildAmbientAnimations();
    // The count is still 3 and not 6, so the old sprites left the list before the new ones went
    // in.
    EXPECT_EQ(screen->ambientAnimations.size(), 3u);
    screen->RemoveAmbientAnimations();
    EXPECT_TRUE(screen->ambientAnimations.empty());
    // The scene runs on for a while after the removal, so a sprite still in use would show up
    // here.
    Run(20);
}

TEST_F(Ambient, TheCampHasAFlameAndASignThatRunsItsSteps)
{
    Begin();
    RecordingScreen* screen = Build("BaseCamp", 1);
    Enter(screen);
    // The animations are looked at only once the screen has reached play.
    ASSERT_TRUE(RunUntilPlaying(screen));
    ASSERT_EQ(screen->ambientAnimations.size(), 2u);
    EXPECT_TRUE(screen->ambientAnimations[0]->GetLooping());
    EXPECT_TRUE(screen->ambientAnimations[1]->StepsOn());
    EXPECT_EQ(screen->ambientAnimations[1]->Steps().size(), 4u);
    std::set<int> flame;
    std::set<int> steps;
    // The sets keep distinct values, so their sizes show that every frame and every step came up
    // during the 600 samples, whatever their order.
    for (int i = 0; i < 600; ++i) {
        Run(10);
        flame.insert(screen->ambientAnimations[0]->GetFrame());
        steps.insert(screen->ambientAnimations[1]->StepIndex());
    }
    EXPECT_EQ(flame.size(), 6u) << "the flame shows all its frames";
    EXPECT_EQ(steps.size(), 4u) << "the sign goes through every step";
}

} // namespace
