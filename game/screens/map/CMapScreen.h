#pragma once
// CMapScreen: the map of the current level's search locations. It is built
// once from cfg/map.cfg (pages of location buttons) and refreshed from the
// game state's map holder each time it starts (state 1): when the level's
// searches are done there, it moves the storyline on. The storyline locks
// and unlocks its buttons through the operations below; the controller runs
// its unlock animation after a solved jewel-board puzzle.
//
// This body is minimal: a labelled picture with the configured location
// buttons; a click opens the first location set of the level that still has
// clues, else the first location (through its jewel board when it waits for
// one). Main thread only.

#include <SDL.h>

#include <string>
#include <vector>

#include "controller/CMTarsiScreen.h"

class CastMemberImage;
class CMapLocationButton;

class CMapScreen : public CMTarsiScreen {
public:
    static constexpr int kFirstButtonId = 600;

    explicit CMapScreen(TheScript* script);
    ~CMapScreen() override;

    void CreateObjects() override;
    void DeleteObjects() override;
    // State 1: the start step.
    void DoState(int state) override;
    void ButtonClicked(int id, int button) override;

    // The first location button that waits for its puzzle stops waiting and
    // opens; then the map stores its state (the argument is not used).
    void EJBUnlockSearchLocation(int index);
    // The index of the first button listing the location, or -1.
    int FindLocationButtonIndex(const std::string& location);
    // Set counted from 1: true when a button lists the location and that set
    // exists there and is locked.
    bool IsLocked(const std::string& location, int set);
    void KillToolTips() {}
    // Locks every set of every location on every button.
    void LockAllSearchLocations();
    // Brings the buttons up to date from the game state's location sets.
    void ResetStateData();
    void UpdateStateData();
    // Stores the map holder's list from the buttons' unlocked sets.
    void SaveStateData();
    void SetEarlyZovorBoardLevel(const std::string& name) { zovorBoardLevel = name; }
    // An empty hook.
    void SetLockedLevel(int x, int y, int w, int h, int page)
    {
        (void)x;
        (void)y;
        (void)w;
        (void)h;
        (void)page;
    }

    CastMemberImage* compass = nullptr;       // not owned; "img_compass", the game scene's
    std::vector<CMapLocationButton*> buttons; // not owned; the hosted scene's, in display order
    std::vector<CastMemberImage*> sandImages; // not owned; the markers, the hosted scene's
    int selectedButton = -1;
    CastMemberImage* unlockSprite = nullptr; // not owned; "img_xanim", the hosted scene's
    // The unlock animation, run by the map's animation step.
    int unlockButtonIndex = -1;
    int unlockCountdown = 0;
    Uint32 unlockTick = 0;
    Uint32 unlockNextTick = 0;
    int unlockPhase = 0;
    bool unlockRunning = false;
    bool resumePending = false;  // the saved screen was the jewel board
    std::string zovorBoardLevel; // the last jewel-board level named to the map

private:
    // What a click on the placeholder opens.
    void OpenNextLocation();

    CastMemberImage* _picture = nullptr; // not owned; the hosted scene's
    bool _objectsCreated = false;
};
