#include "foundation/PlayerName.h"

#include <sys/stat.h>

#include <cstdio>

namespace {

bool IsNameChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' || c == '_';
}

} // namespace

std::string PlayerName::Normalised(const std::string& name)
{
    const size_t first = name.find_first_not_of(' ');
    if (first == std::string::npos)
        return std::string();
    return name.substr(first, name.find_last_not_of(' ') - first + 1);
}

bool PlayerName::IsValid(const std::string& name)
{
    if (name.empty() || name.size() > kMaxLength || name.front() == ' ' || name.back() == ' ')
        return false;
    for (char c : name)
        if (!IsNameChar(c))
            return false;
    return !IsProgramFileName(name);
}

bool PlayerName::IsProgramFileName(const std::string& name)
{
    // The settings, the player list, the sweepstakes record, the high scores.
    for (const char* own : {"game", "players", "sweeps", "scores"})
        if (name == own)
            return true;
    return false;
}

bool PlayerName::FileInFolder(const std::string& folder, const std::string& name, const std::string& suffix,
                              std::string& path)
{
    path.clear();
    const std::string normalised = Normalised(name);
    if (!IsValid(normalised))
        return false;
    // The validated name cannot step out of the folder; the suffix comes from
    // our own code, but it is checked the same way so that this function
    // alone decides what lies inside the folder.
    const std::string fileName = normalised + suffix;
    if (fileName == "." || fileName == ".." || fileName.find('/') != std::string::npos ||
        fileName.find('\0') != std::string::npos)
        return false;
    path = folder;
    if (!path.empty() && path.back() != '/')
        path += '/';
    path += fileName;
    return true;
}

int PlayerName::AdoptOldFiles(const std::string& folder, const std::string& storedName,
                              const std::vector<std::string>& suffixes)
{
    // The stored name passes the character rule, so it cannot step out of
    // the folder either; only its blanks at the ends are unusual.
    if (storedName.size() > kMaxLength || !IsValid(Normalised(storedName)) ||
        storedName == Normalised(storedName))
        return 0;
    for (char c : storedName)
        if (!IsNameChar(c))
            return 0;
    std::string base = folder;
    if (!base.empty() && base.back() != '/')
        base += '/';
    std::vector<std::string> oldNames = {storedName};
    if (storedName[0] == ' ')
        oldNames.push_back(storedName.substr(1));
    int adopted = 0;
    for (const std::string& suffix : suffixes) {
        std::string target;
        if (!FileInFolder(folder, storedName, suffix, target) || suffix.find('/') != std::string::npos)
            continue;
        struct stat info;
        if (stat(target.c_str(), &info) == 0)
            continue;
        for (const std::string& old : oldNames) {
            const std::string source = base + old + suffix;
            if (source != target && stat(source.c_str(), &info) == 0 &&
                std::rename(source.c_str(), target.c_str()) == 0) {
                ++adopted;
                break;
            }
        }
    }
    return adopted;
}
