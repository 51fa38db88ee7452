// The shipped puzzles of cfg/earlyjewelboard.cfg: each sets up and is
// solved by the moves it was made for. The frames are written into the
// build's test-output folder for a person to look at.
#include "BoardTestSupport.h"

#include <climits>

#include "framework/media/CanvasTestSupport.h"
#include "media/Canvas.h"

using namespace boardtest;

namespace {

// Plays four puzzles of the level file from set-up to solved on a headless board, and checks a
// fixed list of sound names against the sound registry. A test calls Start with a section name,
// carries floating jewels with Drop and presses border jewels with Click, which goes straight to
// the board. Play has to follow the moves: it advances the clock and polls the end check before
// the test reads _host.solved. Save paints the scene at chosen moments.
class DemoTest : public BoardTest {
protected:
    void SetUp() override
    {
        BoardTest::SetUp();
        // The relative path works because BoardEnvironment has made the resources folder the
        // working directory.
        _shipped.reset(new ConfigFile("cfg/earlyjewelboard.cfg"));
        _shipped->AllowFlushes(false);
        _board.levelFile = _shipped.get();
    }

    void Start(const std::string& section)
    {
        _board.SetUpGrid(section);
        Frame(0);
        ASSERT_FALSE(_board.zovorGrid->rows.empty()) << section;
        EXPECT_TRUE(_host.solved.empty()) << section;
        // Lets the 500 ms hold on square sounds run out before the first move.
        Run(600);
        Save(section + "_start.png");
    }

    // Frames as the screen runs them, with the per-frame end check.
    void Play(unsigned ms)
    {
        for (unsigned t = 0; t < ms; t += 10) {
            Frame(10);
            // Polled after every frame, because the check refuses while a hot spot slides and the
            // puzzle can then end only on a later frame.
            _board.CheckEndRequest();
        }
    }

    void Save(const std::string& name)
    {
        Canvas target(800, 600);
        target.FillRect(Rectangle(0, 0, 800, 600), Color(40, 36, 48));
        target.GetDirtyRects().push_back(Rectangle(0, 0, 800, 600));
        _scene.Paint(&target, true, INT_MIN, INT_MAX);
        target.GetDirtyRects().clear();
        // The name brings its own extension: SunGate_start.png becomes
        // jewelboard_SunGate_start.png.
        canvastest::SavePng(target.GetSurface(), testsupport::OutputDir() + "/jewelboard_" + name);
    }

    void Click(int k) { ASSERT_TRUE(_board.HandleButtonClicked(CEJBBoard::kFirstInLaidId + k)); }

    // The board holds a plain pointer to this file; TearDown destroys the board before the
    // fixture's members go.
    std::unique_ptr<ConfigFile> _shipped;
};

// Square (i, j) of a 7 by 7 board lies at (318 + 40 j, 140 + 40 i).
TEST_F(DemoTest, SunGateBorderJewelsOnly)
{
    Start("SunGate");
    ASSERT_EQ(9u, _board.inLayedJewels.size());
    EXPECT_EQ(std::make_pair(558, 380), Pos(Square(6, 6)->woodenTile)) << "seven rows of seven";
    // No single border jewel solves it; four do: the top-left corner, the
    // middle column, the third and the fifth row.
    for (int k : {0, 2, 6})
        Click(k);
    Play(800);
    EXPECT_TRUE(_host.solved.empty());
    Click(7);
    Play(800);
    ASSERT_EQ(1u, _host.solved.size());
    Save("SunGate_solved.png");
}

TEST_F(DemoTest, ScarabPlateTileJewelsInAHardLevel)
{
    Start("ScarabPlate");
    EXPECT_FALSE(_board.floatingGridShow);
    // The corner lands on square (1, 1): 318 + 40 = 358 and 140 + 40 = 180. The next jewel goes to
    // (5, 4).
    Drop(Jewel(0), 358, 180);
    Play(300);
    Drop(Jewel(1), 478, 340);
    Play(300);
    EXPECT_TRUE(_board.floatingJewels[0]->isSnapped);
    EXPECT_TRUE(_board.floatingJewels[1]->isSnapped);
    EXPECT_TRUE(_host.solved.empty());
    Save("ScarabPlate_placed.png");
    for (int k : {3, 6})
        Click(k);
    Play(800);
    ASSERT_EQ(1u, _host.solved.size());
    Save("ScarabPlate_solved.png");
}

TEST_F(DemoTest, TempleGateACoinSlidesItsHotSpotHomeAndBorderJewelsFinish)
{
    Start("TempleGate");
    EXPECT_EQ(8u, _board.inLayedJewels.size());
    // Row 6 belongs at y 140 + 240 = 380, so at 420 the hot spot starts one square low.
    EXPECT_EQ(std::make_pair(438, 420), Pos(Square(6, 3)->woodenTile)) << "pushed out of the board";
    Drop(Jewel(0), 438, 420);
    // A slide of one square takes 400 ms, so the picture catches it halfway.
    Play(200);
    Save("TempleGate_sliding.png");
    Play(800);
    EXPECT_EQ(std::make_pair(438, 380), Pos(Square(6, 3)->woodenTile));
    EXPECT_TRUE(_board.floatingJewels[0]->isSnapped);
    EXPECT_TRUE(_host.solved.empty()) << "the coin alone does not open the gate";
    Drop(Jewel(1), 358, 220);
    Play(300);
    EXPECT_TRUE(_board.floatingJewels[1]->isSnapped);
    for (int k : {0, 2})
        Click(k);
    Play(800);
    EXPECT_TRUE(_host.solved.empty());
    Click(7);
    Play(1200);
    ASSERT_EQ(1u, _host.solved.size());
    Save("TempleGate_solved.png");
}

TEST_F(DemoTest, OasisWellEverything)
{
    Start("OasisWell");
    EXPECT_EQ(std::make_pair(358, 420), Pos(Square(6, 1)->woodenTile));
    Drop(Jewel(1), 518, 300);
    Play(300);
    EXPECT_TRUE(_board.floatingJewels[1]->isSnapped);
    Click(1);
    Play(800);
    EXPECT_TRUE(_host.solved.empty());
    // The coin goes last here, with the other jewels in place, so the end has to wait for its
    // slide.
    Drop(Jewel(0), 358, 420);
    Play(200);
    Save("OasisWell_sliding.png");
    Play(1200);
    EXPECT_TRUE(_board.floatingJewels[0]->isSnapped);
    EXPECT_TRUE(_board.hotSpotsSucceededReached);
    ASSERT_EQ(1u, _host.solved.size());
    Save("OasisWell_solved.png");
}

TEST(DemoData, EverySoundTheBoardPlaysIsRegistered)
{
    const std::string sounds = testsupport::ReadFile(testsupport::ResourcesDir() + "/cfg/sounds.cfg");
    for (const char* name : {"AU_TOGGLE_BEAM_ON", "AU_TOGGLE_BEAM_OFF", "AU_CORRECT_PLACE",
                             "AU_HOT_SPOT_MOVE", "AU_SPACE_TURNED_PLAIN", "AU_SPACE_TURNED_GOLD",
                             "AU_EJB_SOLVE", "AU_INCORRECT_PLACE", "AU_SELECT"}) {
        // The line break before the name and the equals sign after it match a whole key, so a
        // DELAY_AU_SELECT entry does not pass as plain AU_SELECT. Either form counts as
        // registered.
        const bool plain = sounds.find(std::string("\n") + name + "=") != std::string::npos;
        const bool delayed = sounds.find(std::string("\nDELAY_") + name + "=") != std::string::npos;
        EXPECT_TRUE(plain || delayed) << name;
    }
}

} // namespace
