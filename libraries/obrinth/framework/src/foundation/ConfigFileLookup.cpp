// Lookups of configuration files: the chain of files asked, the
// substitutions applied to what is found, the typed getters and the global
// files (cfg/globals.cfg, cfg/strings.cfg, cfg/oldstrings.cfg).

#include "foundation/ConfigFile.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "foundation/File.h"
#include "foundation/Random.h"
#include "foundation/ScrambleKeys.h"

namespace {

// Misses are signalled by this text itself, so an entry that literally holds it is treated as
// missing by Value and ParseNumbers.
const char* const kDoesNotExist = "DoesNotExist";
const char* const kNoDefault = "NoDefault";
// Stands in for an undefined name. It survives the trip through "%f" exactly, which lets
// DefinedValue recognise it with a plain comparison; a text using the name receives -92573.000000.
const double kMissingDefine = -92573;

// A defined value may hold defined names itself; these bounds make a value
// that refers to itself (directly or in a ring) end instead of looping.
const int kMaxSubstitutionDepth = 16;
// The budget and the length limit are checked before each name is replaced. They stop values that
// grow sideways, by naming many others, which the depth limit alone would not catch.
const int kMaxSubstitutionsPerText = 256;
const size_t kMaxSubstitutedLength = 1 << 20;

// These counters are per thread, so a lookup on a loading thread cannot use up the depth of one on
// another thread. They are shared by all files, because one lookup can pass through several.
thread_local int tSubstitutionDepth = 0;
// Raised at whatever level hits a limit and seen by all enclosing levels, so the whole nest stops
// expanding names instead of each level retrying.
thread_local bool tRunaway = false;
thread_local int tFindDepth = 0;
const int kMaxParentDepth = 64;

// A decimal integer read as far as it goes (strtol saturates instead of
// overflowing).
long ReadLong(const char* text)
{
    return std::strtol(text, nullptr, 10);
}

// Beyond the int range a long saturates (as a double it is exact inside the
// range and still beyond it outside).
int ClampInt(long value)
{
    return MultiType::ToInt(static_cast<double>(value));
}

// Text without a leading number gives 0, and "12abc" gives 12.
int ReadInt(const std::string& text)
{
    return ClampInt(ReadLong(text.c_str()));
}

std::string FormatFixed(double number)
{
    // The first call only measures: a large double can need hundreds of digits in fixed notation,
    // so no fixed buffer is assumed. The second call gets size + 1 because snprintf also writes a
    // terminating zero, which lands on the string's own.
    const int length = std::snprintf(nullptr, 0, "%f", number);
    if (length <= 0)
        return std::string();
    std::string text(static_cast<size_t>(length), '\0');
    std::snprintf(&text[0], text.size() + 1, "%f", number);
    return text;
}

bool IsNameChar(char c)
{
    // The cast is required: isalnum is undefined for negative values, which a plain char above 127
    // can have.
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// Sets and clears the per-thread depth of nested substitutions.
class DepthGuard {
public:
    // Undoing the count in the destructor keeps it balanced on early returns and exceptions.
    // Copying is disabled because a copy would decrement a second time.
    explicit DepthGuard(int& depth) : _depth(depth) { ++_depth; }
    ~DepthGuard() { --_depth; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;

private:
    int& _depth; // not owned; a thread-local counter
};

} // namespace

// Besides being the last file asked, this pointer selects the syntax: while it is null, Substitute
// and RandomNumber use the old ">>name" and "[[low/high]]" forms.
ConfigFile* ConfigFile::_globalCfg = nullptr;
ConfigFile* ConfigFile::_stringsCfg = nullptr;
ConfigFile* ConfigFile::_oldStringsCfg = nullptr;
bool ConfigFile::_fastFailure = false;

// ---------------------------------------------------------------- the chain

MultiType ConfigFile::Find(const std::string& section, const std::string& key) const
{
    const std::string fullKey = section + "/" + key;
    auto own = _entries.find(fullKey);

    // The strings file answers only from its own entries, without parents or substitutions, and a
    // missing entry ends the program. Callers that want a softer failure must test ValueExists
    // first.
    if (this == _stringsCfg) {
        if (own == _entries.end())
            FatalConfigError(__FILE__, __LINE__, "out != W(\"DoesNotExist\")", _path, section, key);
        return own->second;
    }

    std::string text;
    if (own != _entries.end()) {
        text = own->second.Text();
    } else {
        // The file's own [globals] section serves as a fallback for any section, but only when
        // cfg/globals.cfg is loaded.
        auto globals = _globalCfg ? _entries.find("globals/" + key) : _entries.end();
        if (globals != _entries.end()) {
            text = globals->second.Text();
        } else {
            // A parent takes precedence over the global file. With file A and parent B the order
            // is A, A's [globals], B, B's [globals], and only then the global file, reached
            // through B.
            const ConfigFile* next = nullptr;
            if (_parent && _parent != this)
                next = _parent;
            else if (_globalCfg && _globalCfg != this)
                next = _globalCfg;
            if (next) {
                if (tFindDepth >= kMaxParentDepth) {
                    // Parents that form a ring.
                    const_cast<ConfigFile*>(this)->DebugVar2(
                        -1, "Lookup of [%s] %s in %s passes too many parents", section.c_str(), key.c_str(),
                        _path.c_str());
                    return MultiType(kDoesNotExist);
                }
                DepthGuard guard(tFindDepth);
                // The file that holds the text also substitutes it, so its names are resolved from
                // that file onwards, not from the one first asked. The result is returned as it
                // is, even when this file is raw.
                return next->Find(section, key);
            }
            text = kDoesNotExist;
        }
    }
    if (_raw)
        return MultiType(text);
    return MultiType(Substitute(text, section, key));
}

bool ConfigFile::ValueExists(const std::string& section, const std::string& key) const
{
    return _entries.count(section + "/" + key) != 0;
}

// ---------------------------------------------------------------- substitutions

std::string ConfigFile::Substitute(const std::string& found, const std::string& section,
                                   const std::string& key) const
{
    // A reference to a text of the strings file replaces the whole text.
    if (_stringsCfg) {
        const size_t paren = found.find('(');
        if (paren != std::string::npos) {
            const size_t eq = found.find('=');
            // The parenthesis must open the text or directly follow the first "=". Both "(intro)"
            // and "label=(intro)" fetch the text intro, dropping everything around the name, while
            // "play (loud)" stays ordinary text.
            if ((eq == std::string::npos && paren == 0) || (eq != std::string::npos && paren == eq + 1)) {
                const size_t close = found.find(')', paren + 1);
                const std::string name = found.substr(
                    paren + 1, close == std::string::npos ? std::string::npos : close - paren - 1);
                // Tested beforehand so that the fatal message can name the referring file, section
                // and key; the lookup itself would report only the strings file.
                if (!_stringsCfg->ValueExists("text", name))
                    FatalConfigError(__FILE__, __LINE__, "out != W(\"DoesNotExist\")", _stringsCfg->_path,
                                     "text",
                                     name + " (referenced by " + _path + " [" + section + "] " + key + ")");
                return _stringsCfg->Value("text", name, kNoDefault).Text();
            }
        }
    }

    // Depth 0 means a new outermost lookup, so a stop left over from an earlier one is cleared
    // here. Clearing it at a deeper level would let a ring start again.
    if (tSubstitutionDepth == 0)
        tRunaway = false;
    if (tSubstitutionDepth >= kMaxSubstitutionDepth)
        tRunaway = true;
    if (tRunaway)
        return found;
    DepthGuard guard(tSubstitutionDepth);

    std::string text = found;
    int budget = kMaxSubstitutionsPerText;
    const bool newSyntax = _globalCfg != nullptr;
    if (newSyntax) {
        size_t open;
        // Names are replaced before ranges are drawn, so bounds may be names: with max=9,
        // "[1,<max>]" becomes "[1,9]" first. An unclosed "<" ends the loop and stays in the text.
        while (!tRunaway && (open = text.find('<')) != std::string::npos) {
            const size_t close = text.find('>', open + 1);
            if (close == std::string::npos)
                break;
            if (--budget < 0 || text.size() > kMaxSubstitutedLength) {
                tRunaway = true;
                break;
            }
            const std::string name = text.substr(open + 1, close - open - 1);
            text.replace(open, close - open + 1, DefinedValue(name).Text());
        }
        while ((open = text.find('[')) != std::string::npos) {
            const size_t close = text.find(']', open + 1);
            if (close == std::string::npos)
                break;
            // For "[1,9]", open is 0 and close is 4: RandomNumber gets "1,9]" and finds the end of
            // the range itself, then all five characters are replaced.
            text.replace(open, close - open + 1, RandomNumber(text.substr(open + 1)).Text());
        }
    } else {
        size_t open;
        while (!tRunaway && (open = text.find(">>")) != std::string::npos) {
            size_t end = open + 2;
            // The old syntax has no closing mark; the name ends at the first character that is not
            // a letter, digit or underscore, so ">>speed+1" looks up speed and keeps "+1".
            while (end < text.size() && IsNameChar(text[end]))
                end++;
            if (--budget < 0 || text.size() > kMaxSubstitutedLength) {
                tRunaway = true;
                break;
            }
            const std::string name = text.substr(open + 2, end - open - 2);
            text.replace(open, end - open, DefinedValue(name).Text());
        }
        while ((open = text.find("[[")) != std::string::npos) {
            const size_t close = text.find("]]", open + 2);
            if (close == std::string::npos)
                break;
            // The extra 2 covers the closing pair: in "[[3/8]]" close is 5, so seven characters
            // are replaced.
            text.replace(open, close - open + 2, RandomNumber(text.substr(open + 2)).Text());
        }
    }

    // The guard makes the outermost level count as 1, so a ring is logged once, with the key the
    // caller asked for, and not again at each nested level.
    if (tRunaway && tSubstitutionDepth == 1)
        const_cast<ConfigFile*>(this)->DebugVar2(
            -1, "Defined values of [%s] %s in %s refer to themselves; substitution stopped", section.c_str(),
            key.c_str(), _path.c_str());
    return text;
}

MultiType ConfigFile::DefinedValue(const std::string& name) const
{
    // The search takes the full chain from this file, so a file's own [Defines] entry hides one of
    // the same name in a parent or the global file.
    MultiType value = Value("Defines", name, kMissingDefine);
    if (UsesDebugVar() && static_cast<double>(value) == kMissingDefine)
        const_cast<ConfigFile*>(this)->DebugVar2(1, "Defined Value: %s was not found in ConfigFile: %s",
                                                 name.c_str(), _path.c_str());
    return value;
}

MultiType ConfigFile::RandomNumber(const std::string& text) const
{
    const char separator = _globalCfg ? ',' : '/';
    const size_t sep = text.find(separator);
    const std::string low = text.substr(0, sep);
    std::string high;
    if (sep != std::string::npos) {
        // For "3,8]", sep is 1 and close is 3, which leaves "8". Without a separator, high stays
        // empty and is read as 0.
        const size_t close = text.find(']', sep + 1);
        high = text.substr(sep + 1, close == std::string::npos ? std::string::npos : close - sep - 1);
    }
    if (text.find('.') != std::string::npos) {
        const float number = Random::Float(static_cast<float>(std::atof(low.c_str())),
                                           static_cast<float>(std::atof(high.c_str())));
        return MultiType(static_cast<double>(number));
    }
    return MultiType(static_cast<double>(Random::Int(ReadInt(low), ReadInt(high))));
}

// ---------------------------------------------------------------- typed values

MultiType ConfigFile::Value(const std::string& section, const std::string& key, const std::string& def) const
{
    MultiType found = Find(section, key);
    // An entry with an empty value still counts as found, so the default does not replace it.
    if (found.Text() != kDoesNotExist)
        return found;
    if (def == kNoDefault) {
        // Both the process-wide switch and this file's own copy must be on before a missing value
        // is logged.
        if (_fastFailure && _fastFailureCopy) {
            ConfigFile* self = const_cast<ConfigFile*>(this);
            self->DEBUG_SET();
            self->DebugVar2(-1, "Missing Value for %s::[%s]%s - Default Used - %s", _path.c_str(),
                            section.c_str(), key.c_str(), kNoDefault);
        }
        return MultiType("0");
    }
    return MultiType(def);
}

MultiType ConfigFile::Value(const std::string& section, const std::string& key, const char* def) const
{
    // A null default means no default; passing it straight to std::string would be undefined
    // behaviour.
    return Value(section, key, std::string(def ? def : kNoDefault));
}

MultiType ConfigFile::Value(const std::string& section, const std::string& key, double def) const
{
    // Six decimals survive the formatting, so a default of 0.0000001 arrives as 0.000000.
    return Value(section, key, FormatFixed(def));
}

bool ConfigFile::ParseNumbers(const std::string& section, const std::string& key, int commas,
                              bool exactCommas, const char* what, long* numbers) const
{
    // Uses Find and not Value so that a missing entry can be told from a malformed one: missing
    // gives the default without counting an error. In a file that is not raw, ranges are already
    // drawn here, so their commas do not disturb the count.
    const std::string text = Find(section, key).Text();
    if (text == kDoesNotExist)
        return false;
    std::vector<size_t> positions;
    for (size_t i = 0; i < text.size(); i++) {
        if (text[i] == ',')
            positions.push_back(i);
    }
    // A colour needs at least two commas (a fourth number is ignored); a
    // point exactly one.
    const bool ok = exactCommas ? positions.size() == static_cast<size_t>(commas)
                                : positions.size() >= static_cast<size_t>(commas);
    if (!ok) {
        _errors++;
        if (UsesDebugVar()) {
            const std::string message =
                "INFO: " + _classLabel + " " + section + "/" + key + " does not represent a " + what;
            const_cast<ConfigFile*>(this)->DebugVar2(1, "%s", message.c_str());
        }
        return false;
    }
    // strtol skips leading spaces and stops at the comma. "10, 20,30" has commas at 2 and 6, so
    // reading starts at 0, 3 and 7 and gives 10, 20 and 30; a part without digits gives 0.
    numbers[0] = ReadLong(text.c_str());
    for (int i = 0; i < commas; i++)
        numbers[i + 1] = ReadLong(text.c_str() + positions[i] + 1);
    return true;
}

Color ConfigFile::ValueAsColor(const std::string& section, const std::string& key, const Color& def) const
{
    long rgb[3];
    if (!ParseNumbers(section, key, 2, false, "Color", rgb))
        return def;
    bool inRange = true;
    for (long channel : rgb) {
        // The channels are masked to a byte as well, so "300,10,10" becomes 44,10,10 with alpha 0.
        if (channel < 0 || channel > 255)
            inRange = false;
    }
    // A channel out of range makes the colour fully transparent.
    return Color(static_cast<Uint8>(rgb[0] & 0xFF), static_cast<Uint8>(rgb[1] & 0xFF),
                 static_cast<Uint8>(rgb[2] & 0xFF), inRange ? 255 : 0);
}

FrPoint ConfigFile::ValueAsPoint(const std::string& section, const std::string& key, const FrPoint& def) const
{
    long xy[2];
    if (!ParseNumbers(section, key, 1, true, "FrPoint", xy))
        return def;
    return FrPoint(ClampInt(xy[0]), ClampInt(xy[1]));
}

Dimension ConfigFile::ValueAsDimension(const std::string& section, const std::string& key,
                                       const Dimension& def) const
{
    // Width travels as x and height as y, so a size follows the rules of a point: exactly one
    // comma, or the default is used and an error counted.
    const FrPoint p = ValueAsPoint(section, key, FrPoint(def.w, def.h));
    return Dimension(p.x, p.y);
}

// ---------------------------------------------------------------- global files

ConfigFile* ConfigFile::GetGlobalConfig(const std::string& path)
{
    const bool exists = File::Exists(path) || (_encryption && File::Exists(path + ScrambleKeys::TwinSuffix));
    if (!exists)
        return nullptr;
    ConfigFile* file = new ConfigFile(path);
    // Shipped with the program: never written back.
    file->AllowFlushes(false);
    return file;
}

void ConfigFile::LoadGlobals()
{
    // Old files go first, so a repeated call leaks nothing and the new files are read with all
    // three pointers null.
    DeleteGlobalConfigs();
    _globalCfg = GetGlobalConfig("cfg/globals.cfg");
    if (_globalCfg) {
        _fastFailure = true;
        // The global file was constructed before the switch was raised, so its own copy is set
        // here.
        _globalCfg->_fastFailureCopy = true;
        Debug::ShowFastFailure(true);
    }
    _stringsCfg = GetGlobalConfig("cfg/strings.cfg");
    // The old strings file serves GetString only; Substitute resolves "(name)" references through
    // _stringsCfg alone.
    if (!_stringsCfg)
        _oldStringsCfg = GetGlobalConfig("cfg/oldstrings.cfg");
}

std::string ConfigFile::GetString(const std::string& name)
{
    // A missing name does not return from this branch, since Find stops the program. The old
    // strings file below is an ordinary file, searched through the chain with substitutions
    // applied.
    if (_stringsCfg)
        return _stringsCfg->Value("text", name, "").Text();
    if (_oldStringsCfg)
        return _oldStringsCfg->Value("text", name, "").Text();
    return std::string();
}

void ConfigFile::SetFastFailure(bool on)
{
    _fastFailure = on;
    Debug::ShowFastFailure(false);
}

void ConfigFile::DeleteGlobalConfigs()
{
    // Each pointer is cleared because Find, Substitute and GetString test it before use. Files
    // that had one of these as parent must not be asked afterwards, and texts are read in the old
    // syntax until globals are loaded again.
    delete _globalCfg;
    _globalCfg = nullptr;
    delete _stringsCfg;
    _stringsCfg = nullptr;
    delete _oldStringsCfg;
    _oldStringsCfg = nullptr;
}
