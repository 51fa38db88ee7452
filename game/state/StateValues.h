#pragma once
// How the game's state holders read and write the values of their save-file
// and data-file sections, in one place so that every holder agrees:
//  - numbers are written in decimal and read as the leading decimal number
//    of the stored text, truncated toward zero ("2.9" reads 2, "x" reads 0,
//    "0x10" reads 0), saturating at the int range;
//  - switches are written as "True"/"False" or "Yes"/"No" and read as true
//    only for exactly the one word "True" or "Yes";
//  - a count of records above kMaxCount, or above what its section can hold
//    (the entries the section really has), is not believed: the reader
//    treats its whole section as absent, or reads only what is there, and
//    logs one line; so an edited or damaged file never drives a loop with a
//    bound of its own making;
//  - a value outside the range the game can use is replaced by the nearer
//    bound, with one log line naming the file, section, key and value.
// Static helpers only; nothing is kept.

#include <string>

class ConfigFile;

class StateValues {
public:
    static constexpr int kMaxCount = 1000;

    // The leading decimal number of the value under the key, 0 when missing.
    static int Number(const ConfigFile& file, const std::string& section, const std::string& key);
    // The same, def when the key is missing.
    static int NumberOr(const ConfigFile& file, const std::string& section, const std::string& key, int def);
    // The leading decimal number of a text, truncated toward zero.
    static int LeadingDecimal(const std::string& text);
    // The value under the key, empty when missing.
    static std::string Text(const ConfigFile& file, const std::string& section, const std::string& key);
    // True only when the stored text is exactly "True".
    static bool IsTrue(const ConfigFile& file, const std::string& section, const std::string& key);
    // True only when the stored text is exactly "Yes".
    static bool IsYes(const ConfigFile& file, const std::string& section, const std::string& key);
    static const char* TrueFalse(bool on) { return on ? "True" : "False"; }
    static const char* YesNo(bool on) { return on ? "Yes" : "No"; }

    // Whether a count read from the section can be believed; logs one line
    // naming the file, section and key when it cannot.
    static bool CountFits(const ConfigFile& file, const std::string& section, const std::string& key,
                          int count);
    // The same for a count of records whose keys stand in the same section:
    // with the records already counted there, no more than the section's
    // entries.
    static bool RecordsFit(const ConfigFile& file, const std::string& section, const std::string& key,
                           int count, int counted);
    // The count under the key, kept from 0 to what the section can hold (its
    // entries, and kMaxCount); a larger count reads what is there, with one
    // log line.
    static int RecordCount(const ConfigFile& file, const std::string& section, const std::string& key);

    // The number under the key (def when missing), kept from low to high. A
    // number written with an exponent ("1e300") counts as the number it
    // writes, not as its leading digits: out of bounds, it is bounded and
    // logged with the text as the file holds it.
    static int Bounded(const ConfigFile& file, const std::string& section, const std::string& key, int def,
                       int low, int high);
    // A value read from the key, kept from low to high: a value outside
    // becomes the nearer bound, with one log line naming the file, section,
    // key and value.
    static int Bound(const ConfigFile& file, const std::string& section, const std::string& key, int value,
                     int low, int high);
    // One log line: the value read under the key is not used, and why.
    static void LogRefused(const ConfigFile& file, const std::string& section, const std::string& key,
                           const std::string& value, const std::string& why);
};
