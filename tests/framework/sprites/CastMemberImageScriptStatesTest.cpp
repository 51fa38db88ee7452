// The animation-state script of image sprites, run through the real frame
// loop with a controllable clock: the setup from [Init] and [Init<n>], the
// timing of states, defines, loops, the state stack, cue points, the end at
// state 999 with cue 13, broadcasts between sprites, and script errors.

#include <gtest/gtest.h>

#include <climits>

#include "framework/scene/ScriptTestSupport.h"

using namespace scripttest;

namespace {

// The arrow of the whole run: [Init] places it, State0 moves it with a cue,
// State1 ends.
const char* const kWholeRun = "[Init]\n"
                              "Image=img_red_star\n"
                              "Move=0,0\n"
                              "[State0]\n"
                              "MoveTo=100,0\n"
                              "MoveToCue=1\n"
                              "[State1]\n"
                              "Done=1\n";

} // namespace

// ---- a whole run ---------------------------------------------------------------

TEST_F(AnimationScriptTest, WholeRunMovesWithACueThenEndsWithCue13AndStaysInTheScene)
{
    ScriptListener listener;
    SpritePtr<ListeningSprite> sprite = StartListening(kWholeRun, &listener);
    const Uint32 t0 = Now();

    EXPECT_EQ(sprite->GetCast(), Scene());
    EXPECT_TRUE(sprite->IsVisible());
    EXPECT_EQ(sprite->GetX(), 0);
    EXPECT_EQ(sprite->GetY(), 0);

    Frame(t0 + 1);
    ASSERT_EQ(sprite->entered, std::vector<int>({0}));

    Frame(t0 + 501);
    EXPECT_EQ(sprite->GetX(), 50);

    // The move reaches its target at 1001 and reports its end in the next
    // frame; the next state follows 1 ms after the cue, the end 1 ms later.
    RunTo(t0 + 1001);
    EXPECT_EQ(sprite->GetX(), 100);
    RunFor(10);
    ASSERT_EQ(sprite->entered, std::vector<int>({0, 1, 999}));
    EXPECT_EQ(sprite->enteredAt, std::vector<Uint32>({t0 + 1, t0 + 1003, t0 + 1004}));
    ASSERT_EQ(listener.Ends(), 1);
    EXPECT_EQ(listener.heard[0].member, sprite.get());
    EXPECT_EQ(listener.heard[0].value, 0);
    EXPECT_EQ(listener.heard[0].time, t0 + 1004);

    // Nothing further happens and the sprite stays where it is.
    RunFor(200);
    EXPECT_EQ(listener.heard.size(), 1u);
    EXPECT_EQ(sprite->GetState(), 999);
    EXPECT_EQ(sprite->GetCast(), Scene());
}

// ---- setup ---------------------------------------------------------------------

namespace {

// Alpha tells which section a key came from: [Init] says 100, [Init2] 200.
const char* const kTwoSetups = "[globals]\n"
                               "Priority=7\n"
                               "[Init]\n"
                               "Image=img_red_star\n"
                               "Alpha=100\n"
                               "Move=10,20\n"
                               "Number=4\n"
                               "[Init2]\n"
                               "Alpha=200\n"
                               "[Init3]\n"
                               "Move=30,40\n"
                               "[State0]\n"
                               "ChangeNextState=1\n";

struct SetupCase {
    int index;
    int alpha;
    int x;
    int y;
};

} // namespace

TEST_F(AnimationScriptTest, SetupReadsInitOrInitNWithInitFillingTheKeysItLacks)
{
    const SetupCase cases[] = {
        {0, 100, 10, 20},  // [Init] alone
        {-1, 100, 10, 20}, // negative indexes read [Init] alone too
        {2, 200, 10, 20},  // [Init2] overrides Alpha, Move comes from [Init]
        {3, 100, 30, 40},  // [Init3] overrides Move only
        {9, 100, 10, 20},  // no such section: every key from [Init]
    };
    for (const SetupCase& c : cases) {
        SCOPED_TRACE(c.index);
        SpritePtr<CastMemberImage> sprite = Start(kTwoSetups, nullptr, c.index);
        EXPECT_EQ(sprite->GetAlpha(), c.alpha);
        EXPECT_EQ(sprite->GetX(), c.x);
        EXPECT_EQ(sprite->GetY(), c.y);
        EXPECT_EQ(sprite->GetNumber(), 4);
    }
}

TEST_F(AnimationScriptTest, SetupKeyMissingEverywhereFollowsTheLookupChainButAStateKeyDoesNot)
{
    // [Init] has no Priority: the file's [globals] answers before the default 1.
    SpritePtr<CastMemberImage> sprite = Start(kTwoSetups, nullptr, 2);
    EXPECT_EQ(sprite->GetPriority(), 7);

    // The same key missing from a state section is the command's default
    // (not given) at once: State0 leaves the priority alone.
    Frame(Now() + 1);
    EXPECT_EQ(sprite->GetState(), 1);
    EXPECT_EQ(sprite->GetPriority(), 7);
}

TEST_F(AnimationScriptTest, SetupPlacesTheSpriteOffScreenWithoutMoveAndShowsThePictureOfTheKey)
{
    SpritePtr<CastMemberImage> sprite = Start("[Init]\nImage=img_gem_spin\nMoveRel=5,6\nFrame=2\nRow=1\n");
    // An unset Move coordinate stays -999; MoveRel adds to it.
    EXPECT_EQ(sprite->GetX(), -994);
    EXPECT_EQ(sprite->GetY(), -993);
    EXPECT_EQ(sprite->GetImageResourceKey(), "img_gem_spin");
    EXPECT_EQ(sprite->GetFrame(), 2);
    EXPECT_EQ(sprite->GetRow(), 1);
    EXPECT_TRUE(sprite->HasImage());
}

TEST_F(AnimationScriptTest, SetupAppliesAlphaScaleRotationPriorityVisibilityAndPause)
{
    SpritePtr<CastMemberImage> sprite =
        Start("[Init]\nImage=img_red_star\nMove=1,2\nAlpha=90\nScaleX=2\nScaleY=0.5\nRotation=30\n"
              "Priority=-4\nShow=0\nPauseable=0\n");
    EXPECT_EQ(sprite->GetAlpha(), 90);
    EXPECT_FLOAT_EQ(sprite->GetScaleX(), 2.0f);
    EXPECT_FLOAT_EQ(sprite->GetScaleY(), 0.5f);
    EXPECT_FLOAT_EQ(sprite->GetRotation(), 30.0f);
    EXPECT_EQ(sprite->GetPriority(), -4);
    EXPECT_EQ(sprite->GetPrevPri(), -4);
    // Joining the scene showed it; Show=0 hides it again.
    EXPECT_EQ(sprite->GetCast(), Scene());
    EXPECT_FALSE(sprite->IsVisible());
    EXPECT_FALSE(sprite->Pauseable());

    // Scale replaces both axes.
    SpritePtr<CastMemberImage> scaled = Start("[Init]\nImage=img_red_star\nScaleX=2\nScale=3\n");
    EXPECT_FLOAT_EQ(scaled->GetScaleX(), 3.0f);
    EXPECT_FLOAT_EQ(scaled->GetScaleY(), 3.0f);
}

TEST_F(AnimationScriptTest, SetupLoadsAnImageFileCutIntoFramesAndRows)
{
    SpritePtr<CastMemberImage> sprite =
        Start("[Init]\nImageFile=images/gem_spin.png\nImageFrames=4\nImageRows=2\nFrame=3\nRow=1\n");
    EXPECT_TRUE(sprite->HasImage());
    EXPECT_EQ(sprite->GetImageResourceKey(), "");
    EXPECT_EQ(sprite->GetNumFrames(), 4);
    EXPECT_EQ(sprite->GetFrame(), 3);
    EXPECT_EQ(sprite->GetRow(), 1);
    EXPECT_EQ(sprite->GetW(), 80);
    EXPECT_EQ(sprite->GetH(), 80);
}

TEST_F(AnimationScriptTest, FirstStateAndStartDelayDecideWhenTheScriptBegins)
{
    const char* const base = "[Init]\nImage=img_red_star\n";
    const char* const states = "[State0]\nCuePoint=0\n[State3]\nCuePoint=3\n";

    ScriptListener delayed;
    auto a = Start(std::string(base) + "FirstState=3\nStartDelay=200\n" + states, &delayed);
    // FirstState=-1 requests nothing: the entry into State0 left by the reset
    // runs at the next step; the same with the no-start flag.
    ScriptListener none;
    auto b = Start(std::string(base) + "FirstState=-1\n" + states, &none);
    ScriptListener noStart;
    SpritePtr<CastMemberImage> c(
        new CastMemberImage(WriteScript("nostart.cfg", std::string(base) + "FirstState=3\n" + states),
                            nullptr, &noStart, nullptr));
    c->StartAnimation(0, true);
    // StartDelay=0 records the first state but never enters it.
    ScriptListener never;
    auto d = Start(std::string(base) + "FirstState=3\nStartDelay=0\n" + states, &never);

    const Uint32 t0 = Now();
    RunFor(300);
    EXPECT_EQ(delayed.Points(), std::vector<int>({3}));
    EXPECT_EQ(delayed.PointTime(3), t0 + 200);
    EXPECT_EQ(none.Points(), std::vector<int>({0}));
    EXPECT_EQ(none.PointTime(0), t0 + 1);
    EXPECT_EQ(noStart.Points(), std::vector<int>({0}));
    EXPECT_EQ(never.Points(), std::vector<int>());
    EXPECT_EQ(d->GetState(), 3);
}

TEST_F(AnimationScriptTest, SetupWithNeitherImageNorTextStopsNamingTheFile)
{
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";
    EXPECT_DEATH(Start("[Init]\nName=empty\nMove=1,1\n"), "s1.cfg, \\[Init\\] Image");
    // A missing script file reads as empty and fails the same way.
    EXPECT_DEATH(
        {
            CastMemberImage sprite("cfg/animations/NoSuchScript.cfg", nullptr, nullptr, nullptr);
            sprite.StartAnimation(0, false);
        },
        "NoSuchScript.cfg");
}

TEST_F(AnimationScriptTest, ConstructorReadsRemoveAndDeleteOnDoneFromInitOnly)
{
    SpritePtr<CastMemberImage> sprite(
        new CastMemberImage(WriteScript("done.cfg", "[Init]\nImage=img_red_star\n[Init2]\nRemoveOnDone=1\n"),
                            nullptr, nullptr, nullptr));
    sprite->StartAnimation(2, false);
    sprite->ChangeState(999, 1);
    RunFor(5);
    // [Init2] RemoveOnDone is never read: the sprite stays in its scene.
    EXPECT_EQ(sprite->GetCast(), Scene());
}

TEST_F(AnimationScriptTest, AKeyOfAStateThatNoCommandReadsIsNamedInTheLogOnce)
{
    // The log of this test's own user folder: the one open may lie in the
    // folder of an earlier test, gone by now.
    Debug::CloseDebugFile();
    const auto log = [] {
        Debug flusher("AnimationScriptTest");
        flusher.DebugFlush();
        return testsupport::ReadFile(Debug::GetLogPath());
    };
    const size_t before = log().size();
    const std::string text = "[Defines]\nxpos=10\n"
                             "[Init]\nImage=img_red_star\nMove=0,0\n"
                             "[State0]\nMoev=40,0\nxpos=20\nChangeState=1\n"
                             "[State1]\nShow=1\nDone=1\n";
    const std::string path = WriteScript("typo.cfg", text);
    for (int i = 0; i < 2; ++i) {
        SpritePtr<CastMemberImage> sprite(new CastMemberImage(path, nullptr, nullptr, nullptr));
        sprite->StartAnimation(0, false);
        RunFor(20);
    }
    const std::string added = log().substr(before);
    const std::string line = "[State0] Moev: no command of a state";
    const size_t at = added.find(line);
    EXPECT_NE(at, std::string::npos) << added;
    EXPECT_EQ(added.find(line, at + 1), std::string::npos) << "once for the script\n" << added;
    EXPECT_EQ(added.find("] xpos"), std::string::npos) << "a define is assigned, not unknown\n" << added;
    EXPECT_EQ(added.find("[State1]"), std::string::npos) << added;
}

// ---- defines -------------------------------------------------------------------

TEST_F(AnimationScriptTest, DefinesAreAssignedByInitAndStatesAndSeenByLaterValuesInMemoryOnly)
{
    const std::string text = "[Defines]\n"
                             "xpos=10\n"
                             "step=1\n"
                             "[Init]\n"
                             "Image=img_red_star\n"
                             "xpos=20\n"
                             "Move=<xpos>,5\n"
                             "[State0]\n"
                             "CuePoint=<xpos>\n"
                             "xpos=40\n"
                             "Move=<xpos>,6\n"
                             "ChangeNextState=1\n"
                             "[State1]\n"
                             "notadefine=3\n"
                             "CuePoint=<xpos>\n"
                             "Done=1\n";
    const std::string path = WriteScript("defines.cfg", text);
    ScriptListener listener;
    {
        CastMemberImage sprite(path, nullptr, &listener, nullptr);
        sprite.StartAnimation(0, false);
        // [Init] assigned 20 before its own Move was read.
        EXPECT_EQ(sprite.GetX(), 20);
        RunFor(5);
        // State0 assigns 40 before its commands: CuePoint and Move see 40.
        EXPECT_EQ(listener.Points(), std::vector<int>({40, 40}));
        EXPECT_EQ(sprite.GetX(), 40);
        EXPECT_EQ(sprite.AnimConfig()->Value("Defines", "xpos", "").Text(), "40");
        EXPECT_EQ(sprite.AnimConfig()->Value("Defines", "notadefine", "none").Text(), "none");
        sprite.SetCast(nullptr);
    }
    // The script is shipped data: the file on disk never changes.
    EXPECT_EQ(testsupport::ReadFile(path), text);
}

TEST_F(AnimationScriptTest, ADefineAssignedARandomRangeKeepsTheValueDrawnAtAssignment)
{
    auto sprite = Start("[Defines]\nwhere=0\n[Init]\nImage=img_red_star\n"
                        "[State0]\nwhere=[100,900]\nMove=<where>,<where>\nChangeNextState=1\n"
                        "[State1]\nMoveRel=1,0\n");
    RunFor(5);
    const int drawn = std::atoi(sprite->AnimConfig()->Value("Defines", "where", "").Text().c_str());
    EXPECT_GE(drawn, 100);
    EXPECT_LE(drawn, 900);
    // Both coordinates of the Move read the one value drawn.
    EXPECT_EQ(sprite->GetX(), drawn + 1);
    EXPECT_EQ(sprite->GetY(), drawn);
}

// ---- loops -----------------------------------------------------------------------

TEST_F(AnimationScriptTest, LoopStateRunsTheLoopedStateCounterTimesLoopTimeApartThenItsSuccessor)
{
    ScriptListener listener;
    auto sprite = Start("[Init]\nImage=img_red_star\nFirstState=1\n"
                        "[State1]\nLoopState=2,1\nLoopCounter=3\nLoopTime=500\n"
                        "[State2]\nCuePoint=2\nMoveRel=10,0\n"
                        "[State3]\nCuePoint=3\n",
                        &listener);
    const Uint32 t0 = Now();
    // Millisecond frames where a pass is due, so that its tick is exact;
    // 10 ms frames between, where nothing is.
    RunTo(t0 + 12);
    for (Uint32 due : {502u, 1002u, 1502u}) {
        RunTo(t0 + due - 10, 10);
        RunTo(t0 + due + 10);
    }
    RunTo(t0 + 2000, 10);
    EXPECT_EQ(listener.Points(), std::vector<int>({2, 2, 2, 3}));
    std::vector<Uint32> times;
    for (const Heard& h : listener.heard)
        times.push_back(h.time - t0);
    EXPECT_EQ(times, std::vector<Uint32>({2, 502, 1002, 1502}));
    EXPECT_EQ(sprite->GetX(), -999 + 30);
}

TEST_F(AnimationScriptTest, AChangeStateInsideALoopEndsTheLoopAndWins)
{
    ScriptListener listener;
    auto sprite = Start("[Init]\nImage=img_red_star\nFirstState=1\n"
                        "[State1]\nLoopState=2,1\nLoopCounter=5\nLoopTime=100\n"
                        "[State2]\nCuePoint=2\nChangeState=7,50\n"
                        "[State3]\nCuePoint=3\n"
                        "[State7]\nCuePoint=7\nChangeNextState=1\n"
                        "[State8]\nCuePoint=8\n",
                        &listener);
    RunFor(1000, 10); // the change at 50 ms comes well before the next pass at 100
    // State7's successor is State8, not a return into the loop.
    EXPECT_EQ(listener.Points(), std::vector<int>({2, 7, 8}));
}

// ---- the state stack -------------------------------------------------------------

TEST_F(AnimationScriptTest, PushedStatesArePoppedLastFirstAndSurviveANewSetup)
{
    ScriptListener listener;
    auto sprite = Start("[Init]\nImage=img_red_star\nFirstState=1\n"
                        "[State1]\nPushState=4,5\nPopChangeState=-1\n"
                        "[State4]\nCuePoint=4\n"
                        "[State5]\nCuePoint=5\nPopChangeState=10\n",
                        &listener);
    const Uint32 t0 = Now();
    RunFor(100);
    EXPECT_EQ(listener.Points(), std::vector<int>({5, 4}));
    EXPECT_EQ(listener.PointTime(5), t0 + 2);
    EXPECT_EQ(listener.PointTime(4), t0 + 12);

    // A new setup keeps the stack; only ClearStateStack empties it.
    sprite->PushState(6);
    sprite->StartAnimation(0, false);
    EXPECT_EQ(sprite->PopState(), 6);
    sprite->PushState(8);
    sprite->ClearStateStack();
    sprite->PushState(9);
    EXPECT_EQ(sprite->PopState(), 9);
}

TEST_F(AnimationScriptTest, PushStateListsDropEmptyItemsAndReadNonNumbersAsZero)
{
    auto sprite = Start("[Init]\nImage=img_red_star\n"
                        "[State0]\nPushState=3,,4\n"
                        "ChangeNextState=1\n"
                        "[State1]\nPushState=a\n");
    RunFor(5);
    EXPECT_EQ(sprite->PopState(), 0);
    EXPECT_EQ(sprite->PopState(), 4);
    EXPECT_EQ(sprite->PopState(), 3);
}

TEST_F(AnimationScriptTest, IntegersBeyondTheIntRangeSaturateAndNanReadsAsZero)
{
    auto sprite = Start("[Init]\nImage=img_red_star\n"
                        "[State0]\nHuge=1e12\nTiny=-1e12\nNotANumber=nan\nPlain=42\n");
    struct Case {
        const char* key;
        int value;
    };
    const Case cases[] = {
        {"Huge", INT_MAX}, {"Tiny", INT_MIN}, {"NotANumber", 0}, {"Plain", 42}, {"Missing", -7}};
    for (const Case& c : cases)
        EXPECT_EQ(sprite->ReadInt("State0", c.key, -7), c.value) << c.key;
}

TEST_F(AnimationScriptTest, PoppingAnEmptyStackStopsNamingTheStateAndKey)
{
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";
    auto sprite = Start("[Init]\nImage=img_red_star\n[State0]\nPopChangeState=-1\n");
    EXPECT_DEATH(RunFor(5), "\\[State0\\] PopChangeState");
}

// ---- cue points and the end ------------------------------------------------------

TEST_F(AnimationScriptTest, CuePointsReachTheListenerAndTheStateGoesOn)
{
    ScriptListener listener;
    auto sprite =
        Start("[Init]\nImage=img_red_star\nNumber=12\n[State0]\nCuePoint=77\nMove=3,4\nChangeNextState=5\n"
              "[State1]\nCuePoint=0\nDone=0\n",
              &listener);
    RunFor(20);
    ASSERT_EQ(listener.heard.size(), 3u);
    EXPECT_EQ(listener.heard[0].kind, 'p');
    EXPECT_EQ(listener.heard[0].code, kCueScript);
    EXPECT_EQ(listener.heard[0].value, 77);
    EXPECT_EQ(listener.heard[0].member, sprite.get());
    EXPECT_EQ(listener.heard[1].value, 0);
    // Done=0 ends the script too; the end cue carries the sprite number.
    EXPECT_EQ(listener.heard[2].kind, 'c');
    EXPECT_EQ(listener.heard[2].code, kCueScript);
    EXPECT_EQ(listener.heard[2].value, 12);
    EXPECT_EQ(sprite->GetX(), 3);
}

TEST_F(AnimationScriptTest, TheEndRemovesOrDeletesTheSpriteAsSetUp)
{
    // RemoveOnDone: out of the scene at once, told at the end of the cycle,
    // never deleted.
    ScriptListener listener;
    RecordingRemoveListener removals;
    SpritePtr<CastMemberImage> removed(new CastMemberImage(
        WriteScript("remove.cfg", "[Init]\nImage=img_red_star\nRemoveOnDone=1\nNumber=3\n[State0]\nDone=1\n"),
        nullptr, &listener, &removals));
    removed->StartAnimation(0, false);
    RunFor(3);
    EXPECT_EQ(removed->GetCast(), nullptr);
    EXPECT_FALSE(Scene()->Contains(removed.get()));
    ASSERT_EQ(removals.removals.size(), 1u);
    EXPECT_EQ(removals.removals[0], std::make_pair(static_cast<CastMember*>(removed.get()), false));
    EXPECT_EQ(listener.Ends(), 1);

    // DeleteOnDone: the scene deletes the sprite at the end of the cycle.
    RecordingRemoveListener deletions;
    ScriptListener deletedListener;
    CastMemberImage* deleted = new CastMemberImage(
        WriteScript("delete.cfg", "[Init]\nImage=img_red_star\nDeleteOnDone=1\nNumber=5\n[State0]\nDone=1\n"),
        nullptr, &deletedListener, &deletions);
    deleted->StartAnimation(0, false);
    RunFor(3);
    ASSERT_EQ(deletions.removals.size(), 1u);
    EXPECT_EQ(deletions.removals[0], std::make_pair(static_cast<CastMember*>(deleted), true));
    ASSERT_EQ(deletedListener.Ends(), 1);
    EXPECT_EQ(deletedListener.heard[0].value, 5);
    EXPECT_FALSE(Scene()->Contains(deleted));
}

TEST_F(AnimationScriptTest, StatesAboveTheEndAreNeverEntered)
{
    ScriptListener listener;
    auto sprite =
        Start("[Init]\nImage=img_red_star\nFirstState=-1\n[State1000]\nCuePoint=1\nDone=1\n", &listener);
    sprite->DoState(1000);
    sprite->ChangeState(1000, 1);
    RunFor(10);
    EXPECT_TRUE(listener.heard.empty());
}

TEST_F(AnimationScriptTest, AStateWithoutASectionOnlyRunsTheLoopStep)
{
    ScriptListener listener;
    auto sprite = Start("[Init]\nImage=img_red_star\nFirstState=1\n"
                        "[State1]\nLoopState=2,1\nLoopCounter=2\nLoopTime=10\n"
                        "[State3]\nCuePoint=3\n",
                        &listener);
    RunFor(50);
    // State2 has no section: its two entries count the loop down and move on.
    EXPECT_EQ(listener.Points(), std::vector<int>({3}));
}

// ---- broadcasts ------------------------------------------------------------------

TEST_F(AnimationScriptTest, BroadcastsReachEverySpriteOfTheSceneTheSenderIncludedInOrder)
{
    auto receiver = StartListening("[Init]\nImage=img_red_star\nFirstState=-1\n[State4]\nMove=44,0\n");
    auto sender = StartListening("[Init]\nImage=img_gem_spin\n[State0]\nBroadcast=open|close||goto:4\n");
    RunFor(5);
    EXPECT_EQ(receiver->messages, std::vector<std::string>({"open", "close", "goto:4"}));
    EXPECT_EQ(sender->messages, std::vector<std::string>({"open", "close", "goto:4"}));
    for (CastMember* from : receiver->senders)
        EXPECT_EQ(from, sender.get());
    // The receiver reacted by entering the state the message named.
    EXPECT_EQ(receiver->GetX(), 44);
}

TEST_F(AnimationScriptTest, ASpriteOutsideAnySceneBroadcastsNothing)
{
    auto receiver = StartListening("[Init]\nImage=img_red_star\nFirstState=-1\n");
    ListeningSprite outside(
        WriteScript("outside.cfg", "[Init]\nImage=img_red_star\n[State0]\nBroadcast=hello\n"), nullptr,
        nullptr, nullptr);
    outside.DoState(0);
    EXPECT_TRUE(receiver->messages.empty());
    EXPECT_TRUE(outside.messages.empty());
}

// ---- restarting and continuing ---------------------------------------------------

TEST_F(AnimationScriptTest, StartNewAnimationAndContinueAnimationSwitchScriptsKeepingTheCallersScript)
{
    ConfigFile other(WriteScript("other.cfg", "[Init]\nImage=img_gem_spin\nMove=7,8\n[State0]\nCuePoint=70\n"
                                              "[State5]\nCuePoint=75\n"));
    ScriptListener first;
    ScriptListener second;
    auto sprite = Start("[Init]\nImage=img_red_star\n[State0]\nCuePoint=1\n", &first);
    RunFor(3);
    sprite->StartNewAnimation(&other, &second, 0);
    EXPECT_EQ(sprite->AnimConfig(), &other);
    EXPECT_EQ(sprite->GetX(), 7);
    RunFor(3);
    // ContinueAnimation skips the setup and jumps to the state.
    sprite->Move(50, 50, false);
    sprite->ContinueAnimation(&other, &second, 5, 10);
    RunFor(20);
    EXPECT_EQ(first.Points(), std::vector<int>({1}));
    EXPECT_EQ(second.Points(), std::vector<int>({70, 75}));
    EXPECT_EQ(sprite->GetX(), 50);
    // The sprite deletes the script it opened, never the caller's.
    sprite.reset();
    EXPECT_EQ(other.Value("State5", "CuePoint", "").Text(), "75");
}
