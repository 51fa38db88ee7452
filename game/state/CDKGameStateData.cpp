/*
 * Creates and drops the holders in which the screens keep their state, sums the clues still to be
 * found in the level and keeps the list of found pets. The pools and the storyline exist from
 * construction on, whereas the holders are null until CreateScreensStateData runs and again after
 * DeleteScreensStateData. A clue sum of zero is what marks the level's searches as done.
 */
#include "state/CDKGameStateData.h"

#include "state/CGameDonations.h"
#include "state/CGameHints.h"
#include "state/CGameTime.h"
#include "state/Cutscene_GameStateData.h"
#include "state/EJB_GameStateData.h"
#include "state/GameStateHost.h"
#include "state/Journal_GameStateData.h"
#include "state/MTF_GameStateData.h"
#include "state/Map_GameStateData.h"
#include "state/Search_GameStateData.h"
#include "state/UTF_GameStateData.h"

CDKGameStateData::CDKGameStateData(GameStateHost* owner, const std::string& path)
    : host(owner),
      savePath(path),
      donationsPool(new CGameDonations()),
      timePool(new CGameTime()),
      hintsPool(new CGameHints()),
      storyline(StorylineConfigFile::kPath)
{
    SetName("CDKGameStateData");
    storyline.Validate();
}

CDKGameStateData::~CDKGameStateData()
{
    // The pools are still alive here, as members are destroyed only after this body.
    DeleteScreensStateData();
}

void CDKGameStateData::CreateScreensStateData()
{
    // Found pets and pool bases stay untouched here, so LoadState runs DeleteScreensStateData
    // first to clear them.
    restartFlag = false;
    Level = 0;
    LevelState = 0;
    searchState.reset(new Search_GameStateData());
    mapState.reset(new Map_GameStateData());
    journalState.reset(new Journal_GameStateData());
    cutsceneState.reset(new Cutscene_GameStateData());
    utfState.reset(new UTF_GameStateData());
    match3State.reset(new MTF_GameStateData());
    zovorBoardState.reset(new EJB_GameStateData());
}

void CDKGameStateData::DeleteScreensStateData()
{
    Level = 0;
    LevelState = 0;
    foundPets.clear();
    if (hintsPool)
        hintsPool->SetBaseHintsCount(0);
    if (timePool)
        timePool->SetBaseTime(0);
    if (donationsPool)
        donationsPool->SetBaseDonations(0);
    searchState.reset();
    mapState.reset();
    journalState.reset();
    cutsceneState.reset();
    utfState.reset();
    match3State.reset();
    zovorBoardState.reset();
}

int CDKGameStateData::GetCluesCount()
{
    // No map holder gives 0, which CheckLevelRequirements takes for a finished level.
    if (!mapState)
        return 0;
    int clues = 0;
    for (const LocationSetId& record : mapState->locationSets)
        clues += host->SearchCluesLeft(record.location, record.set, restartFlag);
    return clues;
}

bool CDKGameStateData::CheckLevelRequirements()
{
    if (host->MapDebugging())
        return false;
    return GetCluesCount() <= 0;
}

int CDKGameStateData::FindFoundPetIndex(const std::string& id) const
{
    for (size_t i = 0; i < foundPets.size(); ++i)
        if (foundPets[i] == id)
            return static_cast<int>(i);
    return -1;
}

void CDKGameStateData::AddFoundPet(const std::string& id)
{
    if (id.empty() || FindFoundPetIndex(id) >= 0)
        return;
    foundPets.push_back(id);
}

void CDKGameStateData::RemoveFoundPet(const std::string& id)
{
    const int index = FindFoundPetIndex(id);
    // Erasing moves later pets down: with three pets, removing index 0 turns index 2 into 1, so an
    // index kept from before goes stale.
    if (index >= 0)
        foundPets.erase(foundPets.begin() + index);
}
