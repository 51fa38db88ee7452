// The reader, the writer and the scrambled twins of configuration files.
// Lookups live in ConfigFileLookup.cpp.

#include "foundation/ConfigFile.h"

#include <cstdio>
#include <cstdlib>

#include "foundation/FatalAssert.h"
#include "foundation/File.h"
#include "foundation/ScrambleKeys.h"
#include "foundation/StringUtils.h"
#include "foundation/TextFileUnicode.h"

namespace {

// Written unscrambled at the front of a file whose text mode is not plain, in twins as well.
const char* const kUtf8Bom = "\xEF\xBB\xBF";

// EncryptLine asks this for each scrambled byte, and a character that would turn into a reserved
// byte is written as an escape instead.
bool IsReservedScrambleByte(unsigned char byte)
{
    for (unsigned char reserved : ScrambleKeys::ConfigLineReserved) {
        if (byte == reserved)
            return true;
    }
    return false;
}

int LineTerm(int lineNumber)
{
    // Line numbers are never negative in practice; keep the term in range
    // all the same so that a bad caller cannot index out of the cycle.
    int term = lineNumber % ScrambleKeys::ConfigLineNumberCycle;
    // The C++ remainder keeps the sign of the dividend, so line -1 gives -1 and becomes the cycle
    // length minus 1.
    return term < 0 ? term + ScrambleKeys::ConfigLineNumberCycle : term;
}

// Characters that would break the line structure of the file when written.
bool HoldsLineBreak(const std::string& text)
{
    // The explicit length 3 is needed to include the NUL, at which a plain C string would end.
    return text.find_first_of(std::string("\r\n\0", 3)) != std::string::npos;
}

} // namespace

// One switch for all configuration files. Read and Flush each look at it when they run, so
// changing it in between makes a file load from one form and save to the other.
bool ConfigFile::_encryption = true;

ConfigFile::ConfigFile(const std::string& path, bool yield, bool plain, bool requireScrambled, bool quiet,
                       bool keyOnlyLines, bool rawUserFile)
    : ConfigFile(path, nullptr, yield, plain, requireScrambled, quiet, keyOnlyLines, rawUserFile)
{}

ConfigFile::ConfigFile(const std::string& path, const Switches& switches)
    : ConfigFile(path, nullptr, switches)
{}

ConfigFile::ConfigFile(const std::string& path, ConfigFile* parent, const Switches& switches)
    : ConfigFile(path, parent, switches.yield, switches.plain, switches.requireScrambled, switches.quiet,
                 switches.keyOnlyLines, switches.rawUserFile)
{}

// The other constructors all end here. The file is read during construction, and a file that
// cannot be opened only raises _errors, leaving an object without entries from it. ReadLine fills
// _entries directly, so a freshly read file is not dirty.
ConfigFile::ConfigFile(const std::string& path, ConfigFile* parent, bool yield, bool plain,
                       bool requireScrambled, bool quiet, bool keyOnlyLines, bool rawUserFile)
    : Debug(path),
      _classLabel("Config File"),
      _path(path),
      _parent(parent),
      _errors(0),
      _dirty(false),
      _flushesAllowed(true),
      _yield(yield),
      _plain(plain),
      _raw(rawUserFile),
      _fastFailureCopy(_fastFailure),
      _textMode(0)
{
    Read(requireScrambled, quiet, keyOnlyLines);
}

ConfigFile::~ConfigFile()
{
    // Pending changes get their last chance to be written here. The result of Flush is dropped, so
    // changes that cannot be written now are lost with the object.
    ReleaseSounds();
    Flush();
}

void ConfigFile::TurnEncryption(bool on)
{
    _encryption = on;
}

// ---------------------------------------------------------------- reader

void ConfigFile::Read(bool requireScrambled, bool quiet, bool keyOnlyLines)
{
    // Chooses between the plain file and its scrambled twin, then feeds the lines to ReadLine.
    // With encryption off or a plain file, the twin is not looked at and requireScrambled has no
    // effect. The quiet switch silences the not-found messages, but the error is still counted.
    std::string source = _path;
    bool fromTwin = false;

    if (_encryption && !_plain) {
        const std::string twin = _path + ScrambleKeys::TwinSuffix;
        // An existing twin wins without a comparison with the plain file, so later edits to the
        // plain file stay unseen as long as the twin exists.
        if (File::Exists(twin)) {
            fromTwin = true;
        } else if (requireScrambled) {
            _errors++;
            if (!quiet) {
                DEBUG_SET();
                DebugVar2(-1, "FILE NOT FOUND!(required encrypt)! - %s", _path.c_str());
            }
            return;
        } else {
            if (UsesDebugVar())
                DebugVar2(1, "ENCRYPTED FILE NOT FOUND! ENCRYPTING...%s", twin.c_str());
            if (!File::Exists(_path)) {
                if (!quiet) {
                    DEBUG_SET();
                    DebugVar2(-1, "FILE NOT FOUND! - %s", _path.c_str());
                }
                _errors++;
                return;
            }
            // The new twin is read back at once instead of the plain file, so the first run takes
            // the same path as later ones.
            if (Encrypt(_path, twin)) {
                fromTwin = true;
            } else {
                // A read-only resources folder: the plain data serves.
                DebugVar2(0, "WARNING: cannot write the scrambled twin %s; reading the plain file",
                          twin.c_str());
            }
        }
        if (fromTwin) {
            source = twin;
            if (UsesDebugVar())
                DebugVar2(1, "READING FROM ENCRYPTED FILE %s", twin.c_str());
        }
    }

    TextFileUnicode file(source);
    if (!file.OpenIn(true)) {
        _errors++;
        if (!quiet) {
            DEBUG_SET();
            DebugVar2(-1, "FILE NOT FOUND! - %s", _path.c_str());
        }
        _textMode = TextFileUnicode::kModePlain;
        return;
    }
    // Kept so that BuildImage can decide whether the saved file needs a byte-order mark.
    _textMode = file.Unicode();

    std::string section;
    std::string line;
    // The number counts every line, including blank lines and comments, because the scrambling
    // depends on it. It must advance just as it does in Encrypt and BuildImage, or the lines after
    // the first difference come out garbled.
    for (int lineNumber = 0; file.GetLine(line); lineNumber++) {
        if (fromTwin) {
            line = DecryptLine(line, lineNumber);
            // Only a damaged twin unscrambles into these; like a plain line,
            // the text ends there.
            const size_t end = line.find_first_of(std::string("\r\n\0", 3));
            if (end != std::string::npos)
                line.erase(end);
        }
        ReadLine(line, section, keyOnlyLines);
    }
    file.Close();

    if (!_raw)
        HandleSounds(_yield);
}

void ConfigFile::ReadLine(const std::string& rawLine, std::string& section, bool keyOnlyLines)
{
    // A semicolon marks a comment only as the first character, while "#" cuts a line anywhere,
    // even inside a value: "a=1;2#x" is read as "a=1;2". As the first character is not "#" here,
    // the cut line is not empty and line[0] can be read.
    if (rawLine.empty() || rawLine[0] == '#' || rawLine[0] == ';')
        return;
    std::string line = rawLine.substr(0, rawLine.find('#'));

    if (line[0] == '[') {
        // Text after the bracket is ignored, so "[info] x" gives "info", and a header without a
        // closing bracket takes the rest of the line. The section lives in Read and applies until
        // the next header; entries before the first header get an empty section and a full key
        // such as "/a".
        const size_t close = line.find(']', 1);
        section = line.substr(1, close == std::string::npos ? std::string::npos : close - 1);
        return;
    }

    // Only the first equals sign splits the line: "a=b=c" gives key "a" and value "b=c".
    const size_t eq = line.find('=');
    if (eq == std::string::npos) {
        if (keyOnlyLines) {
            // A line without an equals sign becomes its own key and value, so it can be found and
            // listed like other entries.
            _entries[section + "/" + line] = line;
        } else if (UsesDebugVar()) {
            const std::string text = "Bad line: " + line + " in " + _path;
            DebugVar2(-1, "%s", text.c_str());
        }
        return;
    }

    std::string key = line.substr(0, eq);
    std::string value = line.substr(eq + 1);
    // Raw user files keep blanks in keys and values exactly as they were read.
    if (!_raw) {
        // Files read before the global files keep their blanks; see
        // LoadGlobals for the order in which the framework reads them.
        if (_stringsCfg && _stringsCfg != this)
            value = StringUtils::Trim(value);
        // Only blanks at the end of the key go, so leading ones remain part of it. A key made of
        // blanks alone becomes empty.
        if (_globalCfg) {
            const size_t last = key.find_last_not_of(' ');
            key.erase(last == std::string::npos ? 0 : last + 1);
        }
    }
    // Reading a full key that is already there replaces its value, so the last of several equal
    // keys in a file wins.
    _entries[section + "/" + key] = value;
}

// ---------------------------------------------------------------- twins

std::string ConfigFile::EncryptLine(const std::string& line, int lineNumber)
{
    // Adds a position term, a line term and a fixed offset to each byte, with the sum wrapping at
    // 256. The position is that of the output, not of the source text, because DecryptLine knows
    // only the scrambled line.
    std::string out;
    out.reserve(line.size() + line.size() / 8 + 4);
    const int lineTerm = LineTerm(lineNumber);
    for (unsigned char c : line) {
        const size_t p = out.size();
        const unsigned char scrambled = static_cast<unsigned char>(
            c + p % ScrambleKeys::ConfigLinePositionCycle + lineTerm + ScrambleKeys::ConfigLineOffset);
        // An escape takes three bytes: the escape byte twice, then the character unscrambled. If
        // the first character is escaped, the second is scrambled with position 3.
        if (IsReservedScrambleByte(scrambled)) {
            out += static_cast<char>(ScrambleKeys::ConfigLineEscape);
            out += static_cast<char>(ScrambleKeys::ConfigLineEscape);
            out += static_cast<char>(c);
        } else {
            out += static_cast<char>(scrambled);
        }
    }
    return out;
}

std::string ConfigFile::DecryptLine(const std::string& line, int lineNumber)
{
    // Reverses EncryptLine with the same line number. The index into the scrambled line supplies
    // the position term, which is why an escape must advance it by three even though it yields one
    // character.
    std::string out;
    out.reserve(line.size());
    const int lineTerm = LineTerm(lineNumber);
    const char escape = static_cast<char>(ScrambleKeys::ConfigLineEscape);
    size_t p = 0;
    while (p < line.size()) {
        // Two escape bytes in a row are needed to start an escape; a single one is unscrambled
        // like any other byte.
        if (line[p] == escape && p + 1 < line.size() && line[p + 1] == escape) {
            // An escape cut off at the end of a damaged line yields nothing.
            if (p + 2 < line.size())
                out += line[p + 2];
            p += 3;
            continue;
        }
        const unsigned char scrambled = static_cast<unsigned char>(line[p]);
        // The cast back to a byte undoes the wrap: a character that passed 255 when scrambled
        // returns to its old value here.
        out += static_cast<char>(static_cast<unsigned char>(scrambled -
                                                            p % ScrambleKeys::ConfigLinePositionCycle -
                                                            lineTerm - ScrambleKeys::ConfigLineOffset));
        p++;
    }
    return out;
}

bool ConfigFile::Encrypt(const std::string& source, const std::string& twin)
{
    // Copies the plain file line by line, so comments and blank lines reach the twin and keep
    // their line numbers. This differs from a twin written by Flush, which is built from the
    // entries alone.
    TextFileUnicode in(source);
    if (!in.OpenIn(true))
        return false;
    std::string image;
    if (in.Unicode() != TextFileUnicode::kModePlain)
        image += kUtf8Bom;
    std::string line;
    for (int lineNumber = 0; in.GetLine(line); lineNumber++) {
        image += EncryptLine(line, lineNumber);
        // The line end is added after scrambling and stays readable, so that the reader can split
        // the twin into lines before it unscrambles them.
        image += "\r\n";
    }
    in.Close();
    return File::WriteWholeFile(twin, image.data(), image.size());
}

// ---------------------------------------------------------------- writing

void ConfigFile::Write(const std::string& section, const std::string& key, const std::string& text)
{
    // The writer splits the full key at its first "/", so a "/" in the
    // section moves the rest of the section name into the key line.
    const std::string fullKey = section + "/" + key;
    // Section "a/b" with key "c" makes the full key "a/b/c", stored under header [a] as key "b/c".
    // Reading that back joins to the same full key, so lookups still match.
    const size_t slash = fullKey.find('/');
    const std::string lineSection = fullKey.substr(0, slash);
    const std::string lineKey = fullKey.substr(slash + 1);
    // A line break would let one entry write lines of its own into the file
    // (a forged section, say); "]" or "#" in a header and "=" or "#" in a key,
    // or a key line that reads as a header or comment, would read back as
    // another entry. Such writes are refused.
    if (HoldsLineBreak(fullKey) || HoldsLineBreak(text) ||
        lineSection.find_first_of("]#") != std::string::npos ||
        lineKey.find_first_of("=#") != std::string::npos ||
        (!lineKey.empty() && (lineKey[0] == '[' || lineKey[0] == ';'))) {
        DebugVar2(-1, "Refused to write [%s] of %s: the section or key cannot be stored in the file format",
                  section.c_str(), _path.c_str());
        return;
    }
    // Changes memory only; the file is written by Flush. The other overloads turn their value into
    // text and come through here, so the refusals above hold for them too.
    _entries[fullKey] = text;
    _dirty = true;
}

void ConfigFile::Write(const std::string& section, const std::string& key, const char* text)
{
    // A null text is stored as an empty value.
    Write(section, key, std::string(text ? text : ""));
}

void ConfigFile::Write(const std::string& section, const std::string& key, int value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%d", value);
    Write(section, key, std::string(text));
}

void ConfigFile::Write(const std::string& section, const std::string& key, double value)
{
    // "%f" of a huge number needs more than 300 characters.
    const int length = std::snprintf(nullptr, 0, "%f", value);
    // The measured length leaves out the closing NUL, hence the + 1 in the second call. A value of
    // 0.5 becomes "0.500000", so digits beyond the sixth decimal are lost.
    std::string text(length > 0 ? static_cast<size_t>(length) : 0, '\0');
    if (length > 0)
        std::snprintf(&text[0], text.size() + 1, "%f", value);
    Write(section, key, text);
}

void ConfigFile::Write(const std::string& section, const std::string& key, const FrPoint& value)
{
    char text[48];
    std::snprintf(text, sizeof text, "%d,%d", value.x, value.y);
    Write(section, key, std::string(text));
}

void ConfigFile::Write(const std::string& section, const std::string& key, const Color& value)
{
    char text[48];
    // Alpha is not stored, so a translucent colour loses it on the way through the file.
    std::snprintf(text, sizeof text, "%d,%d,%d", value.GetR(), value.GetG(), value.GetB());
    Write(section, key, std::string(text));
}

void ConfigFile::Write(const std::string& section, const std::string& key, const Dimension& value)
{
    char text[48];
    std::snprintf(text, sizeof text, "%d,%d", value.w, value.h);
    Write(section, key, std::string(text));
}

void ConfigFile::DeleteKey(const std::string& section, const std::string& key)
{
    // The file is marked as changed even if there was no such key, so the next Flush may rewrite
    // it with the same entries.
    _entries.erase(section + "/" + key);
    _dirty = true;
}

void ConfigFile::DeleteSection(const std::string& section)
{
    if (!_entries.empty())
        _dirty = true;
    // The slash belongs to the prefix, so deleting "info" leaves "info2" alone. Full keys are
    // sorted, which puts the section's entries side by side and lets the loop stop at the first
    // one that does not match.
    const std::string prefix = section + "/";
    auto it = _entries.lower_bound(prefix);
    while (it != _entries.end() && it->first.compare(0, prefix.size(), prefix) == 0)
        it = _entries.erase(it);
}

std::vector<std::string> ConfigFile::GetKeysInSection(const std::string& section) const
{
    // The keys come back without the section and in sorted order, not in file order. An entry
    // "a/b/c" is listed for section "a" as "b/c".
    std::vector<std::string> keys;
    const std::string prefix = section + "/";
    for (auto it = _entries.lower_bound(prefix);
         it != _entries.end() && it->first.compare(0, prefix.size(), prefix) == 0; ++it)
        keys.push_back(it->first.substr(prefix.size()));
    return keys;
}

std::vector<std::string> ConfigFile::GetSectionsThatStartWith(const std::string& prefix) const
{
    // Adds one element for each matching entry, so a section with three keys appears three times
    // in a row.
    std::vector<std::string> sections;
    for (auto it = _entries.lower_bound(prefix);
         it != _entries.end() && it->first.compare(0, prefix.size(), prefix) == 0; ++it)
        sections.push_back(it->first.substr(0, it->first.find('/')));
    return sections;
}

void ConfigFile::AllowFlushes(bool on)
{
    // While flushes are off, Flush reports success without writing and the changes stay pending.
    // Switching them on again writes nothing by itself.
    _flushesAllowed = on;
}

std::string ConfigFile::BuildImage(bool scrambled) const
{
    // Builds the whole file from the entries in sorted order. Comments, blank lines and the order
    // of the file that was read are not kept.
    std::string image;
    if (_textMode != TextFileUnicode::kModePlain)
        image += kUtf8Bom;
    int lineNumber = 0;
    std::string previous;
    for (const auto& entry : _entries) {
        const std::string& full = entry.first;
        const size_t slash = full.find('/');
        const std::string section = slash == std::string::npos ? std::string() : full.substr(0, slash);
        const std::string key = slash == std::string::npos ? full : full.substr(slash + 1);
        // The previous section starts out empty, so nameless entries at the very front are written
        // without a header.
        if (section != previous) {
            // An empty line stands before every header.
            if (scrambled) {
                image += "\r\n";
                lineNumber++;
                image += EncryptLine("[" + section + "]", lineNumber++);
            } else {
                image += "\n[" + section + "]";
                lineNumber++;
            }
            image += "\r\n";
            previous = section;
        }
        const std::string line = key + "=" + entry.second.Text();
        image += scrambled ? EncryptLine(line, lineNumber) : line;
        image += "\r\n";
        lineNumber++;
    }
    // A plain file whose first line starts with the bytes of a byte-order
    // mark would lose them to the reader: such a file is written with a mark.
    if (_textMode == TextFileUnicode::kModePlain && image.compare(0, 3, kUtf8Bom) == 0)
        image.insert(0, kUtf8Bom);
    return image;
}

bool ConfigFile::Flush()
{
    // True means that nothing failed, not that a file was written: it is also returned when there
    // are no changes or flushes are off.
    if (!_dirty || !_flushesAllowed)
        return true;
    const bool scrambled = _encryption && !_plain;
    // The same switches as in Read choose the target. When the twin is written, the plain file
    // keeps its old contents.
    const std::string target = scrambled ? _path + ScrambleKeys::TwinSuffix : _path;
    const std::string image = BuildImage(scrambled);
    if (!File::WriteWholeFile(target, image.data(), image.size())) {
        DEBUG_SET();
        DebugVar2(-1, "Cannot write %s; the file on disk is unchanged and the changes are kept",
                  target.c_str());
        return false;
    }
    // Cleared only after a successful write, so a later Flush tries again after a failure.
    _dirty = false;
    return true;
}

// ---------------------------------------------------------------- fatal errors

void ConfigFile::FatalConfigError(const char* sourceFile, int sourceLine, const char* condition,
                                  const std::string& path, const std::string& section, const std::string& key)
{
    // Passes on the caller's source position, so the report points at the check that failed and
    // not at this helper. The text names the entry, for example "configuration file a.cfg, [info]
    // from".
    FatalAssertFailed(sourceFile, sourceLine, condition,
                      "configuration file " + path + ", [" + section + "] " + key);
}
