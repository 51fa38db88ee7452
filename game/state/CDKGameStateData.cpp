#include "state/CDKGameStateData.h"

#include "controller/TheScript.h"
#include "screens/map/CMapLocationButton.h"
#include "screens/map/CMapScreen.h"
#include "screens/search/CSearchScreen.h"
#include "state/CGameDonations.h"
#include "state/CGameHints.h"
#include "state/CGameTime.h"
#include "state/Cutscene_GameStateData.h"
#include "state/EJB_GameStateData.h"
#include "state/Journal_GameStateData.h"
#include "state/MTF_GameStateData.h"
#include "state/Map_GameStateData.h"
#include "state/Search_GameStateData.h"
#include "state/UTF_GameStateData.h"

CDKGameStateData::CDKGameStateData(TheScript* owner, const std::string& path)
    : script(owner),
      savePath(path),
      donationsPool(new CGameDonations()),
      timePool(new CGameTime()),
      hintsPool(new CGameHints()),
      storyline("cfg/storyline.cfg", false, false, false, false, false)
{
    SetName("CDKGameStateData");
}

CDKGameStateData::~CDKGameStateData() = default;

void CDKGameStateData::CreateScreensStateData()
{
    searchState.reset(new Search_GameStateData());
    mapState.reset(new Map_GameStateData());
    journalState.reset(new Journal_GameStateData());
    cutsceneState.reset(new Cutscene_GameStateData());
    utfState.reset(new UTF_GameStateData());
    match3State.reset(new MTF_GameStateData());
    zovorBoardState.reset(new EJB_GameStateData());
    Level = 0;
    LevelState = 0;
}

void CDKGameStateData::DeleteScreensStateData()
{
    searchState.reset();
    mapState.reset();
    journalState.reset();
    cutsceneState.reset();
    utfState.reset();
    match3State.reset();
    zovorBoardState.reset();
    foundPets.clear();
}

int CDKGameStateData::GetCluesCount()
{
    if (!mapState)
        return 0;
    int clues = 0;
    for (const LocationSetId& record : mapState->locationSets) {
        auto cached =
            script->searchScreenCache.find(TheScript::SearchKey(record.location, record.set, restartFlag));
        if (cached != script->searchScreenCache.end() && cached->second)
            clues += cached->second->GetCluesCount();
    }
    return clues;
}

bool CDKGameStateData::CheckLevelRequirements()
{
    if (script->mapDebugging)
        return false;
    return GetCluesCount() <= 0;
}

void CDKGameStateData::AddFoundPet(const std::string& id)
{
    foundPets.push_back(id);
}

void CDKGameStateData::GoNextStoryStep()
{
    if (!mapState)
        CreateScreensStateData();
    switch (LevelState) {
    case 0:
        LoadLevel(1, false);
        LevelState = 1;
        script->SwitchToMapScreen(true);
        break;
    case 1:
        if (!CheckLevelRequirements()) {
            script->SwitchToMapScreen(true);
            break;
        }
        script->DestroyLoadedSearchScreens();
        LevelState = 2;
        script->SwitchToZelmoraScreen("Level" + std::to_string(Level), true, false);
        break;
    case 2:
        LevelState = 3;
        script->SwitchToJournalScreen(false);
        break;
    default:
        script->SwitchToMapScreen(true);
        break;
    }
}

void CDKGameStateData::GoCurrentStoryStep()
{
    if (!mapState)
        CreateScreensStateData();
    if (LevelState == 0)
        GoNextStoryStep();
    else
        script->SwitchToMapScreen(true);
}

void CDKGameStateData::GoCurrentStoryStepSAVELOAD()
{
    GoCurrentStoryStep();
}

void CDKGameStateData::LoadLevel(int level, bool restart)
{
    if (!mapState)
        CreateScreensStateData();
    Level = level;
    restartFlag = restart;
    script->newLevelLoaded = true;
    script->journalOpened = false;
    mapState->Clear();
    script->DestroyLoadedSearchScreens();
    CMapScreen* map = script->mapScreen;
    if (!map)
        return;
    // Until the storyline file arrives, a level offers the first set of every
    // location on the map; the last button's location waits for its puzzle.
    map->LockAllSearchLocations();
    for (size_t i = 0; i < map->buttons.size(); ++i) {
        for (const CMapLocationButton::LocationDesc& location : map->buttons[i]->locations) {
            LocationSetId record;
            record.location = location.name;
            record.set = 1;
            record.locked = i + 1 == map->buttons.size() && i > 0;
            record.zovorBoardName = record.locked ? location.name + "Board" : std::string();
            if (record.locked)
                map->SetEarlyZovorBoardLevel(record.zovorBoardName);
            mapState->AddLocationSet(record);
            script->PreloadSearchLevel(record.location, record.set, restart);
            map->buttons[i]->inCurrentLevel = true;
        }
    }
}

void CDKGameStateData::RestartLevel()
{
    script->SwitchToMapScreen(true);
}

void CDKGameStateData::SaveState(const std::string& path)
{
    savePath = path;
}

void CDKGameStateData::SaveState()
{
    SaveState(savePath);
}

void CDKGameStateData::LoadState(const std::string& path)
{
    savePath = path;
    DeleteScreensStateData();
    CreateScreensStateData();
}

void CDKGameStateData::LoadState()
{
    LoadState(savePath);
}
