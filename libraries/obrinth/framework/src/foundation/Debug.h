#pragma once
// Root base class of almost every framework and game class. Each object gets
// a diagnostic identity (name, position, size, id, short name), a slot in the
// process-wide object-tracking table, and levelled logging into debug.txt in
// the user folder. The static part holds the product identity shown in the
// log's banner, the one global recursive mutex that guards the log and the
// table, and the crash marking that keeps the log of a run that did not end
// through CloseDebugFile (crash.txt, LastCrash.txt, dated crash logs).
// Logging never throws and does nothing while the log is not open.
// Objects are not copyable: a copy would share the original's tracking slot.

#include <SDL.h>

#include <cstdarg>
#include <mutex>
#include <string>

class LogFile;
class Rectangle;

#if defined(__GNUC__)
#define DEBUG_PRINTF_LIKE(fmt, args) __attribute__((format(printf, fmt, args)))
#else
#define DEBUG_PRINTF_LIKE(fmt, args)
#endif

// Records the reporting source for the next error entry of the object.
#define DEBUG_SET() DebugSet(__FILE__, __LINE__)

class Debug {
public:
    Debug();
    explicit Debug(const std::string& name);
    virtual ~Debug();
    Debug(const Debug&) = delete;
    Debug& operator=(const Debug&) = delete;

    // The framework's one-line notice of its makers.
    virtual const char* GetCopyright() const;

    // ---- identity ----
    void SetName(const std::string& name);
    const std::string& GetName() const { return _name; }
    void SetPos(const std::string& text) { _posText = text; }
    void SetSize(const std::string& text) { _sizeText = text; }
    void SetId(const std::string& text) { _idText = text; }
    void SetShortName(const std::string& text) { _shortName = text; }
    const std::string& GetShortName() const { return _shortName; }
    // "(short)" or "(name:pos:size:id)".
    std::string GetFullName() const;
    int GetTrackingId() const { return _trackingId; }
    // Source file and line shown in the header of the next error entry.
    void DebugSet(const char* file, int line);

    // ---- logging ----
    // Code < 0 writes an error entry; code 0 a plain line; a positive code
    // only when below the object's log level (or the object is forced).
    void DebugVar2(int code, const char* format, ...) DEBUG_PRINTF_LIKE(3, 4);
    // The same as DebugVar2, under the name failure paths use.
    void DebugOut(int code, const char* format, ...) DEBUG_PRINTF_LIKE(3, 4);
    void DebugOut(const std::string& text);
    void DebugOut(const std::string& text, const std::string& text2);
    void DebugOut(const std::string& text, int number);
    // The text alone, without the object's name; needs only an open log.
    void DebugRaw(const std::string& text);
    // "label - x, y, w, h", only while verbose diagnostics are on.
    void DebugRect(int code, const char* label, const Rectangle& rect);
    void DebugRect(int code, const char* label, const SDL_Rect& rect);
    // A caught-error entry (code -2) through a temporary object.
    static void DebugCatch(const std::string& text);
    // Logs one entry under name from a place that has no Debug object of its
    // own (code as for DebugVar2); error entries are flushed at once.
    static void LogAs(const char* name, int code, const char* format, ...) DEBUG_PRINTF_LIKE(3, 4);
    void DebugFlush();
    // What every log line goes through on its way to debug.txt: a quoted
    // value ('...' or "...", or a quote left open to the end) longer than a
    // few hundred bytes keeps its start and says how long it was
    // ("...[10485760 characters]"), and a line still too long is cut with
    // its length.
    static std::string CutLongValues(const std::string& line);
    // Writes the banner.
    void DebugInit();

    // ---- switches ----
    void SetLogLevel(int level);
    int GetLogLevel() const;
    void SetDebugFlag(bool on);
    bool GetDebugFlag() const;
    void DebugOn(bool global = false);
    void DebugOff(bool global = false);
    bool OkToLog() const;
    bool IsForced() const { return _forced; }
    bool UsesDebugVar() const { return _useDebugVar; }
    static void ForceDebugOn();
    static void UseDebugVar(bool on);
    // Arms or disarms the console notice of the next error entry; returns
    // the previous setting.
    static bool ShowFastFailure(bool on);
    static bool IsHeapValid() { return true; }
    static void DumpProfile() {}

    // ---- product identity ----
    static const std::string& GetFrameworkVersion();
    static const std::string& GetProductName();
    static void SetProductName(const std::string& name);
    static const std::string& GetProductVersion();
    static void SetProductVersion(const std::string& version);
    static const std::string& GetProductNameShort();
    static void SetProductNameShort(const std::string& name);
    static const std::string& GetProductDistributor();
    static void SetProductDistributor(const std::string& name);

    // ---- conversions and files ----
    // The text in the object's conversion buffer, valid until the next call
    // of the same operation on this object; null for null.
    const char* W2C(const char* text);
    const char* C2W(const char* text);
    static std::string S2WS(const std::string& text) { return text; }
    static std::string WS2S(const std::string& text) { return text; }
    static bool FileExists(const std::string& path);

    // ---- the log and crash marking ----
    static bool IsLogOpen();
    // Path of debug.txt while the log exists, else empty.
    static std::string GetLogPath();
    // Exit step: leak listing, closing debug.txt, deleting crash.txt.
    static void CloseDebugFile();
    static void CheckAndSaveDebugFileIfPriorCrash();
    static void SaveCrashCheck(bool on);
    static bool WriteSemaphoreFile(const std::string& path);
    // Name in the tracking slot of id ("" for an empty or unknown slot).
    static std::string GetTrackedName(int id);

    // The one global recursive mutex of the log and the tracking table.
    static std::recursive_mutex& GlobalMutex();

    // debug.txt may be created.
    static bool _AllowDebugDotText;

    static constexpr int kTrackingSlots = 100000;
    static constexpr int kTrackingWrap = 99999;
    static constexpr int kTrackingRestart = 999;
    static constexpr size_t kFormatBufferSize = 100000;

protected:
    // Logs one formatted entry; the shared body of DebugVar2 and DebugOut.
    void DebugVarV(int code, const char* format, va_list args);
    // Whether the level rule lets an entry with this code through.
    bool PassesLevel(int code) const;
    void WriteLine(const std::string& text);

    std::string _w2cBuffer;
    std::string _c2wBuffer;
    std::string _name;
    std::string _posText;
    std::string _sizeText;
    std::string _idText;
    std::string _errorFile;
    std::string _shortName;
    int _errorLine = 0;
    int _trackingId = 0;
    bool _debugFlag = true;
    int _logLevel = 0;
    bool _forced = false;
    bool _useDebugVar = false;

private:
    void Init(const std::string& name);
};
