// The left panel's clock across a quit and a resume, as a player meets it
// through the real main loop: whatever the clock showed when the game was
// left, through the pause menu's way to the main menu or by closing the
// window, it shows when Play brings the game back, on a search after time
// penalties, on the map, on a match-3 board whose start topped the clock up
// and on a jewel board. The boards are reached from the storyline's kept
// user folders.

#include "game/screens/search/SearchByHandSupport.h"

#include <cstdlib>

#include "KeptUserFolder.h"
#include "foundation/ConfigFile.h"
#include "foundation/MultiType.h"
#include "screens/board/CEarlyZovorBoardScreen.h"
#include "screens/match3/CMatch3.h"

using namespace searchbyhand;

namespace {

enum class Where { kSearchAfterPenalties, kMap, kMatch3Board, kJewelBoard };
enum class Leave { kPauseMenu, kWindowClose };

struct ResumeCase {
    const char* name;
    Where where;
    Leave leave;
};

void PrintTo(const ResumeCase& c, std::ostream* out)
{
    *out << c.name;
}

class ResumeClock : public SearchByHand, public ::testing::WithParamInterface<ResumeCase> {
protected:
    CCommonGameTimer* Clock() { return _script->leftPanel->gameTimer; }
    // The storyline's kept player, whose save lies in the folder.
    std::string KeptSave() { return platform::GetApplicationSupportFolder() + "Tess.cfg"; }
    void RestoreKept(const std::string& stretch)
    {
        ASSERT_TRUE(testsupport::RestoreGameFolder("game/storyline/" + stretch)) << stretch;
    }
    // The save made as an older game made it, whose clock count leaves the
    // level this much time: it holds nothing of what boards added.
    void SetOlderSavesTimeLeft(int ms)
    {
        ConfigFile save(KeptSave(), false, false, false, true, false, true);
        const int level = MultiType::ToInt(save.Value("Main", "Level", "0"));
        ConfigFile storyline("cfg/storyline.cfg");
        storyline.AllowFlushes(false);
        const int base =
            MultiType::ToInt(storyline.Value("Level" + std::to_string(level), "MinTime", 0.0)) * 1000;
        ASSERT_GT(base, ms);
        save.Write("Main", "ElapsedTime", base - ms);
        save.DeleteKey("Main", "TimeAdded");
        ASSERT_TRUE(save.Flush());
    }
    void ResumeSave(bool settle = true)
    {
        ASSERT_TRUE(Launch());
        PressPlay(settle);
    }
    bool ClockCounts()
    {
        const int before = ClockMs();
        Wait(1500);
        return ClockMs() < before;
    }

    // ---- getting there ----
    void ToSearchAfterPenalties()
    {
        EnterCamp();
        ASSERT_FALSE(HasFatalFailure());
        for (int i = 0; i < 6; ++i)
            ASSERT_TRUE(ClickScenery());
        Wait(2000);
        ASSERT_TRUE(ClockCounts());
    }
    void ToMap()
    {
        ToSearchAfterPenalties();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(ClickMember(Panel()->mapButton));
        ASSERT_TRUE(RunUntil([&] { return _script->CurrentScreen == TheScript::kMapScreen; }, 10000));
        Settle();
    }
    // Level 1's board, coming up, from an older save with five minutes
    // left: the board tops the clock up to eight as its start does, and a
    // few seconds are played.
    void ToMatch3Board()
    {
        RestoreKept("3");
        ASSERT_FALSE(HasFatalFailure());
        SetOlderSavesTimeLeft(300000);
        ASSERT_FALSE(HasFatalFailure());
        ResumeSave();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_EQ(_script->CurrentScreen, TheScript::kMatch3Screen);
        _script->toolTips.SetOn(false);
        CMatch3* board = _script->match3Screen;
        ASSERT_TRUE(RunUntil(
            [&] {
                return board->board.squareGrid && board->board.acceptsMoves && !board->board.introPending;
            },
            20000));
        ASSERT_GE(ClockMs(), 479000) << "the board's start topped the clock up";
        ASSERT_TRUE(ClockCounts());
        Wait(3000);
    }
    // The temple's jewel board of level 2, from its map.
    void ToJewelBoard()
    {
        RestoreKept("5");
        ASSERT_FALSE(HasFatalFailure());
        ResumeSave();
        ASSERT_FALSE(HasFatalFailure());
        _script->toolTips.SetOn(false);
        ASSERT_EQ(_script->CurrentScreen, TheScript::kMapScreen);
        OpenLocation("Temple");
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(RunUntil([&] { return _script->CurrentScreen == TheScript::kZovorBoardScreen; }, 10000));
        Settle();
        // Its start notice holds the clock until it is closed.
        for (int tries = 0; tries < 5 && OpenDialog(); ++tries) {
            Run(500);
            PressDialogButton(OpenDialog());
            Run(500);
        }
        ASSERT_EQ(OpenDialog(), nullptr) << "the start notice closed";
        ASSERT_TRUE(ClockCounts());
        Wait(2000);
    }

    // ---- leaving and coming back ----
    // The game left as the case says; the clock's time the player saw last
    // (under the pause menu, or as the window closed).
    int LeaveGame(Leave leave)
    {
        int left = ClockMs();
        if (leave == Leave::kPauseMenu)
            LeaveForMainMenu([&] { left = ClockMs(); });
        else
            CloseWindow();
        return left;
    }
    // Play, up to the moment the game script runs again.
    void ComeBack(Leave leave)
    {
        EXPECT_FALSE(_script && Current() && Current()->IsScreenActive()) << "the menu is up";
        if (leave == Leave::kPauseMenu)
            PressPlay(false);
        else
            ResumeSave(false);
    }
    // The clock's time at the first frame of the screen the game came back
    // to, as the loading splash starts to uncover it.
    int ResumedClockMs(int screen)
    {
        EXPECT_TRUE(RunUntil(
            [&] {
                return _script->CurrentScreen == screen && Current() && Current()->IsScreenActive() &&
                       Clock() && Clock()->IsVisible() && !Clock()->Digits().empty();
            },
            20000));
        return ClockMs();
    }
};

TEST_P(ResumeClock, ShowsWhatItShowedWhenTheGameWasLeft)
{
    const ResumeCase& c = GetParam();
    int screen = TheScript::kSearchScreen;
    switch (c.where) {
    case Where::kSearchAfterPenalties:
        ToSearchAfterPenalties();
        break;
    case Where::kMap:
        ToMap();
        screen = TheScript::kMapScreen;
        break;
    case Where::kMatch3Board:
        ToMatch3Board();
        screen = TheScript::kMatch3Screen;
        break;
    case Where::kJewelBoard:
        ToJewelBoard();
        screen = TheScript::kZovorBoardScreen;
        break;
    }
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(_script->CurrentScreen, screen);
    const int left = LeaveGame(c.leave);
    ASSERT_FALSE(HasFatalFailure());
    ComeBack(c.leave);
    ASSERT_FALSE(HasFatalFailure());
    const int resumed = ResumedClockMs(screen);
    Snapshot(std::string("resumed_") + c.name);
    EXPECT_LE(std::abs(resumed - left), 1000) << CCommonGameTimer::TimeText(left) << " when left, "
                                              << CCommonGameTimer::TimeText(resumed) << " when back";
}

const ResumeCase kCases[] = {
    {"search_pause", Where::kSearchAfterPenalties, Leave::kPauseMenu},
    {"search_close", Where::kSearchAfterPenalties, Leave::kWindowClose},
    {"map_pause", Where::kMap, Leave::kPauseMenu},
    {"map_close", Where::kMap, Leave::kWindowClose},
    {"match3_pause", Where::kMatch3Board, Leave::kPauseMenu},
    {"match3_close", Where::kMatch3Board, Leave::kWindowClose},
    {"jewelboard_pause", Where::kJewelBoard, Leave::kPauseMenu},
    {"jewelboard_close", Where::kJewelBoard, Leave::kWindowClose},
};

INSTANTIATE_TEST_SUITE_P(Cases, ResumeClock, ::testing::ValuesIn(kCases));

} // namespace
