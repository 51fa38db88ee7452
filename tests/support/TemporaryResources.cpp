#include "TemporaryResources.h"

#include <cstdio>
#include <filesystem>

namespace fs = std::filesystem;

namespace testsupport {

TemporaryResources::TemporaryResources()
{
    const fs::path from = ResourcesDir();
    const fs::path to = _dir.Path();
    // The search tests' own locations come and go beside this one.
    std::error_code gone;
    for (fs::recursive_directory_iterator it(from, gone), end; it != end; it.increment(gone)) {
        if (OtherTestsLocation(it->path().string())) {
            it.disable_recursion_pending();
            continue;
        }
        const fs::path target = to / fs::relative(it->path(), from);
        if (it->is_directory())
            fs::create_directories(target);
        else
            fs::create_symlink(it->path(), target, gone);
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
    fs::remove_all(File(path), ignored);
    fs::create_directories(fs::path(File(path)).parent_path());
    fs::create_directory_symlink(File(target), File(path));
}

} // namespace testsupport
