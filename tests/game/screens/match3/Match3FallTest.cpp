// Jewels falling on the match-3 board, played by hand in the running game:
// a first-time tip opened while the board cascades freezes the jewels, and
// once it is closed the columns fall into place at once, one jewel in every
// square; moves made one after another settle the same way, the refill
// shows only inside the board while it falls in, and the jewels' clocks
// never log a move that starts in their future.

#include "Match3HandFixture.h"

#include <algorithm>
#include <vector>

#include "screens/match3/Match3Level.h"
#include "screens/match3/MyTile.h"
#include "sprites/CastMemberButton.h"
#include "sprites/CastMemberImage.h"

namespace {

using match3hand::Match3HandFixture;

const char* const kClockError = "_curTime is < _moveToStartTime";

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

TEST_F(Match3FallTest, EveryMoveSettlesWithOneJewelInEverySquareAndRefillsShowOnlyInsideTheBoard)
{
    CMatch3* screen = EnterBoard(1, false);
    ASSERT_NE(screen, nullptr);
    const int errorsBefore = LogLines(kClockError);
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    ASSERT_TRUE(BoardArea(screen->board.squareGrid, x, y, w, h));
    // The strip of the window above the board that the refill crosses; the
    // floating score texts rise a little way above the top row, not as far.
    ToWindow(screen->board.squareGrid->rows[0]->squares[0]->woodenTile, x, y);
    const int stripTop = 0;
    const int stripBottom = y - 40;
    ASSERT_GT(stripBottom, stripTop + 20);
    auto strip = [&] {
        std::vector<Uint32> pixels;
        SDL_Surface* surface = SDL_GetVideoSurface();
        if (!surface || SDL_LockSurface(surface) != 0)
            return pixels;
        const int bpp = surface->format->BytesPerPixel;
        for (int py = stripTop; py < stripBottom; ++py)
            for (int px = x; px < x + w; ++px) {
                Uint32 value = 0;
                const Uint8* p = static_cast<const Uint8*>(surface->pixels) + py * surface->pitch + px * bpp;
                std::copy(p, p + std::min(bpp, 4), reinterpret_cast<Uint8*>(&value));
                pixels.push_back(value);
            }
        SDL_UnlockSurface(surface);
        return pixels;
    };

    for (int move = 0; move < 4; ++move) {
        ASSERT_TRUE(PlayUntil([&] { return Settled(screen) && screen->board.acceptsMoves; }, kSettleMs));
        MoveTo(x + w + 20, y + h);
        Play(100);
        const std::vector<Uint32> before = strip();
        ASSERT_FALSE(before.empty());
        ASSERT_TRUE(MakeLine(screen)) << "move " << move;
        MoveTo(x + w + 20, y + h); // the pointer out of the way
        int framesOver = 0;
        bool fellIn = false;
        const bool settled = PlayUntil(
            [&] {
                for (Match3SquareRow* row : screen->board.squareGrid->rows)
                    for (Match3Square* s : row->squares)
                        if (s->zovor && s->zovor->sprite && s->zovor->sprite->GetY() < y)
                            fellIn = true;
                if (strip() != before)
                    ++framesOver;
                return Settled(screen);
            },
            kSettleMs);
        EXPECT_TRUE(settled) << "move " << move;
        EXPECT_TRUE(fellIn) << "move " << move << ": new jewels came from above the board";
        EXPECT_EQ(framesOver, 0) << "move " << move << ": the refill showed above the board";
        EXPECT_EQ(CellOutOfPlace(screen), "") << "move " << move;
        if (move == 0)
            Snapshot("settled");
    }
    EXPECT_EQ(LogLines(kClockError), errorsBefore);
}

} // namespace
