// SearchItemDiagnostics: the records of the visited search locations and
// their report.

#include "controller/SearchItemDiagnostics.h"

#include <cstdio>
#include <vector>

#include "controller/TheScript.h"
#include "foundation/Debug.h"
#include "foundation/File.h"
#include "platform/Platform.h"
#include "screens/search/CSearchScreen.h"
#include "screens/search/CSearchScreenItem.h"
#include "state/CPetInfoRecord.h"
#include "state/CPetsInfo.h"

// Both maps are static, so the records build up over all screens until Start empties them.
std::map<SearchItemDiagnostics::LocationKey, SearchItemDiagnostics::loc_information_type>
    SearchItemDiagnostics::_infoMap;
std::map<std::string, std::vector<SearchItemDiagnostics::LocationKey>> SearchItemDiagnostics::_petMap;

namespace {

const char* const kWipReport = "wip_diagnostics.txt";

// printf into a string, sized to the text.
template <typename... Args> std::string Format(const char* format, Args... args)
{
    // The first call writes nothing and only measures. The buffer has one byte more for the
    // terminator, which the returned string leaves out; an empty or failed format gives an empty
    // string.
    const int size = std::snprintf(nullptr, 0, format, args...);
    if (size <= 0)
        return std::string();
    std::vector<char> buffer(static_cast<size_t>(size) + 1);
    std::snprintf(buffer.data(), buffer.size(), format, args...);
    return std::string(buffer.data(), static_cast<size_t>(size));
}

} // namespace

void SearchItemDiagnostics::Start()
{
    _infoMap.clear();
    _petMap.clear();
}

void SearchItemDiagnostics::ProcessSearchLocation(CSearchScreen* screen, TheScript* controller)
{
    if (!screen)
        return;
    const LocationKey key(screen->locationName, screen->setNumber);
    // Indexing creates the entry even if the screen holds no items, so a visited location is still
    // counted. The same name with another set number is a separate location.
    loc_information_type& items = _infoMap[key];
    for (const std::vector<CSearchScreenItem*>* list :
         {&screen->clueItems, &screen->jewels, &screen->coins}) {
        for (CSearchScreenItem* item : *list) {
            if (!item)
                continue;
            // Records are keyed by item id within the location, so meeting an id again updates its
            // record and adds none.
            item_info& record = items[item->GetITEMID()];
            record.itemId = item->GetITEMID();
            record.hasClue = item->HasClue();
            if (item->IsPet()) {
                record.petId = item->GetPetId();
                _petMap[record.petId].push_back(key);
            }
        }
    }
    // The text is built anew from both maps after each location, so it covers everything since
    // Start. The result is ignored: a failed write must not disturb the game.
    SaveDiagnosticsTo(ReportPath(kWipReport), controller);
}

std::string SearchItemDiagnostics::Report(CPetsInfo* pets)
{
    // These are counts of distinct pet ids and of distinct name and set pairs, not of sightings.
    std::string text = Format("\n%d Pets found in %d locations", static_cast<int>(_petMap.size()),
                              static_cast<int>(_infoMap.size()));
    int n = 0;
    // The map is sorted by pet id, so a pet's number in the report can shift when another one is
    // found.
    for (const auto& pet : _petMap) {
        ++n;
        // With no pet data at all, each pet takes the branch for a missing record.
        CPetInfoRecord* record = pets ? pets->GetPetInfo(pet.first) : nullptr;
        if (record) {
            text += Format("\n%02d) Pet \"%s\" ", n, pet.first.c_str());
            if (record->storyPet)
                text += Format("STORY PET - should be found %s", record->foundIn.c_str());
        } else {
            text += Format("\n%02d) Pet \"%s\" DOESN'T HAVE PET RECORD IN Pets.cfg?", n, pet.first.c_str());
        }
        text += "\n\t";
        // A pet seen in set 2 of a location named Attic is listed as "Attic:2, ".
        for (const LocationKey& where : pet.second)
            text += Format("%s:%d, ", where.first.c_str(), where.second);
        text += "\n";
    }
    return text;
}

bool SearchItemDiagnostics::SaveDiagnosticsTo(const std::string& path, TheScript* controller)
{
    // A null controller still gives a report, only without what the pet records would add.
    const std::string text = Report(controller ? controller->petsInfo : nullptr);
    File file(path);
    if (!file.SaveData(text.data(), text.size())) {
        Debug log("SearchItemDiagnostics");
        log.DebugOut(-1, "diagnostics report not written: %s", path.c_str());
        return false;
    }
    return true;
}

std::string SearchItemDiagnostics::ReportPath(const std::string& name)
{
    // The name is appended with no separator, so the folder's path has to end in one for the file
    // to land inside it.
    return platform::GetApplicationSupportFolder() + name;
}
