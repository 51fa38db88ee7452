// CDKGameStateData: the storyline. The position is (Level, LevelState):
// level 0 is the intro, 1 to LevelsCount the levels of cfg/storyline.cfg;
// within a level 0 start, 1 searching, 2 mini-game due, 3 done. Each step
// moves the position on and requests the step's screen through the
// controller; several requests in one step end on the last one.
#include <vector>

#include "controller/TheScript.h"
#include "foundation/ConfigFile.h"
#include "foundation/MultiType.h"
#include "hud/CCommonGameTimer.h"
#include "media/ImageResources.h"
#include "screens/map/CMapLocationButton.h"
#include "screens/map/CMapScreen.h"
#include "shell/AppScript.h"
#include "state/CDKGameStateData.h"
#include "state/CGameTime.h"
#include "state/EJB_GameStateData.h"
#include "state/Journal_GameStateData.h"
#include "state/MTF_GameStateData.h"
#include "state/Map_GameStateData.h"
#include "state/Search_GameStateData.h"
#include "state/SweepsRecord.h"

namespace {
const char* const kContestFile = "cfg/contest.cfg";
const char* const kIntroImages = "cutscenescreen";
const int kRelaxedVariant = 2;
} // namespace

void CDKGameStateData::GoNextStoryStep()
{
    const int level = Level;
    const int state = LevelState;
    if (level < 0) {
        Level = 0;
        LevelState = 1;
        // The story's end leaves as the main-menu question's Yes does: the
        // state lock, the leaving flag, the un-fade and the menu's music
        // come with it, so no state asked for in the same frame wins.
        script->DialogButtonClicked(TheScript::kMainMenuQuestion, 1, 1);
        SaveState(savePath);
        return;
    }
    if (level == 0 && state == 1) {
        LevelState = 3;
        script->CONTEST_Setup();
        if (SweepsRecord::IntroSeen(script->GetPlayerName())) {
            GoNextStoryStep();
            return;
        }
        script->SwitchToCutsceneScreen(true);
        script->_marketingDone = false;
        ConfigFile contest(kContestFile, false, false, false, false, false);
        if (MultiType::ToInt(double(contest.Value("contest", "enabled", 0.0))) == 0)
            script->_marketingDone = true;
        return;
    }
    switch (state) {
    case 0:
        LevelState = 1;
        if (CheckLevelRequirements()) {
            GoNextStoryStep();
            return;
        }
        script->CONTEST_Setup();
        BeenToJournal = false;
        script->SwitchToMapScreen(true);
        BeenToJournal = true;
        script->journalOpened = true;
        script->SwitchToJournalScreen(true);
        return;
    case 1:
        if (CheckLevelRequirements()) {
            LevelState = 2;
            script->DestroyLoadedSearchScreens();
            GoNextStoryStep();
            return;
        }
        script->SwitchToMapScreen(true);
        return;
    case 2: {
        LevelState = 3;
        if (level == 0) {
            // The intro has no mini-game: a replay that lands here (the step
            // before the intro's end) goes on to level 1.
            GoNextStoryStep();
            return;
        }
        const std::string miniGame = storyline.MiniGame(level);
        if (match3State)
            match3State->ClearZovorGrid();
        if (zovorBoardState)
            zovorBoardState->ClearZovorGrid();
        script->SwitchToZelmoraScreen(miniGame, true, false);
        return;
    }
    case 3:
        Level = level + 1;
        LevelState = 0;
        if (storyline.LevelsCount() < level + 1) {
            script->DestroyLoadedSearchScreens();
            if (script->mapScreen)
                script->mapScreen->LockAllSearchLocations();
            Level = -1;
        } else {
            LoadLevel(level + 1, false);
        }
        GoNextStoryStep();
        return;
    default:
        return;
    }
}

void CDKGameStateData::GoCurrentStoryStep()
{
    if (!script->forcedSearchLocation.empty()) {
        script->DestroyLoadedSearchScreens();
        script->SwitchToSearchScreen(script->forcedSearchLocation, script->forcedSearchSet, false, false);
        return;
    }
    // Before the story (level 0) no level's location sets are on: a save
    // left at the end of the story still lists the last level's, whose
    // clues would otherwise open that level's map again at level 0.
    if (Level == 0 && mapState && !mapState->locationSets.empty()) {
        mapState->Clear();
        script->DestroyLoadedSearchScreens();
    }
    if (Level >= 0) {
        --LevelState;
        if (LevelState < 0) {
            --Level;
            LevelState = 3;
        }
    }
    GoNextStoryStep();
}

std::string CDKGameStateData::LoadLevel(int level, bool restart)
{
    if (!mapState)
        CreateScreensStateData();
    ImageResources::Purge(kIntroImages);
    if (searchState)
        searchState->ClearScreens();
    restartFlag = restart;
    script->newLevelLoaded = true;

    // The clock: 240 s per preparation level plus MinTime; the relaxed
    // variant counts MinTime double.
    const int minTime = storyline.MinTime(level);
    const bool relaxed = script->GetGameVariant() == kRelaxedVariant;
    const int baseMs = relaxed ? (script->preparationLevel * 120 + minTime) * 2000
                               : (script->preparationLevel * 240 + minTime) * 1000;
    timePool->SetBaseTime(baseMs);
    for (int i = 0; i < timePool->NumTimers(); ++i) {
        if (CCommonGameTimer* clock = dynamic_cast<CCommonGameTimer*>(timePool->GetTimer(i))) {
            clock->elapsedMs = 0;
            clock->currentText.clear();
            clock->nextText.clear();
            clock->previousText.clear();
        }
    }

    if (script->numSpecials < script->journalStudyLevel)
        script->numSpecials = script->journalStudyLevel;

    mapState->Clear();
    script->DestroyLoadedSearchScreens();
    CMapScreen* map = script->mapScreen;
    if (map) {
        map->LockAllSearchLocations();
        for (CMapLocationButton* button : map->buttons)
            button->inCurrentLevel = false;
    }

    for (const StorylineConfigFile::LocationEntry& entry : storyline.LocationEntries(level)) {
        LocationSetId record;
        record.location = entry.location;
        record.set = entry.set;
        record.locked = entry.locked;
        record.zovorBoardName = entry.board;
        if (record.locked && map) {
            map->SetEarlyZovorBoardLevel(record.zovorBoardName);
            for (CMapLocationButton* button : map->buttons)
                if (button->HasLocation(record.location))
                    map->SetLockedLevel(button->GetX(), button->GetY(), button->GetW(), button->GetH(),
                                        button->page);
        }
        if (!map || map->FindLocationButtonIndex(record.location) < 0 ||
            !map->IsLocked(record.location, record.set))
            continue;
        script->PreloadSearchLevel(record.location, record.set, restart);
        mapState->AddLocationSet(record);
        for (CMapLocationButton* button : map->buttons)
            if (button->HasLocation(record.location))
                button->inCurrentLevel = true;
    }

    if (!restart && journalState)
        for (const std::string& id : storyline.JournalRecords(level))
            journalState->AddRecord(id);

    BeenToJournal = false;
    script->journalOpened = false;
    return restart ? std::string() : storyline.IntroCutscene(level);
}

void CDKGameStateData::RestartLevel()
{
    script->score -= script->levelScore;
    script->numJewels -= script->levelNumJewels;
    script->levelNumJewels = 0;
    script->levelScore = 0;
    script->UpdateScoreText();
    script->UpdateZovorTextPos();
    script->numSpecials = script->journalStudyLevel;
    script->numCoins = 0;
    script->RefreshCoins();
    script->RefreshHintCoins(script->numSpecials);
    LoadLevel(Level, true);
    script->SwitchToMapScreen(true);
}
