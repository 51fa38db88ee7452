// The state machine's timing: when a requested state becomes current, when
// its one-shot entry runs, and what the lock, silent switches, sub-scripts
// and pauses do to that. The frame time is handed in by the test, so the
// clock is fully under its control.

#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <vector>

#include "scene/Script.h"

namespace {

// Records every entry that runs, with the frame time it ran in.
class RecordingScript : public Script {
public:
    // Several scripts may share one journal, which shows the order of their entries across
    // scripts. The tag tells them apart.
    explicit RecordingScript(std::vector<std::string>* journal = nullptr, const char* tag = "")
        : Script(nullptr), _journal(journal), _tag(tag)
    {}

    void DoState(int state) override
    {
        entries.push_back(state);
        entryTimes.push_back(_now);
        if (_journal)
            _journal->push_back(std::string(_tag) + ":" + std::to_string(state));
        // Lets a test make a request from inside a running entry. The default chainFrom of -100 is
        // a state no test enters, so nothing chains unless asked.
        if (state == chainFrom)
            ChangeState(chainTo, chainDelay);
    }
    void DoScript(uint32_t now) override
    {
        // Must be stored before the base call, which runs DoState from within and does not pass it
        // the time. Otherwise entryTimes would hold the time of the frame before.
        _now = now;
        Script::DoScript(now);
    }
    bool KeyDown(SDLKey key, SDLMod mod, unsigned short c, bool alnum) override
    {
        ++keysSeen;
        // The base is called for its effect on a sub-script and its answer is dropped, so that a
        // test alone decides whether this script claims the key.
        Script::KeyDown(key, mod, c, alnum);
        return answerKeys;
    }

    std::vector<int> entries;
    std::vector<uint32_t> entryTimes;
    int chainFrom = -100;
    int chainTo = 0;
    int chainDelay = 1;
    int keysSeen = 0;
    bool answerKeys = false;

private:
    std::vector<std::string>* _journal; // not owned; the test's
    const char* _tag;
    uint32_t _now = 0;
};

// Runs frames at the given times.
void RunFrames(Script& script, std::initializer_list<uint32_t> times)
{
    for (uint32_t t : times)
        script.DoScript(t);
}

TEST(ScriptTiming, NewScriptEntersStateZeroInItsFirstFrame)
{
    RecordingScript script;
    EXPECT_EQ(script.GetState(), 0);
    // State 0 is already pending in a new script. Once its entry has run, -1 stands for nothing
    // pending.
    EXPECT_EQ(script.GetNextState(), 0);
    script.DoScript(5000);
    ASSERT_EQ(script.entries, std::vector<int>{0});
    EXPECT_EQ(script.GetNextState(), -1);
    script.DoScript(6000);
    EXPECT_EQ(script.entries.size(), 1u) << "an entry runs once";
}

// The first entry behaves like a request made at time 0 with a delay of 1. Tests that begin with a
// frame at 0 therefore do not run state 0's entry, and their next request replaces it; that is why
// 0 is absent from their lists.
TEST(ScriptTiming, NewScriptWaitsForOneMillisecond)
{
    RecordingScript script;
    script.DoScript(0);
    EXPECT_TRUE(script.entries.empty());
    script.DoScript(1);
    EXPECT_EQ(script.entries, std::vector<int>{0});
}

// A request made after the frame at `requestAt`; the entry must run in the
// first later frame at least `delay` past that frame, and never before.
struct DelayCase {
    int delay;
    std::vector<uint32_t> frames; // after the request frame at 1000
    int expectedFrameIndex;       // index into frames where DoState runs; -1 never
};

inline void PrintTo(const DelayCase& c, std::ostream* os)
{
    *os << "delay " << c.delay << ", " << c.frames.size() << " frames, runs at " << c.expectedFrameIndex;
}

class ScriptDelays : public ::testing::TestWithParam<DelayCase> {};

TEST_P(ScriptDelays, EntryRunsInTheFirstFrameAtLeastTheDelayLater)
{
    const DelayCase& c = GetParam();
    RecordingScript script;
    script.DoScript(1000); // runs state 0's entry
    // Drops state 0's entry, so that the sizes below count only the requested one.
    script.entries.clear();
    script.ChangeState(5, c.delay);
    EXPECT_EQ(script.GetState(), 5) << "the new state is visible at once";
    EXPECT_EQ(script.GetPrevState(), 0);
    for (size_t i = 0; i < c.frames.size(); ++i) {
        script.DoScript(c.frames[i]);
        // From the expected frame on the count must stay at 1, so this catches a second run as
        // well as an early or missing one.
        const bool shouldHaveRun = c.expectedFrameIndex >= 0 && static_cast<int>(i) >= c.expectedFrameIndex;
        EXPECT_EQ(script.entries.size(), shouldHaveRun ? 1u : 0u) << "after the frame at " << c.frames[i];
    }
    EXPECT_EQ(script.GetState(), 5);
}

// A delay of 500 from the frame at 1000 is due at 1500: the frames at 1200 and 1499 are too early,
// index 2 runs the entry, and 1600 must not run it again. Zero and negative delays change the
// state but never run its entry.
INSTANTIATE_TEST_SUITE_P(
    Delays, ScriptDelays,
    ::testing::Values(DelayCase{1, {1000, 1001, 1002}, 1}, // never within the request's own frame time
                      DelayCase{500, {1200, 1499, 1500, 1600}, 2},
                      DelayCase{500, {1499, 3000}, 1},       // a late frame runs it once
                      DelayCase{0, {1000, 5000, 90000}, -1}, // silent switch
                      DelayCase{-20, {1000, 5000}, -1}));

TEST(ScriptTiming, DelayIsMeasuredFromTheFrameOfTheRequest)
{
    RecordingScript script;
    script.DoScript(1000);
    // Requested long after the frame started: the frame time still counts.
    script.ChangeState(3, 100);
    script.DoScript(1100);
    EXPECT_EQ(script.entries.back(), 3);
}

TEST(ScriptTiming, MinusOneMeansTheNextState)
{
    RecordingScript script;
    script.DoScript(10);
    // A silent switch, used to stand in state 7 without an entry pending.
    script.ChangeState(7, 0);
    script.ChangeState(-1);
    EXPECT_EQ(script.GetState(), 8);
    EXPECT_EQ(script.GetPrevState(), 7);
    // The request was made in the frame at 10 without naming a delay, and its entry is due 1 ms
    // later.
    script.DoScript(11);
    EXPECT_EQ(script.entries.back(), 8);

    script.ChangeState(); // also current + 1
    EXPECT_EQ(script.GetState(), 9);
}

TEST(ScriptTiming, SilentSwitchKeepsReportingTheNextState)
{
    RecordingScript script;
    script.DoScript(10);
    script.ChangeState(4, 0);
    for (uint32_t t : {20u, 5000u})
        script.DoScript(t);
    EXPECT_EQ(script.entries, std::vector<int>{0});
    EXPECT_EQ(script.GetState(), 4);
    // After an entry has run this would be -1. A silent switch leaves the number standing, so a
    // next state other than -1 does not prove that an entry is still to come.
    EXPECT_EQ(script.GetNextState(), 4);
}

TEST(ScriptTiming, LastRequestWins)
{
    RecordingScript script;
    script.DoScript(10);
    script.ChangeState(2, 50);
    script.ChangeState(6, 300);
    // State 2 would have been due at 60, yet the frame at 100 runs nothing: the second request
    // replaced it. State 6 is due at 10 + 300 = 310.
    RunFrames(script, {100, 309, 310});
    EXPECT_EQ(script.entries, (std::vector<int>{0, 6}));
    EXPECT_EQ(script.entryTimes.back(), 310u);
}

TEST(ScriptTiming, LockProtectsThePendingChangeUntilItsEntryRuns)
{
    RecordingScript script;
    script.DoScript(1000);
    script.ChangeState(3, 500);
    // The lock has to come after the request it protects, since it turns away every later
    // ChangeState. The refused request for state 9 is dropped, not kept for later, and must be
    // made again once the entry at 1500 has released the lock.
    script.ChangeStateLock(true);
    script.ChangeState(9);
    EXPECT_EQ(script.GetState(), 3);
    script.DoScript(1499);
    EXPECT_TRUE(script.IsChangeLocked());
    script.DoScript(1500);
    EXPECT_EQ(script.entries.back(), 3);
    EXPECT_FALSE(script.IsChangeLocked());
    script.ChangeState(9);
    EXPECT_EQ(script.GetState(), 9);
}

// Here no entry is due that could release the lock, so it holds through every frame until it is
// cleared by hand. The request made under it is lost and has to be repeated.
TEST(ScriptTiming, LockWithoutPendingChangeStaysUntilCleared)
{
    RecordingScript script;
    script.DoScript(10);
    script.ChangeStateLock(true);
    script.ChangeState(5);
    RunFrames(script, {20, 30});
    EXPECT_EQ(script.GetState(), 0);
    script.ChangeStateLock(false);
    script.ChangeState(5);
    script.DoScript(40);
    EXPECT_EQ(script.entries.back(), 5);
}

TEST(ScriptTiming, EntryMayRequestTheNextChange)
{
    RecordingScript script;
    script.chainFrom = 1;
    script.chainTo = 2;
    script.chainDelay = 10;
    script.DoScript(0);
    script.ChangeState(1, 5);
    script.ChangeStateLock(true); // cleared before the entry runs, so its request counts
    // State 1 is due at 5, and its entry asks for state 2 with a delay of 10 from that same frame.
    // So 14 is too early and 15 runs it.
    RunFrames(script, {5, 14, 15});
    EXPECT_EQ(script.entries, (std::vector<int>{1, 2}));
    EXPECT_EQ(script.entryTimes.back(), 15u);
}

TEST(ScriptTiming, SetStateIsUndoneByThePendingEntry)
{
    RecordingScript script;
    script.DoScript(0);
    script.ChangeState(3, 10);
    // Changes only the current number. The pending change keeps its own target, so when it falls
    // due at 10 it puts state 3 back over the 42.
    script.SetState(42);
    EXPECT_EQ(script.GetState(), 42);
    script.DoScript(10);
    EXPECT_EQ(script.GetState(), 3);
    EXPECT_EQ(script.entries.back(), 3);
    script.SetState(8); // nothing pending: the number simply stays
    script.DoScript(100);
    EXPECT_EQ(script.GetState(), 8);
    EXPECT_EQ(script.entries.back(), 3);
}

TEST(ScriptTiming, SameStateReentersTheCurrentState)
{
    RecordingScript script;
    script.DoScript(0);
    script.ChangeState(4, 0);
    // Asks for state 4 again, this time with an entry, due 20 ms after the frame at 0. The state
    // being left is also 4, so that is what the previous state reports.
    script.SameState(20);
    RunFrames(script, {19, 20});
    EXPECT_EQ(script.entries, (std::vector<int>{4}));
    EXPECT_EQ(script.GetPrevState(), 4);
}

TEST(ScriptTiming, SubScriptRunsFirstEveryFrame)
{
    std::vector<std::string> journal;
    RecordingScript parent(&journal, "parent");
    RecordingScript sub(&journal, "sub");
    parent.SetSubScript(&sub);
    parent.DoScript(100);
    EXPECT_EQ(journal, (std::vector<std::string>{"sub:0", "parent:0"}));
    parent.SetSubScript(nullptr);
    // Gives the detached sub-script an entry that would be due by the frame at 200, so the
    // unchanged journal proves that it was not run.
    sub.ChangeState(1);
    parent.DoScript(200);
    EXPECT_EQ(journal.size(), 2u) << "a detached sub-script no longer runs";
}

TEST(ScriptTiming, ScriptCannotBeItsOwnSubScript)
{
    RecordingScript script;
    script.SetSubScript(&script);
    // The request is ignored and leaves no sub-script set.
    EXPECT_EQ(script.GetSubScript(), nullptr);
    script.DoScript(5); // must not recurse
    EXPECT_EQ(script.entries, std::vector<int>{0});
}

TEST(ScriptTiming, PauseTimeDoesNotCountAgainstThePendingDelay)
{
    RecordingScript parent;
    RecordingScript sub;
    parent.SetSubScript(&sub);
    parent.DoScript(1000);
    parent.ChangeState(2, 1000);
    sub.ChangeState(5, 1000);
    // Only the parent is told of the pause and it passes the shift on. Both changes were due at
    // 1000 + 1000 = 2000 and now fall due at 5000.
    parent.AdjustPauseTime(3000);
    // A frame before the moved change time must not read as a wrapped,
    // long-past delay.
    RunFrames(parent, {2000, 4999});
    EXPECT_EQ(parent.entries, std::vector<int>{0});
    EXPECT_EQ(sub.entries, std::vector<int>{0});
    parent.DoScript(5000);
    EXPECT_EQ(parent.entries.back(), 2);
    EXPECT_EQ(sub.entries.back(), 5) << "the sub-script's pending change moves too";
}

TEST(ScriptTiming, PauseWithoutPendingChangeChangesNothingLater)
{
    RecordingScript script;
    script.DoScript(1000);
    script.AdjustPauseTime(5000);
    script.ChangeState(1, 10);
    // The earlier pause must leave no trace: the request counts from the frame at 1000, so it is
    // due at 1010 and not 5000 ms later.
    script.DoScript(1010);
    EXPECT_EQ(script.entries.back(), 1);
}

TEST(ScriptTiming, DelayWorksAcrossTheTickCounterWrap)
{
    RecordingScript script;
    script.DoScript(0xFFFFFF00u);
    script.ChangeState(1, 0x200);
    // From 0xFFFFFF00 to 0xFF is 0x1FF ticks across the wrap, one short of the delay. The next
    // tick, 0x100, makes it exactly 0x200.
    script.DoScript(0x000000FFu);
    EXPECT_EQ(script.entries, std::vector<int>{0});
    script.DoScript(0x00000100u);
    EXPECT_EQ(script.entries.back(), 1);
}

TEST(ScriptKeys, KeysReachTheSubScriptButTheBaseNeverClaimsThem)
{
    RecordingScript parent;
    RecordingScript sub;
    sub.answerKeys = true;
    parent.SetSubScript(&sub);
    // The qualified call skips the recording override, so the answer comes from the base class. It
    // stays false even though the sub-script received the key and claimed it.
    EXPECT_FALSE(parent.Script::KeyDown(SDLK_a, KMOD_NONE, 'a', true));
    EXPECT_EQ(sub.keysSeen, 1);
    EXPECT_FALSE(parent.Script::KeyUp(SDLK_a, KMOD_NONE, 'a', true));
    EXPECT_FALSE(parent.LoadMenuResources(true));
}

} // namespace
