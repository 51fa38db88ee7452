/*
 * Gives objects a shared log: each Debug object takes a tracking id and a slot in a name table,
 * and its messages go to one log file held in process-wide state. The first object looks for a
 * crash marker from an earlier run, puts the old log aside if there is one, writes a new marker
 * and opens the log. CloseDebugFile lists the objects still in the table, closes the log and
 * removes the marker, so a marker found at start means the last run never got that far. The mutex
 * is recursive because these methods call one another while holding it.
 */
#include "foundation/Debug.h"

#include "foundation/File.h"
#include "foundation/LogFile.h"
#include "platform/Platform.h"
#include "foundation/Rectangle.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

// While this is false Init opens no log, and with no log open the output methods drop their text.
bool Debug::_AllowDebugDotText = true;

namespace {

// Process-wide state of the log and the tracking table. Allocated on first
// use and never freed, so objects destroyed during static destruction still
// find it.
struct LogState {
    // Works once: the next object constructed becomes a forced one and clears it. It starts true,
    // so the first object is forced.
    bool forceSwitch = true;
    bool globalSwitch = true;
    // Copied into each object when it is made, so a change reaches only objects made afterwards.
    bool verbose = false;
    // Works once: the next error logged is also printed to standard output, and that clears it.
    bool fastFailure = false;
    bool crashCheckDone = false;
    LogFile* log = nullptr; // owned; from the first object to CloseDebugFile
    std::string logPath;
    std::string userFolder; // where the crash markers of this run live
    // Shared by all objects for formatting and sized at the first message; use it only under the
    // mutex.
    std::vector<char> buffer;
    int nextId = 0;
    // Does not go back when the ids wrap, unlike nextId.
    int highestId = -1;
    // Indexed by tracking id. An empty string marks a free slot, which is why an object without a
    // name is entered as "noname".
    std::vector<std::string> table;
    std::string frameworkVersion = "1.324";
    std::string productVersion = "Unknown";
    std::string productName = "Unknown";
    std::string productNameShort = "Unknown";
    std::string productDistributor = "Kolv";
};

LogState& State()
{
    static LogState* state = new LogState;
    return *state;
}

bool LogOpen()
{
    LogState& s = State();
    // A log object can exist without an open file. No lock is taken here, so callers hold the
    // mutex.
    return s.log && s.log->IsOpen();
}

// A value quoted in a log line is kept up to this many bytes, a whole line up
// to the second: a ten-megabyte name read from a save must not become ten
// megabytes of log each time it is mentioned.
const size_t kMaxQuotedValue = 300;
// The note about the cut is added after this limit, so a cut line ends up slightly longer.
const size_t kMaxLineLength = 8192;

// The longest prefix of at most `most` bytes that does not end inside a
// UTF-8 character.
size_t CharacterCut(const std::string& text, size_t from, size_t most)
{
    // Bytes of the form 10xxxxxx continue a character, so the cut moves back until the byte after
    // it starts one. In "aé", three bytes long, a limit of 2 would split the é, so the result is
    // 1. The start must not lie past the end of the text, or the subtraction wraps.
    size_t cut = std::min(most, text.size() - from);
    if (from + cut < text.size())
        while (cut > 0 && (static_cast<unsigned char>(text[from + cut]) & 0xC0) == 0x80)
            --cut;
    return cut;
}

const char* const kCrashMarker = "crash.txt";
const char* const kKeepCrashesMarker = "YesSaveCrash.txt";
const char* const kLogName = "debug.txt";

} // namespace

std::recursive_mutex& Debug::GlobalMutex()
{
    // Never freed, like the state, so destructors running during static destruction can still lock
    // it.
    static std::recursive_mutex* mutex = new std::recursive_mutex;
    return *mutex;
}

Debug::Debug()
{
    Init(std::string());
}

Debug::Debug(const std::string& name)
{
    Init(name);
}

void Debug::Init(const std::string& name)
{
    bool logCreated = false;
    std::string logPath;
    bool logOpened = false;
    {
        std::lock_guard<std::recursive_mutex> lock(GlobalMutex());
        LogState& s = State();
        const bool hadLog = s.log != nullptr;
        _useDebugVar = s.verbose;
        // Must run before the log is opened, because it renames the last run's debug.txt and the
        // new log uses the same name.
        if (!s.crashCheckDone)
            CheckAndSaveDebugFileIfPriorCrash();
        // The pointer is null again after CloseDebugFile, so an object made later opens a log once
        // more.
        if (!s.log && _AllowDebugDotText) {
            s.logPath = platform::GetApplicationSupportFolder() + kLogName;
            s.log = new LogFile(s.logPath);
        }
        _name = name;
        if (s.forceSwitch) {
            _forced = true;
            s.forceSwitch = false;
        }
        // Ids count up to just below kTrackingWrap and then go on from kTrackingRestart, so in a
        // long run an id is not unique.
        _trackingId = s.nextId < kTrackingWrap ? s.nextId : kTrackingRestart;
        s.nextId = _trackingId + 1;
        if (_trackingId > s.highestId)
            s.highestId = _trackingId;
        // Slots are made as ids are handed out, not all at start.
        if (size_t(_trackingId) >= s.table.size())
            s.table.resize(std::min<size_t>(kTrackingSlots, std::max<size_t>(64, size_t(_trackingId) * 2)));
        // The table grows to twice the id: 64 slots for id 0, 128 at id 64, 256 at id 128, as far
        // as kTrackingSlots allows.
        s.table[size_t(_trackingId)] = name.empty() ? "noname" : name;
        _idText = std::to_string(_trackingId);
        logCreated = !hadLog && s.log;
        if (logCreated) {
            // Copied under the lock for the messages below, which are sent after it is released.
            logPath = s.logPath;
            logOpened = s.log->IsOpen();
        }
    }
    // Waits until the id and the name are set, as both appear in the line. If the log did not open
    // this writes nothing, and the line on stderr is the only notice.
    if (logCreated)
        DebugVar2(0, "%s %sopened.", logPath.c_str(), logOpened ? "" : "not ");
    if (logCreated && !logOpened)
        std::fprintf(stderr, "The debug log %s cannot be written; messages go nowhere else\n",
                     logPath.c_str());
}

Debug::~Debug()
{
    std::lock_guard<std::recursive_mutex> lock(GlobalMutex());
    LogState& s = State();
    // The text goes with its object, memory and all.
    if (size_t(_trackingId) < s.table.size())
        std::string().swap(s.table[size_t(_trackingId)]);
}

const char* Debug::GetCopyright() const
{
    return "Obrinth 2-D game framework, (c) Kolv Games. All rights reserved.";
}

void Debug::SetName(const std::string& name)
{
    std::lock_guard<std::recursive_mutex> lock(GlobalMutex());
    _name = name;
    LogState& s = State();
    // The slot follows the new name, so GetTrackedName and the listing at closing show it.
    if (size_t(_trackingId) < s.table.size())
        s.table[size_t(_trackingId)] = name.empty() ? "noname" : name;
}

std::string Debug::GetFullName() const
{
    if (!_shortName.empty())
        return "(" + _shortName + ")";
    // An object named Door with id 12 and empty position and size texts gives "(Door:::12)".
    return "(" + _name + ":" + _posText + ":" + _sizeText + ":" + _idText + ")";
}

void Debug::DebugSet(const char* file, int line)
{
    // Kept for the next error that gets logged, which prints the place and resets the line to 0,
    // meaning none. Ordinary messages in between leave it waiting.
    _errorFile = file ? file : "";
    _errorLine = line;
}

bool Debug::PassesLevel(int code) const
{
    const LogState& s = State();
    if (!LogOpen())
        return false;
    // A forced object skips the level and both switches; only a log that is not open stops it.
    if (_forced)
        return true;
    // With a level of 3, codes 1 and 2 pass and 3 is dropped. Zero and the negative error codes
    // are not held back by the level.
    if (code > 0 && code >= _logLevel)
        return false;
    return s.globalSwitch && _debugFlag;
}

std::string Debug::CutLongValues(const std::string& line)
{
    // A line this short cannot hold a value over the limit.
    if (line.size() <= kMaxQuotedValue)
        return line;
    std::string out;
    out.reserve(std::min(line.size(), kMaxLineLength) + 64);
    const size_t n = line.size();
    size_t i = 0;
    while (i < n) {
        const char c = line[i];
        // Text outside quotes is copied as it is up to the next quote of either kind. An
        // apostrophe counts as an opening quote too, and a value ends only at the same character
        // that opened it.
        if (c != '"' && c != '\'') {
            const size_t next = line.find_first_of("\"'", i);
            const size_t end = next == std::string::npos ? n : next;
            out.append(line, i, end - i);
            i = end;
            continue;
        }
        // A quote without its closing one quotes the rest of the line.
        const size_t close = line.find(c, i + 1);
        const size_t end = close == std::string::npos ? n : close;
        const size_t length = end - (i + 1);
        out += c;
        // A quoted value of 1000 plain ASCII bytes comes out as its first 300, then "...[1000
        // characters]", then the closing quote. The number counts bytes.
        if (length > kMaxQuotedValue) {
            out.append(line, i + 1, CharacterCut(line, i + 1, kMaxQuotedValue));
            out += "...[" + std::to_string(length) + " characters]";
        } else {
            out.append(line, i + 1, length);
        }
        if (close != std::string::npos)
            out += c;
        i = close == std::string::npos ? n : close + 1;
    }
    // Many short values can still add up to a long line, so the whole is cut as well. The length
    // reported is the one after the values were shortened.
    if (out.size() > kMaxLineLength) {
        const size_t full = out.size();
        out.resize(CharacterCut(out, 0, kMaxLineLength));
        out += "...[line of " + std::to_string(full) + " characters cut]";
    }
    return out;
}

void Debug::DebugVarV(int code, const char* format, va_list args)
{
    std::lock_guard<std::recursive_mutex> lock(GlobalMutex());
    // Tested before any formatting, so a dropped message costs little.
    if (!format || !PassesLevel(code))
        return;
    LogState& s = State();
    if (s.buffer.empty())
        s.buffer.resize(kFormatBufferSize);
    va_list again;
    // The first vsnprintf uses up args, and a second pass may be needed, so a copy is made
    // beforehand.
    va_copy(again, args);
    const int needed = vsnprintf(s.buffer.data(), s.buffer.size(), format, args);
    std::string message;
    // The count leaves out the closing zero byte, so a count equal to the buffer size already
    // means a lost character.
    if (needed >= 0 && size_t(needed) >= s.buffer.size()) {
        // Formatted whole once, so that a cut value still reports its length.
        message.resize(size_t(needed) + 1);
        vsnprintf(&message[0], message.size(), format, again);
        // Takes off the extra byte that vsnprintf needed for its closing zero.
        message.resize(size_t(needed));
    } else {
        message = s.buffer.data();
    }
    va_end(again);
    // Zero and positive codes are ordinary lines; negative ones go on as errors.
    if (code >= 0) {
        s.log->OutLine(CutLongValues(GetFullName() + ": " + message));
        return;
    }
    std::string header;
    if (_errorLine != 0) {
        char line[32];
        snprintf(line, sizeof line, "%d", _errorLine);
        header = "\n\n----> Code: " + std::to_string(code) + "   File: " + _errorFile + "   Line: " + line +
                 "\n\n***Error***      ";
        // Cleared so that a later error does not carry this place.
        _errorLine = 0;
    }
    if (s.fastFailure) {
        printf("Captain - We have a Problem in DEBUG.TXT For You - %s\n", CutLongValues(message).c_str());
        fflush(stdout);
        s.fastFailure = false;
    }
    // The error goes to the log whether or not it was printed above.
    s.log->ErrLine(code, CutLongValues(GetFullName() + ": " + header + message));
}

void Debug::DebugVar2(int code, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    DebugVarV(code, format, args);
    va_end(args);
}

void Debug::DebugOut(int code, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    DebugVarV(code, format, args);
    va_end(args);
}

void Debug::WriteLine(const std::string& text)
{
    std::lock_guard<std::recursive_mutex> lock(GlobalMutex());
    // No level applies here and being forced does not help: both switches must be on. The text is
    // not a format, so percent signs stay as they are.
    if (State().globalSwitch && _debugFlag && LogOpen())
        State().log->OutLine(CutLongValues(GetFullName() + ": " + text));
}

void Debug::DebugOut(const std::string& text)
{
    WriteLine(text);
}

void Debug::DebugOut(const std::string& text, const std::string& text2)
{
    WriteLine(text + " " + text2);
}

void Debug::DebugOut(const std::string& text, int number)
{
    WriteLine(text + " " + std::to_string(number));
}

void Debug::DebugRaw(const std::string& text)
{
    std::lock_guard<std::recursive_mutex> lock(GlobalMutex());
    // Neither the switches nor the level count here, and no object name is put in front.
    if (LogOpen())
        State().log->OutLine(CutLongValues(text));
}

void Debug::DebugRect(int code, const char* label, const SDL_Rect& rect)
{
    if (!_useDebugVar)
        return;
    // The label is data, never a format.
    DebugVar2(code, "%s - %d, %d, %d, %d", label ? label : "", rect.x, rect.y, rect.w, rect.h);
}

void Debug::DebugRect(int code, const char* label, const Rectangle& rect)
{
    if (!_useDebugVar)
        return;
    DebugVar2(code, "%s - %d, %d, %d, %d", label ? label : "", rect.GetX(), rect.GetY(), rect.GetW(),
              rect.GetH());
}

void Debug::DebugCatch(const std::string& text)
{
    // A temporary object lends its name to the line, so the call needs no object of the caller's;
    // it takes a tracking id and gives the slot back on return. The code -2 sends the text down
    // the error path.
    Debug reporter("DebugCatch");
    reporter.DebugVar2(-2, "%s", text.c_str());
}

void Debug::LogAs(const char* name, int code, const char* format, ...)
{
    Debug reporter(name ? name : "");
    va_list args;
    va_start(args, format);
    reporter.DebugVarV(code, format, args);
    va_end(args);
    // Errors are flushed at once; ordinary lines are left to the log.
    if (code < 0)
        reporter.DebugFlush();
}

void Debug::DebugFlush()
{
    std::lock_guard<std::recursive_mutex> lock(GlobalMutex());
    if (LogOpen())
        State().log->Flush();
}

void Debug::DebugInit()
{
    const LogState& s = State();
    // Written raw, so the banner appears even with logging switched off. The product name, version
    // and distributor must be set beforehand to show up in it.
    DebugRaw(std::string(50, '-'));
    DebugRaw(GetCopyright());
    DebugRaw("Framework version: " + s.frameworkVersion);
    DebugRaw(s.productName + " Version: " + s.productVersion + " (" + s.productDistributor + ")");
    DebugRaw(std::string(49, '-'));
}

void Debug::SetLogLevel(int level)
{
    std::lock_guard<std::recursive_mutex> lock(GlobalMutex());
    _logLevel = level;
}

int Debug::GetLogLevel() const
{
    std::lock_guard<std::recursive_mutex> lock(GlobalMutex());
    return _logLevel;
}

void Debug::SetDebugFlag(bool on)
{
    std::lock_guard<std::recursive_mutex> lock(GlobalMutex());
    _debugFlag = on;
}

bool Debug::GetDebugFlag() const
{
    std::lock_guard<std::recursive_mutex> lock(GlobalMutex());
    return _debugFlag;
}

void Debug::DebugOn(bool global)
{
    std::lock_guard<std::recursive_mutex> lock(GlobalMutex());
    // Output needs this flag and the global switch together, so without the argument this changes
    // nothing visible while the global switch is off.
    _debugFlag = true;
    if (global)
        State().globalSwitch = true;
}

void Debug::DebugOff(bool global)
{
    std::lock_guard<std::recursive_mutex> lock(GlobalMutex());
    _debugFlag = false;
    // Silences every object that is not forced, and DebugOn without the argument does not undo it.
    if (global)
        State().globalSwitch = false;
}

bool Debug::OkToLog() const
{
    std::lock_guard<std::recursive_mutex> lock(GlobalMutex());
    // Leaves out the level and the forced state, so a forced object may still log through
    // DebugVarV when this says false.
    return State().globalSwitch && _debugFlag && LogOpen();
}

void Debug::ForceDebugOn()
{
    std::lock_guard<std::recursive_mutex> lock(GlobalMutex());
    State().forceSwitch = true;
}

void Debug::UseDebugVar(bool on)
{
    std::lock_guard<std::recursive_mutex> lock(GlobalMutex());
    State().verbose = on;
}

bool Debug::ShowFastFailure(bool on)
{
    std::lock_guard<std::recursive_mutex> lock(GlobalMutex());
    bool previous = State().fastFailure;
    State().fastFailure = on;
    // The old setting is returned so that a caller can put it back.
    return previous;
}

const std::string& Debug::GetFrameworkVersion()
{
    return State().frameworkVersion;
}
const std::string& Debug::GetProductName()
{
    // The reference stays valid for the whole run because the state is never freed, but a later
    // SetProductName changes the text behind it.
    return State().productName;
}
void Debug::SetProductName(const std::string& name)
{
    State().productName = name;
}
const std::string& Debug::GetProductVersion()
{
    return State().productVersion;
}
void Debug::SetProductVersion(const std::string& version)
{
    State().productVersion = version;
}
const std::string& Debug::GetProductNameShort()
{
    return State().productNameShort;
}
void Debug::SetProductNameShort(const std::string& name)
{
    State().productNameShort = name;
}
const std::string& Debug::GetProductDistributor()
{
    return State().productDistributor;
}
void Debug::SetProductDistributor(const std::string& name)
{
    State().productDistributor = name;
}

const char* Debug::W2C(const char* text)
{
    if (!text)
        return nullptr;
    // Copies the text unchanged. The pointer holds until the next W2C call; C2W has a buffer of
    // its own, so the two results can be used side by side.
    _w2cBuffer = text;
    return _w2cBuffer.c_str();
}

const char* Debug::C2W(const char* text)
{
    if (!text)
        return nullptr;
    _c2wBuffer = text;
    return _c2wBuffer.c_str();
}

bool Debug::FileExists(const std::string& path)
{
    return File::Exists(path);
}

bool Debug::IsLogOpen()
{
    std::lock_guard<std::recursive_mutex> lock(GlobalMutex());
    return LogOpen();
}

std::string Debug::GetLogPath()
{
    std::lock_guard<std::recursive_mutex> lock(GlobalMutex());
    // Empty once the log is closed, though the state keeps the path. A log that failed to open
    // still reports its path.
    return State().log ? State().logPath : std::string();
}

std::string Debug::GetTrackedName(int id)
{
    std::lock_guard<std::recursive_mutex> lock(GlobalMutex());
    const LogState& s = State();
    // Returns a copy, since the slot can change as soon as the lock is gone. An id out of range
    // and a freed slot both give an empty string.
    return (id >= 0 && size_t(id) < s.table.size()) ? s.table[size_t(id)] : std::string();
}

void Debug::CloseDebugFile()
{
    std::string userFolder;
    {
        std::lock_guard<std::recursive_mutex> lock(GlobalMutex());
        LogState& s = State();
        userFolder = s.userFolder;
        if (LogOpen()) {
            // Bound taken before the listing's own object exists. After the
            // ids have wrapped, live objects may sit anywhere up to the
            // highest id ever handed out, so that is the bound.
            const int last = s.highestId;
            const int used = s.nextId - 3;
            Debug reporter("Debug");
            int count = 0;
            for (int id = 4; id <= last; ++id) {
                // The reporter is made before the loop because its constructor may resize the
                // table, which would leave this reference dangling.
                const std::string& name = s.table[size_t(id)];
                // After a wrap the reporter's own id can fall inside the range, and it must not
                // count itself.
                if (name.empty() || id == reporter.GetTrackingId())
                    continue;
                ++count;
                reporter.DebugVar2(0, "Object Not Cleaned UP: %d-%s", id, name.c_str());
            }
            if (count != 0)
                reporter.DebugVar2(0, "You Left %d objects not cleaned up - out of %d objects used", count,
                                   used);
            else
                reporter.DebugVar2(0, "Total objects used - %d", used);
        }
        // The reporter is already destroyed here. With the pointer null, objects that outlive the
        // log find it closed and write nothing.
        delete s.log;
        s.log = nullptr;
    }
    // Removed last, so a crash during the listing or the closing still leaves the marker.
    File::Delete(userFolder + kCrashMarker);
}

void Debug::CheckAndSaveDebugFileIfPriorCrash()
{
    std::lock_guard<std::recursive_mutex> lock(GlobalMutex());
    LogState& s = State();
    // Set before the work, so a Debug object made during it would not start the check again.
    s.crashCheckDone = true;
    s.userFolder = platform::GetApplicationSupportFolder();
    const std::string folder = s.userFolder;
    if (File::Exists(folder + kCrashMarker)) {
        // One fixed name, so each crash replaces the log kept from the one before, unless the
        // marker tested next asks for all of them.
        std::string kept = folder + "LastCrash.txt";
        if (File::Exists(folder + kKeepCrashesMarker)) {
            time_t now = time(nullptr);
            struct tm local;
            localtime_r(&now, &local);
            char name[64];
            // tm_mon counts from 0 and tm_year from 1900, hence the additions. The name goes down
            // to the minute, so two logs put aside within the same minute share one name.
            snprintf(name, sizeof name, "crash_%02d_%02d_%02d_%02d%02d.txt", local.tm_mon + 1, local.tm_mday,
                     local.tm_year + 1900, local.tm_hour, local.tm_min);
            kept = folder + name;
        }
        // No debug.txt to keep is not worth a report.
        rename((folder + kLogName).c_str(), kept.c_str());
    }
    // Written only after the old marker was looked for; the other way round, every start would
    // look like one after a crash.
    WriteSemaphoreFile(folder + kCrashMarker);
}

void Debug::SaveCrashCheck(bool on)
{
    std::string folder;
    {
        std::lock_guard<std::recursive_mutex> lock(GlobalMutex());
        // Before the first object exists the state has no folder yet, so the platform is asked
        // directly.
        folder = State().crashCheckDone ? State().userFolder : platform::GetApplicationSupportFolder();
    }
    // The crash check reads this marker once per run, so a change made after it counts from the
    // next start.
    const std::string marker = folder + kKeepCrashesMarker;
    const bool present = File::Exists(marker);
    if (on && !present)
        WriteSemaphoreFile(marker);
    else if (!on && present)
        File::Delete(marker);
}

bool Debug::WriteSemaphoreFile(const std::string& path)
{
    // A marker tells by being there: its byte carries nothing that a power
    // cut could corrupt, so it is written in place, without the temporary,
    // the sync and the rename of a real save (a sync is a wait of its own
    // on every start, before the first picture).
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    const bool written = std::fputc('1', file) != EOF;
    // fclose stands first so that the file is closed even when the byte was not written. It can
    // also report a failure that fputc did not, as the byte may still have been in the buffer.
    return std::fclose(file) == 0 && written;
}
