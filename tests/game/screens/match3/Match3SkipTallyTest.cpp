// The match-3 board's hint slots, Skip and level tally, played by hand in
// the running game: the gold wand takes a lit slot and gives it back; the
// Skip question lets the clock run while it is asked (a time-out there loses
// the board and takes the question away), and once confirmed the hint slots
// go dark with the hint count and the clock stops; the tally
// stands the clock still and its rows add up to the score, also after the
// level was left for the menu and resumed on its board; a game whose window
// is closed on the tally, or between the board's win and its tally, goes on
// after the level, counted once.

#include "Match3HandFixture.h"

#include <string>

#include "dialogs/CastMemberDialog.h"
#include "dialogs/DialogItem.h"
#include "dialogs/LevelCompleteDialog.h"
#include "dialogs/UpgradeDialog.h"
#include "dialogs/YesNoDialog.h"
#include "foundation/Debug.h"
#include "foundation/StringUtils.h"
#include "hud/CLeftPanel.h"
#include "scene/Cast.h"
#include "screens/journal/CJournalScreen.h"
#include "screens/match3/Match3Records.h"
#include "screens/match3/Match3States.h"
#include "sprites/CastMemberButton.h"
#include "sprites/CastMemberCursor.h"
#include "state/CGameTime.h"
#include "PushedInput.h"

namespace {

using match3hand::Match3HandFixture;

class Match3SkipTallyTest : public Match3HandFixture {
protected:
    // The score of the levels before the board's.
    static constexpr int kStartedScore = 5000;
    // The board's level begun (the story step that opened it marked the
    // level's board begun) after the levels before, with two hint coins and
    // points earned on the board: the level's points.
    int BeginWithPoints(CMatch3* screen)
    {
        _script->gameState->LevelState = 3;
        _script->counters.score += kStartedScore;
        _script->counters.lastLevelScore = kStartedScore;
        _script->RefreshHintCoins(2);
        EarnPoints(screen);
        return _script->counters.levelScore;
    }
    // A resumed game after the level's board: the skills dialog and then
    // the next level's journal or map, or after the last level the final
    // journal, as the continue leaves it.
    void ExpectTheStoryGoesOnAfter(int level)
    {
        ASSERT_NE(_script->gameState, nullptr);
        if (level < _script->gameState->storyline.LevelsCount()) {
            ContinueFromTheReopenedSkills();
            EXPECT_EQ(_script->gameState->Level, level + 1) << "the story goes on at the next level";
            EXPECT_TRUE(_script->CurrentScreen == TheScript::kJournalScreen ||
                        _script->CurrentScreen == TheScript::kMapScreen)
                << _script->CurrentScreen;
        } else {
            EXPECT_EQ(_script->gameState->Level, level);
            ASSERT_EQ(_script->CurrentScreen, TheScript::kJournalScreen);
            ASSERT_NE(_script->journalScreen, nullptr);
            EXPECT_TRUE(_script->journalScreen->finalPage) << "the final journal, as after the continue";
        }
    }
    void Snapshot(const std::string& name)
    {
        if (SDL_Surface* screen = SDL_GetVideoSurface())
            SDL_SaveBMP(screen, (testsupport::OutputDir() + "/match3_skip_" + name + ".bmp").c_str());
    }
    // The hint slots the panel shows lit: visible and enabled.
    int LitSlots()
    {
        int lit = 0;
        for (CastMemberButton* slot : _script->GetLeftPanel()->hintSlots)
            lit += slot && slot->IsVisible() && slot->GetEnabled() ? 1 : 0;
        return lit;
    }
    // A click on the dialog's button of that item id.
    bool ClickItem(CastMemberDialog* dialog, int id)
    {
        if (!dialog)
            return false;
        for (DialogItem* item : dialog->GetButtons()) {
            if (item->GetID() != id)
                continue;
            int x = 0;
            int y = 0;
            testsupport::DialogItemToWindow(dialog, item, x, y);
            Click(x, y);
            return true;
        }
        return false;
    }
    // The points of a line rolled into the score.
    void EarnPoints(CMatch3* screen)
    {
        ASSERT_TRUE(MakeLine(screen));
        ASSERT_TRUE(
            PlayUntil([&] { return Settled(screen) && _script->counters.pendingScore == 0; }, kSettleMs));
        ASSERT_GT(_script->counters.levelScore, 0);
    }
    // Skip, Yes, and the end sequence into the level tally, counted up to
    // its last row.
    LevelCompleteDialog* SkipToTheTally(CMatch3* screen)
    {
        if (!ClickSprite(screen->skipButton))
            return nullptr;
        Play(700);
        if (!ClickItem(screen->skipDialog, YesNoDialog::kYesButton))
            return nullptr;
        LevelCompleteDialog* tally = nullptr;
        PlayUntil(
            [&] {
                tally = dynamic_cast<LevelCompleteDialog*>(screen->levelCompleteDialog);
                return tally != nullptr;
            },
            15000, 50);
        return tally;
    }
    static std::string Row(LevelCompleteDialog* tally, int row)
    {
        return tally->GetValueItem(row)->GetText();
    }
    // A game left on the tally or the skills dialog after it resumes on the
    // skills dialog, over the board as its win left it: the skills between
    // the levels are bought before the next level is set up, and the
    // dialog's continue moves the story on.
    void ContinueFromTheReopenedSkills()
    {
        ASSERT_EQ(_script->CurrentScreen, TheScript::kMatch3Screen) << "the board's end, not the next level";
        CMatch3* screen = _script->match3Screen;
        ASSERT_NE(screen, nullptr);
        auto* skills = dynamic_cast<UpgradeDialog*>(screen->upgradeDialog);
        ASSERT_NE(skills, nullptr) << "the skills dialog comes up again";
        Snapshot("reopened_skills");
        // A skill bought now counts for the next level: Preparation's four
        // minutes are on the clock the next level starts with.
        _script->counters.numJewels = 1000;
        const int preparation = _script->counters.preparationLevel;
        ASSERT_TRUE(ClickItem(skills, UpgradeDialog::kFirstBuyButton + 3));
        Play(500);
        ASSERT_EQ(_script->counters.preparationLevel, preparation + 1);
        ASSERT_TRUE(ClickItem(skills, UpgradeDialog::kContinueButton));
        ASSERT_TRUE(PlayUntil([&] { return _script->CurrentScreen != TheScript::kMatch3Screen; }, 5000));
        Play(3000);
        ASSERT_NE(_script->gameState, nullptr);
        const CDKGameStateData& state = *_script->gameState;
        EXPECT_EQ(state.levelClockMs, CDKGameStateData::LevelClockMs(state.storyline.MinTime(state.Level),
                                                                     preparation + 1, false));
    }
    // The window closed, as the player closes it, and the program started
    // again on what it left; Play resumes the save.
    bool CloseWindowAndPlayAgain()
    {
        SDL_Event quit = {};
        quit.type = SDL_QUIT;
        Push(quit);
        if (Application::RunPass(_game))
            return false;
        _game->OnExit();
        delete _game;
        _game = nullptr;
        _script = nullptr;
        Start("fullscreen=0\nallowloadingthread=1\n");
        return PlayFromMenu();
    }
};

TEST_F(Match3SkipTallyTest, TheWandAndAConfirmedSkipRedrawTheHintSlotsAndOnlyTheConfirmedSkipStopsTheClock)
{
    CMatch3* screen = EnterBoard(1, false);
    ASSERT_NE(screen, nullptr);
    _script->RefreshHintCoins(2);
    Play(100);
    ASSERT_EQ(LitSlots(), 2);

    // The gold wand takes a lit slot, and the pointer becomes the wand; a
    // second press gives it back.
    CastMemberCursor* pointer = _script->GetFramework()->GetCursor();
    ASSERT_NE(pointer, nullptr);
    ASSERT_TRUE(ClickSprite(FirstLitSlot()));
    EXPECT_TRUE(screen->board.isGoldWandArmed);
    EXPECT_EQ(LitSlots(), 1);
    EXPECT_EQ(_script->counters.numSpecials, 1);
    EXPECT_EQ(pointer->GetCursor(), 2) << "the wand's pointer";
    MoveTo(500, 300);
    Play(300);
    Snapshot("wand_pointer");
    ASSERT_TRUE(ClickSprite(FirstLitSlot()));
    EXPECT_FALSE(screen->board.isGoldWandArmed);
    EXPECT_EQ(pointer->GetCursor(), 1);
    EXPECT_EQ(LitSlots(), 2);
    EXPECT_EQ(_script->counters.numSpecials, 2);

    // The question is asked while the clock runs.
    ASSERT_TRUE(ClickSprite(screen->skipButton));
    Play(700);
    ASSERT_NE(screen->skipDialog, nullptr);
    Snapshot("question");
    const int asked = screen->GetClockRemainingMs();
    Play(2000);
    EXPECT_LE(screen->GetClockRemainingMs(), asked - 1900) << "the clock runs under the question";
    EXPECT_EQ(LitSlots(), 2);

    // Yes costs every hint: the slots go dark at once and stay dark, and the
    // clock stops.
    ASSERT_TRUE(ClickItem(screen->skipDialog, YesNoDialog::kYesButton));
    EXPECT_EQ(_script->counters.numSpecials, 0);
    EXPECT_EQ(LitSlots(), 0);
    EXPECT_TRUE(_script->counters.skippedMiniGame);
    const int skipped = screen->GetClockRemainingMs();
    Play(2000);
    Snapshot("skipped");
    EXPECT_EQ(LitSlots(), 0);
    EXPECT_EQ(screen->GetClockRemainingMs(), skipped);
}

// The clock runs on while the skip question is asked; when it runs out
// there, the board is lost: the question goes with it, the loss message is
// the dialog up, and the question's Yes can no longer win the lost board.
TEST_F(Match3SkipTallyTest, TheClockRunningOutUnderTheSkipQuestionLosesTheBoardAndTakesTheQuestion)
{
    CMatch3* screen = EnterBoard(1, false);
    ASSERT_NE(screen, nullptr);
    _script->RefreshHintCoins(2);
    ASSERT_TRUE(ClickSprite(screen->skipButton));
    Play(700);
    ASSERT_NE(screen->skipDialog, nullptr);
    CGameTime* pool = _script->gameState->timePool.get();
    pool->SetBaseTime(pool->GetBaseTime() - pool->GetTime() + 2500);
    Play(3000);
    ASSERT_EQ(screen->GetState(), kStateLost);
    Play(1000);
    Snapshot("time_out_under_the_question");
    EXPECT_EQ(screen->skipDialog, nullptr) << "the question left with the lost board";
    ASSERT_NE(screen->resultDialog, nullptr);
    EXPECT_TRUE(screen->resultDialog->IsVisible()) << "the loss message is up";
    EXPECT_EQ(screen->resultDialog->GetCast()->GetDialog(), screen->resultDialog)
        << "the loss message is the dialog the player answers";

    Play(12000);
    EXPECT_EQ(screen->GetState(), kStateLost);
    EXPECT_EQ(screen->levelCompleteDialog, nullptr) << "a lost board is never won";
    EXPECT_FALSE(_script->counters.skippedMiniGame);
    EXPECT_EQ(_script->counters.numSpecials, 2) << "no hint paid for a skip";
}

// A board won while its skip question is open fades the question out of its
// scene; leaving the game then must still delete it.
TEST_F(Match3SkipTallyTest, ASkipQuestionFadedOutByAWonBoardGoesWithTheBoard)
{
    CMatch3* screen = EnterBoard(1, false);
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(ClickSprite(screen->skipButton));
    Play(700);
    ASSERT_NE(screen->skipDialog, nullptr);
    const int question = screen->skipDialog->GetTrackingId();
    screen->StartBoardWon();
    Play(1500);
    ASSERT_FALSE(Debug::GetTrackedName(question).empty());
    screen->DeleteObjects();
    EXPECT_EQ(screen->skipDialog, nullptr);
    EXPECT_TRUE(Debug::GetTrackedName(question).empty()) << "the question is left behind";
}

TEST_F(Match3SkipTallyTest, ALineOfCoinsReachesThePanelAndTheThirdCoinLightsASlot)
{
    CMatch3* screen = EnterBoard(1, false);
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(PlayUntil([&] { return Settled(screen) && screen->board.acceptsMoves; }, kSettleMs));
    // Two coins held; a row of coin, coin, jewel, coin waits for its swap.
    _script->counters.numCoins = 2;
    _script->RefreshCoins();
    _script->RefreshHintCoins(0);
    LeaveNoMove(screen);
    for (int column : {0, 1, 3})
        PutJewel(screen, 3, column, kGoldCoinIndex);
    updateZovorGrid(screen->board, *screen);
    Play(100);
    ASSERT_EQ(LitSlots(), 0);

    ASSERT_TRUE(Swap(screen, {3, 2}, {3, 3}));
    ASSERT_TRUE(PlayUntil([&] { return _script->counters.numCoins != 2; }, 3000))
        << "the coin reaches the panel";
    EXPECT_EQ(_script->counters.numCoins, 0) << "three coins make a hint coin";
    EXPECT_EQ(_script->counters.numSpecials, 1);
    EXPECT_EQ(LitSlots(), 1) << "the hint coin lights its slot";
    Play(500);
    Snapshot("third_coin");
}

TEST_F(Match3SkipTallyTest, TheTallyOfASkippedBoardAddsUpWhileTheClockStandsStill)
{
    CMatch3* screen = EnterBoard(1, false);
    ASSERT_NE(screen, nullptr);
    EarnPoints(screen);
    const int points = _script->counters.levelScore;
    const int score = _script->counters.score;
    LevelCompleteDialog* tally = SkipToTheTally(screen);
    ASSERT_NE(tally, nullptr);
    const int clock = screen->GetClockRemainingMs();
    ASSERT_TRUE(PlayUntil([&] { return !tally->IsRolling(); }, 20000));
    Snapshot("tally");
    EXPECT_EQ(screen->GetClockRemainingMs(), clock) << "the clock stands while the tally is open";
    EXPECT_EQ(Row(tally, LevelCompleteDialog::kPointsEarned), StringUtils::FormatNum(points));
    EXPECT_EQ(Row(tally, LevelCompleteDialog::kAccuracyBonus), "0");
    EXPECT_EQ(Row(tally, LevelCompleteDialog::kTimeBonus), "0");
    EXPECT_EQ(Row(tally, LevelCompleteDialog::kSpecialsBonus), "0");
    EXPECT_EQ(Row(tally, LevelCompleteDialog::kTotalPoints), StringUtils::FormatNum(points));
    EXPECT_EQ(Row(tally, LevelCompleteDialog::kNewScore), StringUtils::FormatNum(score));
    EXPECT_EQ(_script->counters.score, score);
    EXPECT_EQ(_script->counters.lastLevelScore, score);
    EXPECT_EQ(_script->counters.levelScore, 0);
}

TEST_F(Match3SkipTallyTest, AfterTheLevelWasLeftForTheMenuAndResumedTheTallyAddsUpToTheScore)
{
    CMatch3* screen = EnterBoard(1, false);
    ASSERT_NE(screen, nullptr);
    // The level began where the last one ended.
    const int started = 5000;
    _script->counters.score += started;
    _script->counters.lastLevelScore = started;
    EarnPoints(screen);
    const int points = _script->counters.levelScore;

    // Menu, Main menu, Yes; then Play resumes the board.
    ASSERT_TRUE(ClickSprite(_script->GetLeftPanel()->menuButton));
    Play(800);
    ASSERT_TRUE(ClickItem(_script->GetGameCast()->GetDialog(), TheScript::kPauseMainMenu));
    Play(800);
    ASSERT_TRUE(ClickItem(_script->GetGameCast()->GetDialog(), 1));
    ASSERT_TRUE(RunUntil(AppScript::SHELL_MENU_NEWS));
    ASSERT_TRUE(PressPlay());
    ASSERT_TRUE(PlayUntil(
        [&] {
            screen = _script->CurrentScreen == TheScript::kMatch3Screen ? _script->match3Screen : nullptr;
            return screen && screen->GetState() == kStatePlay && Settled(screen);
        },
        20000, 50));
    EXPECT_EQ(_script->counters.levelScore, points);
    EXPECT_EQ(_script->counters.score, started + points);

    LevelCompleteDialog* tally = SkipToTheTally(screen);
    ASSERT_NE(tally, nullptr);
    ASSERT_TRUE(PlayUntil([&] { return !tally->IsRolling(); }, 20000));
    Snapshot("tally_resumed");
    EXPECT_EQ(Row(tally, LevelCompleteDialog::kPointsEarned), StringUtils::FormatNum(points));
    EXPECT_EQ(Row(tally, LevelCompleteDialog::kTotalPoints), StringUtils::FormatNum(tally->GetTotalPoints()));
    EXPECT_EQ(tally->GetTotalPoints(), points);
    EXPECT_EQ(Row(tally, LevelCompleteDialog::kNewScore), StringUtils::FormatNum(started + points));
    EXPECT_EQ(_script->counters.score, started + points);
}

// The tally has counted the level's points and bonuses into the score when
// the window is closed on it: Play goes on as the continue would, at the next
// level's start, or on the final journal after the last level's board, and
// the level is not played, nor counted, again; so also from the skills
// dialog that the tally's continue opens.
struct SettledQuitCase {
    const char* name;
    int level;
    bool skipped;   // the board skipped, else won
    bool continued; // left on the skills dialog the tally's continue opened
};

class Match3TallyQuitTest : public Match3SkipTallyTest,
                            public ::testing::WithParamInterface<SettledQuitCase> {};

TEST_P(Match3TallyQuitTest, AGameLeftOnTheTallyGoesOnAfterTheLevelCountedOnce)
{
    const SettledQuitCase& c = GetParam();
    CMatch3* screen = EnterBoard(c.level, false);
    ASSERT_NE(screen, nullptr);
    const int started = kStartedScore;
    const int points = BeginWithPoints(screen);

    LevelCompleteDialog* tally = nullptr;
    if (c.skipped) {
        tally = SkipToTheTally(screen);
    } else {
        screen->StartBoardWon();
        PlayUntil(
            [&] {
                tally = dynamic_cast<LevelCompleteDialog*>(screen->levelCompleteDialog);
                return tally != nullptr;
            },
            15000, 50);
    }
    ASSERT_NE(tally, nullptr);
    Play(1000);
    const int settled = _script->counters.score;
    ASSERT_EQ(settled, started + tally->GetTotalPoints());
    ASSERT_GE(tally->GetTotalPoints(), points);
    if (!c.skipped) {
        EXPECT_GT(tally->GetTotalPoints(), points) << "a won board earns its bonuses";
    }
    if (c.continued) {
        Key(SDLK_RETURN, '\r');
        ASSERT_TRUE(PlayUntil([&] { return screen->upgradeDialog != nullptr; }, 3000)) << "the skills dialog";
        Play(1000);
        ASSERT_EQ(_script->counters.score, settled);
    }

    ASSERT_TRUE(CloseWindowAndPlayAgain());
    Play(3000);
    EXPECT_EQ(_script->counters.score, settled) << "the level's points count once";
    EXPECT_EQ(_script->counters.levelScore, 0);
    ExpectTheStoryGoesOnAfter(c.level);
    EXPECT_EQ(_script->counters.score, settled);
    Snapshot(std::string("resumed_after_tally_") + c.name);
}

INSTANTIATE_TEST_SUITE_P(Boards, Match3TallyQuitTest,
                         ::testing::Values(SettledQuitCase{"Skipped", 1, true, false},
                                           SettledQuitCase{"Won", 1, false, false},
                                           SettledQuitCase{"WonAndContinued", 1, false, true},
                                           SettledQuitCase{"LastLevelWon", 3, false, false}),
                         [](const ::testing::TestParamInfo<SettledQuitCase>& param) {
                             return std::string(param.param.name);
                         });

// The window closed between a board's win and its tally, before the tally
// has counted the level's bonuses: right after the last gold square (or the
// confirmed skip), while the end sequence plays, and once it has played but
// the tally is not up yet. Play goes on as after the tally: at the next
// level's start, or on the final journal after the last level's board, with
// the level's points and the bonuses the tally would add counted once, and
// the won board not set up again.
enum class WinMoment { kJustWon, kEndSequence, kBeforeTally };

struct WonQuitCase {
    const char* name;
    int level;
    bool skipped; // the board skipped, else won by a line of the player's
    WinMoment moment;
};

class Match3WonQuitTest : public Match3SkipTallyTest, public ::testing::WithParamInterface<WonQuitCase> {
protected:
    // Every enabled square gold but three in a row, and the swap of the
    // row's third and fourth jewels makes the line that turns them gold.
    bool ArrangeLastLine(CMatch3* screen, Match3Position& from, Match3Position& to)
    {
        LeaveNoMove(screen);
        Match3SquareGrid* grid = screen->board.squareGrid;
        for (int r = 0; r < RowCount(grid); ++r)
            for (int c = 0; c + 3 < static_cast<int>(grid->rows[static_cast<size_t>(r)]->squares.size());
                 ++c) {
                bool enabled = true;
                for (int k = 0; k < 4; ++k)
                    enabled = enabled && SquareAt(grid, r, c + k)->isEnabled;
                if (!enabled)
                    continue;
                // LeaveNoMove gave the row the types t, t+1, t+2, t+3; they
                // become t, t, t+2, t.
                const int type = (c + 2 * r) % 4;
                PutJewel(screen, r, c + 1, type);
                PutJewel(screen, r, c + 3, type);
                for (Match3SquareRow* row : grid->rows)
                    for (Match3Square* s : row->squares)
                        s->isGold = s->isEnabled;
                for (int k = 0; k < 3; ++k)
                    SquareAt(grid, r, c + k)->isGold = false;
                updateZovorGrid(screen->board, *screen);
                from = {r, c + 2};
                to = {r, c + 3};
                return true;
            }
        return false;
    }
    // The score the tally would leave: the level's points and its bonuses
    // for accuracy, time and the hint coins held.
    int TalliedScore(CMatch3* screen, bool skipped)
    {
        int tallied =
            _script->counters.score + _script->counters.numSpecials * LevelCompleteDialog::kSpecialBonus;
        if (!skipped) {
            tallied += LevelCompleteDialog::AccuracyBonus(LevelCompleteDialog::Accuracy(
                _script->counters.levelSuccessfulClicks, _script->counters.levelClicks));
            tallied += LevelCompleteDialog::TimeBonus(screen->GetClockRemainingMs() / 1000);
        }
        return tallied;
    }
};

TEST_P(Match3WonQuitTest, AGameLeftBetweenTheWinAndTheTallyGoesOnAfterTheLevelCountedOnce)
{
    const WonQuitCase& c = GetParam();
    CMatch3* screen = EnterBoard(c.level, false);
    ASSERT_NE(screen, nullptr);
    const int started = kStartedScore;
    const int points = BeginWithPoints(screen);

    if (c.skipped) {
        ASSERT_TRUE(ClickSprite(screen->skipButton));
        Play(700);
        ASSERT_TRUE(ClickItem(screen->skipDialog, YesNoDialog::kYesButton));
    } else {
        Match3Position from;
        Match3Position to;
        ASSERT_TRUE(ArrangeLastLine(screen, from, to));
        Play(100);
        ASSERT_TRUE(Swap(screen, from, to));
    }
    ASSERT_TRUE(PlayUntil([&] { return screen->board.isEndSequence; }, kSettleMs)) << "the board is won";
    if (c.moment != WinMoment::kJustWon) {
        ASSERT_TRUE(PlayUntil([&] { return screen->board.endSequenceStep >= 4; }, 10000));
    }
    if (c.moment == WinMoment::kBeforeTally) {
        ASSERT_TRUE(PlayUntil([&] { return !screen->board.isEndSequence; }, 10000));
    }
    ASSERT_EQ(screen->levelCompleteDialog, nullptr) << "the tally is not up yet";
    ASSERT_LT(screen->board.continuePresses, 0) << "the tally has not been made";
    ASSERT_GE(_script->counters.levelScore, points);
    const int tallied = TalliedScore(screen, c.skipped);
    if (!c.skipped) {
        EXPECT_GT(tallied, started + _script->counters.levelScore) << "a won board earns bonuses";
    }

    ASSERT_TRUE(CloseWindowAndPlayAgain());
    Play(3000);
    EXPECT_EQ(_script->counters.score, tallied) << "the level's points and bonuses count once";
    EXPECT_EQ(_script->counters.levelScore, 0);
    EXPECT_EQ(_script->counters.lastLevelScore, tallied);
    EXPECT_FALSE(_script->counters.skippedMiniGame) << "the skip belongs to the level behind";
    ExpectTheStoryGoesOnAfter(c.level);
    Snapshot(std::string("resumed_after_win_") + c.name);
}

INSTANTIATE_TEST_SUITE_P(
    Moments, Match3WonQuitTest,
    ::testing::Values(WonQuitCase{"WonJustNow", 1, false, WinMoment::kJustWon},
                      WonQuitCase{"WonInTheEndSequence", 1, false, WinMoment::kEndSequence},
                      WonQuitCase{"WonBeforeTheTally", 1, false, WinMoment::kBeforeTally},
                      WonQuitCase{"SkippedJustNow", 1, true, WinMoment::kJustWon},
                      WonQuitCase{"SkippedInTheEndSequence", 1, true, WinMoment::kEndSequence},
                      WonQuitCase{"SkippedBeforeTheTally", 1, true, WinMoment::kBeforeTally},
                      WonQuitCase{"LastLevelWonInTheEndSequence", 3, false, WinMoment::kEndSequence}),
    [](const ::testing::TestParamInfo<WonQuitCase>& param) { return std::string(param.param.name); });

// The save made between the win and the tally keeps the running game's own
// account: its tally still comes up and counts the level once.
TEST_F(Match3SkipTallyTest, ASaveBetweenTheWinAndTheTallyLeavesTheRunningGameToItsTally)
{
    CMatch3* screen = EnterBoard(1, false);
    ASSERT_NE(screen, nullptr);
    _script->RefreshHintCoins(2);
    EarnPoints(screen);
    const int points = _script->counters.levelScore;
    const int score = _script->counters.score;
    screen->StartBoardWon();
    ASSERT_TRUE(PlayUntil([&] { return screen->board.endSequenceStep >= 4; }, 10000));

    _script->KeepProgressOnQuit();
    EXPECT_EQ(_script->counters.score, score);
    EXPECT_EQ(_script->counters.levelScore, points);
    EXPECT_EQ(_script->counters.numSpecials, 2);
    EXPECT_EQ(_script->gameState->Level, 1);
    EXPECT_EQ(_script->CurrentScreen, TheScript::kMatch3Screen);

    LevelCompleteDialog* tally = nullptr;
    ASSERT_TRUE(PlayUntil(
        [&] {
            tally = dynamic_cast<LevelCompleteDialog*>(screen->levelCompleteDialog);
            return tally != nullptr;
        },
        15000, 50));
    EXPECT_EQ(tally->GetPointsEarned(), points);
    EXPECT_EQ(tally->GetSpecialsRemaining(), 2);
    EXPECT_GT(tally->GetTotalPoints(), points);
    EXPECT_EQ(_script->counters.score, score - points + tally->GetTotalPoints());
    EXPECT_EQ(_script->counters.levelScore, 0);
}

// From the win to the tally the board is busy: the panel's menu button is
// refused, so the pause menu's quit cannot leave the game in those moments.
TEST_F(Match3SkipTallyTest, ThePauseMenuStaysShutFromTheWinToTheTally)
{
    CMatch3* screen = EnterBoard(1, false);
    ASSERT_NE(screen, nullptr);
    screen->StartBoardWon();
    int presses = 0;
    while (!screen->levelCompleteDialog && presses < 60) {
        ASSERT_TRUE(ClickSprite(_script->GetLeftPanel()->menuButton));
        ++presses;
        EXPECT_EQ(_script->dialogs.menuPopup, nullptr) << "the menu opened on press " << presses;
        Play(430);
    }
    EXPECT_NE(screen->levelCompleteDialog, nullptr);
    EXPECT_GT(presses, 10);
}

} // namespace
