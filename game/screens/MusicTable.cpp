// The reading of cfg/music.cfg (see MusicTable.h).
#include "screens/MusicTable.h"

#include <algorithm>

#include "foundation/ConfigFile.h"
#include "foundation/Debug.h"
#include "foundation/File.h"
#include "state/DataFileCheck.h"

const char* const MusicTable::kLoopSection = "music";
// The null must stay last: CheckScreenSymbols walks the list until it meets it.
const char* const MusicTable::kScreenSymbols[] = {"map", "journal",       "zelmora",
                                                  "ejb", "upgradedialog", nullptr};

namespace {

// Only logs. The callers still return the file, and the music player deals with one that does not
// open.
void CheckFile(const ConfigFile& table, const std::string& section, const std::string& key,
               const std::string& file)
{
    if (File::Exists(file))
        return;
    Debug::LogAs("MusicTable", 0, "%s=\"%s\": no such music file; it plays nothing",
                 DataFileCheck::Entry(table, section, key).c_str(), DataFileCheck::Shown(file).c_str());
}

} // namespace

std::vector<std::string> MusicTable::Sequence(const ConfigFile& table, const std::string& symbol)
{
    std::vector<std::string> files;
    const int most = DataFileCheck::SectionSize(table, symbol);
    // The numbers must run on from 1 without a gap: with music1, music2 and music4 the bound is at
    // least 3, n = 3 finds nothing, and music4 is never reached.
    for (int n = 1; n <= most; ++n) {
        const std::string key = "music" + std::to_string(n);
        const std::string file = table.Value(symbol, key, "").Text();
        if (file.empty())
            break;
        CheckFile(table, symbol, key, file);
        files.push_back(file);
    }
    return files;
}

std::string MusicTable::LoopFile(const ConfigFile& table, const std::string& symbol)
{
    const std::string file = table.Value(kLoopSection, symbol, "").Text();
    // The empty name goes back to the caller; MusicPlayer::PlayMusic then stops the current piece
    // and opens nothing.
    if (file.empty())
        DataFileCheck::LogFallback(table, kLoopSection, symbol,
                                   "the symbol has no music of its own (no section [" + symbol +
                                       "] either); the music stops");
    else
        CheckFile(table, kLoopSection, symbol, file);
    return file;
}

std::vector<std::string> MusicTable::Files(const ConfigFile& table)
{
    std::vector<std::string> files;
    // Keeps the first occurrence of a file, so one shared by several symbols is listed, and later
    // decoded, once.
    auto add = [&files](const std::string& file) {
        if (!file.empty() && std::find(files.begin(), files.end(), file) == files.end())
            files.push_back(file);
    };
    std::vector<std::string> sections = table.GetSectionsThatStartWith("");
    // unique drops only neighbouring repeats; a section name that still came twice would do no
    // harm, since add skips files already listed.
    sections.erase(std::unique(sections.begin(), sections.end()), sections.end());
    for (const std::string& section : sections) {
        if (section == kLoopSection) {
            for (const std::string& key : table.GetKeysInSection(section))
                add(table.Value(section, key, "").Text());
            continue;
        }
        // The same walk as in Sequence, with the same stop at the first gap, so files no sequence
        // can reach are not listed.
        const int most = DataFileCheck::SectionSize(table, section);
        for (int n = 1; n <= most; ++n) {
            const std::string file = table.Value(section, "music" + std::to_string(n), "").Text();
            if (file.empty())
                break;
            add(file);
        }
    }
    return files;
}

int MusicTable::CheckScreenSymbols(const ConfigFile& table)
{
    int missing = 0;
    for (const char* const* symbol = kScreenSymbols; *symbol; ++symbol) {
        // The order matters: LoopFile logs a missing entry, so it is asked only when there is no
        // sequence. A symbol whose named file does not exist is logged by CheckFile but not
        // counted as missing here.
        if (Sequence(table, *symbol).empty() && LoopFile(table, *symbol).empty())
            ++missing;
    }
    return missing;
}
