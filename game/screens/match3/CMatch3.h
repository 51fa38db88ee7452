#pragma once
// CMatch3: the match-3 board screen that ends every level. The controller
// builds it on first use, sets a level up (SetUpGrid with the player's Zovor
// Board skill), resets or keeps its saved board and enters state 1 (a new
// board: the first fill comes 750 ms after showing, then the drop-in and the
// Ready / Go intro) or 5 (a board resumed from the save file, at rest).
// While it exists it also gets every key press and release (left Ctrl peeks
// under the jewels), and while it is current every button id of the left
// panel first (the hint slots arm the gold wand).
//
// The board's rules are free functions on its Match3Board (Match3Level,
// Match3Fill, Match3Match, Match3Moves, Match3Input, Match3Sequences,
// Match3Play); this class is their host: it owns the board, draws it through
// Match3BoardSprites, reaches the controller (score, coins, hints, clock,
// music, storyline) through the screens' host and runs the states and
// dialogs; it is the LevelEndHost of the dialogs that close a level.
//
// States: 1 show, 3 play, 5 resume, 6 wrong item, 7 won (the level-complete
// tally), 9 lost (the result dialog), 10 and 12 next level, 11 restart,
// 14 drop-in, 15 back to the menu, 16 resolve.
//
// Ownership: the screen owns its board records and its layout readers; its
// sprites and dialogs belong to its hosted scene or the controller's. The
// controller outlives the screen. Main thread only.
//
// The bodies: CMatch3.cpp (set-up, states, input, dialogs, the frame),
// CMatch3RulesHost.cpp (what the rules and the level-end dialogs ask),
// CMatch3Balloons.cpp (the tool-tip balloons), Match3Due.cpp (when the
// screen next has work).

#include <SDL.h>

#include <string>

#include "screens/CMTarsiScreen.h"
#include "dialogs/DialogListener.h"
#include "dialogs/GameDialogOwner.h"
#include "dialogs/LevelEndHost.h"
#include "foundation/FrPoint.h"
#include "screens/match3/Match3Board.h"
#include "screens/match3/Match3BoardSprites.h"
#include "screens/scarab/ScarabOwner.h"

class AI_ScarabZL;
class CastMemberButton;
class CastMemberDialog;
class CastMemberImage;
class CastMemberText;
class CCommonGameTimer;
class CMConfigFile;
class ConfigFile;
class CUConfigFile;
class CYNM3ConfigFile;
class DialogLayoutConfigFile;
class MCheckBoxClass;
class ScreenHost;
class TheHighScoresConfigFile;

class CMatch3 : public CMTarsiScreen,
                public Match3BoardSprites,
                public DialogListener,
                public GameDialogOwner,
                public LevelEndHost,
                public ScarabOwner {
public:
    // Idle pacing: the hosted scene and the board's sequences and hint clock.
    unsigned int NextDueTime(unsigned int now) override;
    static constexpr int kStateNewBoard = 1;
    static constexpr int kStateResumedBoard = 5;
    // The developer's way past the board: a button click carrying this id
    // (no button of the game has it) ends the level at once, as the
    // play-through tests use it.
    static constexpr int kDeveloperSkipId = 9001;

    // The skills purchase between levels: a dialog on the scene whose
    // continue calls the screen's ButtonClicked(927547). A maker replaces
    // the screen's own UpgradeDialog (tests use it).
    using SkillsDialogMaker = CastMemberDialog* (*)(CMatch3* screen, Cast* scene, DialogListener* listener);
    static void SetSkillsDialogMaker(SkillsDialogMaker maker);

    explicit CMatch3(ScreenHost* host);
    ~CMatch3() override;

    // ---- the controller's calls ----
    void CreateObjects() override;
    void DeleteObjects() override;
    void OnActivateScreen(bool on) override;
    void DoState(int state) override;
    void Animate(unsigned int now) override;
    bool MouseDown(int x, int y, int button) override;
    void ButtonClicked(int id, int button) override;
    using CMTarsiScreen::Cue;
    void Cue(CastMember* member, int code, int value) override;
    void DialogButtonClicked(int dialogId, int buttonId, int how) override;
    virtual void OnKeyDown(SDLKey key, SDLMod mod, unsigned short unicode);
    virtual void OnKeyUp(SDLKey key, SDLMod mod, unsigned short unicode);
    Cast* GetScreenCast() override { return CMTarsiScreen::GetScreenCast(); }

    // True when every jewel is at rest.
    bool JewelsNotMoving() override;
    // ---- first-time balloons 13 to 22 (CMatch3Balloons.cpp) ----
    static constexpr int kBalloonSlots = 10;
    static constexpr int kFirstBalloon = 13;
    // Takes every balloon, check box and done button off the screen; the
    // player's flags stay.
    void KillToolTips();
    void ResetToolTips() {}
    // True when none of the first-time balloons is visible.
    bool noToolTipsActive() override;
    // The gate of every offer: true without balloons, else true exactly when
    // the balloon of the first occupied slot is hidden.
    bool IsAToolTipVisible();
    // True when (x, y) lies on an opaque pixel of a visible balloon.
    bool OnToolTip(int x, int y) override;
    void OfferBalloon(int number, int x, int y) override;
    void OfferSlideGoldBalloon(int x, int y) override;
    void OfferSquaresLeftBalloons() override;
    void ToggleToolTips() override;
    void CloseFirstBalloon() override;
    bool BalloonToDismiss(int x, int y) override;
    // Marks the saved board as a fresh level and arms the first fill.
    void ResetStateData();
    // Arms the first fill of a board marked fresh; the saved board is then
    // under way. Nothing for no board or an ended one.
    void UpdateStateData();
    // Writes the board into the game state.
    void SaveStateData();
    // The board is won and its level settled: the tally or the skills
    // dialog after it waits for its continue. The level's points and
    // bonuses are in the score; only the story has still to move on.
    bool LevelSettled();
    // The board is won (or skipped) and its tally has not come up yet: from
    // the last gold square through the end sequence to the tally's arrival.
    // The level's bonuses are not in the score yet.
    bool LevelWonUntallied();
    void SetUpGrid(const std::string& levelName, int zovorBoardLevel, bool flag);
    // The final board shows the last level's board as its win left it: the
    // jewels gone, every square turned gold and faded, the journal's page
    // where the board was. Kept when the screen shows that board already;
    // otherwise (a game resumed after the last board) the board is set up
    // anew and given that look, the level's clock left as it stands.
    void ShowLastBoardWon(const std::string& levelName, int zovorBoardLevel);
    // A game left on a won board's tally or on the skills dialog after it
    // resumes here: the board as its win left it, its level settled, and the
    // skills dialog up, whose continue moves the story on to the next level.
    void ReopenSkillsDialog(const std::string& wonLevel, int zovorBoardLevel);

    // ---- Match3Host: the board's side of the controller and the screen ----
    Match3Board& Board() override { return board; }
    int GetPendingScore() override;
    void AddPendingScore(int points) override;
    int RollPendingScore(const ScoreRollTable& steps) override;
    void AddScore(int points) override;
    int GetCoinFlyerSlot() override;
    void SetCoinFlyerSlot(int slot) override;
    int GetNumCoins() override;
    int GetNumSpecials() override;
    int GetIntuitionLevel() override;
    void LaunchCoinParticle(int x, int y, const Match3CoinFlight& flight) override;
    int GetClockRemainingMs() override;
    void RaiseClockBaseMs(int ms) override;
    int GetLevelsCount() override;
    bool GetLastJournalRecordId(std::string& id) override;
    void ResetScarabForBoard() override;
    bool IsScarabInCoinFlight() override;
    void CarryCoinAway(int x) override;
    bool CatchCoinAt(int x, int y) override;

    // ---- LevelEndHost: what the tally and the skills dialog ask ----
    Cast* GetLevelEndCast() override { return GetCast(); }
    PlayerCounters GetLevelEndCounters() override;
    void SetLevelEndCounters(const PlayerCounters& counters) override;
    void RedrawScoreText() override;
    void RedrawJewelText() override;
    void MarkToolTipDone(int number) override;
    int GetPlayVariant() override;
    void ChangeBoardState(int state, int delay) override;
    int GetBoardState() override;
    void ClearSelection() override;
    void ResetScreenForLevel(bool fresh) override;
    void StartBoardWon() override;
    void StartEndGameSequence() override;
    void ShowSquaresLeft(int squaresLeft) override;
    Cast* BoardCast() override;
    Cast* GameCast() override;
    bool IsRebuilding() override { return board.isRebuilding; }
    bool IsClockPaused() override;
    bool IsNoMoreMoves() override { return board.isNoMoreMoves; }
    Font* ScoreTextFont() override;
    void zovorButtonPicked(int row, int column, bool buried) override;
    void zovorButtonDragged(int row, int column, int x, int y) override;
    void ShowSelectionMarker(int x, int y) override;
    void HideSelectionMarker() override;
    void FadeSelectionMarker(bool in) override;
    void FadeJewel(Match3Zovor* zovor, bool in, int ms) override;
    void EndJewelDrag(Match3Zovor* zovor) override;
    void SetCursor(int number) override;
    int PlayLoopedSound(const std::string& name, int loops) override;
    void StopChannel(int channel) override;
    int CountLitHintSlots() override;
    void RefreshHintCoins(int count) override;
    void ShimmerJewel(Match3Zovor* zovor) override;
    void ShowNoMoreMoves(bool in) override;
    void HideNoMoreMoves() override;
    void FadeOverlay(Match3Zovor* zovor, bool extra, int ms) override;
    void EmitSparkle() override;
    void PlayIntroCue(Match3IntroCue cue) override;
    void PlayEndSequenceStep(int step) override;
    void ReleaseClock() override;
    void RebuildBoard(bool fresh) override;
    void OpenSkipQuestion() override;
    void OpenSkillsDialog() override;
    void OpenFinalJournal() override;
    void CloseLevelEndDialog() override;
    void ClearSavedBoard() override;
    int GetCurrentLevel() override;

    // ---- GameDialogOwner ----
    int DialogOwnerCurrentScreen() override;
    int DialogOwnerState() override { return GetState(); }
    void DialogOwnerChangeState(int state, int delayMs) override { ChangeState(state, delayMs); }
    void DialogOwnerButtonClicked(int id, int value) override { ButtonClicked(id, value); }
    void DialogOwnerSetHints(int count) override { RefreshHintCoins(count); }

    Match3Board board;

    // ---- the final congratulation after the last level ----
    // While finalFlag is set, finalCountdown counts the 50 ms ticks (of the
    // framework's clock) down to the high-score table; finalTick is the tick
    // counted last.
    // A press (a click on the board, Enter or Space) once the congratulation
    // has stood kFinalShownTicks brings the table at the next tick; without
    // one it comes after kFinalCountdownTicks (20 s).
    static constexpr int kFinalCountdownTicks = 400;
    static constexpr int kFinalShownTicks = 20;
    void HurryFinalCountdown();
    bool finalFlag = false;
    Uint32 finalTick = 0;                           // last 50 ms tick counted
    Uint32 finalNextTick = 0;                       // next 50 ms tick
    CastMemberImage* congratulationImage = nullptr; // not owned; the controller's scene's
    int finalCountdown = 0;                         // ticks left while finalFlag is set
    CastMemberButton* skipButton = nullptr;         // not owned; "img_skip_button", the hosted scene's

    // ---- what the controller's busy test reads (kept in step every frame) ----
    bool finishingSequence = false; // the end sequence after a skip or a win
    bool rebuildAfterRestart = false;
    bool initialFill = false; // the first fill or the intro is due
    int squaresToGold = 0;    // squares still to turn gold
    bool acceptsMove = false;
    bool resolving = false; // resolving matches or refilling
    int waitCountdown = 0;  // swap cooldown ticks left

    std::string levelName; // the level section of the board set up last
    bool objectsCreated = false;
    bool isLevelComplete = false;

    // ---- sprites (the hosted scene's or the controller's scene's) ----
    CastMemberImage* selectionMarker = nullptr;   // not owned; hosted scene
    CastMemberButton* backgroundButton = nullptr; // not owned; hosted scene
    CastMemberImage* completeText = nullptr;      // not owned; hosted scene
    CastMemberImage* readyText = nullptr;         // not owned; hosted scene
    CastMemberImage* goText = nullptr;            // not owned; hosted scene
    CastMemberImage* noMoreMovesImage = nullptr;  // not owned; controller's scene
    CastMemberText* cluesText1 = nullptr;         // not owned; controller's scene
    CastMemberText* cluesText2 = nullptr;         // not owned; controller's scene
    CastMemberText* cluesRemainingText = nullptr; // not owned; controller's scene
    CastMemberText* cluesRemainingNum = nullptr;  // not owned; controller's scene
    AI_ScarabZL* scarab = nullptr;                // not owned; hosted scene

    // ---- dialogs (not owned: their scene deletes them; replaced through it) ----
    CastMemberDialog* skipDialog = nullptr;          // not owned; the controller's scene's
    CastMemberDialog* resultDialog = nullptr;        // not owned; the controller's scene's
    CastMemberDialog* levelCompleteDialog = nullptr; // not owned; the controller's scene's
    CastMemberDialog* upgradeDialog = nullptr;       // not owned; the controller's scene's
    CastMemberDialog* highScoresDialog = nullptr;    // not owned; the controller's scene's

    // ---- the balloons (the controller's scene's; see CMatch3Balloons.cpp) ----
    CastMemberImage* toolTipBalloons[kBalloonSlots] = {};     // not owned; controller's scene
    MCheckBoxClass* toolTipCheckBoxes[kBalloonSlots] = {};    // not owned; controller's scene
    CastMemberButton* toolTipDoneButtons[kBalloonSlots] = {}; // not owned; controller's scene
    bool toolTipShowing[kBalloonSlots] = {};
    // A balloon came up since the screen's last frame: a press of the same
    // moment does not close it.
    bool balloonJustShown = false;

private:
    // Deletes the tally and the skills dialog, shown or not.
    void DropClosingDialogs();
    // The left panel's clock, found among the game state's time pool's agents.
    CCommonGameTimer* GameTimer();
    void PauseClock();
    // The skip question leaves its scene (a hidden one still attached would
    // keep the next dialog out) and goes.
    void DropSkipQuestion();
    void CenterOnBoard(CastMemberImage* image);
    void MakeClueTexts();
    void RemoveClueTexts();
    void ShowLevelCompleteDialog();
    // The final countdown's end: the high-score table, the save deleted.
    void RunFinalCountdown();
    void ShowFinalHighScores();
    // Offers balloon N over an anchor of the given size at (x, y); false
    // when it is not shown. The check box and done button sit at their
    // offsets from the balloon.
    bool ShowBalloon(int number, int x, int y, int w, int h, FrPoint boxAt, FrPoint doneAt,
                     const char* doneImage, const char* sound, bool mustFit);
    // OfferBalloon, true when the balloon is shown.
    bool OfferShown(int number, int x, int y);
    void RemoveBalloon(int slot);
    void DoResume();
    void DoLost();
    void DoNextLevel();
    void KeepBusyMirrors();

    CMConfigFile* mainConfig = nullptr;                  // owned
    ConfigFile* levelConfig = nullptr;                   // owned
    ConfigFile* flyerConfig = nullptr;                   // owned; loaded and kept
    CYNM3ConfigFile* yesNoDialogConfig = nullptr;        // owned
    DialogLayoutConfigFile* okDialogConfig = nullptr;    // owned; loaded and kept
    ConfigFile* failDialogConfig = nullptr;              // owned
    ConfigFile* completeDialogConfig = nullptr;          // owned; loaded and kept
    CUConfigFile* levelCompleteDialogConfig = nullptr;   // owned
    CUConfigFile* upgradeDialogConfig = nullptr;         // owned
    TheHighScoresConfigFile* highScoresConfig = nullptr; // owned; made at the final countdown's end
    unsigned int sparkleCursorTick = 0;
};
