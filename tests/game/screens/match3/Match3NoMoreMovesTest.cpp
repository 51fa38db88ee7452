// The no-more-moves clearance in the running game, on the driven clock: a
// board left without a swap, a hint or an empty square announces it, and
// when the jewels fly off every covered square loses the cover it shows,
// an extra-buried one its extra-buried cover, before the board fills anew.

#include "Match3HandFixture.h"

#include "screens/match3/Match3Fill.h"
#include "screens/match3/Match3Level.h"

namespace {

using match3hand::Match3HandFixture;

class Match3NoMoreMovesTest : public Match3HandFixture {
protected:
    // Every square gets a jewel of type (column + 2 x row) mod 4, resting:
    // no swap makes a line. The square (row, column) is extra-buried.
    void LeaveNoMove(CMatch3* screen, int row, int column)
    {
        Match3Board& b = screen->board;
        for (size_t r = 0; r < b.squareGrid->rows.size(); ++r)
            for (size_t c = 0; c < b.squareGrid->rows[r]->squares.size(); ++c) {
                Match3Square* s = b.squareGrid->rows[r]->squares[c];
                if (!s->isEnabled)
                    continue;
                RetireZovor(b, *screen, s);
                s->zovor = GetNewZovor(b, *screen, s, static_cast<int>(r), static_cast<int>(c),
                                       static_cast<int>((c + 2 * r) % 4));
                s->hasZovor = true;
                s->zovor->isInPlace = s->zovor->isAssigned = s->zovor->isWaiting = true;
                s->isBuried = s->isTotalBuried = static_cast<int>(r) == row && static_cast<int>(c) == column;
            }
        for (EmptySpace* e : b.emptySpaces)
            delete e;
        b.emptySpaces.clear();
        b.movesStale = true;
        updateZovorGrid(b, *screen);
    }
};

TEST_F(Match3NoMoreMovesTest, TheClearanceTakesAwayTheCoverThatAnExtraBuriedSquareShows)
{
    CMatch3* screen = EnterBoard(1, false);
    ASSERT_NE(screen, nullptr);
    _script->RefreshHintCoins(0);
    ASSERT_TRUE(PlayUntil([&] { return Settled(screen) && screen->board.acceptsMoves; }, 4000));
    LeaveNoMove(screen, 2, 2);
    ASSERT_TRUE(FindPossibleMatches(screen->board).empty());
    Match3Square* covered = SquareAt(screen->board.squareGrid, 2, 2);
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
