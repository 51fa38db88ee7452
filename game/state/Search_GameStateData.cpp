/*
 * Turns the list of search-screen records into one flat section of numbered keys and back. A
 * record's place in the list is its number in the file, and ScreenKey and ItemKey build the names
 * for both directions, which keeps them in step. The writer cleans the records in memory before it
 * numbers their items, so saving changes the holder. The reader fills a local list, checks each
 * count before looping on it, and appends the list once the last check has passed.
 */
#include "state/Search_GameStateData.h"

#include <algorithm>
#include <set>

#include "foundation/ConfigFile.h"
#include "foundation/Debug.h"
#include "state/StateValues.h"

const char* const Search_GameStateData::kSection = "SearchScreen";

namespace {

// Screen 0 with "Name" gives "SS0Name"; changing the pattern would make existing saves unreadable.
std::string ScreenKey(size_t screen, const char* what)
{
    return "SS" + std::to_string(screen) + what;
}

// Item 2 of screen 0 with "Found" gives "SS0FoundItem2Found".
std::string ItemKey(size_t screen, size_t item, const char* what)
{
    return "SS" + std::to_string(screen) + "FoundItem" + std::to_string(item) + what;
}

void LogNullFile(const char* operation)
{
    Debug log("Search_GameStateData");
    log.DebugOut(-1, "%s without a save file", operation);
}

} // namespace

SearchScreenData& Search_GameStateData::AddScreen()
{
    screens.emplace_back();
    return screens.back();
}

void Search_GameStateData::Clear()
{
    screens.clear();
    currentSearchScreen.clear();
    replay = false;
}

std::vector<int> Search_GameStateData::FindScreens(const std::string& location, int set) const
{
    std::vector<int> found;
    for (size_t i = 0; i < screens.size(); ++i) {
        if (screens[i].location == location && screens[i].set == set)
            found.push_back(int(i));
    }
    return found;
}

SearchScreenData* Search_GameStateData::FindScreen(const std::string& location, int set)
{
    for (SearchScreenData& screen : screens) {
        if (screen.location == location && screen.set == set)
            return &screen;
    }
    return nullptr;
}

bool Search_GameStateData::IsGroupReference(const std::string& name)
{
    return name.find(':') != std::string::npos;
}

void Search_GameStateData::DropGroupReferences(std::vector<SearchItemData>& items)
{
    // remove_if moves the kept items forward in their order and erase cuts off the leftover tail;
    // without the erase the list would keep its old length.
    items.erase(std::remove_if(items.begin(), items.end(),
                               [](const SearchItemData& item) { return IsGroupReference(item.name); }),
                items.end());
}

void Search_GameStateData::DropDuplicates(std::vector<SearchItemData>& items)
{
    // insert reports false for a name already in the set, which marks the item for removal: a, b,
    // a becomes a, b. The set is captured by reference, so copies of the predicate share it.
    std::set<std::string> seen;
    items.erase(
        std::remove_if(items.begin(), items.end(),
                       [&seen](const SearchItemData& item) { return !seen.insert(item.name).second; }),
        items.end());
}

void Search_GameStateData::WriteToConfig(ConfigFile* file)
{
    if (!file) {
        LogNullFile("WriteToConfig");
        return;
    }
    // Keys are numbered, so a save with fewer records than the last would otherwise leave the
    // higher numbers behind. With no records and no current screen, nothing is written after this.
    file->DeleteSection(kSection);
    if (!screens.empty()) {
        file->Write(kSection, "NumSearchScreen", int(screens.size()));
        for (size_t i = 0; i < screens.size(); ++i) {
            SearchScreenData& screen = screens[i];
            file->Write(kSection, ScreenKey(i, "Name"), screen.location);
            file->Write(kSection, ScreenKey(i, "Set"), screen.set);
            // A record without items was never given any: it keeps no count.
            if (screen.items.empty())
                continue;
            // Both cleanings come before the count is written, so that FoundItemsNum and the item
            // numbers describe the same list. A record that held nothing but group references
            // writes a count of 0.
            DropDuplicates(screen.items);
            DropGroupReferences(screen.items);
            file->Write(kSection, ScreenKey(i, "FoundItemsNum"), int(screen.items.size()));
            for (size_t j = 0; j < screen.items.size(); ++j) {
                file->Write(kSection, ItemKey(i, j, "Name"), screen.items[j].name);
                file->Write(kSection, ItemKey(i, j, "Found"), StateValues::YesNo(screen.items[j].found));
            }
        }
    }
    // The replay flag is stored together with a current screen; without one, both keys are absent
    // and read back as false and empty.
    if (!currentSearchScreen.empty()) {
        file->Write(kSection, "Replay", StateValues::TrueFalse(replay));
        file->Write(kSection, "CurrentSearchScreen", currentSearchScreen);
    }
}

void Search_GameStateData::ReadFromConfig(const ConfigFile* file)
{
    if (!file) {
        LogNullFile("ReadFromConfig");
        return;
    }
    // Read everything aside first, so that a section that turns out not to
    // be believable adds nothing.
    std::vector<SearchScreenData> read;
    // Each screen and each item has entries of its own in the section, so
    // together they can never be more than the section's entries.
    const int count = StateValues::Number(*file, kSection, "NumSearchScreen");
    // The screens are checked with nothing counted before them; their number then starts the
    // running total that the item counts are added to.
    bool fits = StateValues::RecordsFit(*file, kSection, "NumSearchScreen", count, 0);
    int records = count > 0 ? count : 0;
    // A refused count clears fits, which ends this loop and the item loop before any item of that
    // count is read.
    for (int m = 0; fits && m < count; ++m) {
        SearchScreenData screen;
        const std::string countKey = ScreenKey(size_t(m), "FoundItemsNum");
        const int items = StateValues::Number(*file, kSection, countKey);
        // With 2 screens in a section of 9 entries, an item count of 8 is refused, since 2 + 8 is
        // more than 9.
        fits = StateValues::RecordsFit(*file, kSection, countKey, items, records);
        // A negative count passes the check and runs no loop, so it must not lower the total for
        // the screens that follow.
        records += items > 0 ? items : 0;
        for (int k = 0; fits && k < items; ++k) {
            SearchItemData item;
            item.name = StateValues::Text(*file, kSection, ItemKey(size_t(m), size_t(k), "Name"));
            item.found = StateValues::IsYes(*file, kSection, ItemKey(size_t(m), size_t(k), "Found"));
            screen.items.push_back(item);
        }
        screen.location = StateValues::Text(*file, kSection, ScreenKey(size_t(m), "Name"));
        screen.set = StateValues::Number(*file, kSection, ScreenKey(size_t(m), "Set"));
        read.push_back(screen);
    }
    // Records that were in the list before the call stay; the current screen and the flag are
    // reset, as an absent section would leave them.
    if (!fits) {
        currentSearchScreen.clear();
        replay = false;
        return;
    }
    screens.insert(screens.end(), read.begin(), read.end());
    currentSearchScreen = StateValues::Text(*file, kSection, "CurrentSearchScreen");
    replay = StateValues::IsTrue(*file, kSection, "Replay");
}

void Search_GameStateData::LoadFromConfig(const ConfigFile* file)
{
    // Cleared before the file is looked at, so a null file leaves an empty holder, not the old
    // content.
    Clear();
    ReadFromConfig(file);
}
