#include "foundation/LogFile.h"

#include <chrono>
#include <cstdio>

namespace {

// Milliseconds since SDL started; before SDL is started its tick counter is
// meaningless, so the log counts from its own start instead.
long long Milliseconds()
{
    if (SDL_WasInit(SDL_INIT_EVERYTHING) != 0)
        return SDL_GetTicks();
    static const auto start = std::chrono::steady_clock::now();
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
        .count();
}

} // namespace

LogFile::LogFile(const std::string& path) : File(path)
{
    Milliseconds();
    // Opening for writing truncates the log of the previous run; appending
    // afterwards lets Flush close and reopen without losing lines.
    if (OpenW()) {
        Close();
        OpenA();
    }
}

LogFile::~LogFile()
{
    Close();
}

void LogFile::WriteTime()
{
    char stamp[32];
    int n = snprintf(stamp, sizeof stamp, "%10d: ", int(Milliseconds() % 2147483648LL));
    if (n > 0)
        Write(stamp, n < int(sizeof stamp) ? n : int(sizeof stamp) - 1);
}

void LogFile::OutLine(const std::string& text)
{
    if (!IsOpen())
        return;
    WriteTime();
    Write(text + "\n");
}

void LogFile::ErrLine(int code, const std::string& text)
{
    if (!IsOpen())
        return;
    if (code == -2)
        Write(std::string("***CATCH-ERROR***"
                          "***CATCH-ERROR***"
                          "***CATCH-ERROR***"
                          "***CATCH-ERROR***"
                          "***CATCH-ERROR***\n"));
    Write(std::string("***ERROR******\n"));
    Write(std::string("***ERROR***"));
    WriteTime();
    Write(text + "\n");
    Write(std::string("***ERROR******\n"));
    Flush();
}
