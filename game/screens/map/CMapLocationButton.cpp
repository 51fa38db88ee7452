#include "screens/map/CMapLocationButton.h"

#include "screens/map/CMapScreen.h"

namespace {
const char* const kBaseCampImage = "map_base_camp";
const int kProvisionalId = 599;
const int kPriority = 40;
} // namespace

CMapLocationButton::CMapLocationButton(CMapScreen* map, int pageIndex, int /*locationIndex*/,
                                       const std::string& imageKey, CastMemberImage* lock, FrPoint position)
    : CastMemberButton(map->GetScreenCast(), imageKey, kProvisionalId, position.x, position.y, kPriority),
      lockImage(lock),
      isRevealed(imageKey == kBaseCampImage),
      mapScreen(map),
      page(pageIndex)
{
    SetName("MapLocation");
    SetButtonListener(map);
    SetEnabled(false);
}

CMapLocationButton::~CMapLocationButton() = default;

void CMapLocationButton::AddLocation(const std::string& name, int setCount)
{
    LocationDesc location;
    location.name = name;
    location.setUnlocked.assign(static_cast<size_t>(setCount > 0 ? setCount : 0), false);
    locations.push_back(location);
}

bool CMapLocationButton::HasLocation(const std::string& name) const
{
    return FindLocationIndex(name) >= 0;
}

int CMapLocationButton::FindLocationIndex(const std::string& name) const
{
    for (size_t i = 0; i < locations.size(); ++i)
        if (locations[i].name == name)
            return static_cast<int>(i);
    return -1;
}

std::string CMapLocationButton::GetLocationId(int i) const
{
    return i >= 0 && i < static_cast<int>(locations.size()) ? locations[size_t(i)].name : std::string();
}

int CMapLocationButton::GetLocationSetsCount(int i) const
{
    return i >= 0 && i < static_cast<int>(locations.size())
               ? static_cast<int>(locations[size_t(i)].setUnlocked.size())
               : 0;
}

bool CMapLocationButton::GetLocationSetState(int i, int set) const
{
    if (set < 0 || set >= GetLocationSetsCount(i))
        return false;
    return locations[size_t(i)].setUnlocked[size_t(set)];
}

bool CMapLocationButton::IsLocked(const std::string& name, int set) const
{
    const int i = FindLocationIndex(name);
    return i >= 0 && set >= 0 && set < GetLocationSetsCount(i) && !GetLocationSetState(i, set);
}

bool CMapLocationButton::IsAvailable() const
{
    for (const LocationDesc& location : locations)
        for (bool unlocked : location.setUnlocked)
            if (unlocked)
                return true;
    return false;
}

bool CMapLocationButton::UnlockLocationSet(const std::string& name, int set, bool waiting)
{
    waitingForBoard = waiting;
    if (!IsLocked(name, set))
        return false;
    locations[size_t(FindLocationIndex(name))].setUnlocked[size_t(set)] = true;
    SetEnabled(IsAvailable());
    return true;
}

bool CMapLocationButton::LockLocationSet(const std::string& name, int set)
{
    const int i = FindLocationIndex(name);
    if (i < 0 || set < 0 || set >= GetLocationSetsCount(i) || !GetLocationSetState(i, set))
        return false;
    locations[size_t(i)].setUnlocked[size_t(set)] = false;
    SetEnabled(IsAvailable());
    return true;
}

void CMapLocationButton::LockAllLocations()
{
    for (LocationDesc& location : locations)
        for (size_t set = 0; set < location.setUnlocked.size(); ++set)
            LockLocationSet(location.name, static_cast<int>(set));
}
