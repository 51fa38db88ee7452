// CDKGameStateData: the storyline. The position is (Level, LevelState):
// level 0 is the intro, 1 to LevelsCount the levels of cfg/storyline.cfg;
// within a level 0 start, 1 searching, 2 mini-game due, 3 done. Each step
// moves the position on and requests the step's screen through the
// controller; several requests in one step end on the last one.
#include <vector>

#include "foundation/ConfigFile.h"
#include "foundation/MultiType.h"
#include "media/ImageResources.h"
#include "state/CDKGameStateData.h"
#include "state/CGamePoolAgent.h"
#include "state/CGameTime.h"
#include "state/EJB_GameStateData.h"
#include "state/GameStateHost.h"
#include "state/Journal_GameStateData.h"
#include "state/MTF_GameStateData.h"
#include "state/Map_GameStateData.h"
#include "state/Search_GameStateData.h"
#include "state/SweepsRecord.h"
#include "state/ToolTipFlags.h"

namespace {
const char* const kContestFile = "cfg/contest.cfg";
const char* const kIntroImages = "cutscenescreen";
const int kRelaxedVariant = 2;
} // namespace

bool CDKGameStateData::AtLastLevelsEnd() const
{
    return Level >= 1 && Level == storyline.LevelsCount() && LevelState == 3;
}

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
        host->LeaveAtStoryEnd();
        SaveState(savePath);
        return;
    }
    if (level == 0 && state == 1) {
        LevelState = 3;
        if (SweepsRecord::IntroSeen(host->GetPlayerName())) {
            GoNextStoryStep();
            return;
        }
        host->SwitchToCutsceneScreen(true);
        ConfigFile contest(kContestFile);
        host->ToolTips().marketingDone =
            MultiType::ToInt(double(contest.Value("contest", "enabled", 0.0))) == 0;
        return;
    }
    switch (state) {
    case 0:
        LevelState = 1;
        if (CheckLevelRequirements()) {
            GoNextStoryStep();
            return;
        }
        BeenToJournal = false;
        host->SwitchToMapScreen(true);
        BeenToJournal = true;
        host->ShowJournalScreen();
        return;
    case 1:
        if (CheckLevelRequirements()) {
            LevelState = 2;
            host->DestroyLoadedSearchScreens();
            GoNextStoryStep();
            return;
        }
        host->SwitchToMapScreen(true);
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
        host->SwitchToZelmoraScreen(miniGame, true, false);
        return;
    }
    case 3:
        Level = level + 1;
        LevelState = 0;
        if (storyline.LevelsCount() < level + 1) {
            host->DestroyLoadedSearchScreens();
            host->LockAllMapLocations();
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
    if (host->ShowForcedSearch())
        return;
    // Before the story (level 0) no level's location sets are on: a save
    // left at the end of the story still lists the last level's, whose
    // clues would otherwise open that level's map again at level 0.
    if (Level == 0 && mapState && !mapState->locationSets.empty()) {
        mapState->Clear();
        host->DestroyLoadedSearchScreens();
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
    host->SetLevelUnderWay(true);

    // The clock: 240 s per preparation level plus MinTime; the relaxed
    // variant counts MinTime double.
    PlayerCounters counters = host->Counters();
    const bool relaxed = host->GetSavedSettings().gameVariant == kRelaxedVariant;
    levelClockMs = LevelClockMs(storyline.MinTime(level), counters.preparationLevel, relaxed);
    timePool->SetBaseTime(levelClockMs);
    clockAsLeft = false;
    for (int i = 0; i < timePool->NumTimers(); ++i)
        if (CGamePoolAgent* clock = timePool->GetTimer(i))
            clock->StartLevelCount();

    if (counters.numSpecials < counters.journalStudyLevel) {
        counters.numSpecials = counters.journalStudyLevel;
        host->Counters() = counters;
    }

    mapState->Clear();
    host->DestroyLoadedSearchScreens();
    host->PrepareMapForLevel();

    for (const StorylineConfigFile::LocationEntry& entry : storyline.LocationEntries(level)) {
        LocationSetId record;
        record.location = entry.location;
        record.set = entry.set;
        record.locked = entry.locked;
        record.zovorBoardName = entry.board;
        if (host->OpenLevelLocation(record, restart))
            mapState->AddLocationSet(record);
    }

    if (!restart && journalState)
        for (const std::string& id : storyline.JournalRecords(level))
            journalState->AddRecord(id);

    BeenToJournal = false;
    host->SetJournalOpened(false);
    return restart ? std::string() : storyline.IntroCutscene(level);
}

void CDKGameStateData::RestartLevel()
{
    host->TakeBackLevelGains();
    LoadLevel(Level, true);
    host->SwitchToMapScreen(true);
}
