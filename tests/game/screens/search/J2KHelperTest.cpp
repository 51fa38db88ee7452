// Loading a search picture named "j2k://path[?query]": the query takes no
// part, the first load of a plain file leaves its scrambled twin, later
// loads read the twin, and a missing or broken file gives no surface.

#include <gtest/gtest.h>

#include <SDL.h>

#include "HeadlessEnvironment.h"
#include "LogWatch.h"
#include "TestSupport.h"
#include "foundation/Debug.h"
#include "screens/search/J2KHelper.h"

namespace {

testsupport::HeadlessOptions Options()
{
    testsupport::HeadlessOptions options = testsupport::HeadlessOptions::Video();
    // The test below reads a shipped picture by a path relative to the resources folder.
    options.resourcesFolder = true;
    return options;
}

::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new testsupport::HeadlessEnvironment(Options()));

TEST(J2KHelper, ThePlainFileLeavesItsTwinAndTheQueryIsIgnored)
{
    testsupport::TempDir dir;
    const std::string path = dir.File("sofa.jp2");
    // The picture is copied to a temporary folder because loading writes a twin next to the file,
    // and the resources must stay unchanged.
    testsupport::WriteFile(path, testsupport::ReadFile("images/Search/BaseCamp/bc_compass.jp2"));
    SDL_Surface* first = J2KHelperLoadAsSDLSurface("j2k://" + path + "?cfg=x.cfg&section=sofa");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->w, 40);
    EXPECT_EQ(first->h, 40);
    EXPECT_EQ(first->format->BitsPerPixel, 32);
    // The caller owns the surface it gets and must free it.
    SDL_FreeSurface(first);
    ASSERT_TRUE(testsupport::Exists(path + "e")) << "the first load writes the scrambled twin";
    // The twin is named by adding an e, so sofa.jp2 gives sofa.jp2e, and its bytes must differ
    // from the plain file's.
    EXPECT_NE(testsupport::ReadFile(path + "e"), testsupport::ReadFile(path));

    // With the plain file gone, the second load can only read the twin. It also leaves out the
    // query, so the twin's name cannot depend on that.
    std::remove(path.c_str());
    SDL_Surface* second = J2KHelperLoadAsSDLSurface("j2k://" + path);
    ASSERT_NE(second, nullptr) << "the twin alone serves";
    EXPECT_EQ(second->w, 40);
    SDL_FreeSurface(second);
}

using testsupport::LogText;

TEST(J2KHelper, MissingEmptyOrBrokenFilesGiveNoSurfaceAndAnErrorLineNamingTheFile)
{
    testsupport::TempDir dir;
    testsupport::WriteFile(dir.File("empty.jp2"), "");
    testsupport::WriteFile(dir.File("junk.jp2"), "not a picture at all");
    const struct {
        const char* file;
        const char* words;
    } cases[] = {{"none.jp2", "cannot read the picture "},
                 {"empty.jp2", "the picture "},
                 {"junk.jp2", "cannot decode "}};
    for (const auto& c : cases) {
        // The log grows from case to case; cutting it at its earlier length keeps one case from
        // passing on another's error line.
        const size_t before = LogText().size();
        EXPECT_EQ(J2KHelperLoadAsSDLSurface("j2k://" + dir.File(c.file)), nullptr) << c.file;
        const std::string log = LogText().substr(before);
        EXPECT_NE(log.find("***ERROR***"), std::string::npos) << c.file << "\n" << log;
        EXPECT_NE(log.find(c.words + dir.File(c.file)), std::string::npos) << c.file << "\n" << log;
    }
    // A name with nothing after the prefix gives no surface either; its log line is left
    // unchecked.
    EXPECT_EQ(J2KHelperLoadAsSDLSurface("j2k://"), nullptr);
}

} // namespace
