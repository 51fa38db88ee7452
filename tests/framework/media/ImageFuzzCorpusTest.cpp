// Replays the corpus of the image-loader fuzz target (tests/fuzz/corpus/image),
// one table of cases named by their files: every "ok-" picture decodes, every
// "refuse-" input (the hostile files that once crashed the loader, kept it
// busy for minutes or never let it return) is refused with a log line that
// names the input. The corpus is written by tests/fuzz/make_image_corpus.py.
// Each case runs in a child process (LoadInChild.h), so that one file that
// crashes or hangs the loader fails by name and the others still run.

#include "../../fuzz/ImageLoadFuzzBody.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "framework/media/LoadInChild.h"

namespace fs = std::filesystem;

namespace {

::testing::Environment* const sdl = ::testing::AddGlobalTestEnvironment(
    new testsupport::HeadlessEnvironment(testsupport::HeadlessOptions::Video()));

using canvastest::Outcome;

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
        const bool seed = name.rfind("ok-", 0) == 0;
        if (!seed && name.rfind("refuse-", 0) != 0)
            continue;
        const Outcome expected = seed ? Outcome::Decoded : Outcome::RefusedWithLogLine;
        const std::string bytes = testsupport::ReadFile(entry.path().string());
        const Outcome outcome = canvastest::LoadInChild(
            [&bytes] {
                return fuzzimage::DecodeAndConvert(reinterpret_cast<const uint8_t*>(bytes.data()),
                                                   bytes.size());
            },
            "fuzz input");
        EXPECT_EQ(outcome, expected) << name << ": " << canvastest::Describe(outcome);
        ++(seed ? seeds : hostile);
    }
    EXPECT_GE(seeds, 5);
    EXPECT_GT(hostile, 0);
}

} // namespace
