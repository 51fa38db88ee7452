// Replays the corpus of the image-loader fuzz target (tests/fuzz/corpus/image),
// one table of cases named by their files: every "ok-" picture decodes, every
// "refuse-" input (the hostile files that once crashed the loader, kept it
// busy for minutes or never let it return) is refused with a log line. The
// corpus is written by tests/fuzz/make_image_corpus.py.
//
// Each case runs in a child process that an alarm ends after a bound far
// above any sound decode: a loader that crashes or hangs on one file fails
// that case by name, and the replay still reaches the others.

#include "../../fuzz/ImageLoadFuzzBody.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>

#include "framework/media/CanvasTestSupport.h"

namespace fs = std::filesystem;

namespace {

::testing::Environment* const sdl = ::testing::AddGlobalTestEnvironment(
    new testsupport::HeadlessEnvironment(testsupport::HeadlessOptions::Video()));

// A refusal takes milliseconds and a seed picture no more; the bound only
// tells a hang from a slow machine, sanitizers included.
const unsigned kCaseLimitSeconds = 20;

enum class Outcome { Decoded, RefusedWithLogLine, RefusedSilently, Hung, Crashed };

const char* Describe(Outcome outcome)
{
    switch (outcome) {
    case Outcome::Decoded:
        return "decoded";
    case Outcome::RefusedWithLogLine:
        return "refused with a log line";
    case Outcome::RefusedSilently:
        return "refused without a log line";
    case Outcome::Hung:
        return "still decoding when the time limit ran out";
    case Outcome::Crashed:
        return "crashed";
    }
    return "?";
}

Outcome RunCase(const std::string& bytes)
{
    const pid_t child = fork();
    if (child == 0) {
        alarm(kCaseLimitSeconds);
        const std::string before = canvastest::LogText();
        canvastest::SurfacePtr s(
            fuzzimage::DecodeAndConvert(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
        if (s)
            _exit(int(Outcome::Decoded));
        const bool logged = canvastest::LogSince(before).find("***ERROR***") != std::string::npos;
        _exit(int(logged ? Outcome::RefusedWithLogLine : Outcome::RefusedSilently));
    }
    if (child < 0)
        return Outcome::Crashed;
    int status = 0;
    if (waitpid(child, &status, 0) != child)
        return Outcome::Crashed;
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM)
        return Outcome::Hung;
    if (WIFEXITED(status) && WEXITSTATUS(status) <= int(Outcome::RefusedSilently))
        return Outcome(WEXITSTATUS(status));
    return Outcome::Crashed;
}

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
        const Outcome outcome = RunCase(testsupport::ReadFile(entry.path().string()));
        EXPECT_EQ(outcome, expected) << name << ": " << Describe(outcome);
        ++(seed ? seeds : hostile);
    }
    EXPECT_GE(seeds, 5);
    EXPECT_GT(hostile, 0);
}

} // namespace
