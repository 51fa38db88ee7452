// CDKGameStateData: the player save file and the resume from it. The file is
// written whole at its save points ([Main], [Journal], [FoundPets],
// [SearchLocations] here, the board and search holders' sections by the
// holders) and read on every entry into a game. It is a user file: read raw,
// rewritten crash-safely; a failed write keeps the old file and logs. Counts
// read from it are bounded by the entries the file holds, and the coin count
// by the three coin places.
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

int Number(const ConfigFile& file, const std::string& section, const std::string& key, int def)
{
    return MultiType::ToInt(double(file.Value(section, key, static_cast<double>(def))));
}

std::string Text(const ConfigFile& file, const std::string& section, const std::string& key)
{
    return std::string(file.Value(section, key, ""));
}

// A count of numbered entries, bounded by what the file can hold.
int Count(const ConfigFile& file, const std::string& section)
{
    const int count = Number(file, section, "Count", 0);
    const int most = static_cast<int>(file.Entries().size());
    return std::max(0, std::min(count, most));
}

const char* YesNo(bool on)
{
    return on ? "Yes" : "No";
}

std::string Numbered(const char* prefix, int n, const char* suffix = "")
{
    return prefix + std::to_string(n) + suffix;
}

int ClampCoins(int coins)
{
    return std::max(0, std::min(coins, kMaxCoins));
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

    hintsPool->SetBaseHintsCount(std::max(0, Number(file, kMain, "Hints", 0)));
    donationsPool->SetBaseDonations(std::max(0, Number(file, kMain, "Donations", 0)));
    Level = Number(file, kMain, "Level", 0);
    LevelState = Number(file, kMain, "LevelState", 1);

    const int minTime = StoryNumber(LevelSection(Level), "MinTime");
    timePool->SetBaseTime(heldVariant == kRelaxedVariant ? (heldPreparation * 120 + minTime) * 2000
                                                         : (heldPreparation * 240 + minTime) * 1000);
    if (CCommonGameTimer* clock = FirstClock(timePool.get())) {
        clock->secondsTicked = Number(file, kMain, "Time", 0);
        clock->elapsedMs = Number(file, kMain, "ElapsedTime", kDefaultElapsedMs);
    }
    BeenToJournal = Text(file, kJournal, "BeenToJournal") == "Yes";

    const std::string tips = Text(file, kMain, "ToolTipsOn");
    if (tips == "Yes" || tips == "No")
        s->SetToolTipsOn(tips == "Yes");
    const std::string full = Text(file, kMain, "FullScreen");
    if (full == "Yes" || full == "No")
        s->SetFullScreen(full == "Yes");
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

    s->levelSuccessfulClicks = Number(file, kMain, "levelSuccessfulClicks", 0);
    s->levelClicks = Number(file, kMain, "levelClicks", 0);
    s->levelScore = Number(file, kMain, "levelScore", 0);
    s->score = Number(file, kMain, "score", 0);
    s->lastLevelScore = Number(file, kMain, "lastLevelScore", 0);
    s->numJewels = Number(file, kMain, "numJewels", 0);
    s->levelNumJewels = Number(file, kMain, "levelNumJewels", 0);
    s->intuitionLevel = std::max(kMinIntuition, Number(file, kMain, "intuitionLevel", 0));
    s->numSpecials = Number(file, kMain, "numSpecials", 0);
    s->numCoins = ClampCoins(Number(file, kMain, "numCoins", 0));
    s->journalStudyLevel = std::max(kMinJournalStudy, Number(file, kMain, "journalStudyLevel", 0));
    s->preparationLevel = Number(file, kMain, "preparationLevel", 0);
    s->zovorSenseLevel = Number(file, kMain, "zovorSenseLevel", 0);
    s->zovorBoardLevel = Number(file, kMain, "zovorBoardLevel", 0);

    const std::string marketing = Text(file, kMain, "_marketingDone");
    if (marketing == "True" || marketing == "False")
        s->_marketingDone = marketing == "True";
    {
        ConfigFile contest(kContestFile, false, false, false, false, false);
        if (Number(contest, "contest", "enabled", 0) == 0)
            s->_marketingDone = true;
    }
    s->intuitionMax = 10;
    s->journalStudyMax = 10;
    s->preparationMax = 5;
    s->zovorSenseMax = 1;
    s->zovorBoardMax = 5;
    for (int n = 1; n <= TheScript::kToolTipCount; ++n) {
        s->toolTipDone[n - 1] = Text(file, kMain, Numbered("_toolTip", n, "Done")) == "Yes";
        s->toolTipCompleted[n - 1] = Text(file, kMain, Numbered("_toolTip", n, "Completed")) == "Yes";
    }

    Score = Number(file, kMain, "Score", 0);
    NumSpecials = Number(file, kMain, "NumSpecials", 0);
    NumCoins = ClampCoins(Number(file, kMain, "NumCoins", 0));
    NumJewels = s->numJewels;
    s->score = Score;
    s->numSpecials = NumSpecials;
    s->numCoins = NumCoins;
    CurrentScreen = Number(file, kMain, "CurrentScreen", 0);
    s->CurrentScreen = CurrentScreen;

    const int pets = Count(file, kFoundPets);
    for (int i = 0; i < pets; ++i)
        AddFoundPet(Text(file, kFoundPets, Numbered("Pet", i)));
    s->UpdateVehicle();

    s->DestroyLoadedSearchScreens();
    CMapScreen* map = s->mapScreen;
    if (map)
        map->LockAllSearchLocations();
    const int sets = Count(file, kSearchLocations);
    for (int i = 0; i < sets; ++i) {
        std::vector<std::string> pieces;
        StringUtils::SplitString(Text(file, kSearchLocations, Numbered("Loc", i)), ",", pieces, false);
        if (static_cast<int>(pieces.size()) != kLocationPieces)
            continue;
        LocationSetId record;
        record.location = pieces[0];
        record.set = static_cast<int>(std::strtol(pieces[1].c_str(), nullptr, 10));
        record.locked = pieces[2] == "Locked";
        record.zovorBoardName = pieces[3];
        record.open = pieces[4] == "Yes";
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

    const int saved = Number(*file, kMain, "CurrentScreen", 0);
    Level = Number(*file, kMain, "Level", 0);
    script->score = Number(*file, kMain, "Score", 0);
    script->numJewels = Number(*file, kMain, "numJewels", 0);
    script->levelNumJewels = Number(*file, kMain, "levelNumJewels", 0);
    script->numSpecials = Number(*file, kMain, "NumSpecials", 0);
    script->numCoins = ClampCoins(Number(*file, kMain, "NumCoins", 0));
    const int records = Count(*file, kJournal);
    for (int i = 0; i < records; ++i)
        journalState->AddRecord(Text(*file, kJournal, Numbered("Record", i)));

    bool opened = false;
    switch (saved) {
    case TheScript::SCREEN_JOURNAL:
    case TheScript::SCREEN_MAP:
    case TheScript::SCREEN_SEARCH:
    case TheScript::SCREEN_ZOVOR_BOARD: {
        if (saved == TheScript::SCREEN_SEARCH)
            script->DestroyLoadedSearchScreens();
        LoadSearchScreens(file);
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
        script->SwitchToZelmoraScreen(std::string(storyline.Value(LevelSection(Level), "MiniGame", "")),
                                      false, true);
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
