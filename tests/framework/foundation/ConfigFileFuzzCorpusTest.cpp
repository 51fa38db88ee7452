// Replays the corpus of the configuration fuzz target (tests/fuzz), so that
// an input that once crashed the reader or broke a round trip stays fixed in
// every ordinary build, with or without clang.

#include "framework/foundation/ConfigFileFixture.h"
#include "../../fuzz/ConfigFileFuzzBody.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

class ConfigFileFuzzCorpus : public cftest::ConfigFileTestBase {};

TEST_F(ConfigFileFuzzCorpus, EveryInputReadsWritesAndReadsBack)
{
    const fs::path corpus = fs::path(testsupport::TestsSourceDir()) / "fuzz/corpus/config";
    ASSERT_TRUE(fs::is_directory(corpus)) << corpus;
    ASSERT_EQ(mkdir("cfg", 0755), 0);
    int inputs = 0;
    for (const auto& entry : fs::directory_iterator(corpus)) {
        if (!entry.is_regular_file())
            continue;
        SCOPED_TRACE(entry.path().filename().string());
        const std::string bytes = testsupport::ReadFile(entry.path().string());
        fuzzconfig::RunOnce(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        inputs++;
    }
    EXPECT_GT(inputs, 0);
}

} // namespace
