// The parity rule on a headless board: border jewels switch their beams,
// the squares turn gold and plain with one flash per turn to gold and held
// back sounds, and a solved board is presented once its flashes are over.
#include "BoardTestSupport.h"

#include "screens/board/BoardRules.h"
#include "screens/board/SFXECastMemberImage.h"

using namespace boardtest;

namespace {

// A 4 by 4 board with a border jewel at every place: the top-left corner
// (id 17850), the four columns (17851-17854), the top-right corner (17855),
// then the left and right jewel of each row (17856, 17857 for row 0, ...).
const char* const kAllBeams = "[L]\nVariation=A\nNumRows=6\nRow0=M,-,M,M,M,M,-,M\nRow1=-\n"
                              "Row2=M,-,B,G,B,B,-,M\nRow3=M,-,B,B,G,B,-,M\nRow4=M,-,G,B,B,B,-,M\n"
                              "Row5=M,-,B,B,B,G,-,M\n";

class ParityTest : public BoardTest {
protected:
    void Click(int k) { ASSERT_TRUE(_board.HandleButtonClicked(CEJBBoard::kFirstInLaidId + k)); }
    LaidZovor* Laid(int k) { return _board.inLayedJewels[k]->laidZovor; }
    // A press and release on the in-laid jewel, as the scene dispatches them.
    void ClickThroughScene(int k)
    {
        LaidZovor* jewel = Laid(k);
        const int x = jewel->GetX() + jewel->GetW() / 2;
        const int y = jewel->GetY() + jewel->GetH() / 2;
        _scene.MouseDown(x, y, 1);
        _scene.MouseUp(x, y, 1);
    }
    int SquareSounds() { return _host.Count("AU_SPACE_TURNED_GOLD") + _host.Count("AU_SPACE_TURNED_PLAIN"); }
};

TEST_F(ParityTest, EachBeamAddsOneAlongItsLineAndASecondClickTakesItBack)
{
    SetUpLevel(kAllBeams);
    ASSERT_EQ(14u, _board.inLayedJewels.size());
    const auto start = Amounts();
    struct Case {
        int k;
        const char* name;
        std::vector<std::pair<int, int>> lit;
    } cases[] = {
        {0, "top-left: (i, i)", {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
        {5, "top-right: n_i - j = i + 1", {{0, 3}, {1, 2}, {2, 1}, {3, 0}}},
        {3, "top of column 2", {{0, 2}, {1, 2}, {2, 2}, {3, 2}}},
        {8, "left of row 1", {{1, 0}, {1, 1}, {1, 2}, {1, 3}}},
        {13, "right of row 3", {{3, 0}, {3, 1}, {3, 2}, {3, 3}}},
    };
    for (const Case& c : cases) {
        Click(c.k);
        // Squares turning plain fade their gold out over 400 ms, from the
        // last recount (the end of a gold flash is one).
        Run(800);
        EXPECT_TRUE(_board.inLayedJewels[c.k]->on) << c.name;
        EXPECT_TRUE(Laid(c.k)->isLit) << c.name;
        EXPECT_EQ(LaidZovor::kLitFrame, Laid(c.k)->GetFrame()) << c.name;
        const auto lit = Amounts();
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j) {
                const bool inBeam =
                    std::find(c.lit.begin(), c.lit.end(), std::make_pair(i, j)) != c.lit.end();
                EXPECT_EQ(start[i][j] + (inBeam ? 1 : 0), lit[i][j])
                    << c.name << " (" << i << "," << j << ")";
                EXPECT_EQ(lit[i][j] % 2 != 0, Square(i, j)->goldTile->IsVisible()) << c.name;
            }
        Click(c.k);
        Run(800);
        EXPECT_FALSE(Laid(c.k)->isLit) << c.name;
        EXPECT_EQ(start, Amounts()) << c.name;
    }
    EXPECT_EQ(5, _host.Count("AU_TOGGLE_BEAM_ON"));
    EXPECT_EQ(5, _host.Count("AU_TOGGLE_BEAM_OFF"));
    EXPECT_FALSE(_board.HandleButtonClicked(CEJBBoard::kFirstInLaidId + 14));
    EXPECT_FALSE(_board.HandleButtonClicked(CEJBBoard::kFirstInLaidId - 1));
}

TEST_F(ParityTest, BeamsAddUpAndTheBoardFollowsTheSum)
{
    SetUpLevel(kAllBeams);
    Click(0);
    Click(3);
    // (2, 2) lies in both beams: start 0 + 2.
    EXPECT_EQ(2, Gold(2, 2));
    Run(800);
    EXPECT_FALSE(Square(2, 2)->goldTile->IsVisible());
    Click(0);
    EXPECT_EQ(1, Gold(2, 2));
}

TEST_F(ParityTest, AClickThroughTheSceneLightsTheJewelAndFreezesItsFrame)
{
    SetUpLevel(kAllBeams);
    ClickThroughScene(6);
    EXPECT_TRUE(_board.inLayedJewels[6]->on);
    EXPECT_EQ(LaidZovor::kLitFrame, Laid(6)->GetFrame());
    Laid(6)->OnMouseOver(0, 0, true);
    Laid(6)->OnMouseExit(0, 0);
    EXPECT_EQ(LaidZovor::kLitFrame, Laid(6)->GetFrame());
    Ticks() += 50;
    ClickThroughScene(6);
    EXPECT_FALSE(_board.inLayedJewels[6]->on);
    EXPECT_EQ(0, Laid(6)->GetFrame());
    Laid(6)->OnMouseOver(0, 0, true);
    EXPECT_EQ(2, Laid(6)->GetFrame());
    EXPECT_EQ(2, std::count(_host.completed.begin(), _host.completed.end(), 8));
}

TEST_F(ParityTest, UnderABalloonOnlyBalloonEightLetsTheJewelsWork)
{
    SetUpLevel(kAllBeams);
    _host.visibleBalloon = 9;
    ClickThroughScene(6);
    EXPECT_FALSE(_board.inLayedJewels[6]->on);
    _host.visibleBalloon = 10;
    ClickThroughScene(6);
    EXPECT_FALSE(_board.inLayedJewels[6]->on);
    _host.visibleBalloon = 8;
    ClickThroughScene(6);
    EXPECT_TRUE(_board.inLayedJewels[6]->on);
    EXPECT_EQ(std::vector<int>{8}, _host.completed);
}

TEST_F(ParityTest, AnAllOddStartIsSolvedAtOnce)
{
    SetUpLevel("[L]\nVariation=A\nNumRows=4\nRow2=M,-,G,G,-,M\nRow3=-,-,G,G\n");
    ASSERT_EQ(1u, _host.solved.size());
    EXPECT_EQ(EJBBoardHost::SolvedBy::Recount, _host.solved[0]);
    EXPECT_TRUE(_board.canEndGame);
    EXPECT_TRUE(_board.endGameASAP);
    EXPECT_EQ(std::vector<int>{300}, _host.musicFades);
    EXPECT_EQ(1, _host.Count("AU_EJB_SOLVE"));
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j) {
            EXPECT_TRUE(Square(i, j)->goldTile->IsVisible());
            EXPECT_FALSE(Square(i, j)->woodenTile->IsVisible());
        }
    // The border jewels fade out and take no more input.
    EXPECT_FALSE(Laid(0)->AllowInput());
    Run(700);
    EXPECT_FALSE(Laid(0)->IsVisible());
}

TEST_F(ParityTest, TheSolvedBoardWaitsForTheLastGoldFlash)
{
    SetUpLevel("[L]\nVariation=A\nNumRows=3\nRow2=M,-,B,B\n");
    EXPECT_TRUE(_host.solved.empty());
    Click(0);
    EXPECT_EQ(2u, _board.goldEarnedAnims.size());
    EXPECT_TRUE(_host.solved.empty());
    Frame(10);
    EXPECT_TRUE(_host.solved.empty());
    Run(300);
    EXPECT_TRUE(_board.goldEarnedAnims.empty());
    ASSERT_EQ(1u, _host.solved.size());
    EXPECT_EQ(EJBBoardHost::SolvedBy::Recount, _host.solved[0]);
}

TEST_F(ParityTest, OneGoldFlashPerTurnToGold)
{
    SetUpLevel("[L]\nVariation=A\nNumRows=3\nRow2=M,-,B,G,B,-,M\n");
    Click(0); // (0,0) and (0,2) turn gold, (0,1) turns plain
    EXPECT_EQ(2u, _board.goldEarnedAnims.size());
    const int flashes = static_cast<int>(_board.goldEarnedAnims.size());
    _board.updateZovorGrid();
    EXPECT_EQ(static_cast<size_t>(flashes), _board.goldEarnedAnims.size());
    Run(800);
    EXPECT_TRUE(_board.goldEarnedAnims.empty());
    EXPECT_FALSE(Square(0, 1)->goldTile->IsVisible());
    // An already gold square gets none: the second jewel turns (0,1) back
    // to gold and the other two plain.
    Click(1);
    ASSERT_EQ(1u, _board.goldEarnedAnims.size());
    EXPECT_EQ(Square(0, 1)->woodenTile->GetX() - 20, _board.goldEarnedAnims[0]->GetX());
    EXPECT_EQ(Square(0, 1)->woodenTile->GetY() - 20, _board.goldEarnedAnims[0]->GetY());
}

TEST_F(ParityTest, SquareSoundsStayQuietAtFirstAndRepeatAtMostEvery200ms)
{
    SetUpLevel("[L]\nVariation=A\nNumRows=3\nRow2=M,-,B,B,G\n");
    Click(0);
    Frame(100);
    Click(0);
    EXPECT_EQ(0, SquareSounds());

    Run(600);
    Click(0);
    EXPECT_EQ(1, _host.Count("AU_SPACE_TURNED_GOLD"));
    EXPECT_EQ(1, _host.Count("AU_SPACE_TURNED_PLAIN"));
    Frame(100);
    Click(0);
    EXPECT_EQ(2, SquareSounds());
    Run(250);
    Click(0);
    EXPECT_GT(SquareSounds(), 2);
}

// Frames paced at 60 a second span one or two of the hold's 10 ms ticks:
// the hold counts the ticks, so its 500 ms and 200 ms are the clock's.
TEST_F(ParityTest, TheSoundHoldCountsTheClocksTicksNotFrames)
{
    SetUpLevel("[L]\nVariation=A\nNumRows=3\nRow2=M,-,B,B,G\n");
    Run(476, 17);
    Click(0);
    EXPECT_EQ(0, SquareSounds()) << "476 ms: still quiet";
    Run(34, 17);
    Click(0);
    EXPECT_EQ(1, SquareSounds()) << "510 ms: the first sound";
    Run(187, 17);
    Click(0);
    EXPECT_EQ(1, SquareSounds()) << "187 ms later: quiet again";
    Run(34, 17);
    Click(0);
    EXPECT_EQ(2, SquareSounds()) << "221 ms later: it sounds";
}

TEST_F(ParityTest, EndGamePresentsAgainOnlyWithBothEndFlags)
{
    SetUpLevel("[L]\nVariation=A\nNumRows=3\nRow2=M,-,B,G\n");
    _board.endGameASAP = true;
    _board.EndGame();
    EXPECT_TRUE(_host.solved.empty());
    _board.canEndGame = true;
    _board.EndGame();
    ASSERT_EQ(1u, _host.solved.size());
    EXPECT_EQ(EJBBoardHost::SolvedBy::EndGame, _host.solved[0]);
    EXPECT_FALSE(_board.isPuzzleOpen);
    EXPECT_TRUE(_board.canEndGame);
    EXPECT_TRUE(_board.endGameASAP);
}

TEST_F(ParityTest, AHotSpotOutsideVariationDShowsPlainButCounts)
{
    // Every square but the hot spot starts gold: the board is not solved.
    SetUpLevel("[L]\nVariation=C\nNumRows=3\nRow2=-,-,G,H1,G\n");
    EXPECT_TRUE(_host.solved.empty());
    gSquare* spot = Square(0, 1);
    EXPECT_TRUE(spot->hotSpotTile->IsVisible());
    EXPECT_FALSE(spot->goldTile->IsVisible());
    // An odd count on it still shows the hot spot...
    _board.startGoldAmounts[0]->values[1] = 1;
    _board.goldEarnedAnims.push_back(nullptr); // hold the solved board back for a look
    _board.updateZovorGrid();
    EXPECT_TRUE(spot->hotSpotTile->IsVisible());
    EXPECT_FALSE(spot->goldTile->IsVisible());
    // ...and completes the board.
    _board.goldEarnedAnims.clear();
    _board.updateZovorGrid();
    ASSERT_EQ(1u, _host.solved.size());
}

TEST_F(ParityTest, ResetZovorGridZeroesEverySquareUntilTheNextRecount)
{
    SetUpLevel(kAllBeams);
    const auto start = Amounts();
    _board.ResetZovorGrid();
    for (const auto& row : Amounts())
        for (int amount : row)
            EXPECT_EQ(0, amount);
    _board.updateZovorGrid();
    EXPECT_EQ(start, Amounts());
}

} // namespace
