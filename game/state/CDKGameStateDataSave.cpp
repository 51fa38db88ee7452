// CDKGameStateData: the player save file and the resume from it. The file is
// written whole at its save points ([Main], [Journal], [FoundPets],
// [SearchLocations] here, the board and search holders' sections by the
// holders) and read on every entry into a game. It is a user file: read raw,
// rewritten crash-safely; a failed write keeps the old file and logs. Every
// value read from it is kept to what the game can use, with a log line for
// each that was not: the level to the storyline's levels, the level state
// and the screen id to those the story knows, the skills to their maxima,
// the counters and the clock to sizes no sum overflows, counts to the
// entries their sections hold, location sets and saved searches to those the
// map offers. No loop takes its bound from the file unchecked.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "controller/TheGame.h"
#include "controller/TheScript.h"
#include "foundation/ConfigFile.h"
#include "foundation/ConfigFileGame.h"
#include "foundation/MultiType.h"
#include "foundation/StringUtils.h"
#include "hud/CCommonGameTimer.h"
#include "hud/CLeftPanel.h"
#include "scene/AnimationManager.h"
#include "scene/Cast.h"
#include "screens/map/CMapLocationButton.h"
#include "screens/map/CMapScreen.h"
#include "screens/search/CSearchScreen.h"
#include "sprites/CastMemberButton.h"
#include "state/CDKGameStateData.h"
#include "state/CGameDonations.h"
#include "state/CGameHints.h"
#include "state/CGameTime.h"
#include "state/EJB_GameStateData.h"
#include "state/Journal_GameStateData.h"
#include "state/MTF_GameStateData.h"
#include "state/Map_GameStateData.h"
#include "state/Search_GameStateData.h"
#include "state/StateValues.h"

namespace {

const char* const kMain = "Main";
const char* const kJournal = "Journal";
const char* const kFoundPets = "FoundPets";
const char* const kSearchLocations = "SearchLocations";
const char* const kMissingPets = "MissingPets";
const char* const kContestFile = "cfg/contest.cfg";
const int kRelaxedVariant = 2;
const int kNormalVariant = 1;
const int kLocationPieces = 5;
const int kMaxCoins = 3;
const int kDefaultElapsedMs = 300000;
const int kMinIntuition = 2;
const int kMinJournalStudy = 1;

// The save file as a user file: raw values, no [sounds], quiet when absent.
ConfigFile* OpenSave(const std::string& path)
{
    return new ConfigFile(path, false, false, false, true, false, true);
}

// Counters (score, jewels, clicks, pool bases, the clock's seconds) stay far
// below the int range, so that the game's own additions never overflow them.
const int kMaxCounter = 1000000000;
// The clock's elapsed time: a day, far more than any level's clock.
const int kMaxElapsedMs = 86400000;
const int kMaxIntuition = 10;
const int kMaxJournalStudy = 10;
const int kMaxPreparation = 5;
const int kMaxZovorSense = 1;
const int kMaxZovorBoard = 5;
const int kLastLevelState = 3;
const int kSearchingState = 1;

int Number(const ConfigFile& file, const std::string& section, const std::string& key, int def)
{
    return StateValues::NumberOr(file, section, key, def);
}

// A counter: from 0 to kMaxCounter.
int Counter(const ConfigFile& file, const std::string& section, const std::string& key)
{
    return StateValues::Bounded(file, section, key, 0, 0, kMaxCounter);
}

std::string Text(const ConfigFile& file, const std::string& section, const std::string& key)
{
    return std::string(file.Value(section, key, ""));
}

// A count of numbered entries, bounded by what its section holds.
int Count(const ConfigFile& file, const std::string& section)
{
    return StateValues::RecordCount(file, section, "Count");
}

bool KnownScreen(int screen)
{
    switch (screen) {
    case TheScript::SCREEN_NONE:
    case TheScript::SCREEN_JOURNAL:
    case TheScript::SCREEN_MAP:
    case TheScript::SCREEN_SEARCH:
    case TheScript::SCREEN_CUTSCENE:
    case TheScript::SCREEN_ZOVOR_BOARD:
    case TheScript::SCREEN_MATCH3:
        return true;
    default:
        return false;
    }
}

// Whether the map offers the location set (its location on a button, the
// set among that location's sets); without a map nothing can be checked.
bool MapOffers(CMapScreen* map, const std::string& location, int set)
{
    if (!map)
        return true;
    const int index = map->FindLocationButtonIndex(location);
    if (index < 0)
        return false;
    const CMapLocationButton* button = map->buttons[size_t(index)];
    return set >= 1 && set <= button->GetLocationSetsCount(button->FindLocationIndex(location));
}

const char* YesNo(bool on)
{
    return on ? "Yes" : "No";
}

std::string Numbered(const char* prefix, int n, const char* suffix = "")
{
    return prefix + std::to_string(n) + suffix;
}

CCommonGameTimer* FirstClock(CGameTime* pool)
{
    if (!pool || pool->NumTimers() < 1)
        return nullptr;
    return dynamic_cast<CCommonGameTimer*>(pool->GetTimer(0));
}

} // namespace

bool CDKGameStateData::SaveState()
{
    return SaveState(savePath);
}

bool CDKGameStateData::SaveState(const std::string& path)
{
    if (script->mapDebugging)
        return false;
    if (path.empty()) {
        DebugVar2(0, "SaveState: no save file for this player");
        return false;
    }
    ConfigFile* file = OpenSave(path);
    for (const char* section : {kMain, kMissingPets, kFoundPets, kSearchLocations, kJournal})
        file->DeleteSection(section);

    TheScript* s = script;
    file->Write(kMain, "ToolTipsOn", YesNo(s->ToolTipsOn()));
    Cast* scene = s->GetCast();
    AnimationManager* manager = scene ? scene->GetAnimationManager() : nullptr;
    file->Write(kMain, "FullScreen", YesNo(manager && manager->IsFullScreen()));
    ConfigFileGame* settings = s->game ? s->game->GetGameConfig() : nullptr;
    file->Write(kMain, "MusicVol", settings ? settings->GetMusicVolume() : 0);
    file->Write(kMain, "SoundVol", settings ? settings->GetSoundsVolume() : 0);
    file->Write(kMain, "Donations", donationsPool->GetBaseDonations());
    file->Write(kMain, "Time", timePool->GetTotalGameTime());
    if (timePool->NumTimers() > 0 && timePool->GetTimer(0))
        file->Write(kMain, "ElapsedTime", timePool->GetTimer(0)->GetElapsedMs());
    file->Write(kMain, "Hints", hintsPool->GetBaseHintsCount());
    file->Write(kMain, "Level", Level);
    file->Write(kMain, "LevelState", Level == 0 ? 1 : LevelState);
    file->Write(kMain, "RelaxedMode", YesNo(s->GetGameVariant() == kRelaxedVariant));
    file->Write(kMain, "skippedMiniGame", YesNo(s->skippedMiniGame));
    file->Write(kMain, "levelSuccessfulClicks", s->levelSuccessfulClicks);
    file->Write(kMain, "levelClicks", s->levelClicks);
    file->Write(kMain, "levelScore", s->levelScore);
    file->Write(kMain, "score", s->score);
    file->Write(kMain, "lastLevelScore", s->lastLevelScore);
    file->Write(kMain, "numJewels", s->numJewels);
    file->Write(kMain, "levelNumJewels", s->levelNumJewels);
    file->Write(kMain, "intuitionLevel", s->intuitionLevel);
    file->Write(kMain, "intuitionMax", s->intuitionMax);
    file->Write(kMain, "numSpecials", s->numSpecials);
    file->Write(kMain, "numCoins", s->numCoins);
    file->Write(kMain, "journalStudyLevel", s->journalStudyLevel);
    file->Write(kMain, "journalStudyMax", s->journalStudyMax);
    file->Write(kMain, "preparationLevel", s->preparationLevel);
    file->Write(kMain, "preparationMax", s->preparationMax);
    file->Write(kMain, "zovorSenseLevel", s->zovorSenseLevel);
    file->Write(kMain, "zovorSenseMax", s->zovorSenseMax);
    file->Write(kMain, "zovorBoardLevel", s->zovorBoardLevel);
    file->Write(kMain, "zovorBoardMax", s->zovorBoardMax);
    file->Write(kMain, "_marketingDone", s->_marketingDone ? "True" : "False");
    for (int n = 1; n <= TheScript::kToolTipCount; ++n) {
        file->Write(kMain, Numbered("_toolTip", n, "Done"), YesNo(s->toolTipDone[n - 1]));
        file->Write(kMain, Numbered("_toolTip", n, "Completed"), YesNo(s->toolTipCompleted[n - 1]));
    }
    Score = s->score;
    NumJewels = s->numJewels;
    NumSpecials = s->numSpecials;
    NumCoins = s->numCoins;
    file->Write(kMain, "Score", Score);
    file->Write(kMain, "NumSpecials", NumSpecials);
    file->Write(kMain, "NumCoins", NumCoins);
    CurrentScreen = s->CurrentScreen;
    file->Write(kMain, "CurrentScreen", CurrentScreen);
    file->Write(kJournal, "BeenToJournal", YesNo(BeenToJournal));

    if (Level != 0) {
        file->Write(kFoundPets, "Count", static_cast<int>(foundPets.size()));
        for (size_t i = 0; i < foundPets.size(); ++i)
            file->Write(kFoundPets, Numbered("Pet", static_cast<int>(i)), foundPets[i]);
    } else {
        file->Write(kFoundPets, "Count", 0);
    }

    const int sets = mapState ? static_cast<int>(mapState->locationSets.size()) : 0;
    file->Write(kSearchLocations, "Count", sets);
    for (int i = 0; i < sets; ++i) {
        const LocationSetId& record = mapState->locationSets[static_cast<size_t>(i)];
        file->Write(kSearchLocations, Numbered("Loc", i),
                    record.location + "," + std::to_string(record.set) + "," +
                        (record.locked ? "Locked" : "Open") + "," + record.zovorBoardName + "," +
                        YesNo(record.open));
    }

    const int records = journalState ? static_cast<int>(journalState->records.size()) : 0;
    file->Write(kJournal, "Count", records);
    for (int i = 0; i < records; ++i)
        file->Write(kJournal, Numbered("Record", i), journalState->records[static_cast<size_t>(i)].id);

    if (match3State)
        match3State->WriteToConfig(file);
    if (zovorBoardState)
        zovorBoardState->WriteToConfig(file);
    if (searchState)
        searchState->WriteToConfig(file);

    const bool written = file->Flush();
    if (!written)
        DebugVar2(-1, "SaveState: the save file could not be written; the old one is kept");
    // A failed write stays dirty: stop the destructor from trying again.
    file->AllowFlushes(false);
    delete file;
    return written;
}

void CDKGameStateData::LoadState()
{
    LoadState(savePath);
}

void CDKGameStateData::LoadState(const std::string& path)
{
    restartFlag = false;
    savePath = path;
    // The clock base below takes the preparation level and variant held now.
    const int heldPreparation = script->preparationLevel;
    const int heldVariant = script->GetGameVariant();
    DeleteScreensStateData();
    CreateScreensStateData();
    ConfigFile* opened = OpenSave(path);
    const ConfigFile& file = *opened;
    TheScript* s = script;

    hintsPool->SetBaseHintsCount(Counter(file, kMain, "Hints"));
    donationsPool->SetBaseDonations(Counter(file, kMain, "Donations"));
    // The position in the story: a level the storyline has, a level state
    // the story knows; level 0 (the intro) is only ever saved as state 1.
    Level = StateValues::Bounded(file, kMain, "Level", 0, 0, storyline.LevelsCount());
    LevelState = StateValues::Bounded(file, kMain, "LevelState", kSearchingState, 0, kLastLevelState);
    if (Level == 0 && LevelState != kSearchingState) {
        StateValues::LogRefused(file, kMain, "LevelState", std::to_string(LevelState),
                                "level 0 is the intro, saved as state 1; 1 is used");
        LevelState = kSearchingState;
    }

    const int minTime = Level >= 1 ? storyline.MinTime(Level) : 0;
    timePool->SetBaseTime(heldVariant == kRelaxedVariant ? (heldPreparation * 120 + minTime) * 2000
                                                         : (heldPreparation * 240 + minTime) * 1000);
    if (CCommonGameTimer* clock = FirstClock(timePool.get())) {
        clock->secondsTicked = Counter(file, kMain, "Time");
        clock->elapsedMs =
            StateValues::Bounded(file, kMain, "ElapsedTime", kDefaultElapsedMs, 0, kMaxElapsedMs);
    }
    BeenToJournal = Text(file, kJournal, "BeenToJournal") == "Yes";

    const std::string tips = Text(file, kMain, "ToolTipsOn");
    if (tips == "Yes" || tips == "No")
        s->SetToolTipsOn(tips == "Yes");
    const std::string full = Text(file, kMain, "FullScreen");
    if (full == "Yes" || full == "No")
        s->SetFullScreen(full == "Yes");
    // The settings clamp the volumes themselves; a negative one changes nothing.
    ConfigFileGame* settings = s->game ? s->game->GetGameConfig() : nullptr;
    const int musicVolume = Number(file, kMain, "MusicVol", -1);
    if (musicVolume >= 0 && settings)
        settings->SetMusicVolume(musicVolume, true);
    const int soundVolume = Number(file, kMain, "SoundVol", -1);
    if (soundVolume >= 0 && settings)
        settings->SetSoundsVolume(soundVolume, true);
    if (!file.Entries().empty())
        s->SetGameVariant(Text(file, kMain, "RelaxedMode") == "Yes" ? kRelaxedVariant : kNormalVariant);
    s->skippedMiniGame = Text(file, kMain, "skippedMiniGame") == "Yes";

    s->levelSuccessfulClicks = Counter(file, kMain, "levelSuccessfulClicks");
    s->levelClicks = Counter(file, kMain, "levelClicks");
    s->levelScore = Counter(file, kMain, "levelScore");
    s->score = Counter(file, kMain, "score");
    s->lastLevelScore = Counter(file, kMain, "lastLevelScore");
    s->numJewels = Counter(file, kMain, "numJewels");
    s->levelNumJewels = Counter(file, kMain, "levelNumJewels");
    // The skills: a level below the least is raised to it silently (a new
    // player's file holds none); one above the maximum is damage.
    s->intuitionLevel = StateValues::Bound(file, kMain, "intuitionLevel",
                                           std::max(kMinIntuition, Number(file, kMain, "intuitionLevel", 0)),
                                           kMinIntuition, kMaxIntuition);
    s->numSpecials = StateValues::Bounded(file, kMain, "numSpecials", 0, 0, kMaxIntuition);
    s->numCoins = StateValues::Bounded(file, kMain, "numCoins", 0, 0, kMaxCoins);
    s->journalStudyLevel =
        StateValues::Bound(file, kMain, "journalStudyLevel",
                           std::max(kMinJournalStudy, Number(file, kMain, "journalStudyLevel", 0)),
                           kMinJournalStudy, kMaxJournalStudy);
    s->preparationLevel = StateValues::Bounded(file, kMain, "preparationLevel", 0, 0, kMaxPreparation);
    s->zovorSenseLevel = StateValues::Bounded(file, kMain, "zovorSenseLevel", 0, 0, kMaxZovorSense);
    s->zovorBoardLevel = StateValues::Bounded(file, kMain, "zovorBoardLevel", 0, 0, kMaxZovorBoard);

    const std::string marketing = Text(file, kMain, "_marketingDone");
    if (marketing == "True" || marketing == "False")
        s->_marketingDone = marketing == "True";
    {
        ConfigFile contest(kContestFile, false, false, false, false, false);
        if (Number(contest, "contest", "enabled", 0) == 0)
            s->_marketingDone = true;
    }
    s->intuitionMax = kMaxIntuition;
    s->journalStudyMax = kMaxJournalStudy;
    s->preparationMax = kMaxPreparation;
    s->zovorSenseMax = kMaxZovorSense;
    s->zovorBoardMax = kMaxZovorBoard;
    for (int n = 1; n <= TheScript::kToolTipCount; ++n) {
        s->toolTipDone[n - 1] = Text(file, kMain, Numbered("_toolTip", n, "Done")) == "Yes";
        s->toolTipCompleted[n - 1] = Text(file, kMain, Numbered("_toolTip", n, "Completed")) == "Yes";
    }

    Score = Counter(file, kMain, "Score");
    NumSpecials = StateValues::Bounded(file, kMain, "NumSpecials", 0, 0, kMaxIntuition);
    NumCoins = StateValues::Bounded(file, kMain, "NumCoins", 0, 0, kMaxCoins);
    NumJewels = s->numJewels;
    s->score = Score;
    s->numSpecials = NumSpecials;
    s->numCoins = NumCoins;
    // A restart takes the level's gains back from the totals: they can
    // never be more than the totals.
    s->levelScore = StateValues::Bound(file, kMain, "levelScore", s->levelScore, 0, s->score);
    s->levelNumJewels = StateValues::Bound(file, kMain, "levelNumJewels", s->levelNumJewels, 0, s->numJewels);
    CurrentScreen = Number(file, kMain, "CurrentScreen", TheScript::SCREEN_NONE);
    if (!KnownScreen(CurrentScreen)) {
        StateValues::LogRefused(file, kMain, "CurrentScreen", std::to_string(CurrentScreen),
                                "no screen of the game; the story step follows");
        CurrentScreen = TheScript::SCREEN_NONE;
    } else if (Level == 0 && CurrentScreen != TheScript::SCREEN_NONE &&
               CurrentScreen != TheScript::SCREEN_CUTSCENE) {
        StateValues::LogRefused(file, kMain, "CurrentScreen", std::to_string(CurrentScreen),
                                "no screen of the intro (level 0); the story step follows");
        CurrentScreen = TheScript::SCREEN_NONE;
    }
    s->CurrentScreen = CurrentScreen;

    const int pets = Count(file, kFoundPets);
    for (int i = 0; i < pets; ++i)
        AddFoundPet(Text(file, kFoundPets, Numbered("Pet", i)));
    s->UpdateVehicle();

    s->DestroyLoadedSearchScreens();
    CMapScreen* map = s->mapScreen;
    // The saved location sets are checked against the map's buttons: on the
    // first entry of a run they are made here, before the controller would.
    if (map) {
        map->CreateObjects();
        map->LockAllSearchLocations();
    }
    const int sets = Count(file, kSearchLocations);
    for (int i = 0; i < sets; ++i) {
        const std::string key = Numbered("Loc", i);
        const std::string entry = Text(file, kSearchLocations, key);
        std::vector<std::string> pieces;
        StringUtils::SplitString(entry, ",", pieces, false);
        if (static_cast<int>(pieces.size()) != kLocationPieces)
            continue;
        LocationSetId record;
        record.location = pieces[0];
        record.set = StateValues::LeadingDecimal(pieces[1]);
        record.locked = pieces[2] == "Locked";
        record.zovorBoardName = pieces[3];
        record.open = pieces[4] == "Yes";
        // Only what the map offers is built: a location or set of no button
        // would build a search of files that do not exist.
        if (!MapOffers(map, record.location, record.set)) {
            StateValues::LogRefused(file, kSearchLocations, key, entry,
                                    "the map offers no such location set; it is left out");
            continue;
        }
        if (map)
            for (CMapLocationButton* button : map->buttons)
                if (button->HasLocation(record.location))
                    button->isRevealed = record.open;
        s->PreloadSearchLevel(record.location, record.set, restartFlag);
        mapState->AddLocationSet(record);
    }

    match3State->ReadFromConfig(&file);
    zovorBoardState->ReadFromConfig(&file);
    // The saved searches are appended after what the preloading recorded,
    // then handed to the cached screen of the same location and set.
    const size_t preloaded = searchState->screens.size();
    searchState->ReadFromConfig(&file);
    for (const LocationSetId& record : mapState->locationSets) {
        CSearchScreen* screen = s->FindLoadedSearchScreen(record.location, record.set, restartFlag);
        if (!screen)
            continue;
        for (size_t i = preloaded; i < searchState->screens.size(); ++i) {
            const SearchScreenData& saved = searchState->screens[i];
            if (saved.location != screen->locationName || saved.set != screen->setNumber)
                continue;
            screen->itemStates.insert(screen->itemStates.end(), saved.items.begin(), saved.items.end());
        }
    }

    const int records = Count(file, kJournal);
    for (int i = 0; i < records; ++i)
        journalState->AddRecord(Text(file, kJournal, Numbered("Record", i)));
    delete opened;
}

void CDKGameStateData::DropSearchesTheMapDoesNotOffer(const ConfigFile& file)
{
    if (!searchState)
        return;
    CMapScreen* map = script->mapScreen;
    std::vector<SearchScreenData>& screens = searchState->screens;
    for (size_t i = 0; i < screens.size();) {
        if (MapOffers(map, screens[i].location, screens[i].set)) {
            ++i;
            continue;
        }
        StateValues::LogRefused(file, Search_GameStateData::kSection, "SS" + std::to_string(i) + "Name",
                                screens[i].location + "," + std::to_string(screens[i].set),
                                "the map offers no such location set; the saved search is left out");
        screens.erase(screens.begin() + std::ptrdiff_t(i));
    }
}

void CDKGameStateData::LoadSearchScreens(ConfigFile* file)
{
    if (!searchState)
        searchState.reset(new Search_GameStateData());
    searchState->LoadFromConfig(file);
}

void CDKGameStateData::GoCurrentStoryStepSAVELOAD()
{
    DeleteScreensStateData();
    CreateScreensStateData();
    const std::string path = script->GetPlayerSaveFile();
    ConfigFile* file = OpenSave(path);
    LoadState(path);

    // What the load kept of the file: the level, the counters and the screen
    // id within their bounds (the journal records it read once already).
    const int saved = CurrentScreen;
    script->score = Score;
    script->numJewels = NumJewels;
    script->numSpecials = NumSpecials;
    script->numCoins = NumCoins;

    bool opened = false;
    switch (saved) {
    case TheScript::SCREEN_JOURNAL:
    case TheScript::SCREEN_MAP:
    case TheScript::SCREEN_SEARCH:
    case TheScript::SCREEN_ZOVOR_BOARD: {
        if (saved == TheScript::SCREEN_SEARCH)
            script->DestroyLoadedSearchScreens();
        LoadSearchScreens(file);
        DropSearchesTheMapDoesNotOffer(*file);
        for (SearchScreenData& record : searchState->screens) {
            CSearchScreen* screen =
                script->PreloadSearchLevelFromSave(record.location, record.set, searchState->replay);
            if (record.location == searchState->currentSearchScreen)
                script->searchScreen = screen;
            Search_GameStateData::DropGroupReferences(record.items);
            screen->itemStates.insert(screen->itemStates.end(), record.items.begin(), record.items.end());
        }
        if (saved == TheScript::SCREEN_SEARCH && script->searchScreen) {
            script->searchScreen->ChangeState(1);
            script->searchScreen->ActivateScreen(true);
            if (CLeftPanel* panel = script->GetLeftPanel()) {
                if (panel->shelterButton)
                    panel->shelterButton->SetEnabled(true);
                if (panel->mapButton)
                    panel->mapButton->SetEnabled(true);
            }
            opened = true;
        }
        script->RefreshHintCoins(script->numSpecials);
        for (const LocationSetId& record : mapState->locationSets)
            if (CSearchScreen* screen =
                    script->FindLoadedSearchScreen(record.location, record.set, restartFlag))
                screen->CullLoadedItems();
        if (saved == TheScript::SCREEN_JOURNAL) {
            script->SwitchToJournalScreen(true);
            opened = true;
        } else if (saved == TheScript::SCREEN_MAP) {
            script->SwitchToMapScreen(true);
            opened = true;
        } else if (saved == TheScript::SCREEN_ZOVOR_BOARD) {
            CMapScreen* map = script->mapScreen;
            if (map)
                for (const LocationSetId& record : mapState->locationSets)
                    for (CMapLocationButton* button : map->buttons)
                        if (button->HasLocation(record.location))
                            button->UnlockLocationSet(record.location, record.set - 1, record.locked);
            script->SwitchToMapScreen(true);
            if (map)
                map->resumePending = true;
            opened = true;
        }
        break;
    }
    case TheScript::SCREEN_MATCH3:
        script->SwitchToZelmoraScreen(storyline.MiniGame(Level), false, true);
        opened = true;
        break;
    default:
        break;
    }
    delete file;

    if (!opened) {
        // Nothing to reopen: the story step shows the player a screen.
        DebugVar2(0, "Resume: the saved screen opens nothing; the story step follows");
        script->CurrentScreen = TheScript::SCREEN_NONE;
        GoCurrentStoryStep();
    }
}
