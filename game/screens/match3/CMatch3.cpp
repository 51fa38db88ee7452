#include "screens/match3/CMatch3.h"

#include "app/Framework.h"
#include "dialogs/CMConfigFile.h"
#include "dialogs/COKM3ConfigFile.h"
#include "dialogs/CUConfigFile.h"
#include "dialogs/CYNM3ConfigFile.h"
#include "dialogs/EndMatchDialog.h"
#include "dialogs/LevelCompleteDialog.h"
#include "dialogs/TheHighScoresConfigFile.h"
#include "dialogs/TheHighScoresDialog.h"
#include "dialogs/UpgradeDialog.h"
#include "dialogs/YesNoDialog.h"
#include "foundation/ConfigFile.h"
#include "hud/CCommonGameTimer.h"
#include "hud/CLeftPanel.h"
#include "media/Channel.h"
#include "media/Music.h"
#include "media/Sound.h"
#include "scene/Cast.h"
#include "screens/MusicPlayer.h"
#include "screens/match3/CMButton.h"
#include "screens/match3/Match3Fill.h"
#include "screens/match3/Match3Input.h"
#include "screens/match3/Match3Level.h"
#include "screens/match3/Match3Match.h"
#include "screens/match3/Match3Play.h"
#include "screens/match3/Match3Sequences.h"
#include "screens/match3/MyTile.h"
#include "screens/match3/Match3States.h"
#include "shell/AppScript.h"
#include "screens/match3/SFXGoldTile.h"
#include "screens/match3/SFXSPARKLECastMemberImage.h"
#include "screens/scarab/AI_ScarabZL.h"
#include "sprites/CastMemberButton.h"
#include "sprites/CastMemberCursor.h"
#include "sprites/CastMemberText.h"
#include "state/CDKGameStateData.h"
#include "state/Journal_GameStateData.h"
#include "state/CGameTime.h"
#include "state/GameStateHost.h"
#include "state/MTF_GameStateData.h"
#include "state/PlayerCounters.h"
#include "state/StorylineConfigFile.h"
#include "state/ToolTipFlags.h"
#include "screens/ScreenHost.h"

namespace {

constexpr int kResultDialogId = 4;
constexpr int kLevelEndDialogId = 14;
constexpr int kSkipDialogId = 15;
constexpr int kCentreX = 475;
constexpr int kCentreY = 300;
constexpr int kStoryHighScoresDialogId = 12;
constexpr int kFinalTickMs = 50;
constexpr int kNoHighlightedRank = 11;

CMatch3::SkillsDialogMaker g_skillsDialogMaker = nullptr;

// Marks the sprite to be deleted and takes it out of its scene.
void Remove(CastMember*& sprite)
{
    if (!sprite)
        return;
    sprite->DeleteOnRemovedFromCast(true);
    if (sprite->GetCast())
        sprite->SetCast(nullptr);
    else
        delete sprite;
    sprite = nullptr;
}

template <typename T> void RemoveSprite(T*& sprite)
{
    CastMember* member = sprite;
    Remove(member);
    sprite = nullptr;
}

} // namespace

void CMatch3::SetSkillsDialogMaker(SkillsDialogMaker maker)
{
    g_skillsDialogMaker = maker;
}

CMatch3::CMatch3(ScreenHost* owner) : CMTarsiScreen(owner)
{
    SetName("Match3");
    // The result layouts take their message's font from the framework's
    // skin: without it the loss dialog shows its buttons and no text.
    ConfigFile* skin = owner ? owner->GetThemeSkin() : nullptr;
    completeDialogConfig = new ConfigFile("cfg/dmini2comp.cfg", skin);
    failDialogConfig = new ConfigFile("cfg/dmini2fail.cfg", skin);
    for (ConfigFile* layout : {completeDialogConfig, failDialogConfig})
        layout->AllowFlushes(false);
    upgradeDialogConfig = new CUConfigFile("cfg/upgradeDialog.cfg");
    levelCompleteDialogConfig = new CUConfigFile("cfg/levelCompleteDialog.cfg");
    yesNoDialogConfig = new CYNM3ConfigFile("cfg/yesNoDialog.cfg");
    okDialogConfig = new COKM3ConfigFile("cfg/ok3BDialog.cfg");
    const unsigned int ticks = Match3Ticks();
    board.cooldownTick = ticks / kCooldownTickMs;
    board.fallSoundTick = ticks / 70;
    board.sparkleTick = ticks / 50;
    board.endSequenceTick = ticks / 100;
    board.rebuildTick = ticks / 100;
    board.freshFillTick = ticks / 50;
    board.noMoreMovesTick = ticks / 100;
    finalTick = ticks / kFinalTickMs;
    finalNextTick = finalTick + 1;
}

CMatch3::~CMatch3()
{
    // The scenes delete the sprites and the dialogs shown on them (a scene
    // may already have gone); the records go with the board.
    delete mainConfig;
    delete levelConfig;
    delete flyerConfig;
    delete yesNoDialogConfig;
    delete okDialogConfig;
    delete failDialogConfig;
    delete completeDialogConfig;
    delete levelCompleteDialogConfig;
    delete upgradeDialogConfig;
    // The table's dialog is built on its skin: it goes first.
    AppScript::DropDialog(highScoresDialog);
    delete highScoresConfig;
}

void CMatch3::DropSkipQuestion()
{
    DetachAtOnce(skipDialog);
    AppScript::DropDialog(skipDialog);
}

void CMatch3::CenterOnBoard(CastMemberImage* image)
{
    if (image)
        image->Move(kCentreX - image->GetW() / 2, kCentreY - image->GetH() / 2, false);
}

// ---- objects ----

void CMatch3::CreateObjects()
{
    if (objectsCreated)
        return;
    CMTarsiScreen::CreateObjects();
    Cast* hosted = GetScreenCast();
    if (!mainConfig) {
        mainConfig = new CMConfigFile("cfg/zelmora.cfg");
        mainConfig->CheckForTheBoard();
    }
    if (!levelConfig)
        levelConfig = new ConfigFile("cfg/zelmora.cfg");
    if (!flyerConfig)
        flyerConfig = new ConfigFile("cfg/animations/FlyerMatch/flyer.cfg");
    if (!selectionMarker)
        selectionMarker = new CastMemberImage(hosted, "img_marker", 0, 0, 5, false);
    selectionMarker->Hide();
    if (!backgroundButton)
        backgroundButton = new CastMemberButton(hosted, "img_gameback", kBackgroundButtonId, 150, 0, 100000);
    backgroundButton->AllowClicks(true);
    backgroundButton->SetButtonListener(this);
    for (CastMemberImage** text : {&completeText, &readyText, &goText}) {
        const char* key = text == &completeText ? "img_textComplete"
                          : text == &readyText  ? "img_textReady"
                                                : "img_textGo";
        if (!*text)
            *text = new CastMemberImage(hosted, key, 0, 0, 5, false);
        (*text)->SetScaleOriginCentered(true);
        CenterOnBoard(*text);
        (*text)->Hide();
    }
    MakeClueTexts();
    if (!scarab) {
        scarab = new AI_ScarabZL(this, 2, "img_scarabFLYINGWCOIN", 850, 650);
        scarab->Show();
    }
    if (!skipButton) {
        skipButton = new CastMemberButton(hosted, "img_skip_button", kSkipButtonId, 432, 535, 30);
        skipButton->SetButtonListener(this);
    }
    objectsCreated = true;
}

void CMatch3::MakeClueTexts()
{
    RemoveClueTexts();
    if (!mainConfig)
        return;
    Cast* scene = GetCast();
    Font* font = mainConfig->clueHeaderFont;
    const Color header = mainConfig->clueHeaderColor;
    const Color text = mainConfig->clueListColor;
    const Color black(0, 0, 0, 255);
    cluesText1 = new CastMemberText(scene, mainConfig->cluesText1, font, header, header, black, 115,
                                    mainConfig->cluesPos1.x, mainConfig->cluesPos1.y, 10);
    cluesText2 = new CastMemberText(scene, mainConfig->cluesText2, font, header, header, black, 115,
                                    mainConfig->cluesPos2.x, mainConfig->cluesPos2.y, 10);
    cluesRemainingText =
        new CastMemberText(scene, mainConfig->cluesRemainingText, font, text, text, black, 150,
                           mainConfig->cluesRemainingPos.x, mainConfig->cluesRemainingPos.y, 10);
    cluesRemainingNum =
        new CastMemberText(scene, "Test", font, text, text, black, 150, mainConfig->cluesRemainingNumPos.x,
                           mainConfig->cluesRemainingNumPos.y, 10);
    for (CastMemberText* t : {cluesText1, cluesText2, cluesRemainingText, cluesRemainingNum}) {
        t->SetNoShadow(true);
        t->Hide();
    }
}

void CMatch3::RemoveClueTexts()
{
    RemoveSprite(cluesRemainingNum);
    RemoveSprite(cluesRemainingText);
    RemoveSprite(cluesText2);
    RemoveSprite(cluesText1);
}

void CMatch3::DeleteObjects()
{
    if (!objectsCreated)
        return;
    CMTarsiScreen::DeleteObjects();
    // A skip question that faded out when the board was won, or a closing
    // dialog left open when the game ends, has left every scene or goes
    // with the board: nobody else would delete it.
    AppScript::DropDialog(skipDialog);
    DropClosingDialogs();
    RemoveSprite(backgroundButton);
    RemoveSprite(selectionMarker);
    RemoveClueTexts();
    delete mainConfig; // after the texts drawn with its font
    mainConfig = nullptr;
    RemoveSprite(noMoreMovesImage);
    // The board's sprites are the hosted scene's; the records go here.
    DeleteBoard(board, *this);
    delete levelConfig;
    levelConfig = nullptr;
    SetCursor(1);
    delete flyerConfig;
    flyerConfig = nullptr;
    objectsCreated = false;
}

void CMatch3::OnActivateScreen(bool on)
{
    CMTarsiScreen::OnActivateScreen(on);
    if (skipButton)
        skipButton->Show(on && !(congratulationImage && congratulationImage->IsVisible()));
    for (CastMemberText* t : {cluesText1, cluesText2, cluesRemainingText, cluesRemainingNum})
        if (t)
            t->Show(on);
    if (CCommonGameTimer* clock = GameTimer()) {
        if (on) {
            clock->Show();
            clock->running = true;
            clock->resync = true;
        } else {
            clock->Hide();
            clock->running = false;
        }
    }
}

// ---- entry and saving ----

void CMatch3::SetUpGrid(const std::string& level, int zovorBoardLevel, bool fresh)
{
    levelName = level;
    if (!levelConfig)
        levelConfig = new ConfigFile("cfg/zelmora.cfg");
    ::SetUpGrid(board, *this, *levelConfig, level, zovorBoardLevel, fresh);
    KeepBusyMirrors();
}

void CMatch3::ShowLastBoardWon(const std::string& level, int zovorBoardLevel)
{
    if (board.squareGrid && board.isLevelComplete && board.levelName == level)
        return;
    CDKGameStateData* state = screenHost->GetGameState();
    CGameTime* clock = state ? state->timePool.get() : nullptr;
    const int clockBase = clock ? clock->GetBaseTime() : 0;
    SetUpGrid(level, zovorBoardLevel, true);
    // The set-up tops a short clock up for play; the game is over.
    if (clock)
        clock->SetBaseTime(clockBase);
    if (board.squareGrid)
        for (Match3SquareRow* row : board.squareGrid->rows)
            for (Match3Square* s : row->squares) {
                if (!s->isEnabled)
                    continue;
                s->isGold = true;
                if (s->woodenTile)
                    s->woodenTile->Hide();
                if (s->goldTile)
                    s->goldTile->Hide();
            }
    UpdateNumGoldSquaresLeft(board, *this);
    board.isLevelComplete = true;
    isLevelComplete = true;
    if (journalPageImage) {
        journalPageImage->SetAlpha(255);
        journalPageImage->Show();
    }
    KeepBusyMirrors();
}

void CMatch3::ReopenSkillsDialog(const std::string& wonLevel, int zovorBoardLevel)
{
    ShowLastBoardWon(wonLevel, zovorBoardLevel);
    PauseClock();
    board.continuePresses = 1;
    OpenSkillsDialog();
}

void CMatch3::RebuildBoard(bool fresh)
{
    SetUpGrid(board.levelName, board.boardSkillLevel, fresh);
}

void CMatch3::ResetStateData()
{
    CDKGameStateData* state = screenHost->GetGameState();
    if (!state || !state->match3State)
        return;
    state->match3State->status = kSavedFresh;
    if (resultDialog && !resultDialog->IsDetaching())
        AppScript::DropDialog(resultDialog);
    // The board has no time limit of its own: it runs on the level's clock.
    UpdateStateData();
}

void CMatch3::UpdateStateData()
{
    CDKGameStateData* state = screenHost->GetGameState();
    if (!state || !state->match3State)
        return;
    MTF_GameStateData* saved = state->match3State.get();
    if (saved->status == kSavedNone || saved->status == kSavedEnded)
        return;
    if (saved->status == kSavedFresh)
        ArmFreshFill(board);
    saved->status = kSavedInPlay;
}

void CMatch3::SaveStateData()
{
    CDKGameStateData* state = screenHost->GetGameState();
    if (!state || !state->match3State)
        return;
    SaveBoard(board, *state->match3State, GetState(), objectsCreated);
}

bool CMatch3::LevelSettled()
{
    // The win's state 7 counts the continue presses from 0; a reopened
    // skills dialog stands at the first press.
    return board.continuePresses >= 0 && board.continuePresses < 2;
}

bool CMatch3::LevelWonUntallied()
{
    // Every win locks the board and starts the end sequence; the tally's
    // arrival makes the continue count 0.
    return !finalFlag && board.isBoardLocked && !board.isRebuilding && board.continuePresses < 0 &&
           GetState() != kStateLost && BoardComplete(board);
}

void CMatch3::ClearSavedBoard()
{
    CDKGameStateData* state = screenHost->GetGameState();
    if (state && state->match3State)
        state->match3State->ClearZovorGrid();
}

void CMatch3::ResetScreenForLevel(bool fresh)
{
    board.selectedSquare = nullptr;
    board.hasSelection = false;
    if (selectionMarker)
        selectionMarker->Hide();
    board.clickCooldown = 0;
    board.isNoMoreMoves = false;
    board.possibleMoves.clear();
    board.lastMoveCheckSecond = -1;
    board.isEndSequence = false;
    board.freshFillPending = false;
    isLevelComplete = false;
    if (fresh)
        board.isRebuilding = false;
    if (board.isGoldWandArmed) {
        board.isGoldWandArmed = false;
        SetCursor(1);
    }
    if (board.wandSoundChannel >= 0)
        StopChannel(board.wandSoundChannel);
    board.wandSoundChannel = -1;
    AllowInput(true);
    AllowClicks(true);
    HideNoMoreMoves();
}

// ---- states ----

void CMatch3::DoState(int state)
{
    CMTarsiScreen::DoState(state);
    switch (state) {
    case kStateShow:
        GroupShow(true);
        // A fresh level was marked by the controller; the final mode shows
        // the last board as it is.
        UpdateStateData();
        screenHost->ShowLoadingIndicator(false, false);
        break;
    case kStateResume:
        DoResume();
        break;
    case kStateWrongItem:
        PlaySound("AU_WRONG_ITEM");
        break;
    case kStateWon:
        PauseClock();
        // The skip question is long answered: it leaves its scene, so the
        // level-done dialog is the one attached there.
        DropSkipQuestion();
        screenHost->GetMusicPlayer().StopMusic();
        AppScript::DropDialog(resultDialog);
        screenHost->GetMusicPlayer().PlayMusic("music/upgrademenu.ogg", -1);
        board.continuePresses = 0;
        board.isLevelComplete = true;
        isLevelComplete = true;
        ShowLevelCompleteDialog();
        board.isBoardLocked = false;
        break;
    case kStateLost:
        DoLost();
        break;
    case kStateToNextLevel:
        ChangeState(kStateNextLevel, 1);
        break;
    case kStateRestart:
        RestartLevel(board, *this);
        break;
    case kStateNextLevel:
        DoNextLevel();
        break;
    case kStateDropIn:
        DoDropInState(board, *this);
        break;
    case kStateLeave:
        PlaySound("AU_GOTO");
        screenHost->RequestMainMenu(500);
        break;
    case kStateResolve:
        DoResolveState(board, *this);
        break;
    default:
        break;
    }
    KeepBusyMirrors();
}

void CMatch3::DoResume()
{
    GroupShow(true);
    CDKGameStateData* state = screenHost->GetGameState();
    MTF_GameStateData* saved = state && state->match3State ? state->match3State.get() : nullptr;
    if (saved)
        saved->status = kSavedInPlay;
    board.isCascading = false;
    ReleaseClock();
    if (!saved || !RestoreBoard(board, *this, *saved)) {
        // Another shape (or nothing stored): the level starts afresh.
        ArmFreshFill(board);
        screenHost->ShowLoadingIndicator(false, false);
        ChangeState(kStatePlay, 0);
        return;
    }
    screenHost->ShowLoadingIndicator(false, false);
    ChangeState(kStatePlay, 0);
}

void CMatch3::DoLost()
{
    screenHost->GetMusicPlayer().StopAllMusic();
    CDKGameStateData* state = screenHost->GetGameState();
    if (state && state->timePool)
        state->timePool->SetBaseTime(0);
    if (CCommonGameTimer* clock = GameTimer())
        clock->Stop();
    // The clock may run out while the skip question is asked: a lost board
    // is no longer there to skip, and the loss message must not wait
    // behind the question.
    DropSkipQuestion();
    AppScript::DropDialog(resultDialog);
    EndMatchDialog* dialog = new EndMatchDialog(EndMatchDialog::kLost, this, failDialogConfig, GetCast(),
                                                kResultDialogId, nullptr, nullptr, 70);
    dialog->Init(failDialogConfig, "dialog");
    dialog->Show(0, 0, -1, -1, false);
    resultDialog = dialog;
    PlaySound("AU_LOSE_STING");
}

void CMatch3::DropClosingDialogs()
{
    for (CastMemberDialog** dialog : {&levelCompleteDialog, &upgradeDialog}) {
        Cast* scene = *dialog ? (*dialog)->GetCast() : nullptr;
        if (scene && scene->RemovedMembersContains(*dialog)) {
            (*dialog)->DeleteOnRemovedFromCast(true);
            *dialog = nullptr;
        } else {
            AppScript::DropDialog(*dialog);
        }
    }
}

void CMatch3::DoNextLevel()
{
    // The level's closing dialogs (the tally, the skills) were answered:
    // they go with the level, else the last one outlives the game.
    DropClosingDialogs();
    CDKGameStateData* state = screenHost->GetGameState();
    if (!state)
        return;
    const int next = state->Level + 1;
    state->LevelState = 0;
    const bool storyOver = GetLevelsCount() < next;
    if (storyOver) {
        screenHost->DestroyLoadedSearchScreens();
        state->Level = -1;
    } else {
        // The story moves on to the next level, not only its data: else
        // the next board's end loads the same level again.
        state->Level = next;
        state->LoadLevel(next, false);
    }
    state->GoNextStoryStep();
    // Past the last level the story step stores the new game's start; a
    // finished game leaves no save behind.
    if (storyOver && screenHost->GameCompleted())
        screenHost->DeleteSavedFiles();
}

void CMatch3::ShowLevelCompleteDialog()
{
    AppScript::DropDialog(levelCompleteDialog);
    LevelCompleteDialog* dialog =
        new LevelCompleteDialog(levelCompleteDialogConfig, this, kLevelEndDialogId,
                                levelCompleteDialogConfig ? levelCompleteDialogConfig->skin : nullptr,
                                screenHost->GetControllerDialogListener(), 11);
    dialog->Show(3, 0, 273, 146, false, 200);
    dialog->Repaint();
    levelCompleteDialog = dialog;
}

void CMatch3::OpenSkipQuestion()
{
    AppScript::DropDialog(skipDialog);
    YesNoDialog* dialog = new YesNoDialog(this, yesNoDialogConfig, GetCast(), kSkipDialogId,
                                          yesNoDialogConfig ? yesNoDialogConfig->skin : nullptr,
                                          screenHost->GetControllerDialogListener(), 11, false);
    dialog->Show(3, 0, 294, 190, false, 600);
    dialog->Repaint();
    skipDialog = dialog;
}

void CMatch3::OpenSkillsDialog()
{
    AppScript::DropDialog(upgradeDialog);
    screenHost->GetMusicPlayer().PlayMusicSymbol("upgradedialog");
    if (g_skillsDialogMaker) {
        upgradeDialog = g_skillsDialogMaker(this, GetCast(), screenHost->GetControllerDialogListener());
        return;
    }
    UpgradeDialog* dialog = new UpgradeDialog(upgradeDialogConfig, this, kLevelEndDialogId,
                                              upgradeDialogConfig ? upgradeDialogConfig->skin : nullptr,
                                              screenHost->GetControllerDialogListener(), 11);
    dialog->Show(3, 0, -1, -1, false, 200);
    dialog->Repaint();
    upgradeDialog = dialog;
}

void CMatch3::OpenFinalJournal()
{
    screenHost->SwitchToJournalScreenFinal();
}

void CMatch3::CloseLevelEndDialog()
{
    if (levelCompleteDialog) {
        levelCompleteDialog->DetachDialog();
        if (Cast* scene = levelCompleteDialog->GetCast())
            scene->AttachDialog(nullptr, false, false);
        AppScript::DropDialog(levelCompleteDialog);
    }
    KillToolTips();
    // The level is behind the player: every balloon shown counts as dealt with.
    for (int k = 0; k < kBalloonSlots; ++k) {
        toolTipShowing[k] = false;
        const int number = kFirstBalloon + k;
        screenHost->ToolTips().SetCompleted(number, screenHost->ToolTips().Done(number));
    }
}

// ---- buttons, dialogs, cues, keys ----

void CMatch3::ButtonClicked(int id, int /*button*/)
{
    if (screenHost->GetCurrentScreenId() != GameStateHost::kMatch3Screen)
        return;
    if (id == kDeveloperSkipId) {
        if (CDKGameStateData* state = screenHost->GetGameState())
            state->GoNextStoryStep();
        return;
    }
    const bool confirmedSkip = id == kSkipConfirmedId;
    Match3ButtonClicked(board, *this, id);
    if (confirmedSkip && board.isBoardLocked) {
        screenHost->Counters().skippedMiniGame = true;
        // Its yes button closes the question; a skip confirmed another way
        // closes it here, so the level-done dialog finds its scene free.
        if (skipDialog && !skipDialog->IsDetaching())
            skipDialog->DetachDialog();
    }
    KeepBusyMirrors();
}

void CMatch3::DialogButtonClicked(int dialogId, int buttonId, int how)
{
    DialogListener::DialogButtonClicked(dialogId, buttonId, how);
    if (dialogId == kStoryHighScoresDialogId && buttonId == TheHighScoresDialog::kCloseId) {
        // The table closed itself; it leaves with the cycle.
        AppScript::DropDialog(highScoresDialog);
        ClearSavedBoard();
        ChangeState(kStateNextLevel, 1);
    }
}

void CMatch3::Cue(CastMember* member, int code, int value)
{
    CMTarsiScreen::Cue(member, code, value);
    // After the last level the story is won: the clock no longer loses it.
    if (finalFlag || screenHost->GameCompleted())
        return;
    if (code == CCommonGameTimer::kTimeUpCue && GetState() != kStateWon)
        ChangeState(kStateLost, 1);
}

void CMatch3::OnKeyDown(SDLKey key, SDLMod /*mod*/, unsigned short /*unicode*/)
{
    if (key == SDLK_RETURN || key == SDLK_KP_ENTER || key == SDLK_SPACE)
        HurryFinalCountdown();
    if (board.squareGrid)
        PeekKey(board, *this, static_cast<int>(key), true);
}

void CMatch3::OnKeyUp(SDLKey key, SDLMod /*mod*/, unsigned short /*unicode*/)
{
    if (board.squareGrid)
        PeekKey(board, *this, static_cast<int>(key), false);
}

bool CMatch3::MouseDown(int x, int y, int button)
{
    HurryFinalCountdown();
    if (board.squareGrid)
        ScreenPressed(board, *this, x, y);
    CMTarsiScreen::MouseDown(x, y, button);
    return true;
}

void CMatch3::zovorButtonPicked(int row, int column, bool buried)
{
    ::zovorButtonPicked(board, *this, row, column, buried);
}

void CMatch3::zovorButtonDragged(int row, int column, int x, int y)
{
    ::zovorButtonDragged(board, *this, row, column, x, y);
}

// ---- the frame ----

void CMatch3::Animate(unsigned int now)
{
    balloonJustShown = false;
    if (finalFlag && !board.isEndSequence && !board.isRebuilding)
        RunFinalCountdown();
    if (!board.squareGrid) {
        CMTarsiScreen::Animate(now);
        return;
    }
    if (AnimateBoardBefore(board, *this)) {
        CMTarsiScreen::Animate(now);
        AnimateBoardAfter(board, *this);
    }
    KeepBusyMirrors();
}

void CMatch3::KeepBusyMirrors()
{
    finishingSequence = board.isEndSequence;
    rebuildAfterRestart = board.isRebuilding;
    initialFill = board.freshFillPending || board.introPending;
    squaresToGold = board.squaresLeft;
    acceptsMove = board.acceptsMoves;
    resolving = board.isCascading || GetState() == kStateResolve;
    waitCountdown = board.clickCooldown;
}

bool CMatch3::JewelsNotMoving()
{
    return ::JewelsNotMoving(board, *this);
}

void CMatch3::RunFinalCountdown()
{
    const Uint32 tick = Match3Ticks() / kFinalTickMs;
    if (tick == finalTick)
        return;
    // The level's clock stands still under the congratulation.
    CCommonGameTimer* clock = GameTimer();
    if (clock && !clock->stopped)
        clock->Pause();
    finalTick = tick;
    finalNextTick = tick + 1;
    if (--finalCountdown > 0)
        return;
    finalCountdown = 0;
    finalFlag = false;
    if (congratulationImage)
        congratulationImage->Hide();
    ShowFinalHighScores();
    // The game is over: its save goes now, and again when the game script
    // ends (the story's last step stores a fresh start).
    screenHost->DeleteSavedFiles();
    screenHost->SetGameCompleted(true);
    screenHost->SetLevelUnderWay(false);
    // The clock stays where the won board left it while the table is up:
    // Stop would clear its count and show the level's full time. The next
    // game's first level starts a fresh count.
    if (clock)
        clock->stopped = true;
}

void CMatch3::HurryFinalCountdown()
{
    // The congratulation stands a moment first, so that a press meant for
    // the final journal's close does not sweep it away unseen.
    if (!finalFlag || board.isEndSequence || screenHost->GetCurrentScreenId() != GameStateHost::kMatch3Screen)
        return;
    if (finalCountdown > 1 && finalCountdown <= kFinalCountdownTicks - kFinalShownTicks)
        finalCountdown = 1;
}

void CMatch3::ShowFinalHighScores()
{
    if (!highScoresConfig)
        highScoresConfig = new TheHighScoresConfigFile(Framework::GetApp());
    highScoresConfig->CheckGameScore(screenHost->Counters().score, screenHost->GetPlayerName());
    AppScript::DropDialog(highScoresDialog);
    TheHighScoresDialog* dialog =
        new TheHighScoresDialog(highScoresConfig, GetCast(), kStoryHighScoresDialogId,
                                highScoresConfig->GetSkin(), this, kNoHighlightedRank, true);
    dialog->Show(3, 0, -1, -1, false, 200);
    highScoresDialog = dialog;
}
