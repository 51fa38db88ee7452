#pragma once
// SearchItemDiagnostics: the developer's record of the search locations the
// diagnostics walk visited (game.cfg [game] vorn_hack 666): for each
// location and set, its items with their clue flag and hidden pet, and for
// each pet the locations it was found in, in visiting order. The report
// written from it counts both and lists every pet, and says which pets the
// pet catalogue does not know.
//
// A holder of static records only, which grow for the whole run; the walk's
// first step empties them. Reports are written whole into the user folder,
// never into the resources folder. Main thread only.

#include <map>
#include <string>
#include <utility>
#include <vector>

class CPetsInfo;
class CSearchScreen;
class TheScript;

class SearchItemDiagnostics {
public:
    struct item_info {
        std::string itemId;
        std::string petId; // empty unless the item hides a pet
        bool hasClue = false;
    };
    // One visited location set: its items by id.
    typedef std::map<std::string, item_info> loc_information_type;
    // (location name, set number counted from 1)
    typedef std::pair<std::string, int> LocationKey;

    SearchItemDiagnostics() = delete;

    // Forgets every record (the walk's first step).
    static void Start();
    // Records the items of a started search screen and rewrites
    // wip_diagnostics.txt in the user folder (with the pets the controller's
    // catalogue knows).
    static void ProcessSearchLocation(CSearchScreen* screen, TheScript* controller);
    // Writes the report; false (one log line) when the file cannot be written.
    static bool SaveDiagnosticsTo(const std::string& path, TheScript* controller);
    // The report's text, the pets looked up in the catalogue (may be null).
    static std::string Report(CPetsInfo* pets);
    // Where a report of that name is written: the user folder.
    static std::string ReportPath(const std::string& name);

    static std::map<LocationKey, loc_information_type> _infoMap;
    static std::map<std::string, std::vector<LocationKey>> _petMap;
};
