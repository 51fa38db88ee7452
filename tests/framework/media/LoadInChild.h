#pragma once
// Runs one picture load in a child process that an alarm ends after a bound
// far above any sound decode, and tells how it went: a loader that crashes
// or hangs on one input fails that case by name, and a table of inputs still
// reaches its other rows. The child says whether the load gave a surface,
// and when it did not, whether the log gained an error line holding on
// its line the words asked for (a file's name, say).

#include <SDL.h>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>
#include <string>

#include "framework/media/CanvasTestSupport.h"

namespace canvastest {

enum class Outcome { Decoded, RefusedWithLogLine, RefusedSilently, Hung, Crashed };

inline const char* Describe(Outcome outcome)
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

// A refusal takes milliseconds and a seed picture no more; the bound only
// tells a hang from a slow machine, sanitizers included.
const unsigned kLoadLimitSeconds = 20;

// "load" hands back a surface the child frees, or null.
inline Outcome LoadInChild(const std::function<SDL_Surface*()>& load, const std::string& logWords = "")
{
    const pid_t child = fork();
    if (child == 0) {
        alarm(kLoadLimitSeconds);
        const std::string before = LogText();
        SurfacePtr s(load());
        if (s)
            _exit(int(Outcome::Decoded));
        const std::string log = LogSince(before);
        bool logged = false;
        for (size_t at = log.find("***ERROR***"); !logged && at != std::string::npos;
             at = log.find("***ERROR***", at + 1))
            logged = log.substr(at, log.find('\n', at) - at).find(logWords) != std::string::npos;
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

} // namespace canvastest
