/*
 * Reads a text file into memory in one go and hands it out line by line, or writes one line by
 * line through a temporary file. One object does one job at a time: _state moves from closed to
 * reading or writing in OpenIn or OpenOut, and only Close brings it back. While reading, GetLine
 * moves _position through _buffer and no longer touches the file. While writing, errors gather in
 * _writeFailed, and Close decides from it whether the target is replaced.
 */
#include "foundation/TextFileUnicode.h"

#include "foundation/File.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const unsigned char kByteOrderMark[3] = {0xEF, 0xBB, 0xBF};

bool IsLineEnd(unsigned char c)
{
    return c == '\r' || c == '\n';
}

} // namespace

TextFileUnicode::TextFileUnicode(const std::string& path) : Debug(path), _path(path) {}

TextFileUnicode::~TextFileUnicode()
{
    // A rewrite still open here is committed too, but its result is lost; call Close() directly to
    // learn whether it succeeded.
    Close();
}

bool TextFileUnicode::OpenIn(bool quiet)
{
    if (_state != kStateClosed) {
        if (!quiet) {
            DEBUG_SET();
            DebugVar2(-1, "OpenIn failed - already open");
        }
        return false;
    }
    FILE* file = nullptr;
    if (OpenStdFile(&file, _path.c_str(), "rb") != 0) {
        if (!quiet) {
            DEBUG_SET();
            DebugVar2(-1, "OpenIn failed - fopen returned NULL");
        }
        return false;
    }
    _buffer.clear();
    unsigned char chunk[65536];
    size_t n = 0;
    while ((n = fread(chunk, 1, sizeof chunk, file)) > 0)
        _buffer.insert(_buffer.end(), chunk, chunk + n);
    _file = file;
    _state = kStateReading;
    _length = int(_buffer.size());
    _mode = kModePlain;
    _position = 0;
    // A file too short to hold the mark counts as marked, so an empty one gains a mark when
    // Unicode() is passed to OpenOut for its rewrite.
    if (_length < 3) {
        _mode = kModeUtf8Bom;
    } else if (_buffer[0] == kByteOrderMark[0] && _buffer[1] == kByteOrderMark[1] &&
               _buffer[2] == kByteOrderMark[2]) {
        _mode = kModeUtf8Bom;
        _position = 3;
    }
    return true;
}

bool TextFileUnicode::GetLine(std::string& line)
{
    if (_useDebugVar)
        DebugVar2(2, "TextFileUnicode - GetLine");
    if (_state != kStateReading || _position >= _length)
        return false;
    int end = _position;
    while (end < _length && !IsLineEnd(_buffer[size_t(end)]))
        ++end;
    // A zero byte inside a line ends the text handed out.
    const char* start = reinterpret_cast<const char*>(_buffer.data()) + _position;
    size_t textLength = 0;
    while (textLength < size_t(end - _position) && start[textLength] != '\0')
        ++textLength;
    line.assign(start, textLength);
    // In "a\r\nb" the text stops at 1, _position goes to 2 and then to 3, where "b" starts. A last
    // line without an end leaves _position at _length + 1, which the test at the top also takes as
    // the end.
    _position = end + 1;
    if (_position < _length && IsLineEnd(_buffer[size_t(_position)]))
        ++_position;
    return true;
}

bool TextFileUnicode::OpenOut(int mode)
{
    _mode = mode;
    if (_state != kStateClosed) {
        DEBUG_SET();
        DebugVar2(-1, "OpenOut failed - already open");
        return false;
    }
    // The lines go to a temporary file beside the target; Close() syncs it
    // and renames it over the target, so the old file survives a failure.
    std::string temp = File::TemporaryPattern(_path);
    int fd = mkstemp(temp.data());
    if (fd < 0)
        return false;
    struct stat old;
    // mkstemp creates the file with mode 0600, so the old file's permission bits are copied to it;
    // otherwise the rename would change who can read the target.
    fchmod(fd, stat(_path.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644);
    _file = fdopen(fd, "wb");
    if (!_file) {
        close(fd);
        unlink(temp.c_str());
        return false;
    }
    _tempPath = temp;
    _writeFailed = false;
    _state = kStateWriting;
    _bytesWritten = 0;
    return true;
}

bool TextFileUnicode::WriteBytes(const void* bytes, size_t count)
{
    // A failure sticks until the next OpenOut: later calls return false as well, and Close()
    // discards the temporary file.
    if (count > 0 && fwrite(bytes, 1, count, _file) != count)
        _writeFailed = true;
    return !_writeFailed;
}

bool TextFileUnicode::WriteLine(const std::string& text)
{
    if (_state != kStateWriting)
        return false;
    if (_mode != kModePlain && _bytesWritten == 0) {
        WriteBytes(kByteOrderMark, sizeof kByteOrderMark);
        _bytesWritten += 3;
    }
    WriteBytes(text.data(), text.size());
    WriteBytes("\r\n", 2);
    _bytesWritten += int(text.size()) + 2;
    return !_writeFailed;
}

bool TextFileUnicode::Close()
{
    bool ok = true;
    if (_file) {
        if (_state == kStateWriting) {
            // fflush comes first because fsync covers only what has left stdio's buffer; fclose
            // runs even after a failure so that the handle is released.
            bool written =
                !_writeFailed && fflush(_file) == 0 && (!File::DurableWrites() || fsync(fileno(_file)) == 0);
            written = (fclose(_file) == 0) && written;
            if (!written || rename(_tempPath.c_str(), _path.c_str()) != 0) {
                unlink(_tempPath.c_str());
                DEBUG_SET();
                DebugVar2(-1, "cannot write %s", _path.c_str());
                ok = false;
            } else {
                File::SyncFolderOf(_path);
            }
            _tempPath.clear();
        } else {
            fclose(_file);
        }
        _file = nullptr;
    }
    _buffer.clear();
    _buffer.shrink_to_fit();
    _position = 0;
    _length = 0;
    _state = kStateClosed;
    return ok;
}

int TextFileUnicode::Unicode()
{
    return _mode;
}
