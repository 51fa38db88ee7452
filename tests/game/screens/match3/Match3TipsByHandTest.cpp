// The match-3 board's first-time tips met by hand in the running game, at
// the moment the last square turns gold: the level ends whether a tip came
// with that square or was already up, the tip's Done or a press closes it
// also once no square is left, and coins that drop off the finished board
// bring no tip that would hold its end. A tip brought by the gold wand's
// click stays up until a later press.

#include "Match3HandFixture.h"

#include <string>

#include "hud/CLeftPanel.h"
#include "screens/match3/Match3Match.h"
#include "screens/match3/Match3Play.h"
#include "sprites/CastMemberButton.h"
#include "sprites/CastMemberImage.h"
#include "state/ToolTipFlags.h"

namespace {

using match3hand::Match3HandFixture;

constexpr int kWandTip = 13;
constexpr int kFewLeftTip = 14;
constexpr int kThreeCoinsTip = 18;

class Match3TipsByHandTest : public Match3HandFixture {
protected:
    void Snapshot(const std::string& name)
    {
        if (SDL_Surface* screen = SDL_GetVideoSurface())
            SDL_SaveBMP(screen, (testsupport::OutputDir() + "/match3_tips_" + name + ".bmp").c_str());
    }
    // Level 2's board with the tips on, its first tip closed; every tip but
    // those named counts as seen.
    CMatch3* Board(std::initializer_list<int> unseen)
    {
        CMatch3* screen = EnterBoard(2, true);
        if (!screen)
            return nullptr;
        for (int i = 0; i < 5 && !screen->noToolTipsActive(); ++i) {
            ClickSprite(VisibleDone(screen));
            Play(200);
        }
        for (int n = CMatch3::kFirstBalloon; n < CMatch3::kFirstBalloon + CMatch3::kBalloonSlots; ++n)
            _script->toolTips.done[n - 1] = std::find(unseen.begin(), unseen.end(), n) == unseen.end();
        PlayUntil([&] { return Settled(screen) && screen->board.acceptsMoves; }, kSettleMs);
        return screen;
    }
    static CastMemberButton* VisibleDone(CMatch3* screen)
    {
        for (CastMemberButton* done : screen->toolTipDoneButtons)
            if (done && done->IsVisible())
                return done;
        return nullptr;
    }
    static CastMemberImage* Tip(CMatch3* screen, int number)
    {
        CastMemberImage* tip = screen->toolTipBalloons[number - CMatch3::kFirstBalloon];
        return tip && tip->IsVisible() ? tip : nullptr;
    }
    // The first plain square of the bottom row with two plain squares above
    // it: every other square turns gold, the board rests with one swap left
    // (on row 1), and the two squares above hold coins when asked.
    Match3Position LeaveOneSquare(CMatch3* screen, bool coinsAbove)
    {
        Match3Board& b = screen->board;
        LeaveNoMove(screen);
        for (int c = 0; c < 4; ++c)
            PutJewel(screen, 1, c, c == 2 ? 1 : 0);
        const int bottom = static_cast<int>(b.squareGrid->rows.size()) - 1;
        Match3Position q{-1, -1};
        for (int c = 0; q.row < 0 && c < static_cast<int>(b.squareGrid->rows[bottom]->squares.size()); ++c) {
            const Match3Square* s = SquareAt(b.squareGrid, bottom, c);
            const Match3Square* up1 = SquareAt(b.squareGrid, bottom - 1, c);
            const Match3Square* up2 = SquareAt(b.squareGrid, bottom - 2, c);
            if (s && s->isEnabled && up1 && up1->isEnabled && up2 && up2->isEnabled)
                q = {bottom, c};
        }
        if (q.row < 0)
            return q;
        for (Match3SquareRow* row : b.squareGrid->rows)
            for (Match3Square* s : row->squares)
                s->isGold = s->isEnabled;
        Square(screen, q)->isGold = false;
        if (coinsAbove) {
            PutJewel(screen, q.row - 1, q.column, kGoldCoinIndex);
            PutJewel(screen, q.row - 2, q.column, kGoldCoinIndex);
        }
        updateZovorGrid(b, *screen);
        return q;
    }
    // A lit hint slot, then the square's jewel, clicked low on the jewel,
    // away from a tip's tail that may point at its middle.
    bool WandOn(CMatch3* screen, const Match3Position& q)
    {
        if (!ClickSprite(FirstLitSlot()))
            return false;
        Play(100);
        if (!screen->board.isGoldWandArmed)
            return false;
        Match3Square* s = Square(screen, q);
        if (!s || !s->zovor)
            return false;
        int x = s->x + kTileSize / 2;
        int y = s->y + kTileSize - 6;
        ToWindow(s->zovor->sprite, x, y);
        Click(x, y);
        return true;
    }
    bool TallyUp(CMatch3* screen, Uint32 ms = 20000)
    {
        return PlayUntil([&] { return screen->levelCompleteDialog != nullptr; }, ms, 50);
    }
};

enum class Close { kNothing, kDone, kPress };

struct LastSquareCase {
    const char* name;
    int unseenTip;    // the one tip not seen yet
    bool tipUpBefore; // it is up before the wand is taken
    bool coinsAbove;  // two coins wait above the last square
    int tipAfter;     // the tip up once the wand has turned the square gold, 0 for none
    Close close;      // how the player closes it
};

class Match3LastSquareTest : public Match3TipsByHandTest,
                             public ::testing::WithParamInterface<LastSquareCase> {};

TEST_P(Match3LastSquareTest, TheLevelEndsWhateverTipCameWithTheLastSquare)
{
    const LastSquareCase& c = GetParam();
    CMatch3* screen = Board({c.unseenTip});
    ASSERT_NE(screen, nullptr);
    const Match3Position q = LeaveOneSquare(screen, c.coinsAbove);
    ASSERT_GE(q.row, 0);
    // Two coins held: the first of the two that drop off makes three.
    _script->counters.numCoins = 1;
    _script->RefreshCoins();
    _script->RefreshHintCoins(1);
    UpdateNumGoldSquaresLeft(screen->board, *screen);
    Play(300);
    ASSERT_EQ(screen->board.squaresLeft, 1);
    EXPECT_EQ(Tip(screen, c.unseenTip) != nullptr, c.tipUpBefore);

    ASSERT_TRUE(WandOn(screen, q));
    Play(300);
    Snapshot(std::string(c.name) + "_after_wand");
    EXPECT_TRUE(Square(screen, q)->isGold);
    EXPECT_EQ(screen->board.squaresLeft, 0);
    if (c.tipAfter) {
        ASSERT_NE(Tip(screen, c.tipAfter), nullptr) << "the tip the wand brought stays up";
        Play(3000); // read, while the board waits
        ASSERT_NE(Tip(screen, c.tipAfter), nullptr);
        EXPECT_EQ(screen->levelCompleteDialog, nullptr);
        if (c.close == Close::kDone) {
            ASSERT_TRUE(ClickSprite(VisibleDone(screen)));
        } else {
            Click(700, 560);
        }
        Play(100);
        EXPECT_TRUE(screen->noToolTipsActive()) << "closed";
    } else {
        EXPECT_TRUE(screen->noToolTipsActive());
    }

    ASSERT_TRUE(TallyUp(screen)) << "the level ends; squares left: " << screen->board.squaresLeft;
    Snapshot(std::string(c.name) + "_tally");
    if (c.coinsAbove) {
        EXPECT_EQ(_script->counters.numCoins, 0) << "both coins reached the purse";
    }
    if (c.unseenTip == kThreeCoinsTip) {
        EXPECT_FALSE(_script->toolTips.done[kThreeCoinsTip - 1]) << "kept for a board still in play";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Tips, Match3LastSquareTest,
    ::testing::Values(
        LastSquareCase{"coins_drop_off_the_finished_board", kThreeCoinsTip, false, true, 0, Close::kNothing},
        LastSquareCase{"wand_tip_closed_with_done", kWandTip, false, false, kWandTip, Close::kDone},
        LastSquareCase{"wand_tip_closed_with_a_press", kWandTip, false, false, kWandTip, Close::kPress},
        LastSquareCase{"tip_up_before_closes_with_the_wand_press", kFewLeftTip, true, true, 0,
                       Close::kNothing}),
    [](const ::testing::TestParamInfo<LastSquareCase>& param) { return std::string(param.param.name); });

TEST_F(Match3TipsByHandTest, TheTipTheWandBringsStaysUpUntilTheNextPress)
{
    CMatch3* screen = Board({kWandTip});
    ASSERT_NE(screen, nullptr);
    _script->RefreshHintCoins(1);
    Play(100);
    // A plain square in the middle of the board, far from being the last.
    const Match3Position q{3, 3};
    ASSERT_TRUE(Square(screen, q)->isEnabled);
    ASSERT_FALSE(Square(screen, q)->isGold);
    ASSERT_TRUE(WandOn(screen, q));
    Play(500);
    EXPECT_TRUE(Square(screen, q)->isGold);
    CastMemberImage* tip = Tip(screen, kWandTip);
    ASSERT_NE(tip, nullptr) << "the click that turned the square gold brought its tip";
    EXPECT_TRUE(_script->toolTips.done[kWandTip - 1]);
    EXPECT_FALSE(_script->toolTips.completed[kWandTip - 1]);
    Click(700, 560);
    Play(100);
    EXPECT_EQ(Tip(screen, kWandTip), nullptr);
    EXPECT_TRUE(_script->toolTips.completed[kWandTip - 1]);
}

} // namespace
