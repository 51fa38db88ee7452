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

#include "foundation/ConfigFile.h"
#include "foundation/Debug.h"
#include "foundation/File.h"
#include "foundation/MultiType.h"
#include "foundation/ScrambleKeys.h"
#include "foundation/StringUtils.h"
#include "state/CDKGameStateData.h"
#include "state/CGameDonations.h"
#include "state/CGameHints.h"
#include "state/CGamePoolAgent.h"
#include "state/CGameTime.h"
#include "state/DataFileCheck.h"
#include "state/EJB_GameStateData.h"
#include "state/GameStateHost.h"
#include "state/Journal_GameStateData.h"
#include "state/MTF_GameStateData.h"
#include "state/Map_GameStateData.h"
#include "state/Search_GameStateData.h"
#include "state/StateValues.h"
#include "state/ToolTipFlags.h"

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

void LogSave(int code, const std::string& path, const char* what)
{
    Debug log("Save");
    log.DebugOut(code, "%s: %s", path.c_str(), what);
}

// Every save holds [Main]: a file without it is empty, unreadable or damaged.
bool HoldsASave(const ConfigFile& file)
{
    return DataFileCheck::SectionSize(file, kMain) > 0;
}

// The save file as a user file: raw values, no [sounds], quiet when absent.
// A scrambled twin that holds no save does not hide a plain file that does:
// the plain one is read (and the next save writes the twin anew).
ConfigFile* OpenSave(const std::string& path)
{
    ConfigFile* file = new ConfigFile(path, ConfigFile::UserFile());
    if (HoldsASave(*file) || !File::Exists(path + ScrambleKeys::TwinSuffix) || !File::Exists(path))
        return file;
    ConfigFile* plain = new ConfigFile(path, ConfigFile::PlainUserFile());
    if (!HoldsASave(*plain)) {
        delete plain;
        return file;
    }
    LogSave(-1, path, "its scrambled twin holds no save; the plain file is read");
    delete file;
    return plain;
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

// How a [Main] counter is read back.
enum class Read {
    Bounded, // from least to most, 0 when missing
    Raised,  // below the least raised to it silently (a new player's file holds none), above the most logged
    Fixed,   // written for the record, read as the most the game allows
};

// The player's counters of [Main], in the order the file holds them: one
// table for writing and reading. The design's exceptions stand beside it in
// SaveState and LoadState: the settings and the pool bases before it, the
// tool-tip flags and the capitalised Score, NumSpecials and NumCoins after
// it (a load takes those over score, numSpecials and numCoins), and the
// level's gains bounded by the totals once both are read.
struct MainCounter {
    const char* key;
    int PlayerCounters::*member;
    Read read;
    int least;
    int most;
};

const MainCounter kMainCounters[] = {
    {"levelSuccessfulClicks", &PlayerCounters::levelSuccessfulClicks, Read::Bounded, 0, kMaxCounter},
    {"levelClicks", &PlayerCounters::levelClicks, Read::Bounded, 0, kMaxCounter},
    {"levelScore", &PlayerCounters::levelScore, Read::Bounded, 0, kMaxCounter},
    {"score", &PlayerCounters::score, Read::Bounded, 0, kMaxCounter},
    {"lastLevelScore", &PlayerCounters::lastLevelScore, Read::Bounded, 0, kMaxCounter},
    {"numJewels", &PlayerCounters::numJewels, Read::Bounded, 0, kMaxCounter},
    {"levelNumJewels", &PlayerCounters::levelNumJewels, Read::Bounded, 0, kMaxCounter},
    {"intuitionLevel", &PlayerCounters::intuitionLevel, Read::Raised, kMinIntuition, kMaxIntuition},
    {"intuitionMax", &PlayerCounters::intuitionMax, Read::Fixed, 0, kMaxIntuition},
    {"numSpecials", &PlayerCounters::numSpecials, Read::Bounded, 0, kMaxIntuition},
    {"numCoins", &PlayerCounters::numCoins, Read::Bounded, 0, kMaxCoins},
    {"journalStudyLevel", &PlayerCounters::journalStudyLevel, Read::Raised, kMinJournalStudy,
     kMaxJournalStudy},
    {"journalStudyMax", &PlayerCounters::journalStudyMax, Read::Fixed, 0, kMaxJournalStudy},
    {"preparationLevel", &PlayerCounters::preparationLevel, Read::Bounded, 0, kMaxPreparation},
    {"preparationMax", &PlayerCounters::preparationMax, Read::Fixed, 0, kMaxPreparation},
    {"zovorSenseLevel", &PlayerCounters::zovorSenseLevel, Read::Bounded, 0, kMaxZovorSense},
    {"zovorSenseMax", &PlayerCounters::zovorSenseMax, Read::Fixed, 0, kMaxZovorSense},
    {"zovorBoardLevel", &PlayerCounters::zovorBoardLevel, Read::Bounded, 0, kMaxZovorBoard},
    {"zovorBoardMax", &PlayerCounters::zovorBoardMax, Read::Fixed, 0, kMaxZovorBoard},
};

int Number(const ConfigFile& file, const std::string& section, const std::string& key, int def)
{
    return StateValues::NumberOr(file, section, key, def);
}

// A counter: from 0 to kMaxCounter.
int Counter(const ConfigFile& file, const std::string& section, const std::string& key)
{
    return StateValues::Bounded(file, section, key, 0, 0, kMaxCounter);
}

int ReadCounter(const ConfigFile& file, const MainCounter& row)
{
    switch (row.read) {
    case Read::Bounded:
        return StateValues::Bounded(file, kMain, row.key, 0, row.least, row.most);
    case Read::Raised:
        return StateValues::Bound(file, kMain, row.key, std::max(row.least, Number(file, kMain, row.key, 0)),
                                  row.least, row.most);
    case Read::Fixed:
        return row.most;
    }
    return 0;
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
    case GameStateHost::kNoScreen:
    case GameStateHost::kJournalScreen:
    case GameStateHost::kMapScreen:
    case GameStateHost::kSearchScreen:
    case GameStateHost::kCutsceneScreen:
    case GameStateHost::kZovorBoardScreen:
    case GameStateHost::kMatch3Screen:
        return true;
    default:
        return false;
    }
}

// A switch stated plainly as one of its two words; anything else states nothing.
std::optional<bool> Switch(const ConfigFile& file, const std::string& key, const char* on, const char* off)
{
    const std::string text = Text(file, kMain, key);
    if (text == on)
        return true;
    if (text == off)
        return false;
    return std::nullopt;
}

const char* YesNo(bool on)
{
    return on ? "Yes" : "No";
}

std::string Numbered(const char* prefix, int n, const char* suffix = "")
{
    return prefix + std::to_string(n) + suffix;
}

CGamePoolAgent* FirstClock(CGameTime* pool)
{
    if (!pool || pool->NumTimers() < 1)
        return nullptr;
    return pool->GetTimer(0);
}

} // namespace

int CDKGameStateData::LevelClockMs(int minTimeSeconds, int preparationLevel, bool relaxed)
{
    return relaxed ? (preparationLevel * 120 + minTimeSeconds) * 2000
                   : (preparationLevel * 240 + minTimeSeconds) * 1000;
}

bool CDKGameStateData::SaveState()
{
    return SaveState(savePath);
}

bool CDKGameStateData::SaveState(const std::string& path)
{
    if (host->MapDebugging())
        return false;
    if (path.empty()) {
        DebugVar2(0, "SaveState: no save file for this player");
        return false;
    }
    ConfigFile* file = OpenSave(path);
    for (const char* section : {kMain, kMissingPets, kFoundPets, kSearchLocations, kJournal})
        file->DeleteSection(section);

    const SavedSettings settings = host->GetSavedSettings();
    PlayerCounters counters = host->Counters();
    // Points still rolling into the score are the player's already (their
    // find is saved): the file counts them in, and a load rolls none.
    counters.score += counters.pendingScore;
    counters.levelScore += counters.pendingScore;
    file->Write(kMain, "ToolTipsOn", YesNo(settings.toolTipsOn.value_or(false)));
    file->Write(kMain, "FullScreen", YesNo(settings.fullScreen.value_or(false)));
    file->Write(kMain, "MusicVol", settings.musicVolume.value_or(0));
    file->Write(kMain, "SoundVol", settings.soundVolume.value_or(0));
    file->Write(kMain, "Donations", donationsPool->GetBaseDonations());
    file->Write(kMain, "Time", timePool->GetTotalGameTime());
    if (timePool->NumTimers() > 0 && timePool->GetTimer(0))
        file->Write(kMain, "ElapsedTime", timePool->GetTimer(0)->GetElapsedMs());
    // What a board added to the level's clock (its top-up) or took from it
    // lives only in the pool's base, which a load works out afresh from the
    // level: the save keeps the difference. A base of 0 is a lost board's,
    // whose level begins again from its own time.
    if (Level >= 1 && timePool->GetBaseTime() > 0)
        file->Write(kMain, "TimeAdded", timePool->GetBaseTime() - levelClockMs);
    file->Write(kMain, "Hints", hintsPool->GetBaseHintsCount());
    file->Write(kMain, "Level", Level);
    file->Write(kMain, "LevelState", Level == 0 ? 1 : LevelState);
    file->Write(kMain, "RelaxedMode",
                YesNo(settings.gameVariant.value_or(kNormalVariant) == kRelaxedVariant));
    file->Write(kMain, "skippedMiniGame", YesNo(counters.skippedMiniGame));
    if (skillsDue)
        file->Write(kMain, "SkillsDue", "Yes");
    for (const MainCounter& row : kMainCounters)
        file->Write(kMain, row.key, counters.*row.member);
    const ToolTipFlags& toolTips = host->ToolTips();
    file->Write(kMain, "_marketingDone", toolTips.marketingDone ? "True" : "False");
    for (int n = 1; n <= ToolTipFlags::kCount; ++n) {
        file->Write(kMain, Numbered("_toolTip", n, "Done"), YesNo(toolTips.Done(n)));
        file->Write(kMain, Numbered("_toolTip", n, "Completed"), YesNo(toolTips.Completed(n)));
    }
    Score = counters.score;
    NumJewels = counters.numJewels;
    NumSpecials = counters.numSpecials;
    NumCoins = counters.numCoins;
    file->Write(kMain, "Score", Score);
    file->Write(kMain, "NumSpecials", NumSpecials);
    file->Write(kMain, "NumCoins", NumCoins);
    CurrentScreen = host->GetCurrentScreenId();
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
    PlayerCounters counters = host->Counters();
    const int heldPreparation = counters.preparationLevel;
    const int heldVariant = host->GetSavedSettings().gameVariant.value_or(kNormalVariant);
    DeleteScreensStateData();
    CreateScreensStateData();
    ConfigFile* opened = OpenSave(path);
    const ConfigFile& file = *opened;
    // No save is a new player; a save that holds nothing is said so.
    const bool held = HoldsASave(file);
    if (!held && (File::Exists(path) || File::Exists(path + ScrambleKeys::TwinSuffix)))
        LogSave(-1, path, "holds no save (empty, unreadable or damaged); the player starts over");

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
    levelClockMs = LevelClockMs(minTime, heldPreparation, heldVariant == kRelaxedVariant);
    timePool->SetBaseTime(levelClockMs);
    clockAsLeft = Level >= 1 && file.ValueExists(kMain, "TimeAdded");
    if (clockAsLeft)
        timePool->SetBaseTime(
            std::max(0, levelClockMs + StateValues::Bounded(file, kMain, "TimeAdded", 0, -kMaxElapsedMs,
                                                            kMaxElapsedMs)));
    if (CGamePoolAgent* clock = FirstClock(timePool.get()))
        clock->RestoreCount(
            Counter(file, kMain, "Time"),
            StateValues::Bounded(file, kMain, "ElapsedTime", kDefaultElapsedMs, 0, kMaxElapsedMs));
    BeenToJournal = Text(file, kJournal, "BeenToJournal") == "Yes";
    // Saved at the start of the level after a won board only.
    skillsDue = Level >= 2 && LevelState == 0 && Text(file, kMain, "SkillsDue") == "Yes";

    // The settings: only what the file states plainly. The settings clamp
    // the volumes themselves; a negative one changes nothing.
    SavedSettings settings;
    settings.toolTipsOn = Switch(file, "ToolTipsOn", "Yes", "No");
    settings.fullScreen = Switch(file, "FullScreen", "Yes", "No");
    const int musicVolume = Number(file, kMain, "MusicVol", -1);
    if (musicVolume >= 0)
        settings.musicVolume = musicVolume;
    const int soundVolume = Number(file, kMain, "SoundVol", -1);
    if (soundVolume >= 0)
        settings.soundVolume = soundVolume;
    if (!file.Entries().empty())
        settings.gameVariant = Text(file, kMain, "RelaxedMode") == "Yes" ? kRelaxedVariant : kNormalVariant;
    host->ApplySavedSettings(settings);

    counters.skippedMiniGame = Text(file, kMain, "skippedMiniGame") == "Yes";
    counters.pendingScore = 0;
    for (const MainCounter& row : kMainCounters)
        counters.*row.member = ReadCounter(file, row);
    ToolTipFlags& toolTips = host->ToolTips();
    if (const std::optional<bool> marketing = Switch(file, "_marketingDone", "True", "False"))
        toolTips.marketingDone = *marketing;
    {
        ConfigFile contest(kContestFile);
        if (Number(contest, "contest", "enabled", 0) == 0)
            toolTips.marketingDone = true;
    }
    for (int n = 1; n <= ToolTipFlags::kCount; ++n) {
        toolTips.SetDone(n, Text(file, kMain, Numbered("_toolTip", n, "Done")) == "Yes");
        toolTips.SetCompleted(n, Text(file, kMain, Numbered("_toolTip", n, "Completed")) == "Yes");
    }

    Score = Counter(file, kMain, "Score");
    NumSpecials = StateValues::Bounded(file, kMain, "NumSpecials", 0, 0, kMaxIntuition);
    NumCoins = StateValues::Bounded(file, kMain, "NumCoins", 0, 0, kMaxCoins);
    NumJewels = counters.numJewels;
    counters.score = Score;
    counters.numSpecials = NumSpecials;
    counters.numCoins = NumCoins;
    // A restart takes the level's gains back from the totals: they can
    // never be more than the totals.
    counters.levelScore =
        StateValues::Bound(file, kMain, "levelScore", counters.levelScore, 0, counters.score);
    counters.levelNumJewels =
        StateValues::Bound(file, kMain, "levelNumJewels", counters.levelNumJewels, 0, counters.numJewels);
    CurrentScreen = Number(file, kMain, "CurrentScreen", GameStateHost::kNoScreen);
    if (!KnownScreen(CurrentScreen)) {
        StateValues::LogRefused(file, kMain, "CurrentScreen", std::to_string(CurrentScreen),
                                "no screen of the game; the story step follows");
        CurrentScreen = GameStateHost::kNoScreen;
    } else if (Level == 0 && CurrentScreen != GameStateHost::kNoScreen &&
               CurrentScreen != GameStateHost::kCutsceneScreen) {
        StateValues::LogRefused(file, kMain, "CurrentScreen", std::to_string(CurrentScreen),
                                "no screen of the intro (level 0); the story step follows");
        CurrentScreen = GameStateHost::kNoScreen;
    }
    // Every save lists its location sets, none or more; a save without
    // that list was cut short. Searches it cannot name may be left, so a
    // level that was searching starts again from its beginning rather than
    // take the missing sets for searches done.
    const bool incomplete = held && !DataFileCheck::Has(file, kSearchLocations, "Count");
    if (incomplete && Level >= 1 && LevelState <= kSearchingState) {
        LogSave(-1, path,
                "the save is incomplete (no [SearchLocations]); the level starts from its beginning");
        LevelState = 0;
        CurrentScreen = GameStateHost::kNoScreen;
    } else if (incomplete) {
        LogSave(-1, path, "the save is incomplete (no [SearchLocations]); it is read as far as it goes");
    }
    host->Counters() = counters;
    host->SetCurrentScreenId(CurrentScreen);

    const int pets = Count(file, kFoundPets);
    for (int i = 0; i < pets; ++i)
        AddFoundPet(Text(file, kFoundPets, Numbered("Pet", i)));

    host->DestroyLoadedSearchScreens();
    // The saved location sets are checked against the map's buttons: on the
    // first entry of a run they are made here, before the controller would.
    host->ResetMapForSave();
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
        if (!host->MapOffers(record.location, record.set)) {
            StateValues::LogRefused(file, kSearchLocations, key, entry,
                                    "the map offers no such location set; it is left out");
            continue;
        }
        host->RevealMapLocation(record.location, record.open);
        host->PreloadSearch(record.location, record.set, restartFlag);
        mapState->AddLocationSet(record);
    }

    match3State->ReadFromConfig(&file);
    zovorBoardState->ReadFromConfig(&file);
    // The saved searches are appended after what the preloading recorded,
    // then handed to the cached screen of the same location and set. A set
    // the save records was drawn before: the preloading's new draw of it
    // goes, so that the search is rebuilt from what the player saw.
    size_t preloaded = searchState->screens.size();
    searchState->ReadFromConfig(&file);
    std::vector<SearchScreenData>& screens = searchState->screens;
    for (size_t i = 0; i < preloaded;) {
        // The records of a set, in order: the last is a saved one if any is.
        if (size_t(searchState->FindScreens(screens[i].location, screens[i].set).back()) < preloaded) {
            ++i;
            continue;
        }
        screens.erase(screens.begin() + std::ptrdiff_t(i));
        --preloaded;
    }
    host->HandSavedItemsToSearches(*mapState, *searchState, preloaded, restartFlag);

    const int records = Count(file, kJournal);
    for (int i = 0; i < records; ++i)
        journalState->AddRecord(Text(file, kJournal, Numbered("Record", i)));
    delete opened;
}

void CDKGameStateData::DropSearchesTheMapDoesNotOffer(const ConfigFile& file)
{
    if (!searchState)
        return;
    std::vector<SearchScreenData>& screens = searchState->screens;
    for (size_t i = 0; i < screens.size();) {
        if (host->MapOffers(screens[i].location, screens[i].set)) {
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
    const std::string path = host->GetPlayerSaveFile();
    ConfigFile* file = OpenSave(path);
    LoadState(path);
    // A game resumed in a level has that level under way, as one loaded.
    if (Level > 0)
        host->SetLevelUnderWay(true);

    // What the load kept of the file: the level, the counters and the screen
    // id within their bounds (the journal records it read once already).
    const int saved = CurrentScreen;
    PlayerCounters counters = host->Counters();
    counters.score = Score;
    counters.numJewels = NumJewels;
    counters.numSpecials = NumSpecials;
    counters.numCoins = NumCoins;
    host->Counters() = counters;

    // The screens over searches read the saved searches the map offers; the
    // controller rebuilds them and opens the screen.
    switch (saved) {
    case GameStateHost::kJournalScreen:
    case GameStateHost::kMapScreen:
    case GameStateHost::kSearchScreen:
    case GameStateHost::kZovorBoardScreen:
        if (saved == GameStateHost::kSearchScreen)
            host->DestroyLoadedSearchScreens();
        LoadSearchScreens(file);
        DropSearchesTheMapDoesNotOffer(*file);
        break;
    default:
        break;
    }
    delete file;
    const bool opened = host->ReopenSavedScreen(saved);

    if (!opened) {
        // Nothing to reopen: the story step shows the player a screen.
        DebugVar2(0, "Resume: the saved screen opens nothing; the story step follows");
        host->SetCurrentScreenId(GameStateHost::kNoScreen);
        GoCurrentStoryStep();
    }
}
