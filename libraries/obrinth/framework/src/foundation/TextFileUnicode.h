#pragma once
// A text file read whole into memory and handed out line by line (CR, LF,
// CRLF and LFCR all end a line), and written line by line with CRLF ends and
// an optional UTF-8 byte-order mark. Writing goes to a temporary file beside
// the target that Close() renames over it, so a rewrite that fails halfway
// leaves the old file whole.

#include "foundation/Debug.h"

#include <cstdio>
#include <string>
#include <vector>

class TextFileUnicode : public Debug {
public:
    enum { kModePlain = 1, kModeUtf8Bom = 4 };
    enum { kStateClosed = 0, kStateReading = 1, kStateWriting = 2 };

    explicit TextFileUnicode(const std::string& path);
    ~TextFileUnicode() override;

    // Reads the whole file; quiet suppresses the error entry on failure.
    virtual bool OpenIn(bool quiet = false);
    // Starts a rewrite; any mode other than 1 writes a byte-order mark.
    virtual bool OpenOut(int mode = kModePlain);
    // The next line without its line end; false at the end of the data.
    virtual bool GetLine(std::string& line);
    virtual bool WriteLine(const std::string& text);
    // Ends reading, or commits a rewrite (false when it could not be
    // committed; the old file is then untouched).
    virtual bool Close();
    // 4 when the file read began with a byte-order mark (or is shorter than
    // three bytes), else 1; the mode to pass to OpenOut when rewriting it.
    virtual int Unicode();

    int GetState() const { return _state; }
    int BytesWritten() const { return _bytesWritten; }

private:
    bool WriteBytes(const void* bytes, size_t count);

    std::string _path;
    FILE* _file = nullptr; // owned; null while closed
    int _mode = kModePlain;
    int _state = kStateClosed;
    std::vector<unsigned char> _buffer;
    int _position = 0;
    int _length = 0;
    int _bytesWritten = 0;
    std::string _tempPath; // the rewrite in progress
    bool _writeFailed = false;
};
