// The sprite-animation reader: timing, subtitle and sprite records, with the
// defaults of missing keys and the passing over of empty image entries.
#include "shell/SpriteRunnerConfigFile.h"
#include "HeadlessEnvironment.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// SDL's dummy drivers and a user folder of the program's own, for every test.
::testing::Environment* const kHeadless =
    ::testing::AddGlobalTestEnvironment(new testsupport::HeadlessEnvironment());

// A file of its own per text: a file once read leaves a scrambled twin that
// a later read of the same name would prefer.
std::string Read(testsupport::TempDir& dir, const std::string& text)
{
    static int files = 0;
    const std::string path = dir.File("anim" + std::to_string(++files) + ".cfg");
    testsupport::WriteFile(path, text);
    return path;
}

} // namespace

TEST(SpriteRunnerConfigFile, DefaultsOfAnEmptyFile)
{
    testsupport::TempDir dir;
    SpriteRunnerConfigFile anim(Read(dir, ""));
    EXPECT_EQ(anim._background, "0");
    EXPECT_EQ(anim._seconds, 60);
    EXPECT_EQ(anim._frameMillis, 500);
    EXPECT_EQ(anim._numAnims, 0);
    EXPECT_TRUE(anim._anims.empty());
    EXPECT_EQ(anim._subtitleFontObj, nullptr);
}

TEST(SpriteRunnerConfigFile, RecordsKeepTheirOrderAndEmptyImagesAreSkipped)
{
    testsupport::TempDir dir;
    SpriteRunnerConfigFile anim(Read(dir,
                                     "[main]\nbackground=bg.png\nframemillis=0\n"
                                     "[animations]\nnum=4\nanim0img=a.png\nanim0frames=2.9\nanim0scale=1.5\n"
                                     "anim0mirror=h\nanim0rotation=-12.5\nanim0visible=0\nanim1img=\n"
                                     "anim1frames=7\nanim2img=c.png\nanim2pos=10,20\nanim2pri=2\n"
                                     "anim2loops=-1\nanim2transparency=2\nanim2sequence=1,2\n"));
    EXPECT_EQ(anim._background, "bg.png");
    EXPECT_EQ(anim._frameMillis, 1) << "a frame time below 1 counts as 1";
    EXPECT_EQ(anim._numAnims, 4);
    // anim1 is empty (skipped), anim3 is missing (kept, image "0").
    ASSERT_EQ(anim._anims.size(), 3u);
    const AnimData* a = anim._anims[0];
    EXPECT_EQ(a->_img, "a.png");
    EXPECT_EQ(a->_frames, 2);
    EXPECT_FLOAT_EQ(a->_scale, 1.5f);
    EXPECT_FLOAT_EQ(a->_rotation, -12.5f);
    EXPECT_EQ(a->_mirror, "h");
    EXPECT_FALSE(a->_visible);
    EXPECT_TRUE(a->_smooth);
    EXPECT_EQ(a->_pri, 5);
    EXPECT_EQ(a->_transparency, 1);
    EXPECT_EQ(a->_alpha, 255);
    const AnimData* c = anim._anims[1];
    EXPECT_EQ(c->_img, "c.png");
    EXPECT_EQ(c->_frames, 1);
    EXPECT_EQ(c->_pos.x, 10);
    EXPECT_EQ(c->_pos.y, 20);
    EXPECT_EQ(c->_pri, 2);
    EXPECT_EQ(c->_loops, -1);
    EXPECT_EQ(c->_transparency, 2);
    EXPECT_EQ(c->_sequence, "1,2");
    EXPECT_EQ(anim._anims[2]->_img, "0");
}

TEST(SpriteRunnerConfigFile, SubtitleKeysAreReadOnlyWithAFontSize)
{
    testsupport::TempDir dir;
    {
        SpriteRunnerConfigFile none(Read(dir, "[subtitle]\nfontsize=0\npos=5,6\nwidth=300\n"));
        EXPECT_EQ(none._subtitleFontObj, nullptr);
        EXPECT_EQ(none._subtitlePos.x, 0);
        EXPECT_EQ(none._subtitleWidth, 0);
    }
    SpriteRunnerConfigFile with(
        Read(dir, "[subtitle]\nfontsize=20\npos=5,6\nwidth=300\njustify=2\nfontstyle=0\n"
                  "col=1,2,3\nfont=" +
                      testsupport::ResourcesDir() + "/fonts/DejaVuSans.ttf\n"));
    EXPECT_NE(with._subtitleFontObj, nullptr);
    EXPECT_EQ(with._subtitlePos.x, 5);
    EXPECT_EQ(with._subtitleWidth, 300);
    EXPECT_EQ(with._subtitleJustify, 2);
    EXPECT_EQ(with._subtitleCol.R(), 1);
    EXPECT_EQ(with._subtitleCol.B(), 3);
}
