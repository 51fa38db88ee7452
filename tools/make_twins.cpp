// Writes the scrambled twins of the resources folder at build time:
//
//     make_twins <resources-folder>
//
// The game reads every configuration file under cfg/ and every picture under
// images/ through its twin ("<file>e") and makes a missing twin from the plain
// file on first use. Made here instead, with the game's own scramblers
// (ConfigFile::Encrypt for the line-scrambled configuration twins,
// File::DecryptData for the byte twins of pictures), a fresh install never
// writes into its resources folder. A twin older than its plain file is made
// again; a twin whose plain file is gone is removed.

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "foundation/ConfigFile.h"
#include "foundation/File.h"
#include "foundation/ScrambleKeys.h"

namespace fs = std::filesystem;

namespace {

enum class Kind { kNone, kConfig, kPicture };

// What the game reads through a twin, by the plain file's extension.
Kind KindOf(const fs::path& plain)
{
    const std::string ext = plain.extension().string();
    if (ext == ".cfg")
        return Kind::kConfig;
    if (ext == ".png" || ext == ".gif" || ext == ".jp2" || ext == ".jpg" || ext == ".bmp")
        return Kind::kPicture;
    return Kind::kNone;
}

// The plain file that a twin belongs to, or the empty path when the file is
// not the twin of a shipped kind.
fs::path PlainOfTwin(const fs::path& file)
{
    const std::string name = file.string();
    const std::string suffix = ScrambleKeys::TwinSuffix;
    if (name.size() <= suffix.size() || name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
        return fs::path();
    const fs::path plain = name.substr(0, name.size() - suffix.size());
    return KindOf(plain) == Kind::kNone ? fs::path() : plain;
}

bool UpToDate(const fs::path& plain, const fs::path& twin)
{
    std::error_code error;
    const auto twinTime = fs::last_write_time(twin, error);
    if (error)
        return false;
    const auto plainTime = fs::last_write_time(plain, error);
    return !error && twinTime >= plainTime;
}

bool WritePictureTwin(const fs::path& plain, const fs::path& twin)
{
    File file(plain.string());
    unsigned char* bytes = nullptr;
    size_t length = 0;
    if (!file.LoadData(bytes, length))
        return false;
    File::DecryptData(bytes, length);
    const bool written = File::WriteWholeFile(twin.string(), bytes, length);
    delete[] bytes;
    return written;
}

struct Counts {
    int written = 0;
    int kept = 0;
    int removed = 0;
    int failed = 0;
};

void MakeTwinsUnder(const fs::path& folder, Kind wanted, Counts& counts)
{
    std::error_code error;
    if (!fs::is_directory(folder, error))
        return;
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder, error))
        if (entry.is_regular_file())
            files.push_back(entry.path());
    for (const fs::path& file : files) {
        const fs::path plainOfTwin = PlainOfTwin(file);
        if (!plainOfTwin.empty()) {
            if (!fs::exists(plainOfTwin) && fs::remove(file, error))
                counts.removed++;
            continue;
        }
        if (KindOf(file) != wanted)
            continue;
        const fs::path twin = file.string() + ScrambleKeys::TwinSuffix;
        if (UpToDate(file, twin)) {
            counts.kept++;
            continue;
        }
        const bool written = wanted == Kind::kConfig ? ConfigFile::Encrypt(file.string(), twin.string())
                                                     : WritePictureTwin(file, twin);
        if (written) {
            counts.written++;
        } else {
            std::fprintf(stderr, "make_twins: cannot write %s\n", twin.string().c_str());
            counts.failed++;
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_twins <resources-folder>\n");
        return 2;
    }
    const fs::path resources = argv[1];
    if (!fs::is_directory(resources)) {
        std::fprintf(stderr, "make_twins: %s is not a folder\n", argv[1]);
        return 2;
    }
    // The build folder is made again from data/ after a power cut; every
    // twin is a rename of a whole temporary file all the same.
    File::SetDurableWrites(false);
    Counts counts;
    MakeTwinsUnder(resources / "cfg", Kind::kConfig, counts);
    MakeTwinsUnder(resources / "images", Kind::kPicture, counts);
    std::printf("make_twins: %d written, %d up to date, %d stale removed\n", counts.written, counts.kept,
                counts.removed);
    return counts.failed == 0 ? 0 : 1;
}
