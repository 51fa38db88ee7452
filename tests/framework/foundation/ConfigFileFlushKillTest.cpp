// A flush that dies halfway must never leave a torn file: a child process
// rewrites a configuration file in a loop, each generation with different
// values and lengths, and is killed at random moments; every time, the file
// on disk must parse to one whole generation.

#include "foundation/ConfigFile.h"
#include "framework/foundation/ConfigFileFixture.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <random>
#include <set>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const int kKeys = 200;

std::string ValueOf(int generation, int key)
{
    return "gen" + std::to_string(generation) + ":" + std::string((generation * 7 + key) % 41, 'x');
}

void WriteGeneration(ConfigFile& file, int generation)
{
    for (int k = 0; k < kKeys; k++)
        file.Write("s" + std::to_string(k % 5), "key" + std::to_string(k), ValueOf(generation, k));
}

// The generation the file holds, or -1 when it is not one whole generation.
int GenerationOnDisk(const std::string& path)
{
    ConfigFile file(path, false, false, false, true);
    file.AllowFlushes(false);
    if (file.Entries().size() != static_cast<size_t>(kKeys))
        return -1;
    const std::string first = file.Value("s0", "key0").Text();
    const int generation = std::atoi(first.c_str() + 3);
    for (int k = 0; k < kKeys; k++) {
        if (file.Value("s" + std::to_string(k % 5), "key" + std::to_string(k)).Text() !=
            ValueOf(generation, k))
            return -1;
    }
    return generation;
}

class ConfigFileFlushKill : public cftest::ConfigFileTestBase {
protected:
    // Kills a flushing child `kills` times; returns the generations seen.
    std::set<int> KillFlushes(bool scrambled, int kills)
    {
        ConfigFile::TurnEncryption(scrambled);
        std::mt19937 rng(scrambled ? 11 : 5);
        std::set<int> seen;
        int lastGeneration = 0;
        for (int i = 0; i < kills; i++) {
            int ready[2];
            if (pipe(ready) != 0) {
                ADD_FAILURE() << "pipe";
                return seen;
            }
            fflush(nullptr);
            const pid_t pid = fork();
            if (pid == 0) {
                close(ready[0]);
                ConfigFile file("k.cfg", false, false, false, true);
                for (int generation = lastGeneration + 1;; generation++) {
                    WriteGeneration(file, generation);
                    if (!file.Flush())
                        _exit(3);
                    if (generation == lastGeneration + 1) {
                        const char byte = 1;
                        if (write(ready[1], &byte, 1) != 1)
                            _exit(4);
                    }
                }
            }
            close(ready[1]);
            char byte = 0;
            const bool started = read(ready[0], &byte, 1) == 1;
            close(ready[0]);
            usleep(rng() % 20000);
            kill(pid, SIGKILL);
            int status = 0;
            waitpid(pid, &status, 0);
            EXPECT_TRUE(started);
            EXPECT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself";

            const int generation = GenerationOnDisk("k.cfg");
            EXPECT_GT(generation, lastGeneration) << "kill " << i << ": torn or stale file";
            if (generation < 0)
                return seen;
            seen.insert(generation);
            lastGeneration = generation;
        }
        return seen;
    }
};

TEST_F(ConfigFileFlushKill, PlainFileIsAlwaysOneWholeGeneration)
{
    const std::set<int> seen = KillFlushes(false, 15);
    EXPECT_GT(seen.size(), 1u);
}

TEST_F(ConfigFileFlushKill, TwinIsAlwaysOneWholeGeneration)
{
    const std::set<int> seen = KillFlushes(true, 15);
    EXPECT_GT(seen.size(), 1u);
}

} // namespace
