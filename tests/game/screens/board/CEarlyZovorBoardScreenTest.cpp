// The jewel-board screen in the running game: entry through the controller,
// the intro dialog and the clock, storing and resuming a board, the lost
// puzzle, the skip, the win that unlocks the location, the buttons, the idle
// twinkle. Driven ticks, a seeded generator and a temporary user folder.
#include "BoardScreenTestSupport.h"

#include "dialogs/EndMatchDialog.h"
#include "dialogs/GHKDialog.h"
#include "dialogs/YesNoDialog.h"
#include "foundation/ConfigFile.h"
#include "scene/Cast.h"
#include "screens/scarab/AI_ScarabEJB.h"
#include "sprites/CastMemberButton.h"

using namespace boardscreentest;

namespace {

TEST_F(BoardScreenTest, TheFirstEntryBuildsTheScreenOnceAndLaterEntriesOnlySetALevelUp)
{
    _script->SwitchToEarlyZovorBoardScreen("SunGate", 2, true, false);
    Run(20);
    CEarlyZovorBoardScreen* screen = _script->zovorBoardScreen;
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->objectsCreated);
    EXPECT_EQ(_script->CurrentScreen, TheScript::kZovorBoardScreen);
    EXPECT_TRUE(screen->IsScreenActive());
    EXPECT_EQ(screen->board->levelName, "SunGate");
    EXPECT_EQ(screen->gridName, "SunGate");
    CastMemberImage* background = screen->backgroundImage;
    CastMemberButton* skip = screen->skipButton;
    AI_ScarabEJB* scarab = screen->scarab;

    _script->SwitchToEarlyZovorBoardScreen("TempleGate", 1, true, false);
    Run(20);
    EXPECT_EQ(_script->zovorBoardScreen, screen);
    EXPECT_EQ(screen->backgroundImage, background);
    EXPECT_EQ(screen->skipButton, skip);
    EXPECT_EQ(screen->scarab, scarab);
    EXPECT_EQ(screen->board->levelName, "TempleGate");
    EXPECT_EQ(screen->nextScreenButtonIndex, 1);
    EXPECT_EQ(screen->locationIndex, 1);
    EXPECT_EQ(screen->board->inLayedJewels.size(), 8u);
    ASSERT_EQ(screen->board->floatingJewels.size(), 2u);
}

TEST_F(BoardScreenTest, AFreshEntryShowsTheIntroOnceAndItsOkLetsThePausedClockRun)
{
    ScreenDouble* screen = Enter("SunGate");
    ASSERT_NE(screen->introDialog, nullptr);
    EXPECT_EQ(screen->introDialog->GetID(), CEarlyZovorBoardScreen::kIntroDialogId);
    EXPECT_EQ(screen->introDialog->GetType(), EndMatchDialog::kBoardStart);
    EXPECT_EQ(Stored()->status, CEarlyZovorBoardScreen::kStatusPlaying);
    EXPECT_EQ(screen->GetState(), CEarlyZovorBoardScreen::kStateNewBoard);
    EXPECT_TRUE(screen->clockPaused);
    GHKDialog* intro = screen->introDialog;
    Run(600);
    Snapshot("intro");
    EXPECT_EQ(screen->introDialog, intro) << "one intro per fresh puzzle";

    // The dialog's OK reaches the screen as its listener.
    intro->DialogButtonClicked(CEarlyZovorBoardScreen::kIntroDialogId, EndMatchDialog::kOkButton, 1);
    screen->DialogButtonClicked(CEarlyZovorBoardScreen::kIntroDialogId, EndMatchDialog::kOkButton, 1);
    EXPECT_FALSE(screen->clockPaused);
    EXPECT_EQ(screen->Count("resume clock"), 1);
    // A second OK on a running clock changes nothing.
    screen->DialogButtonClicked(CEarlyZovorBoardScreen::kIntroDialogId, EndMatchDialog::kOkButton, 1);
    EXPECT_EQ(screen->Count("resume clock"), 1);
}

// Lays a puzzle of every kind of piece half done: a lit border jewel, a tile
// jewel on the board and a sliding jewel on its hot spot.
class SavedBoardTest : public BoardScreenTest {
protected:
    void PlayHalfway()
    {
        Enter("OasisWell");
        PressStart();
        Run(200);
        ClickInLaid(2);
        Drop(Jewel(1), 518, 300);
        Run(400);
        ASSERT_TRUE(Board().floatingJewels[1]->isSnapped);
        Drop(Jewel(0), 358, 420);
        Run(1600);
        ASSERT_TRUE(Board().floatingJewels[0]->isSnapped);
        ASSERT_TRUE(Square(6, 1)->isOccupied);
        Snapshot("halfway");
    }
    std::vector<std::vector<int>> Amounts()
    {
        std::vector<std::vector<int>> out;
        for (gSquareRow* row : Board().zovorGrid->rows) {
            out.emplace_back();
            for (gSquare* s : row->squares)
                out.back().push_back(s->goldAmount);
        }
        return out;
    }
    std::vector<std::pair<int, int>> Places()
    {
        std::vector<std::pair<int, int>> out;
        for (gSquareRow* row : Board().zovorGrid->rows)
            for (gSquare* s : row->squares)
                out.push_back(Pos(s->woodenTile));
        for (floatingZovor* j : Board().floatingJewels)
            out.push_back(Pos(j->zovorButton));
        return out;
    }
    // Through the save file's section and back into a new holder.
    void ThroughTheSaveFile()
    {
        testsupport::TempDir dir;
        const std::string path = dir.File("save.cfg");
        {
            ConfigFile file(path);
            Stored()->WriteToConfig(&file);
            ASSERT_TRUE(file.Flush());
        }
        ConfigFile again(path);
        _script->gameState->zovorBoardState.reset(new EJB_GameStateData());
        Stored()->ReadFromConfig(&again);
    }
};

TEST_F(SavedBoardTest, OccupiedSquaresAreNumberedInReadingOrderAndTheirJewelsAlike)
{
    PlayHalfway();
    _screen->SaveStateData();
    EJB_GameStateData* stored = Stored();
    EXPECT_EQ(stored->status, CEarlyZovorBoardScreen::kStatusPlaying);
    ASSERT_TRUE(stored->HasGrid());
    std::vector<int> ids;
    for (const EJB_gSquareRow& row : stored->zovorGrid->rows)
        for (const EJB_gSquare& square : row.squares)
            if (square.isOccupied)
                ids.push_back(square.zovorID);
    EXPECT_EQ(ids, std::vector<int>({1}));
    EXPECT_EQ(stored->zovorGrid->rows[6].squares[1].zovorID, 1);
    ASSERT_EQ(stored->floatingJewels.size(), 2u);
    EXPECT_EQ(stored->floatingJewels[0].zovorID, 1);
    EXPECT_EQ(stored->floatingJewels[1].zovorID, -999) << "a jewel on no hot spot keeps its number";
    EXPECT_EQ(stored->floatingJewels[0].theImage, "img_blueIdle");
    EXPECT_EQ(stored->floatingJewels[0].theImageRed, "img_redBlueZovor");
    ASSERT_EQ(stored->inLayedJewels.size(), 4u);
    for (size_t n = 0; n < 4; ++n)
        EXPECT_EQ(stored->inLayedJewels[n].on, n == 2) << n;
    EXPECT_EQ(stored->inLayedJewels[2].row, 5);
    EXPECT_EQ(stored->inLayedJewels[2].col, 0);
    EXPECT_TRUE(stored->EJBvarD);
    EXPECT_EQ(stored->EJB_nextScreenButtonIndex, 2);
}

TEST_F(SavedBoardTest, ABoardSavedAndResumedThroughTheSaveFileComesBackTheSame)
{
    PlayHalfway();
    const std::vector<std::vector<int>> amounts = Amounts();
    const std::vector<std::pair<int, int>> places = Places();
    const bool reached = Board().hotSpotsSucceededReached;
    _screen->SaveStateData();
    ThroughTheSaveFile();

    // The game resumes on the map's entry, which sets the level up afresh.
    _screen->log.clear();
    Enter("OasisWell", 2, true, true);
    EXPECT_EQ(_screen->GetState(), CEarlyZovorBoardScreen::kStatePlaying);
    EXPECT_EQ(Stored()->status, CEarlyZovorBoardScreen::kStatusPlaying);
    EXPECT_EQ(Amounts(), amounts);
    EXPECT_EQ(Places(), places);
    EXPECT_TRUE(Board().floatingJewels[0]->isSnapped);
    EXPECT_TRUE(Board().floatingJewels[1]->isSnapped);
    EXPECT_EQ(Square(6, 1)->occupyingZovor, Board().floatingJewels[0]);
    EXPECT_TRUE(Board().inLayedJewels[2]->on);
    EXPECT_TRUE(Board().inLayedJewels[2]->laidZovor->isLit);
    EXPECT_EQ(Board().inLayedJewels[2]->laidZovor->GetFrame(), 3);
    EXPECT_FALSE(Board().inLayedJewels[0]->laidZovor->isLit);
    EXPECT_EQ(Board().hotSpotsSucceededReached, reached);
    EXPECT_EQ(_screen->Count("resume clock"), 0) << "the clock was running";

    // Lifting the resumed jewel pushes its hot spot out again.
    Drop(Jewel(0), 600, 420);
    Run(1200);
    EXPECT_FALSE(Square(6, 1)->isOccupied);
    EXPECT_EQ(Pos(Square(6, 1)->woodenTile), std::make_pair(358, 420));
}

TEST_F(SavedBoardTest, TheRecordOfAnotherLevelsShapeStartsThePuzzleAfresh)
{
    PlayHalfway();
    _screen->SaveStateData();
    ThroughTheSaveFile();
    Enter("SunGate", 2, true, true);
    EXPECT_EQ(_screen->GetState(), CEarlyZovorBoardScreen::kStateNewBoard);
    EXPECT_EQ(Stored()->status, CEarlyZovorBoardScreen::kStatusPlaying);
    ASSERT_NE(_screen->introDialog, nullptr) << "a fresh puzzle meets its intro";
    for (inLayedZovor* jewel : Board().inLayedJewels)
        EXPECT_FALSE(jewel->on);
}

TEST_F(SavedBoardTest, ALostPuzzleStoresStatusThreeAndAScreenWithoutObjectsZero)
{
    PlayHalfway();
    _screen->Cue(&_screen->clockSprite, 2, 0);
    Run(20);
    ASSERT_EQ(_screen->GetState(), CEarlyZovorBoardScreen::kStateLost);
    _screen->SaveStateData();
    EXPECT_EQ(Stored()->status, CEarlyZovorBoardScreen::kStatusEnded);
    _screen->DeleteObjects();
    _screen->SaveStateData();
    EXPECT_EQ(Stored()->status, CEarlyZovorBoardScreen::kStatusNone);
}

TEST_F(BoardScreenTest, TheClockRunningOutLosesThePuzzleAndTheDialogRestartsOrLeaves)
{
    ScreenDouble* screen = Enter("SunGate");
    screen->Cue(&screen->clockSprite, 1, 0);
    screen->Cue(nullptr, 2, 0);
    Run(20);
    EXPECT_EQ(screen->GetState(), CEarlyZovorBoardScreen::kStateNewBoard) << "only the clock's time cue";
    screen->Cue(&screen->clockSprite, 2, 0);
    Run(20);
    EXPECT_EQ(screen->GetState(), CEarlyZovorBoardScreen::kStateLost);
    const std::vector<std::string> entries = screen->Entries();
    const std::vector<std::string> expected = {"stop music", "AU_LOSE", "clock lost", "AU_LOSE_STING"};
    EXPECT_TRUE(std::search(entries.begin(), entries.end(), expected.begin(), expected.end()) !=
                entries.end());
    ASSERT_NE(screen->resultDialog, nullptr);
    Run(600);
    Snapshot("lost");
    EXPECT_EQ(screen->resultDialog->GetID(), CEarlyZovorBoardScreen::kLoseDialogId);
    EXPECT_EQ(screen->resultDialog->GetType(), EndMatchDialog::kLost);

    const Uint32 ok = controllertest::Ticks();
    screen->log.clear();
    screen->resultDialog->DialogButtonClicked(CEarlyZovorBoardScreen::kLoseDialogId,
                                              EndMatchDialog::kOkButton, 0);
    Run(480);
    EXPECT_EQ(screen->Count("restart level"), 0);
    Run(60);
    ASSERT_EQ(screen->Count("restart level"), 1);
    EXPECT_GE(screen->TickOf("restart level") - ok, 500u);

    // Lost again; this time the second button.
    screen->Cue(&screen->clockSprite, 2, 0);
    Run(20);
    const Uint32 cancel = controllertest::Ticks();
    screen->resultDialog->DialogButtonClicked(CEarlyZovorBoardScreen::kLoseDialogId,
                                              EndMatchDialog::kCancelButton, 0);
    Run(540);
    ASSERT_EQ(screen->Count("AU_GOTO"), 1);
    EXPECT_GE(screen->TickOf("AU_GOTO") - cancel, 500u);
    EXPECT_EQ(screen->Count("main menu"), 1);
}

// The clock runs on while the skip question is asked. When it runs out
// there, the puzzle is lost: the question goes at once, the loss message is
// the dialog up, and nothing is left that could skip the lost puzzle.
TEST_F(BoardScreenTest, TheClockRunningOutUnderTheSkipQuestionTakesTheQuestionAway)
{
    ScreenDouble* screen = Enter("SunGate", 2);
    PressStart();
    _script->counters.numSpecials = 2;
    screen->ButtonClicked(CEarlyZovorBoardScreen::kSkipId, 1);
    Run(700);
    ASSERT_NE(screen->skipDialog, nullptr);
    screen->Cue(&screen->clockSprite, 2, 0);
    Run(20);
    ASSERT_EQ(screen->GetState(), CEarlyZovorBoardScreen::kStateLost);
    EXPECT_EQ(screen->skipDialog, nullptr) << "the question left with the lost puzzle";
    ASSERT_NE(screen->resultDialog, nullptr);
    EXPECT_EQ(screen->resultDialog->GetCast()->GetDialog(), screen->resultDialog)
        << "the loss message is the dialog the player answers";
    Run(600);
    Snapshot("lost_under_the_question");
    EXPECT_TRUE(screen->board->isPuzzleOpen);
    EXPECT_FALSE(screen->isWinSequence);
    EXPECT_EQ(_script->counters.numSpecials, 2);
}

// The game ends (the window closed) while the intro, the skip question and
// the lose dialog are all up: the screen hands its dialogs to their scene,
// and the sanitizer build's leak check sees any that nobody deletes.
TEST_F(BoardScreenTest, TheGameEndingWithEveryDialogUpLeavesNoneBehind)
{
    ScreenDouble* screen = Enter("SunGate");
    screen->Cue(&screen->clockSprite, 2, 0);
    Run(100);
    screen->ButtonClicked(CEarlyZovorBoardScreen::kSkipId, 1);
    Run(100);
    EXPECT_NE(screen->introDialog, nullptr);
    EXPECT_NE(screen->skipDialog, nullptr);
    EXPECT_NE(screen->resultDialog, nullptr);
    // A fresh entry lets the old dialogs go while they are still up.
    _script->SwitchToEarlyZovorBoardScreen("TempleGate", 1, true, false);
    Run(20);
    screen->ButtonClicked(CEarlyZovorBoardScreen::kSkipId, 1);
    screen->Cue(&screen->clockSprite, 2, 0);
}

// A new game deletes the jewel-board screen with the game's other screens:
// its hosted scene deletes every sprite at the end of that cycle and the
// screen itself a cycle later, so the board must let go of its jewels
// first. Before, the screen's deletion took the board down over the freed
// jewel buttons (the sanitizer build reports that read).
TEST_F(BoardScreenTest, ANewGameDeletesTheBoardScreenOnlyAfterTheBoardLetGoOfItsSprites)
{
    ScreenDouble* screen = Enter("TempleGate", 1);
    PressStart();
    ASSERT_FALSE(screen->board->floatingJewels.empty());
    ASSERT_FALSE(screen->board->inLayedJewels.empty());
    _script->RefreshForNewGame();
    _screen = nullptr;
    EXPECT_EQ(_script->zovorBoardScreen, nullptr);
    EXPECT_TRUE(screen->board->floatingJewels.empty()) << "the screen is deleted only a cycle later";
    EXPECT_TRUE(screen->board->inLayedJewels.empty());
    Run(100);
}

TEST_F(BoardScreenTest, AConfirmedSkipTakesTheHintsSolvesTheBoardAndReachesTheMap)
{
    ScreenDouble* screen = Enter("SunGate", 2);
    _script->counters.numSpecials = 3;
    screen->ButtonClicked(CEarlyZovorBoardScreen::kSkipId, 1);
    ASSERT_NE(screen->skipDialog, nullptr);
    EXPECT_EQ(screen->skipDialog->GetID(), CEarlyZovorBoardScreen::kSkipDialogId);
    Run(700);
    Snapshot("skip");
    EXPECT_EQ(screen->Count("AU_DIALOG_SELECT"), 1);

    const Uint32 yes = controllertest::Ticks();
    screen->skipDialog->DialogButtonClicked(CEarlyZovorBoardScreen::kSkipDialogId, YesNoDialog::kYesButton,
                                            0);
    EXPECT_EQ(_script->counters.numSpecials, 0);
    EXPECT_TRUE(_script->counters.skippedMiniGame);
    EXPECT_EQ(screen->Count("AU_EJB_SOLVE"), 1);
    EXPECT_TRUE(screen->isWinSequence);
    EXPECT_TRUE(screen->skipGoodWork);
    EXPECT_FALSE(screen->board->isPuzzleOpen);
    EXPECT_TRUE(screen->clockPaused);
    for (gSquareRow* row : Board().zovorGrid->rows)
        for (gSquare* s : row->squares)
            EXPECT_EQ(s->goldAmount, 1);

    Run(1700);
    EXPECT_EQ(screen->Count("map 2"), 0);
    Run(150);
    ASSERT_EQ(screen->Count("map 2"), 1);
    const Uint32 took = screen->TickOf("map 2") - yes;
    EXPECT_GE(took, 35u * 50u);
    EXPECT_LE(took, 37u * 50u);
    EXPECT_TRUE(_script->goodWorkImage == nullptr || !_script->goodWorkImage->IsVisible());

    // A second continue message goes straight to the map.
    screen->ButtonClicked(CEarlyZovorBoardScreen::kContinueId, 0);
    EXPECT_EQ(screen->Count("map 2"), 2);
}

TEST_F(BoardScreenTest, AWinShowsTheGoodWorkPictureThenUnlocksTheLocation)
{
    ScreenDouble* screen = Enter("SunGate", 2);
    PressStart();
    Run(200);
    for (int k : {0, 2, 6, 7})
        ClickInLaid(k);
    Uint32 solved = 0;
    for (int t = 0; t < 200 && !screen->isWinSequence; ++t) {
        Run(10);
        solved = controllertest::Ticks();
    }
    ASSERT_TRUE(screen->isWinSequence);
    EXPECT_FALSE(screen->skipGoodWork);
    EXPECT_FALSE(screen->skipButton->IsVisible());
    EXPECT_FALSE(screen->resetButton->IsVisible());

    // The skip and the reset are ignored while it runs.
    screen->ButtonClicked(CEarlyZovorBoardScreen::kSkipId, 1);
    screen->ButtonClicked(CEarlyZovorBoardScreen::kResetId, 1);
    EXPECT_EQ(screen->skipDialog, nullptr);
    EXPECT_EQ(screen->Count("AU_DIALOG_SELECT"), 0);

    Run(950);
    ASSERT_NE(_script->goodWorkImage, nullptr);
    EXPECT_FALSE(_script->goodWorkImage->IsVisible()) << "hidden for 20 ticks";
    Run(100);
    CastMemberImage* goodWork = _script->goodWorkImage;
    EXPECT_TRUE(goodWork->IsVisible());
    EXPECT_NEAR(goodWork->GetX() + goodWork->GetW() / 2, 475, 1);
    EXPECT_NEAR(goodWork->GetY() + goodWork->GetH() / 2, 300, 1);
    Run(550);
    EXPECT_NEAR(goodWork->GetScale(), 1.1, 0.05) << "grown to 1.1 in 600 ms";
    Snapshot("goodwork");
    // 20 + 12 ticks after the solve the picture settles back to 1.0, 3 ticks
    // later it grows to 1.1 again, and one tick after that the map comes.
    Run(90);
    EXPECT_EQ(screen->winSequenceStep, 2);
    EXPECT_EQ(screen->Count("map 2"), 0);
    Run(120);
    ASSERT_EQ(screen->Count("map 2"), 1);
    const Uint32 took = screen->TickOf("map 2") - solved;
    EXPECT_GE(took, 35u * 50u);
    EXPECT_LE(took, 36u * 50u + 10u);
    EXPECT_FALSE(screen->isWinSequence);
}

TEST_F(BoardScreenTest, ResetSetsTheLevelUpAgainAndSeatsAFlyingScarab)
{
    ScreenDouble* screen = Enter("SunGate");
    ClickInLaid(0);
    EXPECT_TRUE(Board().inLayedJewels[0]->on);
    AI_ScarabEJB* scarab = screen->scarab;
    const std::pair<int, int> seat = Pos(scarab);

    screen->ButtonClicked(CEarlyZovorBoardScreen::kResetId, 1);
    Run(20);
    EXPECT_FALSE(Board().inLayedJewels[0]->on);
    EXPECT_EQ(Pos(scarab), seat) << "a scarab at rest stays";
    EXPECT_EQ(screen->Count("AU_DIALOG_SELECT"), 1);

    // In flight: its sound stops and it lands on a plain square.
    scarab->loopChannel = 5;
    screen->ButtonClicked(CEarlyZovorBoardScreen::kResetId, 1);
    Run(20);
    EXPECT_EQ(scarab->loopChannel, -1);
    bool onASquare = false;
    for (gSquareRow* row : Board().zovorGrid->rows)
        for (gSquare* s : row->squares)
            if (Pos(scarab) == std::make_pair(s->woodenTile->GetX() - 20, s->woodenTile->GetY() - 20))
                onASquare = s->goldAmount % 2 == 0;
    EXPECT_TRUE(onASquare);
}

TEST_F(BoardScreenTest, TheFloatingJewelsTwinkleEvery61TicksWhileTheClockRuns)
{
    ScreenDouble* screen = Enter("ScarabPlate");
    _script->toolTips.SetOn(false);
    screen->clockPaused = false;
    Run(10);
    screen->idleTicks = 0;
    screen->lastTwinkleTick = 0;
    Run(6000);
    EXPECT_EQ(screen->lastTwinkleTick, 0);
    Run(100);
    EXPECT_EQ(screen->lastTwinkleTick, 61);
    screen->clockPaused = true;
    Run(7000);
    EXPECT_EQ(screen->lastTwinkleTick, 61) << "a paused clock holds the twinkle";
    EXPECT_EQ(screen->idleTicks, 61);
    screen->clockPaused = false;
    Run(5800);
    EXPECT_EQ(screen->lastTwinkleTick, 61);
    Run(300);
    EXPECT_EQ(screen->lastTwinkleTick, 122);
}

// At rest the board asks for a frame only when one of its steps is due, and
// the twinkle keeps the pace it has with a frame every 10 ms.
TEST_F(BoardScreenTest, AtRestFramesComeOnlyWhenDueAndTheTwinkleKeepsItsPace)
{
    ScreenDouble* screen = Enter("ScarabPlate");
    _script->toolTips.SetOn(false);
    screen->clockPaused = false;
    Run(600);
    screen->idleTicks = 0;
    screen->lastTwinkleTick = 0;
    const Uint32 start = controllertest::Ticks();
    Uint32 firstTwinkle = 0;
    int frames = 0;
    while (controllertest::Ticks() - start < 12500) {
        const unsigned int now = Primary()->GetGameTime()->Time();
        const unsigned int due = screen->NextDueTime(now);
        const Uint32 step = due == CastMember::kNeverDue ? 1000u : std::min(std::max(due - now, 10u), 1000u);
        Run(step, step);
        ++frames;
        if (screen->lastTwinkleTick > 0 && firstTwinkle == 0)
            firstTwinkle = controllertest::Ticks() - start;
    }
    EXPECT_GE(firstTwinkle, 6000u);
    EXPECT_LE(firstTwinkle, 6200u);
    EXPECT_EQ(screen->lastTwinkleTick, 122) << "the second twinkle 61 ticks later";
    EXPECT_LT(frames, 200) << "a frame every 10 ms would be 1,250";
}

} // namespace
