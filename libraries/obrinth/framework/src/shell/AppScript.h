#pragma once
// AppScript: the application shell's top-level script, the one script the
// primary animation manager runs each frame. It owns the life of the program
// from the first frame to the quit code: the splash set-up and fades, the
// background loading of the menu and game resources, the main menu, the
// hand-over of the primary scene to the game and back, and quitting. It
// knows nothing of the game: a game script derives from it (through
// AnimatedAppScript), calls its DoState first and owns the states from 100
// upwards; where the shell needs something only the game or the dialog layer
// can make, it asks a virtual operation whose default does the least.
//
// States (names below): 0-7 the splash, 8-11 the menu (it idles in 11),
// 13-16 into the game (ending at 100), 17-20 back out of it (to the menu, or
// straight into a new game), 21-23 quitting with code 0.
//
// Ownership: the script owns its readers (splash, menu, loading text, the
// relaxed-mode reader, the players list), its music and volume sample, its
// two loading threads, its tracker and the menu scene (a member object). The
// menu sprites belong to the menu scene; the script keeps plain pointers to
// them, forgotten through OptionsRulesCheck when a scene deletes one. The
// framework, the game scene and the vendor reader are not owned.
//
// Threads: LoadMenuResources runs on the menu loader's thread; it writes the
// menu reader and sets _menuResourcesLoaded as its very last step, and the
// main thread reads nothing it wrote before that flag. Everything else runs
// on the main thread.
//
// The bodies: AppScript.cpp (construction, destruction, the frame, the states
// and their cues), AppScriptMenu.cpp (menu resources, menu sprites, buttons,
// music, the loading text and the dialog hooks) and AppScriptUpdate.cpp (the
// update server's answer: promotions, news, update offers and the menu's
// extras).

#include <atomic>
#include <string>
#include <vector>

#include "dialogs/DialogListener.h"
#include "media/CueListener.h"
#include "scene/Cast.h"
#include "scene/Script.h"
#include "sprites/ButtonListener.h"

class CastMember;
class CastMemberButton;
class CastMemberDialog;
class CastMemberImage;
class CastMemberText;
class CastMemberTextImage;
class ConfigFile;
class ConfigFileDeleteNameDialog;
class ConfigFileEnterNameDialog;
class ConfigFileHighDetailDialog;
class ConfigFileMenu;
class ConfigFilePlayAsDialog;
class ConfigFileRulesDialog;
class ConfigFilePlayers;
class ConfigFileSplash;
class ConfigFileTellAFriendDialog;
class ConfigFileVendor;
class Control;
class ControlLabel;
class Font;
class Framework;
class GameTime;
class LoadingThread;
class Music;
class OptionsDialog;
class Sound;
class Thread;
class Tracker;
struct ChannelLink;
struct MenuScreenButton;

class AppScript : public Script, public ButtonListener, public CueListener, public DialogListener {
public:
    enum ShellState {
        SHELL_SPLASH_SETUP = 0,
        SHELL_SPLASH_SHOW = 1,
        SHELL_LOAD_MENU = 2,
        SHELL_SPLASH_FRAME = 3,
        SHELL_SPLASH_DONE = 4,
        SHELL_SPLASH_SKIP = 5,
        SHELL_SPLASH_FADEOUT = 6,
        SHELL_CONNECT_CHECK = 7,
        SHELL_MENU_ENTER = 8,
        SHELL_LOAD_GAME = 9,
        SHELL_WEB_REPLY = 10,
        SHELL_MENU_NEWS = 11,
        SHELL_MENU_TO_GAME = 13,
        SHELL_MENU_FADEOUT = 14,
        SHELL_GAME_CAST = 15,
        SHELL_GAME_START = 16,
        SHELL_GAME_RESTART = 17,
        SHELL_GAME_TO_MENU = 18,
        SHELL_MENU_CAST = 19,
        SHELL_GAME_DESTROY = 20,
        SHELL_QUIT_REQUEST = 21,
        SHELL_QUIT_FADEOUT = 22,
        SHELL_QUIT = 23,
        SHELL_GAME_FIRST = 100
    };

    // Menu button ids.
    enum MenuButton {
        kQuitButton = 11,
        kOptionsButton = 12,
        kPlayButton = 13,
        kRulesButton = 14,
        kHostButton = 15,
        kPlayerButton = 16,
        kUpdateButton = 17,
        kDistButton = 18,
        kHighscoreButton = 19,
        kCreditsButton = 20
    };

    // Dialog ids of the shell.
    enum ShellDialog {
        kPlayAsDialog = 1,
        kOptionsDialog = 4,
        kPlayModeDialog = 6,
        kRulesDialog = 8,
        kUpdateDialog = 60,
        kPromoDialog = 61
    };

    static constexpr int kSplashToShowFullScreenMs = 2000;
    static constexpr int kFadeOutToMenuFullScreenMs = 1500;
    static constexpr int kMenuPollMs = 50;
    static constexpr int kAssumedCpuMhz = 900;

    // The framework may be null (tests of single operations); every service
    // that needs it is then skipped.
    AppScript(Framework* framework, GameTime* clock);
    ~AppScript() override;
    AppScript(const AppScript&) = delete;
    AppScript& operator=(const AppScript&) = delete;
    // Deletes a dialog: through its scene when it is in one, else directly;
    // clears the pointer.
    static void DropDialog(CastMemberDialog*& dialog);

    // ---- Script ----
    void DoState(int state) override;
    void DoScript(uint32_t now) override;
    // Every frame while a start waits or a loading thread is to be collected.
    uint32_t NextDueTime(uint32_t now) override;
    // Reads the menu configuration; on the menu loader's thread (yield true)
    // or on the main thread. Sets _menuResourcesLoaded last; always true.
    bool LoadMenuResources(bool yield) override;

    // ---- hooks for the game script (defaults do nothing) ----
    virtual void RefreshForNewGame() {}
    virtual void DeleteSavedFiles() {}
    // Called by the framework as the main loop ends: waits, polling every
    // 20 ms, for the menu and then the game loading thread to finish, and
    // deletes each. It does not end a thread that never finishes.
    void WaitOnThreads() override;
    // Tells the tracker, when there is one, that the level paused or resumed.
    void LevelPaused(bool paused) override;
    virtual void InitGame() {}
    virtual void DestroyGame() {}
    virtual void SetFullScreen(bool on);
    virtual void SetOption(uint32_t bits) { _options |= bits; }
    // True stops a start request before the game is entered.
    virtual bool HandleOptionalStartButtonBehavior() { return false; }
    virtual int DetermineModeToEnterOnSaveGame(const std::string& location);

    // ---- listeners ----
    void ButtonClicked(int id, int how) override;
    // The fade cues of the states: 7 screen faded in, 8 screen faded out.
    void Cue(CastMember* member, int code, int value) override;
    void Cue(CastMember* member, int code, std::string text) override;
    void DialogTimesUp(int dialogId) override { (void)dialogId; }
    void DialogButtonClicked(int dialogId, int itemId, int how) override;
    using DialogListener::DialogItemSet;
    void DialogItemSet(int dialogId, int itemId, int value, bool committed) override;
    void DialogDetached(int dialogId) override { (void)dialogId; }

    // ---- the splash and the menu ----
    // The splash subclass draws its splash here and asks for state 2 once it is up.
    virtual void CreateSplashObjects() {}
    virtual void DeleteSplashObjects() {}
    // Builds the menu sprites once, into the current scene.
    virtual void CreateMenuObjects();
    virtual void CreateMenuAnimations(int startState);
    // Opens an http(s) address in the browser (through the platform's checks).
    virtual void ShowURL(const std::string& url);
    // Hands the current player's names to the framework; nothing while the
    // shell has no player list.
    virtual void SetPlayAsNames();
    virtual bool SetPlayAsNamesFromSave(const std::string& path);
    virtual void ShowHighScoresDialog() {}
    virtual void UpdatePlayerRating(int rating);
    // The start request.
    virtual void ShowCredits(int how);
    virtual void ShowOptions();
    virtual void ShowPlayAsDialog(int variant);
    virtual void ShowReplayAnyBoard(bool on) { (void)on; }
    virtual void ShowRules();
    virtual bool PlayAsDialogClosed(bool ok, const std::string& name);
    virtual void DeletedPlayer(const std::string& name) { (void)name; }
    // The scene the primary animation manager shows now.
    virtual Cast* GetCast();
    virtual Cast* GetGameCast() { return _gameCast; }
    virtual Cast* GetMenuCast() { return &_menuCast; }
    virtual int GetGameVariant() { return _gameVariant; }
    virtual void SetGameVariant(int variant);
    virtual void UnsetGameVariant() { _gameVariant = -1; }
    // The usage tracker: null unless game.cfg betatracker is on; made on the
    // first call that finds it on, and kept.
    virtual Tracker* GetTracker();
    virtual void StartMenuMusic();
    virtual void SetEarlyUpdate(bool on) { _earlyUpdate = on; }
    // Forgets the sprite when it is a dialog the shell keeps a pointer to, so
    // a scene deleting it leaves no stale pointer behind; returns the sprite.
    virtual CastMember* OptionsRulesCheck(CastMember* member);
    virtual bool PlayerIsSelected(int variant);
    virtual void ShowUpdaterDialog(const std::string& reply);
    // True means the update was handled and no dialog is shown.
    virtual bool HandleUpdate(bool required, const std::string& url, const std::string& message);
    virtual void ShowLoadingText();
    virtual void EndLoadingText();

    // The relaxed-mode reader, made in state 0 (a constructor would miss the
    // game's override) and owned by the shell; the shell itself needs none.
    virtual ConfigFile* CreateRelaxedConfig() { return nullptr; }

    // The dialogs the menu opens. They belong to the dialog layer; each
    // returns the dialog it showed (the scene owns it) or null, which the
    // shell's own versions return after a log line.
    virtual CastMemberDialog* OpenRulesDialog(Cast* scene, int dialogId);
    virtual CastMemberDialog* OpenOptionsDialog(Cast* scene, int dialogId);
    virtual CastMemberDialog* OpenPlayAsDialog(Cast* scene, int dialogId);

    // The game's play-mode dialog for a new game, shown; null (the default)
    // starts the game at once.
    virtual CastMemberDialog* CreatePlayDialog() { return nullptr; }
    // True while a level is being played (the options dialog then offers
    // relaxed mode).
    virtual bool IsLevelUnderWay() { return false; }
    // True while the game under way is a relaxed one (the options dialog's
    // relaxed-mode box shows it).
    virtual bool IsRelaxedGame() { return false; }
    // Shows the relaxed-mode dialog over the options dialog; the game's.
    virtual void ShowRelaxedDialog(OptionsDialog* options) { (void)options; }
    // The game's credits (button 21 of the options dialog).
    virtual void ShowGameCredits() {}

    // The greeting for a player name: the word and the name in the order of
    // dplayas.cfg [text] placement; the word alone without a name.
    std::string GreetingFor(const std::string& name) const;

    // The wrapping settings of dialog text boxes, from menu.cfg [multiline].
    static int GetMultilineSplit();
    static std::string GetMultilineEnd();

    // ---- read access for the game script, the tracker and tests ----
    ConfigFileMenu* GetMenuConfig() { return _menuResourcesLoaded ? _menuConfig : nullptr; }
    ConfigFileSplash* GetSplashConfig() { return _splashConfig; }
    ConfigFilePlayers* GetPlayers() { return _players; }
    ConfigFile* GetRelaxedConfig() { return _relaxedConfig; }
    Framework* GetFramework() { return _framework; }
    bool MenuResourcesLoaded() const { return _menuResourcesLoaded; }
    bool MenuBuilt() const { return _menuBuilt; }
    bool LoadingTextShown() const { return _loadingTextShown; }
    CastMemberButton* GetStartButton(int index) const;
    CastMemberButton* GetQuitButton() const { return _quitButtonSprite; }
    CastMemberButton* GetRulesButton() const { return _rulesButtonSprite; }
    CastMemberButton* GetCreditsButton() const { return _creditsButtonSprite; }
    CastMemberButton* GetPlayButton() const { return _playButtonSprite; }
    CastMemberButton* GetUpdateButton() const { return _updateButtonSprite; }
    CastMemberButton* GetHostButton() const { return _hostButtonSprite; }
    CastMemberText* GetPlayerNameText() const { return _playerNameText; }
    CastMemberDialog* GetPlayAsDialog() const { return _playAsDialog; }
    CastMemberDialog* GetRulesDialog() const { return _rulesDialog; }
    CastMemberDialog* GetOptionsDialog() const { return _optionsDialog; }
    CastMemberDialog* GetPlayDialog() const { return _playDialog; }
    CastMemberDialog* GetEnterNameDialog() const { return _enterNameDialog; }
    CastMemberDialog* GetDeleteConfirmDialog() const { return _deleteConfirmDialog; }
    bool ResumingSavedGame() const { return _resumingSavedGame; }
    bool StartPending() const { return _startPending; }
    const std::vector<CastMemberImage*>& GetMenuAnims() const { return _menuAnims; }
    const std::string& GetWebReply() const { return _webReply; }
    bool UpdateServerReached() const { return _updateServerReached; }
    CastMemberDialog* GetUpdateDialog() const { return _updateDialog; }
    CastMemberDialog* GetRelaxedModeDialog() const { return _relaxedModeDialog; }
    const std::string& GetUpdateUrl() const { return _updateUrl; }
    bool UpdateRequired() const { return _updateRequired; }
    bool TooltipsOn() const { return _tooltipsOn; }
    ConfigFile* GetOptionsConfig() { return _menuResourcesLoaded ? _optionsConfig : nullptr; }
    const std::vector<CastMemberButton*>& GetExtraButtons() const { return _extraButtons; }
    const std::vector<Control*>& GetMenuControls() const { return _menuControls; }
    const std::vector<CastMemberText*>& GetExtraLabels() const { return _extraLabels; }
    // The news lines made so far (the menu scene's sprites).
    const std::vector<CastMemberText*>& GetNewsLines() const { return _newsLines; }

protected:
    friend class OptionsDialog;
    friend class PlayAsDialog;

    // The shell's states by group (AppScript.cpp); each ignores the states
    // of the other groups.
    void DoSplashState(int state);
    void DoMenuState(int state);
    void DoIntoGameState(int state);
    void DoOutOfGameState(int state);
    void DoQuitState(int state);

    // State 10: acts on the answer of the update server (promotion, news,
    // required or optional update), else re-offers a remembered update.
    void ReadWebReply();
    // State 11: the news text as lines on the menu.
    void CreateNewsLines();
    // The [extras] controls of menu.cfg, in key order; buttons among them
    // become menu buttons.
    void CreateExtraControls();
    // A label of the [extras] controls as a text sprite of the menu scene.
    void CreateExtraLabel(ControlLabel* label, int priority);

    // The menu fade time (menu.cfg, or the splash's without a menu).
    int MenuFadeTime();
    int SplashFadeTime();
    bool NoMenu();
    AnimationManager* Primary();
    bool FullScreenSetting();
    // The usual set-up of a menu button from its record.
    void SetUpButton(CastMemberButton* button, const MenuScreenButton* record, const char* name);
    CastMemberButton* MakeLinkButton(ChannelLink& link, const char* section, int id, const char* name);
    void CollectLoader(Thread*& loader, const char* failed, const char* loaded);
    // Starts the game's loader once per visit of the menu, with the loading thread allowed.
    void StartGameLoader();
    void ApplyStartSettings();
    void CreatePlayerTexts();
    bool SaveHasEntries(const std::string& path);

    std::string _saveFilePath;
    bool _variantTwo = false;
    bool _tooltipsOn = true;
    bool _canResumeStart = true;
    bool _startWaitsForPlayer = false;
    bool _startPending = false;
    Framework* _framework; // not owned; the application outlives its script
    // Written last by the menu loader; the main thread reads the menu
    // readers only once it is set.
    std::atomic<bool> _menuResourcesLoaded{false};
    Thread* _menuLoader = nullptr;   // owned; a LoadingThread of the menu resources
    Thread* _gameLoader = nullptr;   // owned; a LoadingThread of the game resources
    bool _gameLoaderStarted = false; // in this visit of the menu
    bool _updateServerReached = false;
    ConfigFileSplash* _splashConfig = nullptr; // owned
    ConfigFileMenu* _menuConfig = nullptr;     // owned
    ConfigFileVendor* _vendorConfig;           // not owned; the framework's
    ConfigFilePlayers* _players = nullptr;     // owned
    // The dialogs' readers, made by LoadMenuResources (owned).
    ConfigFilePlayAsDialog* _playAsConfig = nullptr;
    ConfigFileEnterNameDialog* _enterNameConfig = nullptr;
    ConfigFileDeleteNameDialog* _deleteNameConfig = nullptr;
    ConfigFileRulesDialog* _rulesConfig = nullptr;
    ConfigFile* _playConfig = nullptr;
    ConfigFile* _optionsConfig = nullptr;
    ConfigFileHighDetailDialog* _highDetailConfig = nullptr;
    ConfigFileTellAFriendDialog* _tellAFriendConfig = nullptr;
    Music* _splashMusic = nullptr;  // owned
    Music* _menuMusic = nullptr;    // owned
    Sound* _volumeSample = nullptr; // owned
    bool _menuBuilt = false;
    bool _returningFromGame = false;
    std::vector<CastMemberImage*> _menuAnims; // not owned; the menu scene's sprites
    // Sprites of the menu scene (not owned; the scene deletes them).
    CastMemberButton* _startButtonSprites[10] = {};
    CastMemberButton* _playButtonSprite = nullptr;
    CastMemberButton* _rulesButtonSprite = nullptr;
    CastMemberButton* _optionsButtonSprite = nullptr;
    CastMemberButton* _highscoreButtonSprite = nullptr;
    CastMemberButton* _creditsButtonSprite = nullptr;
    CastMemberButton* _quitButtonSprite = nullptr;
    CastMemberButton* _hostButtonSprite = nullptr;
    CastMemberButton* _distButtonSprite = nullptr;
    CastMemberButton* _updateButtonSprite = nullptr;
    CastMemberButton* _playerButtonSprite = nullptr;
    CastMemberText* _playerNameText = nullptr; // not owned; the menu scene's
    bool _showLocation = false;
    CastMemberText* _ratingText = nullptr; // not owned; the menu scene's
    std::string _ratingLabel;
    bool _showRating = false;
    bool _ratingTextVisible = true;
    bool _locationInNameText = true;
    Cast* _gameCast; // not owned; the primary manager's own scene
    Cast _menuCast;
    // Dialogs shown from the menu (not owned: their scene deletes them; the
    // shell deletes one directly only when no scene holds it).
    CastMemberDialog* _playAsDialog = nullptr;
    CastMemberDialog* _rulesDialog = nullptr;
    CastMemberDialog* _optionsDialog = nullptr;
    CastMemberDialog* _playDialog = nullptr;
    CastMemberDialog* _updateDialog = nullptr;
    CastMemberDialog* _deleteConfirmDialog = nullptr;
    CastMemberDialog* _enterNameDialog = nullptr;
    CastMemberDialog* _tellAFriendDialog = nullptr;
    CastMemberDialog* _relaxedModeDialog = nullptr;
    std::string _playingAsWord;
    CastMemberTextImage* _menuLoadingText = nullptr; // not owned; the menu scene's
    CastMemberTextImage* _gameLoadingText = nullptr; // not owned; the game scene's
    ConfigFile* _loadingConfig = nullptr;            // owned
    bool _loadingConfigFailed = false;
    ConfigFile* _relaxedConfig = nullptr; // owned; made by CreateRelaxedConfig in state 2
    std::string _updateUrl;
    std::vector<CastMemberButton*> _extraButtons; // not owned; the menu scene's
    std::vector<Control*> _menuControls;          // owned; the [extras] controls
    std::vector<CastMemberText*> _extraLabels;    // not owned; the menu scene's, showing [extras] labels
    std::vector<CastMemberText*> _newsLines;      // not owned; the menu scene's
    std::string _newsLinesText;                   // the news text the lines show
    Font* _updateFont = nullptr;                  // released with ConfigFile::SafeFontDelete
    Font* _updateFont2 = nullptr;                 // released with ConfigFile::SafeFontDelete
    std::string _webReply;
    bool _updateRequired = false;
    Cast* _currentCast; // not owned; the menu scene or the game scene
    int32_t _gameVariant = -1;
    bool _restartGame = false;
    bool _loadingTextShown = false;
    Tracker* _tracker = nullptr; // owned
    bool _earlyUpdate = false;
    uint32_t _options = 1;
    bool _resumingSavedGame = false;
    bool _deleteSavesOnStart = false;
};
