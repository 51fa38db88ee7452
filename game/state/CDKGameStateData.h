#pragma once
// CDKGameStateData: the player's progress in one object: the position in the
// storyline (level and level state), the per-screen state holders that let
// the screens outlive themselves, the three counter pools, the found pets,
// the save path and the storyline file it keeps open. The controller owns
// exactly one for the whole run; every screen reaches it through the
// controller and keeps no pointer into it.
//
// This is the object with its holders and the story's entry points; the
// storyline, the save file and the resume are minimal here: loading and
// saving do nothing, and the story is one level made of the map's
// locations (searches on the map, then the match-3 board, then the
// journal).
//
// Ownership: the holders, the pools and the storyline file are owned; the
// controller outlives the object. Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "foundation/ConfigFile.h"
#include "foundation/Debug.h"

class CGameDonations;
class CGameHints;
class CGameTime;
class Cutscene_GameStateData;
class EJB_GameStateData;
class Journal_GameStateData;
class Map_GameStateData;
class MTF_GameStateData;
class Search_GameStateData;
class TheScript;
class UTF_GameStateData;

class CDKGameStateData : public Debug {
public:
    CDKGameStateData(TheScript* script, const std::string& savePath);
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
    void AddFoundPet(const std::string& id);

    // ---- the storyline ----
    void GoNextStoryStep();
    void GoCurrentStoryStep();
    void GoCurrentStoryStepSAVELOAD();
    void LoadLevel(int level, bool restart);
    void RestartLevel();

    // ---- the save file ----
    void SaveState(const std::string& path);
    void SaveState();
    void LoadState(const std::string& path);
    void LoadState();

    TheScript* script; // not owned; the controller owns the game state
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
    ConfigFile storyline; // cfg/storyline.cfg, shipped data
};
