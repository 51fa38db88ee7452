// The jewel-board screen: its objects, states, buttons, frame and win
// sequence (see CEarlyZovorBoardScreen.h).
#include <algorithm>
#include "sprites/DueTime.h"
#include "screens/board/CEarlyZovorBoardScreen.h"

#include "app/Framework.h"
#include "dialogs/CYNConfigFile.h"
#include "dialogs/GHKDialog.h"
#include "dialogs/YesNoDialog.h"
#include "foundation/ConfigFile.h"
#include "foundation/Debug.h"
#include "scene/Cast.h"
#include "screens/ScreenHost.h"
#include "screens/board/CEJBBoard.h"
#include "screens/board/CEJBButton.h"
#include "screens/board/CEJBConfigFile.h"
#include "screens/board/ECheckBoxClass.h"
#include "screens/board/SFXGCastMemberImage.h"
#include "screens/scarab/AI_ScarabEJB.h"
#include "sprites/CastMemberButton.h"
#include "sprites/CastMemberImage.h"
#include "sprites/CastMemberText.h"
#include "sprites/CastMemberTextImage.h"
#include "state/EJB_GameStateData.h"

namespace {

// Runs the jewel-board screen around a CEJBBoard, which holds the grid and the floating jewels.
// The constructor makes what lasts as long as the screen, while CreateObjects and DeleteObjects
// make and retire most of the sprites and the level files. DoState turns state changes into
// dialogs, sounds and restarts, and ButtonClicked sends clicks to the screen or to the board. The
// board reports back through the OnBoard methods, which start the win sequence. Animate steps all
// timed parts by comparing tick numbers, and NextDueTime must predict the same ticks.
const char* const kLevelFile = "cfg/earlyjewelboard.cfg";
const char* const kIntroLayout = "cfg/dGHKEJBok.cfg";
const char* const kFailLayout = "cfg/dmini2fail.cfg";

// The order matters: CreateObjects fills redFlashImages slot by slot and gives index 0 the tile
// priority and the other six the jewel priority.
const char* const kRedFlashKeys[7] = {"img_redTile",       "img_redCoin",       "img_redRedZovor",
                                      "img_redGreenZovor", "img_redWhiteZovor", "img_redPurpleZovor",
                                      "img_redBlueZovor"};
const int kRedTilePriority = 800;
const int kRedJewelPriority = 40;

const int kTextPriority = 10;
const int kClueTextWidth = 115;
const int kRemainingShift = 35;
const int kRemainingWidth = 80;
const int kButtonPriority = 30;
const int kScarabPriority = 2;
const int kBackgroundPriority = 100000;
const int kBoardPriority = 99999;

// The win sequence counts in these ticks: 20 before the good-work picture, 12 while it fades in
// (600 ms, the fade's own length), 3 for the settling (150 ms, one bounce) and one more to leave.
// That makes 36 ticks, or about 1.8 s.
const unsigned int kWinTickMs = 50;
const int kWinFirstTicks = 20;
const int kGoodWorkTicks = 12;
const int kSettleTicks = 3;
const int kGoodWorkX = 475;
const int kGoodWorkY = 300;
const int kGoodWorkFadeMs = 600;
const int kBounceMs = 150;
// StepTwinkle compares with one tick subtracted, so twinkles come 61 counted ticks apart: a count
// that starts at 0 fires at 61 and then at 122.
const int kTwinkleGap = 59;
// Bounds the search in Reset, which would otherwise never end on a board where no square
// qualifies.
const int kScarabDraws = 10001;

// Takes a sprite off its scene, which deletes it at the end of the cycle.
template <typename T> void Retire(T*& sprite)
{
    if (!sprite)
        return;
    sprite->DeleteOnRemovedFromCast(true);
    // Without a scene there is no end of cycle to delete the sprite, so it is deleted on the spot.
    if (Cast* scene = sprite->GetCast())
        scene->SafeDelete(sprite);
    else
        delete sprite;
    // The pointer is taken by reference, so the caller's own member becomes null and the null
    // checks in CreateObjects and OnActivateScreen stay truthful.
    sprite = nullptr;
}

} // namespace

CEarlyZovorBoardScreen::CEarlyZovorBoardScreen(ScreenHost* owner, int index)
    : CMTarsiScreen(owner), nextScreenButtonIndex(index), locationIndex(nextScreenButtonIndex)
{
    SetName("EarlyZovorBoardScreen");
    // The dialog layouts lean on the framework's skin for their fonts.
    Framework* framework = owner->GetFramework();
    // May be null when the owner has no framework; the two layouts are then made without a parent
    // skin.
    ConfigFile* skin = framework ? framework->GetThemeConfig() : nullptr;
    introDialogConfig = new ConfigFile(kIntroLayout, skin);
    introDialogConfig->AllowFlushes(false);
    failDialogConfig = new ConfigFile(kFailLayout, skin);
    failDialogConfig->AllowFlushes(false);
    yesNoDialogConfig = new CYNConfigFile();
    // The board gets this screen as its host and calls back through it for sounds, the scarab and
    // the win sequence.
    board = new CEJBBoard(this);
    AllowInput(true);
    AllowKeystrokes(true);
}

CEarlyZovorBoardScreen::~CEarlyZovorBoardScreen()
{
    LetDialogGo(introDialog);
    LetDialogGo(skipDialog);
    LetDialogGo(resultDialog);
    introDialog = nullptr;
    skipDialog = nullptr;
    resultDialog = nullptr;
    // The board takes its sprites off the hosted scene, which still lives.
    delete board;
    board = nullptr;
    // Follows the board's deletion because the board borrows levelFile. Both this and mainConfig
    // are null if DeleteObjects has already run, and deleting null does nothing.
    delete levelFile;
    delete mainConfig;
    delete introDialogConfig;
    delete failDialogConfig;
    delete yesNoDialogConfig;
}

// Accepts null, and detaches the dialog first unless that is already under way. Unlike Retire it
// gets a copy of the pointer, so each caller must clear or overwrite its own member afterwards.
void CEarlyZovorBoardScreen::LetDialogGo(CastMemberDialog* dialog)
{
    if (!dialog)
        return;
    if (!dialog->IsDetaching())
        dialog->DetachDialog();
    dialog->DeleteOnRemovedFromCast(true);
    if (Cast* scene = dialog->GetCast())
        scene->SafeDelete(dialog);
    else
        delete dialog;
}

// ---- objects ----

void CEarlyZovorBoardScreen::CreateObjects()
{
    if (objectsCreated)
        return;
    CMTarsiScreen::CreateObjects();
    mainConfig = new CEJBConfigFile(kLevelFile, false);
    levelFile = new ConfigFile(kLevelFile);
    levelFile->AllowFlushes(false);
    // Only lent to the board: the screen keeps ownership, and DeleteObjects clears this pointer
    // before it deletes the file.
    board->levelFile = levelFile;

    Cast* own = GetScreenCast();
    backgroundImage = new CastMemberImage(own, "img_gameback", 150, 0, kBackgroundPriority, false);
    boardImage = new CastMemberImage(own, "img_gameBoard", 250, 94, kBoardPriority, false);

    // Two scenes are in use: the background, the board picture and the two buttons go on the
    // screen's own one, the red flash pictures and the clue texts on the one that hosts the
    // screen.
    Cast* shared = GetCast();
    for (int i = 0; i < 7; ++i) {
        if (redFlashImages[i])
            continue;
        redFlashImages[i] = new CastMemberImage(shared, kRedFlashKeys[i], 0, 0,
                                                i == 0 ? kRedTilePriority : kRedJewelPriority, false);
        redFlashImages[i]->Hide();
    }
    // The clock stands still until the player presses OK in the intro dialog; DialogButtonClicked
    // then resumes it.
    PauseClock();

    const FrPoint pos1 = mainConfig->clueListPos1;
    const FrPoint pos2 = mainConfig->clueListPos2;
    cluesText1 = new CastMemberTextImage(shared, mainConfig->clueListText1, mainConfig->clueHeaderFont,
                                         mainConfig->clueHeaderTextColor, pos1.x, pos1.y, kTextPriority,
                                         kClueTextWidth, 0);
    cluesText2 = new CastMemberTextImage(shared, mainConfig->clueListText2, mainConfig->clueHeaderFont,
                                         mainConfig->clueHeaderTextColor, pos2.x, pos2.y, kTextPriority,
                                         kClueTextWidth, 0);
    for (CastMemberTextImage* text : {cluesText1, cluesText2}) {
        text->SetWrap(true);
        text->SetText(text == cluesText1 ? mainConfig->clueListText1 : mainConfig->clueListText2, true);
        // Stays hidden until OnActivateScreen shows the clue texts together with the buttons and
        // the clock.
        text->Hide();
    }
    const FrPoint remaining = mainConfig->clueListRemainingPos;
    cluesRemainingText =
        new CastMemberText(shared, "", mainConfig->clueHeaderFont, mainConfig->clueListTextColor,
                           mainConfig->clueHeaderTextColor, Color(0, 0, 0, 255), kRemainingWidth,
                           remaining.x + kRemainingShift, remaining.y, kTextPriority);
    cluesRemainingText->Justify(2, true);
    cluesRemainingText->SetShadowDist(0);
    cluesRemainingText->Hide();

    // The scarab and the two buttons are not retired by DeleteObjects, so these null checks keep a
    // second CreateObjects from making them twice.
    if (!scarab) {
        scarab = new AI_ScarabEJB(this, kScarabPriority, "img_scarabWALKING", 850, 650);
        scarab->Show();
    }
    if (!skipButton) {
        skipButton = new CastMemberButton(own, "img_skip_button", kSkipId, 432, 535, kButtonPriority);
        skipButton->SetButtonListener(this);
    }
    if (!resetButton) {
        resetButton = new CastMemberButton(own, "img_reset_button", kResetId, 690, 535, kButtonPriority);
        resetButton->SetButtonListener(this);
    }
    balloonStep = 0;
    balloonTicks = 10;
    // The balloon wait is measured from this tick number, so it has to be stamped with the
    // present; a stale stamp would make the wait look long over.
    balloonTickStamp = Now() / kBalloonTickMs;
    objectsCreated = true;
}

void CEarlyZovorBoardScreen::DeleteObjects()
{
    if (!objectsCreated)
        return;
    CMTarsiScreen::DeleteObjects();
    for (CastMemberImage*& image : redFlashImages)
        Retire(image);
    Retire(cluesRemainingText);
    Retire(cluesText2);
    Retire(cluesText1);
    Retire(backgroundImage);
    Retire(boardImage);
    // Must come before levelFile is deleted, or the board would keep a pointer to freed memory.
    board->levelFile = nullptr;
    delete mainConfig;
    mainConfig = nullptr;
    delete levelFile;
    levelFile = nullptr;
    // Lets a later CreateObjects build everything again; the check at its top would otherwise
    // return at once.
    objectsCreated = false;
}

int CEarlyZovorBoardScreen::PrepareForDestroy()
{
    // The board takes itself down before the base class starts its own teardown.
    if (board)
        board->TakeDown();
    return CMTarsiScreen::PrepareForDestroy();
}

void CEarlyZovorBoardScreen::OnActivateScreen(bool on)
{
    CMTarsiScreen::OnActivateScreen(on);
    for (CastMember* button : {static_cast<CastMember*>(skipButton), static_cast<CastMember*>(resetButton)})
        if (button)
            button->Show(on);
    for (CastMember* text : {static_cast<CastMember*>(cluesText1), static_cast<CastMember*>(cluesText2),
                             static_cast<CastMember*>(cluesRemainingText)})
        if (text)
            text->Show(on);
    ShowClock(on);
}

void CEarlyZovorBoardScreen::SetUpGrid(const std::string& section)
{
    board->SetUpGrid(section);
    gridName = section;
}

Cast* CEarlyZovorBoardScreen::GetScreenCast()
{
    return CMTarsiScreen::GetScreenCast();
}

// ---- states ----

void CEarlyZovorBoardScreen::DoState(int state)
{
    CMTarsiScreen::DoState(state);
    switch (state) {
    case kStateNewBoard:
        GroupShow(true);
        UpdateStateData();
        HideLoadingIndicator();
        break;
    case kStateResumedBoard:
        RestoreStateData();
        break;
    case kStateLost:
        StopAllMusic();
        PlayScreenSound("AU_LOSE");
        KillToolTips();
        StopClockForLoss();
        // The clock may run out while the skip question is asked: a lost
        // board is no longer there to skip, and the loss message must not
        // wait behind the question.
        DetachAtOnce(skipDialog);
        LetDialogGo(skipDialog);
        skipDialog = nullptr;
        ShowLoseDialog();
        PlayScreenSound("AU_LOSE_STING");
        break;
    case kStateRestart:
        RestartLevel();
        break;
    case kStateToMenu:
        PlayScreenSound("AU_GOTO");
        LeaveToMainMenu();
        break;
    default:
        break;
    }
}

// Acts on the status of the stored board. Without a stored board, or with status none or ended,
// nothing happens. A fresh board gets the intro dialog. The status then becomes playing, so a
// second call does not show the intro again.
void CEarlyZovorBoardScreen::UpdateStateData()
{
    EJB_GameStateData* stored = StoredBoard();
    if (!stored || stored->status == kStatusNone || stored->status == kStatusEnded)
        return;
    if (stored->status == kStatusFresh) {
        LetDialogGo(introDialog);
        introDialog = new GHKDialog(EndMatchDialog::kBoardStart, this, introDialogConfig, GetCast(),
                                    kIntroDialogId, nullptr, this, 0);
        introDialog->Init(introDialogConfig, "dialog");
        introDialog->Show(0, 0, -1, -1, false);
    } else {
        PauseClock();
    }
    stored->status = kStatusPlaying;
}

// Marks the board fresh so that the closing UpdateStateData shows the intro dialog once more. The
// old dialogs are let go and their pointers cleared first. Without a stored board the dialogs
// still go, but no new intro appears.
void CEarlyZovorBoardScreen::ResetStateData()
{
    if (EJB_GameStateData* stored = StoredBoard())
        stored->status = kStatusFresh;
    LetDialogGo(resultDialog);
    LetDialogGo(introDialog);
    resultDialog = nullptr;
    introDialog = nullptr;
    UpdateStateData();
}

void CEarlyZovorBoardScreen::ShowLoseDialog()
{
    // Lets go of an earlier result dialog first, since the next line overwrites the only pointer
    // to it.
    LetDialogGo(resultDialog);
    resultDialog = new EndMatchDialog(EndMatchDialog::kLost, this, failDialogConfig, GetCast(), kLoseDialogId,
                                      nullptr, nullptr, 68);
    resultDialog->Init(failDialogConfig, "dialog");
    resultDialog->Show(0, 0, -1, -1, false);
}

void CEarlyZovorBoardScreen::ShowSkipQuestion()
{
    LetDialogGo(skipDialog);
    skipDialog = new YesNoDialog(this, yesNoDialogConfig, GetCast(), kSkipDialogId, yesNoDialogConfig->skin,
                                 screenHost->GetControllerDialogListener(), 11, true);
    skipDialog->Show(3, 0, 294, 190, false, 600);
    skipDialog->RepaintAll(nullptr);
}

void CEarlyZovorBoardScreen::Cue(CastMember* member, int code, int value)
{
    (void)value;
    // The member is checked as well as the code, so a cue 2 from another sprite does not lose the
    // game.
    if (code == 2 && IsGameClock(member))
        ChangeState(kStateLost);
}

void CEarlyZovorBoardScreen::DialogButtonClicked(int dialogId, int itemId, int /*how*/)
{
    // Only the intro's OK starts the clock, and only if it is paused, so other dialogs and buttons
    // leave it alone.
    if (dialogId == kIntroDialogId && itemId == EndMatchDialog::kOkButton && ClockPaused())
        ResumeClock();
}

void CEarlyZovorBoardScreen::UnlockLocation()
{
    KillToolTips();
    SwitchToMapAndUnlock(nextScreenButtonIndex);
}

// ---- buttons ----

void CEarlyZovorBoardScreen::ButtonClicked(int id, int /*button*/)
{
    if (id == kDoneButtonId) {
        // Closes the first visible balloon in number order and marks it completed; one click never
        // closes two.
        for (int number = kFirstBalloon; number < kFirstBalloon + kBalloons; ++number)
            if (IsBalloonVisible(number)) {
                HideBalloon(number);
                SetToolTipCompleted(number);
                break;
            }
        return;
    }
    // Balloon 8 is the exception among the balloons: while it is up, clicks on laid jewels still
    // go through, but skip, reset, continue and auto-solve do not.
    const bool balloonUp = !IsAToolTipVisible();
    if (balloonUp && !IsBalloonVisible(8))
        return;
    if (!balloonUp) {
        if (id == kSkipId) {
            // During the win sequence the click is swallowed, because the sequence is already on
            // its way to the map.
            if (!isWinSequence) {
                PlayScreenSound("AU_DIALOG_SELECT");
                ShowSkipQuestion();
            }
            return;
        }
        if (id == kResetId) {
            if (!isWinSequence)
                Reset();
            return;
        }
        if (id == kContinueId) {
            // With no open puzzle, continue leaves for the map. Otherwise the flag is cleared and
            // the click is turned into an auto-solve, which falls through to ShowBoardSolved
            // below.
            if (!board->isPuzzleOpen) {
                UnlockLocation();
                return;
            }
            board->isPuzzleOpen = false;
            id = kAutoSolveId;
        }
    }
    // Laid jewels have consecutive ids from kFirstInLaidId, so the difference is an index into
    // inLayedJewels. With five jewels, offsets 0 to 4 are theirs and offset 5 is not.
    const int k = id - CEJBBoard::kFirstInLaidId;
    if (k >= 0 && k < static_cast<int>(board->inLayedJewels.size())) {
        if (IsBalloonVisible(8)) {
            HideBalloon(8);
            SetToolTipCompleted(8);
        }
        board->HandleButtonClicked(id);
        return;
    }
    if (balloonUp || id != kAutoSolveId)
        return;
    board->ShowBoardSolved(SolvedBy::AutoSolve);
}

void CEarlyZovorBoardScreen::Reset()
{
    // A loopChannel of 0 or more means the flight sound is playing; only then is the scarab
    // stopped and given a seat.
    if (scarab && scarab->loopChannel >= 0 && board->zovorGrid && !board->zovorGrid->rows.empty()) {
        scarab->StopFlightSound();
        // A row, then a square within that row, so that rows of any length
        // give a square; gold squares and hot spots are drawn again.
        const std::vector<gSquareRow*>& rows = board->zovorGrid->rows;
        gSquare* seat = nullptr;
        for (int draw = 0; draw < kScarabDraws; ++draw) {
            gSquareRow* row = rows[Framework::RandInt(0, static_cast<int>(rows.size()) - 1)];
            // An empty row uses up a draw but leaves seat as it was, so seat stays null only if no
            // drawn row had a square.
            if (row->squares.empty())
                continue;
            seat = row->squares[Framework::RandInt(0, static_cast<int>(row->squares.size()) - 1)];
            // If no draw passes this test, the loop ends with the last square drawn, and the
            // scarab is parked there all the same.
            if (seat->goldAmount % 2 == 0 && !seat->isHotSpot)
                break;
        }
        if (seat)
            scarab->Park(seat->woodenTile->GetX() - 20, seat->woodenTile->GetY() - 20);
        else
            Debug("EarlyZovorBoardScreen").DebugOut(-1, "reset: no square to seat the scarab on");
    } else if (scarab && scarab->loopChannel >= 0) {
        scarab->StopFlightSound();
    }
    PlayScreenSound("AU_DIALOG_SELECT");
    SetUpGrid(board->levelName);
}

// ---- the board's host ----

int CEarlyZovorBoardScreen::DialogOwnerCurrentScreen()
{
    return screenHost->GetCurrentScreenId();
}

void CEarlyZovorBoardScreen::PlaySound(const std::string& name)
{
    PlayScreenSound(name);
}

void CEarlyZovorBoardScreen::FadeOutMusic(int ms)
{
    FadeMusic(ms);
}

void CEarlyZovorBoardScreen::ScareScarabAt(int x, int y)
{
    // Only a point on the scarab's own pixels counts; it then gets a press as if it had been
    // clicked.
    if (scarab && scarab->OnPixel(x, y))
        scarab->MouseDown(0, 0, 1);
}

void CEarlyZovorBoardScreen::PlaceScarab(int x, int y)
{
    if (!scarab)
        return;
    scarab->Show();
    scarab->Move(x, y, false);
}

void CEarlyZovorBoardScreen::OnBoardSetUpStarting()
{
    if (resetButton)
        resetButton->Show();
    if (skipButton)
        skipButton->Show();
    if (scarab) {
        // Runs for each board set-up, so a scarab left in another state by the last board starts
        // this one idle, at a random angle.
        scarab->ResetForBoard("img_scarabLIFTINGOFF", SCARAB_IDLE);
        scarab->SetRotation(static_cast<float>(Framework::RandInt(-90, 90)));
    }
    skipGoodWork = false;
    if (cluesRemainingText)
        cluesRemainingText->AllowInput(true);
    idleTicks = 0;
    lastTwinkleTick = 0;
    // Zero means that no tick has been seen yet; Animate then counts a single tick instead of the
    // whole time since tick 0.
    idleTickStamp = 0;
}

void CEarlyZovorBoardScreen::OnBoardSolving(SolvedBy by)
{
    // Only an auto-solve has a price: the clock stops, the game is marked as skipped and the hint
    // coins drop to 0. A board the player solved goes straight through.
    if (by != SolvedBy::AutoSolve)
        return;
    PauseClock();
    SettleClockDigits();
    SetSkippedMiniGame();
    SetHintCoins(0);
}

void CEarlyZovorBoardScreen::OnBoardSolved(SolvedBy by)
{
    if (CastMemberImage* goodWork = GoodWorkImage())
        goodWork->Hide();
    // An auto-solved board runs through the same steps and waits, but without the good-work
    // picture.
    skipGoodWork = by == SolvedBy::AutoSolve;
    winSequenceTicks = kWinFirstTicks;
    winSequenceStep = 0;
    isWinSequence = true;
    // Stamped with the current tick so that the countdown starts at the next one, not in this same
    // frame.
    winTickStamp = Now() / kWinTickMs;
    if (cluesRemainingText)
        cluesRemainingText->AllowInput(false);
    if (by == SolvedBy::EndGame)
        KillToolTips();
    if (skipButton)
        skipButton->Hide();
    if (resetButton)
        resetButton->Hide();
    if (by != SolvedBy::EndGame)
        PauseClock();
}

// ---- the frame ----

bool CEarlyZovorBoardScreen::MouseDown(int x, int y, int button)
{
    // The result is ignored: the press counts as handled whether or not a sprite took it.
    CastMemberAnimationManager::MouseDown(x, y, button);
    return true;
}

void CEarlyZovorBoardScreen::Animate(unsigned int now)
{
    board->StepSoundHold(Now());
    CMTarsiScreen::Animate(now);
    board->CheckEndRequest();
    const unsigned int ticks = Now();
    // Stands before the paused check below because OnBoardSolved usually pauses the clock; placed
    // after it, the win sequence would never advance and the screen would not leave for the map.
    if (isWinSequence && ticks / kWinTickMs != winTickStamp) {
        winTickStamp = ticks / kWinTickMs;
        StepWinSequence();
    }
    if (ClockPaused()) {
        // Remembers that both counts stood still. Without these flags, the first frame after a
        // long pause would count the whole pause as waiting time and could fire a balloon or
        // twinkle at once.
        balloonsHeld = twinkleHeld = true;
        return;
    }
    // The balloons' wait and the twinkle count the ticks that passed since
    // the last frame, which comes only when one is due; a held count starts
    // again from the present.
    if (ToolTipsOn()) {
        if (balloonsHeld)
            balloonTickStamp = ticks / kBalloonTickMs;
        balloonsHeld = false;
        StepBalloons();
    } else {
        balloonsHeld = true;
    }
    const unsigned int period = ticks / kIdleTickMs;
    // A stamp of 0 is left alone, since it marks a new board and not an interrupted count.
    if (twinkleHeld && idleTickStamp != 0)
        idleTickStamp = period;
    twinkleHeld = false;
    if (period != idleTickStamp) {
        // Frames may skip ticks, so the difference is counted: a stamp of 100 and a period of 104
        // give 4.
        const int passed = idleTickStamp == 0 ? 1 : static_cast<int>(period - idleTickStamp);
        idleTickStamp = period;
        StepTwinkle(passed);
    }
}

// Gives the earliest moment at which Animate has something to do, and has to follow its
// conditions. A step added there needs its due time here, or it will run late whenever nothing
// else asks for a frame.
unsigned int CEarlyZovorBoardScreen::NextDueTime(unsigned int now)
{
    unsigned int due = HostedDueTime(now);
    if (due == now || !board)
        return now;
    // Asks for a frame at once while an end request waits, since CheckEndRequest runs only from
    // Animate.
    if (board->endGameASAP && !board->canEndGame)
        return now;
    const unsigned int ticks = Now();
    // Steps that count every tick frames see while they run.
    if (board->soundHoldTicks > 0)
        due = duetime::Earlier(now, due, duetime::NextPeriod(now, ticks, CEJBBoard::kSoundTickMs));
    if (isWinSequence)
        due = duetime::Earlier(now, due, duetime::NextPeriod(now, ticks, kWinTickMs));
    // Matches the early return in Animate: with the clock paused, neither balloons nor twinkles
    // advance. The sound hold and the win sequence do, so they are taken into account above.
    if (ClockPaused())
        return due;
    // The balloons' wait ends at a tick of its own; their checks run on
    // every tick.
    if (ToolTipsOn()) {
        // The max keeps a negative count from turning into a huge unsigned number. The end is on
        // the Now() clock, so the distance from ticks is added to now to carry it over.
        const unsigned int end =
            (balloonTickStamp + static_cast<unsigned int>(std::max(balloonTicks, 0))) * kBalloonTickMs;
        due = duetime::Earlier(now, due,
                               balloonTicks > 1 && !balloonsHeld
                                   ? now + (end - ticks)
                                   : duetime::NextPeriod(now, ticks, kBalloonTickMs));
    }
    if (!board->floatingJewels.empty()) {
        // Ticks still missing until StepTwinkle fires. With the last twinkle at 61 and the count
        // at 100, that is 61 + 59 + 2 - 100 = 22, and the count then reaches 122. The 2 makes up
        // for the subtracted tick and the strict comparison there, so both must change together.
        const int needed = lastTwinkleTick + kTwinkleGap + 2 - idleTicks;
        const unsigned int at =
            (idleTickStamp + static_cast<unsigned int>(std::max(needed, 1))) * kIdleTickMs;
        due = duetime::Earlier(now, due,
                               idleTickStamp == 0 || twinkleHeld || needed <= 1
                                   ? duetime::NextPeriod(now, ticks, kIdleTickMs)
                                   : now + (at - ticks));
    }
    return due;
}

void CEarlyZovorBoardScreen::StepTwinkle(int ticks)
{
    const std::vector<floatingZovor*>& jewels = board->floatingJewels;
    // Ticks that pass without floating jewels are not counted, and the return also protects the
    // remainder below from a division by zero.
    if (jewels.empty())
        return;
    idleTicks += ticks;
    if (idleTicks - 1 <= lastTwinkleTick + kTwinkleGap)
        return;
    lastTwinkleTick = idleTicks;
    const int pick = Framework::RandInt(0, 300) % static_cast<int>(jewels.size());
    jewels[pick]->zovorButton->Loop(30, 1, 0, 0, nullptr, false);
}

void CEarlyZovorBoardScreen::StepWinSequence()
{
    // The count is set by the previous step, so each case below runs when the wait before it is
    // over.
    if (--winSequenceTicks > 0)
        return;
    CastMemberImage* goodWork = skipGoodWork ? nullptr : GoodWorkImage();
    switch (winSequenceStep) {
    case 0:
        winSequenceStep = 1;
        winSequenceTicks = kGoodWorkTicks;
        if (goodWork) {
            goodWork->CenterAt(kGoodWorkX, kGoodWorkY, false);
            goodWork->Hide();
            goodWork->FadeShow(255, kGoodWorkFadeMs, nullptr);
            // Grows from 0.7 to 1.1 during the fade; the next two steps shrink it to full size and
            // swell it again as a bounce.
            goodWork->SetScale(0.7f, 0.0f);
            goodWork->ScaleTo(1.1f, kGoodWorkFadeMs, nullptr);
        }
        break;
    case 1:
        winSequenceStep = 2;
        winSequenceTicks = kSettleTicks;
        if (goodWork) {
            goodWork->SetScale(1.1f, 0.0f);
            goodWork->ScaleTo(1.0f, kBounceMs, nullptr);
        }
        break;
    case 2:
        winSequenceStep = 3;
        // A count of 0 falls below zero at the next tick, so the final step follows one tick
        // later.
        winSequenceTicks = 0;
        if (goodWork)
            goodWork->ScaleTo(1.1f, kBounceMs, nullptr);
        break;
    default:
        // Cleared before leaving, so that Animate does not start the sequence over from step 0.
        isWinSequence = false;
        winSequenceStep = 0;
        winSequenceTicks = 0;
        KillToolTips();
        SwitchToMapAndUnlock(nextScreenButtonIndex);
        break;
    }
}
