// The shipped puzzles of cfg/earlyjewelboard.cfg: each sets up and is
// solved by the moves it was made for. The frames are written into the
// build's test-output folder for a person to look at.
#include "BoardTestSupport.h"

#include <climits>

#include "framework/media/CanvasTestSupport.h"
#include "media/Canvas.h"

using namespace boardtest;

namespace {

class DemoTest : public BoardTest {
protected:
    void SetUp() override
    {
        BoardTest::SetUp();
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
        Run(600);
        Save(section + "_start.png");
    }

    // Frames as the screen runs them, with the per-frame end check.
    void Play(unsigned ms)
    {
        for (unsigned t = 0; t < ms; t += 10) {
            Frame(10);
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
        canvastest::SavePng(target.GetSurface(), testsupport::OutputDir() + "/jewelboard_" + name);
    }

    void Click(int k) { ASSERT_TRUE(_board.HandleButtonClicked(CEJBBoard::kFirstInLaidId + k)); }

    std::unique_ptr<ConfigFile> _shipped;
};

TEST_F(DemoTest, SunGateBorderJewelsOnly)
{
    Start("SunGate");
    EXPECT_EQ(7u, _board.inLayedJewels.size());
    for (int k : {0, 2, 5})
        Click(k);
    Play(800);
    ASSERT_EQ(1u, _host.solved.size());
    Save("SunGate_solved.png");
}

TEST_F(DemoTest, ScarabPlateTileJewelsInAHardLevel)
{
    Start("ScarabPlate");
    EXPECT_FALSE(_board.floatingGridShow);
    Drop(Jewel(0), 358, 180);
    Play(300);
    Drop(Jewel(1), 398, 260);
    Play(300);
    EXPECT_TRUE(_board.floatingJewels[0]->isSnapped);
    EXPECT_TRUE(_board.floatingJewels[1]->isSnapped);
    EXPECT_TRUE(_host.solved.empty());
    Save("ScarabPlate_placed.png");
    for (int k : {0, 2})
        Click(k);
    Play(800);
    ASSERT_EQ(1u, _host.solved.size());
    Save("ScarabPlate_solved.png");
}

TEST_F(DemoTest, TempleGateACoinSlidesItsHotSpotHome)
{
    Start("TempleGate");
    EXPECT_TRUE(_board.inLayedJewels.empty());
    EXPECT_EQ(std::make_pair(398, 180), Pos(Square(1, 1)->woodenTile));
    Drop(Jewel(0), 398, 180);
    Play(200);
    Save("TempleGate_sliding.png");
    Play(800);
    EXPECT_EQ(std::make_pair(358, 180), Pos(Square(1, 1)->woodenTile));
    ASSERT_EQ(1u, _host.solved.size());
    EXPECT_EQ(EJBBoardHost::SolvedBy::EndCheck, _host.solved[0]);
    Save("TempleGate_solved.png");
}

TEST_F(DemoTest, OasisWellEverything)
{
    Start("OasisWell");
    EXPECT_EQ(std::make_pair(318, 220), Pos(Square(1, 0)->woodenTile));
    Drop(Jewel(1), 398, 260);
    Play(300);
    EXPECT_TRUE(_board.floatingJewels[1]->isSnapped);
    for (int k : {0, 1})
        Click(k);
    Play(800);
    EXPECT_TRUE(_host.solved.empty());
    Drop(Jewel(0), 318, 220);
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
        const bool plain = sounds.find(std::string("\n") + name + "=") != std::string::npos;
        const bool delayed = sounds.find(std::string("\nDELAY_") + name + "=") != std::string::npos;
        EXPECT_TRUE(plain || delayed) << name;
    }
}

} // namespace
