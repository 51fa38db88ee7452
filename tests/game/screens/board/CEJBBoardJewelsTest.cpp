// Floating jewels on a headless board: drops that snap and count, refused
// drops with their red blinks and glide home, the lock-out, the play area,
// tile outlines, hot-spot slides, and the end of a hot-spot puzzle.
#include "BoardTestSupport.h"

#include "media/Image.h"
#include "screens/board/SFXFRCastMemberImage.h"

using namespace boardtest;

namespace {

// Squares at x 318, 358, 398 in rows y 140 and 180. Jewel 0 is a "J,G"
// pair, jewel 1 a single tile, jewel 2 a "J,G" pair without a red picture.
const char* const kTileJewels =
    "[L]\nVariation=B\nNumRows=4\nRow2=-,-,B,B,B\nRow3=-,-,B,B,B\nNumJewels=3\n"
    "Zovor0NumRows=1\nZovor0Row0=J,G\nZovor0Pos=600,200\nZovor0Image=img_greenIdle\n"
    "Zovor1NumRows=1\nZovor1Row0=J\nZovor1Pos=600,300\nZovor1Image=img_redIdle\n"
    "Zovor2NumRows=1\nZovor2Row0=J,G\nZovor2Pos=600,400\nZovor2Image=img_plainJewel\n";

// A hot spot (0, 0) pushed two squares right with its neighbour; a coin
// that slides one square, and a coin that does not slide.
const char* const kHotSpot =
    "[L]\nVariation=C\nNumRows=3\nRow2=-,-,H1,B\nHotSpot1x=2\nHotSpot1y=0\n"
    "HotSpot1xA=1\nHotSpot1yA=0\nNumJewels=2\nZovor0Pos=600,300\nZovor0Image=img_goldCoin\n"
    "Zovor0x=1\nZovor0y=0\nZovor1Pos=600,400\nZovor1Image=img_silverCoin\nZovor1x=0\n"
    "Zovor1y=0\n";

class JewelsTest : public BoardTest {
protected:
    floatingTile* Tile(int jewel, int k) { return _board.floatingJewels[jewel]->tileRows[0]->tiles[k]; }
    bool Snapped(int jewel) { return _board.floatingJewels[jewel]->isSnapped; }
};

TEST_F(JewelsTest, AJewelWithEveryTileOnASquareSnapsAndCounts)
{
    SetUpLevel(kTileJewels);
    Drop(Jewel(0), 318, 140);
    EXPECT_EQ(std::make_pair(318, 140), Pos(Jewel(0)));
    EXPECT_TRUE(Snapped(0));
    EXPECT_EQ(0, _host.Count("AU_INCORRECT_PLACE"));
    EXPECT_EQ((std::vector<std::vector<int>>{{1, 1, 0}, {0, 0, 0}}), Amounts());
    EXPECT_EQ(10, Jewel(0)->GetLockoutTicks());
    EXPECT_FALSE(Tile(0, 1)->tileImage->IsVisible());

    // Lifting it again takes its tiles out of the count and shows them.
    Run(300);
    Press(Jewel(0));
    EXPECT_FALSE(Snapped(0));
    EXPECT_EQ((std::vector<std::vector<int>>{{0, 0, 0}, {0, 0, 0}}), Amounts());
    EXPECT_TRUE(Tile(0, 0)->tileImage->IsVisible());
    EXPECT_EQ(std::make_pair(358, 140), Pos(Tile(0, 1)->tileImage));
    Release(358, 160);
}

TEST_F(JewelsTest, ATileBesideTheBoardSendsTheJewelHomeBlinkingRed)
{
    SetUpLevel(kTileJewels);
    Drop(Jewel(0), 398, 180);
    const Uint32 released = Ticks();
    EXPECT_EQ(1, _host.Count("AU_INCORRECT_PLACE"));
    EXPECT_FALSE(Snapped(0));
    EXPECT_TRUE(Jewel(0)->IsFlashing());
    // Only the tile beside the board blinks; no square changes.
    EXPECT_FALSE(Tile(0, 0)->tileImage->IsFlashing());
    EXPECT_TRUE(Tile(0, 1)->tileImage->IsFlashing());
    EXPECT_EQ((std::vector<std::vector<int>>{{0, 0, 0}, {0, 0, 0}}), Amounts());

    // FlashRed(3, 80): red from 80 to 160, 240 to 320 and 400 to 480 ms;
    // home from 560 to 1060.
    std::string shown[120];
    std::pair<int, int> where[120];
    for (int k = 1; k < 120; ++k) {
        Frame(10);
        shown[k] = Jewel(0)->GetImageResourceKey();
        where[k] = Pos(Jewel(0));
        ASSERT_EQ(released + 10u * k, Ticks());
    }
    for (int k = 1; k < 60; ++k) {
        const int ms = 10 * k;
        const bool red = (ms >= 80 && ms < 160) || (ms >= 240 && ms < 320) || (ms >= 400 && ms < 480);
        EXPECT_EQ(red ? "img_redGreenZovor" : "img_greenIdle", shown[k]) << ms;
    }
    EXPECT_EQ(std::make_pair(398, 180), where[55]);
    EXPECT_NE(std::make_pair(398, 180), where[60]);
    EXPECT_NE(std::make_pair(600, 200), where[105]);
    EXPECT_EQ(std::make_pair(600, 200), where[106]);
    EXPECT_FALSE(Jewel(0)->IsFlashing());
    EXPECT_FALSE(Tile(0, 1)->tileImage->IsFlashing());
    EXPECT_FALSE(Tile(0, 1)->tileImage->IsVisible());
    EXPECT_EQ(std::make_pair(-40, -40), Pos(Tile(0, 1)->tileImage));
    EXPECT_EQ("img_goldTileT", Tile(0, 1)->tileImage->GetImageResourceKey());
}

TEST_F(JewelsTest, TheLockOutRefusesPressesForTenTicks)
{
    SetUpLevel(kTileJewels);
    // No red picture: a refused jewel stays where it was let go.
    Drop(Jewel(2), 500, 300);
    EXPECT_EQ(1, _host.Count("AU_INCORRECT_PLACE"));
    EXPECT_FALSE(Jewel(2)->IsFlashing());
    EXPECT_EQ(std::make_pair(500, 300), Pos(Jewel(2)));
    EXPECT_EQ(10, Jewel(2)->GetLockoutTicks());
    Run(100);
    Press(Jewel(2));
    EXPECT_EQ(nullptr, _scene.GetDragObj());
    Run(120);
    EXPECT_LE(Jewel(2)->GetLockoutTicks(), 0);
    Press(Jewel(2));
    EXPECT_EQ(Jewel(2), _scene.GetDragObj());
    Release(520, 320);
}

TEST_F(JewelsTest, ABlinkingJewelTakesNoPress)
{
    SetUpLevel(kTileJewels);
    Drop(Jewel(0), 398, 180);
    Run(300);
    Press(Jewel(0));
    EXPECT_EQ(nullptr, _scene.GetDragObj());
}

TEST_F(JewelsTest, ReleasesAreKeptInThePlayArea)
{
    struct Case {
        int x, y;
        int wantX, wantY;
    } cases[] = {
        {100, 300, 160, 300}, {159, 300, 160, 300}, {160, 300, 160, 300}, {5, 5, 160, 10},
        {780, 580, 750, 550}, {600, 9, 600, 10},    {750, 550, 750, 550}, {751, 551, 750, 550},
    };
    SetUpLevel(kTileJewels);
    for (const Case& c : cases) {
        Drop(Jewel(2), c.x, c.y);
        EXPECT_EQ(std::make_pair(c.wantX, c.wantY), Pos(Jewel(2))) << c.x << "," << c.y;
        Run(300);
    }
}

TEST_F(JewelsTest, AJewelDroppedOnAnotherIsRefused)
{
    SetUpLevel(kTileJewels);
    Drop(Jewel(1), 358, 180);
    ASSERT_TRUE(Snapped(1));
    Run(300);
    // Both of jewel 0's tiles lie on squares, but jewel 1 lies there.
    Drop(Jewel(0), 358, 180);
    EXPECT_FALSE(Snapped(0));
    EXPECT_TRUE(Snapped(1));
    EXPECT_EQ(1, _host.Count("AU_INCORRECT_PLACE"));
    EXPECT_TRUE(Jewel(0)->IsFlashing());
    EXPECT_EQ((std::vector<std::vector<int>>{{0, 0, 0}, {0, 1, 0}}), Amounts());
}

TEST_F(JewelsTest, TheOutlinesShowAtEveryPressInAHardLevel)
{
    std::string hard = kTileJewels;
    hard.replace(hard.find("NumRows=4"), 0, "Difficulty=Hard\n");
    hard.replace(hard.find("Zovor0Row0=J,G"), 14, "Zovor0Row0=J,-,G");
    SetUpLevel(hard);
    ASSERT_FALSE(_board.floatingGridShow);
    Press(Jewel(0));
    EXPECT_TRUE(Tile(0, 0)->tileImage->IsVisible());
    EXPECT_FALSE(Tile(0, 1)->tileImage->IsVisible());
    EXPECT_TRUE(Tile(0, 2)->tileImage->IsVisible());
    DragTo(560, 250);
    EXPECT_TRUE(Tile(0, 2)->tileImage->IsVisible());
    EXPECT_EQ(std::make_pair(Jewel(0)->GetX() + 80, Jewel(0)->GetY()), Pos(Tile(0, 2)->tileImage));
    Release(560, 250);
    EXPECT_FALSE(Tile(0, 2)->tileImage->IsVisible());
}

TEST_F(JewelsTest, ATileCaughtRedWhileDraggedComesBackAsAnOutline)
{
    SetUpLevel(kTileJewels);
    // Jewel 2 has no red picture: only its stray tile blinks.
    Drop(Jewel(2), 398, 180);
    EXPECT_TRUE(Tile(2, 1)->tileImage->IsFlashing());
    EXPECT_FALSE(Jewel(2)->IsFlashing());
    Run(250); // the lock-out is over; the tile is red from 240 to 320 ms
    ASSERT_EQ("img_redTile", Tile(2, 1)->tileImage->GetImageResourceKey());
    Press(Jewel(2));
    DragTo(450, 300);
    DragTo(460, 300);
    EXPECT_FALSE(Tile(2, 1)->tileImage->IsFlashing());
    EXPECT_EQ("img_goldTileT", Tile(2, 1)->tileImage->GetImageResourceKey());
    EXPECT_FALSE(Tile(2, 1)->tileImage->IsVisible());
    EXPECT_EQ(std::make_pair(-40, -40), Pos(Tile(2, 1)->tileImage));
    Release(460, 300);
}

TEST_F(JewelsTest, UnderABalloonOnlyTheJewelsOwnBalloonLetsItMove)
{
    SetUpLevel(kHotSpot);
    _host.visibleBalloon = 9; // a tile jewel's balloon: coins wait
    Press(Jewel(0));
    EXPECT_EQ(nullptr, _scene.GetDragObj());
    _host.visibleBalloon = 10; // the coins' balloon
    Press(Jewel(0));
    EXPECT_EQ(Jewel(0), _scene.GetDragObj());
    DragTo(500, 400);
    EXPECT_EQ(std::vector<int>{10}, _host.completed);
    EXPECT_EQ(0, _host.visibleBalloon);
    Release(500, 400);
}

TEST_F(JewelsTest, AHotSpotJewelBelongsOnAHotSpotOnly)
{
    SetUpLevel("[L]\nVariation=D\nNumRows=4\nRow2=-,-,B,B,B\nRow3=-,-,H1,B,B\nHotSpot1x=0\nHotSpot1y=1\n"
               "HotSpot1xA=0\nHotSpot1yA=0\nNumJewels=2\nZovor0NumRows=1\nZovor0Row0=J,G\nZovor0Pos=600,200\n"
               "Zovor0Image=img_blueIdle\nZovor0x=0\nZovor0y=1\nZovor1NumRows=1\nZovor1Row0=J\n"
               "Zovor1Pos=600,300\nZovor1Image=img_greenIdle\nZovor1x=0\nZovor1y=0\n");
    ASSERT_EQ(1, _board.floatingJewels[0]->type);
    ASSERT_EQ(0, _board.floatingJewels[1]->type);
    EXPECT_EQ(std::make_pair(318, 220), Pos(Square(1, 0)->woodenTile));
    // Both tiles would lie on squares, but a hot-spot jewel on a plain square
    // is refused without looking at its tiles.
    Drop(Jewel(0), 358, 140);
    EXPECT_EQ(1, _host.Count("AU_INCORRECT_PLACE"));
    EXPECT_TRUE(Jewel(0)->IsFlashing());
    EXPECT_FALSE(Tile(0, 0)->tileImage->IsFlashing());
    EXPECT_FALSE(Tile(0, 1)->tileImage->IsFlashing());
    // A plain tile jewel on the hot spot is refused too.
    Drop(Jewel(1), 318, 220);
    EXPECT_EQ(2, _host.Count("AU_INCORRECT_PLACE"));
    EXPECT_FALSE(Snapped(1));
}

TEST_F(JewelsTest, ASlidingJewelTakesItsTilesAlongAndTurnsTheHotSpotGold)
{
    SetUpLevel("[L]\nVariation=D\nNumRows=4\nRow2=-,-,B,B,B\nRow3=-,-,H1,B,B\nHotSpot1x=0\nHotSpot1y=1\n"
               "HotSpot1xA=0\nHotSpot1yA=0\nNumJewels=1\nZovor0NumRows=1\nZovor0Row0=J,G\nZovor0Pos=600,200\n"
               "Zovor0Image=img_blueIdle\nZovor0x=0\nZovor0y=1\n");
    PassSoundHold();
    // On the pushed-down hot spot the G tile lies beside the board; the
    // slide takes jewel, tiles and hot spot up one square, where it lies on
    // square (1, 1), and the check at the end of the slide snaps the jewel.
    Drop(Jewel(0), 318, 220);
    EXPECT_EQ(1, _host.Count("AU_CORRECT_PLACE"));
    EXPECT_EQ(1, _host.Count("AU_HOT_SPOT_MOVE"));
    EXPECT_EQ(75, Jewel(0)->GetLockoutTicks());
    Run(500);
    EXPECT_EQ(std::make_pair(318, 180), Pos(Square(1, 0)->woodenTile));
    EXPECT_EQ(std::make_pair(318, 180), Pos(Jewel(0)));
    EXPECT_TRUE(Snapped(0));
    EXPECT_EQ(0, _host.Count("AU_INCORRECT_PLACE"));
    EXPECT_EQ((std::vector<std::vector<int>>{{0, 0, 0}, {1, 1, 0}}), Amounts());
    // In variation D an occupied hot spot at rest shows gold.
    EXPECT_TRUE(Square(1, 0)->goldTile->IsVisible());
    EXPECT_FALSE(Square(1, 0)->hotSpotTile->IsVisible());
    EXPECT_TRUE(_board.hotSpotsSucceededReached);
    EXPECT_FALSE(_board.endGameASAP);
}

TEST_F(JewelsTest, AHotSpotSlidesBackByTheSmallerSlideAndOutAgainWhenLifted)
{
    SetUpLevel(kHotSpot);
    gSquare* spot = Square(0, 0);
    EXPECT_EQ(std::make_pair(398, 140), Pos(spot->woodenTile));
    EXPECT_EQ(std::make_pair(438, 140), Pos(Square(0, 1)->woodenTile));

    Drop(Jewel(0), 398, 140);
    EXPECT_TRUE(Snapped(0));
    EXPECT_TRUE(spot->isOccupied);
    EXPECT_TRUE(spot->isCorrect);
    EXPECT_EQ(_board.floatingJewels[0], spot->occupyingZovor);
    EXPECT_EQ(1, _host.Count("AU_CORRECT_PLACE"));
    EXPECT_EQ(1, _host.Count("AU_HOT_SPOT_MOVE"));
    EXPECT_EQ(75, Jewel(0)->GetLockoutTicks());
    // min(|2|, |1|) = one square in 400 ms.
    Run(200);
    EXPECT_TRUE(spot->woodenTile->IsMoving());
    EXPECT_GT(spot->woodenTile->GetX(), 358);
    EXPECT_LT(spot->woodenTile->GetX(), 398);
    Run(220);
    EXPECT_EQ(std::make_pair(358, 140), Pos(spot->woodenTile));
    EXPECT_EQ(std::make_pair(358, 140), Pos(spot->hotSpotTile));
    EXPECT_EQ(std::make_pair(358, 140), Pos(Jewel(0)));
    EXPECT_EQ(std::make_pair(398, 140), Pos(Square(0, 1)->woodenTile));

    // Locked for 75 ticks of 20 ms.
    Run(1000);
    Press(Jewel(0));
    EXPECT_EQ(nullptr, _scene.GetDragObj());
    Run(600);
    Press(Jewel(0));
    EXPECT_EQ(Jewel(0), _scene.GetDragObj());
    EXPECT_FALSE(spot->isOccupied);
    EXPECT_FALSE(spot->isCorrect);
    EXPECT_EQ(1, _host.Count("AU_SELECT"));
    EXPECT_EQ(2, _host.Count("AU_HOT_SPOT_MOVE"));
    Run(450);
    EXPECT_EQ(std::make_pair(398, 140), Pos(spot->woodenTile));
    EXPECT_EQ(std::make_pair(438, 140), Pos(Square(0, 1)->woodenTile));
    Release(700, 500);
}

TEST_F(JewelsTest, ACoinOnAnOccupiedHotSpotIsRefused)
{
    SetUpLevel(kHotSpot);
    Drop(Jewel(1), 398, 140); // without a slide of its own: the hot spot's two squares
    ASSERT_TRUE(Snapped(1));
    Run(1700);
    Drop(Jewel(0), 398, 140);
    EXPECT_FALSE(Snapped(0));
    EXPECT_EQ(1, _host.Count("AU_INCORRECT_PLACE"));
    EXPECT_TRUE(Jewel(0)->IsFlashing());
}

TEST_F(JewelsTest, AScarabOnTheDropFliesOff)
{
    _host.scarab = true;
    SetUpLevel(kTileJewels);
    _host.scarabX = 480;
    _host.scarabY = 280;
    Drop(Jewel(2), 500, 300);
    EXPECT_EQ(1, _host.scarabScared);
    // A square turning gold under it scares it as well.
    _host.scarabX = 300;
    _host.scarabY = 120;
    Run(300);
    Drop(Jewel(1), 318, 140);
    EXPECT_EQ(3, _host.scarabScared);
}

TEST_F(JewelsTest, TheLastCorrectHotSpotEndsAHotSpotPuzzleOnce)
{
    SetUpLevel(kHotSpot);
    Drop(Jewel(0), 398, 140);
    EXPECT_TRUE(_board.endGameASAP);
    EXPECT_FALSE(_board.canEndGame);
    // Not while the hot spot slides.
    EXPECT_FALSE(_board.CheckEndRequest());
    int ended = 0;
    for (int k = 0; k < 100; ++k) {
        Frame(10);
        ended += _board.CheckEndRequest() ? 1 : 0;
        if (k < 38) {
            EXPECT_EQ(0, ended) << k;
        }
    }
    EXPECT_EQ(1, ended);
    ASSERT_EQ(1u, _host.solved.size());
    EXPECT_EQ(EJBBoardHost::SolvedBy::EndCheck, _host.solved[0]);
    EXPECT_EQ(1, _host.Count("AU_EJB_SOLVE"));
    EXPECT_TRUE(_host.musicFades.empty());
    EXPECT_TRUE(_board.canEndGame);

    // The same screen's next hot-spot puzzle is not ended by these flags.
    _board.SetUpGrid("L");
    EXPECT_FALSE(_board.canEndGame);
    EXPECT_FALSE(_board.endGameASAP);
    for (int k = 0; k < 100; ++k) {
        Frame(10);
        EXPECT_FALSE(_board.CheckEndRequest());
    }
    EXPECT_EQ(1u, _host.solved.size());
}

TEST_F(JewelsTest, ALoopRunsOnceAndMayEndOnAnotherPicture)
{
    SetUpLevel(kTileJewels);
    CEJBButton* jewel = Jewel(0);
    jewel->SetImageResource("img_goldTileEarned");
    ASSERT_EQ(8, jewel->GetNumFrames());
    CastMemberImage* then = Square(0, 0)->woodenTile;
    jewel->Loop(30, 1, 0, 0, then, false);
    Run(400);
    EXPECT_FALSE(jewel->GetLooping());
    EXPECT_EQ(then->GetImage()->GetCanvas(), jewel->GetImage()->GetCanvas());

    // Backwards: from the last frame down; the pass ends below frame 2.
    jewel->SetImageResource("img_goldTileEarned");
    jewel->Loop(30, 1, 0, 0, nullptr, true);
    EXPECT_EQ(7, jewel->GetFrame());
    std::vector<int> frames;
    for (int k = 0; k < 12; ++k) {
        Frame(30);
        frames.push_back(jewel->GetFrame());
    }
    EXPECT_EQ((std::vector<int>{6, 5, 4, 3, 2, 0, 0, 0, 0, 0, 0, 0}), frames);
    EXPECT_FALSE(jewel->GetLooping());
}

TEST_F(JewelsTest, LeavingATrackedJewelHidesItsTiles)
{
    SetUpLevel(kTileJewels);
    Press(Jewel(0));
    ASSERT_TRUE(Tile(0, 1)->tileImage->IsVisible());
    Jewel(0)->OnMouseExit(0, 0);
    EXPECT_FALSE(Tile(0, 0)->tileImage->IsVisible());
    EXPECT_FALSE(Tile(0, 1)->tileImage->IsVisible());
    Release(620, 220);
}

} // namespace
