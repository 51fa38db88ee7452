#pragma once
// TheScript: the one game controller. It is the primary animation manager's
// script and extends the application shell's animated script: the shell runs
// the splash, the main menu and the hand-over between menu and game (its
// states 0 to 23); the controller adds the game's work to the shell's states
// 8 and 9 and owns the states from 100 on, which enter a game (100 to 104),
// hand it back to the shell (105, 106) and open a stored search (107).
//
// It holds what a running game needs: the player's counters and skills, the
// first-time tool-tip flags, the game state, the screens, the configuration
// objects of the game and the main-menu title images. The screens reach it
// through CMTarsiScreen::GetScript and read and change its public members
// directly, as they read the game state's holders.
//
// Ownership: the controller owns the game state, the pet catalogue, the
// screens (deleted through their scene), its configuration readers and the
// common-images loader. Sprites (title images, focus picture) belong to
// their scene; the controller keeps plain pointers and forgets them when it
// releases them. The application object outlives the controller.
//
// Main thread only, except LoadMenuResources and LoadGameResources, which the
// shell runs on its loading thread; they fill members that the main thread
// reads only after gameResourcesLoaded (an atomic) is set.
//
// The bodies: TheScript.cpp (construction, states, cues, focus),
// TheScriptResources.cpp (resources, title images), TheScriptPlayer.cpp (save
// paths and player bookkeeping), TheScriptScreens.cpp (the screen switches).

#include <atomic>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "foundation/FrPoint.h"
#include "scene/DialogAttachListener.h"
#include "shell/AnimatedAppScript.h"
#include "sprites/RemoveListener.h"

class CastMemberDialog;
class CastMemberImage;
class CastMemberText;
class CCutsceneScreen;
class CDKGameStateData;
class CEarlyZovorBoardScreen;
class CJournalScreen;
class CMapScreen;
class CMatch3;
class ConfigFile;
class CPetsInfo;
class CSearchScreen;
class LoadingThread;
class Music;
class TheConfigFile;
class SFXSDCCastMemberImage;
class TheGame;

class TheScript : public AnimatedAppScript, public DialogAttachListener, public RemoveListener {
public:
    // The controller's own states.
    enum GameState {
        APPSTATE_GAME_LOAD_COMMON = 8,
        APPSTATE_GAME_MENU_MUSIC = 9,
        APPSTATE_GAME_FIRST = 100,
        APPSTATE_GAME_HIDE = 101,
        APPSTATE_GAME_FADEIN = 102,
        APPSTATE_GAME_FADED_IN = 103,
        APPSTATE_GAME_STORY = 104,
        APPSTATE_GAME_RESTART_REQUEST = 105,
        APPSTATE_GAME_MENU_REQUEST = 106,
        APPSTATE_GAME_SEARCH_SWITCH = 107
    };

    // Screen ids of CurrentScreen (5 and 6 are never used).
    enum ScreenId {
        SCREEN_NONE = 0,
        SCREEN_JOURNAL = 1,
        SCREEN_MAP = 2,
        SCREEN_SEARCH = 3,
        SCREEN_CUTSCENE = 4,
        SCREEN_ZOVOR_BOARD = 7,
        SCREEN_MATCH3 = 8
    };

    // The cue the music-finished hook sends.
    static constexpr int CUE_MUSIC_DONE = 14;
    static constexpr int kResourcePollMs = 50;
    static constexpr int kPausePollMs = 10;
    static constexpr int kFadeInMs = 400;
    static constexpr int kFadePriority = 3;
    static constexpr int kHandBackDelayMs = 50;
    static constexpr int kToolTipCount = 24;

    // Search screens cached by (location, set, replay flag).
    using SearchKey = std::tuple<std::string, int, bool>;

    TheScript(TheGame* game, GameTime* clock);
    ~TheScript() override;
    TheScript(const TheScript&) = delete;
    TheScript& operator=(const TheScript&) = delete;

    // ---- Script / shell ----
    void DoState(int state) override;
    void OnInputFocus() override;
    void OnInputBlur() override;
    bool LoadMenuResources(bool yield) override;
    void DeleteSavedFiles() override;
    void InitGame() override;
    void DestroyGame() override;
    void Cue(CastMember* member, int code, int value) override;
    void Cue(CastMember* member, int code, std::string text) override;
    void ChangeStateSound(int state, int delay) override;
    void CreateMenuObjects() override;
    // The menu's Play button. Until the start request with its player check
    // and play-mode choice arrives, it starts a game in the normal variant.
    void ShowCredits(int how) override;
    void ShowReplayAnyBoard(bool on) override { (void)on; }
    void SetEarlyUpdate(bool on) override { _earlyUpdate = on; }
    void CuePoint(CastMember* member, int code, int value) override;
    // ---- DialogAttachListener ----
    using AppScript::DialogDetached;
    void DialogDetached(CastMemberDialog* dialog, int id, bool flag) override;
    // ---- RemoveListener ----
    void Remove(CastMember* member, bool flag) override;

    // Releases the game's objects: the high-score table always; with final
    // also the screens, the title images, the game state and the catalogue.
    virtual void DestroyGameObjects(bool final);
    // The game's configuration files, image groups and pet catalogue; once
    // per run. Runs on the shell's loading thread (yield true) or not.
    virtual bool LoadGameResources(bool yield);

    // ---- game entry ----
    // Creates the map and the game state once, loads the save file into the
    // game state and builds the map.
    void InitTarsiScreens();
    // Waits for a started common-images loader; with kill stops and deletes it.
    void DrainLoadingThread(bool kill);
    void UnFade(bool resume);
    void ForceDialogsDispose();
    void SaveCurrentState();
    void SaveCurrentScreenState() {}
    void ResetCheats() {}

    // ---- save paths and player bookkeeping ----
    // The saved-games folder: [game] local_save_folder (default "save") when
    // [game] use_local_save_folder is non-zero, else the user folder without
    // its final "/". The local case answers the folder's length, the other 0.
    int GetSavedGamesPath(std::string& folder, const std::string& product);
    // The current player's save file, "<folder>/<name>.cfg" with one leading
    // blank of the name dropped; empty when the name cannot name a file.
    std::string GetPlayerSaveFile();
    // Counts the running game once in [game] gamesplayed.
    void BumpGamesPlayed();
    std::string GetPlayerName(int n = 0);

    // ---- screens (stand-ins until the screen switching arrives) ----
    // Deactivates every screen.
    void HideScreens();
    void SwitchToMapScreen(bool save = true);
    void SwitchToJournalScreen(bool flag = false);
    void SwitchToSearchScreen(const std::string& location, int set, bool replay, bool flag);
    void SwitchToSearchScreenSecond(const std::string& location, int set, bool replay, bool flag);
    void SwitchToEarlyZovorBoardScreen(const std::string& level, int buttonIndex, bool fresh, bool resume);
    void SwitchToMapScreenAndUnlockLocation(int buttonIndex);
    void SwitchToZelmoraScreen(const std::string& levelName, bool reset, bool resume);
    void SwitchToCutsceneScreen(bool flag = false);
    void SwitchToNextSearchScreen() {}
    // The cached search screen of (location, set, replay), built when missing.
    CSearchScreen* PreloadSearchLevel(const std::string& location, int set, bool replay);
    void DestroyLoadedSearchScreens();
    void ShowLoadingIndicator(bool show, bool flag = false);
    void PlayMusic(const std::string& file, int loops)
    {
        (void)file;
        (void)loops;
    }
    void PlayMusicSymbol(const std::string& symbol) { (void)symbol; }
    void StopMusic() {}
    void StopAllMusic() {}
    void UpdateZovorTextPos() {}
    void UpdateScoreText() {}
    void UpdateVehicle() {}

    // ---- members (the screens and the game state read and write them) ----
    TheGame* game; // not owned; the application outlives its script
    int gamesPlayed = 0;
    bool exiting = false;
    std::atomic<bool> gameResourcesLoaded{false};
    ConfigFile* popupConfig = nullptr; // owned
    bool clueDebugging = false;
    bool mapDebugging = false;
    std::string forcedSearchLocation;
    int forcedSearchSet = 1;
    std::vector<SFXSDCCastMemberImage*> rewardEffects; // not owned; reward sprites in flight, their scene's
    ConfigFile* clearHighScoresConfig = nullptr;       // owned
    bool hintAdded = true;
    ConfigFile* vehicleConfig = nullptr; // owned; read and kept, used by nothing
    std::list<std::string> petsFound;
    ConfigFile* musicConfig = nullptr;           // owned
    CastMemberImage* loadingIndicator = nullptr; // not owned; the game scene's
    int gameVariant = -1;
    int highScoreRank = 11;
    bool gameCounted = false;
    bool gameStarted = false;
    bool gameDestroyed = false;
    TheConfigFile* gameConfig = nullptr;         // owned
    ConfigFile* menuDialogConfig = nullptr;      // owned
    ConfigFile* quitConfig = nullptr;            // owned
    LoadingThread* commonImagesLoader = nullptr; // owned
    bool leavingGame = false;
    std::string nextSearchLocation;
    int nextSearchSet = 0;
    bool nextSearchReplay = false;
    bool nextSearchFlag = false;
    int stateBeforeSearchSwitch = 0;
    // The main-menu images (not owned; the menu scene's).
    CastMemberImage* titleFrame = nullptr;
    CastMemberImage* titlePlayGlow = nullptr;
    CastMemberImage* titleImage = nullptr;
    CastMemberImage* titleSmallAnim = nullptr;
    CastMemberImage* titleLargeAnim = nullptr;
    bool _marketingDone = false;
    // First-time tool-tip balloons 1 to 24 (index n - 1): shown, and completed.
    bool toolTipDone[kToolTipCount] = {};
    bool toolTipCompleted[kToolTipCount] = {};
    bool skippedMiniGame = false;
    int levelSuccessfulClicks = 0;
    int levelClicks = 0;
    int levelScore = 0;
    int score = 0;
    int lastLevelScore = 0;
    int pendingScore = 0;
    int numJewels = 0;
    int levelNumJewels = 0;
    int intuitionLevel = 2;
    int intuitionMax = 10;
    int numSpecials = 1;
    int numCoins = 0;
    int coinSlot = 0;
    int journalStudyLevel = 1;
    int journalStudyMax = 10;
    int preparationLevel = 0;
    int preparationMax = 5;
    int zovorSenseLevel = 0;
    int zovorSenseMax = 1;
    int zovorBoardLevel = 0;
    int zovorBoardMax = 5;
    std::map<SearchKey, CSearchScreen*> searchScreenCache; // screens owned (deleted through their scene)
    CDKGameStateData* gameState = nullptr;                 // owned
    CPetsInfo* petsInfo = nullptr;                         // owned
    std::string match3LevelName;
    bool match3Flag = false;
    int targetScreen = 0;
    int splashHiddenScreen = -1;
    int CurrentScreen = SCREEN_NONE;
    int previousScreen = SCREEN_NONE;
    bool journalOpened = false;
    // The screens, made on first use (owned; deleted through their scene).
    CEarlyZovorBoardScreen* zovorBoardScreen = nullptr;
    CMatch3* match3Screen = nullptr;
    CJournalScreen* journalScreen = nullptr;
    CMapScreen* mapScreen = nullptr;
    CCutsceneScreen* cutsceneScreen = nullptr;
    CSearchScreen* searchScreen = nullptr; // not owned; one of searchScreenCache
    bool newLevelLoaded = false;
    CastMemberText* statsText = nullptr;      // never made
    CastMemberImage* focusSplash = nullptr;   // not owned; the current scene's
    CastMemberImage* goodWorkImage = nullptr; // not owned; the game scene's
    bool contestActive = false;

    // ---- the shell's state, seen from the game ----
    bool ToolTipsOn() const { return _tooltipsOn; }
    void SetToolTipsOn(bool on) { _tooltipsOn = on; }
    bool ResumeFlag() const { return _resumingSavedGame; }
    void SetResumeFlag(bool on) { _resumingSavedGame = on; }
    bool GameCompleted() const { return _deleteSavesOnStart; }
    void SetGameCompleted(bool on) { _deleteSavesOnStart = on; }
    const std::string& NoPlayerText() const { return _noPlayerText; }

    // ---- the shell's dialog hooks (TheScriptDialogs.cpp) ----
    // The play-mode dialog of a new game (dialog 6), shown; null without its layout.
    CastMemberDialog* CreatePlayDialog() override;
    // The relaxed-mode layout reader, cfg/relaxedDialog.cfg.
    ConfigFile* CreateRelaxedConfig() override;
    // The relaxed-mode dialog (15) stacked over the options dialog, which hears its buttons.
    void ShowRelaxedDialog(OptionsDialog* options) override;
    bool IsLevelUnderWay() override { return levelUnderWay; }
    // The game's credits (dialog 21) over the dialog that is up, the options
    // dialog's credits button.
    void ShowGameCredits() override;
    // Set while a level is played: the options dialog then offers relaxed mode.
    bool levelUnderWay = false;
    // The credits shown last and their reader (a TheCreditsConfigFile), made
    // on first use; the dialog goes before the reader whose skin it shows.
    struct CreditsHolder {
        CreditsHolder() = default;
        CreditsHolder(const CreditsHolder&) = delete;
        CreditsHolder& operator=(const CreditsHolder&) = delete;
        ~CreditsHolder();
        std::unique_ptr<ConfigFile> layout;
        CastMemberDialog* dialog = nullptr; // owned; deleted through its scene
    };
    CreditsHolder credits;

private:
    // Reads game.cfg [game] force_search_screen into the forced location and
    // set; a location that is not a plain name forces nothing.
    void ReadForcedSearchScreen();
    // Creates the focus picture once in the current scene.
    CastMemberImage* FocusSplash();
    // True while a dialog stands over the shell's start scene.
    bool DialogOverStartScene();
    // The menu scene's [logo] pos, or (225, 6).
    FrPoint LogoPosition();

    std::string _noPlayerText; // the menu's text while no player is chosen
};
