// The debug log as a test reads it (see LogWatch.h).
#include "LogWatch.h"

#include "foundation/Debug.h"
#include "TestSupport.h"

namespace testsupport {

std::string LogText()
{
    Debug flusher("LogWatch");
    flusher.DebugFlush();
    const std::string path = Debug::GetLogPath();
    return path.empty() ? std::string() : ReadFile(path);
}

} // namespace testsupport
