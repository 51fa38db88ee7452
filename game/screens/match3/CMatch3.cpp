#include "screens/match3/CMatch3.h"

#include "app/Framework.h"
#include "screens/ScreenStub.h"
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
#include "screens/match3/CMButton.h"
#include "screens/match3/Match3Fill.h"
#include "screens/match3/Match3Input.h"
#include "screens/match3/Match3Level.h"
#include "screens/match3/Match3Match.h"
#include "screens/match3/Match3Play.h"
#include "screens/match3/Match3ScreenHost.h"
#include "screens/match3/Match3Sequences.h"
#include "screens/match3/MyTile.h"
#include "screens/match3/Match3States.h"
#include "screens/match3/SFXGoldTile.h"
#include "screens/match3/SFXSPARKLECastMemberImage.h"
#include "screens/scarab/AI_ScarabZL.h"
#include "sprites/CastMemberButton.h"
#include "sprites/CastMemberCursor.h"
#include "sprites/CastMemberText.h"
#include "state/CDKGameStateData.h"
#include "state/Journal_GameStateData.h"
#include "state/CGameTime.h"
#include "state/MTF_GameStateData.h"
#include "state/StorylineConfigFile.h"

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

CMatch3::CMatch3(ScreenHost* screens, Match3ScreenHost* owner) : CMTarsiScreen(screens), host(owner)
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
    DropDialog(highScoresDialog);
    delete highScoresConfig;
}

void CMatch3::DropDialog(CastMemberDialog*& dialog)
{
    if (!dialog)
        return;
    if (Cast* scene = dialog->GetCast())
        scene->SafeDelete(dialog);
    else
        delete dialog;
    dialog = nullptr;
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
        levelConfig = new ConfigFile("cfg/zelmora.cfg", false, false, false, false);
    if (!flyerConfig)
        flyerConfig = new ConfigFile("cfg/animations/FlyerMatch/flyer.cfg", false, false, false, false);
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
    DropDialog(skipDialog);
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
        levelConfig = new ConfigFile("cfg/zelmora.cfg", false, false, false, false);
    ::SetUpGrid(board, *this, *levelConfig, level, zovorBoardLevel, fresh);
    KeepBusyMirrors();
}

void CMatch3::ShowLastBoardWon(const std::string& level, int zovorBoardLevel)
{
    if (board.squareGrid && board.isLevelComplete && board.levelName == level)
        return;
    CDKGameStateData* state = host->GetGameState();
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

void CMatch3::RebuildBoard(bool fresh)
{
    SetUpGrid(board.levelName, board.boardSkillLevel, fresh);
}

void CMatch3::ResetStateData()
{
    CDKGameStateData* state = host->GetGameState();
    if (!state || !state->match3State)
        return;
    state->match3State->status = kSavedFresh;
    if (resultDialog && !resultDialog->IsDetaching())
        DropDialog(resultDialog);
    // The board has no time limit of its own: it runs on the level's clock.
    UpdateStateData();
}

void CMatch3::UpdateStateData()
{
    CDKGameStateData* state = host->GetGameState();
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
    CDKGameStateData* state = host->GetGameState();
    if (!state || !state->match3State)
        return;
    SaveBoard(board, *state->match3State, GetState(), objectsCreated);
}

bool CMatch3::LevelSettled()
{
    return GetState() == kStateWon && board.continuePresses >= 0 && board.continuePresses < 2;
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
    CDKGameStateData* state = host->GetGameState();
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
        host->ShowLoadingIndicator(false, false);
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
        if (skipDialog && !skipDialog->IsDetaching())
            skipDialog->DetachDialog();
        DropDialog(skipDialog);
        host->StopCurrentMusic();
        DropDialog(resultDialog);
        host->PlayGameMusic("music/upgrademenu.ogg", -1);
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
        host->RequestMainMenu(500);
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
    CDKGameStateData* state = host->GetGameState();
    MTF_GameStateData* saved = state && state->match3State ? state->match3State.get() : nullptr;
    if (saved)
        saved->status = kSavedInPlay;
    board.isCascading = false;
    ReleaseClock();
    if (!saved || !RestoreBoard(board, *this, *saved)) {
        // Another shape (or nothing stored): the level starts afresh.
        ArmFreshFill(board);
        host->ShowLoadingIndicator(false, false);
        ChangeState(kStatePlay, 0);
        return;
    }
    host->ShowLoadingIndicator(false, false);
    ChangeState(kStatePlay, 0);
}

void CMatch3::DoLost()
{
    host->StopGameMusic();
    CDKGameStateData* state = host->GetGameState();
    if (state && state->timePool)
        state->timePool->SetBaseTime(0);
    if (CCommonGameTimer* clock = GameTimer())
        clock->Stop();
    DropDialog(resultDialog);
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
            DropDialog(*dialog);
        }
    }
}

void CMatch3::DoNextLevel()
{
    // The level's closing dialogs (the tally, the skills) were answered:
    // they go with the level, else the last one outlives the game.
    DropClosingDialogs();
    CDKGameStateData* state = host->GetGameState();
    if (!state)
        return;
    const int next = state->Level + 1;
    state->LevelState = 0;
    const bool storyOver = GetLevelsCount() < next;
    if (storyOver) {
        host->DestroyLoadedSearches();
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
    if (storyOver && host->IsGameCompleted())
        host->DeleteGameSaves();
}

void CMatch3::ShowLevelCompleteDialog()
{
    DropDialog(levelCompleteDialog);
    LevelCompleteDialog* dialog =
        new LevelCompleteDialog(levelCompleteDialogConfig, this, kLevelEndDialogId,
                                levelCompleteDialogConfig ? levelCompleteDialogConfig->skin : nullptr,
                                host->GetControllerDialogListener(), 11);
    dialog->Show(3, 0, 273, 146, false, 200);
    dialog->Repaint();
    levelCompleteDialog = dialog;
}

void CMatch3::OpenSkipQuestion()
{
    DropDialog(skipDialog);
    YesNoDialog* dialog = new YesNoDialog(this, yesNoDialogConfig, GetCast(), kSkipDialogId,
                                          yesNoDialogConfig ? yesNoDialogConfig->skin : nullptr,
                                          host->GetControllerDialogListener(), 11, false);
    dialog->Show(3, 0, 294, 190, false, 600);
    dialog->Repaint();
    skipDialog = dialog;
}

void CMatch3::OpenSkillsDialog()
{
    DropDialog(upgradeDialog);
    host->PlayGameMusicSymbol("upgradedialog");
    if (g_skillsDialogMaker) {
        upgradeDialog = g_skillsDialogMaker(this, GetCast(), host->GetControllerDialogListener());
        return;
    }
    UpgradeDialog* dialog = new UpgradeDialog(upgradeDialogConfig, this, kLevelEndDialogId,
                                              upgradeDialogConfig ? upgradeDialogConfig->skin : nullptr,
                                              host->GetControllerDialogListener(), 11);
    dialog->Show(3, 0, -1, -1, false, 200);
    dialog->Repaint();
    upgradeDialog = dialog;
}

void CMatch3::OpenFinalJournal()
{
    host->OpenFinalJournalScreen();
}

void CMatch3::CloseLevelEndDialog()
{
    if (levelCompleteDialog) {
        levelCompleteDialog->DetachDialog();
        if (Cast* scene = levelCompleteDialog->GetCast())
            scene->AttachDialog(nullptr, false, false);
        DropDialog(levelCompleteDialog);
    }
    KillToolTips();
    // The level is behind the player: every balloon shown counts as dealt with.
    for (int k = 0; k < kBalloonSlots; ++k) {
        toolTipShowing[k] = false;
        const int number = kFirstBalloon + k;
        host->SetToolTipCompleted(number, host->IsToolTipDone(number));
    }
}

// ---- buttons, dialogs, cues, keys ----

void CMatch3::ButtonClicked(int id, int /*button*/)
{
    if (host->GetCurrentScreenId() != GameStateHost::kMatch3Screen)
        return;
    if (id == screenstub::kStubButtonId) {
        // The developer's way past the board, as the placeholder screens
        // have it: the level ends at once.
        if (CDKGameStateData* state = host->GetGameState())
            state->GoNextStoryStep();
        return;
    }
    const bool confirmedSkip = id == kSkipConfirmedId;
    Match3ButtonClicked(board, *this, id);
    if (confirmedSkip && board.isBoardLocked) {
        host->MarkMiniGameSkipped();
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
        DropDialog(highScoresDialog);
        ClearSavedBoard();
        ChangeState(kStateNextLevel, 1);
    }
}

void CMatch3::Cue(CastMember* member, int code, int value)
{
    CMTarsiScreen::Cue(member, code, value);
    // After the last level the story is won: the clock no longer loses it.
    if (finalFlag || host->IsGameCompleted())
        return;
    if (code == CCommonGameTimer::kTimeUpCue && GetState() != kStateWon)
        ChangeState(kStateLost, 1);
}

void CMatch3::OnKeyDown(SDLKey key, SDLMod /*mod*/, unsigned short /*unicode*/)
{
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
    host->DeleteGameSaves();
    host->MarkGameCompleted();
    host->ClearNewLevelLoaded();
    // The clock stays where the won board left it while the table is up:
    // Stop would clear its count and show the level's full time. The next
    // game's first level starts a fresh count.
    if (clock)
        clock->stopped = true;
}

void CMatch3::ShowFinalHighScores()
{
    if (!highScoresConfig)
        highScoresConfig = new TheHighScoresConfigFile(Framework::GetApp());
    highScoresConfig->CheckGameScore(host->GetPlayerCounters().score, host->StatePlayerName());
    DropDialog(highScoresDialog);
    TheHighScoresDialog* dialog =
        new TheHighScoresDialog(highScoresConfig, GetCast(), kStoryHighScoresDialogId,
                                highScoresConfig->GetSkin(), this, kNoHighlightedRank, true);
    dialog->Show(3, 0, -1, -1, false, 200);
    highScoresDialog = dialog;
}

// ---- the controller's counters ----

int CMatch3::GetPendingScore()
{
    return host->GetPendingScore();
}

void CMatch3::AddPendingScore(int points)
{
    host->AddPendingScore(points);
}

int CMatch3::RollPendingScore(const ScoreRollTable& steps)
{
    return host->RollPendingScore(steps);
}

void CMatch3::AddScore(int points)
{
    host->AddToScore(points);
}

PlayerCounters CMatch3::GetLevelEndCounters()
{
    return host->GetPlayerCounters();
}

void CMatch3::SetLevelEndCounters(const PlayerCounters& counters)
{
    host->SetPlayerCounters(counters);
}

void CMatch3::RedrawScoreText()
{
    host->RedrawScoreText();
}

void CMatch3::RedrawJewelText()
{
    host->RedrawJewelText();
}

void CMatch3::MarkToolTipDone(int number)
{
    host->SetToolTipDone(number, true);
}

int CMatch3::GetPlayVariant()
{
    return host->GetPlayVariant();
}

int CMatch3::GetCoinFlyerSlot()
{
    return host->GetCoinSlot();
}

void CMatch3::SetCoinFlyerSlot(int slot)
{
    host->SetCoinSlot(slot);
}

int CMatch3::GetNumCoins()
{
    return host->GetPlayerCounters().numCoins;
}

int CMatch3::GetNumSpecials()
{
    return host->GetPlayerCounters().numSpecials;
}

int CMatch3::GetIntuitionLevel()
{
    return host->GetPlayerCounters().intuitionLevel;
}

void CMatch3::LaunchCoinParticle(int /*x*/, int /*y*/, const Match3CoinFlight& /*flight*/)
{
    // The coin reaches the panel at once, and arrives as a flown coin does
    // on this board: the panel shows it, and the third lights a hint slot
    // while one is free.
    host->AddPanelCoin();
    host->SetHintCoinCount(host->GetPlayerCounters().numSpecials);
    host->RedrawPanelCoins();
    if (host->GetPlayerCounters().numCoins == 3)
        host->SetCoinCount(0);
}

int CMatch3::CountLitHintSlots()
{
    CLeftPanel* panel = host->GetPanel();
    if (!panel)
        return host->GetPlayerCounters().numSpecials;
    int lit = 0;
    for (CastMemberButton* slot : panel->hintSlots)
        if (slot && slot->IsVisible() && slot->GetEnabled())
            ++lit;
    return lit;
}

void CMatch3::RefreshHintCoins(int count)
{
    // Through the controller, so that the panel's slots show the new count.
    host->SetHintCoinCount(count < 0 ? 0 : count);
}

int CMatch3::GetLevelsCount()
{
    return StorylineConfigFile().LevelsCount();
}

int CMatch3::GetCurrentLevel()
{
    CDKGameStateData* state = host->GetGameState();
    return state ? state->Level : 0;
}

bool CMatch3::GetLastJournalRecordId(std::string& id)
{
    CDKGameStateData* state = host->GetGameState();
    const Journal_GameStateData* journal = state && state->journalState ? state->journalState.get() : nullptr;
    if (!journal || journal->records.empty())
        return false;
    id = journal->records.back().id;
    return true;
}

int CMatch3::DialogOwnerCurrentScreen()
{
    return host->GetCurrentScreenId();
}

// ---- the clock ----

CCommonGameTimer* CMatch3::GameTimer()
{
    CDKGameStateData* state = host->GetGameState();
    if (!state || !state->timePool)
        return nullptr;
    CGameTime* pool = state->timePool.get();
    for (int i = 0; i < pool->NumTimers(); ++i)
        if (CCommonGameTimer* clock = dynamic_cast<CCommonGameTimer*>(pool->GetTimer(i)))
            return clock;
    return nullptr;
}

int CMatch3::GetClockRemainingMs()
{
    CDKGameStateData* state = host->GetGameState();
    if (!state || !state->timePool)
        return 0;
    return state->timePool->GetTime();
}

void CMatch3::RaiseClockBaseMs(int ms)
{
    CDKGameStateData* state = host->GetGameState();
    if (!state || !state->timePool)
        return;
    CGameTime* pool = state->timePool.get();
    pool->SetBaseTime(pool->GetBaseTime() + ms);
}

bool CMatch3::IsClockPaused()
{
    CCommonGameTimer* clock = GameTimer();
    return clock && clock->stopped;
}

void CMatch3::PauseClock()
{
    if (CCommonGameTimer* clock = GameTimer())
        clock->Pause();
}

void CMatch3::ReleaseClock()
{
    CCommonGameTimer* clock = GameTimer();
    if (clock && clock->stopped) {
        clock->stopped = false;
        clock->resync = true;
    }
}

// ---- the scarab ----

void CMatch3::ResetScarabForBoard()
{
    if (scarab)
        scarab->ResetForBoard(AI_Scarab::kFlyingWithCoinSheet, SCARAB_PARKED);
}

bool CMatch3::IsScarabInCoinFlight()
{
    return scarab && scarab->IsFlying();
}

void CMatch3::CarryCoinAway(int x)
{
    if (scarab)
        scarab->CarryCoinAway(x);
}

bool CMatch3::CatchCoinAt(int x, int y)
{
    return scarab && scarab->CatchCoinAt(x, y);
}

// ---- the state machine and the scenes ----

void CMatch3::ChangeBoardState(int state, int delay)
{
    ChangeState(state, delay);
}

int CMatch3::GetBoardState()
{
    return GetState();
}

void CMatch3::ClearSelection()
{
    ClearBoardSelection(board, *this);
}

void CMatch3::StartBoardWon()
{
    PauseClock();
    if (journalPageImage)
        journalPageImage->Hide();
    if (selectionMarker)
        selectionMarker->Hide();
    KillToolTips();
    // The skip question leaves its scene (a hidden dialog that stays
    // attached would keep the level-done dialog out).
    if (skipDialog && !skipDialog->IsDetaching())
        skipDialog->DetachDialog();
    board.isBoardLocked = true;
    AllowInput(false);
    AllowClicks(false);
    Music::FadeOut(300);
    StartEndSequence(board, false);
}

void CMatch3::StartEndGameSequence()
{
    PauseClock();
    StartEndSequence(board, true);
    if (journalPageImage) {
        journalPageImage->SetAlpha(0);
        journalPageImage->Show();
        journalPageImage->FadeShow(255, 1000, nullptr);
    }
    if (completeText)
        completeText->FadeHide(300, nullptr);
}

void CMatch3::ShowSquaresLeft(int squaresLeft)
{
    if (cluesRemainingNum)
        cluesRemainingNum->SetTextNumber(squaresLeft, true);
}

Cast* CMatch3::BoardCast()
{
    return GetScreenCast();
}

Cast* CMatch3::GameCast()
{
    return GetCast();
}

Font* CMatch3::ScoreTextFont()
{
    return mainConfig ? mainConfig->scoreFont : nullptr;
}

// ---- drawing for the rules ----

void CMatch3::ShowSelectionMarker(int x, int y)
{
    if (!selectionMarker)
        return;
    selectionMarker->Move(x, y, false);
    selectionMarker->SetAlpha(255);
    selectionMarker->Show();
    selectionMarker->Loop(board.animation.selectionMarkerLoopTime, -1, 0, 0);
}

void CMatch3::HideSelectionMarker()
{
    if (selectionMarker)
        selectionMarker->Hide();
}

void CMatch3::FadeSelectionMarker(bool in)
{
    if (!selectionMarker)
        return;
    if (in)
        selectionMarker->FadeShow(255, 250, nullptr);
    else
        selectionMarker->FadeHide(250, nullptr);
}

void CMatch3::FadeJewel(Match3Zovor* zovor, bool in, int ms)
{
    if (!zovor->sprite)
        return;
    if (in)
        zovor->sprite->FadeShow(255, static_cast<unsigned int>(ms), nullptr);
    else
        zovor->sprite->FadeHide(static_cast<unsigned int>(ms), nullptr);
}

void CMatch3::EndJewelDrag(Match3Zovor* zovor)
{
    CMButton* b = zovor->sprite;
    if (!b)
        return;
    b->CancelDragging();
    b->CancelTracking();
    b->MouseUp(b->GetX() + 10, b->GetY() + 10, 1);
}

void CMatch3::SetCursor(int number)
{
    Framework* app = Framework::GetApp();
    if (app && app->GetCursor())
        app->GetCursor()->SetCursor(number);
}

int CMatch3::PlayLoopedSound(const std::string& name, int loops)
{
    return Sound::Play(name, loops, nullptr, -1, 1);
}

void CMatch3::StopChannel(int channel)
{
    Channel::StopChannel(channel);
}

void CMatch3::ShimmerJewel(Match3Zovor* zovor)
{
    if (zovor->sprite)
        zovor->sprite->Loop(board.animation.shimmerAnimTime, board.animation.shimmerAnimCount, 0,
                            board.animation.shimmerAnimEndLoopDelay);
}

void CMatch3::ShowNoMoreMoves(bool in)
{
    if (!in) {
        if (noMoreMovesImage) {
            noMoreMovesImage->ScaleTo(0.2f, 600, nullptr);
            noMoreMovesImage->FadeHide(600, nullptr);
        }
        return;
    }
    if (!noMoreMovesImage) {
        noMoreMovesImage = new CastMemberImage(GetCast(), "img_nomoremoves", 0, 0, 6, false);
        noMoreMovesImage->SetScaleOriginCentered(true);
    }
    noMoreMovesImage->SetScale(0.3f, 0.3f);
    CenterOnBoard(noMoreMovesImage);
    noMoreMovesImage->SetAlpha(0);
    noMoreMovesImage->Show();
    noMoreMovesImage->ScaleTo(1.0f, 700, nullptr);
    noMoreMovesImage->FadeShow(255, 400, nullptr);
}

void CMatch3::HideNoMoreMoves()
{
    if (noMoreMovesImage)
        noMoreMovesImage->Hide();
}

void CMatch3::FadeOverlay(Match3Zovor* zovor, bool extra, int ms)
{
    CMButton* overlay = extra ? zovor->extraBuriedSprite : zovor->buriedSprite;
    if (overlay)
        overlay->FadeHide(static_cast<unsigned int>(ms), nullptr);
}

void CMatch3::EmitSparkle()
{
    Cast* scene = GetCast();
    CastMember* cursor = scene ? scene->GetCursor() : nullptr;
    if (!cursor)
        return;
    const int x = cursor->GetX() + Framework::RandInt(-30, 30);
    const int y = cursor->GetY() + Framework::RandInt(-30, 30);
    SFXSPARKLECastMemberImage* sparkle = new SFXSPARKLECastMemberImage(this, 20, "img_specialParticle", x, y);
    sparkle->Loop(100, 1, 0, 0);
    sparkle->DeleteOnRemovedFromCast(true);
    sparkles.push_back(sparkle);
}

void CMatch3::PlayIntroCue(Match3IntroCue cue)
{
    CastMemberImage* text =
        cue == Match3IntroCue::kReadyIn || cue == Match3IntroCue::kReadyOut ? readyText : goText;
    if (!text)
        return;
    switch (cue) {
    case Match3IntroCue::kReadyIn:
    case Match3IntroCue::kGoIn: {
        const bool ready = cue == Match3IntroCue::kReadyIn;
        text->SetScale(1.0f, 1.0f);
        CenterOnBoard(text);
        text->SetAlpha(0);
        text->Show();
        text->FadeShow(255, 400, nullptr);
        text->SetScale(ready ? 0.4f : 0.7f, ready ? 0.4f : 0.7f);
        text->ScaleTo(1.0f, ready ? 800 : 600, nullptr, kTimeTransformRattleEnd3, 1.0f);
        break;
    }
    case Match3IntroCue::kReadyOut:
        text->FadeHide(400, nullptr);
        break;
    case Match3IntroCue::kGoOut:
        text->MoveTo(810, text->GetY(), 400, kTimeTransformLogThenLinear, 1.0f);
        break;
    }
}

void CMatch3::PlayEndSequenceStep(int step)
{
    switch (step) {
    case 1:
        if (completeText && !completeText->IsScaling()) {
            PlaySound("AU_EJB_SOLVE");
            completeText->SetScale(1.0f, 1.0f);
            CenterOnBoard(completeText);
            completeText->SetAlpha(0);
            completeText->Show();
            completeText->FadeShow(255, 600, nullptr);
            completeText->SetScale(0.5f, 0.5f);
            completeText->ScaleTo(1.0f, 1500, nullptr, kTimeTransformRattleEnd3, 1.0f);
        }
        break;
    case 2:
        if (completeText)
            completeText->FadeHide(300, nullptr);
        break;
    case 4:
        for (Match3SquareRow* row : board.squareGrid->rows)
            for (size_t c = 0; c < row->squares.size(); ++c) {
                Match3Square* s = row->squares[c];
                if (!s->goldTile)
                    continue;
                int r = 0;
                for (size_t i = 0; i < board.squareGrid->rows.size(); ++i)
                    if (board.squareGrid->rows[i] == row)
                        r = static_cast<int>(i);
                s->goldTile->Loop(60, 1, 60 * (r + static_cast<int>(c)), 0);
            }
        break;
    case 5:
        for (Match3SquareRow* row : board.squareGrid->rows)
            for (Match3Square* s : row->squares)
                if (s->goldTile)
                    s->goldTile->FadeHide(static_cast<unsigned int>(650 + Framework::RandInt(1, 200)),
                                          nullptr);
        if (journalPageImage) {
            journalPageImage->SetAlpha(0);
            journalPageImage->Show();
            journalPageImage->FadeShow(255, 1000, nullptr);
        }
        break;
    default:
        break;
    }
}
