// A search played on the shipped camp: loading and the hand-over to play,
// clicks on items and what they broadcast, collections and their rewards,
// the clue list, wrong clicks, the saved finds and the endings.

#include "game/screens/search/SearchTestSupport.h"

#include <algorithm>

#include "dialogs/EndMatchDialog.h"
#include "hud/CCommonGameTimer.h"
#include "hud/CLeftPanel.h"
#include "screens/search/CPenalizer.h"
#include "screens/search/CSearchCastMemberBase.h"
#include "screens/search/CSearchConfigFile.h"
#include "screens/search/CSearchScreenLoadThread.h"
#include "screens/search/CSearchScreenProp.h"
#include "scene/FrameWake.h"
#include "sprites/CastMemberButton.h"
#include "sprites/CastMemberTextImage.h"
#include "state/CGameDonations.h"
#include "state/CGameTime.h"

using namespace searchtest;

namespace {

// Drives the shipped camp from loading to its ending, on simulated frames. A test usually gets its
// screen from Camp(), clicks items directly and runs frames until the item has left the screen's
// lookup; it then reads counters, recorded sounds or broadcast messages. Tests about loading or
// entry call Begin, Build and Enter themselves, in that order, because they look at the screen
// before play has started.
class Play : public SearchFixture {
protected:
    // The camp, entered and played up to its play state.
    RecordingScreen* Camp(int set, const std::string& settings = "fullscreen=0\n")
    {
        // The settings text goes to Begin before the screen is built. The play check is an EXPECT
        // because a gtest ASSERT cannot stand in a function that returns a value, so the screen is
        // handed back even when that check fails.
        Begin(settings);
        RecordingScreen* screen = Build("BaseCamp", set);
        Enter(screen);
        EXPECT_TRUE(RunUntilPlaying(screen));
        return screen;
    }
    CSearchScreenItem* Item(CSearchScreen* screen, const std::string& id)
    {
        // The id must belong to the set that was built: an unknown one is recorded as a failure
        // under its name, and the null is still returned to the caller.
        CSearchScreenItem* item = screen->LookupItemForId(id);
        EXPECT_NE(item, nullptr) << id;
        return item;
    }
    // A click on the item, as the scene reports it.
    void Click(CSearchScreenItem* item) { item->Clicked(nullptr, 1); }
    // Frames until the screen has collected the item (its script done).
    bool RunUntilCollected(CSearchScreen* screen, const std::string& id, Uint32 maxMs = 5000)
    {
        // The lookup is asked before each 10 ms step, so an item that is already gone costs no
        // frames. The default limit allows 500 steps; scripts that play longer need a larger
        // maxMs.
        for (Uint32 t = 0; t < maxMs; t += 10) {
            if (!screen->MyLookupItemForId(id))
                return true;
            Run(10);
        }
        return false;
    }
    std::string LineText(CSearchScreen* screen, size_t index)
    {
        // A line is a pair of clue name and text sprite, and at() throws on an index past the list
        // instead of reading beyond it.
        return screen->clueLines.at(index).second->GetText();
    }
};

TEST_F(Play, TheCampLoadsItsPropsOnWorkersAndPlayStartsAHundredMsAfterTheLast)
{
    Begin();
    RecordingScreen* screen = Build("BaseCamp", 1);
    EXPECT_EQ(screen->GetCluesCount(), 8);
    EXPECT_EQ(screen->jewels.size(), 2u);
    EXPECT_EQ(screen->coins.size(), 2u);
    EXPECT_EQ(screen->animations.size(), 1u) << "the chest";
    EXPECT_GE(screen->props.size(), 7u);
    Enter(screen);
    EXPECT_EQ(screen->propsLoading.size(), screen->props.size()) << "every prop's loader starts at once";
    // Ten milliseconds are well short of the hundred that must pass after the last prop, so the
    // screen has to be loading still, however quick the workers were.
    Run(10);
    EXPECT_EQ(screen->GetState(), CSearchScreen::kStateLoading);
    ASSERT_TRUE(RunUntilPlaying(screen));
    for (CSearchScreenProp* prop : screen->props) {
        EXPECT_TRUE(prop->IsLoaded()) << prop->GetElementName();
        EXPECT_FALSE(prop->IsLoading());
    }
    // The backdrop is opaque; the props keep their alpha.
    CSearchScreenProp* back = screen->props[0];
    EXPECT_EQ(back->GetElementName(), "element_0");
    EXPECT_EQ(back->GetW(), 800);

    // A second activation without deactivation starts no loader.
    screen->ActivateScreen(true);
    // Both ways in are tried, activation and a direct LoadProps. With every picture loaded,
    // neither may put a prop back on the loading list.
    screen->LoadProps();
    EXPECT_TRUE(screen->propsLoading.empty());

    // Leaving drops the pictures; coming back loads them again.
    screen->ActivateScreen(false);
    for (CSearchScreenProp* prop : screen->props)
        EXPECT_FALSE(prop->IsLoaded());
    Enter(screen);
    ASSERT_TRUE(RunUntilPlaying(screen));
    for (CSearchScreenProp* prop : screen->props)
        EXPECT_TRUE(prop->IsLoaded());
    // SDL returns null when no video mode is set, and then no picture is written. The result of
    // saving is ignored, so the picture never decides the test.
    if (SDL_Surface* video = SDL_GetVideoSurface())
        SDL_SaveBMP(video, (testsupport::OutputDir() + "/search_camp.bmp").c_str());
}

TEST_F(Play, APictureIsOnShowAndCountedInTheDrainThatTakesIt)
{
    // No frame runs here: only the drains, as the frames call them.
    Begin();
    RecordingScreen* screen = Build("BaseCamp", 1);
    Enter(screen);
    // Set at the first prop found in a mixed state. It ends the outer loop, so a broken hand-over
    // is reported for one drain and not again for each later one.
    bool halfway = false;
    // The wait is bounded at 2000 rounds of at most 50 ms, about 100 seconds, so a loader that
    // never delivers fails the check after the loop and does not hang the run.
    for (int waits = 0; !screen->propsLoading.empty() && waits < 2000 && !halfway; ++waits) {
        // Until a worker hands a picture over (or 50 ms at most).
        FrameWake::Sleep(0, 50);
        screen->DrainPropQueue();
        for (CSearchScreenProp* prop : screen->props) {
            // Loaded and counted must be opposites. Both true would be a picture on show whose
            // prop still holds up play; both false would be a prop struck off the list with
            // nothing to show.
            const bool counted = std::find(screen->propsLoading.begin(), screen->propsLoading.end(), prop) !=
                                 screen->propsLoading.end();
            // Loaded and no longer counted, or still on its way: never a
            // picture that waits for later frames.
            halfway = halfway || prop->IsLoaded() == counted;
            EXPECT_NE(prop->IsLoaded(), counted) << prop->GetElementName();
        }
    }
    EXPECT_TRUE(screen->propsLoading.empty());
    for (CSearchScreenProp* prop : screen->props)
        EXPECT_FALSE(prop->IsLoading()) << prop->GetElementName() << ": its worker is joined";
}

TEST(PropQueue, AQueuedPictureWakesTheFrameLoopFromItsPacingSleep)
{
    // The frame after a worker's hand-over takes the picture; the loop does
    // not sleep out the rest of its frame first.
    FrameWake::Clear();
    PropImageQueue queue;
    // The entry carries no prop and no picture, since only its arrival matters; it still counts as
    // one when the queue is taken.
    queue.Push(nullptr, nullptr);
    // The push came before the sleep on the same thread, so the wake has to be remembered until
    // someone sleeps. The limit of 20 seconds keeps a timeout from looking like a prompt wake.
    EXPECT_TRUE(FrameWake::Sleep(0, 20000));
    EXPECT_EQ(queue.TakeAll().size(), 1u);
}

TEST_F(Play, LeavingOrDeletingWhileLoadingWritesNothingLate)
{
    Begin();
    RecordingScreen* screen = Build("BaseCamp", 1);
    Enter(screen);
    // No frame is run between entering and leaving, so the loaders are caught at work. The second
    // entry then has to reach play in spite of the interrupted loads.
    screen->ActivateScreen(false);
    for (CSearchScreenProp* prop : screen->props)
        EXPECT_FALSE(prop->IsLoaded()) << "an unloaded prop is left to its loader";
    Enter(screen);
    EXPECT_TRUE(RunUntilPlaying(screen));

    RecordingScreen* doomed = Build("BaseCamp", 2);
    Enter(doomed);
    // The screen comes off the fixture's list first, because it is deleted by hand below and must
    // not be reached through that list again. The calls that follow keep the order of
    // DestroyScreens.
    _screens.erase(std::find(_screens.begin(), _screens.end(), doomed));
    doomed->ActivateScreen(false);
    doomed->DeleteObjects();
    doomed->PrepareForDestroy();
    delete doomed;
    // These frames run after the deletion, so that anything a worker still had to deliver would
    // show up here.
    Run(50);
}

TEST_F(Play, ACountedClickBroadcastsThreeMessagesAndASecondClickNothing)
{
    RecordingScreen* screen = Camp(1);
    // The log joins the screen's cast before the click, so it holds what the click broadcasts, in
    // order.
    MessageLog* log = new MessageLog(screen->GetScreenCast());
    CSearchScreenItem* compass = Item(screen, "compass");
    Click(compass);
    // Comparing the whole list checks the order and also that nothing else was sent.
    EXPECT_EQ(log->messages, (std::vector<std::string>{"event:clue_1_clicked", "event:compass_click_1",
                                                       "event:compass_clicked"}));
    EXPECT_FALSE(compass->IsFindable());
    log->messages.clear();
    Click(compass);
    EXPECT_TRUE(log->messages.empty());
    ASSERT_TRUE(RunUntilCollected(screen, "compass"));
    // The counter stays at 1, so the second click did not start another collection.
    EXPECT_EQ(screen->collectionCounter, 1);
}

TEST_F(Play, AScriptedItemWaitsUntilItsScriptSaysItIsReady)
{
    RecordingScreen* screen = Camp(1);
    CSearchScreenItem* lantern = Item(screen, "lantern");
    Click(lantern);
    // A tenth of a second after the click the item must still be on the screen and outside the
    // collection, because its script has not yet reported it ready.
    Run(100);
    EXPECT_FALSE(lantern->InCollection()) << "the lantern lights up first";
    EXPECT_EQ(screen->MyLookupItemForId("lantern"), lantern);
    ASSERT_TRUE(RunUntilCollected(screen, "lantern"));
    EXPECT_EQ(screen->Count("AU_ITEM_FOUND"), 1);
}

TEST_F(Play, TheBrassKeyOpensTheChest)
{
    RecordingScreen* screen = Camp(1);
    ASSERT_EQ(screen->animations.size(), 1u);
    CastMemberImage* chest = reinterpret_cast<CastMemberImage*>(screen->animations[0]);
    EXPECT_EQ(chest->GetFrame(), 0);
    Click(Item(screen, "key"));
    // The test never touches the chest: clicking the key alone has to move it from frame 0 to
    // frame 2 within this time.
    Run(800);
    EXPECT_EQ(chest->GetFrame(), 2);
}

TEST_F(Play, AFindCreditsFiveHundredAndRollsItIntoTheScore)
{
    RecordingScreen* screen = Camp(1);
    MessageLog* log = new MessageLog(screen->GetScreenCast());
    const int score = _script->counters.score;
    Click(Item(screen, "scroll"));
    ASSERT_TRUE(RunUntilCollected(screen, "scroll"));
    // The compass, clicked first in its own test, is also announced as clue 1, so the number does
    // not belong to a particular item.
    EXPECT_NE(std::find(log->messages.begin(), log->messages.end(), "event:clue_1_removed"),
              log->messages.end());
    EXPECT_NE(std::find(log->messages.begin(), log->messages.end(), "event:scroll_removed"),
              log->messages.end());
    EXPECT_EQ(_script->counters.levelSuccessfulClicks, 1);
    // The credit is not added in one go. By the slices in the rules test, 500 rolls in as three
    // times 143, four times 13 and a last 19, so the score is compared only after a second of
    // frames.
    Run(1000);
    EXPECT_EQ(_script->counters.score, score + 500);
    EXPECT_EQ(_script->counters.pendingScore, 0);
    EXPECT_EQ(screen->GetCluesCount(), 7);
    EXPECT_EQ(screen->GetState(), CSearchScreen::kStatePlaying);
}

TEST_F(Play, JewelsAndCoinsFlyToThePanelAndCoinsTakeTheSlotsInTurn)
{
    RecordingScreen* screen = Camp(1);
    // A known starting slot makes the two coins below land on 1 and 2.
    _script->counters.coinSlot = 0;
    const int jewels = _script->counters.numJewels;
    Click(Item(screen, "gem_green"));
    // Long enough for the reward to take off and too short for it to arrive, which is the window
    // the button press needs.
    Run(20);
    ASSERT_EQ(screen->rewardsInFlight.size(), 1u);
    screen->ButtonClicked(104, 1);
    EXPECT_EQ(screen->Count("AU_MISMATCH"), 1) << "buttons only refuse while a reward flies";
    ASSERT_TRUE(RunUntilCollected(screen, "gem_green"));
    Run(1500);
    EXPECT_TRUE(screen->rewardsInFlight.empty());
    EXPECT_EQ(_script->counters.numJewels, jewels + 1);
    EXPECT_EQ(screen->Count("AU_ZOVOR_FOUND"), 1);

    std::vector<int> slots;
    for (const char* coin : {"coin_a", "coin_b"}) {
        Click(Item(screen, coin));
        Run(20);
        // The slot is read 20 ms after the click, with the coin still on its way, so it has to be
        // taken at the start of the flight and not on arrival.
        slots.push_back(_script->counters.coinSlot);
        ASSERT_TRUE(RunUntilCollected(screen, coin));
        Run(1500);
    }
    EXPECT_EQ(slots, (std::vector<int>{1, 2}));
    EXPECT_EQ(_script->counters.numCoins, 2);
}

TEST_F(Play, CoinsAndJewelsCountThroughThePanelAndTheThirdCoinLightsAFreeHintSlot)
{
    RecordingScreen* screen = Camp(1);
    // The panel's coin places and hint slots, as the search shows them.
    _script->CreateMissingPanelElements(true);
    CLeftPanel* panel = _script->GetLeftPanel();
    ASSERT_NE(panel->panelCoins[0], nullptr);
    ASSERT_NE(panel->hintSlots[0], nullptr);
    _script->counters.intuitionLevel = 2;
    _script->RefreshHintCoins(0);
    // The panel starts with one coin, so the two in the camp become the second and the third. The
    // counters are set directly, hence the refresh that brings the panel into line with them.
    _script->counters.numCoins = 1;
    _script->counters.coinSlot = 1;
    _script->RefreshCoins();
    ASSERT_FALSE(panel->hintSlots[0]->GetEnabled());

    Click(Item(screen, "coin_a"));
    ASSERT_TRUE(RunUntilCollected(screen, "coin_a"));
    Run(1500);
    EXPECT_EQ(_script->counters.numCoins, 2);
    EXPECT_TRUE(panel->panelCoins[1]->IsVisible()) << "the second coin place fills while the search runs";
    EXPECT_FALSE(panel->panelCoins[2]->IsVisible());

    Click(Item(screen, "coin_b"));
    ASSERT_TRUE(RunUntilCollected(screen, "coin_b"));
    Run(1500);
    // The third coin empties the row: 1 + 2 = 3 coins become one special, and the coin count
    // returns to 0.
    EXPECT_EQ(_script->counters.numCoins, 0);
    EXPECT_EQ(_script->counters.numSpecials, 1);
    EXPECT_TRUE(panel->hintSlots[0]->GetEnabled()) << "the new hint's slot lights at once";
    EXPECT_FALSE(panel->hintSlots[1]->GetEnabled());

    // A jewel counts once, through the panel.
    const int jewels = _script->counters.numJewels;
    // The overall and the level count are both compared, so a jewel added once by the screen and
    // again by the panel would show as +2.
    const int levelJewels = _script->counters.levelNumJewels;
    Click(Item(screen, "gem_green"));
    ASSERT_TRUE(RunUntilCollected(screen, "gem_green"));
    Run(1500);
    EXPECT_EQ(_script->counters.numJewels, jewels + 1);
    EXPECT_EQ(_script->counters.levelNumJewels, levelJewels + 1);
}

TEST_F(Play, SharedCluesCountDownOnOneLineThatThenGoesAndTheLinesBelowSlideUp)
{
    RecordingScreen* screen = Camp(2);
    EXPECT_EQ(screen->GetCluesCount(), 10);
    // Three keys share one line, so ten clues need only 10 - 2 = 8 lines.
    ASSERT_EQ(screen->clueLines.size(), 8u);
    EXPECT_EQ(screen->clueLines[0].first, "Key");
    EXPECT_EQ(LineText(screen, 0), "Key (x3)");
    const int below = screen->clueLines[1].second->GetY();
    const int spacing = screen->GetSettings()->lineSpacing;

    Click(Item(screen, "key"));
    Run(20);
    // The text changes within 20 ms of the click, well before the key counts as collected. With
    // one key left the suffix disappears altogether and does not read (x1).
    EXPECT_EQ(LineText(screen, 0), "Key (x2)");
    ASSERT_TRUE(RunUntilCollected(screen, "key"));
    Run(600);
    Click(Item(screen, "key_iron"));
    Run(20);
    EXPECT_EQ(LineText(screen, 0), "Key");
    ASSERT_TRUE(RunUntilCollected(screen, "key_iron"));
    Run(600);
    Click(Item(screen, "key_bone"));
    Run(20);
    EXPECT_EQ(screen->clueLines.size(), 7u) << "the completed line goes";
    // The slide begins after a delay, moveUpInitialDelay in the settings, so the height is read
    // only when there has been ample time for delay and movement.
    Run(2500);
    EXPECT_EQ(screen->clueLines[0].second->GetY(), below - spacing);
}

TEST_F(Play, TwoQuickCompletionsMoveALineTwoSpacings)
{
    RecordingScreen* screen = Camp(1);
    ASSERT_GE(screen->clueLines.size(), 3u);
    const std::string first = screen->clueLines[0].first;
    const std::string second = screen->clueLines[1].first;
    // The sprite is held by pointer because its index changes as the lines above it are removed.
    CMClueText* third = screen->clueLines[2].second;
    const int y = third->GetY();
    // The loop walks a copy, since collecting takes items out of clueItems and would invalidate an
    // iterator over the live list.
    for (CSearchScreenItem* item : std::vector<CSearchScreenItem*>(screen->clueItems)) {
        // Matching by clue name catches every item that shares one of the two lines, so both lines
        // are completed.
        if (item->GetClueName() == first || item->GetClueName() == second) {
            // Play is forced so that the click is accepted even if the previous collection has not
            // handed control back yet.
            screen->ChangeState(CSearchScreen::kStatePlaying);
            Run(10);
            Click(item);
            Run(1100);
        }
    }
    Run(2500);
    // The second move must add to the first: a target worked out from the line's position in
    // mid-slide would miss this height.
    EXPECT_EQ(third->GetY(), y - 2 * screen->GetSettings()->lineSpacing);
}

TEST_F(Play, EveryThirdWrongClickCostsThirtySecondsUntilAFind)
{
    RecordingScreen* screen = Camp(1);
    // The backdrop is no item, so a click on it is a wrong click.
    CSearchScreenProp* back = screen->props[0];
    _script->gameState->timePool->SetBaseTime(600000);
    // The clock counts no time of its own (it is not stopped, so it takes
    // the penalties): only they move it.
    CCommonGameTimer* clock = GiveClock(false);
    clock->running = false;
    const int before = clock->GetTimeRemained();
    // The third and the sixth click each cost 30 seconds, together the 60000 ms checked below. The
    // pause of 2100 ms keeps the clicks far enough apart for each to sound; quick ones fall
    // silent, as the next test shows.
    for (int i = 0; i < 6; ++i) {
        back->Clicked(nullptr, 1);
        Run(2100);
    }
    EXPECT_EQ(screen->Count("AU_TIME_LOST"), 2);
    EXPECT_EQ(screen->penalties, (std::vector<int>{30, 30}));
    EXPECT_EQ(clock->GetTimeRemained(), before - 60000) << "the clock takes them";
    EXPECT_EQ(_script->gameState->timePool->GetBaseTime(), 600000) << "the level's time stays what it was";
    EXPECT_EQ(screen->Count("AU_WRONG_ITEM"), 6)
        << "screen state " << screen->GetState() << ", penalizer active "
        << (screen->penalizer && screen->penalizer->IsActive()) << ", losses " << screen->Count("AU_LOSE");

    // The sixth click used up the allowance, so these two leave the count one short of a penalty.
    // The click during the collection is refused and the find resets the count; otherwise the last
    // click would be the third and cost time.
    back->Clicked(nullptr, 1);
    back->Clicked(nullptr, 1);
    Click(Item(screen, "hat"));
    back->Clicked(nullptr, 1);
    EXPECT_EQ(screen->Count("AU_MISMATCH"), 1) << "during a collection a wrong click is only refused";
    ASSERT_TRUE(RunUntilCollected(screen, "hat"));
    Run(600);
    back->Clicked(nullptr, 1);
    EXPECT_EQ(screen->Count("AU_TIME_LOST"), 2) << "a find gives the allowance back";
}

TEST_F(Play, SevenQuickWrongClicksSoundSixTimes)
{
    RecordingScreen* screen = Camp(1);
    for (int i = 0; i < 7; ++i) {
        screen->props[0]->Clicked(nullptr, 1);
        Run(100);
    }
    EXPECT_EQ(screen->Count("AU_WRONG_ITEM"), 6);
    // After the pause a click sounds again, which takes the count from 6 to 7.
    Run(2100);
    screen->props[0]->Clicked(nullptr, 1);
    EXPECT_EQ(screen->Count("AU_WRONG_ITEM"), 7);
}

TEST_F(Play, PropsTakePressesOnlyOnOpaquePixelsInsideThePlayArea)
{
    RecordingScreen* screen = Camp(1);
    CSearchScreenProp* back = screen->props[0];
    // The cases sit on both sides of each edge: x is taken from 155 to 788 and y from 8 to 588,
    // ends included. The backdrop is opaque, so only the play area decides here.
    struct Case {
        int x, y;
        bool taken;
    } cases[] = {{155, 300, true},  {788, 300, true},  {400, 8, true},  {400, 588, true},
                 {154, 300, false}, {789, 300, false}, {400, 7, false}, {400, 589, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(back->MouseDown(c.x, c.y, 1), c.taken) << c.x << "," << c.y;
        // Each press is released before the next case, so none of them meets a button still held
        // down.
        back->MouseUp(c.x, c.y, 1);
    }
    // A prop with alpha refuses its transparent corner.
    CSearchScreenProp* table = nullptr;
    for (CSearchScreenProp* prop : screen->props)
        if (prop->id == "table")
            table = prop;
    ASSERT_NE(table, nullptr);
    // The point lies just inside the lower left corner of the prop's rectangle, so the refusal
    // comes from the transparent pixel and not from missing the prop.
    EXPECT_FALSE(table->MouseDown(table->GetX() + 1, table->GetY() + table->GetH() - 2, 1));
    EXPECT_TRUE(table->MouseDown(table->GetX() + table->GetW() / 2, table->GetY() + table->GetH() / 3, 1));
}

TEST_F(Play, FindsSurviveLeavingAndComingBack)
{
    RecordingScreen* screen = Camp(1);
    Click(Item(screen, "compass"));
    ASSERT_TRUE(RunUntilCollected(screen, "compass"));
    Run(600);
    // Leaving the screen comes before the look at the saved record, which is found by location
    // name and set number together.
    screen->ActivateScreen(false);
    SearchScreenData* record = _script->gameState->searchState->FindScreen("BaseCamp", 1);
    ASSERT_NE(record, nullptr);
    bool found = false;
    for (const SearchItemData& entry : record->items)
        found = found || (entry.name == "compass" && entry.found);
    EXPECT_TRUE(found);

    // The save file rebuilds the search: the found compass is not there again.
    RecordingScreen* resumed = Build("BaseCamp", 1, false);
    // The log has to be in place before Enter, because the message about the saved find is sent
    // while the screen is being entered.
    MessageLog* log = new MessageLog(resumed->GetScreenCast());
    Enter(resumed);
    EXPECT_EQ(resumed->MyLookupItemForId("compass"), nullptr);
    EXPECT_EQ(resumed->GetCluesCount(), 7);
    // A find restored from the record is announced with number 0, where the first fresh find of a
    // search gives 1.
    EXPECT_EQ(log->messages.front(), "event:clue_0_removed");
}

TEST_F(Play, TheLastClueWinsWithTheDialogThatFitsTheLevel)
{
    RecordingScreen* screen = Camp(1);
    for (CSearchScreenItem* item : std::vector<CSearchScreenItem*>(screen->clueItems)) {
        // As with the quick completions, play is forced and the list copied, so that each item can
        // be clicked in turn.
        screen->ChangeState(CSearchScreen::kStatePlaying);
        Run(10);
        const std::string id = item->GetITEMID(); // the item is deleted once collected
        Click(item);
        ASSERT_TRUE(RunUntilCollected(screen, id, 8000)) << id;
        Run(600);
    }
    EXPECT_EQ(screen->GetState(), CSearchScreen::kStateWon);
    EXPECT_FALSE(screen->searchRunning);
    EXPECT_EQ(screen->jewels.size(), 2u) << "jewels left do not hold the win back";
    ASSERT_GE(screen->Count("AU_WIN"), 1);
    ASSERT_NE(screen->resultDialog, nullptr);
    // The second sting stands for a completed level. Exactly one of the two may sound, and the
    // choice must agree with the game's own check of the level requirements.
    const bool levelDone = screen->Count("AU_WIN_STING_2") == 1;
    EXPECT_EQ(screen->Count("AU_WIN_STING_1") + screen->Count("AU_WIN_STING_2"), 1);
    EXPECT_EQ(levelDone, _script->gameState->CheckLevelRequirements());
}

TEST_F(Play, TimeRunningOutLosesUnlessTheDeveloperWalkRuns)
{
    // With 0 the lost search costs 50 donations, 120 down to 70. With 947 the same cue must not
    // play the losing sound.
    for (int hack : {0, 947}) {
        SCOPED_TRACE(hack);
        RecordingScreen* screen = Camp(1, "fullscreen=0\nvorn_hack=" + std::to_string(hack) + "\n");
        _script->gameState->donationsPool->SetBaseDonations(120);
        screen->Cue(nullptr, 2, 0);
        Run(50);
        if (hack == 947) {
            EXPECT_EQ(screen->Count("AU_LOSE"), 0);
        } else {
            EXPECT_EQ(screen->GetState(), CSearchScreen::kStateLost);
            EXPECT_EQ(screen->Count("AU_LOSE"), 1);
            EXPECT_EQ(screen->Count("AU_LOSE_STING"), 1);
            EXPECT_EQ(_script->gameState->donationsPool->GetBaseDonations(), 70);
            ASSERT_NE(screen->resultDialog, nullptr);
            EXPECT_EQ(screen->resultDialog->GetType(), EndMatchDialog::kLost);
        }
        // Gtest sets a fixture up only once per test, so the second value gets its fresh game by
        // hand. The SetUp after the last pass leaves something for gtest's own TearDown to take
        // down.
        TearDown();
        SetUp();
    }
}

TEST_F(Play, TheResultDialogGoesWithItsScreenAtOnceOrFirstWithItsScene)
{
    // The screen owns its result dialog: a screen deleted with the dialog up
    // deletes it at once, leaving nothing for a scene that may end first.
    RecordingScreen* screen = Camp(1);
    screen->Cue(nullptr, 2, 0);
    Run(50);
    EndMatchDialog* dialog = screen->resultDialog;
    ASSERT_NE(dialog, nullptr);
    // The scene is fetched while the dialog still exists. After the deletion the dialog's pointer
    // serves only as an address to search for and is never followed.
    Cast* scene = dialog->GetCast();
    ASSERT_NE(scene, nullptr);
    _screens.erase(std::find(_screens.begin(), _screens.end(), screen));
    screen->ActivateScreen(false);
    screen->DeleteObjects();
    screen->PrepareForDestroy();
    delete screen;
    EXPECT_FALSE(scene->Contains(dialog));
    EXPECT_FALSE(scene->RemovedMembersContains(dialog)) << "not left waiting for the scene's next cycle";
    EXPECT_EQ(scene->GetDialog(), nullptr);

    // A dialog its scene deletes first leaves no pointer behind.
    TearDown();
    SetUp();
    screen = Camp(1);
    screen->Cue(nullptr, 2, 0);
    Run(50);
    dialog = screen->resultDialog;
    ASSERT_NE(dialog, nullptr);
    dialog->GetCast()->SafeDelete(dialog);
    // The scene needs a cycle to carry out the deletion, and only then can the screen's pointer
    // have been cleared.
    Run(20);
    EXPECT_EQ(screen->resultDialog, nullptr);
}

TEST_F(Play, TheWindowTitleNamesTheSearchOnRequest)
{
    Begin("fullscreen=0\nshow_name_and_set=1\n");
    RecordingScreen* screen = Build("BaseCamp", 2);
    Enter(screen);
    Run(50);
    char* title = nullptr;
    char* icon = nullptr;
    // SDL lends out its own strings here, so they are not freed. The null check has to stop the
    // test, because a std::string cannot be built from null.
    SDL_WM_GetCaption(&title, &icon);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(std::string(title), "BaseCamp set 2");
}

} // namespace

namespace {

TEST_F(Play, TheHandOverEndsOnTheTenthNewTenthOfASecondAfterActivation)
{
    Begin();
    RecordingScreen* screen = Build("BaseCamp", 1);
    Enter(screen);
    ASSERT_TRUE(screen->splashActive);
    Uint32 elapsed = 0;
    while (screen->splashActive && elapsed < 3000) {
        Run(10);
        elapsed += 10;
    }
    // Activation can fall anywhere within a tenth of a second, so the first new tenth begins up to
    // 100 ms later and the tenth one 900 ms after that: more than 900 ms and at most 1000 in all.
    EXPECT_GT(elapsed, 900u);
    EXPECT_LE(elapsed, 1000u);
}

} // namespace
