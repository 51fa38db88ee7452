// The skills purchase dialog over a match-3 screen of the running game: the
// rows of a new game, the purchase rules and their balloons, the jewel
// roll-down on the 50 ms ticks, and continue.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controller/TheScript.h"
#include "dialogs/CUConfigFile.h"
#include "dialogs/DialogItem.h"
#include "dialogs/UpgradeDialog.h"
#include "game/controller/ControllerTestSupport.h"
#include "scene/AnimationManager.h"
#include "scene/Cast.h"
#include "screens/match3/CMatch3.h"
#include "sprites/CastMemberText.h"

using controllertest::ControllerFixture;
using controllertest::ScriptDouble;
using controllertest::Ticks;

namespace {

// The match-3 screen as the dialog sees it: it records what it is posted.
class Match3Double : public CMatch3 {
public:
    explicit Match3Double(TheScript* owner) : CMatch3(owner) {}
    // Replaces the base class's handling, so a press is only noted and the screen does not act on
    // it. Id 927547 with button 0 is stored as "927547 0".
    void ButtonClicked(int id, int button) override
    {
        posted.push_back(std::to_string(id) + " " + std::to_string(button));
    }
    std::vector<std::string> posted;
};

// Brings the program up to the menu, then gives the dialog a screen double as owner and a price
// layout of its own. Tests change the script's counters and the layout's prices directly, before
// Open() where the first display must show them. They then press buttons by calling the dialog's
// handler and read the results from the dialog, the counters and the owner's posted list.
class SkillsFixture : public ControllerFixture {
protected:
    void SetUp() override
    {
        ControllerFixture::SetUp();
        Start("fullscreen=0\nallowloadingthread=0\n");
        ASSERT_TRUE(RunUntil(AppScript::SHELL_MENU_NEWS));
        _layout.reset(new CUConfigFile());
        _owner = new Match3Double(_script);
    }
    // The dialog goes first, then its owner. Each is deleted through its Cast if it has one and
    // directly otherwise; when no dialog is left, the delete acts on a null pointer and does
    // nothing.
    void TearDown() override
    {
        if (_dialog && _dialog->GetCast())
            _dialog->GetCast()->SafeDelete(_dialog);
        else
            delete _dialog;
        _dialog = nullptr;
        if (Cast* scene = _owner->GetCast())
            scene->SafeDelete(_owner);
        else
            delete _owner;
        // The layout the dialog was built over is released after this run, not before it.
        Run(20);
        _layout.reset();
        ControllerFixture::TearDown();
    }
    // Id 14 is the dialog's own; the button presses in these tests pass the same number.
    UpgradeDialog* Open()
    {
        _dialog = new UpgradeDialog(_layout.get(), _owner, 14, _layout->skin, nullptr, 11);
        _dialog->Show(3, 0, -1, -1, false, 200);
        Run(500); // past the fade-in
        return _dialog;
    }
    // Rows count from 1 and levels from 0, and prices[level] is what the step from that level to
    // the next one costs. Cost(1, 2) is thus the third price of the first row. at() throws if the
    // list is too short.
    int Cost(int row, int level)
    {
        return _layout->priceEntries[row - 1].prices.at(static_cast<size_t>(level));
    }
    // Each row owns two neighbouring points, first the price's and then the level's. Row 3 uses
    // entries 4 and 5.
    FrPoint PricePoint(int row) { return _layout->numberOffsets[2 * (row - 1)]; }
    int LevelY(int row) { return _layout->numberOffsets[2 * (row - 1) + 1].y; }
    // Calls the dialog's handler directly, without a mouse click. Row 1 maps to the first buy
    // button.
    void Buy(int row) { _dialog->DialogButtonClicked(14, UpgradeDialog::kFirstBuyButton + row - 1, 0); }
    // Moves the test clock on by exactly one tick and hands the dialog that time, so the roll-down
    // can be followed step by step.
    void Tick()
    {
        Ticks() += UpgradeDialog::kTickMs;
        _dialog->Animate(Ticks());
    }

    std::unique_ptr<CUConfigFile> _layout;
    Match3Double* _owner = nullptr;   // owned; deleted through its scene
    UpgradeDialog* _dialog = nullptr; // owned; deleted through its scene
};

TEST_F(SkillsFixture, ANewGameShowsEachSkillsLevelAndTheNextPrice)
{
    Open();
    EXPECT_EQ(_dialog->GetName(), "TheHighScoresDialog");
    struct Row {
        int row;
        const char* level;
        int price;
    };
    // A new game starts with Intuition at 2, Journal Study at 1 and the other three skills at 0.
    // The price shown is the one at the index of the current level.
    const Row rows[] = {{1, "2 of 10", Cost(1, 2)},
                        {2, "1 of 10", Cost(2, 1)},
                        {3, "0 of 1", Cost(3, 0)},
                        {4, "0 of 5", Cost(4, 0)},
                        {5, "0 of 5", Cost(5, 0)}};
    for (const Row& r : rows) {
        EXPECT_EQ(_dialog->GetLevelText(r.row)->GetText(), r.level) << r.row;
        EXPECT_EQ(_dialog->GetPriceText(r.row)->GetText(), std::to_string(r.price)) << r.row;
        // Prices of two or more digits start 3 pixels further left than one-digit ones.
        const int shift = r.price > 9 ? 3 : 0;
        EXPECT_EQ(_dialog->GetPriceText(r.row)->GetX(), PricePoint(r.row).x - shift) << r.row;
        EXPECT_EQ(_dialog->GetBuyButton(r.row)->GetID(), 200 + r.row);
    }
    EXPECT_EQ(_dialog->GetEnterKeyItem(), _dialog->GetContinueButton());
    EXPECT_EQ(_dialog->GetEscKeyItem(), _dialog->GetContinueButton());
}

TEST_F(SkillsFixture, ExactJewelsBuyALevelAndTheShownCountRollsDownTickByTick)
{
    _script->counters.numJewels = 100;
    // Entry 3 is row 4. It is changed before Open(), so the dialog shows 100 as the price of the
    // first level and 9 once that is bought.
    _layout->priceEntries[3].prices = {100, 9, 12, 16, 20};
    Open();
    Buy(4);
    EXPECT_EQ(_script->counters.preparationLevel, 1);
    EXPECT_EQ(_script->counters.numJewels, 0) << "exact jewels buy, leaving none";
    EXPECT_EQ(_dialog->GetShownJewels(), 100) << "the shown count lags behind";
    EXPECT_EQ(_dialog->GetPriceText(4)->GetText(), "9");
    EXPECT_EQ(_dialog->GetPriceText(4)->GetX(), PricePoint(4).x) << "a one-digit price sits at the point";
    std::vector<int> steps;
    int shown = _dialog->GetShownJewels();
    // Only ticks that change the count are recorded. Twelve ticks give eleven steps, so one tick
    // leaves the count as it was.
    for (int i = 0; i < 12; ++i) {
        Tick();
        if (_dialog->GetShownJewels() != shown)
            steps.push_back(shown - _dialog->GetShownJewels());
        shown = _dialog->GetShownJewels();
    }
    // The steps add up to the 100 jewels spent. The shown count runs 100, 77, 54, 31, 14, 8, 6, 4,
    // 3, 2, 1, 0, slowing as it nears the real one.
    EXPECT_EQ(steps, (std::vector<int>{23, 23, 23, 17, 6, 2, 2, 1, 1, 1, 1}));
    EXPECT_EQ(_dialog->GetJewelText()->GetText(), "0");
    EXPECT_EQ(_dialog->ShownBalloon(), UpgradeDialog::kNoBalloon);
}

TEST_F(SkillsFixture, RefusedPurchasesShowTheirBalloonAndChangeNothing)
{
    Open();
    struct Case {
        const char* what;
        int intuition, journal, jewels, row;
        int balloon;
    };
    // The cases fix the order of the tests. With Intuition at 10 and no jewels, the maximum wins
    // over the shortage. With both skills at 10, Journal Study has also reached its cap, yet the
    // maximum is reported. At 3 and 3 with 500 jewels, only the cap is left to refuse.
    const Case cases[] = {
        {"maximum is tested before jewels", 10, 1, 0, 1, UpgradeDialog::kMaxBalloon},
        {"short of jewels", 2, 1, 0, 1, UpgradeDialog::kJewelBalloon},
        {"journal study capped by intuition", 3, 3, 500, 2, UpgradeDialog::kCapBalloon},
        {"journal study at maximum and at intuition", 10, 10, 500, 2, UpgradeDialog::kMaxBalloon},
    };
    for (const Case& c : cases) {
        // Set while the dialog is open: a press is judged by the counters at that moment, not by
        // those at opening.
        _script->counters.intuitionLevel = c.intuition;
        _script->counters.journalStudyLevel = c.journal;
        _script->counters.numJewels = c.jewels;
        Buy(c.row);
        EXPECT_EQ(_dialog->ShownBalloon(), c.balloon) << c.what;
        EXPECT_EQ(_script->counters.intuitionLevel, c.intuition) << c.what;
        EXPECT_EQ(_script->counters.journalStudyLevel, c.journal) << c.what;
        EXPECT_EQ(_script->counters.numJewels, c.jewels) << c.what;
        // Closes the balloon, so the next case cannot pass on one left over from this one.
        _dialog->DialogButtonClicked(14, UpgradeDialog::kDoneButton, 0);
        EXPECT_EQ(_dialog->ShownBalloon(), UpgradeDialog::kNoBalloon) << c.what;
    }
    // One more Intuition level lets the same Journal Study press succeed.
    _script->counters.intuitionLevel = 4;
    // The 500 jewels of the last case are still there, since a refusal spends nothing. Level 3 is
    // now below Intuition's 4, so the cap no longer applies.
    _script->counters.journalStudyLevel = 3;
    Buy(2);
    EXPECT_EQ(_script->counters.journalStudyLevel, 4);
}

TEST_F(SkillsFixture, TheAtMaximumBalloonSitsBelowTheFirstRowsAndAboveTheOthers)
{
    // Ten is the top level of row 1 and one is the top level of row 3, so both rows refuse at
    // their maximum.
    _script->counters.intuitionLevel = 10;
    _script->counters.zovorSenseLevel = 1;
    Open();
    EXPECT_EQ(_dialog->GetPriceText(1)->GetText(), "-");
    EXPECT_EQ(_dialog->GetLevelText(1)->GetText(), "Max");
    // The dash is shifted left by 3 pixels, as a two-digit price is.
    EXPECT_EQ(_dialog->GetPriceText(1)->GetX(), PricePoint(1).x - 3);

    Buy(1);
    DialogItem* balloon = _dialog->GetBalloonItem(UpgradeDialog::kMaxBalloon);
    ASSERT_EQ(_dialog->ShownBalloon(), UpgradeDialog::kMaxBalloon);
    EXPECT_EQ(balloon->GetImage(), _dialog->GetMaxBalloonBelowPicture());
    const int h = balloon->GetFrameHeight();
    EXPECT_EQ(balloon->GetX(), 235);
    EXPECT_EQ(balloon->GetY(), LevelY(1) + h - 107);
    EXPECT_EQ(_dialog->GetBalloonDoneButton(UpgradeDialog::kMaxBalloon)->GetX(), 410);
    EXPECT_TRUE(_script->toolTips.done[10]);

    // Any press in the dialog closes the balloon.
    _dialog->MouseDown(_dialog->GetX() + 5, _dialog->GetY() + 5, 1);
    EXPECT_EQ(_dialog->ShownBalloon(), UpgradeDialog::kNoBalloon);
    // A closed balloon is moved out to the left, not removed. The same item is used again for row
    // 3 below, with the other picture.
    EXPECT_EQ(balloon->GetX(), -200);

    Buy(3);
    ASSERT_EQ(_dialog->ShownBalloon(), UpgradeDialog::kMaxBalloon);
    EXPECT_EQ(balloon->GetImage(), _dialog->GetMaxBalloonAbovePicture());
    EXPECT_EQ(balloon->GetX(), 271);
    EXPECT_EQ(balloon->GetY(), LevelY(3) - 154);
    EXPECT_EQ(_dialog->GetItems().back(), _dialog->GetBalloonDoneButton(UpgradeDialog::kMaxBalloon))
        << "drawn above every other item";
}

TEST_F(SkillsFixture, AShortPriceListLeavesTheMissingLevelUnpurchasable)
{
    // Two prices cover the steps from levels 0 and 1 only. At level 2 there is no entry, so the
    // price reads "-" while the level still reads "2 of 5" and not "Max".
    _layout->priceEntries[4].prices = {5, 8};
    _script->counters.zovorBoardLevel = 2;
    _script->counters.numJewels = 999;
    Open();
    EXPECT_EQ(_dialog->GetPriceText(5)->GetText(), "-");
    EXPECT_EQ(_dialog->GetLevelText(5)->GetText(), "2 of 5");
    Buy(5);
    EXPECT_EQ(_script->counters.zovorBoardLevel, 2);
    EXPECT_EQ(_script->counters.numJewels, 999);
    // A missing price is refused like a maximum level, even at 2 of 5. The 999 jewels rule out a
    // shortage as the cause.
    EXPECT_EQ(_dialog->ShownBalloon(), UpgradeDialog::kMaxBalloon);
}

TEST_F(SkillsFixture, ContinueEnterAndEscPostTheContinueMessageOnce)
{
    for (int way = 0; way < 3; ++way) {
        _owner->posted.clear();
        Open();
        if (way == 0)
            _dialog->DialogButtonClicked(14, UpgradeDialog::kContinueButton, 0);
        else if (way == 1)
            _dialog->EnterKeyPressed();
        else
            _dialog->EscKeyPressed();
        Run(600);
        // Comparing the whole list also checks the count: a second post while the dialog closes
        // would fail here.
        EXPECT_EQ(_owner->posted, (std::vector<std::string>{"927547 0"})) << way;
        if (_dialog->GetCast())
            _dialog->GetCast()->SafeDelete(_dialog);
        else
            delete _dialog;
        // Cleared so that TearDown() does not delete the same dialog again after the last round.
        _dialog = nullptr;
        Run(20);
    }
}

// In a game under way: what a purchase leaves is what the left panel shows
// once Continue is pressed.
class SkillsInAGame : public SkillsFixture {
protected:
    // Calls ControllerFixture::SetUp() and skips the direct base's, which would start the program
    // with other settings and stop at the menu. The layout and the owner are therefore created
    // here too, as the inherited TearDown() uses the owner unconditionally.
    void SetUp() override
    {
        ControllerFixture::SetUp();
        Start("fullscreen=0\nallowloadingthread=0\nvorn_hack=777\n");
        ASSERT_TRUE(PlayFromMenu());
        Run(500);
        _layout.reset(new CUConfigFile());
        _owner = new Match3Double(_script);
    }
};

TEST_F(SkillsInAGame, ContinueLeavesTheJewelsLeftOnTheLeftPanel)
{
    ASSERT_NE(_script->leftPanel->zovorText, nullptr) << "the game built its panel";
    _script->counters.numJewels = 100;
    _script->UpdateZovorTextPos();
    Open();
    Buy(4);
    // Taken from the layout's own price list: the fourth skill stands at level 0 here, so its
    // first price applies.
    const int left = 100 - Cost(4, 0);
    // Makes sure that the purchase went through before the panel is compared with its result.
    ASSERT_EQ(_script->counters.numJewels, left);
    _dialog->DialogButtonClicked(14, UpgradeDialog::kContinueButton, 0);
    Run(600);
    EXPECT_EQ(_script->leftPanel->zovorText->GetText(), std::to_string(left));
    EXPECT_EQ(_owner->posted, (std::vector<std::string>{"927547 0"}));
}

} // namespace
