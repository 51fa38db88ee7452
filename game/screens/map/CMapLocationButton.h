#pragma once
// CMapLocationButton: one clickable place on a page of the map. It stands for
// one or more search locations, each with a fixed number of location sets,
// and keeps one unlocked flag per set (set indices here count from 0). The
// map builds the buttons from cfg/map.cfg and receives their clicks; the
// game state and the controller reach them through the map.
//
// Owned by the map's hosted scene; lockImage belongs to the map. Main thread
// only.

#include <string>
#include <vector>

#include "foundation/FrPoint.h"
#include "sprites/CastMemberButton.h"

class CMapScreen;

class CMapLocationButton : public CastMemberButton {
public:
    struct LocationDesc {
        std::string name;
        std::vector<bool> setUnlocked; // one flag per set, all false when added
    };

    CMapLocationButton(CMapScreen* map, int page, int locationIndex, const std::string& imageKey,
                       CastMemberImage* lockImage, FrPoint position);
    ~CMapLocationButton() override;

    void AddLocation(const std::string& name, int setCount);
    bool HasLocation(const std::string& name) const;
    int FindLocationIndex(const std::string& name) const;
    std::string GetLocationId(int i) const;
    int GetLocationSetsCount(int i) const;
    bool GetLocationSetState(int i, int set) const;
    // True only for a listed location, a set within its sets, still locked.
    bool IsLocked(const std::string& name, int set) const;
    bool IsAvailable() const;
    // Sets waitingForBoard to waiting; then unlocks the set when it is a
    // locked set of a listed location, enables the button and answers true.
    bool UnlockLocationSet(const std::string& name, int set, bool waiting);
    bool LockLocationSet(const std::string& name, int set);
    void LockAllLocations();

    CastMemberImage* lockImage; // not owned; the map's
    bool waitingForBoard = false;
    bool isRevealed = false; // the location is open on the map
    bool inCurrentLevel = false;
    CMapScreen* mapScreen; // not owned; the map owns its buttons
    int page;
    std::vector<LocationDesc> locations;
};
