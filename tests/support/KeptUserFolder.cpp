// Kept user folders for the stretches of a play-through (see KeptUserFolder.h).
#include "KeptUserFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "TestSupport.h"
#include "foundation/ConfigFile.h"
#include "platform/Platform.h"

namespace fs = std::filesystem;

namespace testsupport {

namespace {

fs::path KeptPath(const std::string& kept)
{
    return fs::path(TestsSourceDir()) / kept;
}

// Maps each file's path below root, with forward slashes on every platform, to its contents. A
// root that is no folder gives an empty map. The skipped file is matched by name alone, so a file
// of that name in any subfolder is left out too.
std::map<std::string, std::string> FilesUnder(const fs::path& root, const fs::path& skip)
{
    std::map<std::string, std::string> files;
    if (!fs::is_directory(root))
        return files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file() || (!skip.empty() && entry.path().filename() == skip.filename()))
            continue;
        files[fs::relative(entry.path(), root).generic_string()] = ReadFile(entry.path().string());
    }
    return files;
}

// A scrambled twin as the text it holds, line by line, so that a failure
// names the key.
std::string Readable(const std::string& name, const std::string& bytes)
{
    if (name.size() <= 5 || name.compare(name.size() - 5, 5, ".cfge") != 0)
        return bytes;
    std::string text;
    size_t from = 0;
    // The line number goes into the decryption, so it counts from 0 and includes empty lines;
    // skipping one would garble those after it. A last line without a newline ends at the end of
    // the bytes.
    for (int lineNumber = 0; from < bytes.size(); ++lineNumber) {
        size_t end = bytes.find('\n', from);
        if (end == std::string::npos)
            end = bytes.size();
        std::string line = bytes.substr(from, end - from);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        text += ConfigFile::DecryptLine(line, lineNumber) + "\n";
        from = end + 1;
    }
    return text;
}

// The line of each around the first byte that differs, for a failure's
// message.
std::string FirstDifference(const std::string& name, const std::string& keptBytes,
                            const std::string& writtenBytes)
{
    const std::string kept = Readable(name, keptBytes);
    const std::string written = Readable(name, writtenBytes);
    // An offset into the readable text, not the raw bytes. For "a=1\nb=2\n" against "a=1\nb=3\n"
    // it stops at 6, and the lines shown are "b=2" and "b=3". When one text is the beginning of
    // the other, it stops at the shorter one's end.
    size_t at = 0;
    while (at < kept.size() && at < written.size() && kept[at] == written[at])
        ++at;
    auto lineAt = [at](const std::string& text) {
        // The search starts one before the difference, so a newline standing right there counts as
        // the end of its line. At 0 there is nothing before, and at - 1 would wrap round.
        const size_t before = at == 0 ? std::string::npos : text.rfind('\n', at - 1);
        const size_t from = before == std::string::npos ? 0 : before + 1;
        const size_t end = text.find('\n', at);
        return text.substr(from, end == std::string::npos ? std::string::npos : end - from);
    };
    return "byte " + std::to_string(at) + ": kept \"" + lineAt(kept) + "\", written \"" + lineAt(written) +
           "\"";
}

} // namespace

bool WritingKeptFolders()
{
    // Only the exact value "1" turns writing on; unset or anything else means comparing.
    const char* write = std::getenv("ZELMORA_WRITE_KEPT_FOLDERS");
    return write && std::string(write) == "1";
}

std::map<std::string, std::string> GameFolderFiles(const std::string& logPath)
{
    return FilesUnder(fs::path(platform::GetApplicationSupportFolder()), fs::path(logPath));
}

std::map<std::string, std::string> KeptFiles(const std::string& kept)
{
    return FilesUnder(KeptPath(kept), fs::path());
}

void KeepGameFolder(const std::string& kept, const std::string& logPath)
{
    const std::map<std::string, std::string> written = GameFolderFiles(logPath);
    if (WritingKeptFolders()) {
        // The old folder goes first, so that a file the game has stopped writing does not stay
        // among the kept ones.
        fs::remove_all(KeptPath(kept));
        for (const auto& file : written)
            WriteFile((KeptPath(kept) / file.first).string(), file.second);
        return;
    }
    const std::map<std::string, std::string> held = KeptFiles(kept);
    const std::string remedy =
        " (the game no longer leaves what the next stretch starts from: write the kept "
        "folders again with ZELMORA_WRITE_KEPT_FOLDERS=1)";
    // Finds files that are new or changed; the loop after it finds kept files that the game did
    // not write. These are non-fatal failures, so one run names every difference.
    for (const auto& file : written) {
        const auto found = held.find(file.first);
        if (found == held.end())
            ADD_FAILURE() << file.first << " is not kept in tests/" << kept << remedy;
        else
            EXPECT_TRUE(found->second == file.second)
                << file.first << " differs from tests/" << kept << ", "
                << FirstDifference(file.first, found->second, file.second) << remedy;
    }
    for (const auto& file : held)
        EXPECT_EQ(written.count(file.first), 1u) << file.first << " was not written" << remedy;
}

bool RestoreGameFolder(const std::string& kept)
{
    const std::map<std::string, std::string> held = KeptFiles(kept);
    // Files are written over what the user folder holds, and others there stay. An empty or absent
    // kept folder writes nothing and returns false.
    for (const auto& file : held)
        WriteFile((fs::path(platform::GetApplicationSupportFolder()) / file.first).string(), file.second);
    return !held.empty();
}

} // namespace testsupport
