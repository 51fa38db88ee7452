// The checks of the game's readers of shipped data files (see DataFileCheck.h).
#include "state/DataFileCheck.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "foundation/ConfigFile.h"
#include "foundation/Debug.h"

namespace {

// The text Find gives back for an absent entry. An entry that really held this text would count as
// missing.
const char* const kMissing = "DoesNotExist";
const size_t kShownLength = 48;

// Line breaks are not blanks here, so ParseWhole refuses a number followed by one.
bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

} // namespace

std::string DataFileCheck::Entry(const ConfigFile& file, const std::string& section, const std::string& key)
{
    return file.GetPath() + " [" + section + "] " + key;
}

// The callers carry on without a return after this call, so they depend on it never coming back.
// The source position passed on is the one in this function; the condition text is what tells the
// failed checks apart.
void DataFileCheck::Fail(const char* condition, const ConfigFile& file, const std::string& section,
                         const std::string& key, const std::string& referredBy)
{
    const std::string what = referredBy.empty() ? key : key + " (referenced by " + referredBy + ")";
    ConfigFile::FatalConfigError(__FILE__, __LINE__, condition, file.GetPath(), section, what);
}

bool DataFileCheck::Has(const ConfigFile& file, const std::string& section, const std::string& key)
{
    // An entry that is present but empty passes, which is why RequiredText tests for empty text
    // separately.
    return file.Find(section, key).Text() != kMissing;
}

bool DataFileCheck::HasSection(const ConfigFile& file, const std::string& section)
{
    return SectionSize(file, section) > 0;
}

int DataFileCheck::SectionSize(const ConfigFile& file, const std::string& section)
{
    // Full keys are "section/key", ordered byte-wise: the section's entries
    // stand together, from "section/" up to (not including) "section0".
    const ConfigFile::EntryMap& entries = file.Entries();
    // In ASCII '0' directly follows '/'. For the section "Level1" the range takes in "Level1/Rows"
    // and ends before "Level10/Rows".
    const auto first = entries.lower_bound(section + "/");
    const auto last = entries.lower_bound(section + "0");
    size_t count = 0;
    for (auto it = first; it != last; ++it)
        ++count;
    return count > size_t(INT_MAX) ? INT_MAX : int(count);
}

bool DataFileCheck::ParseWhole(const std::string& text, int& value)
{
    size_t start = 0;
    while (start < text.size() && IsBlank(text[start]))
        ++start;
    size_t end = text.size();
    // Stopping at start keeps a text of blanks from running below zero; it leaves an empty number,
    // refused below. For " 12 " start is 1 and end is 3.
    while (end > start && IsBlank(text[end - 1]))
        --end;
    const std::string number = text.substr(start, end - start);
    // The index of the first digit: 1 after a sign, else 0. Empty text and a lone "-" both have
    // nothing from there on.
    size_t digits = number.empty() || (number[0] != '-' && number[0] != '+') ? 0 : 1;
    if (digits >= number.size())
        return false;
    // strtoll would read "12abc" as 12, so all characters are checked beforehand.
    for (size_t i = digits; i < number.size(); ++i)
        if (number[i] < '0' || number[i] > '9')
            return false;
    // strtoll does not clear errno on success, so an old ERANGE would refuse a good number.
    errno = 0;
    const long long read = std::strtoll(number.c_str(), nullptr, 10);
    // The wider type lets a value just past int be seen: 2147483647 passes, 2147483648 does not.
    if (errno == ERANGE || read < INT_MIN || read > INT_MAX)
        return false;
    value = int(read);
    return true;
}

std::string DataFileCheck::Shown(const std::string& value)
{
    if (value.size() <= kShownLength)
        return value;
    // A cut value is 51 characters long, the 48 kept and the three dots.
    return value.substr(0, kShownLength) + "...";
}

std::string DataFileCheck::RequiredText(const ConfigFile& file, const std::string& section,
                                        const std::string& key, const std::string& referredBy)
{
    if (!Has(file, section, key))
        Fail("entry exists", file, section, key, referredBy);
    const std::string text = file.Value(section, key, "").Text();
    if (text.empty())
        Fail("value is not empty", file, section, key, referredBy);
    return text;
}

int DataFileCheck::RequiredNumber(const ConfigFile& file, const std::string& section, const std::string& key,
                                  int low, int high, const std::string& referredBy)
{
    const std::string text = RequiredText(file, section, key, referredBy);
    int value = 0;
    if (!ParseWhole(text, value))
        Fail("value is a whole number", file, section, key, referredBy);
    // Both bounds are allowed values.
    if (value < low || value > high)
        Fail("value lies in its range", file, section, key, referredBy);
    return value;
}

int DataFileCheck::OptionalNumber(const ConfigFile& file, const std::string& section, const std::string& key,
                                  int def, int low, int high)
{
    const std::string instead = std::to_string(def) + " is used";
    if (!Has(file, section, key)) {
        LogFallback(file, section, key, instead);
        return def;
    }
    const std::string text = file.Value(section, key, "").Text();
    int value = 0;
    // An entry that is present but empty lands here, not in the missing case above. The default
    // itself is not tested against low and high.
    if (!ParseWhole(text, value) || value < low || value > high) {
        Debug::LogAs("DataFileCheck", 0, "%s=\"%s\" is no whole number from %d to %d: %s",
                     Entry(file, section, key).c_str(), Shown(text).c_str(), low, high, instead.c_str());
        return def;
    }
    return value;
}

void DataFileCheck::LogFallback(const ConfigFile& file, const std::string& section, const std::string& key,
                                const std::string& instead)
{
    Debug::LogAs("DataFileCheck", 0, "%s is missing: %s", Entry(file, section, key).c_str(), instead.c_str());
}
