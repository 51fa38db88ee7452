// The one fatal assertion and the logging helper for places without a Debug
// object: what the line says, where it goes, and that the program stops.
#include "foundation/FatalAssert.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "foundation/Debug.h"
#include "platform/Platform.h"

namespace {

using testsupport::ReadFile;
using testsupport::TempUserFolder;

// Runs body in a forked child (the log is process-wide state) and returns its
// exit code, or -1 when a signal ended it.
int RunChild(const std::function<void()>& body)
{
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        body();
        std::fflush(nullptr);
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string LogText()
{
    return ReadFile(platform::GetApplicationSupportFolder() + "debug.txt");
}

TEST(FatalAssertLine, NamesFileWithoutFoldersLineConditionAndDetail)
{
    const struct {
        const char* file;
        int line;
        const char* condition;
        const char* detail;
        const char* expected;
    } cases[] = {
        {"/src/media/Image.cpp", 58, "ir", "image registry key x",
         "Image.cpp:58: Assertion `ir' failed: image registry key x"},
        {"Font.cpp", 7, "_font", "", "Font.cpp:7: Assertion `_font' failed"},
        {nullptr, 1, nullptr, "d", ":1: Assertion `' failed: d"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(FatalAssertLine(c.file, c.line, c.condition, c.detail), c.expected);
    }
}

TEST(FatalAssertDeathTest, AFalseConditionStopsWithTheCallersFileAndLine)
{
    const int line = __LINE__ + 1;
    EXPECT_DEATH(FATAL_ASSERT(1 + 1 == 3, "sum == 3", "arithmetic"),
                 "^FatalAssertTest.cpp:" + std::to_string(line) +
                     ": Assertion `sum == 3' failed: arithmetic\n$");
    // A true condition costs nothing and says nothing.
    FATAL_ASSERT(1 + 1 == 2, "sum == 2", "arithmetic");
}

TEST(FatalAssertDeathTest, TheLineAlsoReachesTheOpenLog)
{
    TempUserFolder user;
    const int result = RunChild([] {
        Debug first("First"); // opens the log
        FatalAssertFailed("Cast.cpp", 12, "scene", "a cast without its scene");
    });
    EXPECT_EQ(result, -1); // aborted
    const std::string log = LogText();
    EXPECT_NE(log.find("(FatalAssert:::"), std::string::npos) << log;
    EXPECT_NE(log.find("Cast.cpp:12: Assertion `scene' failed: a cast without its scene"), std::string::npos)
        << log;
}

TEST(DebugLogAs, LogsUnderTheGivenNameAndFlushesErrorsAtOnce)
{
    TempUserFolder user;
    const int result = RunChild([] {
        Debug first("First");
        Debug::LogAs("Channel", 0, "allocated %d", 16);
        Debug::LogAs("Canvas", -1, "cannot read %s", "x.png");
        // Ends without the exit steps that would write out buffered lines.
        std::_Exit(0);
    });
    EXPECT_EQ(result, 0);
    const std::string log = LogText();
    EXPECT_NE(log.find("(Channel:::"), std::string::npos) << log;
    EXPECT_NE(log.find("allocated 16"), std::string::npos) << log;
    EXPECT_NE(log.find("cannot read x.png"), std::string::npos) << log;
}

} // namespace
