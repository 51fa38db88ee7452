// The jewel board's four tutorial balloons in the running game: none while
// the switch is off; 08 over a border jewel after 20 running-clock ticks,
// then 09 over a jewel and 10 over a coin; what a balloon holds back; the
// done button and the check box.
#include "BoardScreenTestSupport.h"

#include "dialogs/EndMatchDialog.h"
#include "screens/board/ECheckBoxClass.h"
#include "sprites/CastMemberButton.h"

using namespace boardscreentest;

namespace {

class BalloonsTest : public BoardScreenTest {
protected:
    // Enters the level with the switch on and the clock running.
    ScreenDouble* Play(const std::string& level)
    {
        _script->toolTips.SetOn(true);
        ScreenDouble* screen = Enter(level);
        PressStart();
        return screen;
    }
    CastMemberImage* Balloon(int number) { return _screen->toolTipBalloons[number - 7]; }
    bool Up(int number) { return Balloon(number) && Balloon(number)->IsVisible(); }
    bool Done(int number) { return _script->toolTips.done[number - 1]; }
    bool Completed(int number) { return _script->toolTips.completed[number - 1]; }
    void PressDone() { _screen->ButtonClicked(CEarlyZovorBoardScreen::kDoneButtonId, 1); }
};

TEST_F(BalloonsTest, NoBalloonWhileTheSwitchIsOff)
{
    ScreenDouble* screen = Play("ScarabPlate");
    _script->toolTips.SetOn(false);
    Run(8000);
    for (int n = 7; n <= 10; ++n)
        EXPECT_EQ(Balloon(n), nullptr) << n;
    EXPECT_TRUE(screen->IsAToolTipVisible()) << "true means that none is up";
}

TEST_F(BalloonsTest, BalloonEightComesAfterTwentyRunningTicksOverABorderJewelWithRoom)
{
    _script->toolTips.SetOn(true);
    ScreenDouble* screen = Enter("SunGate");
    ASSERT_TRUE(screen->clockPaused);
    Run(3000);
    EXPECT_EQ(Balloon(8), nullptr) << "the checks wait for the clock";
    PressStart();
    Run(500);
    EXPECT_EQ(Balloon(8), nullptr);
    Run(150);
    ASSERT_TRUE(Up(8));
    Run(200);
    Snapshot("balloon08");
    EXPECT_TRUE(Done(8));
    EXPECT_FALSE(Completed(8));
    EXPECT_EQ(screen->Count("AU_POPUP"), 1);
    EXPECT_FALSE(screen->IsAToolTipVisible()) << "false while one is up: the clock stands still";

    // It points at the first border jewel whose centre leaves it room.
    int chosen = -1;
    const std::vector<inLayedZovor*>& jewels = Board().inLayedJewels;
    for (size_t k = 0; k < jewels.size(); ++k) {
        LaidZovor* j = jewels[k]->laidZovor;
        if (Pos(Balloon(8)) == std::make_pair(j->GetX() + j->GetW() / 2, j->GetY() + j->GetH() / 2)) {
            chosen = static_cast<int>(k);
            break;
        }
    }
    ASSERT_GE(chosen, 1) << "the top row leaves no room below the screen's top";
    EXPECT_LE(Balloon(8)->GetX() + Balloon(8)->GetW(), 800);
    ECheckBoxClass* box = screen->toolTipCheckBoxes[1];
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(Pos(box), std::make_pair(Balloon(8)->GetX() + 87, Balloon(8)->GetY() + 113))
        << "on the row under the words";
    ASSERT_NE(screen->toolTipDoneButtons[1], nullptr) << "08 has its done button too";

    // Skip and reset wait; the border jewels work, and the click completes it.
    screen->ButtonClicked(CEarlyZovorBoardScreen::kResetId, 1);
    screen->ButtonClicked(CEarlyZovorBoardScreen::kSkipId, 1);
    EXPECT_EQ(screen->skipDialog, nullptr);
    EXPECT_EQ(screen->Count("AU_DIALOG_SELECT"), 0);
    ClickInLaid(0);
    EXPECT_TRUE(Board().inLayedJewels[0]->on);
    EXPECT_FALSE(Up(8));
    EXPECT_FALSE(box->IsVisible());
    EXPECT_TRUE(Completed(8));
    EXPECT_TRUE(screen->IsAToolTipVisible());
}

TEST_F(BalloonsTest, TheDoneButtonLeadsFromEightToNineAndTheSkipWaitsUnderNine)
{
    ScreenDouble* screen = Play("ScarabPlate");
    Run(1200);
    ASSERT_TRUE(Up(8));
    PressDone();
    EXPECT_FALSE(Up(8));
    EXPECT_TRUE(Completed(8));
    Run(2000);
    EXPECT_FALSE(Up(9)) << "the checks passed it by while 08 was up";
    Run(1500);
    ASSERT_TRUE(Up(9)) << "the next cycle of checks comes about 3.2 s later";
    Run(200);
    Snapshot("balloon09");
    EXPECT_TRUE(Done(9));
    // Over the first idle jewel below the top of the board, its tail from
    // the right ending on the middle of the jewel's top edge.
    bool overAJewel = false;
    for (floatingZovor* j : Board().floatingJewels)
        overAJewel |=
            Pos(Balloon(9)) == std::make_pair(j->zovorButton->GetX() - 192, j->zovorButton->GetY() - 137);
    EXPECT_TRUE(overAJewel);
    CastMemberButton* done = screen->toolTipDoneButtons[2];
    ASSERT_NE(done, nullptr);
    EXPECT_EQ(Pos(done), std::make_pair(Balloon(9)->GetX() + 184, Balloon(9)->GetY() + 88));

    screen->ButtonClicked(CEarlyZovorBoardScreen::kSkipId, 1);
    ClickInLaid(0);
    EXPECT_EQ(screen->skipDialog, nullptr);
    EXPECT_FALSE(Board().inLayedJewels[0]->on) << "only balloon 08 lets the border jewels work";

    PressDone();
    EXPECT_FALSE(Up(9));
    EXPECT_FALSE(done->IsVisible());
    EXPECT_FALSE(screen->toolTipCheckBoxes[2]->IsVisible());
    EXPECT_TRUE(Completed(9));
    Run(8000);
    EXPECT_EQ(Balloon(10), nullptr) << "balloon 10 waits for a coin and a hot spot";
    PressDone();
    EXPECT_TRUE(screen->IsAToolTipVisible()) << "with none up the done button does nothing";
}

TEST_F(BalloonsTest, BalloonTenStandsOverTheCoinOnceNineIsDealtWith)
{
    _script->toolTips.done[7] = true; // the temple's border jewels would bring 08 first
    _script->toolTips.completed[7] = true;
    _script->toolTips.done[8] = true;
    _script->toolTips.completed[8] = true;
    ScreenDouble* screen = Play("TempleGate");
    Run(1200);
    ASSERT_TRUE(Up(10));
    Snapshot("balloon10");
    EXPECT_TRUE(Done(10));
    EXPECT_EQ(Balloon(8), nullptr) << "08 was dealt with before";
    CEJBButton* coin = Jewel(0);
    EXPECT_EQ(Pos(Balloon(10)),
              std::make_pair(coin->GetX() + coin->GetW() / 2 - 193, coin->GetY() + coin->GetH() / 2 - 163))
        << "its tail from the right ends on the coin's middle";
    EXPECT_EQ(Balloon(10)->GetAlpha(), 255) << "shown at once";
    EXPECT_TRUE(screen->toolTipDoneButtons[3]->IsVisible());
    PressDone();
    EXPECT_FALSE(Up(10));
    EXPECT_TRUE(Completed(10));
}

TEST_F(BalloonsTest, TheCheckBoxFlipsTheSwitchAndItsFrame)
{
    ScreenDouble* screen = Play("SunGate");
    Run(1300);
    ASSERT_TRUE(Up(8));
    ECheckBoxClass* box = screen->toolTipCheckBoxes[1];
    EXPECT_EQ(box->GetFrame(), 0);
    EXPECT_TRUE(box->MouseUp(box->GetX() + 2, box->GetY() + 2, 1));
    EXPECT_FALSE(_script->toolTips.On());
    EXPECT_EQ(box->GetFrame(), 1);
    box->MouseUp(box->GetX() + 2, box->GetY() + 2, 1);
    EXPECT_TRUE(_script->toolTips.On());
    EXPECT_EQ(box->GetFrame(), 0);

    screen->KillToolTips();
    Run(20);
    for (int n = 7; n <= 10; ++n)
        EXPECT_EQ(Balloon(n), nullptr) << n;
    EXPECT_EQ(screen->toolTipCheckBoxes[1], nullptr);
}

} // namespace
