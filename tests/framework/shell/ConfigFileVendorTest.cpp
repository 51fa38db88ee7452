// The distribution-channel reader: the channel name and the connect switch.
#include "shell/ConfigFileVendor.h"
#include "media/Image.h"
#include "HeadlessEnvironment.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <string>

// SDL's dummy drivers and a user folder of the program's own, for every test.
static ::testing::Environment* const kHeadless =
    ::testing::AddGlobalTestEnvironment(new testsupport::HeadlessEnvironment());

TEST(ConfigFileVendor, NameAndConnectSwitch)
{
    // The switch is on unless the file turns it off: a missing key gives true, and so does 2,
    // since only zero means off. A missing name is empty, with or without the [vendor] section.
    const struct {
        const char* text;
        const char* name;
        bool canConnect;
    } cases[] = {
        {"[vendor]\nname=Kolv\ncanConnect=0\n", "Kolv", false},
        {"[vendor]\nname=Shop\ncanConnect=2\n", "Shop", true},
        {"[vendor]\n", "", true},
        {"", "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        testsupport::TempDir dir;
        testsupport::WriteFile(dir.File("vendor.cfg"), c.text);
        ConfigFileVendor vendor(dir.File("vendor.cfg"));
        EXPECT_EQ(vendor._name, c.name);
        EXPECT_EQ(vendor._canConnect, c.canConnect);
    }
    testsupport::TempDir dir;
    // This folder is new and holds no vendor.cfg, and the result is the same as for an empty file.
    ConfigFileVendor missing(dir.File("vendor.cfg"));
    EXPECT_EQ(missing._name, "");
    EXPECT_TRUE(missing._canConnect);
}

// The two logo links: their keys, defaults and pictures.
TEST(ConfigFileVendor, LogoLinks)
{
    // The first test loads no picture and does without a screen. This one opens a dummy screen
    // before the reader loads its pictures, and closes SDL at its end.
    testsupport::OpenDummyScreen(64, 64);
    testsupport::TempDir dir;
    const std::string picture = testsupport::ResourcesDir() + "/images/demo_button.png";
    // Each of the three host switches is set to the opposite of its default, which the [distlink]
    // checks show further down. A switch that was not read would therefore fail here.
    testsupport::WriteFile(dir.File("vendor.cfg"),
                           "[hostlink]\nurl=https://example.org/\nrelpos=pos2\nshadow=3,4\n"
                           "imgusecolorkey=0\nimgperpixel=1\nimgperpixelaccuracy=0\nimg=" +
                               picture + "\n[distlink]\nimg=images/nowhere.png\n");
    {
        // The block destroys this reader, which has loaded a picture, before SDL_Quit runs.
        ConfigFileVendor vendor(dir.File("vendor.cfg"));
        const ChannelLink& host = vendor._hostLink;
        EXPECT_EQ(host._url, "https://example.org/");
        EXPECT_EQ(host._relPos, "pos2");
        EXPECT_EQ(host._shadow.x, 3);
        EXPECT_EQ(host._shadow.y, 4);
        EXPECT_FALSE(host._useColorKey);
        EXPECT_TRUE(host._perPixel);
        EXPECT_FALSE(host._perPixelAccuracy);
        ASSERT_NE(host._image, nullptr);
        EXPECT_EQ(host._image->GetW(), 120) << "one of four frames of the strip";
        // The text gives relpos, a name, but no position of its own, so x stays 0.
        EXPECT_EQ(host._pos.x, 0);

        // [distlink] defaults; its relpos is not required; a picture that
        // does not load gives none.
        const ChannelLink& dist = vendor._distLink;
        EXPECT_EQ(dist._url, "");
        EXPECT_EQ(dist._relPos, "");
        EXPECT_TRUE(dist._useColorKey);
        EXPECT_FALSE(dist._perPixel);
        EXPECT_TRUE(dist._perPixelAccuracy);
        EXPECT_EQ(dist._image, nullptr);
    }
    // A missing required host relpos reads "0".
    testsupport::WriteFile(dir.File("bare.cfg"), "[vendor]\nname=x\n");
    ConfigFileVendor bare(dir.File("bare.cfg"));
    // The two links differ here: without the key the host's relpos reads "0", while that of
    // [distlink] above read as an empty string.
    EXPECT_EQ(bare._hostLink._relPos, "0");
    EXPECT_EQ(bare._hostLink._image, nullptr);
    SDL_Quit();
}
