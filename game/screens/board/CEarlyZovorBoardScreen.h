#pragma once
// CEarlyZovorBoardScreen: the Early Zovor Board, the jewel-board puzzle that
// opens a locked search location on the map. The controller builds it on
// first use with the index of the map's location button whose puzzle it is
// (CreateObjects once), sets a level up at every entry (SetUpGrid), resets
// or keeps the stored board and enters state 1 (a fresh puzzle: the intro
// dialog) or 5 (a resumed one). The puzzle itself is the board (CEJBBoard);
// the screen hosts it and adds the intro, skip and lose dialogs, the skip
// and reset buttons, the automatic solution after a confirmed skip, the win
// sequence that ends on the map with the location unlocked, the idle
// twinkle of the floating jewels, the four tutorial balloons (07 to 10) and
// the storing of an unfinished board in the game state.
//
// What the screen asks of the controller (sounds, music, the left panel's
// clock and hint coins, the tool-tip flags, the level restart, the way back
// to the menu, the switch to the map) goes through the protected virtual
// operations at the end of the class, so tests can watch them; their bodies
// (CEarlyZovorBoardScreenScript.cpp) ask the controller through the screens'
// host, ScreenHost.
//
// Ownership: the screen owns its board, its readers, the dialogs it made and
// every sprite it made (sprites through their scene's deferred removal). The
// controller outlives the screen. Main thread only.
//
// Files: CEarlyZovorBoardScreen.cpp (objects, states, buttons, frame, win
// sequence), CEarlyZovorBoardScreenSave.cpp (storing and restoring the
// board), CEarlyZovorBoardScreenBalloons.cpp (the tutorial balloons),
// CEarlyZovorBoardScreenScript.cpp (the controller's side).

#include <string>

#include "screens/CMTarsiScreen.h"
#include "dialogs/DialogListener.h"
#include "dialogs/GameDialogOwner.h"
#include "screens/board/EJBBoardHost.h"
#include "screens/scarab/ScarabOwner.h"

class AI_ScarabEJB;
class CastMemberButton;
class CastMemberDialog;
class CastMemberImage;
class CastMemberText;
class CastMemberTextImage;
class CCommonGameTimer;
class CEJBBoard;
class CEJBConfigFile;
class ConfigFile;
class CYNConfigFile;
class ECheckBoxClass;
class EJB_GameStateData;
class ScreenHost;
class EndMatchDialog;
class GHKDialog;
class YesNoDialog;

class CEarlyZovorBoardScreen : public CMTarsiScreen,
                               public DialogListener,
                               public EJBBoardHost,
                               public ScarabOwner,
                               public GameDialogOwner {
public:
    // Screen states.
    static constexpr int kStateNewBoard = 1;
    static constexpr int kStatePlaying = 3;
    static constexpr int kStateResumedBoard = 5;
    static constexpr int kStateLost = 9;
    static constexpr int kStateRestart = 11;
    static constexpr int kStateToMenu = 15;
    // Button ids.
    static constexpr int kSkipId = 25821337;
    static constexpr int kResetId = 625821337;
    static constexpr int kContinueId = 927547;
    static constexpr int kAutoSolveId = 13;
    static constexpr int kDoneButtonId = 13372423;
    // Dialog ids.
    static constexpr int kLoseDialogId = 4;
    static constexpr int kIntroDialogId = 5;
    static constexpr int kSkipDialogId = 15;
    // Stored status of the board (EJB_GameStateData::status).
    static constexpr int kStatusNone = 0;
    static constexpr int kStatusFresh = 1;
    static constexpr int kStatusPlaying = 2;
    static constexpr int kStatusEnded = 3;
    // Balloons 07 to 10 are indices 0 to 3.
    static constexpr int kFirstBalloon = 7;
    static constexpr int kBalloons = 4;

    CEarlyZovorBoardScreen(ScreenHost* host, int locationIndex);
    ~CEarlyZovorBoardScreen() override;

    // ---- the controller's entry ----
    void CreateObjects() override;
    void DeleteObjects() override;
    // The board lets go of its sprites before the hosted scene takes them
    // all away: they are deleted at the cycle's end, before this screen.
    int PrepareForDestroy() override;
    void OnActivateScreen(bool on) override;
    // Sets the level of that section of cfg/earlyjewelboard.cfg up.
    void SetUpGrid(const std::string& section);
    // A fresh puzzle: status 1, the old dialogs let go, the intro dialog.
    void ResetStateData();
    // Status 1 shows the intro dialog, another status pauses the clock;
    // then status 2. Nothing for status 0 or 3.
    void UpdateStateData();
    // Writes the board into the game state.
    void SaveStateData();
    // The continue message once the puzzle is over: to the map, unlocked.
    void UnlockLocation();

    // ---- CastMember / screen ----
    Cast* GetScreenCast() override;
    bool MouseDown(int x, int y, int button) override;
    void Animate(unsigned int now) override;
    // The hosted scene's, the win sequence's and the sound hold's ticks, the
    // end of the balloons' wait and the next twinkle.
    unsigned int NextDueTime(unsigned int now) override;
    void DoState(int state) override;
    static constexpr unsigned int kBalloonTickMs = 50;
    static constexpr unsigned int kIdleTickMs = 100;
    using CMTarsiScreen::Cue;
    void Cue(CastMember* member, int code, int value) override;
    void ButtonClicked(int id, int button) override;
    using DialogListener::DialogItemSet;
    void DialogButtonClicked(int dialogId, int itemId, int how) override;

    // ---- the tutorial balloons (CEarlyZovorBoardScreenBalloons.cpp) ----
    // True when NONE of the four balloons is visible. The name says the
    // opposite of the answer; the jewels, the buttons and the controller's
    // clock (NoToolTipsUp) rely on this meaning, so the name stays.
    bool IsAToolTipVisible() override;
    // True when (x, y) lies on an opaque pixel of a visible balloon.
    bool OnToolTip(int x, int y);
    // Deletes every balloon, check box and done button.
    void KillToolTips();
    bool IsBalloonVisible(int number) override;
    void CompleteToolTip(int number, bool hideBalloon) override;
    void OnGoldFlashEnded() override;
    // The check box of a balloon was clicked: the switch flips.
    void ToggleToolTips();

    // ---- EJBBoardHost ----
    ButtonListener* GetButtonListener() override { return this; }
    void PlaySound(const std::string& name) override;
    void FadeOutMusic(int ms) override;
    int GetCurrentLevelNumber() override;
    bool HasScarab() override { return scarab != nullptr; }
    void ScareScarabAt(int x, int y) override;
    void PlaceScarab(int x, int y) override;
    void OnBoardSetUpStarting() override;
    void OnBoardSolving(SolvedBy by) override;
    void OnBoardSolved(SolvedBy by) override;

    // ---- GameDialogOwner ----
    int DialogOwnerCurrentScreen() override;
    int DialogOwnerState() override { return GetState(); }
    void DialogOwnerChangeState(int state, int delayMs) override { ChangeState(state, delayMs); }
    void DialogOwnerButtonClicked(int id, int value) override { ButtonClicked(id, value); }
    void DialogOwnerSetHints(int count) override { SetHintCoins(count); }

    // ---- members ----
    int nextScreenButtonIndex;            // the map location button whose puzzle this is
    int& locationIndex;                   // the same index under the controller's name
    std::string gridName;                 // the level set up last, as the controller reads it
    CEJBBoard* board = nullptr;           // owned; the puzzle
    ConfigFile* levelFile = nullptr;      // owned; cfg/earlyjewelboard.cfg, flushes off
    CEJBConfigFile* mainConfig = nullptr; // owned
    bool objectsCreated = false;
    CastMemberImage* backgroundImage = nullptr; // not owned; the screen's scene deletes it
    CastMemberImage* boardImage = nullptr;      // not owned; as backgroundImage
    // Hidden pictures whose keys feed the red flashes (not owned; the
    // controller's scene deletes them).
    CastMemberImage* redFlashImages[7] = {};
    CastMemberTextImage* cluesText1 = nullptr;    // not owned; the controller's scene deletes it
    CastMemberTextImage* cluesText2 = nullptr;    // not owned; as cluesText1
    CastMemberText* cluesRemainingText = nullptr; // not owned; as cluesText1
    AI_ScarabEJB* scarab = nullptr;               // not owned; the screen's scene deletes it
    CastMemberButton* skipButton = nullptr;       // not owned; the screen's scene deletes it
    CastMemberButton* resetButton = nullptr;      // not owned; as skipButton
    ConfigFile* introDialogConfig = nullptr;      // owned
    ConfigFile* failDialogConfig = nullptr;       // owned
    CYNConfigFile* yesNoDialogConfig = nullptr;   // owned
    GHKDialog* introDialog = nullptr;             // owned; deleted through its scene
    YesNoDialog* skipDialog = nullptr;            // owned; as introDialog
    EndMatchDialog* resultDialog = nullptr;       // owned; as introDialog
    unsigned int soundTickStamp = 0;
    bool isWinSequence = false;
    int winSequenceStep = 0;
    int winSequenceTicks = 0;
    unsigned int winTickStamp = 0;
    bool skipGoodWork = false;
    // Balloons 07 to 10 with their check boxes and done buttons (not owned;
    // the controller's scene deletes them).
    CastMemberImage* toolTipBalloons[kBalloons] = {};
    ECheckBoxClass* toolTipCheckBoxes[kBalloons] = {};
    CastMemberButton* toolTipDoneButtons[kBalloons] = {};
    int balloonStep = 0;
    int balloonTicks = 0;
    unsigned int balloonTickStamp = 0;
    int idleTicks = 0;
    int lastTwinkleTick = 0;
    unsigned int idleTickStamp = 0;
    bool balloonsHeld = true; // the balloons did not step in the last frame (clock paused, tips off)
    bool twinkleHeld = true;  // nor the twinkle (clock paused)

protected:
    // ---- the controller's side (CEarlyZovorBoardScreenScript.cpp) ----
    // The framework's game tick count (SDL's, or a test's).
    virtual unsigned int Now();
    virtual void PlayScreenSound(const std::string& name);
    virtual void StopAllMusic();
    virtual void FadeMusic(int ms);
    // Whether the sender of a cue is that clock.
    virtual bool IsGameClock(CastMember* member);
    virtual bool ClockPaused();
    virtual void PauseClock();
    // Clears the paused flag and takes the present as the clock's reference.
    virtual void ResumeClock();
    // Shows the clock and lets it run (active) or hides and halts it.
    virtual void ShowClock(bool active);
    // The lost puzzle: the pool's base time 0, the clock stopped, its digits
    // settled at frame (frame mod 5).
    virtual void StopClockForLoss();
    // The solved puzzle's digits settle at frame 5 * (frame div 5).
    virtual void SettleClockDigits();
    virtual void SetHintCoins(int count);
    virtual void SetSkippedMiniGame();
    virtual bool ToolTipsOn();
    virtual void SetToolTipsOn(bool on);
    virtual bool ToolTipDone(int number);
    virtual bool ToolTipCompleted(int number);
    virtual void SetToolTipDone(int number);
    virtual void SetToolTipCompleted(int number);
    virtual void RestartLevel();
    virtual void LeaveToMainMenu();
    virtual void SwitchToMapAndUnlock(int index);
    virtual void HideLoadingIndicator();
    // The controller's good-work picture, made on first use.
    virtual CastMemberImage* GoodWorkImage();
    // The game state's stored board, or null.
    virtual EJB_GameStateData* StoredBoard();

    // ---- the screen's own steps ----
    void StepWinSequence();
    // The idle count, ticks of kIdleTickMs further.
    void StepTwinkle(int ticks);
    void Reset();
    void ShowSkipQuestion();
    void AutoSolve();
    void ShowLoseDialog();
    void RestoreStateData();
    // True when the stored board has the shape of the board just set up.
    bool StoredBoardFits(const EJB_GameStateData& stored);
    void LetDialogGo(CastMemberDialog* dialog);

    // ---- balloons (CEarlyZovorBoardScreenBalloons.cpp) ----
    void StepBalloons();
    bool BalloonStepInLaid();
    bool BalloonStepDrag();
    bool BalloonStepCoin();
    void ShowBalloon07();
    bool AnyJewelDragged();
    CastMemberImage* MakeBalloon(int number, int x, int y);
    // The balloon with its tail's end on (pointX, pointY); null (and no
    // balloon) when it would reach out of the play area.
    CastMemberImage* MakeBalloonAt(int number, int pointX, int pointY);
    // The box and the button of a balloon just made, at their places on it.
    ECheckBoxClass* MakeCheckBox(int number);
    CastMemberButton* MakeDoneButton(int number);
    void HideBalloon(int number);
};
