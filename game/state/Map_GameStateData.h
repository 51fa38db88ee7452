#pragma once
// The saved state of the map: the location sets of the current level, in the
// order they were added. The storyline fills the list when a level loads,
// the save file stores and reloads it, and the map screen reads it and
// rebuilds it after a puzzle has unlocked a location.
//
// The holder owns its records (they are values): whatever leaves the list,
// through the operations below or by editing `locationSets`, is released
// with it. Nobody keeps a pointer or reference into the list across a call
// that may change it. The list may name a location more than once (several
// sets of one location).

#include <vector>

#include "state/LocationSetId.h"

class Map_GameStateData {
public:
    Map_GameStateData() = default;
    virtual ~Map_GameStateData() = default;
    Map_GameStateData(const Map_GameStateData&) = delete;
    Map_GameStateData& operator=(const Map_GameStateData&) = delete;

    // Appends a copy of the record.
    void AddLocationSet(const LocationSetId& record) { locationSets.push_back(record); }
    // Removes and releases the record at the index; false when out of range.
    bool RemoveLocationSet(int index);
    // Releases every record.
    void Clear() { locationSets.clear(); }
    // The index of the first record of that location and set, or -1.
    int FindLocationSet(const std::string& location, int set) const;

    std::vector<LocationSetId> locationSets;
};
