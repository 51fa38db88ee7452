// Reading jewel-board level sections: codes, hot spots, floating jewels,
// the per-variation rules and malformed sections.
#include "screens/board/EJBLevel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/ConfigFile.h"
#include "foundation/Debug.h"
#include "TestSupport.h"

namespace {

class EJBLevelTest : public ::testing::Test {
protected:
    EJBLevel Read(const std::string& section)
    {
        // A new name each time: a file read once leaves a scrambled twin
        // that later reads of the same name would prefer.
        const std::string path = _dir.File("levels" + std::to_string(++_files) + ".cfg");
        testsupport::WriteFile(path, "[L]\n" + section);
        ConfigFile file(path);
        file.AllowFlushes(false);
        return EJBLevel::Read(file, "L");
    }

    testsupport::TempUserFolder _user;
    testsupport::TempDir _dir;
    int _files = 0;
};

TEST_F(EJBLevelTest, CellCodesAndDroppedPieces)
{
    struct Case {
        const char* piece;
        int withHotSpots;
        int withoutHotSpots;
    } cases[] = {
        {"-", 0, 0},  {"B", 1, 1},    {"G", 2, 2},  {"M", 3, 3},   {"H1", 4, -1},
        {"H", 4, -1}, {"B ", -1, -1}, {"", -1, -1}, {"b", -1, -1}, {"GG", -1, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.withHotSpots, EJBLevel::CellCode(c.piece, true)) << "[" << c.piece << "]";
        EXPECT_EQ(c.withoutHotSpots, EJBLevel::CellCode(c.piece, false)) << "[" << c.piece << "]";
    }
    EXPECT_EQ(2, EJBLevel::TileCode("J"));
    EXPECT_EQ(-1, EJBLevel::TileCode("B"));
}

TEST_F(EJBLevelTest, ABlankAfterAPieceDropsItAndTheRowMovesLeft)
{
    const EJBLevel level = Read("Variation=A\nNumRows=1\nRow0=B ,G,,B\n");
    ASSERT_EQ(1u, level.rows.size());
    EXPECT_EQ((std::vector<int>{2, 1}), level.rows[0]);
}

TEST_F(EJBLevelTest, TheLastCharacterOfAnHPieceNamesItsHotSpot)
{
    const EJBLevel level = Read("Variation=C\nNumRows=3\nRow2=-,-,H12,B\n"
                                "HotSpot2x=1\nHotSpot2y=-2\nHotSpot2xA=3\nHotSpot2yA=-1\n"
                                "HotSpot12x=9\n");
    ASSERT_EQ(1u, level.hotSpots.size());
    EXPECT_EQ(1, level.hotSpots[0].x);
    EXPECT_EQ(-2, level.hotSpots[0].y);
    EXPECT_EQ(3, level.hotSpots[0].xA);
    EXPECT_EQ(-1, level.hotSpots[0].yA);
    EXPECT_TRUE(level.hotSpots[0].vertical);
    EXPECT_EQ((std::vector<int>{0, 0, 4, 1}), level.rows[2]);
}

TEST_F(EJBLevelTest, VariationRules)
{
    const std::string body = "NumRows=3\nRow2=M,-,H1,B,M\nDifficulty=Hard\nNumJewels=1\n"
                             "Zovor0NumRows=1\nZovor0Row0=J\nZovor0Pos=600,200\nZovor0Image=img_blueIdle\n"
                             "Zovor0x=0\nZovor0y=0\n";
    struct Case {
        const char* variation;
        std::vector<int> row2;
        size_t hotSpots;
        int type;
        bool varD, grid, reached, tiles;
    } cases[] = {
        // An "H" is dropped in A and B; C keeps the "M" but makes no jewel of it.
        {"A", {3, 0, 1, 3}, 0, -1, false, true, true, false},
        {"B", {3, 0, 1, 3}, 0, -1, false, false, true, true},
        {"C", {3, 0, 4, 1, 3}, 1, 1, false, true, false, false},
        {"D", {3, 0, 4, 1, 3}, 1, 0, true, false, false, true},
    };
    for (const Case& c : cases) {
        const EJBLevel level = Read(std::string("Variation=") + c.variation + "\n" + body);
        ASSERT_TRUE(level.IsValid()) << c.variation;
        EXPECT_EQ(c.row2, level.rows[2]) << c.variation;
        EXPECT_EQ(c.hotSpots, level.hotSpots.size()) << c.variation;
        EXPECT_EQ(c.varD, level.varD) << c.variation;
        EXPECT_EQ(c.grid, level.floatingGridShow) << c.variation;
        EXPECT_EQ(c.reached, level.hotSpotsSucceededReached) << c.variation;
        if (c.variation[0] == 'A') {
            EXPECT_TRUE(level.jewels.empty());
            continue;
        }
        ASSERT_EQ(1u, level.jewels.size()) << c.variation;
        EXPECT_EQ(c.type, level.jewels[0].type) << c.variation;
        EXPECT_EQ(c.tiles, !level.jewels[0].tileRows.empty()) << c.variation;
        EXPECT_EQ(600, level.jewels[0].homeX);
        EXPECT_EQ("img_blueIdle", level.jewels[0].image);
    }
}

TEST_F(EJBLevelTest, HotSpotSuccessStartsClearOnlyWhereItCanBeReached)
{
    // C starts false even without a hot spot; D only when it has one.
    EXPECT_FALSE(Read("Variation=C\nNumRows=3\nRow2=-,-,B\n").hotSpotsSucceededReached);
    EXPECT_TRUE(Read("Variation=D\nNumRows=3\nRow2=-,-,B\n").hotSpotsSucceededReached);
    EXPECT_FALSE(Read("Variation=D\nNumRows=3\nRow2=-,-,H1\n").hotSpotsSucceededReached);
}

TEST_F(EJBLevelTest, JewelSlidesAndTypes)
{
    const std::string jewels = "NumRows=0\nNumJewels=2\nZovor0x=2\nZovor0y=0\nZovor1x=0\nZovor1y=-1\n";
    const EJBLevel c = Read("Variation=C\n" + jewels);
    ASSERT_EQ(2u, c.jewels.size());
    EXPECT_EQ(1, c.jewels[0].type);
    EXPECT_EQ(2, c.jewels[0].slideX);
    EXPECT_EQ(-1, c.jewels[1].slideY);
    const EJBLevel b = Read("Variation=B\n" + jewels);
    EXPECT_EQ(-1, b.jewels[0].type);
    EXPECT_EQ(0, b.jewels[0].slideX);
    // A missing or malformed position is (0, 0).
    EXPECT_EQ(0, b.jewels[0].homeX);
    EXPECT_EQ(0, Read("Variation=C\nNumJewels=1\nZovor0Pos=5;6\n").jewels[0].homeY);
}

TEST_F(EJBLevelTest, MalformedSectionsStayEmptyOrBounded)
{
    struct Case {
        const char* name;
        const char* text;
        bool valid;
        size_t rows;
        size_t jewels;
    } cases[] = {
        {"no variation", "NumRows=3\nRow0=B,B,B\n", false, 0, 0},
        {"lower-case variation", "Variation=a\nNumRows=3\n", false, 0, 0},
        {"two letters", "Variation=AB\nNumRows=3\n", false, 0, 0},
        {"no rows", "Variation=A\n", true, 0, 0},
        {"negative rows", "Variation=B\nNumRows=-4\nNumJewels=-2\n", true, 0, 0},
        {"huge counts", "Variation=B\nNumRows=1e9\nNumJewels=99999999\n", true, EJBLevel::kMaxLevelRows,
         EJBLevel::kMaxJewels},
        {"text for a number", "Variation=A\nNumRows=many\n", true, 0, 0},
    };
    for (const Case& c : cases) {
        const EJBLevel level = Read(c.text);
        EXPECT_EQ(c.valid, level.IsValid()) << c.name;
        EXPECT_EQ(c.rows, level.rows.size()) << c.name;
        EXPECT_EQ(c.jewels, level.jewels.size()) << c.name;
    }
    const EJBLevel slides = Read("Variation=C\nNumRows=1\nRow0=H1\nHotSpot1x=1e12\nHotSpot1xA=-1e12\n");
    EXPECT_EQ(EJBLevel::kMaxSlide, slides.hotSpots[0].x);
    EXPECT_EQ(-EJBLevel::kMaxSlide, slides.hotSpots[0].xA);
}

} // namespace
