// Replays the corpus of the image-loader fuzz target (tests/fuzz/corpus/image):
// every "ok-" picture decodes, every "refuse-" input (the hostile files that
// once crashed the loader or kept it busy for minutes) is refused with a log
// line. The corpus is written by tests/fuzz/make_image_corpus.py.

#include "../../fuzz/ImageLoadFuzzBody.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "framework/media/CanvasTestSupport.h"

namespace fs = std::filesystem;

namespace {

::testing::Environment* const sdl = ::testing::AddGlobalTestEnvironment(
    new testsupport::HeadlessEnvironment(testsupport::HeadlessOptions::Video()));

TEST(ImageFuzzCorpus, SeedsDecodeAndHostileInputsAreRefused)
{
    const fs::path corpus = fs::path(testsupport::TestsSourceDir()) / "fuzz/corpus/image";
    ASSERT_TRUE(fs::is_directory(corpus)) << corpus;
    int seeds = 0;
    int hostile = 0;
    for (const auto& entry : fs::directory_iterator(corpus)) {
        if (!entry.is_regular_file())
            continue;
        const std::string name = entry.path().filename().string();
        SCOPED_TRACE(name);
        const std::string bytes = testsupport::ReadFile(entry.path().string());
        const std::string before = canvastest::LogText();
        canvastest::SurfacePtr s(
            fuzzimage::DecodeAndConvert(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
        if (name.rfind("ok-", 0) == 0) {
            EXPECT_NE(s, nullptr);
            ++seeds;
        } else if (name.rfind("refuse-", 0) == 0) {
            EXPECT_EQ(s, nullptr);
            EXPECT_NE(canvastest::LogSince(before).find("***ERROR***"), std::string::npos);
            ++hostile;
        }
    }
    EXPECT_GE(seeds, 5);
    EXPECT_GT(hostile, 0);
}

} // namespace
