/*
 * Earns journal records: a new id is looked up in the shipped journal configuration, split into
 * caption and text, and appended to the list the holder keeps.
 */
#include "state/Journal_GameStateData.h"

#include "foundation/ConfigFile.h"
#include "foundation/StringUtils.h"

const char* const Journal_GameStateData::kJournalPath = "cfg/journal.cfg";

bool Journal_GameStateData::AddRecord(const std::string& id)
{
    if (id.empty())
        return false;
    // Checked before the file is opened, so a repeated id costs no read and ids stay unique.
    if (HasRecord(id))
        return false;

    std::string entry;
    {
        ConfigFile journal(kJournalPath);
        journal.AllowFlushes(false); // shipped data
        entry = journal.Value("Records", id, "").Text();
    }
    std::vector<std::string> pieces;
    StringUtils::SplitString(entry, "|", pieces, false);

    RecordsDesc record;
    record.id = id;
    // No separator leaves the caption empty; no pieces leave both texts empty.
    if (pieces.size() >= 2) {
        record.caption = pieces[0];
        record.text = pieces[1];
    } else if (pieces.size() == 1) {
        record.text = pieces[0];
    }
    records.push_back(record);
    return true;
}

bool Journal_GameStateData::HasRecord(const std::string& id) const
{
    for (const RecordsDesc& record : records) {
        if (record.id == id)
            return true;
    }
    return false;
}
