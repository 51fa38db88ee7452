// The search screen as a player meets it, through the real main loop: what
// a resume keeps of a search, the endings with their clock, donations and
// hints, the hand-over after the loading splash on every way in, the
// first-time balloons and the clicks they let through, the scenery under a
// result dialog, and a window closed in the middle of a search.

#include "game/screens/search/SearchByHandSupport.h"

#include <algorithm>

#include "KeptUserFolder.h"
#include "TemporaryResources.h"
#include "dialogs/EndMatchDialog.h"
#include "dialogs/RulesDialog.h"
#include "hud/CCommonDonationBox.h"
#include "dialogs/YesNoDialog.h"
#include "screens/match3/CMatch3.h"
#include "shell/OptionsDialog.h"
#include "screens/search/ANIMPROPCastMemberImage.h"
#include "screens/search/CMClueText.h"
#include "screens/search/CSearchScreenAnimation.h"
#include "state/CGameDonations.h"
#include "state/CGameHints.h"
#include "state/Search_GameStateData.h"
#include "state/SweepsRecord.h"

using namespace searchbyhand;

namespace {

class ByHand : public SearchByHand {
protected:
    // The first jewel and coin of the camp.
    std::string JewelId() { return Search()->jewels.empty() ? "" : Search()->jewels.front()->GetITEMID(); }
    std::string CoinId() { return Search()->coins.empty() ? "" : Search()->coins.front()->GetITEMID(); }
    // Back from the main menu: Play resumes the save.
    void Resume()
    {
        PressPlay();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_EQ(_script->CurrentScreen, TheScript::kSearchScreen) << "the save resumes in the search";
        ASSERT_TRUE(WaitForPlay());
    }
    // The program started on the user folder a stretch of the storyline
    // left on a map, Play pressed, and the location opened from the map,
    // until its search is played.
    void EnterFromKept(const std::string& stretch, const std::string& location)
    {
        ASSERT_TRUE(testsupport::RestoreGameFolder("game/storyline/" + stretch)) << stretch;
        ASSERT_TRUE(Launch());
        PressPlay();
        ASSERT_FALSE(HasFatalFailure());
        _script->toolTips.SetOn(false);
        ASSERT_TRUE(RunUntil([&] { return _script->CurrentScreen == TheScript::kMapScreen; }));
        Settle();
        OpenLocation(location);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(WaitForPlay());
        ASSERT_EQ(Search()->locationName, location);
    }
    // Every clue item clicked where it lies free, until the result dialog.
    void FindEveryClue()
    {
        CSearchScreen* screen = Search();
        ClickEveryClue();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(RunUntil([&] { return screen->resultDialog != nullptr; }, 20000));
    }
    // What the player sees of the hand-over after a way into the search.
    struct HandOver {
        Uint32 afterActivation = 0; // ms from the activation to the hand-over
        bool clockShown = false;
        int clockMsUnderSplash = -1; // ms the clock lost from the activation to the hand-over
        bool clockCounts = false;
        bool mapEnabled = false;
        bool journalEnabled = false;
        int slotsShown = -1;
        Uint32 splashGoneAfter = 0; // ms from the hand-over until the splash is gone
    };
    HandOver WatchHandOver()
    {
        HandOver seen;
        EXPECT_TRUE(RunUntil([&] {
            return _script->CurrentScreen == TheScript::kSearchScreen && Search() &&
                   Search()->IsScreenActive();
        }));
        CSearchScreen* screen = Search();
        if (!screen)
            return seen;
        const Uint32 activated = Ticks();
        const int atActivation = ClockMs();
        EXPECT_TRUE(RunUntil([&] { return !screen->splashActive; }, 3000));
        const Uint32 handedOver = Ticks();
        seen.clockMsUnderSplash = atActivation - ClockMs();
        seen.afterActivation = handedOver - activated;
        CLeftPanel* panel = Panel();
        seen.clockShown = _script->leftPanel->gameTimer->IsVisible();
        seen.mapEnabled = panel->mapButton->GetEnabled();
        seen.journalEnabled = panel->shelterButton->GetEnabled();
        seen.slotsShown = 0;
        for (CastMemberButton* slot : panel->hintSlots)
            seen.slotsShown += slot && slot->IsVisible() ? 1 : 0;
        const int before = ClockMs();
        RunUntil([&] { return !_script->loadingSplash || !_script->loadingSplash->IsVisible(); }, 3000);
        seen.splashGoneAfter = Ticks() - handedOver;
        Run(1100);
        seen.clockCounts = ClockMs() < before;
        return seen;
    }
    void ExpectHandOver(const HandOver& seen)
    {
        EXPECT_GT(seen.afterActivation, 900u);
        EXPECT_LE(seen.afterActivation, 1000u) << "the tenth new tenth of a second";
        EXPECT_TRUE(seen.clockShown);
        EXPECT_EQ(seen.clockMsUnderSplash, 0)
            << "the clock stands while the loading splash covers the search";
        EXPECT_TRUE(seen.clockCounts);
        EXPECT_TRUE(seen.mapEnabled);
        EXPECT_TRUE(seen.journalEnabled);
        EXPECT_EQ(seen.slotsShown, _script->counters.intuitionLevel)
            << "the hint slots show what the player owns";
        EXPECT_LE(seen.splashGoneAfter, 1050u) << "the splash is gone within its 1000 ms fade";
    }
    // The camp's ambient animations (the flame, the swinging sign): each
    // still shown in the scene, frame by frame for the next second.
    bool SceneryStays()
    {
        CSearchScreen* screen = Search();
        std::vector<ANIMPROPCastMemberImage*> scenery = screen->ambientAnimations;
        if (scenery.empty())
            return false;
        bool stays = true;
        for (int t = 0; t < 1000; t += 10) {
            Frame();
            for (ANIMPROPCastMemberImage* animation : screen->ambientAnimations)
                stays = stays && animation->GetCast() == screen->GetScreenCast() && animation->IsVisible() &&
                        animation->GetAlpha() > 0;
            stays = stays && screen->ambientAnimations == scenery;
        }
        return stays;
    }
    // The next screens of the story played as they come (the map opens a
    // location with clues left, a search is played to its win and its
    // dialog's first button) until the screen shows.
    void PlayOnTo(int screenId)
    {
        for (int step = 0; step < 12 && _script->CurrentScreen != screenId && !HasFatalFailure(); ++step) {
            Settle();
            if (_script->CurrentScreen == TheScript::kMapScreen) {
                for (CMapLocationButton* button : _script->mapScreen->buttons)
                    if (button->GetEnabled() && button->CountRemainedClues() > 0) {
                        ASSERT_TRUE(ClickMember(button));
                        break;
                    }
                ASSERT_TRUE(WaitForPlay());
            } else if (_script->CurrentScreen == TheScript::kSearchScreen) {
                FindEveryClue();
                ASSERT_FALSE(HasFatalFailure());
                Run(600);
                ASSERT_TRUE(PressDialogButton(Search()->resultDialog));
                RunUntil([&] { return _script->CurrentScreen != TheScript::kSearchScreen; }, 10000);
            } else if (_script->CurrentScreen == TheScript::kJournalScreen) {
                Run(500);
                ASSERT_TRUE(ClickMember(
                    FindById(_script->journalScreen->GetScreenCast(), CJournalScreen::kCloseButtonId)));
            } else {
                Run(500);
            }
        }
        ASSERT_EQ(_script->CurrentScreen, screenId);
    }
    // The clock's time over three seconds of play: it stands when both
    // readings agree.
    bool ClockStandsFor3s()
    {
        const int before = ClockMs();
        Wait(3000);
        return ClockMs() == before;
    }
};

TEST_F(ByHand, ATakenJewelAndCoinStayTakenAcrossTheMainMenuAndTheCoinPlacesShowTheCoinsHeld)
{
    EnterCamp();
    ASSERT_FALSE(HasFatalFailure());
    const std::string jewel = JewelId();
    const std::string coin = CoinId();
    ASSERT_TRUE(Take(jewel)) << jewel;
    ASSERT_TRUE(Take(coin)) << coin;
    const int jewels = _script->counters.numJewels;
    ASSERT_EQ(_script->counters.numCoins, 1);
    EXPECT_EQ(CoinPlacesShown(), 1);

    LeaveForMainMenu();
    ASSERT_FALSE(HasFatalFailure());
    Resume();
    ASSERT_FALSE(HasFatalFailure());
    CSearchScreen* screen = Search();
    EXPECT_EQ(screen->MyLookupItemForId(jewel), nullptr) << "the taken jewel is not offered again";
    EXPECT_EQ(screen->MyLookupItemForId(coin), nullptr) << "the taken coin is not offered again";
    EXPECT_EQ(_script->counters.numJewels, jewels);
    EXPECT_EQ(_script->counters.numCoins, 1);
    EXPECT_EQ(CoinPlacesShown(), 1) << "the coin places show the coin held";

    const std::string second = CoinId();
    ASSERT_FALSE(second.empty());
    ASSERT_TRUE(Take(second));
    EXPECT_EQ(_script->counters.numCoins, 2);
    EXPECT_EQ(CoinPlacesShown(), 2);
}

// What a player sees of a search left and resumed, frame by frame from
// the moment the loading splash starts to uncover it until it is played.
class ResumedAsLeft : public ByHand {
protected:
    // The clue lines shown in the game scene (a going line too, while it
    // fades), by their text and height.
    std::vector<std::pair<std::string, int>> ShownClueLines()
    {
        std::vector<std::pair<std::string, int>> shown;
        if (Cast* scene = _script->GetCast())
            for (CastMember* member : scene->GetCastMembers())
                if (auto* line = dynamic_cast<CMClueText*>(member))
                    if (line->IsVisible() && line->GetAlpha() > 0)
                        shown.emplace_back(line->GetText(), line->GetY());
        std::sort(shown.begin(), shown.end(),
                  [](const auto& a, const auto& b) { return a.second < b.second; });
        return shown;
    }
    // The camp's chest, which the brass key opens.
    CSearchScreenAnimation* Chest()
    {
        for (CSearchScreenAnimation* animation : Search()->animations)
            if (animation->GetITEMID() == "chest")
                return animation;
        return nullptr;
    }
    static constexpr int kChestOpenFrame = 2;
};

TEST_F(ResumedAsLeft, TheFoundCluesStayGoneAndTheOpenedChestStaysOpen)
{
    EnterCamp();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(Take("key")) << "the brass key";
    ASSERT_TRUE(Take("compass"));
    Run(2000);
    ASSERT_NE(Chest(), nullptr);
    ASSERT_EQ(Chest()->GetFrame(), kChestOpenFrame) << "the key opened the chest";
    const std::vector<std::pair<std::string, int>> left = ShownClueLines();
    ASSERT_EQ(int(left.size()), Search()->GetCluesCount());

    LeaveForMainMenu();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(RunUntil([&] { return !OpenDialog(); }));
    Run(500);
    ASSERT_TRUE(ClickMember(FindById(_script->GetMenuCast(), AppScript::kCreditsButton)));
    int framesSeen = 0;
    int framesOtherwise = 0;
    std::vector<std::pair<std::string, int>> otherwise;
    int chestFrame = kChestOpenFrame;
    ASSERT_TRUE(RunUntil(
        [&] {
            CSearchScreen* screen = Search();
            if (_script->CurrentScreen != TheScript::kSearchScreen || !screen || !screen->IsScreenActive())
                return false;
            // Frames in which the opaque loading splash or the loading
            // picture still covers it all show nothing of the search.
            CastMember* splash = _script->loadingSplash;
            CastMember* loading = _script->loadingIndicator;
            if ((splash && splash->IsVisible() && splash->GetAlpha() >= 255) ||
                (loading && loading->IsVisible()))
                return false;
            ++framesSeen;
            const std::vector<std::pair<std::string, int>> shown = ShownClueLines();
            if (shown != left) {
                ++framesOtherwise;
                otherwise = shown;
            }
            if (Chest() && Chest()->GetFrame() != kChestOpenFrame)
                chestFrame = Chest()->GetFrame();
            return screen->GetState() == CSearchScreen::kStatePlaying && screen->GetNextState() == -1 &&
                   !screen->splashActive && !_script->loadingSplash->IsVisible();
        },
        20000));
    EXPECT_GT(framesSeen, 50);
    EXPECT_EQ(framesOtherwise, 0) << "the clue list showed " << otherwise.size() << " lines, first "
                                  << (otherwise.empty() ? "" : otherwise.front().first);
    EXPECT_EQ(chestFrame, kChestOpenFrame) << "the chest was drawn shut";
    Snapshot("resumed_as_left");
}

// Each clue of the camp's second search (all its tools, the three keys,
// the magnifier) hinted in turn through a hint slot, and then clicked where
// its hint showed: the sparkles come out of the clue's middle, so a clue
// whose middle lies under another thing of the scene would have the player
// click that thing instead. The search is level 2's, reached from the
// storyline's user folder on that level's first map.
TEST_F(ByHand, EveryHintPointsWhereItsClueTakesTheClick)
{
    EnterFromKept("4", kCamp);
    ASSERT_FALSE(HasFatalFailure());
    CSearchScreen* screen = Search();
    ASSERT_EQ(screen->setNumber, 2);
    std::vector<std::string> ids;
    for (CSearchScreenItem* item : screen->clueItems)
        if (item->HasClue())
            ids.push_back(item->GetITEMID());
    for (const char* id : {"rope", "magnifier", "key_bone"})
        ASSERT_NE(std::find(ids.begin(), ids.end(), id), ids.end()) << id << " is in the search";

    for (const std::string& id : ids) {
        SCOPED_TRACE(id);
        CSearchScreenItem* clue = screen->MyLookupItemForId(id);
        ASSERT_NE(clue, nullptr);
        // Every other clue counts as hinted, so the hint can only show this one.
        for (CSearchScreenItem* item : screen->clueItems)
            item->hinted = item != clue;
        _script->RefreshHintCoins(1);
        ASSERT_TRUE(ClickMember(Panel()->hintSlots[0]));
        ASSERT_TRUE(RunUntil([&] { return !screen->hintSparkles.empty(); }, 2000)) << "the hint shows";
        ASSERT_TRUE(clue->hinted);
        ASSERT_TRUE(RunUntil(
            [&] {
                return screen->hintSparkles.empty() && screen->GetState() == CSearchScreen::kStatePlaying &&
                       screen->GetNextState() == -1;
            },
            8000))
            << "the hint ends";
        int x = clue->GetX() + clue->GetW() / 2;
        int y = clue->GetY() + clue->GetH() / 2;
        EXPECT_EQ(FrontAt(screen->GetScreenCast(), x, y), clue)
            << "the hint's middle (" << x << ", " << y << ") lies on the " << clue->GetITEMID();
        ToWindow(clue, x, y);
        Click(x, y);
        EXPECT_TRUE(RunUntil([&] { return !screen->MyLookupItemForId(id); }, 4000))
            << "a click there takes it";
        if (screen->GetCluesCount() == 0)
            break;
        ASSERT_TRUE(RunUntil(
            [&] {
                return screen->GetState() == CSearchScreen::kStatePlaying && screen->GetNextState() == -1;
            },
            4000));
    }
    EXPECT_EQ(screen->GetCluesCount(), 0) << "every clue was taken where its hint showed";
    EXPECT_TRUE(RunUntil([&] { return screen->resultDialog != nullptr; }, 4000)) << "and the search is won";
}

TEST_F(ByHand, AWindowClosedMidSearchKeepsTheSearchesFindsAsThePauseMenusQuitWould)
{
    EnterCamp();
    ASSERT_FALSE(HasFatalFailure());
    const std::string jewel = JewelId();
    ASSERT_TRUE(Take("compass"));
    ASSERT_TRUE(Take(jewel));
    ASSERT_TRUE(RunUntil([&] { return _script->counters.pendingScore == 0; })) << "the score has rolled in";
    const int jewels = _script->counters.numJewels;
    const int score = _script->counters.score;
    CloseWindow();

    ASSERT_TRUE(Launch());
    Resume();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(Search()->MyLookupItemForId("compass"), nullptr) << "the found compass stays found";
    EXPECT_EQ(Search()->MyLookupItemForId(jewel), nullptr) << "the taken jewel stays taken";
    EXPECT_EQ(Search()->GetCluesCount(), 7);
    EXPECT_EQ(_script->counters.numJewels, jewels);
    EXPECT_EQ(_script->counters.score, score);
}

// A search left before anything is found, with a new player's tips on and
// a penalty taken: the resume asks for the same clues the first visit drew
// from the camp's groups, not a fresh draw (with the driven seed, a second
// draw takes other tools).
TEST_F(ByHand, ASearchLeftWithNothingFoundResumesWithTheCluesItDrew)
{
    const auto clues = [&] {
        std::vector<std::string> ids;
        for (CSearchScreenItem* item : Search()->clueItems)
            if (item->HasClue())
                ids.push_back(item->GetITEMID());
        std::sort(ids.begin(), ids.end());
        return ids;
    };
    EnterCamp(true);
    ASSERT_FALSE(HasFatalFailure());
    const std::vector<std::string> drawn = clues();
    ASSERT_EQ(drawn.size(), 8u);
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(ClickScenery()) << "a wrong click";
    Wait(300);

    LeaveForMainMenu();
    ASSERT_FALSE(HasFatalFailure());
    Resume();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(clues(), drawn);
}

TEST_F(ByHand, AFindsPointsStayWithItWhenTheWindowClosesAtOnce)
{
    EnterCamp();
    ASSERT_FALSE(HasFatalFailure());
    const int score = _script->counters.score;
    ASSERT_TRUE(Take("compass"));
    ASSERT_GT(_script->counters.pendingScore, 0) << "the points are still rolling in";
    CloseWindow();

    ASSERT_TRUE(Launch());
    Resume();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(Search()->MyLookupItemForId("compass"), nullptr) << "the find is kept";
    EXPECT_EQ(_script->counters.score, score + CSearchScreen::kClueItemPoints) << "and its points with it";
    EXPECT_EQ(_script->counters.levelScore, CSearchScreen::kClueItemPoints);
    EXPECT_EQ(_script->counters.pendingScore, 0) << "nothing rolls in twice";
    Run(2000);
    EXPECT_EQ(_script->counters.score, score + CSearchScreen::kClueItemPoints);
}

// The modal moments of a level, met in play: each holds the game clock
// while it is open. (The match-3 board's Skip question is not one of them:
// the board pauses its clock once the skip is confirmed.) The moments come
// in two cases: a tip balloon and the pause menu, then a search's result
// dialog, and the level's tally.
struct ModalMoment {
    const char* moment;
    std::function<void()> open;
    std::function<void()> close;
};

class ModalMoments : public ByHand {
protected:
    // The clock counts in play; the moment opens; the clock stands for 3 s;
    // the moment closes.
    void ExpectTheClockStandsWhileOpen(const ModalMoment& row)
    {
        SCOPED_TRACE(row.moment);
        CSearchScreen* screen = Search();
        ASSERT_TRUE(RunUntil([&] { return ClockMs() > 0 && !_script->leftPanel->gameTimer->stopped; }));
        const int before = ClockMs();
        Run(1100);
        ASSERT_LT(ClockMs(), before) << "the clock counts in play";
        row.open();
        ASSERT_FALSE(HasFatalFailure());
        Run(500);
        EXPECT_TRUE(screen->resultDialog || OpenDialog() || !screen->NoToolTipsActive()) << "it is open";
        EXPECT_TRUE(ClockStandsFor3s());
        row.close();
        Run(800);
    }
};

TEST_F(ModalMoments, TheClockStandsWhileATipBalloonOrThePauseMenuIsOpen)
{
    EnterCamp(true);
    ASSERT_FALSE(HasFatalFailure());
    CSearchScreen* screen = Search();
    CSearchScreenItem* jewel = nullptr;
    for (CSearchScreenItem* candidate : screen->jewels)
        if (CSearchScreen::BalloonFits(5, candidate))
            jewel = candidate;
    ASSERT_NE(jewel, nullptr);
    const std::vector<ModalMoment> rows = {
        {"a tip balloon", [&] { ClickMember(jewel, true); }, [&] { ClickMember(screen->BalloonOf(5).done); }},
        {"the pause menu", [&] { ClickMember(Panel()->menuButton); },
         [&] { PressDialogButton(OpenDialog(), TheScript::kPauseResume); }},
    };
    for (const ModalMoment& row : rows) {
        ExpectTheClockStandsWhileOpen(row);
        ASSERT_FALSE(HasFatalFailure());
    }
}

// Options and Rules from the pause menu come up in its place, over the
// dimmed search, and hold the clock as the menu did; closing them leads
// back to the search, not to the menu, with the game and its clock going on.
TEST_F(ModalMoments, OptionsAndRulesFromThePauseMenuHoldTheClockAndLeadBackToTheSearch)
{
    EnterCamp();
    ASSERT_FALSE(HasFatalFailure());
    const auto fromThePauseMenu = [&](int button) {
        return [&, button] {
            ClickMember(Panel()->menuButton);
            Run(800);
            PressDialogButton(OpenDialog(), button);
        };
    };
    const std::vector<ModalMoment> rows = {
        {"the rules", fromThePauseMenu(TheScript::kPauseRules),
         [&] { PressDialogButton(OpenDialog(), RulesDialog::kDoneId); }},
        {"the options", fromThePauseMenu(TheScript::kPauseOptions),
         [&] { PressDialogButton(OpenDialog(), OptionsDialog::kOkItem); }},
    };
    for (const ModalMoment& row : rows) {
        ExpectTheClockStandsWhileOpen(row);
        ASSERT_FALSE(HasFatalFailure());
        SCOPED_TRACE(row.moment);
        EXPECT_EQ(OpenDialog(), nullptr) << "back in the search";
        EXPECT_FALSE(_game->GetAnimationManager()->PauseMode());
        const int before = ClockMs();
        Run(1100);
        EXPECT_LT(ClockMs(), before) << "the clock counts again";
    }
}

TEST_F(ModalMoments, TheClockStandsUnderASearchsResult)
{
    EnterCamp(true);
    ASSERT_FALSE(HasFatalFailure());
    ExpectTheClockStandsWhileOpen({"a search's result dialog", [&] { FindEveryClue(); }, [] {}});
}

// The level's board is reached from the storyline's user folder that
// resumes on it (level 1's, after its last search).
TEST_F(ModalMoments, TheClockStandsUnderTheLevelsTally)
{
    ASSERT_TRUE(testsupport::RestoreGameFolder("game/storyline/3"));
    ASSERT_TRUE(Launch());
    PressPlay();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(_script->CurrentScreen, TheScript::kMatch3Screen) << "the save resumes on the board";
    _script->toolTips.SetOn(false);
    CMatch3* board = _script->match3Screen;
    ASSERT_TRUE(RunUntil(
        [&] { return board->board.squareGrid && board->board.acceptsMoves && !board->board.introPending; },
        20000));
    ASSERT_TRUE(RunUntil([&] { return board->JewelsNotMoving(); }, 10000)) << "the board has filled";
    ASSERT_TRUE(RunUntil([&] { return ClockMs() > 0 && !_script->leftPanel->gameTimer->stopped; }));
    ASSERT_TRUE(ClickMember(board->skipButton));
    Run(800);
    ASSERT_NE(board->skipDialog, nullptr) << "the Skip question";
    ASSERT_TRUE(PressDialogButton(board->skipDialog, YesNoDialog::kYesButton));
    ASSERT_TRUE(RunUntil([&] { return board->levelCompleteDialog != nullptr; }, 20000)) << "the tally";
    Snapshot("tally");
    SCOPED_TRACE("the match-3 level tally");
    EXPECT_TRUE(ClockStandsFor3s());
}

TEST_F(ByHand, EveryWayIntoTheSearchHandsOverOnTheTenthTickWithTheClockStartingAndThePanelReady)
{
    // The first visit from the map; the map and back finds the cached
    // screen; the main menu and Play resume a screen built from the save.
    EnterMap();
    ASSERT_FALSE(HasFatalFailure());
    OpenLocation(kCamp);
    {
        SCOPED_TRACE("a first visit");
        ExpectHandOver(WatchHandOver());
    }
    ASSERT_TRUE(WaitForPlay());
    ASSERT_TRUE(ClickMember(Panel()->mapButton));
    Settle();
    ASSERT_EQ(_script->CurrentScreen, TheScript::kMapScreen);
    CSearchScreen* cached = Search();
    OpenLocation(kCamp);
    {
        SCOPED_TRACE("a cached screen");
        const HandOver seen = WatchHandOver();
        EXPECT_EQ(Search(), cached);
        ExpectHandOver(seen);
    }
    LeaveForMainMenu();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(RunUntil([&] { return !OpenDialog(); }));
    Run(500);
    ASSERT_TRUE(ClickMember(FindById(_script->GetMenuCast(), AppScript::kCreditsButton)));
    {
        SCOPED_TRACE("a resumed screen");
        ExpectHandOver(WatchHandOver());
    }
}

TEST_F(ByHand, TheWinPausesTheClockUnderItsDialogAndATimeOutCannotTurnItIntoALoss)
{
    EnterCamp();
    ASSERT_FALSE(HasFatalFailure());
    CSearchScreen* screen = Search();
    ASSERT_NE(screen->donationBox, nullptr) << "the search has its donation box";
    ASSERT_NE(screen->hintsAgent, nullptr) << "and its hints agent";
    EXPECT_GE(_script->gameState->hintsPool->FindHintsAgent(screen->hintsAgent), 0);
    const int hints = _script->gameState->hintsPool->GetBaseHintsCount();
    _script->gameState->donationsPool->SetBaseDonations(120);
    FindEveryClue();
    ASSERT_FALSE(HasFatalFailure());
    Snapshot("won");
    EXPECT_EQ(screen->resultDialog->GetType(), EndMatchDialog::kSearchWon);
    EXPECT_TRUE(SceneryStays()) << "the flame and the sign stay in the scene under the dialog";
    EXPECT_TRUE(ClockStandsFor3s()) << "\"Search complete!\" holds the clock";

    LeaveOnTheClock(1500);
    Run(3000);
    EXPECT_EQ(screen->GetState(), CSearchScreen::kStateWon) << "the win stays a win";
    ASSERT_NE(screen->resultDialog, nullptr);
    EXPECT_EQ(screen->resultDialog->GetType(), EndMatchDialog::kSearchWon);
    EXPECT_EQ(_script->gameState->donationsPool->GetBaseDonations(), 120) << "a win costs nothing";
    EXPECT_EQ(_script->gameState->hintsPool->GetBaseHintsCount(), hints);
}

TEST_F(ByHand, TheLossStopsTheClockSettlesItsDigitsAndTakesFiftyThroughTheSearchesBox)
{
    EnterCamp();
    ASSERT_FALSE(HasFatalFailure());
    CSearchScreen* screen = Search();
    _script->gameState->donationsPool->SetBaseDonations(120);
    LeaveOnTheClock(2500);
    ASSERT_TRUE(RunUntil([&] { return screen->resultDialog != nullptr; }, 10000)) << "the time runs out";
    Snapshot("lost");
    EXPECT_EQ(screen->GetState(), CSearchScreen::kStateLost);
    EXPECT_EQ(screen->resultDialog->GetType(), EndMatchDialog::kLost);
    EXPECT_TRUE(SceneryStays()) << "the flame and the sign stay in the scene under the dialog";
    CCommonGameTimer* clock = _script->leftPanel->gameTimer;
    EXPECT_TRUE(clock->stopped);
    EXPECT_TRUE(ClockStandsFor3s()) << "the lost search's clock loses no more time";
    for (CastMemberImage* digit : clock->Digits())
        EXPECT_EQ(digit->GetFrame() % 5, 0) << "each digit shows a whole digit";
    EXPECT_EQ(_script->gameState->donationsPool->GetBaseDonations(), 70);
    EXPECT_EQ(screen->donationBox->GetPending(), 0) << "the box committed what it took";
}

TEST_F(ByHand, EveryThirdWrongClickTakesThirtySecondsThroughTheClockAndAStoppedClockTakesNone)
{
    EnterCamp();
    ASSERT_FALSE(HasFatalFailure());
    CCommonGameTimer* clock = _script->leftPanel->gameTimer;
    ASSERT_TRUE(RunUntil([&] { return !clock->stopped && clock->running; }));
    ASSERT_EQ(clock->EffectImage(), nullptr);
    ASSERT_TRUE(ClickScenery());
    ASSERT_TRUE(ClickScenery());
    Wait(300);
    EXPECT_EQ(clock->EffectImage(), nullptr) << "two wrong clicks are within the allowance";
    const int before = ClockMs();
    ASSERT_TRUE(ClickScenery());
    const int after = ClockMs();
    // The click itself takes a few frames of counting.
    EXPECT_GE(before / 1000 - after / 1000, 30);
    EXPECT_LE(before / 1000 - after / 1000, 31);
    EXPECT_EQ(CCommonGameTimer::TimeText(after), CCommonGameTimer::TimeText(clock->GetTimeRemained()));
    ASSERT_NE(clock->EffectImage(), nullptr) << "the clock shows its penalty effect";
    EXPECT_TRUE(clock->EffectImage()->IsVisible());
    Run(200);
    Snapshot("penalty");
    // The pause menu opened at once: the effect waits out the pause hidden
    // rather than standing bright over the dimmed search, and plays on.
    ClickMember(Panel()->menuButton);
    ASSERT_TRUE(RunUntil([&] { return OpenDialog() != nullptr; }));
    Run(500);
    EXPECT_FALSE(clock->EffectImage()->IsVisible()) << "hidden under the pause menu";
    PressDialogButton(OpenDialog(), TheScript::kPauseResume);
    ASSERT_TRUE(RunUntil([&] { return OpenDialog() == nullptr; }));
    EXPECT_TRUE(clock->EffectImage()->IsVisible()) << "back after the pause";

    // A stopped clock takes nothing; the allowance is used up all the same.
    clock->Pause();
    CastMemberImage* effect = clock->EffectImage();
    const int held = ClockMs();
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(ClickScenery());
    Wait(300);
    EXPECT_EQ(ClockMs(), held);
    EXPECT_EQ(clock->EffectImage(), effect) << "no new effect";
    EXPECT_EQ(Search()->wrongClickAllowance, CSearchScreen::kWrongClickAllowance);
}

// The window regains input focus with frames paced at 60 a second: the
// guard that keeps presses from reaching anything lasts its ten 10 ms ticks
// of the clock, not ten frames (170 ms), and holds the items' presses too.
TEST_F(ByHand, AfterTheWindowRegainsFocusPressesReachNothingForATenthOfASecond)
{
    EnterCamp();
    ASSERT_FALSE(HasFatalFailure());
    CSearchScreen* screen = Search();
    auto frame60 = [&] {
        Ticks() += 17;
        Application::RunPass(_game);
    };
    // Another window takes the keyboard for a while, then gives it back.
    SDL_Event focus = {};
    focus.type = SDL_ACTIVEEVENT;
    focus.active.gain = 0;
    focus.active.state = SDL_APPINPUTFOCUS;
    Push(focus);
    for (int i = 0; i < 30; ++i)
        frame60();
    focus.active.gain = 1;
    Push(focus);
    frame60();
    ASSERT_GT(screen->clickSuppression, 0) << "the guard holds";
    const Uint32 start = Ticks();
    // A press and its release at once, on an item: nothing is taken.
    CSearchScreenItem* item = nullptr;
    int x = 0;
    int y = 0;
    for (CSearchScreenItem* candidate : screen->clueItems)
        if (!item && FreePoint(candidate, x, y, true))
            item = candidate;
    ASSERT_NE(item, nullptr);
    const std::string id = item->GetITEMID();
    ToWindow(item, x, y);
    Button(true, x, y);
    frame60();
    Button(false, x, y);
    frame60();
    while (screen->clickSuppression > 0 && Ticks() - start < 1000)
        frame60();
    EXPECT_GE(Ticks() - start, 100u - 17u);
    EXPECT_LE(Ticks() - start, 100u + 17u);
    Run(1000);
    EXPECT_NE(screen->MyLookupItemForId(id), nullptr) << "the press during the guard took nothing";
    EXPECT_TRUE(Take(id)) << "after it, the item is taken";
}

TEST_F(ByHand, AJewelsBalloonLetsItsJewelBeTakenWhereItPointsAndHoldsOtherItems)
{
    EnterCamp(true);
    ASSERT_FALSE(HasFatalFailure());
    CSearchScreen* screen = Search();
    CSearchScreenItem* jewel = nullptr;
    for (CSearchScreenItem* candidate : screen->jewels)
        if (CSearchScreen::BalloonFits(5, candidate))
            jewel = candidate;
    ASSERT_NE(jewel, nullptr) << "a jewel the balloon can point at";
    const std::string id = jewel->GetITEMID();
    ASSERT_TRUE(ClickMember(jewel, true));
    Run(300);
    ASSERT_FALSE(screen->NoToolTipsActive()) << "the first click on a jewel opens its balloon";
    ASSERT_NE(screen->MyLookupItemForId(id), nullptr) << "and takes nothing";
    Snapshot("jewel_balloon");

    // Another item: held back while the balloon is up.
    CSearchScreenItem* clue = nullptr;
    int x = 0;
    int y = 0;
    for (CSearchScreenItem* candidate : screen->clueItems)
        if (!clue && FreePoint(candidate, x, y, true) && !screen->OnToolTip(x, y))
            clue = candidate;
    ASSERT_NE(clue, nullptr);
    const std::string clueId = clue->GetITEMID();
    ASSERT_TRUE(ClickMember(clue, true));
    Run(1500);
    EXPECT_NE(screen->MyLookupItemForId(clueId), nullptr) << "an item no balloon points at waits";

    // The jewel itself, where the balloon points: "Click it to take it".
    // The balloon's tail ends above the jewel's middle, which stays the
    // jewel's to click.
    const int cx = jewel->GetX() + jewel->GetW() / 2;
    const int cy = jewel->GetY() + jewel->GetH() / 2;
    EXPECT_FALSE(screen->OnToolTip(cx, cy)) << "the balloon leaves the jewel's middle free";
    const int jewels = _script->counters.numJewels;
    ASSERT_TRUE(ClickMember(jewel, true));
    EXPECT_TRUE(
        RunUntil([&] { return !screen->MyLookupItemForId(id) && screen->rewardsInFlight.empty(); }, 8000))
        << "the jewel the balloon points at is taken";
    EXPECT_EQ(_script->counters.numJewels, jewels + 1);
    EXPECT_TRUE(screen->NoToolTipsActive()) << "taking it closes its balloon";
}

// The marketing logo of a search, seen in resources of the test's own: the
// camp is the location "bc" there (its files and pictures under that name,
// the map's and the story's entries renamed), and cfg/contest.cfg is the
// test's. The demo has neither the location nor a contest switched on.
class MarketingLogo : public ByHand {
protected:
    void SetUp() override
    {
        ByHand::SetUp();
        const std::string folder = "cfg/animations/Search/";
        _resources.Link(folder + kLogoLocation, folder + kCamp);
        _resources.Link(std::string("images/Search/") + kLogoLocation, std::string("images/Search/") + kCamp);
        Rename("cfg/storyline.cfg", "SearchLocation0=BaseCamp,");
        Rename("cfg/map.cfg", "Loc0_Id=BaseCamp");
        Rename("cfg/searchscreen.cfg", "\nBaseCamp=");
        Contest(true);
        RunIn(_resources.Path());
    }
    static constexpr const char* kLogoLocation = CSearchScreen::kMarketingLocation;
    // The camp's name in every line that begins so, in the file.
    void Rename(const std::string& file, const std::string& begin)
    {
        std::string text = testsupport::ReadFile(_resources.File(file));
        std::string to = begin;
        to.replace(to.find(kCamp), std::string(kCamp).size(), kLogoLocation);
        ASSERT_NE(text.find(begin), std::string::npos) << file;
        for (size_t at = text.find(begin); at != std::string::npos; at = text.find(begin, at + to.size()))
            text.replace(at, begin.size(), to);
        _resources.Write(file, text);
    }
    void Contest(bool enabled)
    {
        _resources.Write("cfg/contest.cfg",
                         std::string("[contest]\nenabled=") + (enabled ? "1" : "0") + "\n");
    }
    CastMemberImage* Logo() { return Search() ? Search()->marketingLogo : nullptr; }
    bool LogoShown() { return Logo() && Logo()->IsVisible(); }
    // To the map with the panel's button and into the camp again.
    void VisitAgain()
    {
        ASSERT_TRUE(ClickMember(Panel()->mapButton));
        ASSERT_TRUE(RunUntil([&] { return _script->CurrentScreen == TheScript::kMapScreen; }, 10000));
        Settle();
        OpenLocation(kLogoLocation);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(WaitForPlay());
    }

    testsupport::TemporaryResources _resources;
};

TEST_F(MarketingLogo, ShowsAtBcToAPlayerNotEnteredWhileTheContestIsOnAndItsClickHandsTheGameOver)
{
    EnterMap();
    ASSERT_FALSE(HasFatalFailure());
    OpenLocation(kLogoLocation);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(WaitForPlay());
    ASSERT_EQ(Search()->locationName, kLogoLocation);
    ASSERT_TRUE(LogoShown()) << "at bc, not entered, the contest on";
    EXPECT_EQ(Logo()->GetX(), CSearchScreen::kMarketingLogoX);
    EXPECT_EQ(Logo()->GetY(), CSearchScreen::kMarketingLogoY);
    EXPECT_EQ(Logo()->GetAlpha(), CSearchScreen::kMarketingLogoAlpha);
    Snapshot("marketing_logo");

    CCommonGameTimer* clock = _script->leftPanel->gameTimer;
    ASSERT_FALSE(clock->stopped);
    ASSERT_FALSE(_script->contestActive);
    ASSERT_TRUE(ClickMember(Logo(), true));
    EXPECT_TRUE(_script->contestActive) << "the contest takes the game over";
    EXPECT_TRUE(clock->stopped) << "the clock is paused";
    EXPECT_FALSE(LogoShown());
    EXPECT_TRUE(ClockStandsFor3s());
    const int allowance = Search()->wrongClickAllowance;
    ASSERT_TRUE(ClickScenery());
    EXPECT_EQ(Search()->wrongClickAllowance, allowance) << "in contest mode the scenery takes nothing";

    // Each visit asks again.
    Contest(false);
    VisitAgain();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_FALSE(LogoShown()) << "the contest is off";
    Contest(true);
    ASSERT_TRUE(SweepsRecord::MarkContestEntered(kPlayer));
    VisitAgain();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_FALSE(LogoShown()) << "the player has entered";
}

TEST_F(MarketingLogo, NeverShowsAnywhereButBc)
{
    EnterMap();
    ASSERT_FALSE(HasFatalFailure());
    OpenLocation("Market");
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(WaitForPlay());
    EXPECT_FALSE(LogoShown());
    Wait(2000);
    EXPECT_FALSE(LogoShown()) << "nor after the search has started";
}

// Hollow finds take a click where a player aims: inside the ring, between
// the abacus's rows, both asked for by the market's second search. Each
// point lies where the picture shows the scene through it; it is the find's
// to click, and the click takes the find without counting as a wrong one.
TEST_F(ByHand, AClickInsideAHollowFindTakesItAndIsNoWrongClick)
{
    // The play-through's player at the third level's map.
    EnterFromKept("8", "Market");
    ASSERT_FALSE(HasFatalFailure());
    CSearchScreen* screen = Search();
    const struct {
        const char* id;
        int dx, dy; // the point in the find's picture
    } finds[] = {{"ring", 13, 15}, {"abacus", 22, 19}};
    for (const auto& find : finds) {
        SCOPED_TRACE(find.id);
        CSearchScreenItem* item = screen->MyLookupItemForId(find.id);
        ASSERT_NE(item, nullptr);
        ASSERT_TRUE(item->HasClue());
        int x = item->GetX() + find.dx;
        int y = item->GetY() + find.dy;
        EXPECT_EQ(FrontAt(screen->GetScreenCast(), x, y), item) << "the hole is the find's";
        ToWindow(item, x, y);
        Click(x, y);
        EXPECT_TRUE(RunUntil([&] { return !screen->MyLookupItemForId(find.id); }, 5000))
            << "the find is taken";
        EXPECT_EQ(screen->wrongClickAllowance, CSearchScreen::kWrongClickAllowance) << "no wrong click";
        ASSERT_TRUE(RunUntil([&] { return screen->GetState() == CSearchScreen::kStatePlaying; }));
    }
}

// The temple's backdrop carves a sun over its door, where the light catches
// it now and then: nothing there looks like a jewel to be found (the
// temple's own jewel is violet, the oasis's teal), at any moment of the
// gleam. Level 2's temple, reached from the storyline's user folder after
// its board was solved.
TEST_F(ByHand, TheStoneOverTheTemplesDoorNeverLooksLikeAJewel)
{
    EnterFromKept("6", "Temple");
    ASSERT_FALSE(HasFatalFailure());
    // A pixel a player takes for a cut jewel: a strong colour that is not
    // one of the stone's, the torches' or the daylight's warm ones.
    const auto jewelLike = [](Uint8 r, Uint8 g, Uint8 b) {
        const int hi = std::max({r, g, b});
        const int lo = std::min({r, g, b});
        if (hi - lo < 60)
            return false;
        return !(r == hi && b == lo); // red through yellow: warm
    };
    int jewelPixels = 0;
    int frames = 0;
    // The gleam's cycle: a pass of its six frames, then a rest of 2.2 s.
    for (int t = 0; t < 4000; t += 10, ++frames) {
        Frame();
        SDL_Surface* window = SDL_GetVideoSurface();
        ASSERT_NE(window, nullptr);
        ASSERT_EQ(window->format->BytesPerPixel, 4);
        SDL_LockSurface(window);
        for (int y = 90; y < 140; ++y)
            for (int x = 466; x < 516; ++x) {
                const Uint32 pixel = static_cast<const Uint32*>(window->pixels)[y * (window->pitch / 4) + x];
                Uint8 r, g, b;
                SDL_GetRGB(pixel, window->format, &r, &g, &b);
                jewelPixels += jewelLike(r, g, b) ? 1 : 0;
            }
        SDL_UnlockSurface(window);
    }
    EXPECT_EQ(jewelPixels, 0) << "over the door, in " << frames << " frames";
    Snapshot("temple_door");
}

// The way back to the main menu takes as long however long the player kept
// the pause menu and its question open: the screen goes dark and the menu
// fades in within a few seconds of the Yes.
TEST_F(ByHand, TheMainMenuFollowsYesWithoutWaitingOutThePause)
{
    EnterCamp();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(ClickMember(Panel()->menuButton));
    Wait(10000);
    CastMemberDialog* pause = OpenDialog();
    ASSERT_NE(pause, nullptr) << "the pause menu";
    ASSERT_TRUE(PressDialogButton(pause, TheScript::kPauseMainMenu));
    Wait(5000);
    CastMemberDialog* question = OpenDialog();
    ASSERT_NE(question, nullptr) << "the main-menu question";
    ASSERT_TRUE(PressDialogButton(question, 1));
    const Uint32 yes = Ticks();
    ASSERT_TRUE(RunUntil([&] { return _script->GetState() == AppScript::SHELL_MENU_NEWS; }, 30000));
    EXPECT_LT(Ticks() - yes, 3000u) << "the menu is back within its fades";
}

} // namespace
