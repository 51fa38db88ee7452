// The reader of cfg/storyline.cfg (see StorylineConfigFile.h).
#include "state/StorylineConfigFile.h"

#include <climits>

#include "foundation/Debug.h"
#include "foundation/StringUtils.h"
#include "state/DataFileCheck.h"
#include "state/StateValues.h"

namespace {

const char* const kMain = "Main";
const size_t kLocationFields = 4;

} // namespace

const char* const StorylineConfigFile::kPath = "cfg/storyline.cfg";

StorylineConfigFile::StorylineConfigFile(const std::string& path) : ConfigFile(path)
{
    SetName("StorylineConfigFile");
    AllowFlushes(false);
}

std::string StorylineConfigFile::LevelSection(int level)
{
    return "Level" + std::to_string(level);
}

// The results are thrown away; the getters are called for the checks and log lines they make while
// reading. Nothing is remembered, so later calls read and check again.
void StorylineConfigFile::Validate() const
{
    const int levels = LevelsCount();
    // A level's required entries stop the program where they are missing,
    // so the walk ends at the first level the file does not hold.
    for (int level = 1; level <= levels; ++level) {
        MinTime(level);
        MiniGame(level);
        LocationEntries(level);
        JournalRecords(level);
    }
}

int StorylineConfigFile::LevelsCount() const
{
    return DataFileCheck::RequiredNumber(*this, kMain, "LevelsCount", 1, INT_MAX);
}

int StorylineConfigFile::MinTime(int level) const
{
    return DataFileCheck::RequiredNumber(*this, LevelSection(level), "MinTime", 0, kMaxMinTime);
}

std::string StorylineConfigFile::MiniGame(int level) const
{
    return DataFileCheck::RequiredText(*this, LevelSection(level), "MiniGame");
}

// Shared by the location sets and the journal records. Each record has an entry of its own, so the
// number of entries is a loose limit that never cuts a count whose records are all there. A count
// of 500 in a section of 9 entries gives 9, and the callers' loops then pass over the numbers that
// have no entry.
int StorylineConfigFile::Count(const std::string& section, const std::string& key) const
{
    const int held = DataFileCheck::SectionSize(*this, section);
    const int count = DataFileCheck::OptionalNumber(*this, section, key, 0, 0, INT_MAX);
    if (count <= held)
        return count;
    Debug::LogAs("StorylineConfigFile", 0, "%s=%d: the section holds only %d entries; %d are read",
                 DataFileCheck::Entry(*this, section, key).c_str(), count, held, held);
    return held;
}

std::vector<StorylineConfigFile::LocationEntry> StorylineConfigFile::LocationEntries(int level) const
{
    std::vector<LocationEntry> entries;
    const std::string section = LevelSection(level);
    const int count = Count(section, "SearchLocations");
    for (int j = 0; j < count; ++j) {
        const std::string key = "SearchLocation" + std::to_string(j);
        // A gap in the numbering does not end the loop: with SearchLocation1 missing, entries 0
        // and 2 are returned side by side, so a place in the result need not be the number in the
        // key.
        if (!DataFileCheck::Has(*this, section, key)) {
            DataFileCheck::LogFallback(*this, section, key, "the level has one location set less");
            continue;
        }
        const std::string text = Value(section, key, "").Text();
        std::vector<std::string> fields;
        StringUtils::SplitString(text, ",", fields, false);
        // Checked before the fields are indexed below; with fewer than four, fields[3] could lie
        // past the end.
        if (fields.size() != kLocationFields) {
            Debug::LogAs("StorylineConfigFile", 0,
                         "%s=\"%s\" has %d fields, not location,set,lock,board: the entry is left out",
                         DataFileCheck::Entry(*this, section, key).c_str(),
                         DataFileCheck::Shown(text).c_str(), int(fields.size()));
            continue;
        }
        LocationEntry entry;
        entry.location = fields[0];
        // Malformed numbers do not drop the entry: "2x" reads as set 2 and "x" as set 0.
        entry.set = StateValues::LeadingDecimal(fields[1]);
        // Compared exactly, so another spelling, such as "locked", reads as not locked.
        entry.locked = fields[2] == "Locked";
        // The board field must be present for the entry to count, but its text is kept for locked
        // sets alone; otherwise board stays empty.
        if (entry.locked)
            entry.board = fields[3];
        entries.push_back(entry);
    }
    return entries;
}

std::vector<std::string> StorylineConfigFile::JournalRecords(int level) const
{
    std::vector<std::string> ids;
    const std::string section = LevelSection(level);
    const int count = Count(section, "JournalRecordsCount");
    for (int k = 0; k < count; ++k) {
        const std::string key = "JournalRecord" + std::to_string(k);
        // The empty default makes a missing key and an empty value the same case: both are logged
        // and skipped, and the ids after them move up in the result.
        const std::string id = Value(section, key, "").Text();
        if (id.empty())
            DataFileCheck::LogFallback(*this, section, key, "the level adds one journal record less");
        else
            ids.push_back(id);
    }
    return ids;
}

std::string StorylineConfigFile::IntroCutscene(int level) const
{
    // Read without a required or fallback check, so a missing entry gives an empty text and this
    // function logs nothing; Validate does not call it.
    return Value(LevelSection(level), "IntroCutscene", "").Text();
}
