// The search screen's rules that need no scene: the settings file, the
// penalty settings, the action values of behaviour events, the score roll's
// slices and the flight of a reward to the left panel.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "HeadlessEnvironment.h"
#include "TestSupport.h"
#include "foundation/ConfigFile.h"
#include "screens/search/BehaviorEventAction.h"
#include "screens/search/CPenalizerCfgFile.h"
#include "screens/search/CSearchConfigFile.h"
#include "screens/search/CSearchRewardSprite.h"
#include "screens/search/CSearchScreen.h"

namespace {

::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new testsupport::HeadlessEnvironment());

// Checks rules that are plain calculation or file reading, without building a screen. Write() puts
// a small settings text into the test's own folder and returns the path, which goes straight to
// the class that reads it; the remaining tests call the parsing, score and flight functions with
// numbers.
class RulesTest : public ::testing::Test {
protected:
    std::string Write(const std::string& name, const std::string& text)
    {
        const std::string path = _dir.File(name);
        testsupport::WriteFile(path, text);
        return path;
    }
    // Gtest builds a new fixture for each test, so file names need to be unique only within one
    // test.
    testsupport::TempDir _dir;
};

TEST_F(RulesTest, TheResumeDelayIsTruncatedAndKeptWithinOneToThreeThousand)
{
    // 0 and -5 rise to 1, 3001 falls to 3000, and 250.9 loses its fraction. The empty line leaves
    // the key out, which gives the default of 500 and not the lower limit.
    struct Case {
        const char* line;
        int delay;
    } cases[] = {
        {"DelayBeforeCollectionCanResume=0", 1},        {"DelayBeforeCollectionCanResume=-5", 1},
        {"DelayBeforeCollectionCanResume=3000", 3000},  {"DelayBeforeCollectionCanResume=3001", 3000},
        {"DelayBeforeCollectionCanResume=99999", 3000}, {"", 500},
        {"DelayBeforeCollectionCanResume=250.9", 250}};
    int n = 0;
    for (const Case& c : cases) {
        // Every case writes a file of its own, so none can read the text of the one before.
        const std::string name = "s" + std::to_string(++n) + ".cfg";
        CSearchConfigFile settings(Write(name, std::string("[SearchScreen]\n") + c.line + "\n"), false);
        EXPECT_EQ(settings.resumeDelay, c.delay) << c.line;
    }
}

TEST_F(RulesTest, SettingsTakeTheirDefaultsWhenKeysOrTheFileAreMissing)
{
    // The file is never written, so every value read below is a default.
    CSearchConfigFile settings(_dir.File("missing.cfg"), false);
    EXPECT_EQ(settings.clickCluesText, "0") << "a text without default reads 0";
    EXPECT_EQ(settings.moveUpInitialDelay, 1000);
    EXPECT_EQ(settings.moveUpDeltaDelay, 50);
    EXPECT_EQ(settings.moveUpTime, 300);
    EXPECT_EQ(settings.searchOffset.x, 0);
    EXPECT_EQ(settings.clueFont, nullptr);
    EXPECT_EQ(settings.Value("Defines", "Camp", "Camp").Text(), "Camp")
        << "a location without its own entry loads the group named like it";

    CSearchConfigFile shipped(Write("t.cfg",
                                    "[SearchScreen]\nsearchoffset=10,-4\n[Hints]\nSparklesCount=8\n"
                                    "Radius=40\nLifetime=800\n[ClueList]\nClueLines=6\nLineSpacing=18\n"
                                    "TextColor=74,47,27\n[Defines]\nsearchscreen=Search\n"),
                              false);
    EXPECT_EQ(shipped.searchOffset.x, 10);
    // The offset is one value holding a pair, split at the comma, and the second half may be
    // negative.
    EXPECT_EQ(shipped.searchOffset.y, -4);
    EXPECT_EQ(shipped.sparklesCount, 8);
    EXPECT_EQ(shipped.sparkleRadius, 40);
    EXPECT_EQ(shipped.sparkleLifetime, 800);
    EXPECT_EQ(shipped.clueLines, 6);
    EXPECT_EQ(shipped.clueListColor.GetR(), 74);
    EXPECT_EQ(shipped.Value("Defines", "searchscreen", "").Text(), "Search");
}

TEST_F(RulesTest, PenaltySettingsTruncateAndDefault)
{
    CPenalizerCfgFile defaults(_dir.File("none.cfg"), false);
    EXPECT_EQ(defaults.acceptablePeriod, 2);
    EXPECT_EQ(defaults.acceptableCount, 5);
    EXPECT_EQ(defaults.penaltyTimeValue, 60);
    CPenalizerCfgFile given(
        Write("p.cfg", "[Main]\nAcceptableWrongClickPeriod=2.9\nAcceptableWrongClicksCount=x\n"), false);
    // 2.9 becomes 2, so the fraction is cut off and not rounded. The default of 5 applies only to
    // an absent key: one that is present but unreadable gives 0.
    EXPECT_EQ(given.acceptablePeriod, 2);
    EXPECT_EQ(given.acceptableCount, 0) << "a value that is no number reads 0";
}

TEST_F(RulesTest, ActionValuesParseIntoKindStateAndDelay)
{
    // Empty parts between colons are dropped, so "::state::4" reads like "state:4". A second part
    // that starts with a digit is a number, and "12a" gives 12; "-2" starts with a sign and is
    // therefore a name. A missing, zero or negative delay becomes 1, while a value that is no
    // action keeps 0.
    struct Case {
        const char* value;
        int kind, state, delay;
        const char* name;
    } cases[] = {
        {"state:open:250", BehaviorEventAction::kNamed, 0, 250, "open"},
        {"state:7:0", BehaviorEventAction::kNumbered, 7, 1, ""},
        {"state:7", BehaviorEventAction::kNumbered, 7, 1, ""},
        {"state:7:-5", BehaviorEventAction::kNumbered, 7, 1, ""},
        {"state:-2", BehaviorEventAction::kNamed, 0, 1, "-2"},
        {"state:12a", BehaviorEventAction::kNumbered, 12, 1, ""},
        {"::state::4", BehaviorEventAction::kNumbered, 4, 1, ""},
        {"go:4", BehaviorEventAction::kNone, 0, 0, ""},
        {"state", BehaviorEventAction::kNone, 0, 0, ""},
    };
    for (const Case& c : cases) {
        BehaviorEventAction action;
        action.ParseAction(c.value);
        EXPECT_EQ(action.kind, c.kind) << c.value;
        EXPECT_EQ(action.state, c.state) << c.value;
        EXPECT_EQ(action.delay, c.delay) << c.value;
        // The name is looked up only for named actions, as "state" alone has no second token to
        // read.
        if (c.kind == BehaviorEventAction::kNamed) {
            EXPECT_EQ(action.tokens[1], c.name) << c.value;
        }
    }
    ConfigFile events(Write("e.cfg", "[ev]\nevent:x=state:3:40\nevent:empty=\n"));
    BehaviorEventAction read("event:x", "ev", events);
    EXPECT_EQ(read.state, 3);
    EXPECT_EQ(read.delay, 40);
    BehaviorEventAction empty("event:empty", "ev", events);
    // A key that is present with nothing after it gives no action, just like an unknown word.
    EXPECT_EQ(empty.kind, BehaviorEventAction::kNone);
    BehaviorEventAction copy = read;
    EXPECT_EQ(copy.state, 3);
    EXPECT_EQ(copy.tokens, read.tokens);
}

// The slices of a pending score, tick after tick, until it is all rolled.
std::vector<int> Roll(int pending)
{
    std::vector<int> slices;
    // Each slice has to be above zero for the loop to end; a pending score of zero or less gives
    // an empty list.
    while (pending > 0) {
        const int slice = ScoreRollSlice(pending, CSearchScreen::kScoreRoll);
        slices.push_back(slice);
        pending -= slice;
    }
    return slices;
}

TEST_F(RulesTest, ThePendingScoreRollsInShrinkingSlices)
{
    // Traced: 500, 357 and 214 each lose 143, which leaves 71; four slices of 13 bring that to 19,
    // and a rest of 20 or less goes in one piece.
    EXPECT_EQ(Roll(500), (std::vector<int>{143, 143, 143, 13, 13, 13, 13, 19}));
    EXPECT_EQ(Roll(100), (std::vector<int>{13, 13, 13, 13, 13, 13, 13, 9}));
    EXPECT_EQ(Roll(20), (std::vector<int>{20}));
    EXPECT_EQ(Roll(21), (std::vector<int>{13, 8}));
    EXPECT_EQ(Roll(201), (std::vector<int>{143, 13, 13, 13, 19}));
    // The larger steps begin just above their limits: 10001 takes 4021 but 10000 only 421, and
    // 1001 takes 421 but 1000 only 143.
    EXPECT_EQ(ScoreRollSlice(10001, CSearchScreen::kScoreRoll), 4021);
    EXPECT_EQ(ScoreRollSlice(10000, CSearchScreen::kScoreRoll), 421);
    EXPECT_EQ(ScoreRollSlice(1001, CSearchScreen::kScoreRoll), 421);
    EXPECT_EQ(ScoreRollSlice(1000, CSearchScreen::kScoreRoll), 143);
}

TEST_F(RulesTest, ARewardFliesToThePanelAlongItsOwnDirection)
{
    // The start lies 393 to the right of the target and 94 above it, which gives the angle of
    // -13.45 degrees. The flight ends 84 pixels short of the target along that line: 7 + 81.70 and
    // 394 - 19.54, cut to 88 and 374.
    const RewardFlight jewel = RewardFlight::Plan(400, 300, 7, 394, 393);
    EXPECT_EQ(jewel.ms, 347u);
    EXPECT_NEAR(jewel.angleDegrees, -13.45f, 0.01f);
    EXPECT_NEAR(jewel.a, 81.70f, 0.01f);
    EXPECT_NEAR(jewel.b, -19.54f, 0.01f);
    EXPECT_EQ(jewel.endX, 88);
    EXPECT_EQ(jewel.endY, 374);

    // At equal height the whole 84 pixels lie along x, so the end is 7 + 84 = 91.
    const RewardFlight level = RewardFlight::Plan(400, 394, 7, 394, 393);
    EXPECT_EQ(level.angleDegrees, 0.0f);
    EXPECT_EQ(level.endX, 91);
    EXPECT_EQ(level.endY, 394);

    const RewardFlight below = RewardFlight::Plan(300, 500, 7, 394, 393);
    EXPECT_GT(below.b, 0.0f) << "below the threshold the start lies below the target";
    // This start is already left of the target, so there is no way left to fly and the lower limit
    // on the time applies.
    const RewardFlight left = RewardFlight::Plan(0, 394, 7, 394, 393);
    EXPECT_EQ(left.ms, 1u) << "a flight takes at least 1 ms";
    // Slots count from 1, and their targets are not evenly spaced: 40 pixels apart, then 41.
    EXPECT_EQ(CSearchRewardSprite::CoinTargetX(1), -71);
    EXPECT_EQ(CSearchRewardSprite::CoinTargetX(2), -31);
    EXPECT_EQ(CSearchRewardSprite::CoinTargetX(3), 10);
}

} // namespace
