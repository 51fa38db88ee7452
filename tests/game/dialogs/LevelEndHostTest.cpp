// The dialogs that close a match-3 level, over a recording board: what they
// read of the player's counters and what they write back. A write-back
// carries every counter, so each test checks that the ones the dialog does
// not own come back as they were, and that what the board changed while the
// dialog worked (the score the tally adds) is not undone by a stale copy.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "dialogs/CUConfigFile.h"
#include "dialogs/LevelCompleteDialog.h"
#include "dialogs/LevelEndHost.h"
#include "dialogs/UpgradeDialog.h"
#include "game/dialogs/GameDialogTestSupport.h"

namespace {

using dialogtest::Log;

// The board: its counters, a panel whose sum also counts the level's share,
// and a log of every call that changes something.
class RecordingBoard : public LevelEndHost {
public:
    explicit RecordingBoard(Cast* scene) : _scene(scene) {}
    Cast* GetLevelEndCast() override { return _scene; }
    PlayerCounters GetLevelEndCounters() override { return counters; }
    void SetLevelEndCounters(const PlayerCounters& written) override
    {
        counters = written;
        log.push_back("counters");
    }
    void AddScore(int points) override
    {
        counters.score += points;
        counters.levelScore += points;
        log.push_back("add " + std::to_string(points));
    }
    void RedrawScoreText() override { log.push_back("score text"); }
    void RedrawJewelText() override { log.push_back("jewel text"); }
    void MarkToolTipDone(int number) override { log.push_back("tool-tip " + std::to_string(number)); }
    int GetPlayVariant() override { return variant; }
    int GetClockRemainingMs() override { return msLeft; }
    void ButtonClicked(int id, int how) override
    {
        log.push_back("button " + std::to_string(id) + " " + std::to_string(how));
    }

    PlayerCounters counters;
    int variant = 0;
    int msLeft = 0;
    Log log;

private:
    Cast* _scene;
};

// Counters the level-end dialogs never touch, set to values no rule makes.
void MarkUntouched(PlayerCounters& c)
{
    c.numCoins = 2;
    c.intuitionMax = 10;
    c.journalStudyMax = 10;
    c.zovorSenseMax = 1;
    c.preparationMax = 5;
    c.zovorBoardMax = 5;
}

void ExpectUntouched(const PlayerCounters& c)
{
    EXPECT_EQ(c.numCoins, 2);
    EXPECT_EQ(c.intuitionMax, 10);
    EXPECT_EQ(c.zovorBoardMax, 5);
}

class LevelEndFixture : public gamedialogtest::GameDialogTest {
protected:
    void SetUp() override
    {
        GameDialogTest::SetUp();
        _board.reset(new RecordingBoard(Scene()));
        MarkUntouched(_board->counters);
    }
    void TearDown() override
    {
        DeleteDialogs();
        _board.reset();
        _layout.reset();
        GameDialogTest::TearDown();
    }
    std::unique_ptr<RecordingBoard> _board;
    std::unique_ptr<CUConfigFile> _layout;
};

TEST_F(LevelEndFixture, TheTallyWritesTheSettledLevelBackOnceAfterTheScoreMoved)
{
    PlayerCounters& c = _board->counters;
    c.score = 1250;
    c.levelScore = 250;
    c.levelSuccessfulClicks = 2;
    c.levelClicks = 3;
    c.numSpecials = 3;
    c.levelNumJewels = 12;
    c.numJewels = 40;
    c.intuitionLevel = 4;
    _board->msLeft = (9 * 60 + 5) * 1000;
    _layout.reset(new CUConfigFile("cfg/levelCompleteDialog.cfg"));
    LevelCompleteDialog* tally =
        Keep(new LevelCompleteDialog(_layout.get(), _board.get(), 14, _layout->skin, nullptr, 11));

    // Bonuses 50 (accuracy), 225 (nine minutes) and 750 (three hint coins).
    EXPECT_EQ(tally->GetTotalPoints(), 250 + 50 + 225 + 750);
    EXPECT_EQ(_board->log, Log({"add 1025", "score text", "counters"}));
    EXPECT_EQ(c.score, 1250 + 1025);
    EXPECT_EQ(c.lastLevelScore, c.score) << "the score as the add left it";
    EXPECT_EQ(c.levelScore, 0);
    EXPECT_EQ(c.levelClicks, 0);
    EXPECT_EQ(c.levelSuccessfulClicks, 0);
    EXPECT_EQ(c.levelNumJewels, 0);
    EXPECT_EQ(c.numSpecials, 0);
    EXPECT_EQ(c.numJewels, 40);
    EXPECT_EQ(c.intuitionLevel, 4);
    ExpectUntouched(c);

    tally->DialogButtonClicked(14, LevelCompleteDialog::kContinueButton, 0);
    EXPECT_EQ(_board->log.back(), "button 927547 0");
}

TEST_F(LevelEndFixture, APurchaseWritesTheJewelsAndTheOneLevelARefusalWritesNothing)
{
    _layout.reset(new CUConfigFile("cfg/upgradeDialog.cfg"));
    PlayerCounters& c = _board->counters;
    c.numJewels = 100;
    c.intuitionLevel = 2;
    c.journalStudyLevel = 1;
    c.zovorSenseLevel = 0;
    c.preparationLevel = 0;
    c.zovorBoardLevel = 0;
    c.score = 777;
    const int price = _layout->priceEntries[3].prices.at(0);
    ASSERT_LE(price, 100);
    UpgradeDialog* skills =
        Keep(new UpgradeDialog(_layout.get(), _board.get(), 14, _layout->skin, nullptr, 11));
    EXPECT_EQ(skills->GetShownJewels(), 100);

    _board->log.clear();
    skills->DialogButtonClicked(14, UpgradeDialog::kFirstBuyButton + 3, 0); // Preparation
    EXPECT_EQ(_board->log, Log({"counters", "jewel text"}));
    EXPECT_EQ(c.numJewels, 100 - price);
    EXPECT_EQ(c.preparationLevel, 1);
    EXPECT_EQ(c.intuitionLevel, 2);
    EXPECT_EQ(c.journalStudyLevel, 1);
    EXPECT_EQ(c.zovorSenseLevel, 0);
    EXPECT_EQ(c.zovorBoardLevel, 0);
    EXPECT_EQ(c.score, 777);
    ExpectUntouched(c);

    // Short of jewels: the balloon stands for first-time tip 12, and no
    // counter is written.
    c.numJewels = 0;
    _board->log.clear();
    skills->DialogButtonClicked(14, UpgradeDialog::kFirstBuyButton, 0);
    EXPECT_EQ(skills->ShownBalloon(), UpgradeDialog::kJewelBalloon);
    EXPECT_EQ(_board->log, Log({"jewel text", "tool-tip 12"}));
    EXPECT_EQ(c.intuitionLevel, 2);

    _board->log.clear();
    skills->DialogButtonClicked(14, UpgradeDialog::kContinueButton, 0);
    EXPECT_EQ(_board->log, Log({"button 927547 0", "jewel text"}));
}

} // namespace
