// The scripted splash animation on the real framework and a driven clock:
// its frame count and timing, the skip keys, the keyframes that never run,
// duplicate keyframes, and the sprite commands.
#include "shell/AnimatedAppScript.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "FakeClock.h"
#include "framework/shell/ShellTestSupport.h"
#include "media/Channel.h"
#include "media/Image.h"
#include "media/Music.h"
#include "media/Sound.h"
#include "scene/GameTime.h"
#include "shell/SpriteRunnerConfigFile.h"
#include "sprites/CastMemberImage.h"
#include "sprites/CastMemberText.h"
#include "TestSupport.h"

using shelltest::GameScriptDouble;
using shelltest::ShellFixture;

namespace {

using State = AppScript::ShellState;

// Runs the shell script through splash animations written as small config texts and checks the
// frames, timing, keys and sprite commands that result. A test hands its text to StartWith, moves
// the driven clock to a chosen shell state, and then reads what the script double recorded or
// calls the script's methods directly. The animation file lives in the fixture's temporary folder
// and its path is kept, so a test can compare the file afterwards or begin the same animation
// again. The text and the path must be in place before the clock first runs.
class SplashFixture : public ShellFixture {
protected:
    // The script with this animation file; nothing has run yet.
    GameScriptDouble* StartWith(const std::string& animation)
    {
        _animationPath = _files.File("splashanim.cfg");
        testsupport::WriteFile(_animationPath, animation);
        GameScriptDouble* script = Start("fullscreen=0\nallowloadingthread=0\n");
        // Set after Start has made the script but before the test first runs the clock, so the
        // path is known by the time the splash states need it.
        script->animationFile = _animationPath;
        return script;
    }
    static std::string Image(const char* name) { return testsupport::ResourcesDir() + "/images/" + name; }

    testsupport::TempDir _files;
    std::string _animationPath;
};

} // namespace

TEST_F(SplashFixture, SixtySecondsAtFiveHundredMillisecondsRunFramesOneTo119)
{
    // In a frame section the key is the command's argument and the value is its code. So 90=1
    // under frame00002-00000 is recorded below as 2:1:90: frame 2, code 1, argument 90.
    GameScriptDouble* script = StartWith("[main]\nbackground=" + Image("splash_stage.png") +
                                         "\nseconds=60\nframemillis=500\n"
                                         "[animations]\nnum=1\nanim0img=" +
                                         Image("splash_star.png") +
                                         "\n"
                                         "[frame00000-00000]\n40=1\n[frame00002-00000]\n90=1\n");
    ASSERT_TRUE(RunUntilEntered(State::SHELL_SPLASH_FRAME));
    EXPECT_TRUE(script->HasAnimation());
    // 60 s are 60000 ms, and 60000 / 500 gives 120 frames, numbered 0 to 119.
    EXPECT_EQ(script->GetFrameCount(), 120);
    // One second more than the 60 s of the animation, so the last frame and the state after it
    // both fall inside the run.
    Run(61000, 100);
    // One less than the frame count: the counter moves on before a frame is shown, so the first
    // visit shows frame 1 and frame 0 is skipped.
    ASSERT_EQ(script->framesShown.size(), 119u);
    EXPECT_EQ(script->framesShown.front(), 1);
    EXPECT_EQ(script->framesShown.back(), 119);
    // The second argument of TickOf picks the visit to the state. Visits 1 to 119 show a frame;
    // visit 120 finds the end and shows none.
    EXPECT_EQ(script->TickOf(State::SHELL_SPLASH_FRAME, 2) - script->TickOf(State::SHELL_SPLASH_FRAME, 1),
              500u);
    // The tick that reaches 120 asks for state 4 after 500 ms.
    EXPECT_EQ(script->TickOf(State::SHELL_SPLASH_DONE) - script->TickOf(State::SHELL_SPLASH_FRAME, 120),
              500u);
    // The counter stays one past the last frame number, 119.
    EXPECT_EQ(script->GetFrame(), 120);
    // Frame 0's change never runs; frame 2's does, once.
    EXPECT_EQ(script->commands, (std::vector<std::string>{"2:1:90"}));
    EXPECT_EQ(script->Count(State::SHELL_SPLASH_FADEOUT), 1);
}

TEST_F(SplashFixture, ReturnSkipsOnlyWhileFramesRun)
{
    // 8 s at 100 ms would be 80 frames, which leaves plenty of animation to cut short.
    GameScriptDouble* script =
        StartWith("[main]\nbackground=" + Image("splash_stage.png") + "\nseconds=8\nframemillis=100\n");
    ASSERT_TRUE(RunUntilEntered(State::SHELL_SPLASH_SHOW));
    // GetState already names the following state here, although the last state entered is
    // SHELL_SPLASH_SHOW.
    EXPECT_EQ(script->GetState(), State::SHELL_LOAD_MENU);
    EXPECT_FALSE(script->KeyUp(SDLK_RETURN, KMOD_NONE, 13, false)) << "not in state 3 yet";
    ASSERT_TRUE(RunUntilEntered(State::SHELL_SPLASH_FRAME));
    Run(300);
    // A key other than the skip keys is refused even while frames run, so the refusal above is not
    // the only kind.
    EXPECT_FALSE(script->KeyUp(SDLK_a, KMOD_NONE, 'a', true));
    // Taken just before the key, so that the list compared below holds nothing but the states the
    // skip itself causes.
    const size_t mark = script->states.size();
    EXPECT_TRUE(script->KeyUp(SDLK_RETURN, KMOD_NONE, 13, false));
    ASSERT_TRUE(RunUntilEntered(State::SHELL_SPLASH_FADEOUT));
    EXPECT_EQ(script->StatesFrom(mark), (std::vector<int>{5, 4, 6})) << "the pending frame is dropped";
    // About 300 ms at 100 ms a frame is a handful of frames. A value under 10 out of 80 shows that
    // the skip did not run the counter to its end.
    EXPECT_LT(script->GetFrame(), 10);
    ASSERT_TRUE(RunUntil(State::SHELL_MENU_NEWS));
    EXPECT_FALSE(script->KeyUp(SDLK_SPACE, KMOD_NONE, ' ', false));
    EXPECT_TRUE(script->GetSprites().empty()) << "the splash is gone once the menu shows";
}

TEST_F(SplashFixture, TheLastDuplicateKeyWinsAndTheFileStaysAsItWas)
{
    // Both fadein lines of sprite 0 carry code 0, so they compete and the later one, 900, is kept.
    // The show line has code 1 and the last fadein belongs to sprite 1, so neither of them is a
    // duplicate.
    const std::string text = "[main]\nbackground=" + Image("splash_stage.png") +
                             "\n[animations]\nnum=1\nanim0img=" + Image("splash_star.png") +
                             "\n[frame00003-00000]\nfadein,500=0\nfadein,900=0\nshow=1\n[frame00003-00001]\n"
                             "fadein,200=0\n";
    GameScriptDouble* script = StartWith(text);
    ASSERT_TRUE(RunUntilEntered(State::SHELL_SPLASH_SHOW));
    const auto& keyframes = script->GetKeyframes();
    // The keyframes are looked up by frame number, and the changes of both sprites sit together
    // under frame 3. The assertion also guards the at() call below.
    ASSERT_EQ(keyframes.count(3), 1u);
    std::vector<std::string> kept;
    // Each change is flattened to sprite:command:text, which copies what is needed before the
    // clean-up further down.
    for (const KeyframeChange* change : keyframes.at(3))
        kept.push_back(std::to_string(change->_sprite) + ":" + std::to_string(change->_command) + ":" +
                       change->_text);
    // Sorted so that the comparison does not depend on the order in which the changes are held.
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<std::string>{"0:0:fadein,900", "0:1:show", "1:0:fadein,200"}));
    // The losing key is removed from the configuration in memory too, which is why the file on
    // disk is compared at the end.
    EXPECT_FALSE(script->GetAnimConfig()->ValueExists("frame00003-00000", "fadein,500"));
    script->CleanUpAnimation(false);
    EXPECT_EQ(script->GetAnimConfig(), nullptr);
    EXPECT_EQ(testsupport::ReadFile(_animationPath), text);
}

TEST_F(SplashFixture, SpriteCommands)
{
    // The first animation has six frames, so its last frame number is 5. The subtitle section
    // supplies the font that the subtitle command needs later.
    GameScriptDouble* script = StartWith("[main]\nbackground=" + Image("splash_stage.png") +
                                         "\n[subtitle]\nfontsize=20\nfont=" + testsupport::ResourcesDir() +
                                         "/fonts/DejaVuSans.ttf\nfontstyle=0\nwidth=400\njustify=2\n"
                                         "[animations]\nnum=2\nanim0img=" +
                                         Image("demo_frames.png") + "\nanim0frames=6\nanim1img=0\n");
    ASSERT_TRUE(RunUntilEntered(State::SHELL_LOAD_MENU));
    ASSERT_EQ(script->GetSprites().size(), 2u);
    CastMemberImage* sprite = script->GetSprites()[0];
    // Sprite numbers start at 100 and follow the animation's index: anim0 is 100, anim1 is 101.
    EXPECT_EQ(sprite->GetID(), 100);
    EXPECT_EQ(script->GetSprites()[1]->GetID(), 101);
    EXPECT_EQ(sprite->GetNumFrames(), 6);

    // A frame list: numbers past the last frame become the last frame.
    script->ProcessSpriteCommand(sprite, 8, "2,5,9");
    // The list keeps its length: 9 is lowered to 5, not dropped, so 2,5,9 becomes 2,5,5.
    ASSERT_EQ(sprite->GetSequenceLength(), 3);
    EXPECT_EQ(std::vector<int>(sprite->GetFrameSequence(), sprite->GetFrameSequence() + 3),
              (std::vector<int>{2, 5, 5}));
    EXPECT_TRUE(sprite->GetLooping());
    script->ProcessSpriteCommand(sprite, 8, "-1");
    // A single -1 takes the sequence away again instead of being read as a frame number.
    EXPECT_EQ(sprite->GetSequenceLength(), 0);

    // fadein alone: from alpha 0, shown, to 255.
    sprite->Hide();
    // The sprite was hidden first, so its visibility afterwards can come from nothing but this
    // command.
    script->ProcessSpriteCommand(sprite, 0, "fadein");
    EXPECT_TRUE(sprite->IsVisible());
    EXPECT_TRUE(sprite->Fading());

    // A move needs three numbers.
    const int x = sprite->GetX();
    // With two numbers the whole command is ignored: the sprite neither starts to move nor jumps
    // to the new position.
    script->ProcessSpriteCommand(sprite, 3, "10,20");
    EXPECT_FALSE(sprite->IsMoving());
    EXPECT_EQ(sprite->GetX(), x);
    script->ProcessSpriteCommand(sprite, 3, "10,20,300");
    EXPECT_TRUE(sprite->IsMoving());

    // Mirroring: h after v leaves both on; off clears both.
    script->ProcessSpriteCommand(sprite, 9, "v");
    script->ProcessSpriteCommand(sprite, 9, "h");
    ASSERT_NE(sprite->GetImage(), nullptr);
    EXPECT_TRUE(sprite->GetImage()->IsMirroredVertical());
    EXPECT_TRUE(sprite->GetImage()->IsMirroredHorizontal());
    script->ProcessSpriteCommand(sprite, 9, "off");
    EXPECT_FALSE(sprite->GetImage()->IsMirroredVertical());

    // The same sound twice is loaded once.
    script->ProcessSpriteCommand(nullptr, 98, "sounds/click.ogg");
    // The extra argument after the path does not make it a different sound; the count stays at 1.
    script->ProcessSpriteCommand(nullptr, 98, "sounds/click.ogg,1");
    EXPECT_EQ(script->GetSoundCount(), 1u);

    // Subtitles: made once with the subtitle font, then only their text changes.
    script->ProcessSpriteCommand(nullptr, 96, "Hello");
    ASSERT_NE(script->GetSubtitle(), nullptr);
    // Kept so that the second command can be shown to reuse this very object.
    CastMemberText* subtitle = script->GetSubtitle();
    script->ProcessSpriteCommand(nullptr, 96, "Again");
    EXPECT_EQ(script->GetSubtitle(), subtitle);
    EXPECT_EQ(subtitle->GetText(), "Again");
}

TEST_F(SplashFixture, EachCommandCodeReachesItsOwnCommand)
{
    GameScriptDouble* script =
        StartWith("[main]\nbackground=" + Image("splash_stage.png") +
                  "\n[animations]\nnum=1\nanim0img=" + Image("demo_frames.png") + "\nanim0frames=6\n");
    ASSERT_TRUE(RunUntilEntered(State::SHELL_LOAD_MENU));
    ASSERT_EQ(script->GetSprites().size(), 1u);
    CastMemberImage* sprite = script->GetSprites()[0];
    // Shown first, so that the hide command in the table has something to change.
    sprite->Show();
    // One row: a command code, its argument, and a test of the sprite made straight after the
    // command.
    struct Case {
        int code;
        const char* argument;
        std::function<bool(CastMemberImage&)> done;
    };
    // The rows share one sprite with no reset between them, so their order matters. The second row
    // for code 5 has to stop the turn the first one began, and code 8 with a single frame has to
    // end the looping that code 7 switched on.
    const Case cases[] = {
        {0, "hide", [](CastMemberImage& s) { return !s.IsVisible(); }},
        {1, "100", [](CastMemberImage& s) { return s.GetAlpha() == 100; }},
        {2, "7", [](CastMemberImage& s) { return s.GetPriority() == 7; }},
        {4, "2.0,300", [](CastMemberImage& s) { return s.IsScaling(); }},
        {5, "90,1000", [](CastMemberImage& s) { return s.IsRotating(); }},
        {5, "0,0", [](CastMemberImage& s) { return !s.IsRotating(); }},
        {7, "50,3",
         [](CastMemberImage& s) {
             return s.GetLooping() && s.GetLoopSpeed() == 50 && s.GetLoopTimes() == 3;
         }},
        {8, "4", [](CastMemberImage& s) { return !s.GetLooping() && s.GetFrame() == 4; }},
    };
    for (const Case& c : cases) {
        script->ProcessSpriteCommand(sprite, c.code, c.argument);
        EXPECT_TRUE(c.done(*sprite)) << c.code << " " << c.argument;
    }
    // A sprite's command without its sprite, and a code without a command, do nothing.
    script->ProcessSpriteCommand(nullptr, 1, "10");
    script->ProcessSpriteCommand(sprite, 50, "10");
    // 100 is the alpha left by the table's row for code 1; either of the two calls taking effect
    // with 10 would change it.
    EXPECT_EQ(sprite->GetAlpha(), 100);

    // The splash's own: 95 puts a new background up at once.
    ASSERT_NE(script->GetBackgroundImage(), nullptr);
    // The two pictures differ in width, so the width is enough to tell that the background was
    // replaced.
    const int stageWidth = script->GetBackgroundImage()->GetW();
    script->ProcessSpriteCommand(nullptr, 95, Image("splash_star.png"));
    ASSERT_NE(script->GetBackgroundImage(), nullptr);
    EXPECT_NE(script->GetBackgroundImage()->GetW(), stageWidth);
}

TEST_F(SplashFixture, TheCleanUpWaitsForSoundsToFadeOnlyWhileOneStillPlays)
{
    GameScriptDouble* script =
        StartWith("[main]\nbackground=" + Image("splash_stage.png") + "\nseconds=2\nframemillis=100\n");
    ASSERT_TRUE(RunUntilEntered(State::SHELL_SPLASH_FRAME));
    // The shell's own splash music is not what is looked at here.
    Music::Stop();
    // Sleeps are recorded in this list while the object lives, so the length of the clean-up's
    // wait can be compared exactly.
    testsupport::ScopedRecordedSleeps recorded;
    std::vector<uint32_t>& waits = recorded.sleeps;

    // A sound still playing fades out before the animation lets it go.
    script->BeginAnimation(_animationPath, false);
    Sound* loop = Sound::LoadSound(testsupport::ResourcesDir() + "/sounds/select.ogg", false);
    ASSERT_NE(loop, nullptr);
    // The wait depends on a sound really playing, so a failed start has to end the test here.
    ASSERT_GE(loop->Play(-1, nullptr), 0);
    script->CleanUpAnimation(true);
    EXPECT_EQ(waits, (std::vector<uint32_t>{500})) << "a sound playing";

    // Nothing to hear: the screen is not held black for nothing.
    Channel::StopAll();
    // The first clean-up's 500 has to go, or the second check would find it.
    waits.clear();
    // Begun again because the clean-up above let the animation go; the second one needs an
    // animation to end as well.
    script->BeginAnimation(_animationPath, false);
    script->CleanUpAnimation(true);
    EXPECT_TRUE(waits.empty()) << "all quiet";
    // The test loaded this sound itself and deletes it once the channels are stopped and the last
    // clean-up is over.
    delete loop;
}
