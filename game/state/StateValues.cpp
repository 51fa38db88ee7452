/*
 * Turns the text under a key into a number, a switch or a bounded count, with a defined result
 * when the text is missing or malformed. The integer readers end in LeadingDecimal; Bounded adds a
 * look at exponents and leaves the rest of the range check to Bound. CountFits and RecordsFit
 * answer yes or no, so the caller decides to drop its section, while RecordCount hands back a
 * reduced count to go on with.
 */
#include "state/StateValues.h"

#include <cstdlib>

#include "foundation/ConfigFile.h"
#include "foundation/Debug.h"
#include "foundation/MultiType.h"
#include "state/DataFileCheck.h"

int StateValues::LeadingDecimal(const std::string& text)
{
    // strtol stops at the decimal point and saturates where atoi would
    // overflow; ToInt narrows the long to the int range.
    return MultiType::ToInt(double(std::strtol(text.c_str(), nullptr, 10)));
}

int StateValues::Number(const ConfigFile& file, const std::string& section, const std::string& key)
{
    return LeadingDecimal(file.Value(section, key, "0").Text());
}

int StateValues::NumberOr(const ConfigFile& file, const std::string& section, const std::string& key, int def)
{
    // The default stands in for a missing key alone: a key that is there with the text "x" reads
    // 0, not def.
    if (!DataFileCheck::Has(file, section, key))
        return def;
    return Number(file, section, key);
}

std::string StateValues::Text(const ConfigFile& file, const std::string& section, const std::string& key)
{
    return file.Value(section, key, "").Text();
}

bool StateValues::IsTrue(const ConfigFile& file, const std::string& section, const std::string& key)
{
    return Text(file, section, key) == "True";
}

bool StateValues::IsYes(const ConfigFile& file, const std::string& section, const std::string& key)
{
    return Text(file, section, key) == "Yes";
}

bool StateValues::CountFits(const ConfigFile& file, const std::string& section, const std::string& key,
                            int count)
{
    // Checks the upper limit alone; a negative count passes, so the caller's loop must treat it as
    // no records.
    if (count <= kMaxCount)
        return true;
    Debug log("StateValues");
    log.DebugOut(0, "%s [%s] %s=%d is more than %d: the section reads as absent", file.GetPath().c_str(),
                 section.c_str(), key.c_str(), count, kMaxCount);
    return false;
}

bool StateValues::RecordsFit(const ConfigFile& file, const std::string& section, const std::string& key,
                             int count, int counted)
{
    const int held = DataFileCheck::SectionSize(file, section);
    // The sum is made in double, because two large ints could overflow. With 5 records counted and
    // 12 entries held, a count of 7 passes and 8 does not. A count of 0 or less asks for nothing
    // and passes whatever the section holds.
    if (count <= kMaxCount && (count <= 0 || double(counted) + count <= held))
        return true;
    Debug log("StateValues");
    log.DebugOut(-1,
                 "%s [%s] %s=%d is more than the section holds (%d entries, at most %d records): the "
                 "section reads as absent",
                 file.GetPath().c_str(), section.c_str(), key.c_str(), count, held, kMaxCount);
    return false;
}

int StateValues::RecordCount(const ConfigFile& file, const std::string& section, const std::string& key)
{
    const int count = Number(file, section, key);
    const int held = DataFileCheck::SectionSize(file, section);
    // The smaller limit wins: a count of 50 in a section of 12 entries gives 12, and 5000 in one
    // of 3000 gives 1000.
    const int most = held < kMaxCount ? held : kMaxCount;
    // A negative count becomes 0 without a log line.
    if (count <= most)
        return count < 0 ? 0 : count;
    Debug log("StateValues");
    log.DebugOut(-1, "%s [%s] %s=%d is more than the section holds: %d are read", file.GetPath().c_str(),
                 section.c_str(), key.c_str(), count, most);
    return most;
}

int StateValues::Bounded(const ConfigFile& file, const std::string& section, const std::string& key, int def,
                         int low, int high)
{
    const int value = NumberOr(file, section, key, def);
    // A missing key gives an empty text here, so the exponent check is passed over and def itself
    // goes through Bound.
    const std::string text = Text(file, section, key);
    // A word such as "three" gets here too; strtod reads 0 from it, the same as Number does.
    if (text.find_first_of("eE") != std::string::npos) {
        // The leading digits of "1e300" are 1; the number it writes is far
        // beyond any bound.
        const double written = std::strtod(text.c_str(), nullptr);
        // Compared as doubles, since the written number may not fit an int: with bounds 1 to 100,
        // "1e300" gives 100 and "-1e300" gives 1.
        if (written < double(low) || written > double(high)) {
            const int used = written < double(low) ? low : high;
            LogRefused(file, section, key, text,
                       "outside " + std::to_string(low) + ".." + std::to_string(high) + ", " +
                           std::to_string(used) + " is used");
            return used;
        }
    }
    return Bound(file, section, key, value, low, high);
}

// Expects low to be no greater than high. With bounds 0 to 5, 7 becomes 5 and -2 becomes 0; both
// bounds themselves are accepted without a log line.
int StateValues::Bound(const ConfigFile& file, const std::string& section, const std::string& key, int value,
                       int low, int high)
{
    if (value >= low && value <= high)
        return value;
    const int used = value < low ? low : high;
    LogRefused(file, section, key, std::to_string(value),
               "outside " + std::to_string(low) + ".." + std::to_string(high) + ", " + std::to_string(used) +
                   " is used");
    return used;
}

void StateValues::LogRefused(const ConfigFile& file, const std::string& section, const std::string& key,
                             const std::string& value, const std::string& why)
{
    Debug log("StateValues");
    log.DebugOut(-1, "%s [%s] %s=%s: %s", file.GetPath().c_str(), section.c_str(), key.c_str(),
                 DataFileCheck::Shown(value).c_str(), why.c_str());
}
