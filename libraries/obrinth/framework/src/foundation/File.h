#pragma once
// A binary file over SDL's file streams: open modes, block reads and writes,
// seeking, whole-file load and save, and static helpers for existence,
// deletion, folders and scrambled byte twins. LogFile derives from it.
// Whole-file saves are crash-safe: they write a temporary file beside the
// target, sync it and rename it over the old one, so a failed save leaves the
// old file as it was.

#include <SDL.h>

#include <cstddef>
#include <string>

class File {
public:
    // File states.
    enum { kNeverOpened = 0, kClosed = 1, kOpen = 2, kOpenFailed = 3 };

    explicit File(const std::string& path);
    virtual int Write(const void* bytes, int count);
    virtual ~File();
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    // Loads the whole file. The caller frees the bytes with delete[]; no
    // terminating zero is added. False when the file cannot be opened or
    // read whole.
    virtual bool LoadData(unsigned char*& data, size_t& length);
    virtual bool LoadData(std::string& data);
    // Replaces the whole file; false (with one log line) when the new
    // content could not be written, and the old file is then untouched.
    virtual bool SaveData(const void* bytes, size_t count);
    // Saves the text followed by its terminating zero byte.
    virtual bool SaveData(const std::string& text);

    // Closes an open stream first; mode as for fopen. True when open.
    virtual bool Open(const char* mode);
    virtual bool OpenR();
    virtual bool OpenW();
    virtual bool OpenA();
    virtual bool OpenRW();
    virtual bool OpenWA();
    // 1 when the whole block was read, else 0.
    virtual int Read(void* bytes, int count);
    // Writes the first count characters (count -1 or out of range: all).
    virtual int Write(const std::string& text, int count = -1);
    // whence 0 start, 1 current, 2 end. -1 not open, -2 position unknown.
    virtual long Seek(long offset, int whence);
    virtual long Tell();
    virtual void Close();
    // Close, then reopen for appending, so written data reaches the disk.
    virtual bool Flush();
    virtual std::string GetFileName() const;
    virtual int GetState() const;
    virtual bool IsStandardUser() const;

    bool StandardUserOpen(const std::string& path);

    // True when the file opens for reading.
    static bool Exists(const std::string& path);
    // Removes the file; 0 on success, else the system's result.
    static int Delete(const std::string& path);
    // Creates one folder; true on success.
    static bool CreateFolder(const std::string& path);
    // Reads path through its scrambled twin (path + "e"); falls back to the
    // plain file and then writes the twin beside it. The caller frees the
    // buffer with delete[]. False when neither opens or a read falls short.
    static bool LoadEncryptedFile(const std::string& path, unsigned char** buffer, size_t* length);
    // Scrambles or unscrambles count bytes in place (the same operation).
    static void DecryptData(unsigned char* bytes, size_t count);
    // Writes bytes to path crash-safely; false leaves the old file untouched.
    static bool WriteWholeFile(const std::string& path, const void* bytes, size_t count);
    // Makes a rename in the folder holding path last through a power cut.
    static void SyncFolderOf(const std::string& path);
    // Saves sync their file and folder unless switched off (a fuzz target
    // that writes thousands of files a second has no use for it).
    static void SetDurableWrites(bool on);
    static bool DurableWrites();
    // Temporary name of a save in progress: the target's name and six
    // letters or digits ("settings.cfg.Xa3k9Q").
    static std::string TemporaryPattern(const std::string& path) { return path + ".XXXXXX"; }
    static bool IsTemporaryName(const std::string& name);
    // Deletes, in folder, the temporaries that saves killed halfway left
    // behind; returns how many. Call before anything in the folder is saved.
    static int RemoveStaleTemporaries(const std::string& folder);
    // True when a file can be created in folder (an empty folder means the
    // working directory).
    static bool IsFolderWritable(const std::string& folder);
    static std::string GetAppName();
    // Always empty on this platform: the user folder of the platform layer
    // serves instead.
    static const char* GetAppDataFolder();
    static std::string GetAppDataFolderAsString();

    // Longest path kept; a longer one is cut.
    static constexpr size_t kMaxPath = 1998;

protected:
    std::string _path;
    std::string _conversion;
    SDL_RWops* _stream = nullptr; // owned; null while closed
    int _state = kNeverOpened;
    bool _standardUser = false;
};

// Opens a standard stream; returns 0 or the system's error number and hands
// the stream back through stream (null on failure).
int OpenStdFile(FILE** stream, const char* path, const char* mode);
