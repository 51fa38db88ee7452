#include "foundation/PlayerName.h"

namespace {

bool IsNameChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' || c == '_';
}

} // namespace

bool PlayerName::IsValid(const std::string& name)
{
    if (name.empty() || name.size() > kMaxLength)
        return false;
    bool onlyBlanks = true;
    for (char c : name) {
        if (!IsNameChar(c))
            return false;
        if (c != ' ')
            onlyBlanks = false;
    }
    return !onlyBlanks;
}

bool PlayerName::FileInFolder(const std::string& folder, const std::string& name, const std::string& suffix,
                              std::string& path)
{
    path.clear();
    if (!IsValid(name))
        return false;
    // The validated name cannot step out of the folder; the suffix comes from
    // our own code, but it is checked the same way so that this function
    // alone decides what lies inside the folder.
    const std::string fileName = name + suffix;
    if (fileName == "." || fileName == ".." || fileName.find('/') != std::string::npos ||
        fileName.find('\0') != std::string::npos)
        return false;
    path = folder;
    if (!path.empty() && path.back() != '/')
        path += '/';
    path += fileName;
    return true;
}
