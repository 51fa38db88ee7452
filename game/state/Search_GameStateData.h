#pragma once
// The saved state of the level's search screens: for each search screen set
// up in the level, the items picked for its search when it was first built
// and which of them the player has collected, plus the location the player
// entered last. The search screens fill and read it; the save file stores it
// as the section [SearchScreen]; a resume reads it back and rebuilds the
// screens from it.
//
// Ownership: the holder owns its screen records and each screen record its
// item records; all are values. Whoever hands items to a screen or takes
// them from one copies them, and nobody keeps a pointer or reference into the
// lists across a save or a load (a save may remove item records, a load
// replaces everything).
//
// Two sets of one location are two searches: records are looked up by
// location and set together (FindScreens), so one set never takes or
// overwrites the found flags of another.
//
// An item name with a colon is a group reference of the location's search
// configuration, not an item: it is dropped when the holder is written.

#include <string>
#include <vector>

class ConfigFile;

// One item of a search screen.
struct SearchItemData {
    std::string name;   // the item's id as the search screen knows it
    bool found = false; // collected by the player
};

// One search screen.
struct SearchScreenData {
    std::vector<SearchItemData> items; // in the order they were picked
    std::string location;
    int set = 0; // the set number of the location, counted from 1
};

class Search_GameStateData {
public:
    static const char* const kSection; // "SearchScreen"

    Search_GameStateData() = default;
    virtual ~Search_GameStateData() = default;
    Search_GameStateData(const Search_GameStateData&) = delete;
    Search_GameStateData& operator=(const Search_GameStateData&) = delete;

    // Appends a new empty screen record and returns it for the caller to
    // fill; the reference is good until the list next changes.
    SearchScreenData& AddScreen();
    // Releases every screen record; currentSearchScreen and replay stay (the
    // start of a level).
    void ClearScreens() { screens.clear(); }
    // Releases everything and returns to the state of a new holder.
    void Clear();

    // The indices of the records of that location and set, in list order.
    std::vector<int> FindScreens(const std::string& location, int set) const;
    // The first record of that location and set, or null; good until the
    // list next changes.
    SearchScreenData* FindScreen(const std::string& location, int set);

    // Replaces the section [SearchScreen] of the save-file object by the
    // holder's content. Cleans the holder on the way: within each record,
    // later items of a name already listed and every group reference are
    // removed, the rest keep their order. A null file is logged.
    void WriteToConfig(ConfigFile* file);
    // Appends the records stored in [SearchScreen] to the list and sets
    // currentSearchScreen and replay from the section; nothing is removed or
    // merged. A section whose counts are not believable reads as absent.
    void ReadFromConfig(const ConfigFile* file);
    // Clear, then ReadFromConfig: the holder as the file stored it.
    void LoadFromConfig(const ConfigFile* file);

    // Whether the item name is a group reference (holds a colon).
    static bool IsGroupReference(const std::string& name);
    // Removes every group reference from the list.
    static void DropGroupReferences(std::vector<SearchItemData>& items);
    // Removes every later item of a name already listed; the first of each
    // name keeps its found flag.
    static void DropDuplicates(std::vector<SearchItemData>& items);

    std::vector<SearchScreenData> screens; // in the order the records were added
    std::string currentSearchScreen;       // location the player entered last; empty when none
    bool replay = false;                   // the replay flag the resume rebuilds the screens with
};
