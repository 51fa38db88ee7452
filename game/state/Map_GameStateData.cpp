/*
 * Finds and removes records in the saved list by plain linear search and index; erasing shifts
 * later records down, so indices found earlier go stale.
 */
#include "state/Map_GameStateData.h"

bool Map_GameStateData::RemoveLocationSet(int index)
{
    if (index < 0 || index >= int(locationSets.size()))
        return false;
    locationSets.erase(locationSets.begin() + index);
    return true;
}

int Map_GameStateData::FindLocationSet(const std::string& location, int set) const
{
    for (size_t i = 0; i < locationSets.size(); ++i) {
        if (locationSets[i].location == location && locationSets[i].set == set)
            return int(i);
    }
    return -1;
}
