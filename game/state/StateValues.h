#pragma once
// How the game's state holders read and write the values of their save-file
// and data-file sections, in one place so that every holder agrees:
//  - numbers are written in decimal and read as the leading decimal number
//    of the stored text, truncated toward zero ("2.9" reads 2, "x" reads 0,
//    "0x10" reads 0), saturating at the int range;
//  - switches are written as "True"/"False" or "Yes"/"No" and read as true
//    only for exactly the one word "True" or "Yes";
//  - a count of records above kMaxCount is not believed: the reader treats
//    its whole section as absent and logs one line, so that an edited or
//    damaged file cannot make the game build millions of records.
// Static helpers only; nothing is kept.

#include <string>

class ConfigFile;

class StateValues {
public:
    static constexpr int kMaxCount = 1000;

    // The leading decimal number of the value under the key, 0 when missing.
    static int Number(const ConfigFile& file, const std::string& section, const std::string& key);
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
};
