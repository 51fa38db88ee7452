#include "platform/Platform.h"
#include "platform/PlatformFakes.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <pwd.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
using testsupport::Exists;
using testsupport::ReadFile;
using testsupport::TempDir;
using testsupport::TempUserFolder;
using testsupport::WriteFile;

namespace {

// Sets or clears an environment variable for the lifetime of the object.
class ScopedEnv {
public:
    // A null value unsets the variable, while an empty string sets it to empty; the folder tests
    // need both cases. The old value is copied into a string because a later setenv may invalidate
    // the pointer from getenv.
    ScopedEnv(const char* name, const char* value) : _name(name)
    {
        if (const char* old = getenv(name)) {
            _had = true;
            _old = old;
        }
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv()
    {
        if (_had)
            setenv(_name.c_str(), _old.c_str(), 1);
        else
            unsetenv(_name.c_str());
    }
    // A copy would restore the variable a second time, possibly over a value set since.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string _name;
    std::string _old;
    // Tells a variable that was set but empty from one that was not set, which _old alone cannot
    // do.
    bool _had = false;
};

} // namespace

TEST(Platform, ProcessNameIsTheExecutablesBaseName)
{
    EXPECT_EQ("PlatformTest", platform::GetProcessName());
    EXPECT_TRUE(Exists(platform::GetExecutableFolder() + "PlatformTest"));
}

TEST(Platform, UserFolderFollowsXdgThenHome)
{
    TempUserFolder user;
    const std::string home = user.Root();
    struct Case {
        const char* label;
        const char* xdg;
        std::string expected;
    };
    // The cases keep bare pointers into these two strings, so both must be named and outlive the
    // loop.
    const std::string xdgRoot = home + "/xdg";
    const std::string xdgSlash = xdgRoot + "/";
    const Case cases[] = {
        {"absolute XDG_DATA_HOME", xdgRoot.c_str(), xdgRoot + "/Kolv/PlatformTest/"},
        {"absolute with trailing slash", xdgSlash.c_str(), xdgRoot + "/Kolv/PlatformTest/"},
        {"relative XDG_DATA_HOME is ignored", "relative/share", home + "/.local/share/Kolv/PlatformTest/"},
        {"empty XDG_DATA_HOME", "", home + "/.local/share/Kolv/PlatformTest/"},
        {"no XDG_DATA_HOME", nullptr, home + "/.local/share/Kolv/PlatformTest/"},
    };
    for (const Case& c : cases) {
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        const std::string folder = platform::GetApplicationSupportFolder();
        EXPECT_EQ(c.expected, folder) << c.label;
        EXPECT_TRUE(fs::is_directory(folder)) << c.label;
    }
    // Had the relative value been used, the folder would have been made below the working
    // directory.
    EXPECT_FALSE(fs::exists(fs::current_path() / "relative"));
}

TEST(Platform, UserFolderFallsBackToPasswordDatabase)
{
    struct passwd* pw = getpwuid(getuid());
    ASSERT_NE(nullptr, pw);
    const std::string expected = std::string(pw->pw_dir) + "/.local/share/Kolv/PlatformTest/";
    // Must be read before the call below, which creates the folder; afterwards a folder that was
    // already there could not be told from a new one.
    const bool existed = fs::exists(expected);
    {
        ScopedEnv home("HOME", nullptr);
        ScopedEnv xdg("XDG_DATA_HOME", nullptr);
        EXPECT_EQ(expected, platform::GetApplicationSupportFolder());
    }
    // Leave the real home as it was.
    if (!existed) {
        std::error_code ec;
        fs::remove(expected, ec);
        fs::remove(std::string(pw->pw_dir) + "/.local/share/Kolv", ec); // only when empty
    }
}

TEST(Platform, LinksOtherThanPlainWebLinksAreRefused)
{
    struct Case {
        std::string url;
        bool opens;
    };
    // The scheme must be in lower case and something must follow it. The explicit length 21 takes
    // in the 20 characters of the address and the NUL after them; from the bare literal the string
    // would stop before the NUL and be an ordinary link.
    const Case cases[] = {
        {"http://example.com/", true},
        {"https://example.com/news?id=3&lang=en", true},
        {"https://example.com/a;b$(x)`y`", true}, // harmless: never seen by a shell
        {"HTTP://example.com/", false},
        {"ftp://example.com/", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"--help", false},
        {"http://", false},
        {"https://example.com/\nrm -rf /", false},
        {"https://example.com/\ttab", false},
        {"https://example.com/a b", false},
        {std::string("https://example.com/\0x", 21), false},
        {"https://example.com/\x7f", false},
        {"", false},
    };
    platform::ScopedFakeLinkLauncher launcher;
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        EXPECT_EQ(c.opens, platform::IsOpenableLink(c.url)) << c.url;
        EXPECT_EQ(c.opens ? 0 : -1, platform::OpenCFURLRef(c.url)) << c.url;
        if (c.opens)
            expected.push_back(c.url);
    }
    // Comparing whole lists shows that refused links never reached the launcher and that accepted
    // ones arrived unchanged and in order.
    EXPECT_EQ(expected, launcher.Opened());
}

TEST(Platform, LauncherStatusIsReturned)
{
    platform::ScopedFakeLinkLauncher launcher(7);
    EXPECT_EQ(7, platform::OpenCFURLRef("https://example.com/"));
    EXPECT_EQ(1u, launcher.Opened().size());
}

TEST(Platform, RealLauncherPassesTheLinkAsOneArgument)
{
    TempDir bin;
    const std::string record = bin.File("args.txt");
    // The record appears whole, by a rename, so that its being there is the
    // sign that the launcher has run.
    WriteFile(bin.File("xdg-open"), "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '" + record +
                                        ".part' && /bin/mv '" + record + ".part' '" + record + "'\n");
    fs::permissions(bin.File("xdg-open"), fs::perms::owner_all);
    // PATH now holds nothing but the script's folder, which is why the script calls /bin/mv by its
    // full path and otherwise uses the shell's own printf.
    ScopedEnv path("PATH", bin.Path().c_str());
    const std::string url = "https://example.com/a;touch${IFS}pwned&b=$(id)";
    ASSERT_EQ(0, platform::OpenCFURLRef(url));
    // The launcher may still be running when the call returns, so this polls for up to 1000 times
    // 10 ms, about ten seconds.
    for (int i = 0; i < 1000 && !Exists(record); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The script writes its argument count, a bar and its first argument, so a link split in two
    // would not start with 1.
    EXPECT_EQ("1|" + url, ReadFile(record));
    EXPECT_FALSE(Exists(bin.File("pwned")));
}

TEST(Platform, MissingXdgOpenDoesNothing)
{
    TempDir empty;
    ScopedEnv path("PATH", empty.Path().c_str());
    EXPECT_NE(0, platform::OpenCFURLRef("https://example.com/"));
}

TEST(Platform, ItoaWritesDecimalOnly)
{
    struct Case {
        int value;
        int base;
        const char* text;
    };
    // The lowest int is written as a subtraction because 2147483648 does not fit an int. Its text
    // has 11 characters, which with the terminator fills the 12-byte buffers exactly. Bases other
    // than 10 give an empty string.
    const Case cases[] = {
        {0, 10, "0"},  {42, 10, "42"}, {-7, 10, "-7"}, {-2147483647 - 1, 10, "-2147483648"},
        {255, 16, ""}, {5, 2, ""},
    };
    for (const Case& c : cases) {
        char buffer[12] = {};
        EXPECT_STREQ(c.text, platform::itoa(c.value, buffer, c.base)) << c.value;
        char wide[12] = {};
        EXPECT_STREQ(c.text, platform::_itow(c.value, wide, c.base)) << c.value;
    }
}

TEST(Platform, DisplayFakeAnswersInOrder)
{
    platform::ScopedFakeDisplay display({{1024, 768}, {800, 600}});
    int w = 0, h = 0;
    platform::GetMainDisplaySize(w, h);
    EXPECT_EQ(1024, w);
    platform::GetMainDisplaySize(w, h);
    EXPECT_EQ(800, w);
    // The list is used up after two queries, so the third repeats the last size, 800 by 600, and
    // is still counted.
    platform::GetMainDisplaySize(w, h);
    EXPECT_EQ(600, h);
    EXPECT_EQ(3u, display.Queries());
}

// ---- the resources folder next to the executable ---------------------------

// Run by a copy of this program placed in a fake build or install tree: it
// changes to the resources folder and records where it ended up.
TEST(PlatformChild, RecordResourcesFolder)
{
    // The variable is the switch between the two roles: it is unset in an ordinary run, and
    // RunCopyIn sets it for the copy.
    const char* out = getenv("PLATFORM_TEST_RECORD");
    if (!out)
        GTEST_SKIP() << "only run by ResourcesFolderNextToExecutable";
    const bool changed = platform::ChangeToResourcesFolder();
    // The record's path has to be absolute, because the working directory may just have changed.
    WriteFile(out, std::string(changed ? "1" : "0") + "|" + fs::current_path().string());
}

namespace {

// Runs a copy of this program from exeFolder and returns what it recorded, as 1 or 0 for whether
// the folder was changed, a bar, and the final working directory.
std::string RunCopyIn(const std::string& exeFolder, const std::string& record)
{
    fs::create_directories(exeFolder);
    const std::string exe = exeFolder + "/PlatformTest";
    fs::copy_file("/proc/self/exe", exe, fs::copy_options::overwrite_existing);
    fs::permissions(exe, fs::perms::owner_all);
    pid_t pid = fork();
    if (pid == 0) {
        // Set after the fork, so the parent's environment stays as it was.
        setenv("PLATFORM_TEST_RECORD", record.c_str(), 1);
        if (!freopen("/dev/null", "w", stdout))
            _exit(126);
        // Without the filter the copy would run the whole suite, including the test that starts
        // copies.
        execl(exe.c_str(), exe.c_str(), "--gtest_filter=PlatformChild.*", static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    // The record is read only once the child has ended, so it cannot be half written.
    waitpid(pid, &status, 0);
    return ReadFile(record);
}

} // namespace

TEST(Platform, ResourcesFolderNextToExecutable)
{
    TempDir tree;
    // The child reports its working directory with symbolic links resolved, so the expected paths
    // need the same form.
    const std::string root = fs::canonical(tree.Path()).string();
    fs::create_directories(root + "/build/resources/cfg");
    EXPECT_EQ("1|" + root + "/build/resources", RunCopyIn(root + "/build", root + "/r1.txt"));

    // The installed layout: from usr/bin the resources are found in the sibling share folder under
    // the program's name. Each run has its own record file, so an earlier answer cannot pass for a
    // later one.
    fs::create_directories(root + "/usr/share/PlatformTest");
    EXPECT_EQ("1|" + root + "/usr/share/PlatformTest", RunCopyIn(root + "/usr/bin", root + "/r2.txt"));

    // Neither layout: the working directory stays where it was.
    EXPECT_EQ("0|" + fs::current_path().string(), RunCopyIn(root + "/lonely", root + "/r3.txt"));
}
