// TheScript as the game state's host (the counters and settings the save
// file keeps, the map's buttons and the cached search screens a level or a
// save builds, the screens a story step or a resume opens) and as the
// cut-scene's (the story's next step when the show ends).
#include "controller/TheGame.h"
#include "controller/TheScript.h"
#include "foundation/ConfigFileGame.h"
#include "hud/CLeftPanel.h"
#include "scene/AnimationManager.h"
#include "scene/Cast.h"
#include "screens/map/CMapLocationButton.h"
#include "screens/map/CMapScreen.h"
#include "screens/search/CSearchScreen.h"
#include "sprites/CastMemberButton.h"
#include "state/CDKGameStateData.h"
#include "state/Map_GameStateData.h"
#include "state/Search_GameStateData.h"
#include "state/StorylineConfigFile.h"

// Gathers the current settings for the save. A missing source gives a plain value instead of an
// unset one: no scene means not full screen, no game config means both volumes are 0.
SavedSettings TheScript::GetSavedSettings()
{
    SavedSettings settings;
    settings.toolTipsOn = toolTips.On();
    Cast* scene = GetCast();
    AnimationManager* manager = scene ? scene->GetAnimationManager() : nullptr;
    settings.fullScreen = manager && manager->IsFullScreen();
    ConfigFileGame* config = game ? game->GetGameConfig() : nullptr;
    settings.musicVolume = config ? config->GetMusicVolume() : 0;
    settings.soundVolume = config ? config->GetSoundsVolume() : 0;
    settings.gameVariant = GetGameVariant();
    return settings;
}

// Counterpart of GetSavedSettings. Each test asks whether the save holds the setting, not whether
// it is on: a stored false for the tips does switch them off, while an absent one leaves the
// current choice alone.
void TheScript::ApplySavedSettings(const SavedSettings& settings)
{
    if (settings.toolTipsOn)
        toolTips.SetOn(*settings.toolTipsOn);
    if (settings.fullScreen)
        SetFullScreen(*settings.fullScreen);
    // The volumes need the game's config; without it they are skipped and the other settings are
    // still applied.
    ConfigFileGame* config = game ? game->GetGameConfig() : nullptr;
    if (settings.musicVolume && config)
        config->SetMusicVolume(*settings.musicVolume, true);
    if (settings.soundVolume && config)
        config->SetSoundsVolume(*settings.soundVolume, true);
    if (settings.gameVariant)
        SetGameVariant(*settings.gameVariant);
}

// With no map built there is nothing to check against, so every place counts as offered. An
// unknown location is refused.
bool TheScript::MapOffers(const std::string& location, int set)
{
    if (!mapScreen)
        return true;
    const int index = mapScreen->FindLocationButtonIndex(location);
    if (index < 0)
        return false;
    const CMapLocationButton* button = mapScreen->buttons[size_t(index)];
    // Sets are numbered from 1: a location with 3 sets offers 1, 2 and 3, but not 0 or 4.
    return set >= 1 && set <= button->GetLocationSetsCount(button->FindLocationIndex(location));
}

void TheScript::ResetMapForSave()
{
    if (!mapScreen)
        return;
    // The objects are made before the lock, so that the lock covers the new ones too.
    mapScreen->CreateObjects();
    mapScreen->LockAllSearchLocations();
}

void TheScript::RevealMapLocation(const std::string& location, bool open)
{
    if (!mapScreen)
        return;
    // The loop does not stop at the first match, so each button that holds the location is
    // changed. With open false the same call hides it again.
    for (CMapLocationButton* button : mapScreen->buttons)
        if (button->HasLocation(location))
            button->isRevealed = open;
}

void TheScript::PreloadSearch(const std::string& location, int set, bool replay)
{
    PreloadSearchLevel(location, set, replay);
}

// Gives 0 both for a screen that is not in the cache and for one with no clues left; the caller
// cannot tell them apart. The lookup uses find, so asking adds no empty entry to the cache.
int TheScript::SearchCluesLeft(const std::string& location, int set, bool replay)
{
    auto cached = searchScreenCache.find(SearchKey(location, set, replay));
    if (cached == searchScreenCache.end() || !cached->second)
        return 0;
    return cached->second->GetCluesCount();
}

// Gives the level's loaded search screens the items saved in records number from and later;
// earlier records are passed over. With from 2 and five records, only 2, 3 and 4 are looked at.
void TheScript::HandSavedItemsToSearches(const Map_GameStateData& map, const Search_GameStateData& searches,
                                         std::size_t from, bool replay)
{
    for (const LocationSetId& record : map.locationSets) {
        CSearchScreen* screen = FindLoadedSearchScreen(record.location, record.set, replay);
        if (!screen)
            continue;
        // A set the save records is built again from that record, not from
        // the preloading's draw.
        const std::vector<int> records = searches.FindScreens(record.location, record.set);
        // The last index stands for the whole list, which therefore has to be in rising order.
        // With from 2, records {0, 3} lead to a rebuild and {0, 1} do not.
        if (!records.empty() && size_t(records.back()) >= from)
            screen = PreloadSearchLevelFromSave(record.location, record.set, replay);
        for (size_t i = from; i < searches.screens.size(); ++i) {
            const SearchScreenData& saved = searches.screens[i];
            if (saved.location != screen->locationName || saved.set != screen->setNumber)
                continue;
            // The saved items are added behind the states the screen already holds; nothing is
            // replaced.
            screen->itemStates.insert(screen->itemStates.end(), saved.items.begin(), saved.items.end());
        }
    }
}

// Runs before the level's locations are opened: OpenLevelLocation accepts only sets that are still
// locked, and its marks must not mix with those of the level before.
void TheScript::PrepareMapForLevel()
{
    if (!mapScreen)
        return;
    mapScreen->LockAllSearchLocations();
    for (CMapLocationButton* button : mapScreen->buttons)
        button->inCurrentLevel = false;
}

// Returns true when the set's search screen was preloaded and its buttons were marked as part of
// the level; false when there is no map or the set cannot be opened.
bool TheScript::OpenLevelLocation(const LocationSetId& record, bool replay)
{
    CMapScreen* map = mapScreen;
    if (!map)
        return false;
    // This part runs before the refusal below, so the map learns the board's name and the button's
    // place and page even when the call then returns false.
    if (record.locked) {
        map->SetEarlyZovorBoardLevel(record.zovorBoardName);
        for (CMapLocationButton* button : map->buttons)
            if (button->HasLocation(record.location))
                map->SetLockedLevel(button->GetX(), button->GetY(), button->GetW(), button->GetH(),
                                    button->page);
    }
    // An unknown location is refused, and so is a set that is already unlocked, which keeps the
    // same set from being opened twice.
    if (map->FindLocationButtonIndex(record.location) < 0 || !map->IsLocked(record.location, record.set))
        return false;
    PreloadSearchLevel(record.location, record.set, replay);
    for (CMapLocationButton* button : map->buttons)
        if (button->HasLocation(record.location))
            button->inCurrentLevel = true;
    return true;
}

void TheScript::LockAllMapLocations()
{
    if (mapScreen)
        mapScreen->LockAllSearchLocations();
}

void TheScript::TakeBackLevelGains()
{
    // The level's points go back through the one sum, which leaves the
    // level's score at 0.
    counters.AddScore(-counters.levelScore);
    // The total gives back the level's share before that share is cleared: 25 jewels with 4 from
    // this level leave 21. In the other order nothing would be taken off.
    counters.numJewels -= counters.levelNumJewels;
    counters.levelNumJewels = 0;
    UpdateZovorTextPos();
    // The hints go back to journalStudyLevel, not to 0. The counters are set before the refresh
    // calls, because the panel draws from these same members.
    counters.numSpecials = counters.journalStudyLevel;
    counters.numCoins = 0;
    RefreshCoins();
    // With a panel this redraws the slots; without one it only stores the number that is already
    // there.
    RefreshHintCoins(counters.numSpecials);
}

void TheScript::ShowJournalScreen()
{
    // Set before the switch, so the mark is already there while the journal comes up.
    journalOpened = true;
    SwitchToJournalScreen(true);
}

// Returns false when no search is forced, so the caller can go on with its usual screen. The
// location is not cleared here, and a later call opens it again.
bool TheScript::ShowForcedSearch()
{
    if (forcedSearchLocation.empty())
        return false;
    // The loaded screens go first; the switch below then cannot find an old copy among them.
    DestroyLoadedSearchScreens();
    SwitchToSearchScreen(forcedSearchLocation, forcedSearchSet, false, false);
    return true;
}

// Brings back the screen a save was made on and returns whether one was opened. The journal, map,
// search and zovor board cases share one path, because the level's searches have to be rebuilt
// whichever of them was showing.
bool TheScript::ReopenSavedScreen(int saved)
{
    CDKGameStateData* state = gameState;
    switch (saved) {
    case kJournalScreen:
    case kMapScreen:
    case kSearchScreen:
    case kZovorBoardScreen: {
        Search_GameStateData& searches = *state->searchState;
        for (SearchScreenData& record : searches.screens) {
            CSearchScreen* screen = PreloadSearchLevelFromSave(record.location, record.set, searches.replay);
            if (record.location == searches.currentSearchScreen)
                searchScreen = screen;
            // Cleared before the items are handed over, so the screen does not take the dropped
            // references with it. The record is a reference, so the game state's own items change
            // too.
            Search_GameStateData::DropGroupReferences(record.items);
            screen->itemStates.insert(screen->itemStates.end(), record.items.begin(), record.items.end());
        }
        bool opened = false;
        // If no search screen is there to go back to, opened stays false and the caller is told
        // that nothing came up.
        if (saved == kSearchScreen && searchScreen) {
            searchScreen->ChangeState(1);
            searchScreen->ActivateScreen(true);
            if (CLeftPanel* panel = GetLeftPanel()) {
                if (panel->shelterButton)
                    panel->shelterButton->SetEnabled(true);
                if (panel->mapButton)
                    panel->mapButton->SetEnabled(true);
            }
            opened = true;
        }
        RefreshHintCoins(counters.numSpecials);
        // Culling waits until each screen has received its saved item states in the loop above.
        for (const LocationSetId& record : state->mapState->locationSets)
            if (CSearchScreen* screen =
                    FindLoadedSearchScreen(record.location, record.set, state->restartFlag))
                screen->CullLoadedItems();
        // Must be tested before the plain journal, which has the same saved id. StoreBoardsAndSave
        // also stores a game left on the final board as the journal, so that game comes through
        // here.
        if (saved == kJournalScreen && state->AtLastLevelsEnd()) {
            // The journal after the last board (the panel's journal button
            // is off on a board): its final page again, whose close leads to
            // the final board, as when the board had just been won.
            SwitchToJournalScreenFinal();
            opened = true;
        } else if (saved == kJournalScreen) {
            SwitchToJournalScreen(true);
            opened = true;
        } else if (saved == kMapScreen) {
            SwitchToMapScreen(true);
            opened = true;
        } else if (saved == kZovorBoardScreen) {
            CMapScreen* map = mapScreen;
            if (map)
                for (const LocationSetId& record : state->mapState->locationSets)
                    for (CMapLocationButton* button : map->buttons)
                        if (button->HasLocation(record.location))
                            button->UnlockLocationSet(record.location, record.set - 1, record.locked);
            SwitchToMapScreen(true);
            // The board is not opened directly: the map comes up and this mark tells it that a
            // resume is still to be finished.
            if (map)
                map->resumePending = true;
            opened = true;
        }
        return opened;
    }
    case kMatch3Screen:
        // A match-3 board needs no searches rebuilt; the storyline names the game that belongs to
        // the saved level.
        SwitchToZelmoraScreen(state->storyline.MiniGame(state->Level), false, true);
        return true;
    default:
        // SaveSettledLevel stores no screen but marks the skills as due, and such a save ends up
        // here. ReopenDueSkills is called only when that mark is set.
        return state->skillsDue && ReopenDueSkills();
    }
}

void TheScript::CutsceneEnded()
{
    // Without a game state there is no story to move on, and the end of the show is ignored.
    if (gameState)
        gameState->GoNextStoryStep();
}
