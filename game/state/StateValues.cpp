#include "state/StateValues.h"

#include <cstdlib>

#include "foundation/ConfigFile.h"
#include "foundation/Debug.h"
#include "foundation/MultiType.h"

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
    if (count <= kMaxCount)
        return true;
    Debug log("StateValues");
    log.DebugOut(0, "%s [%s] %s=%d is more than %d: the section reads as absent", file.GetPath().c_str(),
                 section.c_str(), key.c_str(), count, kMaxCount);
    return false;
}
