/*
 * Mirrors the build's resources folder with real folders and a link for each file, so that one
 * entry can be swapped without touching the build's. Both later calls remove the old entry before
 * making the new one.
 */
#include "TemporaryResources.h"

#include <cstdio>
#include <filesystem>

namespace fs = std::filesystem;

namespace testsupport {

TemporaryResources::TemporaryResources()
{
    const fs::path from = ResourcesDir();
    const fs::path to = _dir.Path();
    for (const fs::directory_entry& entry : ShippedEntries(from)) {
        const fs::path target = to / fs::relative(entry.path(), from);
        std::error_code ignored;
        if (entry.is_directory())
            fs::create_directories(target);
        else
            fs::create_symlink(entry.path(), target, ignored);
    }
}

void TemporaryResources::Write(const std::string& file, const std::string& text)
{
    // The link goes first: writing through it would change the build's file.
    std::remove(File(file).c_str());
    std::remove(File(file + "e").c_str());
    WriteFile(File(file), text);
}

void TemporaryResources::Link(const std::string& path, const std::string& target)
{
    std::error_code ignored;
    // Removing a link leaves its target alone, and the new link could not be made over an existing
    // entry.
    fs::remove_all(File(path), ignored);
    fs::create_directories(fs::path(File(path)).parent_path());
    fs::create_directory_symlink(File(target), File(path));
}

} // namespace testsupport
