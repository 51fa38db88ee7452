// The level-complete tally over a match-3 screen of the running game: the
// bonus rules, the settlement of the score and the per-level counters, the
// layout, the row-by-row count-up with its sounds, and the continue button.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controller/TheScript.h"
#include "dialogs/CUConfigFile.h"
#include "dialogs/DialogItem.h"
#include "dialogs/LevelCompleteDialog.h"
#include "foundation/StringUtils.h"
#include "game/controller/ControllerTestSupport.h"
#include "scene/Cast.h"
#include "screens/match3/CMatch3.h"
#include "sprites/CastMember.h"

using controllertest::ControllerFixture;
using controllertest::Ticks;

namespace {

using Dialog = LevelCompleteDialog;

// The match-3 screen as the tally sees it: a clock with a set time left, and
// a record of what it is posted.
class Match3Double : public CMatch3 {
public:
    explicit Match3Double(TheScript* owner) : CMatch3(owner) {}
    // Keeps each posted click as "id button" text instead of passing it to CMatch3, so the running
    // game does not react to it and a test can compare the whole list. The continue button, for
    // instance, arrives as "927547 0".
    void ButtonClicked(int id, int button) override
    {
        posted.push_back(std::to_string(id) + " " + std::to_string(button));
    }
    // Answers from a field in place of the real clock, so a test fixes the time left before it
    // opens the tally. The value is in milliseconds, while the rules below take seconds.
    int GetClockRemainingMs() override { return msLeft; }
    int msLeft = 0;
    std::vector<std::string> posted;
};

// The tally with its count-up step at hand and its sounds recorded as the
// row each sound hands on to.
class RecordingTally : public Dialog {
public:
    // The tally gets the id 14, which a simulated click must carry as its first argument. It is
    // built on the layout and on the skin inside it, so the layout has to outlive the dialog.
    RecordingTally(CUConfigFile* layout, CMatch3* owner)
        : Dialog(layout, owner, 14, layout->skin, nullptr, 11)
    {}
    using Dialog::RollStep;
    // Does not call the base, so nothing is played. By the time of the call the step has already
    // moved on, which is why the end of row 0 is recorded as 1.
    void PlayRollingSound() override { sounds.push_back(GetRollStep()); }
    std::vector<int> sounds;
};

// ---- the rules, as tables ----

TEST(LevelCompleteRules, AccuracyIsTheTruncatedShareAndFullWithoutClicks)
{
    struct Case {
        int successful, clicks, accuracy;
    };
    // The share is cut, not rounded: 2 of 3 is 66.7 and gives 66, and 199 of 200 is 99.5 and gives
    // 99. Results are held between 0 and 100, so 7 of 5 gives 100 and -2 of 5 gives 0. A click
    // count of zero or less counts as full accuracy, which also avoids the division.
    const Case cases[] = {{0, 0, 100},    {2, 3, 66},  {5, 0, 100}, {3, 3, 100}, {0, 4, 0},
                          {199, 200, 99}, {7, 5, 100}, {-2, 5, 0},  {1, -1, 100}};
    for (const Case& c : cases)
        EXPECT_EQ(Dialog::Accuracy(c.successful, c.clicks), c.accuracy) << c.successful << " of " << c.clicks;
}

TEST(LevelCompleteRules, AccuracyBonusSteps)
{
    // Each pair of neighbours pins one edge. A step is reached only above its round number: 60
    // still pays 0 and 61 pays 50, 90 pays 250 and 91 pays 500. The 1000 needs the full 100, as 99
    // stays at 500.
    const std::pair<int, int> cases[] = {{0, 0},    {60, 0},   {61, 50},  {70, 50},  {71, 100},  {80, 100},
                                         {81, 250}, {90, 250}, {91, 500}, {99, 500}, {100, 1000}};
    for (const auto& c : cases)
        EXPECT_EQ(Dialog::AccuracyBonus(c.first), c.second) << c.first;
}

TEST(LevelCompleteRules, TimeBonusCountsWholeMinutesAndTheTextPadsSeconds)
{
    struct Case {
        int seconds;
        const char* text;
        int bonus;
    };
    // Started minutes pay nothing, so 10:59 pays the same 250 as ten minutes and 0:59 pays 0. The
    // values fit a rate that rises every ten minutes, from 25 a minute to 50, 75 and 100: 31
    // minutes make 250 + 500 + 750 + 100 = 1600. Minutes are not padded in the text, seconds are.
    const Case cases[] = {{9 * 60 + 5, "9:05", 225}, {0, "0:00", 0},          {10 * 60 + 59, "10:59", 250},
                          {20 * 60, "20:00", 750},   {21 * 60, "21:00", 825}, {30 * 60, "30:00", 1500},
                          {31 * 60, "31:00", 1600},  {59, "0:59", 0},         {5 * 60 + 10, "5:10", 125}};
    for (const Case& c : cases) {
        EXPECT_EQ(Dialog::TimeText(c.seconds), c.text) << c.seconds;
        EXPECT_EQ(Dialog::TimeBonus(c.seconds), c.bonus) << c.seconds;
    }
}

TEST(LevelCompleteRules, RowsCountInShrinkingSteps)
{
    // A round limit belongs to the smaller step: 10001 moves by 1931 but 10000 by 197, and 201 by
    // 39 but 200 by 6. From 20 down the step is 1, so the end of a count cannot be overshot.
    const std::pair<int, int> cases[] = {{10001, 1931}, {10000, 197}, {1001, 197}, {1000, 39}, {201, 39},
                                         {200, 6},      {21, 6},      {20, 1},     {1, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(Dialog::RollIncrement(c.first), c.second) << c.first;
}

// ---- the dialog on a running game ----

class TallyFixture : public ControllerFixture {
protected:
    // The game has to reach its menu before the board double is built on its script. If that wait
    // fails, the assertion leaves SetUp early with both raw pointers still null, which TearDown
    // can handle.
    void SetUp() override
    {
        ControllerFixture::SetUp();
        Start("fullscreen=0\nallowloadingthread=0\n");
        ASSERT_TRUE(RunUntil(AppScript::SHELL_MENU_NEWS));
        _layout.reset(new CUConfigFile("cfg/levelCompleteDialog.cfg"));
        _owner = new Match3Double(_script);
    }
    // The tally goes before the board it was built on, and the layout goes last because the tally
    // also uses its skin. The short run between them lets the game tick once more while the layout
    // still exists.
    void TearDown() override
    {
        Drop(_dialog);
        Drop(_owner);
        Run(20);
        _layout.reset();
        ControllerFixture::TearDown();
    }
    // A sprite that has joined a scene must be removed through that scene, while one that was
    // never shown is deleted directly. The pointer is taken by reference and cleared, so TearDown
    // may drop a dialog again that the test has already dropped; deleting null does nothing.
    template <typename T> void Drop(T*& sprite)
    {
        if (sprite && sprite->GetCast())
            sprite->GetCast()->SafeDelete(sprite);
        else
            delete sprite;
        sprite = nullptr;
    }
    // A won level: its points, clicks, hint coins and time left.
    void Level(int points, int successful, int clicks, int specials, int secondsLeft)
    {
        // The running score already holds the level's points on top of an earlier 1000, as it does
        // when a level ends. The settlement therefore has only the bonuses left to add.
        _script->counters.score = 1000 + points;
        _script->counters.levelScore = points;
        _script->counters.levelSuccessfulClicks = successful;
        _script->counters.levelClicks = clicks;
        _script->counters.numSpecials = specials;
        // Any value but zero will do here, so that the clearing of this counter can be seen.
        _script->counters.levelNumJewels = 12;
        // The extra 400 ms must be dropped: 545 seconds become 545400 ms and still have to read
        // "9:05".
        _owner->msLeft = secondsLeft * 1000 + 400;
    }
    // Building the dialog already settles the level, without Show, so Level and the skip flag must
    // be set before this call. The pointer is overwritten, so an earlier tally has to be dropped
    // first.
    RecordingTally* Open()
    {
        _dialog = new RecordingTally(_layout.get(), _owner);
        return _dialog;
    }
    // Count-up steps until it ends; how many it took.
    int RollToTheEnd()
    {
        int steps = 0;
        // The limit keeps a count-up that never finishes from hanging the run. Reaching it is not
        // reported here and shows only in what the caller checks afterwards.
        while (_dialog->IsRolling() && steps < 10000) {
            _dialog->RollStep();
            ++steps;
        }
        return steps;
    }
    std::string Value(int row) { return _dialog->GetValueItem(row)->GetText(); }

    std::unique_ptr<CUConfigFile> _layout;
    Match3Double* _owner = nullptr;    // owned; deleted through its scene
    RecordingTally* _dialog = nullptr; // owned; deleted through its scene
};

TEST_F(TallyFixture, TheSettlementPaysTheBonusesOnceAndClearsTheLevelsCounters)
{
    struct Case {
        const char* what;
        int points, successful, clicks, specials, seconds;
        bool skipped;
        int variant;
        int accuracyBonus, timeBonus, specialsBonus;
    };
    // The first row follows the rules above: 2 of 3 is 66%, worth 50, nine whole minutes are worth
    // 225, and three coins at 250 each make 750. Fifteen minutes would pay on a played level but
    // not on a skipped one, and the 31 minutes of the relaxed row, otherwise worth 1600, pay
    // nothing while its 90% still earns 250.
    const Case cases[] = {
        {"a played level", 250, 2, 3, 3, 9 * 60 + 5, false, 0, 50, 225, 750},
        {"no clicks", 0, 0, 0, 0, 0, false, 0, 1000, 0, 0},
        {"skipped: only the hint coins pay", 90, 1, 9, 2, 15 * 60, true, 0, 0, 0, 500},
        {"relaxed play pays no time", 40, 9, 10, 0, 31 * 60, false, 2, 250, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Level(c.points, c.successful, c.clicks, c.specials, c.seconds);
        // Set anew in each round, since the settlement clears the flag.
        _script->counters.skippedMiniGame = c.skipped;
        _script->SetGameVariant(c.variant);
        // Has to be read before Open, which already pays the bonuses.
        const int before = _script->counters.score;
        Open();
        EXPECT_EQ(_dialog->GetPointsEarned(), c.points);
        EXPECT_EQ(_dialog->GetAccuracyBonus(), c.accuracyBonus);
        EXPECT_EQ(_dialog->GetTimeBonus(), c.timeBonus);
        EXPECT_EQ(_dialog->GetSpecialsRemaining(), c.specials);
        EXPECT_EQ(_dialog->GetSpecialsBonus(), c.specialsBonus);
        EXPECT_EQ(_dialog->GetTotalPoints(), c.points + c.accuracyBonus + c.timeBonus + c.specialsBonus);
        // The total shown includes the level's points, but the score rises by the bonuses alone
        // because those points were in it before. In the first row the total is 1275 while the
        // score goes from 1250 to 2275.
        EXPECT_EQ(_script->counters.score, before + c.accuracyBonus + c.timeBonus + c.specialsBonus);
        EXPECT_EQ(_script->counters.lastLevelScore, _script->counters.score);
        EXPECT_EQ(_script->counters.levelScore, 0);
        EXPECT_EQ(_script->counters.levelClicks, 0);
        EXPECT_EQ(_script->counters.levelSuccessfulClicks, 0);
        EXPECT_EQ(_script->counters.levelNumJewels, 0);
        EXPECT_EQ(_script->counters.numSpecials, 0);
        EXPECT_FALSE(_script->counters.skippedMiniGame);
        // Closing changes nothing more.
        const int settled = _script->counters.score;
        // The numbers were paid on opening, so neither counting them up on screen nor deleting the
        // dialog may pay them again.
        RollToTheEnd();
        Drop(_dialog);
        EXPECT_EQ(_script->counters.score, settled);
    }
}

TEST_F(TallyFixture, TheRowsStandWhereTheLayoutPutsThem)
{
    Level(250, 2, 3, 3, 9 * 60 + 5);
    Open();
    EXPECT_EQ(_dialog->GetName(), "LevelCompleteDialog");
    EXPECT_EQ(_dialog->GetTitleItem()->GetText(), "Level Complete!");
    EXPECT_EQ(_dialog->GetTitleItem()->GetX(), 62);
    EXPECT_EQ(_dialog->GetTitleItem()->GetY(), 10);
    // Rows stand 15 apart, with a gap of 45 between the last bonus at 154 and the two totals.
    const int ys[Dialog::kRows] = {64, 79, 94, 109, 124, 139, 154, 199, 214};
    const char* labels[Dialog::kRows] = {
        "Points Earned:",      "Accuracy:",       "Accuracy Bonus:", "Time Remaining:", "Time Bonus:",
        "Specials Remaining:", "Specials Bonus:", "Total Points:",   "New Score:"};
    for (int row = 0; row < Dialog::kRows; ++row) {
        DialogItem* label = _dialog->GetLabelItem(row);
        DialogItem* value = _dialog->GetValueItem(row);
        EXPECT_EQ(label->GetText(), labels[row]);
        EXPECT_EQ(label->GetX(), 40);
        EXPECT_EQ(label->GetY(), ys[row]);
        EXPECT_EQ(value->GetY(), ys[row]);
        // Values are aligned by their right edge, so the start of the text moves with its width.
        // Position, offset and width together have to reach 350 whatever the number is.
        EXPECT_EQ(value->GetX() + value->GetOffsetX() + value->GetTextDim().w, 350)
            << labels[row] << " ends at 350";
        EXPECT_EQ(label->GetShadowDepth(), 1);
    }
    // No step has run yet, so the counted rows still show zero although the settled figures (66%
    // and 1275) are already known to the dialog.
    EXPECT_EQ(Value(Dialog::kAccuracy), "0%");
    EXPECT_EQ(Value(Dialog::kTimeRemaining), "9:05") << "the time shows its final text from the start";
    EXPECT_EQ(Value(Dialog::kTotalPoints), "0");
    DialogItem* next = _dialog->GetContinueButton();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->GetID(), Dialog::kContinueButton);
    EXPECT_EQ(next->GetX(), 130);
    EXPECT_EQ(next->GetY(), 246);
    // Both keys are tied to the one button, so leaving by keyboard posts the same continue as a
    // click.
    EXPECT_EQ(_dialog->GetEnterKeyItem(), next);
    EXPECT_EQ(_dialog->GetEscKeyItem(), next);
}

TEST_F(TallyFixture, TheCountUpGoesRowByRowWithASoundAfterEachBonusRow)
{
    Level(250, 2, 3, 3, 9 * 60 + 5);
    Open();
    std::vector<std::string> accuracySteps;
    while (_dialog->IsRolling() && _dialog->GetRollStep() <= Dialog::kAccuracy) {
        // Read before the step, because the step that reaches the final value also moves on to the
        // next row. Read afterwards, the last "66%" would be credited to the accuracy bonus row
        // and lost from the list.
        const int row = _dialog->GetRollStep();
        _dialog->RollStep();
        if (row == Dialog::kAccuracy)
            accuracySteps.push_back(Value(Dialog::kAccuracy));
    }
    ASSERT_EQ(accuracySteps.size(), 66u) << "accuracy counts by one";
    EXPECT_EQ(accuracySteps.front(), "1%");
    EXPECT_EQ(accuracySteps.back(), "66%");
    RollToTheEnd();
    // Zero is also the number of the first row, so the end of the count is told by IsRolling and
    // not by the step.
    EXPECT_EQ(_dialog->GetRollStep(), 0);
    // The last sound hands on to row 6, the specials bonus. That row and the two totals end in
    // silence.
    EXPECT_EQ(_dialog->sounds, (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(Value(Dialog::kPointsEarned), "250");
    EXPECT_EQ(Value(Dialog::kAccuracyBonus), "50");
    EXPECT_EQ(Value(Dialog::kTimeBonus), "225");
    EXPECT_EQ(Value(Dialog::kSpecialsRemaining), "3");
    EXPECT_EQ(Value(Dialog::kSpecialsBonus), "750");
    // The totals are compared through the game's own number formatting, so the test does not fix
    // how larger numbers are written. The sum is 1275.
    EXPECT_EQ(Value(Dialog::kTotalPoints), StringUtils::FormatNum(250 + 50 + 225 + 750));
    EXPECT_EQ(Value(Dialog::kNewScore), StringUtils::FormatNum(_script->counters.score));
}

TEST_F(TallyFixture, ASkippedBoardPassesOverItsEmptyRowsWithoutDrawingThem)
{
    // 1 of 9 is 11%, too low for a bonus, and the skip flag cancels the pay for fifteen minutes.
    // That leaves two bonus rows at zero to be passed over, while the single coin still pays 250.
    Level(0, 1, 9, 1, 15 * 60);
    _script->counters.skippedMiniGame = true;
    Open();
    const int steps = RollToTheEnd();
    // 1 (points 0) + 100 (accuracy) + 1 passed + 1 time + 1 passed + 1 (one
    // coin) + 39 and 6s to 250 + the totals + the end.
    EXPECT_EQ(Value(Dialog::kPointsEarned), "0");
    EXPECT_EQ(Value(Dialog::kAccuracy), "11%");
    EXPECT_EQ(Value(Dialog::kAccuracyBonus), "0");
    EXPECT_EQ(Value(Dialog::kTimeBonus), "0");
    EXPECT_EQ(Value(Dialog::kSpecialsBonus), "250");
    // The missing 3 and 5 are the moves out of the accuracy bonus and time bonus rows, the two
    // that were passed over.
    EXPECT_EQ(_dialog->sounds, (std::vector<int>{1, 2, 4, 6}))
        << "passed-over rows are silent; the time row is not";
    // A lower bound only: eleven single steps for the 11%, and more than six for the remaining
    // rows.
    EXPECT_GT(steps, 11 + 6);
}

TEST_F(TallyFixture, EnterMidCountClosesTheTallyAndPostsTheContinueOnce)
{
    for (SDLKey key : {SDLK_RETURN, SDLK_ESCAPE}) {
        SCOPED_TRACE(key);
        _owner->posted.clear();
        // 5000 points are enough to keep the first row counting when the dialog is checked 30 ms
        // after it is shown.
        Level(5000, 3, 3, 0, 60);
        Open();
        ASSERT_TRUE(_dialog->Show(3, 0, 273, 146, false, 200));
        Run(30);
        EXPECT_TRUE(_dialog->IsRolling());
        _dialog->DialogButtonClicked(14, Dialog::kClearButton, 0);
        EXPECT_TRUE(_owner->posted.empty()) << "the seal only reports";
        Run(400); // past the fade-in and the attach guard
        EXPECT_TRUE(_dialog->KeyDown(key, KMOD_NONE, 0, false));
        Run(500);
        // A second press after the tally has closed must post nothing. The list is compared as a
        // whole below, so a repeated continue would show up as an extra entry.
        _dialog->KeyDown(key, KMOD_NONE, 0, false);
        Run(100);
        EXPECT_EQ(_owner->posted, (std::vector<std::string>{"927547 0"}));
        // The next round opens a new tally into the same pointer, so this one has to go first.
        Drop(_dialog);
        Run(20);
    }
}

} // namespace
