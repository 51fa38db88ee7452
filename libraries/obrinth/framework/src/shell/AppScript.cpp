/*
 * Drives the program from splash to menu to game and back as a chain of numbered states. DoState
 * sends a state to its group function, which does the work and then either asks for the next state
 * itself or starts a fade and leaves the next step to Cue, called when that fade ends. DoScript
 * runs the chain every frame and collects finished loading threads. The flags _restartGame,
 * _returningFromGame and _gameLoaderStarted carry decisions from one state to a later one, so the
 * places where they are set and cleared matter.
 */
#include "shell/AppScript.h"

#include <SDL.h>

#include "app/Application.h"
#include "app/Framework.h"
#include "app/LoadingThread.h"
#include "foundation/ConfigFileGame.h"
#include "foundation/ConfigFilePlayers.h"
#include "media/Mixer.h"
#include "media/Music.h"
#include "media/Sound.h"
#include "platform/Platform.h"
#include "scene/AnimationManager.h"
#include "shell/ConfigFileMenu.h"
#include "shell/ConfigFileSplash.h"
#include "shell/Tracker.h"
#include "shell/WebUpdater.h"
#include "dialogs/CastMemberDialog.h"
#include "dialogs/ConfigFileDeleteNameDialog.h"
#include "dialogs/ConfigFileEnterNameDialog.h"
#include "dialogs/ConfigFilePlayAsDialog.h"
#include "dialogs/ConfigFileHighDetailDialog.h"
#include "dialogs/ConfigFileRulesDialog.h"
#include "dialogs/ConfigFileTellAFriendDialog.h"
#include "dialogs/Control.h"
#include "sprites/CastMemberTextImage.h"

namespace {

const char* const kSplashFile = "cfg/splash.cfg";
const char* const kPlayersFile = "players.cfg";

// Takes the framework as an argument so that the constructor's initializer list can use it before
// the members are set. Null gives null, which callers must test for.
AnimationManager* PrimaryOf(Framework* framework)
{
    return framework ? framework->GetAnimationManager() : nullptr;
}

} // namespace

AppScript::AppScript(Framework* framework, GameTime* clock)
    : Script(clock),
      _framework(framework),
      _vendorConfig(framework ? framework->GetVendorConfig() : nullptr),
      _gameCast(PrimaryOf(framework) ? PrimaryOf(framework)->GetCast() : nullptr),
      _menuCast(PrimaryOf(framework), PrimaryOf(framework) ? PrimaryOf(framework)->GetFadeCanvas() : nullptr),
      _currentCast(&_menuCast)
{
    SetName("AppScript");
    _menuCast.SetName("MenuCast");
    // _gameCast was taken from the primary manager in the initializer list, before this call
    // replaces the scene it shows. State 15 puts that scene back; fetching it after this line
    // would yield the menu scene.
    if (AnimationManager* primary = PrimaryOf(framework))
        primary->SetCast(&_menuCast);
}

AppScript::~AppScript()
{
    // The callbacks given to mixer::WhenOpen capture this and touch _splashMusic, so they are
    // withdrawn before anything is torn down.
    mixer::Forget(this);
    delete _tracker;
    _tracker = nullptr;
    // Loaders read the readers below: they end first.
    delete _menuLoader;
    _menuLoader = nullptr;
    delete _gameLoader;
    _gameLoader = nullptr;

    Cast* gameCast = _gameCast;
    // Tells whether one of the two scenes still holds the sprite, and so whether the scene or this
    // destructor has to delete it. Null counts as not held.
    auto inScene = [this, gameCast](CastMember* member) {
        return member && (_menuCast.Contains(member) || (gameCast && gameCast->Contains(member)));
    };
    // A dialog in a scene is left to that scene's deferred deletion; one that
    // sits in no scene is deleted here.
    CastMemberDialog** dialogs[] = {&_playAsDialog,      &_rulesDialog,       &_optionsDialog,
                                    &_playDialog,        &_updateDialog,      &_enterNameDialog,
                                    &_tellAFriendDialog, &_relaxedModeDialog, &_deleteConfirmDialog};
    for (CastMemberDialog** dialog : dialogs) {
        if (*dialog && !inScene(*dialog))
            delete *dialog;
        *dialog = nullptr;
    }
    if (_menuLoadingText && _menuCast.Contains(_menuLoadingText))
        _menuCast.SafeDelete(_menuLoadingText);
    _menuLoadingText = nullptr;
    if (_gameLoadingText && gameCast && gameCast->Contains(_gameLoadingText))
        gameCast->SafeDelete(_gameLoadingText);
    _gameLoadingText = nullptr;

    // The framework's cursor may sit in the menu scene, which dies with us:
    // it must not keep pointing at it.
    if (CastMember* cursor = _menuCast.GetCursor()) {
        _menuCast.SetCursor(nullptr);
        // The cursor outlives the menu scene, so its link back is cut, but only if it still names
        // this scene.
        if (cursor->GetCast() == &_menuCast)
            cursor->SetCast(nullptr);
    }

    // The menu sprites show copies of the menu reader's pictures: they go
    // with the menu scene before the reader goes.
    _menuCast.DestroyCastMembers(this);
    // These lists hold plain pointers to sprites that went with the scene above, so they are
    // emptied, not deleted through.
    _menuAnims.clear();
    _extraButtons.clear();
    _extraLabels.clear();
    _newsLines.clear();
    ConfigFile::SafeFontDelete(_updateFont);
    ConfigFile::SafeFontDelete(_updateFont2);
    _updateFont = _updateFont2 = nullptr;

    // The primary manager must not keep showing a scene that dies with us.
    if (AnimationManager* primary = Primary())
        primary->ForgetScene(&_menuCast);

    delete _loadingConfig;
    _loadingConfig = nullptr;
    delete _splashConfig;
    _splashConfig = nullptr;
    delete _menuConfig;
    _menuConfig = nullptr;
    delete _playAsConfig;
    _playAsConfig = nullptr;
    delete _enterNameConfig;
    _enterNameConfig = nullptr;
    delete _deleteNameConfig;
    _deleteNameConfig = nullptr;
    delete _rulesConfig;
    _rulesConfig = nullptr;
    delete _playConfig;
    _playConfig = nullptr;
    delete _optionsConfig;
    _optionsConfig = nullptr;
    delete _highDetailConfig;
    _highDetailConfig = nullptr;
    delete _tellAFriendConfig;
    _tellAFriendConfig = nullptr;
    // Unlike the sprite lists above, these controls belong to the script and are deleted one by
    // one.
    for (Control* control : _menuControls)
        delete control;
    _menuControls.clear();
    delete _players;
    _players = nullptr;
    delete _relaxedConfig;
    _relaxedConfig = nullptr;
    delete _splashMusic;
    _splashMusic = nullptr;
    delete _menuMusic;
    _menuMusic = nullptr;
    delete _volumeSample;
    _volumeSample = nullptr;
}

// ---- helpers ---------------------------------------------------------------------------------

AnimationManager* AppScript::Primary()
{
    return PrimaryOf(_framework);
}

bool AppScript::NoMenu()
{
    // Without a splash reader the answer is false: the shell then behaves as if there were a menu.
    return _splashConfig && _splashConfig->_noMenu;
}

int AppScript::SplashFadeTime()
{
    // A state change with a delay below 1 never runs: 1 ms at least.
    const int time = _splashConfig ? _splashConfig->_fadeTime : 0;
    // A configured 0 becomes 1, while 500 stays 500.
    return time < 1 ? 1 : time;
}

int AppScript::MenuFadeTime()
{
    // The flag is tested before _menuConfig is touched, because until it is set the loader thread
    // may still be writing that pointer.
    ConfigFileMenu* menu = _menuResourcesLoaded ? _menuConfig : nullptr;
    if (!menu)
        return SplashFadeTime(); // no menu: the splash's time serves
    return menu->_fadeTime < 1 ? 1 : menu->_fadeTime;
}

bool AppScript::FullScreenSetting()
{
    ConfigFileGame* settings = _framework ? _framework->GetGameConfig() : nullptr;
    return settings && settings->GetFullScreen();
}

Cast* AppScript::GetCast()
{
    AnimationManager* primary = Primary();
    return primary ? primary->GetCast() : _currentCast;
}

void AppScript::SetGameVariant(int variant)
{
    _gameVariant = variant;
    _variantTwo = variant == 2;
}

void AppScript::SetFullScreen(bool on)
{
    if (AnimationManager* primary = Primary())
        primary->SetScreenMode(on);
}

int AppScript::DetermineModeToEnterOnSaveGame(const std::string& /*location*/)
{
    return 1;
}

void AppScript::LevelPaused(bool paused)
{
    if (Tracker* tracker = GetTracker())
        tracker->TrackerLevelPaused(paused);
}

Tracker* AppScript::GetTracker()
{
    if (_tracker)
        return _tracker;
    Framework* app = _framework;
    ConfigFileGame* settings = app ? app->GetGameConfig() : nullptr;
    if (settings && settings->GetBetaTracker())
        _tracker = new Tracker(app, this);
    return _tracker;
}

// Called every frame for both loaders. A running thread is left alone; a finished one has its
// result logged (negative with the failed text, positive with the loaded text, zero not at all)
// and is deleted. Clearing the caller's pointer lets NextDueTime stop asking for every frame.
void AppScript::CollectLoader(Thread*& loader, const char* failed, const char* loaded)
{
    if (!loader || loader->IsRunning())
        return;
    const int result = loader->GetReturnValue();
    if (result < 0)
        DebugVar2(1, failed, result);
    else if (result > 0)
        DebugVar2(1, loaded, result);
    delete loader;
    loader = nullptr;
}

void AppScript::StartGameLoader()
{
    // The flag outlives the thread, so Play pressed after the loader was collected does not load
    // again. The pointer test refuses a second thread while an earlier one is uncollected; the
    // flag then stays false, so state 13 can still start the loader that state 9 could not.
    if (_gameLoaderStarted || _gameLoader || !_framework || !_framework->AllowLoadingThread())
        return;
    _gameLoaderStarted = true;
    _gameLoader = new LoadingThread(_framework, 2, true, "", "");
}

void AppScript::WaitOnThreads()
{
    Thread** loaders[] = {&_menuLoader, &_gameLoader};
    for (Thread** loader : loaders) {
        if (!*loader)
            continue;
        while ((*loader)->IsRunning())
            SDL_Delay(20);
        // Deleted directly instead of through CollectLoader, so the results of threads that end
        // here are not logged.
        delete *loader;
        *loader = nullptr;
    }
}

// ---- the frame -------------------------------------------------------------------------------

void AppScript::DoScript(uint32_t now)
{
    // The start waits until the profile dialog that chose the player has
    // left the menu: the play-mode dialog cannot attach while it is up.
    if (_startPending && !_menuCast.ModalDialogUp()) {
        // Cleared before the call, so a new wait requested during ShowCredits would not be wiped
        // out.
        _startPending = false;
        ShowCredits(0);
    }
    Script::DoScript(now);
    CollectLoader(_menuLoader, "MENU Screen failed to load some resources: %d",
                  "MENU Screen loaded resources: %d");
    CollectLoader(_gameLoader, "GAME failed to load some resources: %d", "GAME loaded resources: %d");
}

uint32_t AppScript::NextDueTime(uint32_t now)
{
    // Neither a closing dialog nor a finishing thread schedules a state change, so both have to be
    // polled. With nothing pending, the base script's own schedule decides.
    if (_startPending || _menuLoader || _gameLoader)
        return now;
    return Script::NextDueTime(now);
}

// ---- the states ------------------------------------------------------------------------------

void AppScript::ApplyStartSettings()
{
    Framework* app = _framework;
    ConfigFileGame* settings = app ? app->GetGameConfig() : nullptr;
    if (!settings)
        return;
    // With this setting on, the assumed speed replaces the stored detail setting, which is read
    // back further down. A threshold of 800 gives high detail (800 < 900); one of 900 does not.
    if (settings->GetCheckCpu()) {
        // No processor speed is measured: every machine counts as 900 MHz.
        if (UsesDebugVar())
            DebugVar2(0, "System MHz = %d", kAssumedCpuMhz);
        const bool high = app->GetCPUThreshold() < kAssumedCpuMhz;
        app->SetHighDetail(high);
        settings->SetHighDetail(high, false);
        // Double buffering is only ever switched off here: a threshold of 1000 does so, while 900
        // or less leaves the setting as it is.
        if (settings->GetCpuSbThreshold() > kAssumedCpuMhz)
            settings->SetAllowDoubleBuffered(false, true);
    }
    app->ShowFPS(settings->GetFps());
    // Uses the splash reader, so state 0 has to create it before calling this function.
    app->CreateCursors(_splashConfig, _currentCast);
    Application::AllowDialogDropShadows(true);
    app->SetHighDetail(settings->GetHighDetail());
    if (AnimationManager* primary = Primary())
        primary->SetVideoMemThreshold(static_cast<unsigned>(settings->GetVideoMemThreshold()));
    app->SetVolumeMusic(settings->GetMusicVolume());
    app->SetVolumeSounds(settings->GetSoundsVolume());
    if (_splashConfig)
        app->SetDefaultFontName(_splashConfig->_defaultFont);
}

// The chain tests upper bounds only, so it depends on the numeric order of ShellState. A number in
// a gap falls to the next group and is ignored by its default case: 12 goes to DoIntoGameState,
// 100 to DoQuitState.
void AppScript::DoState(int state)
{
    // 3, 4, 5 belong to the splash subclass, 7 to a multiplayer game, 100
    // and above to the game script: no group acts on them.
    if (state <= SHELL_CONNECT_CHECK)
        DoSplashState(state);
    else if (state <= SHELL_MENU_NEWS)
        DoMenuState(state);
    else if (state <= SHELL_GAME_START)
        DoIntoGameState(state);
    else if (state <= SHELL_GAME_DESTROY)
        DoOutOfGameState(state);
    else
        DoQuitState(state);
}

// The splash: its set-up, its picture, the menu loader and its fade-out.
void AppScript::DoSplashState(int state)
{
    AnimationManager* primary = Primary();
    switch (state) {
    case SHELL_SPLASH_SETUP:
        if (_framework)
            _framework->SetScript(this);
        if (!_splashConfig)
            _splashConfig = new ConfigFileSplash(kSplashFile);
        // The splash's picture comes before its music: the music waits
        // for the audio device, which may still be opening.
        mixer::WhenOpen(this, [this] {
            // Tested inside the callback, since the device may open long after this state has
            // passed.
            if (!_splashMusic && _splashConfig && !_splashConfig->_music.empty())
                _splashMusic = Music::LoadMusic(_splashConfig->_music);
        });
        ApplyStartSettings();
        if (primary) {
            // The picture starts at alpha 0, ready for the fade-in of state 1.
            primary->SetMasterAlpha(0);
            primary->SetFadePriority(-2);
        }
        // Full screen waits 2000 ms before the splash appears; a window takes 1 ms, the shortest
        // delay that still runs.
        ChangeState(SHELL_SPLASH_SHOW, FullScreenSetting() ? kSplashToShowFullScreenMs : 1);
        break;

    case SHELL_SPLASH_SHOW:
        // The sprites are made before the fade-in starts. This state asks for no successor: the
        // override has to request state 2, because Cue ignores the end of a fade-in outside state
        // 8.
        CreateSplashObjects();
        if (primary)
            primary->FadeIn(static_cast<unsigned>(SplashFadeTime()), this);
        if (_framework)
            _framework->ShowCursor();
        mixer::WhenOpen(this, [this] {
            // Relies on the callback registered in state 0 having loaded the music; with no music
            // configured nothing plays.
            if (_splashMusic)
                Music::FadeIn(_splashMusic, 500, -1, 0);
        });
        break;

    case SHELL_LOAD_MENU:
        // Read once the splash is up rather than before its first picture:
        // only the relaxed-mode dialog, shown during a level, uses it.
        if (!_relaxedConfig)
            _relaxedConfig = CreateRelaxedConfig();
        // When loading threads are not allowed nothing is started here, and Cue loads the menu on
        // the main thread after the splash has faded out.
        if (_framework && _framework->AllowLoadingThread() && !_menuLoader)
            _menuLoader = new LoadingThread(_framework, 1, true, "", "");
        break;

    case SHELL_SPLASH_FADEOUT:
        // A multiplayer game skips this fade and goes to state 7, whose own fade-out cue leads to
        // the menu by the same branch of Cue.
        if (_framework && _framework->MultiplayerGame()) {
            ChangeState(SHELL_CONNECT_CHECK);
            break;
        }
        if (primary)
            primary->FadeOut(static_cast<unsigned>(SplashFadeTime()), this);
        Music::FadeOut(SplashFadeTime());
        break;

    default:
        break;
    }
}

// The menu: its entry, the game loader, the update server's answer, the
// news it idles on.
void AppScript::DoMenuState(int state)
{
    AnimationManager* primary = Primary();
    switch (state) {
    case SHELL_MENU_ENTER:
        // A new visit of the menu may start the game loader again. Repeating this on every poll
        // does no harm, as the loader is first asked for in state 9 or 13.
        _gameLoaderStarted = false;
        // The state requests itself every 50 ms until the loader thread sets the flag, so the main
        // thread keeps drawing the loading text instead of blocking.
        if (!_menuResourcesLoaded) {
            ShowLoadingText();
            ChangeState(SHELL_MENU_ENTER, kMenuPollMs);
            break;
        }
        EndLoadingText();
        // On the way back from a game the splash has been gone since the first visit.
        if (!_returningFromGame)
            DeleteSplashObjects();
        if (!NoMenu()) {
            if (!_players) {
                // The call hands back the earlier setting, which is restored once the reader is
                // made. Opening the players list thus runs with the notice off.
                const bool notice = Debug::ShowFastFailure(false);
                // The two strings are simply joined, so the folder has to end in a separator.
                _players = new ConfigFilePlayers(platform::GetApplicationSupportFolder() + kPlayersFile);
                Debug::ShowFastFailure(notice);
            }
            // The menu sprites stay in the menu scene during a game, so coming back must not build
            // them a second time.
            if (!_returningFromGame) {
                CreateMenuObjects();
                if (_menuConfig && _menuConfig->_backgroundImage)
                    _currentCast->SetBackground(_menuConfig->_backgroundImage);
            }
            // Music and volume sample are loaded on the first visit and kept for later ones.
            if (!_menuMusic && _menuConfig && !_menuConfig->_musicName.empty())
                _menuMusic = Music::LoadMusic(_menuConfig->_musicName);
            if (!_volumeSample && _menuConfig && !_menuConfig->_volumeSound.empty() &&
                _menuConfig->_volumeSound != "0")
                _volumeSample = Sound::LoadSound(_menuConfig->_volumeSound, false);
            StartMenuMusic();
            // The way on runs through Cue: the end of this fade-in, code 7, requests state 9.
            if (primary)
                primary->FadeIn(static_cast<unsigned>(MenuFadeTime()), this);
        }
        if (_framework)
            _framework->ShowCursor();
        // Reset only now, after both tests above have used it.
        _returningFromGame = false;
        break;

    case SHELL_LOAD_GAME:
        StartGameLoader();
        // Gives input back after state 18 took it away on leaving the game.
        if (primary)
            primary->SetMasterInput(true);
        ChangeState(SHELL_WEB_REPLY, 100);
        break;

    case SHELL_WEB_REPLY: {
        WebUpdater* request = _framework ? _framework->GetWebUpdater() : nullptr;
        // A request still under way is left untouched and not waited for; its answer is picked up
        // the next time this state runs.
        if (request && !request->IsRunning()) {
            // Both results are copied out first, because the updater is deleted right after.
            _webReply = request->GetUpdaterResponse();
            _updateServerReached = request->_serverReached;
            _framework->DeleteWebUpdater();
        }
        if (!NoMenu())
            ReadWebReply();
        ChangeState(SHELL_MENU_NEWS);
        break;
    }

    case SHELL_MENU_NEWS:
        // The menu idles here until a button asks for another state.
        CreateNewsLines();
        break;

    default:
        break;
    }
}

// From the menu into the game: the menu fades, the game scene takes the
// primary manager and the game starts.
void AppScript::DoIntoGameState(int state)
{
    AnimationManager* primary = Primary();
    switch (state) {
    case SHELL_MENU_TO_GAME:
        // Play can be pressed while the menu still fades in, before state 9
        // has started the game's loader: the game would wait for it for ever.
        StartGameLoader();
        Music::FadeOut(MenuFadeTime());
        // On a restart state 18 has already faded the picture out, so the menu fade is skipped.
        ChangeState(_restartGame ? SHELL_GAME_CAST : SHELL_MENU_FADEOUT);
        break;

    case SHELL_MENU_FADEOUT:
        if (primary) {
            // No button may be clicked while the menu fades away.
            primary->SetMasterInput(false);
            if (_menuConfig || NoMenu())
                primary->FadeOut(static_cast<unsigned>(MenuFadeTime()), this);
            else
                ChangeState(SHELL_GAME_CAST);
        }
        break;

    case SHELL_GAME_CAST:
        // States 18, 20 and 13 have all read the flag by now; clearing it any earlier would turn
        // the restart into a return to the menu or add a second fade.
        _restartGame = false;
        if (primary && _gameCast)
            primary->SetCast(_gameCast);
        // Kept in step with the primary manager's scene, since GetCast falls back on it when there
        // is no manager.
        if (_gameCast)
            _currentCast = _gameCast;
        ChangeState(SHELL_GAME_START);
        break;

    case SHELL_GAME_START:
        if (primary) {
            // The game scene starts at alpha 0, with input, switched off in state 14 or 18,
            // restored below.
            primary->SetMasterAlpha(0);
            primary->SetFadePriority(-2);
            primary->SetMasterInput(true);
        }
        if (_framework)
            _framework->ShowCursor();
        InitGame();
        // Without a menu Cue jumps from the splash straight to state 15, so state 8 never removed
        // the splash.
        if (NoMenu())
            DeleteSplashObjects();
        // StartGameLoader does nothing when threads are not allowed, so the resources are loaded
        // here, before state 100 hands control to the game script.
        if (_framework && !_framework->AllowLoadingThread())
            _framework->LoadGameResources(false);
        ChangeState(SHELL_GAME_FIRST);
        break;

    default:
        break;
    }
}

// Out of the game: to the menu, or through it straight into a new game.
void AppScript::DoOutOfGameState(int state)
{
    AnimationManager* primary = Primary();
    switch (state) {
    case SHELL_GAME_RESTART:
        // A restart takes the same way out as a return to the menu; the flag makes state 20 turn
        // back into the game.
        _restartGame = true;
        ChangeState(SHELL_GAME_TO_MENU);
        break;

    case SHELL_GAME_TO_MENU:
        // A restart keeps the variant, so the new game is of the same kind.
        if (!_restartGame)
            _gameVariant = -1;
        if (primary) {
            primary->SetMasterInput(false);
            primary->SetFadePriority(-2);
            primary->FadeOut(static_cast<unsigned>(MenuFadeTime()), this, true);
        }
        break;

    case SHELL_MENU_CAST:
        // The scenes are swapped once the picture has faded out and before state 20 calls
        // DestroyGame, so the game is not taken apart while its scene is on show.
        if (primary)
            primary->SetCast(&_menuCast);
        _currentCast = &_menuCast;
        ChangeState(SHELL_GAME_DESTROY);
        break;

    case SHELL_GAME_DESTROY:
        DestroyGame();
        if (_restartGame) {
            // The flag is still set, so state 13 goes on to 15 without a menu fade.
            ChangeState(SHELL_MENU_TO_GAME);
        } else {
            // Tells state 8 that the splash is gone and the menu already built.
            _returningFromGame = true;
            _gameLoaderStarted = false;
            ChangeState(SHELL_MENU_ENTER);
        }
        break;

    default:
        break;
    }
}

// Quitting with code 0 once the picture has faded out.
void AppScript::DoQuitState(int state)
{
    AnimationManager* primary = Primary();
    switch (state) {
    case SHELL_QUIT_REQUEST:
        ChangeState(SHELL_QUIT_FADEOUT);
        break;

    case SHELL_QUIT_FADEOUT:
        // Without a manager no fade would ever report its end, so the next state is requested
        // directly.
        if (primary)
            primary->FadeOut(static_cast<unsigned>(MenuFadeTime()), this);
        else
            ChangeState(SHELL_QUIT);
        break;

    case SHELL_QUIT:
        Application::Quit(0);
        break;

    default:
        break;
    }
}

// Turns the end of a fade into the next state. The current state decides what the cue means, so a
// cue arriving in a state not listed here changes nothing.
void AppScript::Cue(CastMember* /*member*/, int code, int /*value*/)
{
    const int state = GetState();
    if (code == 7) {
        if (state == SHELL_MENU_ENTER)
            ChangeState(SHELL_LOAD_GAME);
        return;
    }
    if (code != 8)
        return;
    switch (state) {
    case SHELL_SPLASH_FADEOUT:
    case SHELL_CONNECT_CHECK: {
        const bool fullScreen = FullScreenSetting();
        // The screen mode changes while the picture is faded out. Full screen then gets 1500 ms
        // before the next state, a window 1 ms.
        if (AnimationManager* primary = Primary())
            primary->SetScreenMode(fullScreen);
        const int delay = fullScreen ? kFadeOutToMenuFullScreenMs : 1;
        if (NoMenu()) {
            ChangeState(SHELL_GAME_CAST, delay);
            break;
        }
        // Loads on the main thread and sets _menuResourcesLoaded before state 8 runs, so its poll
        // passes at once.
        if (_framework && !_framework->AllowLoadingThread())
            _framework->LoadMenuResources(false);
        ChangeState(SHELL_MENU_ENTER, delay);
        break;
    }
    case SHELL_MENU_FADEOUT:
        ChangeState(SHELL_GAME_CAST);
        break;
    case SHELL_GAME_TO_MENU:
        ChangeState(SHELL_MENU_CAST);
        break;
    case SHELL_QUIT_FADEOUT:
        ChangeState(SHELL_QUIT);
        break;
    default:
        break;
    }
}

void AppScript::Cue(CastMember* /*member*/, int /*code*/, std::string /*text*/) {}

void AppScript::DialogItemSet(int /*dialogId*/, int /*itemId*/, int /*value*/, bool /*committed*/) {}
