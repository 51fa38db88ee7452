#pragma once
// GameStateHost: what the game state (the save file, the storyline) needs of
// the game controller: the player's counters and settings it keeps in the
// save file, the map's location buttons and the cached search screens a
// level or a save builds, and the screens a story step or a resume opens.
// The state keeps data and decides the story's next step; the host owns
// every screen and carries the step out. The game controller implements it.
//
// The host outlives the game state it serves. Main thread only.
#include <cstddef>
#include <optional>
#include <string>

#include "state/PlayerCounters.h"

struct LocationSetId;
class Map_GameStateData;
class Search_GameStateData;
class ToolTipFlags;

// The player's settings the save file keeps beside the counters. Written
// whole; a load sets only those the file states plainly.
struct SavedSettings {
    std::optional<bool> toolTipsOn;
    std::optional<bool> fullScreen;
    std::optional<int> musicVolume;
    std::optional<int> soundVolume;
    std::optional<int> gameVariant; // 1 normal, 2 relaxed
};

class GameStateHost {
public:
    // The ids of the controller's screens a save file names (5 and 6 are
    // never used).
    static constexpr int kNoScreen = 0;
    static constexpr int kJournalScreen = 1;
    static constexpr int kMapScreen = 2;
    static constexpr int kSearchScreen = 3;
    static constexpr int kCutsceneScreen = 4;
    static constexpr int kZovorBoardScreen = 7;
    static constexpr int kMatch3Screen = 8;

    virtual ~GameStateHost() = default;

    // ---- what the save file keeps ----
    // The player's counters and skills.
    virtual PlayerCounters& Counters() = 0;
    // The id of the current screen (the ids above).
    virtual int GetCurrentScreenId() = 0;
    virtual void SetCurrentScreenId(int screen) = 0;
    virtual SavedSettings GetSavedSettings() = 0;
    virtual void ApplySavedSettings(const SavedSettings& settings) = 0;
    // The player's first-time tool-tip flags.
    virtual ToolTipFlags& ToolTips() = 0;
    // The developer's map walk: nothing is saved and no level is ever done.
    virtual bool MapDebugging() const = 0;
    // The player whose files these are, and the player's save file.
    virtual std::string GetPlayerName(int n = 0) = 0;
    virtual std::string GetPlayerSaveFile() = 0;

    // ---- the map and the cached search screens ----
    // Whether the map offers the location set (its location on a button, the
    // set among that location's sets); true when there is no map to ask.
    virtual bool MapOffers(const std::string& location, int set) = 0;
    // A save is read: the map's buttons made when missing and every search
    // location locked.
    virtual void ResetMapForSave() = 0;
    // Reveals or hides every button of the location.
    virtual void RevealMapLocation(const std::string& location, bool open) = 0;
    // Every cached search screen destroyed; none is current afterwards.
    virtual void DestroyLoadedSearchScreens() = 0;
    // The cached search screen of (location, set, replay), built when missing.
    virtual void PreloadSearch(const std::string& location, int set, bool replay) = 0;
    // The clues left on the cached screen of the location set, 0 when it is
    // not built.
    virtual int SearchCluesLeft(const std::string& location, int set, bool replay) = 0;
    // Hands the saved searches from the index on to the cached screens of
    // the map's location sets with the same location and set.
    virtual void HandSavedItemsToSearches(const Map_GameStateData& map, const Search_GameStateData& searches,
                                          std::size_t from, bool replay) = 0;

    // ---- a level ----
    // A new level starts: no location of the map in it, every one locked.
    virtual void PrepareMapForLevel() = 0;
    // One of the level's location sets: a locked one locks its buttons
    // behind its board. True when the map offers it still locked; its search
    // is then built and its buttons are in the level.
    virtual bool OpenLevelLocation(const LocationSetId& record, bool replay) = 0;
    // Every search location locked (the story's end).
    virtual void LockAllMapLocations() = 0;
    // A level is under way (the options dialog offers relaxed mode), from
    // its start or its save until the game ends.
    virtual void SetLevelUnderWay(bool underWay) = 0;
    virtual void SetJournalOpened(bool opened) = 0;
    // A restart takes the level's score, jewels and coins back and redraws
    // the panel's counters.
    virtual void TakeBackLevelGains() = 0;

    // ---- the screens a story step or a resume opens ----
    // The story's end leaves for the main menu as the main-menu question's
    // Yes does.
    virtual void LeaveAtStoryEnd() = 0;
    // The controller's screen switches (the flag as TheScript's).
    virtual void SwitchToCutsceneScreen(bool flag) = 0;
    virtual void SwitchToMapScreen(bool flag) = 0;
    virtual void ShowJournalScreen() = 0;
    virtual void SwitchToZelmoraScreen(const std::string& level, bool reset, bool resume) = 0;
    // A developer's forced search location opens instead of the story; false
    // when none is set.
    virtual bool ShowForcedSearch() = 0;
    // Reopens the screen a save file names over the searches it restores;
    // false when that opens nothing.
    virtual bool ReopenSavedScreen(int screen) = 0;
};
