#pragma once
// TheScript: the one game controller, the primary animation manager's
// script. The shell (AnimatedAppScript) runs the splash, the main menu and
// the hand-over between menu and game (states 0 to 23); the controller adds
// the game's work to states 8 and 9 and owns the states from 100 on.
//
// It owns what a running game needs: the counters, the tool-tip flags and
// the music (handed out whole by the hosts), the game state, the screens
// (deleted through their scene), its dialogs and configuration readers.
// The layers below reach it only through GameStateHost and ScreenHost (the
// latter a HudHost for the panel); none of them includes this header. Its
// public members are read by TheGame, the tests and the tools.
//
// Main thread only, except LoadMenuResources and LoadGameResources, which the
// shell runs on its loading thread; the main thread reads what they fill
// only after gameResourcesLoaded is set.
//
// The bodies: TheScript.cpp (construction, states, cues, focus),
// TheScriptResources.cpp (resources, title images), TheScriptPlayer.cpp (save
// paths, player bookkeeping), TheScriptScreens.cpp (the screen switches),
// TheScriptSearchCache.cpp (the cached searches, the reset for a new game),
// TheScriptInput.cpp (buttons, the pause menu, its questions),
// TheScriptDialogs.cpp (dialogs and popups), TheScriptCounters.cpp (jewels,
// coins, hint slots), TheScriptPanel.cpp (the left panel, the hud's
// questions), TheScriptGameState.cpp (GameStateHost), TheScriptSearchHost.cpp
// and TheScriptScreenHosts.cpp (what the screens ask, the developer's walk)
// and TheScriptContest.cpp (the hooks of a contest the game does not have).

#include <atomic>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "controller/ControllerDialogs.h"
#include "controller/MenuTitles.h"
#include "controller/SearchWalk.h"
#include "foundation/FrPoint.h"
#include "hud/CLeftPanel.h"
#include "hud/CLeftPanelConfigFile.h"
#include "hud/HudHost.h"
#include "dialogs/KeyListener.h"
#include "scene/DialogAttachListener.h"
#include "shell/AnimatedAppScript.h"
#include "sprites/RemoveListener.h"
#include "screens/MusicPlayer.h"
#include "screens/ScreenHost.h"
#include "state/GameStateHost.h"
#include "state/PlayerCounters.h"
#include "state/ToolTipFlags.h"

class CastMemberDialog;
class CastMemberImage;
class CastMemberText;
class CCommonDonationBox;
class CMTarsiScreen;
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
class MyFadeOutCastMemberImage;
class ZL3ContestInfo;
class TheConfigFile;
class TheGame;

class TheScript : public AnimatedAppScript,
                  public DialogAttachListener,
                  public KeyListener,
                  public RemoveListener,
                  public GameStateHost,
                  public ScreenHost {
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

    // The pause menu's buttons (cfg/menudialog.cfg [dialog]).
    enum PauseMenuButton {
        kPauseMainMenu = 1,
        kPauseOptions = 2,
        kPauseRules = 3,
        kPauseNewGame = 5,
        kPauseResume = 6,
        kPauseQuit = 7
    };
    // The options dialog's credits button reaches ButtonClicked with this id.
    static constexpr int kGameCreditsButton = 21;
    // The game variant of a relaxed game (the play-mode dialog's second choice).
    static constexpr int kRelaxedVariant = 2;
    // The state a contest's hijack would ask for.
    static constexpr int kContestState = 205;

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
    using AnimatedAppScript::Cue;
    void Cue(CastMember* member, int code, int value) override;
    void ChangeStateSound(int state, int delay) override;
    void CreateMenuObjects() override;
    void ShowCredits(int how) override; // the menu's Play button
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
    void InitTarsiScreens() override;
    // Waits for a started common-images loader; with kill stops and deletes it.
    void DrainLoadingThread(bool kill);
    void UnFade(bool resume);
    void ForceDialogsDispose();
    void SaveCurrentState();

    // ---- save paths and player bookkeeping ----
    // The saved-games folder: [game] local_save_folder (default "save") when
    // [game] use_local_save_folder is non-zero, else the user folder without
    // its final "/". The local case answers the folder's length, the other 0.
    int GetSavedGamesPath(std::string& folder, const std::string& product);
    // "<folder>/<name>.cfg", empty when the name cannot name a file.
    std::string GetPlayerSaveFile() override;
    // Counts the running game once in [game] gamesplayed.
    void BumpGamesPlayed();
    std::string GetPlayerName(int n = 0) override;

    // ---- screen switching (TheScriptScreens.cpp) ----
    // A switch to the map, the journal, the match-3 board or a search screen
    // that is not current fades the loading splash in; when it is opaque the
    // same switch runs again as the arrival. The others change at once.
    // Takes every screen down (a fading journal keeps its state).
    void HideScreens();
    // Closes the balloons of every screen that has them.
    void KillScreensToolTips();
    void SwitchToMapScreen(bool flag = true) override;
    void SwitchToMapScreenAndUnlockLocation(int buttonIndex) override;
    void SwitchToJournalScreen(bool flag = false);
    void SwitchToJournalScreenFinal() override;
    void SwitchToSearchScreen(const std::string& location, int set, bool replay, bool flag) override;
    void SwitchToSearchScreenSecond(const std::string& location, int set, bool replay, bool flag);
    void SwitchToEarlyZovorBoardScreen(const std::string& level, int buttonIndex, bool fresh,
                                       bool resume) override;
    void SwitchToZelmoraScreen(const std::string& levelName, bool reset, bool resume) override;
    // The match-3 board in its final congratulation mode, after the last
    // level's journal (the final journal's close button).
    void SwitchToZelmoraScreenFinal() override;
    void SwitchToCutsceneScreen(bool flag = false) override;
    // One step of the developer's walk over the search locations
    // (TheScriptSearchHost.cpp).
    void SwitchToNextSearchScreen() override;
    // The splash's alpha reached a value (MyFadeOutCastMemberImage::OnAlpha).
    void LoadingSplashAlpha(int alpha);
    // Moves the ten hint slots to their grid places.
    void PlaceHintSlots();
    void ShowLoadingIndicator(bool show, bool flag = false) override;
    // The first half of the main-menu question's Yes (the story's end too).
    void ReturnToMainMenu();
    // ---- the hooks of a contest (TheScriptContest.cpp) ----
    // The game has no contest: contestInfo stays null and every hook returns
    // at once, except that the hijack hook raises contestActive.
    void CONTEST_Setup() {}
    void CONTEST_AddContentToCast();
    void CONTEST_ClearContentFromCast();
    void CONTEST_EnableControls(bool enable);
    void CONTEST_ButtonClicked(int id, int mouseButton);
    void CONTEST_HijackGameContentForContest() override;
    void CONTEST_DoState(int state);
    void CONTEST_DialogButtonClicked(int dialogId, int button, int how);
    void CONTEST_DialogItemSet(int dialogId, int itemId, int value, bool flag);
    void CONTEST_DialogDetached(int dialogId);
    void CONTEST_DialogTimesUp(int dialogId) { (void)dialogId; }
    // Records the player's entry in sweeps.cfg of the user folder.
    void CONTEST_DisableContest(ZL3ContestInfo* info);
    void CONTEST_Shutdown();

    // ---- input dispatch and the pause menu (TheScriptInput.cpp) ----
    void ButtonClicked(int id, int how) override;
    void DialogButtonClicked(int dialogId, int button, int how) override;
    void HandleMenuDialog(int button); // the pause menu's buttons
    // Nothing registers the controller as a key listener; only a key click.
    void OnKeyDown(CastMember* member, SDLKey key, SDLMod mod, unsigned short unicode, bool alphaNumeric,
                   std::string text) override;
    void OnEnterKey(CastMember* member, std::string text) override;

    // ---- the controller's dialogs and popups (TheScriptDialogs.cpp) ----
    // The pause menu: the game pauses and its scene dims.
    void ShowMenuPopup(const std::string& section, int id);
    // One question of cfg/popup.cfg; stacked over the dialog that is up or
    // alone. x = -1 centres it.
    void ShowMessagePopup(const std::string& section, int id, DialogListener* listener, int x, int y,
                          bool stacked);
    // The options and rules dialogs, each with its layout read afresh.
    void ShowOptions() override;
    void ShowRules() override;
    void ShowPlayAsDialog(int variant) override;
    CastMemberDialog* OpenPlayAsDialog(Cast* scene, int dialogId) override;
    bool PlayAsDialogClosed(bool ok, const std::string& name) override;
    void SetPlayAsNames() override;
    void ShowHighScoresDialog() override;
    using AppScript::DialogItemSet;
    void DialogItemSet(int dialogId, int itemId, int value, bool flag) override;
    void DialogItemSet(int dialogId, int itemId, int value, std::string text) override;
    // Removes a player's save file and its twin.
    void DeletePlayerSaves(const std::string& name);

    // ---- the search-screen cache (TheScriptSearchCache.cpp) ----
    // The cached search screen of (location, set, replay), built when missing.
    CSearchScreen* PreloadSearchLevel(const std::string& location, int set, bool replay);
    // Always builds a new screen for a search the save file restores; the
    // screen it replaces is destroyed with the deferred deletion.
    CSearchScreen* PreloadSearchLevelFromSave(const std::string& location, int set, bool replay);
    CSearchScreen* FindLoadedSearchScreen(const std::string& location, int set, bool replay);
    void DestroyLoadedSearchScreens() override;
    void RefreshForNewGame() override;

    // ---- jewels, coins and hint slots on the panel (TheScriptCounters.cpp) ----
    // Each counts on the left panel when it exists (which draws it), else on
    // the counters alone. The score's sum and roll are the counters' own.
    void AddZovor() override;
    void AddCoin() override;
    void RefreshCoins() override;
    void ResetCoins();
    // Stores hints in numSpecials and redraws the slots.
    void RefreshHintCoins(int hints) override;
    void addSpecial();
    void UpdateZovorTextPos();
    void UpdateScoreText();
    void UpdateVehicle() {}

    // ---- members (the tests and tools read some of them; the layers below
    // reach the controller only through its host interfaces) ----
    TheGame* game; // not owned; the application outlives its script
    int gamesPlayed = 0;
    std::atomic<bool> gameResourcesLoaded{false};
    bool clueDebugging = false;
    bool mapDebugging = false;
    std::string forcedSearchLocation;
    int forcedSearchSet = 1;
    std::list<std::string> petsFound;
    // The game's sound effects (cfg/sounds.cfg), registered while it lives.
    ConfigFile* soundsConfig = nullptr; // owned
    // The game's music, for the controller and every screen.
    MusicPlayer music{[this] { return GetCast(); }};
    MyFadeOutCastMemberImage* loadingSplash = nullptr; // not owned; the game scene's, kept for the run
    CastMemberImage* loadingIndicator = nullptr;       // not owned; the game scene's
    int gameVariant = -1;
    bool gameCounted = false;
    bool gameStarted = false;
    bool gameDestroyed = false;
    TheConfigFile* gameConfig = nullptr;         // owned
    LoadingThread* commonImagesLoader = nullptr; // owned
    bool leavingGame = false;
    std::string pendingSearchLocation;
    int pendingSearchSet = 0;
    bool pendingSearchReplay = false;
    bool pendingSearchFlag = false;
    MenuTitles titles; // the main menu's title images
    // The first-time tool-tip flags, on the shell's switch for balloons.
    ToolTipFlags toolTips{_tooltipsOn};
    // The player's counters and skills, from a new game's values on; the
    // panel draws them and every host hands them out.
    PlayerCounters counters;
    std::map<SearchKey, CSearchScreen*> searchScreenCache; // screens owned (deleted through their scene)
    CDKGameStateData* gameState = nullptr;                 // owned
    CPetsInfo* petsInfo = nullptr;                         // owned
    std::string match3LevelName;
    bool match3Flag = false;
    int targetScreen = 0;
    int splashHiddenScreen = -1;
    int CurrentScreen = kNoScreen;
    int previousScreen = kNoScreen;
    bool journalOpened = false;
    // The screens, made on first use (owned; deleted through their scene).
    CEarlyZovorBoardScreen* zovorBoardScreen = nullptr;
    CMatch3* match3Screen = nullptr;
    CJournalScreen* journalScreen = nullptr;
    CMapScreen* mapScreen = nullptr;
    CCutsceneScreen* cutsceneScreen = nullptr;
    CSearchScreen* searchScreen = nullptr; // not owned; one of searchScreenCache
    bool newLevelLoaded = false;
    CastMemberText* statsText = nullptr;      // never made; TheGame's frame count looks for it
    CastMemberImage* focusSplash = nullptr;   // not owned; the current scene's
    CastMemberImage* goodWorkImage = nullptr; // not owned; the game scene's
    bool contestActive = false;
    ZL3ContestInfo* contestInfo = nullptr; // owned; never made by the game
    // The controller's own dialogs and their layouts.
    ControllerDialogs dialogs;

    // ---- the left panel and its widgets (TheScriptPanel.cpp) ----
    // Builds every panel element still missing, with the clock (game state 100).
    void InitCastMembers();
    // What the journal switches build: the loading indicator and the panel's
    // fixed elements when missing, their buttons enabled or not.
    void CreateMissingPanelElements(bool enable);
    void DriveGameTimer(CMTarsiScreen* screen, bool on) override;
    // At the end of the run: every panel element leaves the scene.
    void DestroyLeftPanel();
    CCommonDonationBox* NewDonationBox() override;
    CLeftPanel* GetLeftPanel() override { return leftPanel; }
    void UpdateStats(int n);
    int subtractGameTime();
    void FoundPet(const std::string& petId, const std::string& location, int set) override;
    void SyncVehiclePetUIElements() {}
    void DestroyVehiclePetElements() {}

    // ---- GameStateHost: what the save file and the storyline ask
    // (TheScriptGameState.cpp) ----
    PlayerCounters& Counters() override { return counters; }
    void SetCurrentScreenId(int screen) override { CurrentScreen = screen; }
    SavedSettings GetSavedSettings() override;
    void ApplySavedSettings(const SavedSettings& settings) override;
    bool MapDebugging() const override { return mapDebugging; }
    bool MapOffers(const std::string& location, int set) override;
    void ResetMapForSave() override;
    void RevealMapLocation(const std::string& location, bool open) override;
    void PreloadSearch(const std::string& location, int set, bool replay) override;
    int SearchCluesLeft(const std::string& location, int set, bool replay) override;
    void HandSavedItemsToSearches(const Map_GameStateData& map, const Search_GameStateData& searches,
                                  std::size_t from, bool replay) override;
    void PrepareMapForLevel() override;
    bool OpenLevelLocation(const LocationSetId& record, bool replay) override;
    void LockAllMapLocations() override;
    void SetLevelUnderWay(bool underWay) override { newLevelLoaded = underWay; }
    void SetJournalOpened(bool opened) override { journalOpened = opened; }
    void TakeBackLevelGains() override;
    void LeaveAtStoryEnd() override { DialogButtonClicked(ControllerDialogs::kMainMenuQuestion, 1, 1); }
    void ShowJournalScreen() override;
    bool ShowForcedSearch() override;
    bool ReopenSavedScreen(int screen) override;
    // A game saved on a won board's tally or skills dialog: the match-3
    // screen with that board's look and the skills dialog up; false when the
    // save is not after a level that has a next one.
    bool ReopenDueSkills();
    // Screen 8 made current and shown at once, without the loading splash.
    void ShowMatch3AtOnce();

    // ==== ScreenHost: what every screen asks, and as a HudHost the panel and
    // its widgets. The switches and the jewel, coin and hint operations above
    // answer it under their own names; the panel's own operations are the
    // panel's. The scene and the framework are the shell's. ====
    Cast* GetCast() override { return AnimatedAppScript::GetCast(); }
    Framework* GetFramework() override { return AnimatedAppScript::GetFramework(); }
    void CutsceneEnded() override;
    // What the panel, the clock and the donation boxes ask (TheScriptPanel.cpp).
    Cast* GetHudCast() override;
    int GetCurrentScreenId() override { return CurrentScreen; }
    bool NoToolTipsUp() override;
    void ClockTimeUp(CastMember* clock) override;
    void PlaySound(const std::string& name, int loops) override;
    CGameTime* GetTimePool() override;
    Font* GetStatsFont() override;
    ButtonListener* GetPanelButtonListener() override { return this; }
    void AddSearchPendingScore(int points) override;
    void SearchPickedUpZovor() override;
    void SearchPickedUpCoin() override;
    // What the search screen asks (TheScriptSearchHost.cpp).
    CMTarsiScreen* GetCurrentSearchScreen() override;
    ConfigFile* GetSearchGameSettings() override;
    CastMemberCursor* GetSearchCursor() override;
    bool ClueDebugging() override { return clueDebugging; }
    bool GetForcedSearch(std::string& location, int& set) override;
    bool ContestActive() override { return contestActive; }
    void CountFoundCoin() override;
    MusicPlayer& GetMusicPlayer() override { return music; }
    void FadeOutLoadingSplash(int ms) override;
    void ForgetWonSearch(const std::string& location, int set) override;
    bool LevelRequirementsMet() override;
    void RequestMainMenu(int delayMs) override { ChangeState(APPSTATE_GAME_MENU_REQUEST, delayMs); }
    void WalkSearchStep(CMTarsiScreen* screen) override;
    // What the other screens ask (TheScriptScreenHosts.cpp).
    CDKGameStateData* GetGameState() override { return gameState; }
    DialogListener* GetControllerDialogListener() override { return this; }
    ConfigFile* GetThemeSkin() override;
    bool IsCoveredByLoadingSplash() override;
    ToolTipFlags& ToolTips() override { return toolTips; }
    CastMemberImage* GetGoodWorkImage() override;
    void HideGoodWorkImage() override;
    int GetGameVariant() override { return AppScript::GetGameVariant(); }
    bool IsCachedSearchFinished(const std::string& location, int set, bool replay) override;
    // ==== end of ScreenHost ====

    // The panel's layout reader and the panel (owned; the panel draws the
    // counters above, which stay the controller's).
    std::unique_ptr<CLeftPanelConfigFile> leftPanelConfig{new CLeftPanelConfigFile("cfg/leftpanel.cfg")};
    std::unique_ptr<CLeftPanel> leftPanelOwner{new CLeftPanel(this, leftPanelConfig.get(), counters)};
    CLeftPanel* const leftPanel = leftPanelOwner.get(); // not owned; leftPanelOwner's

    // ---- the shell's state, seen from the game ----
    // (ResumingSavedGame is the shell's reader.)
    void SetResumingSavedGame(bool on) { _resumingSavedGame = on; }
    bool GameCompleted() const override { return _deleteSavesOnStart; }
    void SetGameCompleted(bool on) override { _deleteSavesOnStart = on; }

    // ---- the shell's dialog hooks (TheScriptDialogs.cpp) ----
    CastMemberDialog* CreatePlayDialog() override;
    ConfigFile* CreateRelaxedConfig() override;
    void ShowRelaxedDialog(OptionsDialog* options) override;
    bool IsLevelUnderWay() override { return newLevelLoaded; }
    bool IsRelaxedGame() override { return newLevelLoaded && GetGameVariant() == kRelaxedVariant; }
    void ShowGameCredits() override;

    // Where the developer's walk over the search locations stands.
    SearchWalk diagnosticsWalk;

    // The program ends during a game (called by the application on its way
    // out): the boards stored and the game saved, as the pause menu's Quit
    // would, wherever the pause menu could open.
    void KeepProgressOnQuit();

private:
    // The controller's own bookkeeping, which no layer below reads.
    bool exiting = false;
    std::string nextSearchLocation;
    int nextSearchSet = 0;
    bool nextSearchReplay = false;
    bool nextSearchFlag = false;
    int stateBeforeSearchSwitch = 0;

    void OpenPauseMenu();
    // The board screens store their boards; the player's file is written.
    void StoreBoardsAndSave();
    // The save of a game left on a won board's tally or skills dialog.
    void SaveSettledLevel();
    // The save of a game left between a board's win and its tally: settled
    // as the tally would settle it, the running game's account untouched.
    void SaveWonLevel();
    void ShowQuitDialog();
    void CONTEST_CloseAndResume();

    // game.cfg [game] force_search_screen; only a plain location name forces.
    void ReadForcedSearchScreen();
    CastMemberImage* FocusSplash(); // made once in the current scene
    bool DialogOverStartScene();
    FrPoint LogoPosition(); // the menu scene's [logo] pos

    std::string _noPlayerText; // the menu's text while no player is chosen
};
