#pragma once
// CDKGameStateData: the player's progress in one object: the position in the
// storyline (level and level state), the per-screen state holders that let
// the screens outlive themselves, the three counter pools, the found pets,
// the save path and the storyline file it keeps open (checked when it is
// opened: a storyline the story cannot be played with stops the program with
// the fatal configuration message). The controller owns
// exactly one for the whole run; every screen reaches it through the
// controller and keeps no pointer into it. The state reaches the controller
// only through GameStateHost: it keeps data and decides the story's steps,
// the controller builds and opens the screens.
//
// The bodies: CDKGameStateData.cpp (the object, its holders, the clue count
// and the found pets), CDKGameStateDataStory.cpp (the storyline over
// cfg/storyline.cfg), CDKGameStateDataSave.cpp (the player save file and the
// resume from it).
//
// The save file is a user file: read raw, rewritten whole and crash-safely
// (a failed write keeps the old file and logs). Counts read from it are
// checked before they index anything.
//
// Ownership: the holders, the pools and the storyline file are owned; the
// controller outlives the object. Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "foundation/ConfigFile.h"
#include "foundation/Debug.h"
#include "state/StorylineConfigFile.h"

class CGameDonations;
class CGameHints;
class CGameTime;
class Cutscene_GameStateData;
class EJB_GameStateData;
class GameStateHost;
class Journal_GameStateData;
class Map_GameStateData;
class MTF_GameStateData;
class Search_GameStateData;
class UTF_GameStateData;

class CDKGameStateData : public Debug {
public:
    CDKGameStateData(GameStateHost* host, const std::string& savePath);
    ~CDKGameStateData() override;
    CDKGameStateData(const CDKGameStateData&) = delete;
    CDKGameStateData& operator=(const CDKGameStateData&) = delete;

    // Every holder replaced by a new empty one; pets, pool bases, level and
    // level state cleared.
    void CreateScreensStateData();
    void DeleteScreensStateData();
    // The clues left over the level's location sets whose search is built.
    int GetCluesCount();
    // True when the level's searches are done (never under map debugging).
    bool CheckLevelRequirements();
    // The found pets: an empty id or one already listed is not added.
    void AddFoundPet(const std::string& id);
    void RemoveFoundPet(const std::string& id);
    int FindFoundPetIndex(const std::string& id) const;
    // Nothing calls these; the holders are read by LoadState.
    void LoadMap(ConfigFile* file) { (void)file; }
    void LoadEarlyZovorBoard(ConfigFile* file) { (void)file; }
    void LoadZelmora(ConfigFile* file) { (void)file; }

    // ---- the storyline (CDKGameStateDataStory.cpp) ----
    // Moves the position one step on and requests the step's screen.
    void GoNextStoryStep();
    // Replays the step that led to the stored position (a game without save).
    void GoCurrentStoryStep();
    // Prepares a level: clock, location sets and their search screens,
    // journal records (not on a restart). Returns the level's IntroCutscene
    // text, empty on a restart.
    std::string LoadLevel(int level, bool restart);
    // The current level again: its gains taken back, the same sets with the
    // restart flag, then the map.
    void RestartLevel();
    // True while the story stands at its end: the last level's board has
    // been started (the last level, state 3). Its board, the final journal
    // after it and the final board are what the player sees there.
    bool AtLastLevelsEnd() const;

    // The level's time (ms) before anything changed it: 240 s per preparation
    // level plus the level's MinTime seconds, the relaxed variant counting
    // both double.
    static int LevelClockMs(int minTimeSeconds, int preparationLevel, bool relaxed);

    // ---- the save file and the resume (CDKGameStateDataSave.cpp) ----
    // Never writes while the controller's map debugging is on. False when
    // nothing was written (debugging, no path, a failed write).
    bool SaveState(const std::string& path);
    bool SaveState();
    void LoadState(const std::string& path);
    void LoadState();
    // Empties the search holder and reads [SearchScreen] into it.
    void LoadSearchScreens(ConfigFile* file);
    // Drops (with a log line each) the saved searches whose location set the
    // map does not offer, before any of them is built.
    void DropSearchesTheMapDoesNotOffer(const ConfigFile& file);
    // Rebuilds the game from the save file and reopens the saved screen; a
    // saved screen that opens nothing takes the story step instead.
    void GoCurrentStoryStepSAVELOAD();

    GameStateHost* host; // not owned; the controller owns the game state
    std::string savePath;
    bool restartFlag = false;
    int Level = 0;      // 0 before level 1
    int LevelState = 0; // 0 start, 1 searching, 2 mini-game due, 3 level done
    bool BeenToJournal = false;
    // Staging copies of the controller's counters while the file is written or read.
    int Score = 0;
    int NumJewels = 0;
    int NumSpecials = 0;
    int NumCoins = 0;
    int CurrentScreen = 0;
    // The level's own time as the clock was last set for the level (its
    // load, or the load of a save), before any board changed the base.
    int levelClockMs = 0;
    // The last load found what boards had added to the level's clock (or
    // taken from it): the clock stands as it was left, and a board resumed
    // on it adds nothing again. A save of an older game holds none.
    bool clockAsLeft = false;
    // Saved at the start of the next level while a won board's tally or the
    // skills dialog after it waits for its continue: the resumed game offers
    // the skills first. Written only while set.
    bool skillsDue = false;
    std::unique_ptr<CGameDonations> donationsPool;
    std::unique_ptr<CGameTime> timePool;
    std::unique_ptr<CGameHints> hintsPool;
    std::unique_ptr<Search_GameStateData> searchState;
    std::unique_ptr<Map_GameStateData> mapState;
    std::unique_ptr<Journal_GameStateData> journalState;
    std::unique_ptr<Cutscene_GameStateData> cutsceneState;
    std::unique_ptr<UTF_GameStateData> utfState;
    std::unique_ptr<MTF_GameStateData> match3State;
    std::unique_ptr<EJB_GameStateData> zovorBoardState;
    std::vector<std::string> foundPets;
    StorylineConfigFile storyline; // shipped data, checked when the game state is made
};
