#pragma once
// The saved state of the journal: the records the player has earned, in the
// order earned, each with the caption and text the journal shows. The texts
// come from the section [Records] of cfg/journal.cfg, one "caption|text"
// entry per record id; the file is shipped data, read with the usual
// substitutions and never written.
//
// The list only grows (a load replaces the whole holder). No two records
// share an id; ids are compared exactly, so ids that differ in letter case
// are two records.

#include <string>
#include <vector>

class Journal_GameStateData {
public:
    // One earned record. A value type.
    struct RecordsDesc {
        std::string id;      // its key in [Records] of cfg/journal.cfg
        std::string caption; // the part before the first "|"
        std::string text;    // the part after it; the whole entry when it has no "|"
    };

    static const char* const kJournalPath; // "cfg/journal.cfg"

    Journal_GameStateData() = default;
    virtual ~Journal_GameStateData() = default;
    Journal_GameStateData(const Journal_GameStateData&) = delete;
    Journal_GameStateData& operator=(const Journal_GameStateData&) = delete;

    // Looks the id up in cfg/journal.cfg and appends the record. An id the
    // file does not know (or a missing file) still adds the record, with
    // empty texts. False, and nothing read, for an empty id; false, and the
    // list unchanged, for an id already listed.
    bool AddRecord(const std::string& id);
    // Whether a record of that id is listed.
    bool HasRecord(const std::string& id) const;

    std::vector<RecordsDesc> records;
};
