// The match-3 board's hint slots, Skip and level tally, played by hand in
// the running game: the gold wand takes a lit slot and gives it back; the
// Skip question lets the clock run while it is asked, and once confirmed
// the hint slots go dark with the hint count and the clock stops; the tally
// stands the clock still and its rows add up to the score, also after the
// level was left for the menu and resumed on its board.

#include "Match3HandFixture.h"

#include <string>

#include "dialogs/CastMemberDialog.h"
#include "dialogs/DialogItem.h"
#include "dialogs/LevelCompleteDialog.h"
#include "dialogs/YesNoDialog.h"
#include "foundation/Debug.h"
#include "foundation/StringUtils.h"
#include "hud/CLeftPanel.h"
#include "screens/match3/Match3Records.h"
#include "sprites/CastMemberButton.h"
#include "PushedInput.h"

namespace {

using match3hand::Match3HandFixture;

class Match3SkipTallyTest : public Match3HandFixture {
protected:
    void Snapshot(const std::string& name)
    {
        if (SDL_Surface* screen = SDL_GetVideoSurface())
            SDL_SaveBMP(screen, (testsupport::OutputDir() + "/match3_skip_" + name + ".bmp").c_str());
    }
    // The hint slots the panel shows lit: visible and enabled.
    int LitSlots()
    {
        int lit = 0;
        for (CastMemberButton* slot : _script->GetLeftPanel()->hintSlots)
            lit += slot && slot->IsVisible() && slot->GetEnabled() ? 1 : 0;
        return lit;
    }
    CastMemberButton* FirstLitSlot()
    {
        for (CastMemberButton* slot : _script->GetLeftPanel()->hintSlots)
            if (slot && slot->IsVisible() && slot->GetEnabled())
                return slot;
        return nullptr;
    }
    // A click on the dialog's button of that item id.
    bool ClickItem(CastMemberDialog* dialog, int id)
    {
        if (!dialog)
            return false;
        for (DialogItem* item : dialog->GetButtons()) {
            if (item->GetID() != id)
                continue;
            int x = 0;
            int y = 0;
            testsupport::DialogItemToWindow(dialog, item, x, y);
            Click(x, y);
            return true;
        }
        return false;
    }
    // The points of a line rolled into the score.
    void EarnPoints(CMatch3* screen)
    {
        ASSERT_TRUE(MakeLine(screen));
        ASSERT_TRUE(PlayUntil([&] { return Settled(screen) && _script->pendingScore == 0; }, kSettleMs));
        ASSERT_GT(_script->levelScore, 0);
    }
    // Skip, Yes, and the end sequence into the level tally, counted up to
    // its last row.
    LevelCompleteDialog* SkipToTheTally(CMatch3* screen)
    {
        if (!ClickSprite(screen->skipButton))
            return nullptr;
        Play(700);
        if (!ClickItem(screen->skipDialog, YesNoDialog::kYesButton))
            return nullptr;
        LevelCompleteDialog* tally = nullptr;
        PlayUntil(
            [&] {
                tally = dynamic_cast<LevelCompleteDialog*>(screen->levelCompleteDialog);
                return tally != nullptr;
            },
            15000, 50);
        return tally;
    }
    static std::string Row(LevelCompleteDialog* tally, int row)
    {
        return tally->GetValueItem(row)->GetText();
    }
};

TEST_F(Match3SkipTallyTest, TheWandAndAConfirmedSkipRedrawTheHintSlotsAndOnlyTheConfirmedSkipStopsTheClock)
{
    CMatch3* screen = EnterBoard(1, false);
    ASSERT_NE(screen, nullptr);
    _script->RefreshHintCoins(2);
    Play(100);
    ASSERT_EQ(LitSlots(), 2);

    // The gold wand takes a lit slot; a second press gives it back.
    ASSERT_TRUE(ClickSprite(FirstLitSlot()));
    EXPECT_TRUE(screen->board.isGoldWandArmed);
    EXPECT_EQ(LitSlots(), 1);
    EXPECT_EQ(_script->numSpecials, 1);
    ASSERT_TRUE(ClickSprite(FirstLitSlot()));
    EXPECT_FALSE(screen->board.isGoldWandArmed);
    EXPECT_EQ(LitSlots(), 2);
    EXPECT_EQ(_script->numSpecials, 2);

    // The question is asked while the clock runs.
    ASSERT_TRUE(ClickSprite(screen->skipButton));
    Play(700);
    ASSERT_NE(screen->skipDialog, nullptr);
    Snapshot("question");
    const int asked = screen->GetClockRemainingMs();
    Play(2000);
    EXPECT_LE(screen->GetClockRemainingMs(), asked - 1900) << "the clock runs under the question";
    EXPECT_EQ(LitSlots(), 2);

    // Yes costs every hint: the slots go dark at once and stay dark, and the
    // clock stops.
    ASSERT_TRUE(ClickItem(screen->skipDialog, YesNoDialog::kYesButton));
    EXPECT_EQ(_script->numSpecials, 0);
    EXPECT_EQ(LitSlots(), 0);
    EXPECT_TRUE(_script->skippedMiniGame);
    const int skipped = screen->GetClockRemainingMs();
    Play(2000);
    Snapshot("skipped");
    EXPECT_EQ(LitSlots(), 0);
    EXPECT_EQ(screen->GetClockRemainingMs(), skipped);
}

// A board won while its skip question is open fades the question out of its
// scene; leaving the game then must still delete it.
TEST_F(Match3SkipTallyTest, ASkipQuestionFadedOutByAWonBoardGoesWithTheBoard)
{
    CMatch3* screen = EnterBoard(1, false);
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(ClickSprite(screen->skipButton));
    Play(700);
    ASSERT_NE(screen->skipDialog, nullptr);
    const int question = screen->skipDialog->GetTrackingId();
    screen->StartBoardWon();
    Play(1500);
    ASSERT_FALSE(Debug::GetTrackedName(question).empty());
    screen->DeleteObjects();
    EXPECT_EQ(screen->skipDialog, nullptr);
    EXPECT_TRUE(Debug::GetTrackedName(question).empty()) << "the question is left behind";
}

TEST_F(Match3SkipTallyTest, ALineOfCoinsReachesThePanelAndTheThirdCoinLightsASlot)
{
    CMatch3* screen = EnterBoard(1, false);
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(PlayUntil([&] { return Settled(screen) && screen->board.acceptsMoves; }, kSettleMs));
    // Two coins held; a row of coin, coin, jewel, coin waits for its swap.
    _script->numCoins = 2;
    _script->RefreshCoins();
    _script->RefreshHintCoins(0);
    LeaveNoMove(screen);
    for (int column : {0, 1, 3})
        PutJewel(screen, 3, column, kGoldCoinIndex);
    updateZovorGrid(screen->board, *screen);
    Play(100);
    ASSERT_EQ(LitSlots(), 0);

    ASSERT_TRUE(Swap(screen, {3, 2}, {3, 3}));
    ASSERT_TRUE(PlayUntil([&] { return _script->numCoins != 2; }, 3000)) << "the coin reaches the panel";
    EXPECT_EQ(_script->numCoins, 0) << "three coins make a hint coin";
    EXPECT_EQ(_script->numSpecials, 1);
    EXPECT_EQ(LitSlots(), 1) << "the hint coin lights its slot";
    Play(500);
    Snapshot("third_coin");
}

TEST_F(Match3SkipTallyTest, TheTallyOfASkippedBoardAddsUpWhileTheClockStandsStill)
{
    CMatch3* screen = EnterBoard(1, false);
    ASSERT_NE(screen, nullptr);
    EarnPoints(screen);
    const int points = _script->levelScore;
    const int score = _script->score;
    LevelCompleteDialog* tally = SkipToTheTally(screen);
    ASSERT_NE(tally, nullptr);
    const int clock = screen->GetClockRemainingMs();
    ASSERT_TRUE(PlayUntil([&] { return !tally->IsRolling(); }, 20000));
    Snapshot("tally");
    EXPECT_EQ(screen->GetClockRemainingMs(), clock) << "the clock stands while the tally is open";
    EXPECT_EQ(Row(tally, LevelCompleteDialog::kPointsEarned), StringUtils::FormatNum(points));
    EXPECT_EQ(Row(tally, LevelCompleteDialog::kAccuracyBonus), "0");
    EXPECT_EQ(Row(tally, LevelCompleteDialog::kTimeBonus), "0");
    EXPECT_EQ(Row(tally, LevelCompleteDialog::kSpecialsBonus), "0");
    EXPECT_EQ(Row(tally, LevelCompleteDialog::kTotalPoints), StringUtils::FormatNum(points));
    EXPECT_EQ(Row(tally, LevelCompleteDialog::kNewScore), StringUtils::FormatNum(score));
    EXPECT_EQ(_script->score, score);
    EXPECT_EQ(_script->lastLevelScore, score);
    EXPECT_EQ(_script->levelScore, 0);
}

TEST_F(Match3SkipTallyTest, AfterTheLevelWasLeftForTheMenuAndResumedTheTallyAddsUpToTheScore)
{
    CMatch3* screen = EnterBoard(1, false);
    ASSERT_NE(screen, nullptr);
    // The level began where the last one ended.
    const int started = 5000;
    _script->score += started;
    _script->lastLevelScore = started;
    EarnPoints(screen);
    const int points = _script->levelScore;

    // Menu, Main menu, Yes; then Play resumes the board.
    ASSERT_TRUE(ClickSprite(_script->GetLeftPanel()->menuButton));
    Play(800);
    ASSERT_TRUE(ClickItem(_script->GetGameCast()->GetDialog(), TheScript::kPauseMainMenu));
    Play(800);
    ASSERT_TRUE(ClickItem(_script->GetGameCast()->GetDialog(), 1));
    ASSERT_TRUE(RunUntil(AppScript::SHELL_MENU_NEWS));
    ASSERT_TRUE(PressPlay());
    ASSERT_TRUE(PlayUntil(
        [&] {
            screen = _script->CurrentScreen == TheScript::SCREEN_MATCH3 ? _script->match3Screen : nullptr;
            return screen && screen->GetState() == kStatePlay && Settled(screen);
        },
        20000, 50));
    EXPECT_EQ(_script->levelScore, points);
    EXPECT_EQ(_script->score, started + points);

    LevelCompleteDialog* tally = SkipToTheTally(screen);
    ASSERT_NE(tally, nullptr);
    ASSERT_TRUE(PlayUntil([&] { return !tally->IsRolling(); }, 20000));
    Snapshot("tally_resumed");
    EXPECT_EQ(Row(tally, LevelCompleteDialog::kPointsEarned), StringUtils::FormatNum(points));
    EXPECT_EQ(Row(tally, LevelCompleteDialog::kTotalPoints), StringUtils::FormatNum(tally->GetTotalPoints()));
    EXPECT_EQ(tally->GetTotalPoints(), points);
    EXPECT_EQ(Row(tally, LevelCompleteDialog::kNewScore), StringUtils::FormatNum(started + points));
    EXPECT_EQ(_script->score, started + points);
}

} // namespace
