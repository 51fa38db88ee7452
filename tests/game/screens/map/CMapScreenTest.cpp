// The map screen: the refresh from the level's location sets, the pages and
// tabs, the arrival (state 1), clicks, saving, the unlock animation after a
// solved puzzle and the idle scarab. Headless, on driven ticks.
#include "MapTestSupport.h"

#include "game/controller/PlayerHands.h"
#include "hud/CCommonGameTimer.h"
#include "hud/CLeftPanel.h"
#include "screens/board/CEarlyZovorBoardScreen.h"
#include "screens/journal/CJournalScreen.h"
#include "screens/scarab/AI_ScarabMS.h"
#include "sprites/CastMemberButton.h"
#include "sprites/CastMemberText.h"

using maptest::MapFixture;
using maptest::Record;

namespace {

int VisibleSand(CMapScreen* m)
{
    // Shown markers are counted, not finished places: there are only five sand images, so the
    // result cannot go above five.
    int n = 0;
    for (CastMemberImage* sand : m->sandImages)
        n += sand->IsVisible() ? 1 : 0;
    return n;
}

// ---- the refresh ----

TEST_F(MapFixture, RecordsNoButtonCanTakeLeaveTheListAtTheRefresh)
{
    CMapScreen* m = FixtureMap(maptest::TwoPageMap());
    // Three of the seven can be taken: Camp 1, B 3 and Well 1. Nowhere is on no button, B's sets
    // run from 1 to 3 so that 0 and 4 miss, and the second Camp 1 finds its set already open.
    SetRecords({Record("Camp", 1), Record("Nowhere", 1), Record("B", 0), Record("B", 3), Record("B", 4),
                Record("Camp", 1), Record("Well", 1, true, "Board1")});
    m->UpdateStateData();
    ASSERT_EQ(Records().size(), 3u);
    EXPECT_EQ(Records()[0].location, "Camp");
    EXPECT_EQ(Records()[1].location, "B");
    EXPECT_EQ(Records()[1].set, 3);
    EXPECT_EQ(Records()[2].location, "Well");
    // Set 3 of the record is index 2 on the button, and B is the second location in its list.
    EXPECT_TRUE(m->buttons[1]->GetLocationSetState(1, 2));
    EXPECT_TRUE(m->buttons[3]->waitingForBoard);
    EXPECT_FALSE(m->buttons[2]->GetEnabled());
}

TEST_F(MapFixture, AButtonWithOneFinishedBuiltSearchLocksWhole)
{
    CMapScreen* m = FixtureMap(maptest::TwoPageMap());
    // A and B lie on the same button, index 1, so what happens to B's search also decides about A.
    SetRecords({Record("A", 1), Record("B", 2), Record("Camp", 1)});
    m->UpdateStateData();
    // No search is in the cache yet. A set whose search is not built does not count as finished.
    EXPECT_TRUE(m->buttons[1]->IsAvailable());
    // The search of B's highest open set is built and has no clue left.
    FinishedSearch("B", 2);
    // The finished search takes effect only at a refresh, which looks it up in the cache.
    m->UpdateStateData();
    EXPECT_FALSE(m->buttons[1]->IsAvailable()) << "A's open set closes with it";
    EXPECT_FALSE(m->buttons[1]->GetEnabled());
    EXPECT_TRUE(m->buttons[0]->IsAvailable());
    // A finished search of another set than the highest open one counts not.
    CSearchScreen* other = FinishedSearch("Camp", 2);
    (void)other;
    // The camp's highest open set is 1, and the cached search belongs to set 2, so the button
    // stays open.
    m->UpdateStateData();
    EXPECT_TRUE(m->buttons[0]->IsAvailable());
}

TEST_F(MapFixture, MapDebuggingOpensEverySetAndNothingWaits)
{
    CMapScreen* m = FixtureMap(maptest::TwoPageMap());
    // The one record waits for a board and the other places have none, so both the open sets and
    // the missing wait below come from the flag.
    SetRecords({Record("Well", 1, true, "Board1")});
    script->mapDebugging = true;
    m->UpdateStateData();
    for (CMapLocationButton* b : m->buttons) {
        EXPECT_TRUE(b->GetEnabled());
        EXPECT_FALSE(b->waitingForBoard);
        for (size_t i = 0; i < b->locations.size(); ++i)
            for (int set = 0; set < b->GetLocationSetsCount(int(i)); ++set)
                EXPECT_TRUE(b->GetLocationSetState(int(i), set));
    }
    // This is asked while the flag is still up: opening all the sets for debugging must not make
    // the level count as met.
    EXPECT_FALSE(state->CheckLevelRequirements());
    // The flag belongs to the script, which the game's own map shares, so it goes down before the
    // test ends.
    script->mapDebugging = false;
}

TEST_F(MapFixture, FinishedRevealedPlacesWearSandAtMostFiveOnAPage)
{
    // One page with seven places, P0 to P6, of one set each. That is more places than there are
    // sand markers.
    std::string text = "[Map]\nfont=fonts/DejaVuSans-Bold.ttf\n[ClueList]\nCluesText1=a\nCluesText2=b\n"
                       "CluesRemainingText=c\n[Pages]\nCount=1\n[Page0]\nTabImg=map_tab_valley\n"
                       "MapImg=map_page_valley\nLocations=7\n";
    // The places stand 80 apart, from x 160 to 160 + 6 * 80 = 640.
    for (int l = 0; l < 7; ++l)
        text += "[Page0_Loc" + std::to_string(l) +
                "]\nImg=map_loc_market\nPos=" + std::to_string(160 + l * 80) + ",200\nLocCount=1\nLoc0_Id=P" +
                std::to_string(l) + "\nLoc0_Sets=1\n";
    CMapScreen* m = FixtureMap(text);
    // None of these places is a base camp, so they start unrevealed and would get no sand.
    for (CMapLocationButton* b : m->buttons)
        b->isRevealed = true;
    // Only P6 has an open set, so P0 to P5 count as finished.
    SetRecords({Record("P6", 1)});
    m->UpdateStateData();
    EXPECT_EQ(VisibleSand(m), 5) << "six finished places, five markers";
    CMapLocationButton* first = m->buttons[0];
    CastMemberImage* sand = m->sandImages[0];
    // The first marker goes to the first finished place, centred on its picture with each size
    // halved separately.
    EXPECT_EQ(sand->GetX(), first->GetX() + first->GetW() / 2 - sand->GetW() / 2);
    EXPECT_EQ(sand->GetY(), first->GetY() + first->GetH() / 2 - sand->GetH() / 2);
    EXPECT_TRUE(m->buttons[6]->questArrow->IsVisible()) << "the open place shows its quest arrow";
    EXPECT_FALSE(m->buttons[0]->questArrow->IsVisible());
    SetRecords({Record("P0", 1), Record("P1", 1), Record("P2", 1)});
    m->UpdateStateData();
    // P3 to P6 are finished now, so the refresh also has to hide a marker it showed before.
    EXPECT_EQ(VisibleSand(m), 4);
}

TEST_F(MapFixture, TabsShowOpenCurrentAndUnavailableAndTheMapReturnsToTheLastClickedPage)
{
    CMapScreen* m = FixtureMap(maptest::TwoPageMap());
    SetRecords({Record("Camp", 1)});
    m->UpdateStateData();
    // Tab frames: 0 is a page that can be opened, 1 the page in front, 2 a page without an open
    // place.
    EXPECT_EQ(m->tabImages[0]->GetFrame(), 1);
    EXPECT_EQ(m->tabImages[1]->GetFrame(), 2) << "no open place on page 1";
    EXPECT_TRUE(m->pageImages[0]->IsVisible());
    EXPECT_FALSE(m->pageImages[1]->IsVisible());
    // Brought forward, the page without an open place dims its tab (state 6 of the tab script).
    m->BringPageForward(0);
    EXPECT_EQ(m->tabImages[1]->GetFrame(), 2);
    EXPECT_EQ(m->tabImages[1]->GetNextState(), 6);
    EXPECT_EQ(m->tabImages[0]->GetFrame(), 1);

    // The ruin on page 1 has two sets, and one open set is enough to make its page available.
    SetRecords({Record("Camp", 1), Record("Ruin", 2)});
    m->UpdateStateData();
    EXPECT_EQ(m->tabImages[1]->GetFrame(), 0);
    // 501 is 500 plus page 1. Location buttons count from 600, so the id alone tells a tab from a
    // place.
    m->ButtonClicked(501, 1);
    EXPECT_EQ(m->tabImages[0]->GetFrame(), 0);
    EXPECT_EQ(m->tabImages[1]->GetFrame(), 1);
    EXPECT_TRUE(m->pageImages[1]->IsVisible());
    EXPECT_FALSE(m->buttons[0]->IsVisible()) << "buttons of other pages hide";
    EXPECT_EQ(Count("AU_DIALOG_SELECT"), 1);

    m->ButtonClicked(604, 1); // the ruin, page 1
    // The refresh returns to the page of the button clicked last, index 4, as long as that button
    // is still open.
    m->UpdateStateData();
    EXPECT_EQ(m->CurrentPage(), 1);
    EXPECT_TRUE(m->pageImages[1]->IsVisible());
    // Once its place closes, the map opens on the first open button's page.
    SetRecords({Record("Camp", 1)});
    m->UpdateStateData();
    // The ruin is closed, so the choice falls to the first open button, the camp at index 0, and
    // selectedButton follows it.
    EXPECT_EQ(m->CurrentPage(), 0);
    EXPECT_EQ(m->selectedButton, 0);
    // The unavailable tab ignores clicks.
    sounds.clear();
    m->ButtonClicked(501, 1);
    EXPECT_EQ(m->tabImages[1]->GetFrame(), 2);
    // The silence shows that the click was dropped before anything happened, not merely that the
    // page stayed.
    EXPECT_TRUE(sounds.empty());
}

// ---- arrival, clicks and saving ----

TEST_F(MapFixture, ArrivalRevealsTheStorySoFarAndMovesOnWhenNoClueIsLeft)
{
    // The market belongs to level 1 and the oasis to level 2, so with the level at 1 only the
    // market may be revealed. The entry with an empty name must do no harm.
    map->storylinePath = Storyline("[Main]\nLevelsCount=2\n[Level1]\nSearchLocations=2\n"
                                   "SearchLocation0=Market,1,Open,\nSearchLocation1=,1,Open,\n"
                                   "[Level2]\nSearchLocations=1\nSearchLocation0=Oasis,1,Open,\n");
    state->Level = 1;
    // SetUp arrives with LevelState 0 to keep the story still. The arrival moves the story on from
    // 1.
    state->LevelState = 1;
    SetRecords({Record("Market", 1), Record("Nowhere", 1)});
    // An empty search has no clue, so nothing is left to find and the arrival may move on.
    FinishedSearch("Market", 1);
    map->DoState(1);
    EXPECT_TRUE(map->buttons[size_t(map->FindLocationButtonIndex("Market"))]->isRevealed);
    EXPECT_FALSE(map->buttons[size_t(map->FindLocationButtonIndex("Oasis"))]->isRevealed) << "a later level";
    EXPECT_NE(state->LevelState, 1) << "the story moved on";
    // The market's record stays although its search is finished: the refresh closes its button but
    // drops only records that no button can take.
    ASSERT_EQ(Records().size(), 1u) << "after the refresh, which dropped the unknown location";
    EXPECT_EQ(Records()[0].location, "Market");
}

TEST_F(MapFixture, ArrivalWithCluesLeftStaysAndAResumeOpensTheWaitingBoard)
{
    state->LevelState = 1;
    SetRecords({Record("BaseCamp", 1), Record("Temple", 1, true, "Board1")});
    script->PreloadSearchLevel("BaseCamp", 1, state->restartFlag);
    // Without clues the story would move on, as in the test above, and the checks below would say
    // nothing about staying.
    ASSERT_GT(state->GetCluesCount(), 0);
    // The temple waits already, but without resumePending the arrival does not open its board.
    map->DoState(1);
    EXPECT_EQ(state->LevelState, 1);
    EXPECT_EQ(script->CurrentScreen, TheScript::kMapScreen);
    script->toolTips.done[0] = true;
    script->toolTips.completed[0] = false;
    // The flag works once: the arrival that opens the board also clears it, so later arrivals stay
    // on the map.
    map->resumePending = true;
    map->DoState(1);
    EXPECT_FALSE(map->resumePending);
    EXPECT_FALSE(script->toolTips.done[0]) << "a tip shown but not completed is offered again";
    ASSERT_EQ(script->CurrentScreen, TheScript::kZovorBoardScreen);
    ASSERT_NE(script->zovorBoardScreen, nullptr);
    EXPECT_EQ(script->zovorBoardScreen->gridName, "Board1");
    EXPECT_EQ(script->zovorBoardScreen->locationIndex, map->FindLocationButtonIndex("Temple"));
}

TEST_F(MapFixture, AWaitingButtonOpensItsBoardNeverASearch)
{
    // The temple waits for its board and the base camp does not, so the same kind of click must
    // lead to two different places.
    SetRecords({Record("Temple", 1, true, "Board1"), Record("BaseCamp", 2)});
    map->UpdateStateData();
    const int temple = map->FindLocationButtonIndex("Temple");
    map->ButtonClicked(600 + temple, 1);
    EXPECT_EQ(script->CurrentScreen, TheScript::kZovorBoardScreen);
    EXPECT_EQ(script->zovorBoardScreen->gridName, "Board1");
    EXPECT_EQ(script->zovorBoardScreen->locationIndex, temple);
    // No search may be left pending here, or it could open later on top of the board.
    EXPECT_TRUE(script->pendingSearchLocation.empty());
    EXPECT_EQ(map->selectedButton, temple);

    // The click is handed straight to the map, so it works although the board is now the current
    // screen.
    map->ButtonClicked(600 + map->FindLocationButtonIndex("BaseCamp"), 1);
    EXPECT_EQ(script->pendingSearchLocation, "BaseCamp");
    EXPECT_EQ(script->pendingSearchSet, 2);
    EXPECT_EQ(script->pendingSearchReplay, state->restartFlag);
    EXPECT_FALSE(script->pendingSearchFlag);
    // One sound for each of the two clicks that opened something.
    EXPECT_EQ(Count("AU_DIALOG_SELECT"), 2);
    // Ids outside the ranges do nothing.
    sounds.clear();
    // One past the last button's id; 499 below is one short of the first tab's.
    map->ButtonClicked(600 + int(map->buttons.size()), 1);
    map->ButtonClicked(499, 1);
    EXPECT_TRUE(sounds.empty());
}

TEST_F(MapFixture, ClicksWaitUnderTheLoadingSplashAndTheUnlockAnimation)
{
    SetRecords({Record("BaseCamp", 1)});
    map->UpdateStateData();
    // The test makes this splash itself and hands it to the map, so it also has to take it away
    // again below.
    CastMemberImage* splash = new CastMemberImage(script->GetCast(), "img_loading_splash", 0, 0, 5, false);
    map->loadingSplash = splash;
    map->ButtonClicked(600, 1);
    EXPECT_TRUE(script->pendingSearchLocation.empty());
    // The splash still stands in the cast and on the map; only its alpha decides whether clicks
    // wait.
    splash->SetAlpha(0);
    map->ButtonClicked(600, 1);
    EXPECT_EQ(script->pendingSearchLocation, "BaseCamp") << "a transparent splash lets clicks through";
    // The map must let go of the pointer before the sprite goes, or it would look at a deleted
    // splash at the next click.
    map->loadingSplash = nullptr;
    // This has to be set before the sprite leaves the cast, since leaving is what deletes it.
    splash->DeleteOnRemovedFromCast(true);
    splash->SetCast(nullptr);
    // The name left by the click above would hide whether the next click was held back.
    script->pendingSearchLocation.clear();
    // The flag alone blocks the clicks, so no animation has to run here.
    map->unlockRunning = true;
    map->ButtonClicked(600, 1);
    EXPECT_TRUE(script->pendingSearchLocation.empty());
    map->unlockRunning = false;
}

// The panel beside the map: its journal button leads to the journal, and
// its clock shows the level's time standing, as the journal shows it too.
TEST_F(MapFixture, OnTheMapTheJournalButtonOpensTheJournalAndTheClockStandsShown)
{
    CLeftPanel* panel = script->GetLeftPanel();
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(panel->shelterButton, nullptr);
    CCommonGameTimer* clock = script->leftPanel->gameTimer;
    ASSERT_NE(clock, nullptr);
    auto clockShown = [clock] {
        // A clock without digits counts as not shown. Otherwise the loop would pass over nothing
        // and leave true.
        bool digits = !clock->Digits().empty();
        for (CastMemberImage* digit : clock->Digits())
            digits = digits && digit->IsVisible();
        return clock->IsVisible() && digits;
    };
    state->LoadLevel(1, false); // the level's time on the clock
    controllertest::PlayerHands hands(_game);
    hands.Run(1000);
    EXPECT_TRUE(panel->shelterButton->GetEnabled()) << "the journal is a click away";
    EXPECT_TRUE(clockShown()) << "no empty digit cells under the clock face";
    const int remaining = clock->GetTimeRemained();
    // A clock at zero could not run down, so the comparison after the wait would prove nothing.
    ASSERT_GT(remaining, 0);
    hands.Run(3000);
    EXPECT_EQ(clock->GetTimeRemained(), remaining) << "the clock stands on the map";

    ASSERT_TRUE(hands.ClickMember(panel->shelterButton));
    ASSERT_TRUE(RunUntilArrived(TheScript::kJournalScreen)) << "the journal button opens the journal";
    EXPECT_FALSE(panel->shelterButton->GetEnabled()) << "the journal is shown";
    EXPECT_TRUE(clockShown());
    EXPECT_EQ(clock->GetTimeRemained(), remaining);

    ASSERT_TRUE(hands.ClickMember(script->journalScreen->closeButton));
    ASSERT_TRUE(RunUntilArrived(TheScript::kMapScreen));
    EXPECT_TRUE(panel->shelterButton->GetEnabled()) << "back on the map";
    EXPECT_TRUE(clockShown());
    // Two separate flags: stopped holds the time where it is, while running stays set so that the
    // clock can go on later.
    EXPECT_TRUE(clock->stopped) << "paused";
    EXPECT_TRUE(clock->running) << "and let run by the next timed screen";
    hands.Run(3000);
    EXPECT_EQ(clock->GetTimeRemained(), remaining);
}

TEST_F(MapFixture, SavingWritesOneRecordPerOpenSetWithTheGridAndFlags)
{
    CMapScreen* m = FixtureMap(maptest::TwoPageMap());
    SetRecords({Record("B", 1), Record("B", 3), Record("Camp", 1)});
    m->UpdateStateData();
    // The grid name is held once for the map, so both of B's records get Board2 although they were
    // set without a grid.
    m->SetEarlyZovorBoardLevel("Board2");
    m->buttons[1]->waitingForBoard = true;
    m->buttons[1]->isRevealed = true;
    FinishedSearch("Camp", 1);
    m->UpdateStateData(); // the camp's search is finished: its set is dropped
    // Set again because the refresh writes the records' waiting value, false, over the one set
    // above.
    m->buttons[1]->waitingForBoard = true;
    m->SaveStateData();
    ASSERT_EQ(Records().size(), 2u);
    // Saving turns indexes back into set numbers: B's open indexes 0 and 2 become 1 and 3, and its
    // closed set 2 gets no record.
    const int sets[] = {1, 3};
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(Records()[i].location, "B");
        EXPECT_EQ(Records()[i].set, sets[i]);
        EXPECT_EQ(Records()[i].zovorBoardName, "Board2");
        // The button's waitingForBoard is saved as locked, and its isRevealed as open.
        EXPECT_TRUE(Records()[i].locked);
        EXPECT_TRUE(Records()[i].open);
    }
}

TEST_F(MapFixture, ASolvedPuzzleOpensTheFirstWaitingButtonWhateverTheIndex)
{
    CMapScreen* m = FixtureMap(maptest::TwoPageMap());
    m->SetEarlyZovorBoardLevel("Board3");
    SetRecords({Record("Camp", 1), Record("Well", 1, true, "Board3")});
    m->UpdateStateData();
    // Index 0 is the camp, which waits for nothing. The well at index 3 is the one that opens, so
    // the argument does not choose the button.
    m->EJBUnlockSearchLocation(0);
    EXPECT_FALSE(m->buttons[3]->waitingForBoard);
    EXPECT_TRUE(m->buttons[3]->isRevealed);
    ASSERT_EQ(Records().size(), 2u);
    // The record changes along with the button. If it kept its waiting value, the next refresh
    // would lock the well again.
    EXPECT_FALSE(Records()[1].locked);
    EXPECT_TRUE(Records()[1].open);
}

// ---- the unlock animation and the idle scarab ----

TEST_F(MapFixture, TheUnlockAnimationRuns38StepsRevealsOnceAndFadesTheButtonIn)
{
    // A search with clues left keeps the arrival on the map.
    SetRecords({Record("Temple", 1, true, "Board1"), Record("BaseCamp", 1)});
    script->PreloadSearchLevel("BaseCamp", 1, state->restartFlag);
    ASSERT_GT(state->GetCluesCount(), 0);
    map->UpdateStateData();
    const int temple = map->FindLocationButtonIndex("Temple");
    CMapLocationButton* b = map->buttons[size_t(temple)];
    // The animation is set up within this call, so its fields can be read before a single frame
    // has run.
    script->SwitchToMapScreenAndUnlockLocation(temple);
    ASSERT_TRUE(map->unlockRunning);
    ASSERT_NE(map->unlockSprite, nullptr);
    // The sprite's corner lies a fixed 63 left and 54 above the centre of the button's picture.
    EXPECT_EQ(map->unlockSprite->GetX(), b->GetX() + b->GetW() / 2 - 63);
    EXPECT_EQ(map->unlockSprite->GetY(), b->GetY() + b->GetH() / 2 - 54);
    // The button is revealed and its wait ended at the start, so the place is open even before the
    // animation has played out.
    EXPECT_TRUE(b->isRevealed);
    EXPECT_FALSE(b->waitingForBoard);
    // Steps come once per 50 ms tick; count them through the phases.
    int steps = 0;
    int fadeStep = -1;
    int revealStep = -1;
    int lastCountdown = map->unlockCountdown;
    int lastPhase = map->unlockPhase;
    // 38 steps of 50 ms take 1900 ms; the limit of 4000 only keeps a stuck animation from looping
    // forever.
    for (int ms = 0; ms < 4000 && map->unlockRunning; ms += 10) {
        // A frame of 10 ms is shorter than a step, so two steps cannot fall between two looks.
        Run(10);
        // The last step may end the animation without changing the countdown or the phase, so the
        // end is counted as a step too.
        if (map->unlockCountdown != lastCountdown || map->unlockPhase != lastPhase || !map->unlockRunning) {
            ++steps;
            if (revealStep < 0 && Count("AU_X_REVEAL") > 0)
                revealStep = steps;
            // Phase 3 has the 38 - 23 = 15 steps that remain. After 8 of them the countdown stands
            // at 7, and that is step 23 + 8 = 31.
            if (fadeStep < 0 && map->unlockPhase == 3 && map->unlockCountdown == 7) {
                fadeStep = steps;
                EXPECT_TRUE(b->IsVisible()) << "the button fades in";
                EXPECT_TRUE(b->Fading());
            }
            // The first step is left out, so the button is expected to be hidden from the second
            // one on.
            if (map->unlockRunning && map->unlockPhase == 0 && steps > 1) {
                EXPECT_FALSE(b->IsVisible()) << "hidden through phase 0";
            }
        }
        lastCountdown = map->unlockCountdown;
        lastPhase = map->unlockPhase;
    }
    EXPECT_FALSE(map->unlockRunning);
    EXPECT_EQ(script->CurrentScreen, TheScript::kMapScreen);
    EXPECT_EQ(steps, 38);
    EXPECT_EQ(revealStep, 23) << "phases of 8, 3 and 12 steps come first";
    EXPECT_EQ(fadeStep, 31);
    // The sound marks the reveal, and a second one would mean that the phase was entered twice.
    EXPECT_EQ(Count("AU_X_REVEAL"), 1);
    EXPECT_FALSE(map->unlockSprite->IsVisible());
    EXPECT_TRUE(b->IsVisible());
    // The temple is now an open place to search, so the arrow for its puzzle gives way to the
    // quest arrow.
    EXPECT_TRUE(b->questArrow->IsVisible());
    EXPECT_FALSE(b->puzzleArrow->IsVisible());
}

TEST_F(MapFixture, AfterThirtyCountedSecondsTheScarabFliesToThePointer)
{
    ASSERT_NE(map->scarab, nullptr);
    PointAt(400, 300);
    Run(1000);
    PointAt(155, 300);
    // The count so far is kept and need not be zero; what matters is that it stands still while
    // the pointer is at x 155.
    const int counted = map->idleSeconds;
    // The map counts whole seconds of game time, one a frame at most: the
    // quiet waits go in frames of a quarter second, which see every second
    // that frames of 10 ms would.
    Run(10000, 250);
    EXPECT_EQ(map->idleSeconds, counted) << "seconds at x 155 neither count nor reset";
    PointAt(420, 330);
    // No frame runs between the move and this check, so the reset comes from the mouse move
    // itself.
    EXPECT_EQ(map->idleSeconds, 0) << "a move resets";
    Run(30000, 250);
    // A count of 30 is not enough yet. The scarab leaves only when the count has gone past 30,
    // which the extra second below brings about.
    EXPECT_LE(map->idleSeconds, 30);
    EXPECT_EQ(map->scarab->scarabState, SCARAB_PARKED);
    Run(1000);
    EXPECT_GT(map->idleSeconds, 30);
    EXPECT_NE(map->scarab->scarabState, SCARAB_PARKED);
    // The target lies 60 left of the pointer and 50 above it: 420,330 gives 360,280.
    EXPECT_EQ(map->scarab->targetX, 420 - 60);
    EXPECT_EQ(map->scarab->targetY, 330 - 50);
}

} // namespace
