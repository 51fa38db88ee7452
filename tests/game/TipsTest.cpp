// The first-time tips of the searches, the jewel board and the match-3
// boards, met in the running game the way a player meets them: each lies
// wholly inside the 800 by 600 picture, with its tick box and its done
// button, and closes the way its words say; the tick box reads "No more
// tips" on every screen, clear while the tips are on. Besides: a player's
// choice of tips stays that player's, a coin that drops off a match-3 board
// reaches the coin slots, a third coin with every hint slot lit is paid out
// as points, and Escape is the open dialog's key.

#include <gtest/gtest.h>

#include <SDL.h>

#include <functional>
#include <set>
#include <string>

#include "GameDriver.h"
#include "controller/TheScript.h"
#include "dialogs/CastMemberDialog.h"
#include "foundation/ConfigFilePlayers.h"
#include "game/screens/search/SearchByHandSupport.h"
#include "hud/CLeftPanel.h"
#include "scene/Cast.h"
#include "screens/board/CEJBBoard.h"
#include "screens/board/CEJBButton.h"
#include "screens/board/CEarlyZovorBoardScreen.h"
#include "screens/board/ECheckBoxClass.h"
#include "screens/board/LaidZovor.h"
#include "screens/board/SFXGCastMemberImage.h"
#include "screens/journal/CJournalScreen.h"
#include "screens/match3/CMButton.h"
#include "screens/match3/CMatch3.h"
#include "screens/match3/MCheckBoxClass.h"
#include "screens/match3/Match3Fill.h"
#include "screens/match3/Match3Level.h"
#include "screens/match3/Match3Moves.h"
#include "screens/scarab/AI_ScarabZL.h"
#include "screens/search/CSearchScreen.h"
#include "screens/search/CSearchScreenItem.h"
#include "screens/search/CSearchScreenProp.h"
#include "screens/search/SCheckBoxClass.h"
#include "shell/AppScript.h"
#include "sprites/CastMemberButton.h"

using testsupport::GameDriver;

namespace {

// The sprite lies wholly inside the window (a hosted scene's sprite where
// its host puts it).
::testing::AssertionResult InWindow(CastMember* sprite, const char* what)
{
    if (!sprite)
        return ::testing::AssertionFailure() << what << " is missing";
    int x = sprite->GetX();
    int y = sprite->GetY();
    GameDriver::ToWindow(sprite, x, y);
    if (x < 0 || y < 0 || x + sprite->GetW() > 800 || y + sprite->GetH() > 600)
        return ::testing::AssertionFailure() << what << " at " << x << "," << y << " (" << sprite->GetW()
                                             << "x" << sprite->GetH() << ") reaches out of the window";
    if (!sprite->IsVisible())
        return ::testing::AssertionFailure() << what << " is hidden";
    return ::testing::AssertionSuccess();
}

// A tip as the player sees it: its picture, its box and its button inside
// the window, the box clear while the tips are on ("No more tips").
void ExpectTip(int number, CastMember* balloon, CastMemberImage* box, CastMember* done, bool tipsOn)
{
    SCOPED_TRACE("tip " + std::to_string(number));
    EXPECT_TRUE(InWindow(balloon, "the balloon"));
    EXPECT_TRUE(InWindow(box, "its tick box"));
    EXPECT_TRUE(InWindow(done, "its done button"));
    ASSERT_TRUE(tipsOn);
    if (box) {
        EXPECT_EQ(box->GetFrame(), 0) << "the box reads \"No more tips\": clear while they are on";
    }
}

// ---------------------------------------------------------------- searches

class SearchTips : public searchbyhand::SearchByHand {
protected:
    CSearchScreen::Balloon& Tip(int number) { return Search()->BalloonOf(number); }
    bool Up(int number) { return Tip(number).image && Tip(number).image->IsVisible(); }
    void Expect(int number)
    {
        ExpectTip(number, Tip(number).image, Tip(number).box, Tip(number).done, _script->toolTips.On());
    }
    // The tip comes within maxMs of play, and settles.
    bool Comes(int number, Uint32 maxMs)
    {
        const bool up = RunUntil([&] { return Up(number); }, maxMs);
        Run(300);
        return up;
    }
    void PressDone(int number)
    {
        ASSERT_TRUE(ClickMember(Tip(number).done));
        Run(300);
        EXPECT_FALSE(Up(number)) << "Done closes tip " << number;
    }
    // A point of the scene where only scenery answers a click.
    bool SceneryPoint(int& x, int& y)
    {
        Cast* scene = Search()->GetScreenCast();
        for (int py = 40; py < 580; py += 17)
            for (int px = 180; px < 780; px += 17) {
                CastMember* front = FrontAt(scene, px, py);
                if (front && dynamic_cast<CSearchScreenProp*>(front) && !Search()->OnToolTip(px, py)) {
                    x = px;
                    y = py;
                    ToWindow(front, x, y);
                    return true;
                }
            }
        return false;
    }
    void HoldCoins(int coins, bool slotFree)
    {
        _script->counters.numCoins = coins;
        _script->RefreshCoins();
        _script->RefreshHintCoins(slotFree ? _script->counters.intuitionLevel - 1
                                           : _script->counters.intuitionLevel);
    }
};

TEST_F(SearchTips, EveryTipLiesInTheWindowAndClosesAsItsWordsSay)
{
    EnterCamp(true);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(_script->toolTips.On()) << "a new player starts with the tips on";
    CSearchScreen* screen = Search();

    // 03, "Find the items on the list. Click this one to take it, or Done
    // before the others": another item waits, this one is taken.
    ASSERT_TRUE(Comes(3, 40000));
    Expect(3);
    const std::string pointed = Tip(3).target;
    CSearchScreenItem* other = nullptr;
    int x = 0;
    int y = 0;
    for (CSearchScreenItem* item : screen->clueItems)
        if (!other && item->GetITEMID() != pointed && FreePoint(item, x, y, true) && !screen->OnToolTip(x, y))
            other = item;
    ASSERT_NE(other, nullptr);
    const std::string otherId = other->GetITEMID();
    ASSERT_TRUE(ClickMember(other, true));
    Run(1500);
    EXPECT_NE(screen->MyLookupItemForId(otherId), nullptr) << "the others wait";
    EXPECT_TRUE(Take(pointed)) << "the item the tip points at is taken";
    EXPECT_FALSE(Up(3));

    // 05, a jewel: its Done.
    ASSERT_TRUE(Comes(5, 20000));
    Expect(5);
    PressDone(5);

    // 06, a coin: taken where the tip points. With two coins held and a
    // free hint slot its landing brings 23, "Three coins make a hint!".
    ASSERT_TRUE(Comes(6, 20000));
    Expect(6);
    HoldCoins(2, true);
    const int hints = _script->counters.numSpecials;
    const std::string coin = Tip(6).target;
    EXPECT_TRUE(Take(coin));
    EXPECT_FALSE(Up(6));
    ASSERT_TRUE(Comes(23, 2000));
    Expect(23);
    EXPECT_EQ(_script->counters.numSpecials, hints + 1);
    PressDone(23);

    // 24, the hint slots: its Done.
    ASSERT_TRUE(Comes(24, 20000));
    Expect(24);
    PressDone(24);

    // 04 after the third wrong click: its Done.
    for (int miss = 0; miss < 3; ++miss) {
        ASSERT_TRUE(SceneryPoint(x, y));
        Click(x, y);
        Run(300);
    }
    ASSERT_TRUE(Comes(4, 1000));
    Expect(4);
    PressDone(4);
}

// A third coin while every hint slot is lit: no hint, the three coins are
// paid out as points (250, and the search's 100 for each landing reward),
// and the first time tip 22 says so.
TEST_F(SearchTips, AThirdCoinWithEveryHintSlotLitIsPaidOutAsPoints)
{
    EnterCamp(true);
    ASSERT_FALSE(HasFatalFailure());
    CSearchScreen* screen = Search();
    // The lessons before it were met.
    for (int n : {3, 4, 5, 6, 24}) {
        _script->toolTips.SetDone(n, true);
        _script->toolTips.SetCompleted(n, true);
    }
    for (const int round : {1, 2}) {
        SCOPED_TRACE("coin " + std::to_string(round));
        ASSERT_FALSE(screen->coins.empty());
        const std::string coin = screen->coins.front()->GetITEMID();
        _script->counters.numCoins = 2;
        _script->RefreshCoins();
        _script->RefreshHintCoins(_script->counters.intuitionLevel);
        const int hints = _script->counters.numSpecials;
        const int score = _script->counters.score;
        ASSERT_TRUE(Take(coin));
        if (round == 1) {
            ASSERT_TRUE(RunUntil([&] { return !screen->NoToolTipsActive(); }, 1000));
            Run(300);
            CSearchScreen::Balloon& tip = screen->BalloonOf(22);
            ExpectTip(22, tip.image, tip.box, tip.done, _script->toolTips.On());
            ASSERT_TRUE(ClickMember(tip.done));
        }
        // The row of coins fades, then the points fly to the score.
        Run(5000);
        ASSERT_TRUE(RunUntil(
            [&] { return _script->leftPanel->RewardList().empty() && _script->counters.pendingScore == 0; },
            10000));
        EXPECT_EQ(_script->counters.numSpecials, hints) << "no hint slot was free";
        EXPECT_EQ(_script->counters.numCoins, 0) << "the three coins are spent";
        EXPECT_EQ(_script->counters.score - score, 100 + 250 + 3 * 100)
            << "the coin's reward and the three paid out";
        EXPECT_TRUE(screen->NoToolTipsActive()) << "tip 22 comes once";
    }
}

// ---------------------------------------------------------------- a game

class GameTips : public ::testing::Test {
protected:
    TheScript* Script() { return _driver.Script(); }
    // Into a new game as a fresh player, from the menu, past the intro.
    void StartGame(const std::string& player)
    {
        ASSERT_TRUE(_driver.Launch());
        ASSERT_TRUE(_driver.StartNewGame(player));
        _driver.Click(400, 300);
        ASSERT_TRUE(_driver.RunUntil([&] { return Script()->CurrentScreen == TheScript::kJournalScreen; }));
        ASSERT_TRUE(Script()->toolTips.On()) << "a new player starts with the tips on";
    }
    // The jewel board of the level, its intro answered with Enter.
    CEarlyZovorBoardScreen* EnterBoard(const std::string& level)
    {
        Script()->SwitchToEarlyZovorBoardScreen(level, 2, true, false);
        _driver.Run(1500);
        _driver.Key(SDLK_RETURN, '\r');
        _driver.Run(500);
        return Script()->zovorBoardScreen;
    }
    // The match-3 board, played until its intro is over.
    CMatch3* EnterMatch3(const std::string& level)
    {
        Script()->SwitchToZelmoraScreen(level, true, false);
        if (!_driver.RunUntil([&] { return Script()->CurrentScreen == TheScript::kMatch3Screen; }))
            return nullptr;
        CMatch3* screen = Script()->match3Screen;
        if (!_driver.RunUntil(
                [&] {
                    return screen->board.allJewelsLanded && !screen->board.introPending &&
                           !screen->board.freshFillPending;
                },
                30000))
            return nullptr;
        return screen;
    }
    // A swap of the board's own move list, made with two clicks.
    bool MakeLine(CMatch3* screen)
    {
        const std::vector<Match3Position> moves = FindPossibleMatches(screen->board);
        if (moves.size() < 2)
            return false;
        for (size_t i = 0; i < 2; ++i) {
            Match3Square* s = SquareAt(screen->board.squareGrid, moves[i].row, moves[i].column);
            if (!s || !s->zovor || !_driver.ClickMember(s->zovor->sprite))
                return false;
            _driver.Run(100);
        }
        return true;
    }

    GameDriver _driver;
};

// The jewel board's four tips on the temple's board, in whatever order the
// board brings them: 08 "Click a border jewel" closes with a click on any
// border jewel, 07 with its Done, 09 "Drag a jewel onto the board" with a
// drag, 10 with its Done; and the coin goes where 10 says.
TEST_F(GameTips, EveryJewelBoardTipLiesInTheWindowAndClosesAsItsWordsSay)
{
    StartGame("Tess");
    ASSERT_FALSE(HasFatalFailure());
    CEarlyZovorBoardScreen* screen = EnterBoard("TempleGate");
    ASSERT_NE(screen, nullptr);
    CEJBBoard* board = screen->board;
    const auto up = [&](int n) {
        CastMemberImage* b = screen->toolTipBalloons[n - CEarlyZovorBoardScreen::kFirstBalloon];
        return b && b->IsVisible();
    };
    floatingZovor* coin = board->floatingJewels[0];
    floatingZovor* jewel = board->floatingJewels[1];
    ASSERT_EQ(coin->zovorButton->GetImageResourceKey(), "img_silverCoin");
    std::set<int> met;
    while (met.size() < 4) {
        int n = 0;
        ASSERT_TRUE(_driver.RunUntil(
            [&] {
                for (int k = 7; k <= 10 && !n; ++k)
                    if (up(k))
                        n = k;
                return n != 0;
            },
            30000))
            << met.size() << " tips met";
        _driver.Run(300);
        const int k = n - CEarlyZovorBoardScreen::kFirstBalloon;
        ExpectTip(n, screen->toolTipBalloons[k], screen->toolTipCheckBoxes[k], screen->toolTipDoneButtons[k],
                  Script()->toolTips.On());
        ASSERT_TRUE(met.insert(n).second) << "tip " << n << " comes once";
        if (n == 8) {
            // Not the jewel it points at: any border jewel does.
            LaidZovor* other = board->inLayedJewels.back()->laidZovor;
            ASSERT_TRUE(_driver.ClickMember(other));
            EXPECT_TRUE(board->inLayedJewels.back()->on) << "the jewel turns its beam on";
        } else if (n == 9) {
            ASSERT_TRUE(
                _driver.DragMember(jewel->zovorButton, board->zovorGrid->rows[2]->squares[2]->woodenTile));
        } else {
            ASSERT_TRUE(_driver.ClickMember(screen->toolTipDoneButtons[k]));
        }
        _driver.Run(300);
        EXPECT_FALSE(up(n)) << "tip " << n << " closes as its words say";
    }

    // "This coin belongs on the square pushed out of the board": dropped
    // on a plain square it blinks red and goes home; on the pushed-out
    // square it stays, and the square slides home.
    _driver.Run(1000);
    CEJBButton* sprite = coin->zovorButton;
    ASSERT_TRUE(_driver.DragMember(sprite, board->zovorGrid->rows[1]->squares[1]->woodenTile));
    EXPECT_TRUE(sprite->IsFlashing()) << "a refused drop blinks red";
    ASSERT_TRUE(_driver.RunUntil(
        [&] { return sprite->GetX() == coin->homeX && sprite->GetY() == coin->homeY; }, 3000))
        << "and the coin goes home";
    EXPECT_FALSE(coin->isSnapped);
    gSquare* pushed = nullptr;
    for (gSquareRow* row : board->zovorGrid->rows)
        for (gSquare* square : row->squares)
            if (square->isHotSpot)
                pushed = square;
    ASSERT_NE(pushed, nullptr);
    _driver.Run(500);
    ASSERT_TRUE(_driver.DragMember(sprite, pushed->woodenTile));
    _driver.Run(2000);
    EXPECT_TRUE(coin->isSnapped);
    EXPECT_TRUE(pushed->isOccupied);
}

// Every balloon of the match-3 boards, offered over every square of every
// story board, is either shown inside the window or not at all, and each is
// shown somewhere; one closes with its Done, another with a press elsewhere.
TEST_F(GameTips, EveryMatch3TipLiesInTheWindowAndClosesAsItsWordsSay)
{
    StartGame("Tess");
    ASSERT_FALSE(HasFatalFailure());
    for (const char* level : {"Mini1", "Mini2", "Mini3"}) {
        SCOPED_TRACE(level);
        CMatch3* screen = EnterMatch3(level);
        ASSERT_NE(screen, nullptr);
        const auto offer = [&](int n, int x, int y) {
            screen->KillToolTips();
            Script()->toolTips.done[n - 1] = false;
            screen->OfferBalloon(n, x, y);
            return screen->toolTipBalloons[n - CMatch3::kFirstBalloon];
        };
        const auto expect = [&](int n) {
            const int k = n - CMatch3::kFirstBalloon;
            ExpectTip(n, screen->toolTipBalloons[k], screen->toolTipCheckBoxes[k],
                      screen->toolTipDoneButtons[k], Script()->toolTips.On());
        };
        for (int n : {13, 14, 16, 17, 19}) {
            int shown = 0;
            for (Match3SquareRow* row : screen->board.squareGrid->rows)
                for (Match3Square* s : row->squares)
                    if (s->isEnabled && offer(n, s->x, s->y)) {
                        ++shown;
                        expect(n);
                    }
            EXPECT_GT(shown, 0) << "tip " << n << " is shown over some square";
        }
        for (int n : {18, 22}) {
            ASSERT_NE(offer(n, 0, 0), nullptr) << n;
            expect(n);
        }
        screen->KillToolTips();
    }

    // Closing, on the last board: its Done, and a press anywhere but on the
    // tick box.
    CMatch3* screen = Script()->match3Screen;
    const Match3Square* s = SquareAt(screen->board.squareGrid, 3, 3);
    for (const bool done : {true, false}) {
        Script()->toolTips.done[13 - 1] = false;
        screen->OfferBalloon(13, s->x, s->y);
        _driver.Run(300);
        ASSERT_FALSE(screen->noToolTipsActive());
        if (done)
            ASSERT_TRUE(_driver.ClickMember(screen->toolTipDoneButtons[0]));
        else
            _driver.Click(760, 300);
        _driver.Run(300);
        EXPECT_TRUE(screen->noToolTipsActive()) << (done ? "Done" : "a press elsewhere");
    }
}

// The box means one thing on every screen: ticked, the tips are off and
// the box shows its tick; unticked, they are on again.
TEST_F(GameTips, TheTickBoxTurnsTheTipsOffOnEveryScreen)
{
    StartGame("Tess");
    ASSERT_FALSE(HasFatalFailure());
    const auto tick = [&](CastMemberImage* box) {
        SCOPED_TRACE(box ? box->GetName() : "no box");
        ASSERT_NE(box, nullptr);
        ASSERT_TRUE(Script()->toolTips.On());
        ASSERT_EQ(box->GetFrame(), 0);
        ASSERT_TRUE(_driver.ClickMember(box));
        EXPECT_FALSE(Script()->toolTips.On());
        EXPECT_EQ(box->GetFrame(), 1) << "ticked: no more tips";
        ASSERT_TRUE(_driver.ClickMember(box));
        EXPECT_TRUE(Script()->toolTips.On());
        EXPECT_EQ(box->GetFrame(), 0);
    };

    CEarlyZovorBoardScreen* board = EnterBoard("SunGate");
    ASSERT_NE(board, nullptr);
    ASSERT_TRUE(_driver.RunUntil([&] { return !board->IsAToolTipVisible(); }, 10000));
    _driver.Run(300);
    tick(board->toolTipCheckBoxes[8 - CEarlyZovorBoardScreen::kFirstBalloon]);
    board->KillToolTips();

    CMatch3* match3 = EnterMatch3("Mini2");
    ASSERT_NE(match3, nullptr);
    ASSERT_FALSE(match3->noToolTipsActive()) << "the buried square's tip";
    _driver.Run(300);
    tick(match3->toolTipCheckBoxes[19 - CMatch3::kFirstBalloon]);
}

// One player's "No more tips" is not the next player's: a new player starts
// with the tips on, and the first player gets the choice back with the save.
TEST_F(GameTips, APlayersChoiceOfTipsStaysThatPlayers)
{
    StartGame("Tess");
    ASSERT_FALSE(HasFatalFailure());
    Script()->toolTips.SetOn(false); // Tess ticks a box
    Script()->gameState->SaveState();
    ConfigFilePlayers* players = Script()->GetPlayers();
    ASSERT_TRUE(players->AddPlayer("Rosa"));
    Script()->PlayAsDialogClosed(true, "Rosa");
    EXPECT_TRUE(Script()->toolTips.On()) << "Rosa's tips are on";
    Script()->PlayAsDialogClosed(true, "Tess");
    Script()->gameState->LoadState(Script()->GetPlayerSaveFile());
    EXPECT_FALSE(Script()->toolTips.On()) << "Tess's save keeps her choice";
    Script()->PlayAsDialogClosed(true, "Tess");
    EXPECT_FALSE(Script()->toolTips.On()) << "choosing the same player again changes nothing";
}

// A coin that reaches the bottom row drops off the board into the coin
// slots, as its tip says ("it drops into your purse").
TEST_F(GameTips, ACoinDroppingOffTheBoardReachesTheCoinSlots)
{
    StartGame("Tess");
    ASSERT_FALSE(HasFatalFailure());
    Script()->toolTips.SetOn(false);
    CMatch3* screen = EnterMatch3("Mini1");
    ASSERT_NE(screen, nullptr);
    Match3Board& b = screen->board;
    // A coin on the bottom row, away from the swap the move list offers.
    const std::vector<Match3Position> moves = FindPossibleMatches(b);
    ASSERT_GE(moves.size(), 2u);
    const int last = static_cast<int>(b.squareGrid->rows.size()) - 1;
    const int column = moves[0].column < 4 ? 7 : 0;
    Match3Square* s = SquareAt(b.squareGrid, last, column);
    RetireZovor(b, *screen, s);
    s->zovor = GetNewZovor(b, *screen, s, last, column, 9);
    s->hasZovor = true;
    s->zovor->isInPlace = s->zovor->isAssigned = s->zovor->isWaiting = true;
    const int coins = Script()->counters.numCoins;
    ASSERT_TRUE(MakeLine(screen));
    ASSERT_TRUE(_driver.RunUntil([&] { return !s->hasZovor || s->zovor->type != kGoldCoinType; }, 5000))
        << "the coin leaves the board";
    ASSERT_NE(screen->scarab->scarabState, SCARAB_FLY) << "at this seed the scarab stays parked";
    ASSERT_TRUE(_driver.RunUntil([&] { return b.effectSprites.empty(); }, 10000));
    EXPECT_EQ(Script()->counters.numCoins, coins + 1);
    int shown = 0;
    for (CastMemberImage* place : Script()->leftPanel->panelCoins)
        shown += place && place->IsVisible() ? 1 : 0;
    EXPECT_EQ(shown, coins + 1) << "the coin slots show it";
}

// Escape is the key of the dialog that is up: it closes the pause menu. The
// panel's menu button opens the menu; with no dialog up, Escape does nothing
// on the map.
TEST_F(GameTips, EscapeClosesThePauseMenuAndOpensNothing)
{
    StartGame("Tess");
    ASSERT_FALSE(HasFatalFailure());
    _driver.Run(1500);
    ASSERT_TRUE(_driver.ClickMember(
        GameDriver::FindById(Script()->journalScreen->GetScreenCast(), CJournalScreen::kCloseButtonId)));
    ASSERT_TRUE(_driver.RunUntil([&] { return Script()->CurrentScreen == TheScript::kMapScreen; }));
    _driver.Run(2000);
    _driver.Key(SDLK_ESCAPE, 27);
    _driver.Run(800);
    EXPECT_EQ(_driver.OpenDialog(), nullptr);
    EXPECT_EQ(Script()->CurrentScreen, TheScript::kMapScreen);
    ASSERT_TRUE(_driver.ClickMember(Script()->leftPanel->menuButton));
    _driver.Run(800);
    ASSERT_NE(_driver.OpenDialog(), nullptr) << "the pause menu";
    _driver.Key(SDLK_ESCAPE, 27);
    _driver.Run(1200);
    EXPECT_EQ(_driver.OpenDialog(), nullptr) << "Escape closes it";
    EXPECT_EQ(Script()->CurrentScreen, TheScript::kMapScreen);
}

} // namespace
