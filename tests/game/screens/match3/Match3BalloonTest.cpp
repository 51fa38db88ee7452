// The match-3 board's first-time balloons in the running game, headless on
// the driven clock: balloon 19 after the intro over the first buried square,
// the clock standing still while it is up, its check box, the press that
// closes it, the once-per-player rule, the switch, the placement rules and
// the first continue that settles every balloon.

#include <gtest/gtest.h>

#include <SDL.h>

#include <string>

#include "TestSupport.h"
#include "game/controller/ControllerTestSupport.h"
#include "screens/match3/CMatch3.h"
#include "screens/match3/MCheckBoxClass.h"
#include "screens/match3/Match3Level.h"
#include "screens/match3/Match3Play.h"
#include "sprites/CastMember.h"
#include "sprites/CastMemberButton.h"
#include "sprites/CastMemberImage.h"
#include "state/CDKGameStateData.h"

using controllertest::ControllerFixture;

namespace {

constexpr int kSlot19 = 19 - CMatch3::kFirstBalloon;

class Match3BalloonTest : public ControllerFixture {
protected:
    void Snapshot(const std::string& name)
    {
        if (SDL_Surface* screen = SDL_GetVideoSurface())
            SDL_SaveBMP(screen, (testsupport::OutputDir() + "/match3_balloon_" + name + ".bmp").c_str());
    }
    // A fresh Mini2 board (buried squares on its bottom row, the first at
    // column 1) after its intro.
    CMatch3* Board()
    {
        Start("fullscreen=0\nallowloadingthread=1\n");
        if (!PlayFromMenu())
            return nullptr;
        _script->SwitchToZelmoraScreen("Mini2", true, false);
        for (int t = 0; t < 5000 && _script->CurrentScreen != TheScript::kMatch3Screen; t += 10)
            Run(10);
        CMatch3* screen = _script->match3Screen;
        for (int t = 0;
             screen && t < 20000 &&
             (screen->board.freshFillPending || screen->board.introPending || !screen->board.allJewelsLanded);
             t += 10)
            Run(10);
        return screen;
    }
    bool Done(int n) { return _script->toolTips.done[n - 1]; }
    bool Completed(int n) { return _script->toolTips.completed[n - 1]; }
};

TEST_F(Match3BalloonTest, BalloonNineteenPointsAtTheFirstBuriedSquareAndHoldsTheClockUntilAPress)
{
    CMatch3* screen = Board();
    ASSERT_NE(screen, nullptr);
    Run(200); // the fade-in
    CastMemberImage* balloon = screen->toolTipBalloons[kSlot19];
    ASSERT_NE(balloon, nullptr) << "offered when the intro ended";
    Snapshot("19");
    const Match3Square* buried = SquareAt(screen->board.squareGrid, 6, 1);
    ASSERT_TRUE(buried->isBuried);
    EXPECT_EQ(balloon->GetX(), buried->x + kTileSize / 2 - 57);
    EXPECT_EQ(balloon->GetY(), buried->y + kTileSize / 2 - 163);
    EXPECT_TRUE(balloon->IsVisible());
    EXPECT_TRUE(Done(19));
    EXPECT_FALSE(Completed(19));
    EXPECT_FALSE(screen->noToolTipsActive());
    EXPECT_FALSE(screen->IsAToolTipVisible());
    EXPECT_FALSE(_script->NoToolTipsUp());
    MCheckBoxClass* box = screen->toolTipCheckBoxes[kSlot19];
    CastMemberButton* done = screen->toolTipDoneButtons[kSlot19];
    ASSERT_NE(box, nullptr);
    ASSERT_NE(done, nullptr);
    EXPECT_EQ(box->GetX(), balloon->GetX() + 87);
    EXPECT_EQ(box->GetY(), balloon->GetY() + 91);
    EXPECT_EQ(done->GetX(), balloon->GetX() + 185);
    EXPECT_EQ(done->GetY(), balloon->GetY() + 89);

    // The clock stands still while it is up.
    const int before = screen->GetClockRemainingMs();
    Run(3000);
    EXPECT_EQ(screen->GetClockRemainingMs(), before);

    // A press on the check box only flips the switch.
    EXPECT_FALSE(screen->BalloonToDismiss(box->GetX() + 2, box->GetY() + 2));
    screen->MouseDown(box->GetX() + 2, box->GetY() + 2, 1);
    box->MouseUp(box->GetX() + 2, box->GetY() + 2, 1);
    EXPECT_FALSE(_script->toolTips.On());
    EXPECT_TRUE(balloon->IsVisible());
    box->MouseUp(box->GetX() + 2, box->GetY() + 2, 1);
    EXPECT_TRUE(_script->toolTips.On());

    // A press anywhere else closes it; the board and the clock go on.
    screen->MouseDown(700, 560, 1);
    EXPECT_FALSE(balloon->IsVisible());
    EXPECT_FALSE(box->IsVisible());
    EXPECT_FALSE(done->IsVisible());
    EXPECT_TRUE(Completed(19));
    EXPECT_TRUE(screen->noToolTipsActive());
    EXPECT_TRUE(screen->IsAToolTipVisible());
    EXPECT_TRUE(_script->NoToolTipsUp());
    Run(2000);
    EXPECT_LT(screen->GetClockRemainingMs(), before);

    // Once per player.
    screen->OfferBalloon(19, buried->x, buried->y);
    EXPECT_EQ(screen->toolTipBalloons[kSlot19], balloon);
    EXPECT_FALSE(balloon->IsVisible());
}

TEST_F(Match3BalloonTest, OffersWaitForTheSwitchTheFlagsAndTheScreenEdges)
{
    CMatch3* screen = Board();
    ASSERT_NE(screen, nullptr);
    screen->KillToolTips();
    const Match3Square* s = SquareAt(screen->board.squareGrid, 5, 3);

    _script->toolTips.SetOn(false);
    screen->OfferBalloon(13, s->x, s->y);
    EXPECT_EQ(screen->toolTipBalloons[0], nullptr) << "switched off";
    _script->toolTips.SetOn(true);

    _script->toolTips.done[22 - 1] = true; // seen on a search screen
    screen->OfferBalloon(22, s->x, s->y);
    EXPECT_EQ(screen->toolTipBalloons[9], nullptr) << "22 is one balloon across the screens";
    _script->toolTips.done[22 - 1] = false;
    screen->OfferBalloon(22, s->x, s->y);
    ASSERT_NE(screen->toolTipBalloons[9], nullptr);
    EXPECT_EQ(screen->toolTipBalloons[9]->GetX(), 67) << "over the panel, wherever the coin was";
    EXPECT_EQ(screen->toolTipBalloons[9]->GetY(), 94);
    // The searches' picture: its box and button where that picture has them.
    EXPECT_EQ(screen->toolTipCheckBoxes[9]->GetX(), 67 + 134);
    EXPECT_EQ(screen->toolTipDoneButtons[9]->GetX(), 67 + 221);
    EXPECT_EQ(screen->toolTipDoneButtons[9]->GetY(), 94 + 91);

    // While one is up no other comes.
    screen->OfferBalloon(13, s->x, s->y);
    EXPECT_EQ(screen->toolTipBalloons[0], nullptr);
    // Its done button closes it (the board refills first).
    screen->ButtonClicked(kBalloonDoneId, 1);
    EXPECT_FALSE(screen->toolTipBalloons[9]->IsVisible());
    EXPECT_TRUE(Completed(22));
    screen->KillToolTips();

    // Balloon 14 is skipped where it would leave the screen.
    struct Case {
        int x, y;
        bool shown;
    };
    const Case cases[] = {{780, 300, false}, {300, 150, false}, {300, 160, true}};
    for (const Case& c : cases) {
        _script->toolTips.done[14 - 1] = false;
        screen->OfferBalloon(14, c.x, c.y);
        EXPECT_EQ(screen->toolTipBalloons[1] != nullptr, c.shown) << c.x << "," << c.y;
        screen->KillToolTips();
    }

    // Nothing during the intro.
    screen->board.introPending = true;
    screen->OfferBalloon(13, s->x, s->y);
    EXPECT_EQ(screen->toolTipBalloons[0], nullptr);
    screen->board.introPending = false;

    // The numbers no rule of the board offers have their pictures too.
    for (int n : {15, 20, 21}) {
        screen->KillToolTips();
        screen->OfferBalloon(n, s->x, s->y);
        CastMemberImage* balloon = screen->toolTipBalloons[n - CMatch3::kFirstBalloon];
        ASSERT_NE(balloon, nullptr) << n;
        EXPECT_GT(balloon->GetW(), 0) << n;
    }
}

TEST_F(Match3BalloonTest, TheFirstContinueTakesTheBalloonsAwayAndSettlesTheirFlags)
{
    CMatch3* screen = Board();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(Done(19));
    const Match3Square* s = SquareAt(screen->board.squareGrid, 5, 3);
    Run(200); // the tip fades in: a press of the moment it came does not close it
    screen->MouseDown(700, 560, 1);
    _script->toolTips.completed[19 - 1] = false; // shown, not dealt with
    screen->OfferBalloon(17, s->x, s->y);
    ASSERT_NE(screen->toolTipBalloons[4], nullptr);
    // The level is won.
    screen->board.continuePresses = 0;
    screen->board.isBoardLocked = true;
    screen->ButtonClicked(kContinueId, 0);
    for (int k = 0; k < CMatch3::kBalloonSlots; ++k) {
        EXPECT_EQ(screen->toolTipBalloons[k], nullptr) << k;
        EXPECT_EQ(screen->toolTipCheckBoxes[k], nullptr) << k;
        EXPECT_EQ(screen->toolTipDoneButtons[k], nullptr) << k;
        EXPECT_FALSE(screen->toolTipShowing[k]) << k;
        EXPECT_EQ(Completed(13 + k), Done(13 + k)) << 13 + k;
    }
    EXPECT_TRUE(Completed(17));
    EXPECT_TRUE(Completed(19));
    EXPECT_FALSE(Completed(13));
}

} // namespace
