#pragma once
// The one way the framework stops on a broken promise of its own code or of
// its data (a registry key that names nothing, a font the layouts need that
// no file gives): one line,
//
//     <file>:<line>: Assertion `<condition>' failed: <detail>
//
// written as an error entry of the debug log (when it is open), then to the
// standard error stream, then abort. Kept in release builds. The file is the
// caller's own source file, without its folders.

#include <string>

[[noreturn]] void FatalAssertFailed(const char* file, int line, const char* condition,
                                    const std::string& detail);

// The one line FatalAssertFailed writes, for tests and for callers that
// report the same failure without stopping.
std::string FatalAssertLine(const char* file, int line, const char* condition, const std::string& detail);

// Stops with the caller's file and line when cond is false. text is the
// condition as the line reports it; detail names what failed (a file, a key).
#define FATAL_ASSERT(cond, text, detail)                                                                     \
    ((cond) ? static_cast<void>(0) : FatalAssertFailed(__FILE__, __LINE__, (text), (detail)))
