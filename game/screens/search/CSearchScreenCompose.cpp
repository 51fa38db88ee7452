// CSearchScreen: the location files and the building of one search.
#include "screens/search/CSearchScreen.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>
#include <vector>

#include "app/Framework.h"
#include "foundation/ConfigFile.h"
#include "foundation/Debug.h"
#include "foundation/MultiType.h"
#include "foundation/StringUtils.h"
#include "media/ImageResources.h"
#include "screens/search/CAnimationFactory.h"
#include "screens/search/CPropFactory.h"
#include "screens/search/CSearchConfigFile.h"
#include "screens/search/CSearchScreenItem.h"
#include "screens/search/CSearchScreenProp.h"
#include "screens/search/CSimpleItemFactory.h"
#include "screens/search/ConfigFileWithKeyOnlySections.h"
#include "state/CDKGameStateData.h"
#include "state/DataFileCheck.h"
#include "screens/ScreenHost.h"

namespace {

// Trims every string of blanks and tabs and drops the empty ones.
template <typename Strings> void TTrimAndRemoveEmptyStrings(Strings& strings)
{
    // The survivors are collected in a second container in their old order, then swapped in, so
    // nothing is erased while iterating.
    Strings kept;
    for (const auto& text : strings) {
        std::string trimmed = StringUtils::Trim(text);
        if (!trimmed.empty())
            kept.push_back(trimmed);
    }
    strings.swap(kept);
}

// Whether some entry of the file stands in a section of exactly that name
// (with cutAtColon, of the part before the first ":").
bool IsStringASection(const std::string& text, ConfigFile& file, bool cutAtColon)
{
    std::string name = text;
    if (cutAtColon) {
        const size_t colon = name.find(':');
        if (colon != std::string::npos)
            name.erase(colon);
    }
    // An empty name is the prefix of every section; this also turns away an entry such as ":3",
    // which is empty once cut.
    if (name.empty())
        return false;
    // The file is asked by prefix, so "keys" also brings up "keys_small"; only the exact
    // comparison settles it.
    for (const std::string& section : file.GetSectionsThatStartWith(name))
        if (section == name)
            return true;
    return false;
}

// A fresh pick named item_<n>_<m> stands for the item item_%03d of n.
std::string RenamedItemId(const std::string& id)
{
    int number = 0;
    int variant = 0;
    char rest = 0;
    // The result must be exactly 2. "item_7_2" gives 7 and 2 and becomes "item_007"; "item_007"
    // gives only one number, and "item_7_2x" gives three values, so both come back unchanged.
    if (std::sscanf(id.c_str(), "item_%03d_%d%c", &number, &variant, &rest) != 2)
        return id;
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "item_%03d", number);
    return buffer;
}

// References nest as a tree; one that leads back into the path being
// processed would never end.
const int kMaxDepth = 32;

// An entry "name:N" draws from the section name; ids never hold a ":". The
// file was checked when it was read (CheckSearchFiles), so only an entry
// of the save can name no section: it is left out with a line.
bool CountedReferenceHolds(const std::string& key, const std::string& reference, ConfigFile& searches)
{
    // A key without a colon is a plain id and passes. Callers ask this after the section test has
    // failed, so a colon here means that the named section does not exist.
    if (key.find(':') == std::string::npos)
        return true;
    Debug::LogAs(
        "CSearchScreen", 0, "%s: the saved entry names no section of the file; it is left out",
        DataFileCheck::Entry(searches, reference.substr(0, reference.find(':')), DataFileCheck::Shown(key))
            .c_str());
    return false;
}

// Every section of the file, once each, in map order.
std::vector<std::string> SectionsOf(ConfigFile& file)
{
    std::vector<std::string> sections;
    for (const std::string& section : file.GetSectionsThatStartWith(""))
        if (sections.empty() || sections.back() != section)
            sections.push_back(section);
    return sections;
}

// Whether some section of searches.cfg lists the id (or a fresh pick that
// stands for it, item_<n>_<m> for item_%03d of n).
bool SomeSectionLists(ConfigFile& searches, const std::string& id)
{
    for (const std::string& section : SectionsOf(searches))
        for (const std::string& key : searches.GetKeysInSection(section)) {
            const std::string entry = StringUtils::Trim(key);
            // Both spellings count: "item_7_2" in the file answers for the id "item_007" as well
            // as for itself.
            if (entry == id || RenamedItemId(entry) == id)
                return true;
        }
    return false;
}

} // namespace

std::string CSearchScreen::SearchFolder()
{
    CSearchConfigFile settingsFile("cfg/searchscreen.cfg", false);
    return settingsFile.Value("Defines", "searchscreen", "").Text();
}

// Fixes the location and set number that later steps use for file paths, section names and the
// save record. It has to run before LoadSearchScreenElements, which ignores its own location and
// set arguments.
void CSearchScreen::PreLoadSearchScreenElements(const std::string& location, int set, bool replayFlag)
{
    replay = replayFlag;
    SetName(location);
    locationName = location;
    setNumber = set;
    std::string forcedLocation;
    int forcedSet = 1;
    // A forced search replaces the location and set used for loading, while the name given to
    // SetName above stays that of the requested location.
    if (screenHost->GetForcedSearch(forcedLocation, forcedSet) && !forcedLocation.empty()) {
        locationName = forcedLocation;
        setNumber = forcedSet;
    }
}

void CSearchScreen::LoadImageResources()
{
    // A location with no entry of its own in Defines uses its own name as the resource group.
    const std::string group = settings->Value("Defines", locationName, locationName).Text();
    if (ImageResources::Instance() && !group.empty())
        ImageResources::Load(group);
}

std::string CSearchScreen::ResolveToUsableFilename(const std::string& name, bool isConfiguration)
{
    const std::string folder = settings->Value("Defines", "searchscreen", "").Text();
    if (isConfiguration)
        return "cfg/animations/" + folder + "/" + locationName + "/" + name;
    std::string path = "images/" + folder + "/" + locationName + "/" + name;
    const size_t png = path.find(".png");
    if (png == std::string::npos)
        return path;
    // The offset of 1 keeps the dot, so just the three letters of the extension are replaced.
    path.replace(png + 1, 3, "jp2");
    return "j2k://" + path;
}

// Builds the search in stages: check the files, list the layout's elements as picks, let the set
// add or remove picks, then create what is left. fresh decides whether counted references are
// drawn at random or taken from the save.
void CSearchScreen::LoadSearchScreenElements(const std::string& /*location*/, int /*set*/, bool replayFlag,
                                             bool fresh)
{
    replay = replayFlag;
    const bool yield = false;
    ConfigFileWithKeyOnlySections layout(ResolveToUsableFilename("layout.cfg", true), yield, false, false,
                                         false, true);
    ConfigFileWithKeyOnlySections names(ResolveToUsableFilename("names.cfg", true), yield, false, false,
                                        false, true);
    ConfigFileWithKeyOnlySections items(ResolveToUsableFilename("items.cfg", true), yield, false, false,
                                        false, true);
    ConfigFileWithKeyOnlySections searches(ResolveToUsableFilename("searches.cfg", true), yield, false, false,
                                           false, true);
    const int count = ElementCount(layout);
    // The check comes before the first pick, so that a damaged file is noticed before anything is
    // drawn, recorded or created.
    CheckSearchFiles(layout, items, searches, setNumber);
    PickList picks;
    // A pick pairs an id with its element number in layout.cfg. Ids added later by the set carry
    // -1, which marks them as built from items.cfg.
    for (int i = 0; i < count; ++i)
        picks.emplace_back(layout.Value("element_" + std::to_string(i), "id", "").Text(), i);
    if (fresh)
        ProcessSearchSet(picks, searches, replay);
    else
        ProcessSearchSetSAVELOAD(picks, searches, replay);
    // A resumed build requires what the save recorded: an id that is no
    // element of the layout and no section of items.cfg would leave the
    // clue list one short for good.
    for (auto pick = picks.begin(); pick != picks.end();) {
        if (pick->second >= 0 || DataFileCheck::HasSection(items, pick->first)) {
            ++pick;
            continue;
        }
        Debug::LogAs("CSearchScreen", 0,
                     "%s: the saved id \"%s\" is no element of layout.cfg and no section of items.cfg; it is "
                     "left out",
                     searches.GetPath().c_str(), DataFileCheck::Shown(pick->first).c_str());
        pick = picks.erase(pick);
    }
    for (const auto& pick : picks) {
        // For a pick without an element, items.cfg also takes the part of the layout and the id
        // serves as section name. That section needs an "id" entry of its own, since LoadItem
        // returns early without one.
        if (pick.second < 0)
            LoadItem(pick.first, names, items, items, false, false);
        else
            LoadElement(pick.second, names, layout, items);
    }
    ProcessPriorityChangeRequests();
}

// Gives the element count, capped by what the file can hold. A missing entry yields -1, and the
// loops over the elements then do not run at all.
int CSearchScreen::ElementCount(const ConfigFile& layout)
{
    const int count = MultiType::ToInt(double(layout.Value("elements", "elements", -1.0)));
    // Every element has entries of its own: a count beyond them is damage.
    const int held = static_cast<int>(std::min<size_t>(layout.Entries().size(), INT_MAX));
    if (count <= held)
        return count;
    Debug::LogAs("CSearchScreen", 0, "%s [elements] elements=%d: the file holds only %d entries; %d are read",
                 layout.GetPath().c_str(), count, held, held);
    return held;
}

// Looks at three things: that the set has its root section, that entries of searches.cfg lead
// somewhere, and that the layout's items are asked for. The last one only logs a line and lets the
// loading go on.
void CSearchScreen::CheckSearchFiles(ConfigFile& layout, ConfigFile& items, ConfigFile& searches, int set)
{
    // Without its root the set would have nothing to find and count as
    // done at once.
    const std::string root = "search_" + std::to_string(set) + "_required";
    if (!IsStringASection(root, searches, false))
        DataFileCheck::Fail("section exists", searches, root, "(the ids of the set)");

    const int count = ElementCount(layout);
    std::set<std::string> elements;
    for (int i = 0; i < count; ++i)
        elements.insert(layout.Value("element_" + std::to_string(i), "id", "").Text());
    // Every entry is a reference to a section or an id the location can
    // build; anything else (an id cut short, a group whose section is gone)
    // would leave a clue that can never be found, or none.
    for (const std::string& section : SectionsOf(searches))
        for (const std::string& key : searches.GetKeysInSection(section)) {
            const std::string entry = StringUtils::Trim(key);
            // Section references are recognised before ids, in the same order as in
            // ProcessRequiredSection, so a name that is both counts as a section in both places.
            if (entry.empty() || IsStringASection(entry, searches, true))
                continue;
            // A colon left over after the section test can only belong to a counted reference
            // whose section is absent.
            if (entry.find(':') != std::string::npos)
                DataFileCheck::Fail("referenced section exists", searches, section, entry);
            // An entry "item_7_2" is accepted if either that name or "item_007" is known to the
            // layout or to items.cfg.
            const std::string id = RenamedItemId(entry);
            if (elements.count(entry) || elements.count(id) || DataFileCheck::HasSection(items, entry) ||
                DataFileCheck::HasSection(items, id))
                continue;
            DataFileCheck::Fail("id names an element or an item", searches, section, entry);
        }

    // Every findable item of a location is asked for by some set: one that
    // searches.cfg names nowhere is the mark of a file cut short, which
    // otherwise reads as a shorter list of clues.
    for (int i = 0; i < count; ++i) {
        const std::string section = "element_" + std::to_string(i);
        if (layout.Value(section, "type", "").Text() != "item")
            continue;
        const std::string id = layout.Value(section, "id", "").Text();
        if (!id.empty() && !SomeSectionLists(searches, id))
            Debug::LogAs("CSearchScreen", 0,
                         "%s names the item \"%s\" (%s [%s]) in no section: is the file cut short?",
                         searches.GetPath().c_str(), DataFileCheck::Shown(id).c_str(),
                         layout.GetPath().c_str(), section.c_str());
    }
}

void CSearchScreen::ProcessSearchSet(PickList& picks, ConfigFile& searches, bool replayFlag)
{
    ProcessSearchSetPicks(picks, searches, replayFlag, true);
}

void CSearchScreen::ProcessSearchSetSAVELOAD(PickList& picks, ConfigFile& searches, bool replayFlag)
{
    ProcessSearchSetPicks(picks, searches, replayFlag, false);
}

// Common part of the fresh and the resumed build. For set 2 it starts at "search_2_required", or
// on a replay at "search_2_replay" if the file has that section.
void CSearchScreen::ProcessSearchSetPicks(PickList& picks, ConfigFile& searches, bool replayFlag, bool fresh)
{
    const std::string set = std::to_string(setNumber);
    std::string root = "search_" + set + "_required";
    if (replayFlag && IsStringASection("search_" + set + "_replay", searches, false))
        root = "search_" + set + "_replay";
    // The required pass must come first, because it fills requiredIds, which the exclusions
    // consult before they drop a pick.
    ProcessRequiredSection(picks, root, searches, 0, fresh);
    if (GameSwitch("vorn_hack") != kDeveloperWalk)
        ProcessExclusionsSection(picks, "search_" + set + "_exclusions", searches, 0, fresh);
}

// A plain reference yields all keys of its section, while "name:N" yields N of them at random. A
// section with fewer than N keys is taken whole.
void CSearchScreen::ExtractSectionKeysWithPicking(std::vector<std::string>& keys,
                                                  const std::string& reference, ConfigFile& searches)
{
    const size_t colon = reference.find(':');
    if (colon == std::string::npos) {
        keys = searches.GetKeysInSection(reference);
        TTrimAndRemoveEmptyStrings(keys);
        return;
    }
    const std::string section = reference.substr(0, colon);
    const long wanted = std::strtol(reference.c_str() + colon + 1, nullptr, 10);
    keys = searches.GetKeysInSection(section);
    TTrimAndRemoveEmptyStrings(keys);
    // Keys are removed at random until the wanted number is left: of five keys with "name:3", two
    // go and the other three keep their file order. A count that is zero, negative or not a number
    // empties the list.
    while (!keys.empty() && long(keys.size()) > wanted) {
        const int r = Framework::RandInt(0, int(keys.size()) - 1);
        keys.erase(keys.begin() + r);
    }
}

// Replaces the random draw when a search is resumed, since drawing again would ask for other items
// than before. Plain references involve no chance and are read from the file as usual.
void CSearchScreen::ExtractSectionKeysWithPickingSAVELOADVERSION(std::vector<std::string>& keys,
                                                                 const std::string& reference,
                                                                 ConfigFile& searches)
{
    if (reference.find(':') == std::string::npos) {
        // Ids the player has already found come back here too; CullLoadedItems takes them out once
        // ReadItemStates has the saved states.
        keys = searches.GetKeysInSection(reference);
        TTrimAndRemoveEmptyStrings(keys);
        return;
    }
    // What the fresh build drew and the player has not found yet.
    keys.clear();
    CDKGameStateData* game = screenHost->GetGameState();
    if (game && game->searchState) {
        // The record is not divided by section, so each counted reference of the set receives the
        // same list of unfound names. The listed test in ProcessRequiredSection keeps a repeated
        // id from becoming a second pick.
        for (const SearchScreenData& record : game->searchState->screens) {
            if (record.location != locationName || record.set != setNumber)
                continue;
            for (const SearchItemData& entry : record.items)
                if (!entry.found)
                    keys.push_back(entry.name);
        }
    }
    TTrimAndRemoveEmptyStrings(keys);
}

// Puts the section on the path being processed, or returns false if it is already open or the path
// is too long. After true the caller must pop sectionPath when done; after false it must not.
bool CSearchScreen::EnterSection(const std::string& reference)
{
    const size_t colon = reference.find(':');
    // The count is cut off, so "keys:2" inside "keys:3" is recognised as the same section. Without
    // a colon, substr takes the whole text.
    const std::string section = reference.substr(0, colon);
    for (const std::string& open : sectionPath) {
        // Only sections still open are compared, so two neighbouring entries may refer to the same
        // section one after the other.
        if (open == section) {
            DebugOut(-1, "searches.cfg of %s: [%s] refers back to itself; skipped", locationName.c_str(),
                     section.c_str());
            return false;
        }
    }
    if (int(sectionPath.size()) >= kMaxDepth) {
        DebugOut(-1, "searches.cfg of %s: references nest too deep at [%s]; skipped", locationName.c_str(),
                 section.c_str());
        return false;
    }
    sectionPath.push_back(section);
    return true;
}

// Walks the tree of references from one section down to its ids. Each id goes into requiredIds,
// and into picks if it is not there yet. A fresh build also records the drawn keys; a resumed
// build without a record for this location and set finds no keys.
void CSearchScreen::ProcessRequiredSection(PickList& picks, const std::string& reference,
                                           ConfigFile& searches, int depth, bool fresh)
{
    if (!EnterSection(reference))
        return;
    std::vector<std::string> keys;
    Search_GameStateData* holder = SearchHolder();
    if (fresh) {
        ExtractSectionKeysWithPicking(keys, reference, searches);
        // Without a game state the search is still built, but its picks are not recorded.
        if (holder) {
            SearchScreenData* record = holder->FindScreen(locationName, setNumber);
            // Nested sections share one record for the location and set: the first section
            // processed creates it and the others append to it.
            if (!record) {
                record = &holder->AddScreen();
                record->location = locationName;
                record->set = setNumber;
            }
            for (const std::string& key : keys) {
                SearchItemData entry;
                // An id is recorded under the name it is required by.
                entry.name = IsStringASection(key, searches, true) ? key : RenamedItemId(key);
                record->items.push_back(entry);
            }
        }
    } else if (holder && holder->FindScreen(locationName, setNumber)) {
        ExtractSectionKeysWithPickingSAVELOADVERSION(keys, reference, searches);
    }
    // The keys are taken from last to first, so a section listing a, b appends b to the picks
    // before a.
    for (auto it = keys.rbegin(); it != keys.rend(); ++it) {
        const std::string& key = *it;
        if (key.empty())
            continue;
        if (IsStringASection(key, searches, true)) {
            ProcessRequiredSection(picks, key, searches, depth + 1, fresh);
            continue;
        }
        if (!CountedReferenceHolds(key, reference, searches))
            continue;
        const std::string id = fresh ? RenamedItemId(key) : key;
        // Being in this list protects the id from the exclusions, and in LoadItem it decides
        // whether the element becomes an item to find.
        requiredIds.push_back(id);
        bool listed = false;
        // An element of the layout is already among the picks and keeps its index, so it is not
        // created a second time from items.cfg.
        for (const auto& pick : picks)
            listed = listed || pick.first == id;
        if (!listed)
            picks.emplace_back(id, -1);
    }
    // Matches the push in EnterSection; leaving the section on the path would make a later
    // reference to it look circular.
    sectionPath.pop_back();
}

// Walks the references like ProcessRequiredSection, but takes the ids it reaches out of picks, so
// those elements are not created.
void CSearchScreen::ProcessExclusionsSection(PickList& picks, const std::string& reference,
                                             ConfigFile& searches, int depth, bool fresh)
{
    if (!EnterSection(reference))
        return;
    std::vector<std::string> keys;
    Search_GameStateData* holder = SearchHolder();
    if (fresh)
        ExtractSectionKeysWithPicking(keys, reference, searches);
    else if (holder && holder->FindScreen(locationName, setNumber))
        ExtractSectionKeysWithPickingSAVELOADVERSION(keys, reference, searches);
    for (auto it = keys.rbegin(); it != keys.rend(); ++it) {
        const std::string& key = *it;
        if (key.empty())
            continue;
        if (IsStringASection(key, searches, true)) {
            ProcessExclusionsSection(picks, key, searches, depth + 1, fresh);
            continue;
        }
        if (!CountedReferenceHolds(key, reference, searches))
            continue;
        // A required id wins over an exclusion; otherwise the search could ask for something that
        // is not in the scene.
        if (IsIDInRequiredItems(key))
            continue;
        for (auto pick = picks.begin(); pick != picks.end(); ++pick) {
            if (pick->first == key) {
                // erase invalidates the iterator, so the loop has to end right here.
                picks.erase(pick);
                break;
            }
        }
    }
    sectionPath.pop_back();
}

// The tests run in a fixed order: type "item" first, then the zovor mark, then the coin mark, and
// the rest become props. An element of type "item" is therefore loaded with both flags off, even
// if it carries one of the marks.
void CSearchScreen::LoadElement(int index, ConfigFile& names, ConfigFile& layout, ConfigFile& items)
{
    const std::string section = "element_" + std::to_string(index);
    if (layout.Value(section, "type", "").Text() == "item")
        LoadItem(section, names, layout, items, false, false);
    else if (layout.Value(section, "zovor", "").Text() == "zovor")
        LoadItem(section, names, layout, items, true, false);
    else if (layout.Value(section, "coin", "").Text() != "coin")
        LoadProp(section, names, layout);
    else
        LoadItem(section, names, layout, items, false, true);
}

// Chooses the factory by what the set asks for. A required id becomes an animated or simple item,
// a jewel or coin becomes an item even when not required, and other elements are handed to the
// prop factory.
void CSearchScreen::LoadItem(const std::string& section, ConfigFile& names, ConfigFile& layout,
                             ConfigFile& items, bool jewel, bool coin)
{
    const std::string id = layout.Value(section, "id", "").Text();
    if (id.empty())
        return;
    // The factory is needed only for the one Create call and is destroyed when the method returns.
    std::unique_ptr<CSearchItemFactory> factory;
    if (IsIDInRequiredItems(id)) {
        // The word may stand anywhere in the behavior value. This branch does not pass on the
        // jewel and coin flags.
        if (items.Value(id, "behavior", "").Text().find("animation") != std::string::npos)
            factory.reset(new CAnimationFactory(this, section, names, layout, items));
        else
            factory.reset(new CSimpleItemFactory(this, section, names, layout, items, jewel, coin));
    } else if (jewel || coin) {
        factory.reset(new CSimpleItemFactory(this, section, names, layout, items, jewel, coin));
    } else {
        factory.reset(new CPropFactory(this, section, names, layout, items));
    }
    factory->Create();
}

void CSearchScreen::LoadProp(const std::string& section, ConfigFile& /*names*/, ConfigFile& layout)
{
    const std::string path = ResolveToUsableFilename(layout.Value(section, "img", "").Text(), false);
    const FrPoint pos = layout.ValueAsPoint(section, "pos", FrPoint(0, 0));
    const int priority = GetNextHighestPriority();
    CSearchScreenProp* prop =
        new CSearchScreenProp(this, path, pos.x + settings->searchOffset.x, pos.y + settings->searchOffset.y,
                              priority, section, layout);
    // CullLoadedItems compares this id with the saved finds and hides the prop when they match.
    prop->id = layout.Value(section, "id", "").Text();
    if (!prop->id.empty())
        SetAssociatedPriority(prop->id, prop->GetPriority());
    props.push_back(prop);
}

// Files the item in exactly one of three lists. Only items in clueItems get a clue name and, if
// they have a clue, a line in the clue list.
void CSearchScreen::AddSearchItem(CSearchScreenItem* item, ConfigFile& names)
{
    if (item->IsZovor()) {
        jewels.push_back(item);
    } else if (item->IsCoin()) {
        coins.push_back(item);
    } else {
        const std::string& id = item->GetITEMID();
        // The name is looked up from specific to general: for id "key" in set 3, "key_3" is tried
        // first, then "key", and last the id itself is shown.
        const std::string fallback = names.Value("names", id, id).Text();
        item->SetClueName(names.Value("names", id + "_" + std::to_string(setNumber), fallback).Text());
        clueItems.push_back(item);
        // The clue name must be set by now, because AddClueForItem groups items by it.
        if (item->HasClue())
            AddClueForItem(item);
    }
    // A pet is noted in addition to the list chosen above, whichever that was.
    if (item->IsPet())
        petsPresent.push_back(item->GetPetId());
}

bool CSearchScreen::IsIDInRequiredItems(const std::string& id) const
{
    for (const std::string& required : requiredIds)
        if (required == id)
            return true;
    return false;
}

CSearchScreenItem* CSearchScreen::MyLookupItemForId(const std::string& id)
{
    // Searches clue items, then jewels, then coins, and returns the first match. Collected items
    // have been erased from these lists, so their ids give null unless another item shares the id.
    for (const std::vector<CSearchScreenItem*>* list : {&clueItems, &jewels, &coins})
        for (CSearchScreenItem* item : *list)
            if (item->GetITEMID() == id)
                return item;
    return nullptr;
}

CSearchScreenItem* CSearchScreen::LookupItemForId(const std::string& id)
{
    return MyLookupItemForId(id);
}
