/*
 * Moves file data by separate routes. The stream methods share one SDL handle and a state value:
 * each open goes through Open, which first closes what was open, and Close alone releases the
 * handle. Whole-file saves work on a descriptor instead, in the order temporary file, write, sync,
 * rename, folder sync. The twin loader reads through C streams and hands a newly scrambled copy to
 * that same save route. Failures come back as return values, with a log entry for a failed
 * SaveData or an unwritable twin.
 */
#include "foundation/File.h"

#include "foundation/Debug.h"
#include "platform/Platform.h"
#include "foundation/ScrambleKeys.h"

#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Error entries from File go through a temporary object, and only while the
// log is open: the crash marking writes its files before the log exists.
void LogFileError(const char* what, const std::string& path)
{
    if (!Debug::IsLogOpen())
        return;
    Debug reporter("File");
    reporter.DEBUG_SET();
    reporter.DebugVar2(-1, "%s %s", what, path.c_str());
}

// Repeats because write may take only part of the block: if 4 of 10 bytes go out, the next round
// starts at byte 4 with 6 left. A call interrupted by a signal is retried, while another error
// ends the loop with false.
bool WriteAll(int fd, const unsigned char* bytes, size_t count)
{
    while (count > 0) {
        ssize_t n = write(fd, bytes, count);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes += n;
        count -= size_t(n);
    }
    return true;
}

} // namespace

File::File(const std::string& path) : _path(path.substr(0, kMaxPath)) {}

File::~File()
{
    // In a destructor this runs File's own Close, not an override, since the derived part is
    // already gone.
    Close();
}

bool File::Open(const char* mode)
{
    Close();
    _stream = SDL_RWFromFile(_path.c_str(), mode);
    _state = _stream ? kOpen : kOpenFailed;
    return _stream != nullptr;
}

bool File::OpenR()
{
    return Open("r");
}
bool File::OpenW()
{
    return Open("w");
}
bool File::OpenA()
{
    return Open("a");
}
bool File::OpenRW()
{
    return Open("rw");
}
bool File::OpenWA()
{
    return Open("wa");
}

// Does nothing without a stream, so repeated calls are harmless and the state keeps kNeverOpened
// or kOpenFailed instead of turning into kClosed.
void File::Close()
{
    if (_stream) {
        SDL_RWclose(_stream);
        _stream = nullptr;
        _state = kClosed;
    }
}

int File::Read(void* bytes, int count)
{
    if (!_stream || !bytes || count <= 0)
        return 0;
    // The block counts as one item of count bytes, so a short read gives 0 and not the number of
    // bytes that did arrive.
    return SDL_RWread(_stream, bytes, size_t(count), 1) == 1 ? 1 : 0;
}

int File::Write(const void* bytes, int count)
{
    if (!_stream || !bytes || count <= 0)
        return 0;
    return SDL_RWwrite(_stream, bytes, size_t(count), 1) == 1 ? 1 : 0;
}

int File::Write(const std::string& text, int count)
{
    if (!_stream || text.empty())
        return 0;
    // Only a positive count below the length cuts the text: for "abcdef", 3 writes "abc", while 0,
    // -1 and 9 write all six characters.
    _conversion = (count > 0 && size_t(count) < text.size()) ? text.substr(0, size_t(count)) : text;
    return Write(_conversion.data(), int(_conversion.size()));
}

long File::Seek(long offset, int whence)
{
    if (!_stream)
        return -1;
    // Asking for the position first separates a stream that cannot tell it (-2) from one that is
    // not open (-1).
    if (SDL_RWtell(_stream) < 0)
        return -2;
    return SDL_RWseek(_stream, int(offset), whence);
}

long File::Tell()
{
    return _stream ? SDL_RWtell(_stream) : -1;
}

// Whatever mode the stream had before, it comes back in append mode; if reopening fails, the
// object is left without a stream and later writes return 0.
bool File::Flush()
{
    Close();
    return OpenA();
}

bool File::LoadData(unsigned char*& data, size_t& length)
{
    data = nullptr;
    length = 0;
    if (!OpenR())
        return false;
    const int end = SDL_RWseek(_stream, 0, RW_SEEK_END);
    if (end < 0 || SDL_RWseek(_stream, 0, RW_SEEK_SET) != 0) {
        Close();
        return false;
    }
    // The smart pointer frees the bytes on the early returns. An empty file skips the read, which
    // could not report one whole item of size 0, and still yields a non-null array that the caller
    // must free.
    std::unique_ptr<unsigned char[]> bytes(new unsigned char[size_t(end)]);
    if (end > 0 && SDL_RWread(_stream, bytes.get(), size_t(end), 1) != 1) {
        Close();
        return false;
    }
    Close();
    data = bytes.release();
    length = size_t(end);
    return true;
}

bool File::LoadData(std::string& text)
{
    unsigned char* data = nullptr;
    size_t length = 0;
    if (!LoadData(data, length))
        return false;
    // The length comes from the file, so zero bytes are kept: "ab" saved through the text form of
    // SaveData comes back as 3 characters.
    text.assign(reinterpret_cast<char*>(data), length);
    delete[] data;
    return true;
}

bool File::SaveData(const void* bytes, size_t count)
{
    // The rename puts a new file under this path, and a stream left open would go on using the old
    // one.
    Close();
    if (!WriteWholeFile(_path, bytes, count)) {
        LogFileError("cannot save", _path);
        return false;
    }
    _state = kClosed;
    return true;
}

bool File::SaveData(const std::string& text)
{
    return SaveData(text.c_str(), text.size() + 1);
}

std::string File::GetFileName() const
{
    return _path;
}
int File::GetState() const
{
    return _state;
}
bool File::IsStandardUser() const
{
    return _standardUser;
}

bool File::StandardUserOpen(const std::string&)
{
    Close();
    return false;
}

bool File::Exists(const std::string& path)
{
    FILE* f = nullptr;
    if (OpenStdFile(&f, path.c_str(), "rb") != 0)
        return false;
    fclose(f);
    return true;
}

int File::Delete(const std::string& path)
{
    return remove(path.c_str());
}

// False also when the folder already exists or its parent is missing.
bool File::CreateFolder(const std::string& path)
{
    return mkdir(path.c_str(), 0755) == 0;
}

bool File::WriteWholeFile(const std::string& path, const void* bytes, size_t count)
{
    if (count > 0 && !bytes)
        return false;
    // The temporary file lives beside the target so that the rename stays on
    // one file system and replaces the old file in one step.
    std::string temp = TemporaryPattern(path);
    int fd = mkstemp(temp.data());
    if (fd < 0)
        return false;
    struct stat old;
    // mkstemp creates the file for its owner alone, so the mode is set by hand: an existing target
    // passes on its permission bits, say 0640, and a new one gets 0644.
    fchmod(fd, stat(path.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644);
    // The content is synced before the rename, so that after a power cut the name does not lead to
    // data that never reached the disk.
    bool ok =
        WriteAll(fd, static_cast<const unsigned char*>(bytes), count) && (!DurableWrites() || fsync(fd) == 0);
    // close stands first so that the descriptor is released even after a failed write; its own
    // error also fails the save.
    ok = (close(fd) == 0) && ok;
    if (!ok || rename(temp.c_str(), path.c_str()) != 0) {
        unlink(temp.c_str());
        return false;
    }
    SyncFolderOf(path);
    return true;
}

namespace {

// Atomic because saves on several threads may read it while another switches it.
std::atomic<bool> durableWrites{true};

// "a.cfg" gives ".", "/a.cfg" gives "/" and "x/y/a.cfg" gives "x/y".
std::string FolderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

} // namespace

void File::SetDurableWrites(bool on)
{
    durableWrites = on;
}

bool File::DurableWrites()
{
    return durableWrites;
}

// Reports no failure: by the time a save gets here, the rename is done and the new content is in
// place.
void File::SyncFolderOf(const std::string& path)
{
    if (!DurableWrites())
        return;
    const int fd = open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    fsync(fd);
    close(fd);
}

bool File::IsTemporaryName(const std::string& name)
{
    // "<stem>.<ext>.XXXXXX": mkstemp's six letters and digits after a name
    // that has an extension of its own.
    if (name.size() < 10 || name[name.size() - 7] != '.')
        return false;
    for (size_t i = name.size() - 6; i < name.size(); ++i)
        if (!isalnum(static_cast<unsigned char>(name[i])))
            return false;
    const std::string target = name.substr(0, name.size() - 7);
    const size_t dot = target.rfind('.');
    // The target needs a non-empty stem and an extension of 1 to 5 characters. For
    // "settings.cfg.Xa3k9Q" the target is "settings.cfg", with its dot at 8 and 12 - 8 = 4, so it
    // passes; ".cfg.Xa3k9Q" fails because the dot is at 0.
    return dot != std::string::npos && dot > 0 && dot + 1 < target.size() && target.size() - dot <= 6;
}

int File::RemoveStaleTemporaries(const std::string& folder)
{
    const std::string base = folder.empty() ? std::string("./") : folder;
    DIR* dir = opendir(base.c_str());
    if (!dir)
        return 0;
    int removed = 0;
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        struct stat info;
        const std::string path = base + (base.back() == '/' ? "" : "/") + name;
        // lstat does not follow links, so a symbolic link or a folder with a matching name is left
        // alone. A save still running looks the same as a stale one and would lose its temporary.
        if (!IsTemporaryName(name) || lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
            continue;
        if (unlink(path.c_str()) == 0)
            ++removed;
    }
    closedir(dir);
    return removed;
}

bool File::IsFolderWritable(const std::string& folder)
{
    // The probe name is joined on directly, so folder must end in a slash: "data/" probes inside
    // data, but "data" probes beside it.
    std::string probe = TemporaryPattern((folder.empty() ? std::string("./") : folder) + ".write-check");
    const int fd = mkstemp(probe.data());
    if (fd < 0)
        return false;
    close(fd);
    unlink(probe.c_str());
    return true;
}

void File::DecryptData(unsigned char* bytes, size_t count)
{
    if (!bytes)
        return;
    for (size_t i = 0; i < count; ++i)
        bytes[i] ^= ScrambleKeys::TwinByteKey;
}

bool File::LoadEncryptedFile(const std::string& path, unsigned char** buffer, size_t* length)
{
    if (!buffer || !length)
        return false;
    *buffer = nullptr;
    *length = 0;
    FILE* f = nullptr;
    // The twin wins whenever it opens, and its age is not compared, so a changed plain file is not
    // seen while an old twin remains.
    bool fromTwin = OpenStdFile(&f, (path + ScrambleKeys::TwinSuffix).c_str(), "rb") == 0;
    if (!fromTwin && OpenStdFile(&f, path.c_str(), "rb") != 0)
        return false;
    if (fseek(f, 0, SEEK_END) != 0) {
        fclose(f);
        return false;
    }
    const long end = ftell(f);
    if (end < 0 || fseek(f, 0, SEEK_SET) != 0) {
        fclose(f);
        return false;
    }
    std::unique_ptr<unsigned char[]> data(new unsigned char[size_t(end)]);
    if (end > 0 && fread(data.get(), size_t(end), 1, f) != 1) {
        fclose(f);
        return false;
    }
    fclose(f);
    if (fromTwin) {
        DecryptData(data.get(), size_t(end));
    } else {
        // Scrambling works in place, so it is done on a copy and the caller still gets the plain
        // bytes.
        std::unique_ptr<unsigned char[]> twin(new unsigned char[size_t(end)]);
        if (end > 0)
            memcpy(twin.get(), data.get(), size_t(end));
        DecryptData(twin.get(), size_t(end));
        // A read-only folder keeps only the plain file; the plain data serves,
        // and the log says so once per load.
        if (!WriteWholeFile(path + ScrambleKeys::TwinSuffix, twin.get(), size_t(end)) && Debug::IsLogOpen()) {
            Debug log("File");
            log.DebugVar2(0, "WARNING: cannot write the twin of %s; using the plain file", path.c_str());
        }
    }
    *buffer = data.release();
    *length = size_t(end);
    return true;
}

std::string File::GetAppName()
{
    return platform::GetProcessName();
}

const char* File::GetAppDataFolder()
{
    // Static, so the returned pointer stays valid after the call.
    static const std::string folder; // no standard user path on this platform
    return folder.c_str();
}

std::string File::GetAppDataFolderAsString()
{
    return GetAppDataFolder();
}

int OpenStdFile(FILE** stream, const char* path, const char* mode)
{
    if (!stream)
        return EINVAL;
    *stream = fopen(path, mode);
    // ENOENT stands in when errno is 0, so a failed open cannot return the success value.
    return *stream ? 0 : (errno ? errno : ENOENT);
}
