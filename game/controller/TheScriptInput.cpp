// TheScript: what the player's clicks reach the controller as: the left
// panel's buttons, the main-menu buttons the shell hands on, the pause menu
// and the answers of the controller's questions. A click that the current
// screen cannot take at the moment is answered with "AU_MISMATCH" and
// otherwise ignored; a click during a screen switch is ignored silently.
//
// The pause cycle: the panel's menu button stores the board screens' boards,
// writes the save file, pauses the music and opens the pause menu, which
// pauses the game and dims the scene; Resume brightens it again; Main menu,
// New game and Quit ask first (dialogs 103, 102, 101) and then leave through
// game state 106, game state 105 or the shell's quit request.

#include "controller/TheScript.h"

#include "controller/MyFadeOutCastMemberImage.h"
#include "controller/TheGame.h"
#include "dialogs/DialogSound.h"
#include "dialogs/LevelCompleteDialog.h"
#include "dialogs/MenuDialog.h"
#include "dialogs/QuitDialog.h"
#include "dialogs/TheHighScoresConfigFile.h"
#include "dialogs/TheHighScoresDialog.h"
#include "foundation/ConfigFilePlayers.h"
#include "hud/CLeftPanel.h"
#include "media/Music.h"
#include "scene/Cast.h"
#include "scene/GameTime.h"
#include "screens/board/CEarlyZovorBoardScreen.h"
#include "screens/journal/CJournalScreen.h"
#include "screens/map/CMapScreen.h"
#include "screens/match3/CMatch3.h"
#include "screens/search/CSearchScreen.h"
#include "screens/search/CSearchScreenItem.h"
#include "sprites/CastMemberImage.h"
#include "state/CDKGameStateData.h"

namespace {

const char* const kMainMenuMusic = "music/main_menu.ogg";
const int kFirstStartButton = 1;
const int kLastStartButton = 10;

// A findable item that is on its way out but not yet collected: scaling, or
// clicked and waiting for its script to let the collection start.
bool ItemUnsettled(const std::vector<CSearchScreenItem*>& items)
{
    for (CSearchScreenItem* item : items) {
        if (!item || item->InCollection())
            continue;
        if (item->IsScaling() || !item->IsFindable())
            return true;
    }
    return false;
}

// A busy match-3 board or search screen, or a hint slot on the journal or
// map: the click cannot be taken now.
bool Match3Busy(const TheScript& script)
{
    CMatch3* board = script.match3Screen;
    if (script.CurrentScreen != TheScript::kMatch3Screen || !board)
        return false;
    return board->finishingSequence || board->rebuildAfterRestart || board->initialFill ||
           board->squaresToGold < 1 || !board->acceptsMove || board->resolving || board->waitCountdown > 0 ||
           !board->JewelsNotMoving();
}

bool SearchBusy(const TheScript& script)
{
    if (script.CurrentScreen != TheScript::kSearchScreen)
        return false;
    if (!script.leftPanel->RewardEffects().empty())
        return true;
    CSearchScreen* search = script.searchScreen;
    if (!search)
        return false;
    return !search->rewardsInFlight.empty() || !search->collecting.empty() ||
           ItemUnsettled(search->clueItems) || ItemUnsettled(search->jewels) || ItemUnsettled(search->coins);
}

bool ClickRefused(const TheScript& script, int id)
{
    if (Match3Busy(script) || SearchBusy(script))
        return true;
    if (id != CLeftPanel::kHintSlotId)
        return false;
    return (script.CurrentScreen == TheScript::kJournalScreen && script.journalScreen) ||
           (script.CurrentScreen == TheScript::kMapScreen && script.mapScreen);
}

// The pause menu opens neither under the loading indicator nor on a search
// screen that is not in play.
bool PauseMenuAllowed(const TheScript& script)
{
    if (script.loadingIndicator && script.loadingIndicator->IsVisible())
        return false;
    return !(script.CurrentScreen == TheScript::kSearchScreen && script.searchScreen &&
             script.searchScreen->GetState() != CSearchScreen::kStatePlaying);
}

} // namespace

void TheScript::ButtonClicked(int id, int how)
{
    if (GameCompleted()) {
        DeleteSavedFiles();
        SetGameCompleted(false);
    }
    // A screen switch is under way: the splash covers the screens.
    if (loadingSplash && loadingSplash->IsVisible() && loadingSplash->GetAlpha() > 0)
        return;
    if (ClickRefused(*this, id)) {
        DialogSound::Play("AU_MISMATCH");
        return;
    }
    _saveFilePath = GetPlayerSaveFile();

    if (id == kQuitButton) {
        ShowQuitDialog();
        return;
    }
    if (match3Screen && match3Screen->Active())
        match3Screen->ButtonClicked(id, how);
    if (id == kHighscoreButton) {
        ShowHighScoresDialog();
        return;
    }
    if (id == kGameCreditsButton) {
        ShowGameCredits();
        return;
    }
    if (id >= kFirstStartButton && id <= kLastStartButton &&
        (!_players || _players->GetCurrentPlayer().empty())) {
        ShowPlayAsDialog(0);
        return;
    }
    // The pause button is the controller's alone: the shell would only play
    // the select sound, which a refused pause must not make.
    if (id != CLeftPanel::kMenuButtonId)
        AnimatedAppScript::ButtonClicked(id, how);
    if (!gameResourcesLoaded)
        return;

    switch (id) {
    case CLeftPanel::kJournalButtonId:
        if (CurrentScreen == kMapScreen && mapScreen)
            mapScreen->KillToolTips();
        if (CurrentScreen == kZovorBoardScreen && zovorBoardScreen)
            zovorBoardScreen->KillToolTips();
        DialogSound::Play("AU_DIALOG_SELECT");
        SwitchToJournalScreen(false);
        break;
    case CLeftPanel::kMapButtonId:
        if (CurrentScreen == kZovorBoardScreen && zovorBoardScreen)
            zovorBoardScreen->KillToolTips();
        DialogSound::Play("AU_DIALOG_SELECT");
        SwitchToMapScreen(true);
        break;
    case CLeftPanel::kMenuButtonId:
        OpenPauseMenu();
        break;
    default:
        break;
    }
    CONTEST_ButtonClicked(id, how);
}

void TheScript::StoreBoardsAndSave()
{
    if (CurrentScreen == kZovorBoardScreen && zovorBoardScreen)
        zovorBoardScreen->SaveStateData();
    // The final board holds no play of its own: the last board was won and
    // its copy cleared before the final journal. A game left there is kept
    // as on the final journal before it, whose close leads to it again; kept
    // as the board, Play would reopen the last level's board instead.
    const bool finalBoard = CurrentScreen == kMatch3Screen && match3Screen && match3Screen->finalFlag;
    const bool settledBoard =
        CurrentScreen == kMatch3Screen && match3Screen && !finalBoard && match3Screen->LevelSettled();
    const bool wonBoard =
        CurrentScreen == kMatch3Screen && match3Screen && !finalBoard && match3Screen->LevelWonUntallied();
    if (CurrentScreen == kMatch3Screen && match3Screen && !finalBoard)
        match3Screen->SaveStateData();
    if (!gameState)
        return;
    if (finalBoard) {
        CurrentScreen = kJournalScreen;
        gameState->SaveState();
        CurrentScreen = kMatch3Screen;
        return;
    }
    if (settledBoard) {
        SaveSettledLevel();
        return;
    }
    if (wonBoard) {
        SaveWonLevel();
        return;
    }
    gameState->SaveState();
}

void TheScript::SaveWonLevel()
{
    // Kept as the board, a game left between the win and the tally was
    // resumed on the won board: Play ran its end and its tally again, on
    // the resumed clock, or, once the end sequence had run, set the board
    // up afresh to be played and counted a second time. It is kept as the
    // tally and its continue leave it instead; the running game keeps its
    // own account, which its tally settles when it comes up.
    const PlayerCounters kept = counters;
    LevelCompleteDialog::SettleLevel(*match3Screen);
    SaveSettledLevel();
    counters = kept;
    UpdateScoreText();
}

void TheScript::SaveSettledLevel()
{
    // A won board's tally has put the level's points and bonuses into the
    // score, and the save keeps no mark of a won board: kept as the board,
    // Play would set the level's board up afresh and its win would count
    // the level a second time. The game is kept as the continue leaves it
    // instead: past the last level's board, on the final journal; past any
    // other, at the start of the next level, which the story step taken on
    // Play sets up as the skills dialog's continue does.
    match3Screen->ClearSavedBoard();
    CDKGameStateData& state = *gameState;
    const int level = state.Level;
    const int levelState = state.LevelState;
    if (level == state.storyline.LevelsCount()) {
        CurrentScreen = kJournalScreen;
        state.SaveState();
        CurrentScreen = kMatch3Screen;
        return;
    }
    state.Level = level + 1;
    state.LevelState = 0;
    CurrentScreen = kNoScreen;
    // The skills between this level and the next are still to be bought:
    // the resumed game offers them before the next level is set up, as the
    // tally's continue would.
    state.skillsDue = true;
    state.SaveState();
    state.skillsDue = false;
    CurrentScreen = kMatch3Screen;
    state.Level = level;
    state.LevelState = levelState;
}

void TheScript::KeepProgressOnQuit()
{
    if (GetState() < APPSTATE_GAME_FIRST || leavingGame || !gameState)
        return;
    if (loadingIndicator && loadingIndicator->IsVisible())
        return;
    // A search keeps its finds in the game state as they are made; only one
    // that is over, or not yet in play, is left to the last save.
    if (CurrentScreen == kSearchScreen && searchScreen) {
        const int state = searchScreen->GetState();
        if (state != CSearchScreen::kStatePlaying && state != CSearchScreen::kStateCollecting &&
            state != CSearchScreen::kStateHint)
            return;
    }
    StoreBoardsAndSave();
}

void TheScript::OpenPauseMenu()
{
    if (!PauseMenuAllowed(*this))
        return;
    StoreBoardsAndSave();
    Music::Pause();
    DialogSound::Play("AU_DIALOG_SELECT");
    ShowMenuPopup("dialog", ControllerDialogs::kPauseMenuDialog);
}

void TheScript::ShowQuitDialog()
{
    ControllerDialogs::DropOwn(dialogs.quitDialog);
    Cast* scene = GetCast();
    if (!dialogs.quitConfig || !scene) {
        DebugVar2(0, "no quit dialog to show: cfg/dquit.cfg is missing");
        return;
    }
    QuitDialog* dialog = new QuitDialog(game, this, dialogs.quitConfig, scene, ControllerDialogs::kQuitDialog,
                                        nullptr, nullptr);
    dialog->Init(dialogs.quitConfig, "dialog");
    dialog->CastMemberDialogImage::Show(0, 0, -1, -1, false, 200);
    dialogs.quitDialog = dialog;
}

void TheScript::DialogButtonClicked(int dialogId, int button, int how)
{
    AnimatedAppScript::DialogButtonClicked(dialogId, button, how);
    const bool yes = button == 1;
    switch (dialogId) {
    case ControllerDialogs::kHighScoresDialog:
        DialogSound::Play("AU_DIALOG_SELECT");
        if (button == TheHighScoresDialog::kClearId) {
            const std::vector<HighGameScore*>* rows =
                dialogs.highScores ? dialogs.highScores->GetHighGameScores() : nullptr;
            if (rows && !rows->empty() && rows->front() && rows->front()->score != 0)
                ShowMessagePopup("clearhighscoresconfirmation", ControllerDialogs::kClearScoresQuestion, this,
                                 -1, -1, true);
            else
                DialogSound::Play("AU_FAIL_TO_PURCHASE_SKILL");
        }
        break;
    case ControllerDialogs::kPauseMenuDialog:
        HandleMenuDialog(button);
        break;
    case ControllerDialogs::kQuitQuestion:
        DialogSound::Play("AU_DIALOG_SELECT");
        UnFade(!yes);
        if (yes)
            ChangeState(SHELL_QUIT_REQUEST);
        break;
    case ControllerDialogs::kNewGameQuestion:
        DialogSound::Play("AU_DIALOG_SELECT");
        UnFade(true);
        if (yes) {
            BumpGamesPlayed();
            leavingGame = true;
            ChangeState(APPSTATE_GAME_RESTART_REQUEST);
            ChangeStateLock(true);
        }
        break;
    case ControllerDialogs::kMainMenuQuestion:
        DialogSound::Play("AU_DIALOG_SELECT");
        if (!yes) {
            UnFade(true);
            break;
        }
        // The pause ends before the way to the menu is asked for: a change
        // still pending when a pause ends waits the pause out once more, and
        // the screen would stay dark for as long as the pause menu was open.
        leavingGame = true;
        UnFade(false);
        ReturnToMainMenu();
        ChangeStateLock(true);
        music.PlayMusic(kMainMenuMusic, -1);
        break;
    case ControllerDialogs::kClearScoresQuestion:
        DialogSound::Play("AU_DIALOG_SELECT");
        if (yes && dialogs.highScoresDialog)
            dialogs.highScoresDialog->ClearHighScores();
        break;
    default:
        break;
    }
    CONTEST_DialogButtonClicked(dialogId, button, how);
}

void TheScript::HandleMenuDialog(int button)
{
    DialogSound::Play("AU_DIALOG_SELECT");
    switch (button) {
    case kPauseMainMenu:
        ForceDialogsDispose();
        // The level stays under way until the player confirms (a No goes on
        // playing it).
        ShowMessagePopup("mainmenuconfirmation", ControllerDialogs::kMainMenuQuestion, this, -1, -1, false);
        break;
    case kPauseOptions:
    case kPauseRules: {
        ForceDialogsDispose();
        const uint32_t before = _gameTime ? _gameTime->Time() : 0;
        if (button == kPauseOptions)
            ShowOptions();
        else
            ShowRules();
        const uint32_t after = _gameTime ? _gameTime->Time() : 0;
        // Reading the layout took time outside the frame: the closing pause
        // menu's fade-out goes on from where it was.
        if (dialogs.menuPopup && after > before)
            dialogs.menuPopup->ShiftFadeStart(after - before);
        break;
    }
    case kPauseNewGame:
        ForceDialogsDispose();
        ShowMessagePopup("newgameconfirmation", ControllerDialogs::kNewGameQuestion, this, -1, -1, false);
        break;
    case kPauseResume:
        UnFade(true);
        break;
    case kPauseQuit:
        ForceDialogsDispose();
        ShowMessagePopup("quitconfirmation", ControllerDialogs::kQuitQuestion, this, -1, -1, false);
        break;
    default:
        break;
    }
}

void TheScript::OnKeyDown(CastMember* /*member*/, SDLKey /*key*/, SDLMod /*mod*/, unsigned short /*unicode*/,
                          bool /*alphaNumeric*/, std::string /*text*/)
{
    DialogSound::Play("AU_ANSWER_KEY_CLICK");
}

void TheScript::OnEnterKey(CastMember* /*member*/, std::string /*text*/) {}
