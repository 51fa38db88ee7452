#pragma once
// The writer of debug.txt: every line starts with the milliseconds since SDL
// started, and error entries stand between "***ERROR******" lines and are
// flushed at once so they survive a crash that follows them.

#include "foundation/File.h"

#include <string>

class LogFile : public File {
public:
    // Creates (truncates) the file, then keeps it open for appending.
    explicit LogFile(const std::string& path);
    ~LogFile() override;

    bool IsOpen() const { return _state == kOpen; }
    // Time stamp, text, "\n"; not flushed.
    void OutLine(const std::string& text);
    // A framed error entry; flushed.
    void ErrLine(int code, const std::string& text);
    // "%10d: " of SDL_GetTicks().
    void WriteTime();
};
