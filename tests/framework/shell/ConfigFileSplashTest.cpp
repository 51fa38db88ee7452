// The splash configuration reader: defaults, switches and truncated numbers.
#include "shell/ConfigFileSplash.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The file name is fixed, so a second text in the same folder would overwrite the first. Callers
// that need several texts use a new TempDir for each.
std::string Write(const testsupport::TempDir& dir, const std::string& text)
{
    const std::string path = dir.File("splash.cfg");
    testsupport::WriteFile(path, text);
    return path;
}

} // namespace

TEST(ConfigFileSplash, MissingKeysTakeTheirDefaults)
{
    testsupport::TempDir dir;
    // The arrow cursor leaves out hotspot and loopdelay to show their defaults, 0 and 32. The hand
    // cursor gives both, with a loopdelay of 0, to show that a zero from the file is kept and not
    // taken for a missing key.
    ConfigFileSplash splash(Write(dir, "[background]\nfadetime=1500.9\n"
                                       "[arrowcursor]\nimg=images/a.png\nframes=3\n"
                                       "[specialcursor]\nimg=images/s.png\nframes=1\n"
                                       "[handcursor]\nimg=images/h.png\nframes=1\nhotspot=11,1\nloopdelay=0\n"
                                       "[waitcursor]\nimg=images/w.png\nframes=4\n"));
    // Cut off, not rounded: 1500.9 would round to 1501.
    EXPECT_EQ(splash._fadeTime, 1500);
    EXPECT_EQ(splash._music, "");
    EXPECT_FALSE(splash._noMenu);
    EXPECT_EQ(splash._defaultFont, "fonts/arial.ttf");
    EXPECT_FALSE(splash._cursorsUsePerPixelAlpha);
    EXPECT_EQ(splash._cursorShadow.GetX(), 4);
    EXPECT_EQ(splash._cursorShadow.GetY(), 4);
    EXPECT_EQ(splash._backgroundImg, "0"); // required: a missing key reads "0"
    EXPECT_EQ(splash._arrowCursor._img, "images/a.png");
    EXPECT_EQ(splash._arrowCursor._frames, 3);
    EXPECT_EQ(splash._arrowCursor._hotSpot.GetX(), 0);
    EXPECT_EQ(splash._arrowCursor._loopDelay, 32);
    EXPECT_EQ(splash._handCursor._hotSpot.GetX(), 11);
    EXPECT_EQ(splash._handCursor._loopDelay, 0);
    EXPECT_EQ(splash._waitCursor._frames, 4);
    EXPECT_EQ(splash._specialCursor._img, "images/s.png");
}

TEST(ConfigFileSplash, SwitchesAreOnForAnyNonZeroNumber)
{
    const struct {
        const char* value;
        // The value counts as a number, not as a word: -1 and 2 are on because they differ from
        // zero, "0.0" is zero however it is written, and text that is no number reads as zero too.
        bool on;
    } cases[] = {{"2", true}, {"1", true}, {"0.0", false}, {"0", false}, {"-1", true}, {"junk", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        testsupport::TempDir dir;
        ConfigFileSplash splash(Write(dir, std::string("[background]\nnomenu=") + c.value +
                                               "\ncursorsuseperpixelalpha=" + c.value + "\n"));
        EXPECT_EQ(splash._noMenu, c.on);
        EXPECT_EQ(splash._cursorsUsePerPixelAlpha, c.on);
    }
}

TEST(ConfigFileSplash, AMissingFileLeavesEveryDefault)
{
    testsupport::TempDir dir;
    // The path is only named and nothing is written there, so each value checked below comes from
    // the reader itself.
    ConfigFileSplash splash(dir.File("none.cfg"));
    EXPECT_EQ(splash._fadeTime, 0);
    // A required text reads "0" when it is missing, just as a missing key does in a file that
    // exists.
    EXPECT_EQ(splash._arrowCursor._img, "0");
    EXPECT_EQ(splash._arrowCursor._frames, 0);
    // Reading must not create the file it failed to find.
    EXPECT_FALSE(testsupport::Exists(dir.File("none.cfg")));
}
