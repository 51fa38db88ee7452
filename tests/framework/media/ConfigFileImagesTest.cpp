// Configuration entries turned into sheets and images: the registry entry
// "file[,columns[,rows[,flags]]]", file entries of dialogs and screens, and
// the file-or-registry choice of SmartNewImage.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "media/Canvas.h"
#include "foundation/ConfigFile.h"
#include "media/Image.h"
#include "media/ImageResource.h"
#include "media/ImageResources.h"
#include "framework/media/SheetTestSupport.h"
#include "TestSupport.h"

namespace fs = std::filesystem;

namespace {

// The entries are read one at a time by key, so valid and malformed ones can share a section.
// Paths are relative to the temporary folder that SetUp changes into.
const char* kEntries = "[sheets]\n"
                       "plain=images/x.png\n"
                       "four=images/x.png,4\n"
                       "anim=images/x.png,4,2,perpixel,rle\n"
                       "opaque=images/x.png,2,1,opaque\n"
                       "blank_before_flag=images/x.png,1,1, rle\n"
                       "unknown_flag=images/x.png,1,1,rle,shiny\n"
                       "zero_columns=images/x.png,0\n"
                       "flag_for_columns=images/x.png,perpixel\n"
                       "zero_rows=images/x.png,2,0\n"
                       "empty=\n"
                       "no_file=images/none.png\n"
                       "huge_grid=images/x.png,100000,100000\n"
                       "\n"
                       "[dialog]\n"
                       "img=images/x.png\n"
                       "imgname=img_star\n"
                       "\n"
                       "[registry_only]\n"
                       "imgname=img_star\n"
                       "\n"
                       "[broken_file]\n"
                       "img=images/none.png\n"
                       "imgname=img_star\n";

class ConfigImagesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories(_dir.File("cfg"));
        fs::create_directories(_dir.File("images"));
        testsupport::WriteFile(_dir.File("cfg/test.cfg"), kEntries);
        testsupport::WriteFile(_dir.File("cfg/images.cfg"), "[images]\nimg_star=images/star.png,1,1\n");
        // Four columns and two rows of 16 by 8 frames make a picture of 64 by 16 pixels; the width
        // of 64 is how later tests recognise it.
        sheettest::WriteFixtureSheet(_dir.File("images/x.png"), 4, 2, 16, 8);
        const SDL_Color magenta = {255, 0, 255, 255};
        const SDL_Color red = {200, 20, 20, 255};
        sheettest::WriteKeyedPicture(_dir.File("images/star.png"), 16, 16, magenta, red);
        // The folder is changed before the configuration is opened, because its own path and the
        // image paths in it are relative.
        _cwd.reset(new testsupport::ScopedChdir(_dir.Path()));
        _cfg.reset(new ConfigFile("cfg/test.cfg", false, true, false, true));
        _cfg->AllowFlushes(false);
    }
    void TearDown() override
    {
        // The configuration goes first, while its relative paths still hold, and then the old
        // working folder returns. The temporary folder is the first member and is therefore
        // destroyed last.
        _cfg.reset();
        _cwd.reset();
    }

    testsupport::TempDir _dir;
    std::unique_ptr<testsupport::ScopedChdir> _cwd;
    std::unique_ptr<ConfigFile> _cfg;
};

} // namespace

TEST_F(ConfigImagesTest, RegistryEntriesBecomeSheetsWithTheirFramesAndFlags)
{
    struct Case {
        // Left-out numbers count as one column and one row, and the transparency column is true
        // unless an entry says opaque or perpixel. An unknown flag is passed over without spoiling
        // the flags before it.
        const char* key;
        int columns, rows;
        bool perPixel, transparency, rle;
    } cases[] = {
        {"plain", 1, 1, false, true, false},
        {"four", 4, 1, false, true, false},
        {"anim", 4, 2, true, false, true}, // per-pixel sheets never use a colour key
        {"opaque", 2, 1, false, false, false},
        {"blank_before_flag", 1, 1, false, true, false}, // " rle" is not a flag
        {"unknown_flag", 1, 1, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        std::unique_ptr<ImageResource> sheet(_cfg->NewImageResource("sheets", c.key));
        ASSERT_NE(nullptr, sheet);
        EXPECT_TRUE(sheet->IsValid());
        EXPECT_EQ(c.columns, sheet->GetNumFrames());
        EXPECT_EQ(c.rows, sheet->GetNumRows());
        EXPECT_EQ(c.perPixel, sheet->IsPerPixelFormat());
        EXPECT_EQ(c.transparency, sheet->HasTransparency());
        EXPECT_EQ(c.rle, sheet->GetRLEWish());
        EXPECT_FALSE(sheet->AllowImageDelete()) << "the caller owns it";
    }
    // A missing key is a normal answer and gives null, unlike an entry that is present but
    // malformed. Reading must not mark the file as changed either.
    EXPECT_EQ(nullptr, _cfg->NewImageResource("sheets", "not_there"));
    EXPECT_FALSE(_cfg->IsDirty());
}

using ConfigImagesDeathTest = ConfigImagesTest;

// The fields are taken by position, so a flag in the second place is read as a column count and
// fails the same check as a zero.
TEST_F(ConfigImagesDeathTest, MalformedEntriesAndUnloadableFilesAreFatalAndNameTheirKey)
{
    // In this style the child process starts the test program anew and runs the test up to the
    // statement that should die, so SetUp runs there again with a folder of its own.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        const char* key;
        // The text goes into a regular expression unescaped, so a condition with brackets, dots or
        // stars would need backslashes like those around the section name.
        const char* condition;
    } cases[] = {
        {"zero_columns", "cols >= 1"}, {"flag_for_columns", "cols >= 1"},
        {"zero_rows", "rows >= 1"},    {"empty", "numTokens > 0"},
        {"no_file", "ir->_valid"},     {"huge_grid", "ir->_valid"}, // more frames than pixels
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // The line names the reader's own source, the condition, and the file, section and key.
        EXPECT_DEATH(_cfg->NewImageResource("sheets", c.key),
                     std::string("ConfigFileImages.cpp:[0-9]+: Assertion `") + c.condition +
                         "' failed: configuration file cfg/test.cfg, \\[sheets\\] " + c.key);
    }
}

TEST_F(ConfigImagesTest, FileEntriesMakeImagesThatOwnTheirSheets)
{
    EXPECT_EQ(nullptr, _cfg->NewImage("dialog", "missing_key"));

    std::unique_ptr<Image> single(_cfg->NewImage("dialog", "img"));
    ASSERT_NE(nullptr, single);
    ASSERT_NE(nullptr, single->GetCanvas());
    EXPECT_EQ(1, single->GetNumFrames()) << "fewer than two columns: the whole file as one frame";
    // The width is that of all four columns, 4 * 16, because no column count was given.
    EXPECT_EQ(64, single->GetW());

    std::unique_ptr<Image> framed(_cfg->NewImage("dialog", "img", true, 4, 2));
    ASSERT_NE(nullptr, framed);
    ImageResource* sheet = framed->GetImageResource();
    ASSERT_NE(nullptr, sheet);
    EXPECT_EQ(4, sheet->GetNumFrames());
    EXPECT_TRUE(sheet->IsPerPixelFormat());
    // This mark sets the sheet apart from one made by NewImageResource, which the image would
    // leave alone.
    EXPECT_TRUE(sheet->AllowImageDelete());
    EXPECT_TRUE(framed->IsCurrentFrame(0, 0));
    EXPECT_EQ("", sheettest::CompareWithFixture(framed->GetCanvas(), 0, 0, false, false, false));
    // The id is fetched while the sheet still exists, as the pointer is of no use after the reset.
    // An empty tracked name then shows that the sheet is gone.
    const int id = sheet->GetTrackingId();
    framed.reset();
    EXPECT_EQ("", Debug::GetTrackedName(id)) << "the image deletes the sheet it was given";

    // The same entry is fatal through NewImageResource. Here the caller gets an image without a
    // canvas and has to check for that.
    std::unique_ptr<Image> unloadable(_cfg->NewImage("sheets", "no_file"));
    ASSERT_NE(nullptr, unloadable) << "no validity check here";
    EXPECT_EQ(nullptr, unloadable->GetCanvas());
}

TEST_F(ConfigImagesTest, SmartNewImagePrefersTheFileAndFallsBackToTheRegistry)
{
    // Must exist before the first lookup by name and outlive the images below, which use its
    // sheets without owning them. Being declared first, it is destroyed last.
    ImageResources registry("cfg/images.cfg");

    std::unique_ptr<Image> fromFile(_cfg->SmartNewImage("dialog", "imgname", "img"));
    ASSERT_NE(nullptr, fromFile);
    EXPECT_NE(ImageResources::Get("img_star"), fromFile->GetImageResource()) << "the file wins";
    // 64 is the width of the sheet named by the file entry; the registry's star is only 16 wide.
    EXPECT_EQ(64, fromFile->GetW());

    struct Case {
        const char* section;
        const char* fileKey;
    } cases[] = {
        {"registry_only", "img"}, // no file entry in the section
        {"dialog", ""},           // no file key asked for
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.section);
        std::unique_ptr<Image> fromRegistry(_cfg->SmartNewImage(c.section, "imgname", c.fileKey));
        ASSERT_NE(nullptr, fromRegistry);
        // The very sheet of the registry is used, not a copy, so a change to it would show in
        // every image made from it.
        EXPECT_EQ(ImageResources::Get("img_star"), fromRegistry->GetImageResource());
        EXPECT_TRUE(fromRegistry->GetCanvas()->HasColorKey()) << "transparency follows the sheet";
        EXPECT_EQ(Color(255, 0, 255), fromRegistry->GetCanvas()->GetColorKey());
    }

    // A file entry whose file does not load still gives an image (that shows
    // nothing), so the registry key is not consulted.
    std::unique_ptr<Image> broken(_cfg->SmartNewImage("broken_file", "imgname", "img"));
    ASSERT_NE(nullptr, broken);
    EXPECT_EQ(nullptr, broken->GetCanvas());

    // This section has neither of the two keys, and only then is the result null.
    EXPECT_EQ(nullptr, _cfg->SmartNewImage("sheets", "imgname", "img")) << "neither entry";
}
