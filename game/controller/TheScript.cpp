#include "controller/TheScript.h"

#include <SDL.h>

#include <vector>

#include "app/Framework.h"
#include "app/LoadingThread.h"
#include "controller/MyFadeOutCastMemberImage.h"
#include "controller/TheConfigFile.h"
#include "controller/TheGame.h"
#include "controller/ZL3ContestInfo.h"
#include "dialogs/MenuDialog.h"
#include "dialogs/QuitDialog.h"
#include "dialogs/TheHighScoresConfigFile.h"
#include "dialogs/TheHighScoresDialog.h"
#include "controller/CDKMessagePopup.h"
#include "foundation/ConfigFile.h"
#include "foundation/ConfigFileGame.h"
#include "foundation/ConfigFilePlayers.h"
#include "foundation/MultiType.h"
#include "foundation/StringUtils.h"
#include "media/Music.h"
#include "scene/AnimationManager.h"
#include "scene/Cast.h"
#include "screens/board/CEarlyZovorBoardScreen.h"
#include "screens/cutscene/CCutsceneScreen.h"
#include "screens/journal/CJournalScreen.h"
#include "screens/map/CMapLocationButton.h"
#include "screens/map/CMapScreen.h"
#include "screens/match3/CMatch3.h"
#include "screens/search/CMClueText.h"
#include "screens/search/CSearchScreen.h"
#include "screens/search/CSearchScreenItem.h"
#include "sprites/CastMemberImage.h"
#include "sprites/CastMemberText.h"
#include "state/CDKGameStateData.h"
#include "state/CPetsInfo.h"
#include "state/Map_GameStateData.h"

namespace {

const char* const kContestFile = "cfg/contest.cfg";
const char* const kMenuMusic = "music/main_menu.ogg";
const char* const kCommonImages = "common_images";
const char* const kFocusImage = "img_loading_splashKOLV";
// The loading thread's image-group mode.
const int kImageGroupMode = 3;
const int kCueTime = 2;
const int kCueFadeInEnded = 7;
const int kCueFadeOutEnded = 8;
const int kVornHackNoScreen1 = 777;
const int kVornHackNoScreen2 = 888;
const int kShellRestart = 17;
const int kShellToMenu = 18;
const int kResourcePollMs = 50;
const int kPausePollMs = 10;
const int kFadeInMs = 400;
const int kFadePriority = 3;
const int kHandBackDelayMs = 50;

int ReadInt(ConfigFile* file, const char* section, const char* key, double def)
{
    return file ? MultiType::ToInt(double(file->Value(section, key, def))) : MultiType::ToInt(def);
}

// A location name from the settings ends up in file paths: letters, digits,
// "_" and "-" only.
bool IsPlainName(const std::string& name)
{
    if (name.empty())
        return false;
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '_' || c == '-';
        if (!ok)
            return false;
    }
    return true;
}

// Deletes a screen: empties it, then lets its scene delete it; a screen that
// stands in no scene (an inactive one) is deleted at once.
template <typename Screen> void DestroyScreen(Screen*& screen)
{
    if (!screen)
        return;
    screen->PrepareForDestroy();
    if (!screen->GroupSafeDelete())
        delete screen;
    screen = nullptr;
}

} // namespace

TheScript::TheScript(TheGame* application, GameTime* clock)
    : AnimatedAppScript(application, clock), game(application)
{
    SetName("TheScript");
    counters.StartNewGame();
    // The panel redraws the score after each sum; without a panel that is
    // shown, the controller's own (which draws nothing before its texts).
    counters.scoreWatch.Set([this] {
        CLeftPanel* panel = GetLeftPanel();
        (panel ? panel : leftPanel)->UpdateScoreText();
    });
    // A disabled contest counts as already marketed.
    {
        ConfigFile contest(kContestFile);
        toolTips.marketingDone = ReadInt(&contest, "contest", "enabled", 0.0) == 0;
    }
    ConfigFile* settings = game ? game->GetGameConfig() : nullptr;
    clueDebugging = ReadInt(settings, "game", "clue_debugging", 0.0) != 0;
    mapDebugging = ReadInt(settings, "game", "map_debugging", 0.0) != 0;
    ReadForcedSearchScreen();
    gameVariant = GetGameVariant();
    _noPlayerText.clear();
    SetGameCompleted(false);
}

TheScript::~TheScript()
{
    // The shell's loading threads run this script's resource loaders: they
    // end before anything of the script goes (the main loop's end waits for
    // them too, but a game deleted without it must not race them).
    WaitOnThreads();
    if (GameCompleted())
        DeleteSavedFiles();
    exiting = true;
    BumpGamesPlayed();
    CONTEST_Shutdown();
    DrainLoadingThread(true);
    DestroyGame();
    dialogs.DropAll();
    if (Cast* scene = GetGameCast()) {
        if (statsText)
            scene->SafeDelete(statsText);
        if (loadingIndicator)
            scene->SafeDelete(loadingIndicator);
    }
    statsText = nullptr;
    loadingIndicator = nullptr;
    // The screens left the game scene above; they are deleted now, while
    // the controller they call on their way out still lives (a window
    // closed in the middle of a level ends the program here).
    if (Cast* scene = GetGameCast())
        for (int pass = 0; pass < 2; ++pass)
            scene->EndAnimationCycle();
    // The search items and clue lines share two animation scripts for the
    // rest of the run; with every search screen gone, the run is over.
    CSearchScreenItem::ReleaseSharedCollectedCfg();
    CMClueText::ReleaseSharedAnimationCfg();
    delete soundsConfig;
    delete gameConfig;
}

void TheScript::ReadForcedSearchScreen()
{
    forcedSearchSet = 1;
    forcedSearchLocation.clear();
    ConfigFile* settings = game ? game->GetGameConfig() : nullptr;
    if (!settings)
        return;
    const std::string value = std::string(settings->Value("game", "force_search_screen", ""));
    if (value.empty())
        return;
    std::string location = value;
    int set = 1;
    if (value.find(':') != std::string::npos) {
        std::vector<std::string> pieces;
        StringUtils::SplitString(value, ":", pieces, false);
        location = pieces.empty() ? std::string() : pieces[0];
        if (pieces.size() == 2)
            set = MultiType::ToInt(double(MultiType(pieces[1])));
    }
    if (!IsPlainName(location)) {
        DebugVar2(-1, "force_search_screen ignored: not a plain location name");
        return;
    }
    forcedSearchLocation = location;
    forcedSearchSet = set;
}

void TheScript::InitGame()
{
    gameCounted = false;
    gameStarted = false;
    gameDestroyed = false;
    leavingGame = false;
    gameVariant = GetGameVariant();
    dialogs.highScoreRank = 11;
}

void TheScript::ShowCredits(int how)
{
    // Once the menu has begun to hand over to the game, a second press starts nothing.
    if (GetState() >= SHELL_MENU_TO_GAME)
        return;
    // The profile chosen in the player list (in an earlier run, too) is the
    // one who plays: the game reads its save under that name.
    if (_players && game && !_players->GetCurrentPlayer().empty()) {
        game->SetPlayerName(_players->GetCurrentPlayer());
        game->SetPlayerNameOnly(_players->GetCurrentPlayer());
    }
    // The shell takes the player's names from the menu's greeting: it names
    // the current player first.
    if (_playerNameText && _players && !_players->GetCurrentPlayer().empty())
        _playerNameText->SetText(GreetingFor(_players->GetCurrentPlayer()));
    // The shell looks for the current player's save beside this path: the
    // player's names first, so that the path names the player's own file.
    SetPlayAsNames();
    _saveFilePath = GetPlayerSaveFile();
    AppScript::ShowCredits(how);
}

void TheScript::DestroyGame()
{
    gameDestroyed = true;
    // A screen switch cut short by the way to the menu leaves its cover half
    // faded on the game's scene, which stops animating: the cover would
    // refuse every press of the menu's buttons, Play among them, and the next
    // game would finish the old switch.
    if (loadingSplash) {
        loadingSplash->FadeStop();
        loadingSplash->Hide();
        loadingSplash->SetAlpha(0);
    }
    DestroyGameObjects(exiting);
    if (Cast* scene = GetGameCast()) {
        // The scene stops animating once the menu has the screen: a dialog
        // still fading out there (the question just answered) would stay
        // attached and hold the presses of the next game.
        scene->ForceDialogsDispose(false);
        scene->DeleteBackground();
        if (loadingIndicator)
            scene->SafeDelete(loadingIndicator);
    }
    loadingIndicator = nullptr;
}

void TheScript::DestroyGameObjects(bool final)
{
    DrainLoadingThread(false);
    // The table goes after the dialog that shows it.
    dialogs.DropHighScores();
    if (!final)
        return;
    if (zovorBoardScreen)
        zovorBoardScreen->DeleteObjects();
    DestroyScreen(zovorBoardScreen);
    if (match3Screen)
        match3Screen->DeleteObjects();
    DestroyScreen(match3Screen);
    if (journalScreen)
        journalScreen->DeleteObjects();
    DestroyScreen(journalScreen);
    DestroyLoadedSearchScreens();
    if (mapScreen)
        mapScreen->DeleteObjects();
    DestroyScreen(mapScreen);
    if (cutsceneScreen)
        cutsceneScreen->FinalDeleteObjects();
    DestroyScreen(cutsceneScreen);
    DestroyLeftPanel();

    titles.Release();
    delete gameState;
    gameState = nullptr;
    delete petsInfo;
    petsInfo = nullptr;
    music.StopMusic();
}

void TheScript::InitTarsiScreens()
{
    if (!mapScreen)
        mapScreen = new CMapScreen(this);
    if (!gameState)
        gameState = new CDKGameStateData(this, GetPlayerSaveFile());
    gameState->LoadState(GetPlayerSaveFile());
    mapScreen->CreateObjects();
    if (!gameState->mapState)
        return;
    for (const LocationSetId& record : gameState->mapState->locationSets)
        for (CMapLocationButton* button : mapScreen->buttons)
            if (button->HasLocation(record.location))
                button->isRevealed = record.open;
}

void TheScript::DoState(int state)
{
    AnimatedAppScript::DoState(state);
    if (gameDestroyed)
        return;
    Cast* scene = GetCast();
    AnimationManager* manager = scene ? scene->GetAnimationManager() : nullptr;
    if (manager && manager->PauseMode()) {
        SameState(kPausePollMs);
        return;
    }
    switch (state) {
    case APPSTATE_GAME_LOAD_COMMON:
        if (!commonImagesLoader)
            commonImagesLoader = new LoadingThread(game, kImageGroupMode, false, kCommonImages);
        _noPlayerText.clear();
        break;

    case APPSTATE_GAME_MENU_MUSIC:
        Framework::SetSeed(SDL_GetTicks() + (game ? game->GetSeed() : 0u));
        music.PlayMusic(kMenuMusic, -1);
        break;

    case APPSTATE_GAME_FIRST: {
        if (!gameResourcesLoaded) {
            ShowLoadingText();
            ChangeState(APPSTATE_GAME_FIRST, kResourcePollMs);
            break;
        }
        EndLoadingText();
        if (scene)
            scene->SetDialogAttachListener(this);
        // The menu's greeting line stays the greeting (word and name): it is
        // what the menu shows again when the game hands back.
        if (_playerNameText && _players)
            _playerNameText->SetText(GreetingFor(_players->GetCurrentPlayer()));
        // The left panel's construction sets the screens up too.
        InitCastMembers();
        music.PrepareMusic();
        gamesPlayed = ReadInt(game ? game->GetGameConfig() : nullptr, "game", "gamesplayed", 0.0);
        ChangeState(APPSTATE_GAME_HIDE);
        break;
    }

    case APPSTATE_GAME_HIDE:
        HideScreens();
        ChangeState(APPSTATE_GAME_FADEIN);
        break;

    case APPSTATE_GAME_FADEIN:
        if (scene)
            scene->DeleteBackground();
        if (AnimationManager* primary = game ? game->GetAnimationManager() : nullptr) {
            primary->SetFadePriority(kFadePriority);
            primary->FadeIn(kFadeInMs, this);
        }
        break;

    case APPSTATE_GAME_FADED_IN:
        ChangeState(APPSTATE_GAME_STORY);
        break;

    case APPSTATE_GAME_STORY: {
        CurrentScreen = kNoScreen;
        const int vornHack = ReadInt(game ? game->GetGameConfig() : nullptr, "game", "vorn_hack", 0.0);
        if (vornHack == 0) {
            if (!gameState)
                break;
            if (ResumingSavedGame()) {
                gameState->GoCurrentStoryStepSAVELOAD();
                UpdateZovorTextPos();
                UpdateScoreText();
            } else {
                gameState->GoCurrentStoryStep();
            }
        } else if (vornHack != kVornHackNoScreen1 && vornHack != kVornHackNoScreen2) {
            SwitchToNextSearchScreen();
        }
        break;
    }

    case APPSTATE_GAME_RESTART_REQUEST:
        DrainLoadingThread(false);
        leavingGame = true;
        ChangeState(kShellRestart, kHandBackDelayMs);
        ChangeStateLock(true);
        break;

    case APPSTATE_GAME_MENU_REQUEST:
        DrainLoadingThread(false);
        gameVariant = -1;
        leavingGame = true;
        music.PlayMusic(kMenuMusic, -1);
        ChangeState(kShellToMenu, kHandBackDelayMs);
        ChangeStateLock(true);
        ShowLoadingIndicator(false, false);
        break;

    case APPSTATE_GAME_SEARCH_SWITCH:
        SwitchToSearchScreenSecond(nextSearchLocation, nextSearchSet, nextSearchReplay, nextSearchFlag);
        break;

    default:
        break;
    }
    CONTEST_DoState(state);
}

void TheScript::Cue(CastMember* member, int code, int value)
{
    AnimatedAppScript::Cue(member, code, value);
    if (GetState() < APPSTATE_GAME_FIRST)
        return;
    if (code == kCueTime) {
        switch (CurrentScreen) {
        case kZovorBoardScreen:
            if (zovorBoardScreen)
                zovorBoardScreen->Cue(member, code, value);
            break;
        case kSearchScreen:
            if (searchScreen)
                searchScreen->Cue(member, code, value);
            break;
        case kMatch3Screen:
            if (match3Screen)
                match3Screen->Cue(member, code, value);
            break;
        default:
            break;
        }
    } else if (code == kCueFadeInEnded || code == kCueFadeOutEnded) {
        ChangeState();
    }
}

void TheScript::ChangeStateSound(int state, int delay)
{
    if (!leavingGame)
        ChangeState(state, delay);
}

void TheScript::CuePoint(CastMember* /*member*/, int /*code*/, int /*value*/) {}

void TheScript::Remove(CastMember* /*member*/, bool /*flag*/) {}

void TheScript::DialogDetached(CastMemberDialog* /*dialog*/, int id, bool /*flag*/)
{
    if (id == 4 || id == 8 || id == 12)
        UnFade(true);
}

void TheScript::UnFade(bool resume)
{
    if (game)
        game->UnPauseGame(resume);
    if (resume)
        Music::Resume();
    if (leavingGame)
        return;
    Cast* scene = GetCast();
    AnimationManager* manager = scene ? scene->GetAnimationManager() : nullptr;
    const int ms = gameConfig ? gameConfig->screenFadeTime : TheConfigFile::kDefaultScreenFadeTime;
    if (manager)
        manager->FadeTo(255, static_cast<unsigned>(ms > 0 ? ms : 1), nullptr);
}

void TheScript::ForceDialogsDispose()
{
    if (Cast* scene = GetCast())
        scene->ForceDialogsDispose(false);
}

void TheScript::DrainLoadingThread(bool kill)
{
    if (!commonImagesLoader)
        return;
    if (kill)
        commonImagesLoader->Kill();
    while (commonImagesLoader->IsRunning() && commonImagesLoader->WasStarted())
        SDL_Delay(1);
    if (kill) {
        delete commonImagesLoader;
        commonImagesLoader = nullptr;
    }
}

void TheScript::SaveCurrentState()
{
    SetState(stateBeforeSearchSwitch);
    previousScreen = CurrentScreen;
    CurrentScreen = kSearchScreen;
}

bool TheScript::DialogOverStartScene()
{
    Cast* start = GetMenuCast();
    return start && (start->GetAttachedDialog() || start->ModalDialogUp());
}

CastMemberImage* TheScript::FocusSplash()
{
    if (!focusSplash) {
        if (Cast* scene = GetCast())
            focusSplash = new CastMemberImage(scene, kFocusImage, 0, 0, 1, false);
    }
    return focusSplash;
}

void TheScript::OnInputBlur()
{
    AnimatedAppScript::OnInputBlur();
    if (DialogOverStartScene())
        return;
    if (CurrentScreen != kSearchScreen && CurrentScreen != kMatch3Screen &&
        CurrentScreen != kZovorBoardScreen)
        return;
    if (CastMemberImage* splash = FocusSplash()) {
        splash->Show();
        splash->SetAlpha(255);
    }
    if (searchScreen)
        searchScreen->GroupShow(false);
}

void TheScript::OnInputFocus()
{
    AnimatedAppScript::OnInputFocus();
    if (DialogOverStartScene())
        return;
    if (CurrentScreen != kSearchScreen && CurrentScreen != kMatch3Screen &&
        CurrentScreen != kZovorBoardScreen)
        return;
    if (CurrentScreen == kSearchScreen && searchScreen)
        searchScreen->HoldInputAfterFocus();
    if (CastMemberImage* splash = FocusSplash()) {
        splash->Hide();
        splash->SetAlpha(255);
    }
    if (searchScreen)
        searchScreen->GroupShow(true);
}
