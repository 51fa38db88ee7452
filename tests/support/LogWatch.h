#pragma once
// The debug log as a test reads it: written out first, so that what the code
// under test has just logged is in the file.

#include <cstddef>
#include <string>

namespace testsupport {

// The whole debug log; empty while none is open.
std::string LogText();

// Everything written to the debug log from the moment the watch is made.
class LogWatch {
public:
    LogWatch() : _start(LogText().size()) {}
    std::string Since() const
    {
        const std::string all = LogText();
        return all.size() > _start ? all.substr(_start) : std::string();
    }

private:
    size_t _start;
};

} // namespace testsupport
