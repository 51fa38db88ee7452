// The no-more-moves clearance in the running game, on the driven clock: a
// board left without a swap, a hint or an empty square announces it, and
// when the jewels fly off every covered square loses the cover it shows,
// an extra-buried one its extra-buried cover, before the board fills anew.

#include "Match3HandFixture.h"

namespace {

using match3hand::Match3HandFixture;

using Match3NoMoreMovesTest = Match3HandFixture;

TEST_F(Match3NoMoreMovesTest, TheClearanceTakesAwayTheCoverThatAnExtraBuriedSquareShows)
{
    CMatch3* screen = EnterBoard(1, false);
    ASSERT_NE(screen, nullptr);
    _script->RefreshHintCoins(0);
    ASSERT_TRUE(PlayUntil([&] { return Settled(screen) && screen->board.acceptsMoves; }, kSettleMs));
    LeaveNoMove(screen);
    Match3Square* covered = SquareAt(screen->board.squareGrid, 2, 2);
    covered->isBuried = covered->isTotalBuried = true;
    updateZovorGrid(screen->board, *screen);
    ASSERT_TRUE(FindPossibleMatches(screen->board).empty());
    CMButton* extraCover = covered->zovor->extraBuriedSprite;
    ASSERT_TRUE(extraCover->IsVisible());
    ASSERT_FALSE(covered->zovor->buriedSprite->IsVisible());

    // Announced within a second or two; the jewels fly off three seconds on.
    ASSERT_TRUE(PlayUntil([&] { return screen->board.isNoMoreMoves; }, 3000));
    ASSERT_TRUE(PlayUntil([&] { return screen->board.noMoreMovesStep == 2; }, 4000));
    Play(700);
    EXPECT_FALSE(extraCover->IsVisible()) << "the cover on screen fades with the flight";
    EXPECT_TRUE(covered->zovor && covered->zovor->extraBuriedSprite == extraCover)
        << "the covered jewel stays until the board fills anew";

    // The board fills anew and comes to rest.
    ASSERT_TRUE(PlayUntil([&] { return !screen->board.isNoMoreMoves; }, 4000));
    EXPECT_TRUE(PlayUntil([&] { return Settled(screen) && !screen->board.introPending; }, 10000, 50));
    EXPECT_EQ(CellOutOfPlace(screen), "");
}

} // namespace
