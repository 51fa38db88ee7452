// The shipped match-3 data: every level of cfg/zelmora.cfg builds a board,
// every picture and sound the board names is registered, and the squares
// and covers read at a glance.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <algorithm>
#include <set>
#include <string>

#include "foundation/ConfigFile.h"
#include "media/Canvas.h"
#include "screens/match3/Match3Level.h"
#include "TestSupport.h"

namespace {

class Match3DataTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ConfigFile::DeleteGlobalConfigs();
        ConfigFile::TurnEncryption(false);
    }
    // Keys of one section of a shipped configuration file, read as text.
    std::set<std::string> Keys(const std::string& file, const std::string& section)
    {
        std::set<std::string> keys;
        const std::string text = testsupport::ReadFile(testsupport::ResourcesDir() + "/" + file);
        std::string current;
        size_t start = 0;
        while (start < text.size()) {
            size_t end = text.find('\n', start);
            if (end == std::string::npos)
                end = text.size();
            const std::string line = text.substr(start, end - start);
            start = end + 1;
            if (line.empty() || line[0] == '#')
                continue;
            if (line[0] == '[')
                current = line.substr(1, line.find(']') - 1);
            else if (current == section && line.find('=') != std::string::npos)
                keys.insert(line.substr(0, line.find('=')));
        }
        return keys;
    }

    testsupport::TempUserFolder _user;
};

TEST_F(Match3DataTest, EveryLevelReadsWithEnoughJewelTypesAndARegisteredBacking)
{
    testsupport::ScopedChdir cd(testsupport::ResourcesDir());
    ConfigFile config("cfg/zelmora.cfg", false, true, false, true);
    const std::set<std::string> images = Keys("cfg/images.cfg", "images");
    const Match3Animation a = ReadAnimation(config);
    EXPECT_GT(a.ZovorSwapSpeed, 0);
    EXPECT_EQ(a.initialHintTimer, 10);
    EXPECT_EQ(a.hintTimer, 5);
    EXPECT_GT(a.InZovorGridDropTimeMaxVar, 0);
    bool bigBoard = false, buried = false, extra = false, holes = false, startCoins = false;
    for (const char* level : {"Zelmora1", "Zelmora2", "Zelmora3", "Zelmora4"}) {
        const Match3LevelLayout layout = ReadLevelLayout(config, level);
        int types = 0;
        for (bool on : layout.zovorTypeEnabled)
            types += on ? 1 : 0;
        EXPECT_GE(types, 4) << level;
        EXPECT_LT(types, 9) << level;
        EXPECT_GT(layout.numRows, 0) << level;
        EXPECT_TRUE(images.count(layout.boardBacking)) << level << " " << layout.boardBacking;
        size_t longest = 0;
        for (const Match3ZovorArray& row : layout.rows) {
            longest = std::max(longest, row.cells.size());
            for (int c : row.cells) {
                buried = buried || c == kCellBuried;
                extra = extra || c == kCellExtraBuried;
                holes = holes || c == kCellDisabled;
            }
        }
        EXPECT_LE(longest, 13u) << level;
        bigBoard = bigBoard || (longest == 10 && layout.numRows == 8);
        startCoins = startCoins || (layout.startWithGoldCoins && layout.maxGoldCoins == 2);
    }
    EXPECT_TRUE(bigBoard && buried && extra && holes && startCoins);
}

TEST_F(Match3DataTest, EveryBoardPictureAndSoundIsRegistered)
{
    const std::set<std::string> images = Keys("cfg/images.cfg", "images");
    for (int i = 0; i <= kGoldCoinIndex; ++i) {
        const ZovorTypeInfo& t = ZovorTypeOf(i);
        for (const char* key : {t.idleImage, t.fadeImage, t.buriedImage, t.extraBuriedImage})
            EXPECT_TRUE(images.count(key)) << key;
    }
    for (const char* key :
         {"img_goldCoinFall", "img_woodenTile", "img_goldTile", "img_gridBIG", "img_buriedFade",
          "img_totalBuriedFade", "img_goldTileEarned", "img_dustAnim", "img_specialBlastAnim"})
        EXPECT_TRUE(images.count(key)) << key;
    // Every first-time balloon of the board's numbers, also those that no
    // rule of the board offers today.
    for (int n = 13; n <= 22; ++n)
        EXPECT_TRUE(images.count("img_toolTipBalloon" + std::to_string(n))) << n;
    const std::set<std::string> sounds = Keys("cfg/sounds.cfg", "sounds");
    for (const char* name :
         {"AU_FALL", "AU_MATCH", "AU_MATCH2", "AU_MATCH7", "AU_GOLD_MATCHED", "AU_BURIED_APPEARED",
          "AU_BURIED_EXPLODE", "AU_ZOVOR_MOUSEOVER", "AU_FREEGOLDTING", "AU_GOLD_FALL"})
        EXPECT_TRUE(sounds.count(name)) << name;
    EXPECT_TRUE(sounds.count("GROUP_AU_GEMLAND"));
    for (int n = 1; n <= 6; ++n)
        EXPECT_TRUE(
            testsupport::Exists(testsupport::ResourcesDir() + "/sounds/gem" + std::to_string(n) + ".ogg"));
}

// Mean brightness (0..255) of the outer band of a 38-pixel square taken
// from a picture at (left, top): the part of a square a jewel leaves showing.
double RimBrightness(const std::string& file, int left, int top)
{
    SDL_Surface* surface = IMG_Load((testsupport::ResourcesDir() + "/" + file).c_str());
    if (!surface) {
        ADD_FAILURE() << file << ": " << IMG_GetError();
        return 0.0;
    }
    double sum = 0.0;
    int n = 0;
    for (int y = 0; y < 38; ++y)
        for (int x = 0; x < 38; ++x) {
            if (x >= 5 && x < 33 && y >= 5 && y < 33)
                continue;
            Color c = Canvas::GetPixel(surface, left + x, top + y);
            sum += 0.299 * c.R() + 0.587 * c.G() + 0.114 * c.B();
            ++n;
        }
    SDL_FreeSurface(surface);
    return sum / n;
}

TEST_F(Match3DataTest, AGoldSquareStandsApartFromAWoodenOneAroundItsJewel)
{
    // The wooden squares are cut from the board picture; the gold square is
    // the first frame of its shimmer sheet.
    const double wood = RimBrightness("images/match3/grid_big.png", 40, 40);
    const double gold = RimBrightness("images/match3/gold_tile.png", 0, 0);
    EXPECT_GT(gold - wood, 90.0) << "gold " << gold << ", wood " << wood;
}

TEST_F(Match3DataTest, EveryJewelShowsItsOwnKindUnderEitherCover)
{
    // A buried or deep-buried jewel still makes lines by its kind, so the
    // player must see which kind each cover holds.
    std::set<std::string> buried;
    std::set<std::string> deep;
    for (int i = 0; i < kNumJewelTypes; ++i) {
        const ZovorTypeInfo& t = ZovorTypeOf(i);
        EXPECT_TRUE(buried.insert(t.buriedImage).second) << t.buriedImage;
        EXPECT_TRUE(deep.insert(t.extraBuriedImage).second) << t.extraBuriedImage;
    }
}

} // namespace
