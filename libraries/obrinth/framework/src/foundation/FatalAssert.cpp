/*
 * Formats a failed condition into one line, reports it to the log and standard error, and ends the
 * process.
 */
#include "foundation/FatalAssert.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "foundation/Debug.h"

std::string FatalAssertLine(const char* file, int line, const char* condition, const std::string& detail)
{
    const char* name = file ? file : "";
    if (const char* slash = std::strrchr(name, '/'))
        name = slash + 1;
    std::string text = std::string(name) + ":" + std::to_string(line) + ": Assertion `" +
                       (condition ? condition : "") + "' failed";
    if (!detail.empty())
        text += ": " + detail;
    return text;
}

void FatalAssertFailed(const char* file, int line, const char* condition, const std::string& detail)
{
    const std::string text = FatalAssertLine(file, line, condition, detail);
    // The text goes in as an argument, so a percent sign in it is not read as a format.
    if (Debug::IsLogOpen())
        Debug::LogAs("FatalAssert", -1, "%s", text.c_str());
    std::fprintf(stderr, "%s\n", text.c_str());
    std::fflush(stderr);
    std::abort();
}
