// Jewels falling on the match-3 board, played by hand in the running game:
// a first-time tip opened while the board cascades freezes the jewels, and
// once it is closed the columns fall into place at once, one jewel in every
// square, and the jewels' clocks never log a move that starts in their
// future.

#include "Match3HandFixture.h"

#include "sprites/CastMemberButton.h"

namespace {

using match3hand::Match3HandFixture;

const char* const kClockError = "_curTime is < _moveToStartTime";

// The time a cascade takes at most to come to rest: effects, falls and a
// resolve step or two.
constexpr Uint32 kSettleMs = 4000;

class Match3FallTest : public Match3HandFixture {
protected:
    void Snapshot(const std::string& name)
    {
        if (SDL_Surface* screen = SDL_GetVideoSurface())
            SDL_SaveBMP(screen, (testsupport::OutputDir() + "/match3_fall_" + name + ".bmp").c_str());
    }
};

TEST_F(Match3FallTest, AFirstTipOpenedMidCascadeLeavesOneJewelInEverySquareOnceClosed)
{
    CMatch3* screen = EnterBoard(1, true);
    ASSERT_NE(screen, nullptr);
    const int errorsBefore = LogLines(kClockError);

    // The first square turned gold brings its tip while the line's jewels
    // fade: the board stands still with holes in it.
    ASSERT_TRUE(MakeLine(screen));
    ASSERT_TRUE(PlayUntil([&] { return !screen->noToolTipsActive(); }, 3000));
    CastMemberButton* done = screen->toolTipDoneButtons[0];
    ASSERT_NE(done, nullptr) << "the tip of the first gold square";
    Play(20000, 50); // the player reads it
    Snapshot("tip");
    EXPECT_FALSE(screen->noToolTipsActive());

    // Closed, the board refills and comes to rest at once.
    EXPECT_TRUE(JewelToFall(screen)) << "jewels of the board wait to fall into the line's squares";
    ASSERT_TRUE(ClickSprite(done));
    EXPECT_TRUE(screen->noToolTipsActive());
    EXPECT_TRUE(PlayUntil([&] { return Settled(screen); }, kSettleMs))
        << "the columns fall as soon as the tip is closed";
    Snapshot("after_tip");
    EXPECT_EQ(CellOutOfPlace(screen), "");
    EXPECT_EQ(LogLines(kClockError), errorsBefore);
}

} // namespace
