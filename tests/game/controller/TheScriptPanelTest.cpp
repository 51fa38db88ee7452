// The left panel in the running game: game state 100 builds it with the
// clock in the game scene, the screens drive the clock, the controller's
// counters are drawn on it, rewards land through the controller and the
// journal switch builds what is missing. The panel over the screens is
// written to the test-output folder for a person to look at.

#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "controller/MyFadeOutCastMemberImage.h"
#include "game/controller/ControllerTestSupport.h"
#include "hud/CCommonDonationBox.h"
#include "hud/CCommonGameTimer.h"
#include "hud/CLeftPanel.h"
#include "hud/SFXSDCCastMemberImage.h"
#include "screens/journal/CJournalScreen.h"
#include "screens/map/CMapLocationButton.h"
#include "screens/map/CMapScreen.h"
#include "screens/match3/Match3Match.h"
#include "screens/search/CSearchScreen.h"
#include "sprites/CastMemberButton.h"
#include "sprites/CastMemberImage.h"
#include "sprites/CastMemberText.h"
#include "state/CDKGameStateData.h"
#include "state/CGameDonations.h"
#include "state/CGameTime.h"
#include "TestSupport.h"

using controllertest::ControllerFixture;
using controllertest::ScriptDouble;

namespace {

// Takes a real new game from the menu to the map, then works the panel through the controller, the
// screens and direct calls, comparing the panel's sprites with the shared counters and pools. Play
// must come first, since it brings the game state, map screen and panel into being; OpenSearch
// then leads on to a search. Settle follows a switch, because the loading splash covers the screen
// for a while and checks made under it would come too early. Time passes only through Run, which
// lets the clock tests compare exact milliseconds.
class PanelFixture : public ControllerFixture {
protected:
    // Frames until the loading splash has rested hidden for 100 ms (at most
    // 10 s): a switch has arrived.
    void Settle()
    {
        int quiet = 0;
        for (int t = 0; t < 10000 && quiet < 100; t += 10) {
            Run(10);
            // No splash at all counts as not covering.
            const bool covering = _script->loadingSplash && _script->loadingSplash->IsVisible();
            // The rest must be unbroken: ten steps of 10 ms in a row. A splash that shows again at
            // 90 sets the count back to 0, and so does a search switch still in progress.
            quiet =
                covering || _script->GetState() == TheScript::APPSTATE_GAME_SEARCH_SWITCH ? 0 : quiet + 10;
        }
    }
    // A new game from the menu, taken past the intro to rest on the map.
    ScriptDouble* Play()
    {
        ScriptDouble* script = Start("fullscreen=0\nallowloadingthread=1\n");
        // Play returns a pointer, so it cannot use ASSERT; a failure is recorded and the function
        // goes on.
        EXPECT_TRUE(PlayFromMenu());
        Settle();
        // The story's steps: the intro, level 1's journal, then its map.
        for (int step = 0; step < 4 && script->CurrentScreen != TheScript::kMapScreen; ++step) {
            // Taken only while the map is not yet current, four times at most. The check after the
            // loop reports a story that did not get there.
            script->gameState->GoNextStoryStep();
            Settle();
        }
        EXPECT_EQ(script->CurrentScreen, TheScript::kMapScreen);
        return script;
    }
    void Snapshot(const std::string& name)
    {
        // Without a video surface no picture is written, and the test does not fail for it.
        if (SDL_Surface* screen = SDL_GetVideoSurface())
            SDL_SaveBMP(screen, (testsupport::OutputDir() + "/panel_" + name + ".bmp").c_str());
    }
    // The map's click opens the first location set with clues.
    void OpenSearch(ScriptDouble* script)
    {
        // A failed ASSERT leaves only this helper; the calling test goes on with the failure
        // recorded.
        ASSERT_NE(script->mapScreen, nullptr);
        for (CMapLocationButton* button : script->mapScreen->buttons) {
            // A location that is disabled or still waits for its board is passed over, as it could
            // not lead to a search.
            if (button->GetEnabled() && !button->waitingForBoard) {
                script->mapScreen->ButtonClicked(button->GetID(), 1);
                break;
            }
        }
        Settle();
        ASSERT_EQ(script->CurrentScreen, TheScript::kSearchScreen);
    }
    // Follows the panel and its clock unchecked, so it may be called only after Play has built
    // them.
    static int Remaining(ScriptDouble* script) { return script->leftPanel->gameTimer->GetTimeRemained(); }
};

TEST_F(PanelFixture, TheGamesEntryBuildsThePanelAndItsClockInTheGameScene)
{
    ScriptDouble* script = Play();
    Cast* scene = script->GetGameCast();
    ASSERT_NE(scene, nullptr);
    ASSERT_NE(script->leftPanel->panelBackground, nullptr);
    EXPECT_EQ(script->leftPanel->panelBackground->GetCast(), scene);
    for (CastMemberImage* gear : script->leftPanel->gears)
        ASSERT_NE(gear, nullptr);
    ASSERT_NE(script->leftPanel->gameTimer, nullptr);
    EXPECT_EQ(script->leftPanel->gameTimer->GetCast(), scene);
    EXPECT_EQ(script->gameState->timePool->NumTimers(), 1) << "the clock is the time pool's agent";
    ASSERT_NE(script->loadingIndicator, nullptr) << "the controller keeps the panel's loading indicator";
    // The panel's own pointer is empty because the indicator has passed to the controller, leaving
    // a single holder.
    EXPECT_EQ(script->leftPanel->loadingIndicator, nullptr);
    ASSERT_NE(script->leftPanel->scoreText, nullptr);
    EXPECT_EQ(script->leftPanel->scoreText->GetText(), "0");
    EXPECT_EQ(script->leftPanel->scoreText->GetX(), 75);
    EXPECT_EQ(script->leftPanel->scoreText->GetY(), 475);
    ASSERT_NE(script->leftPanel->zovorText, nullptr);
    EXPECT_EQ(script->leftPanel->zovorText->GetX(), 111);

    // Two slots of a new player, the first holding his one hint.
    for (int i = 0; i < CLeftPanel::kHintSlots; ++i) {
        SCOPED_TRACE(i);
        CastMemberButton* slot = script->leftPanel->hintSlots[i];
        ASSERT_NE(slot, nullptr);
        // Five slots to a row, 24 pixels apart, the second row 20 lower. Slot 0 stands at 19, 85,
        // slot 4 at 115, 85 and slot 7 at 19 + 24 * 2 = 67, 105.
        EXPECT_EQ(slot->GetX(), 19 + 24 * (i % 5));
        EXPECT_EQ(slot->GetY(), i < 5 ? 85 : 105);
        // Visible means the player has the slot, enabled means a hint lies in it. Slot 0 is both,
        // slot 1 is shown but empty, the others are hidden.
        EXPECT_EQ(slot->IsVisible(), i < 2);
        EXPECT_EQ(slot->GetEnabled(), i < 1);
    }
    Snapshot("map");
}

TEST_F(PanelFixture, TheClockCountsOnASearchAndStandsShownOnTheMap)
{
    ScriptDouble* script = Play();
    ASSERT_NE(script->leftPanel->gameTimer, nullptr);
    script->gameState->timePool->SetBaseTime(65000);
    // The base was changed in the pool, behind the clock, so its text is brought up to date by
    // hand.
    script->leftPanel->gameTimer->UpdateText();
    Run(1000);
    EXPECT_EQ(Remaining(script), 65000) << "the map does not count";
    EXPECT_TRUE(script->leftPanel->gameTimer->IsVisible()) << "but shows the time";

    OpenSearch(script);
    EXPECT_TRUE(script->leftPanel->gameTimer->IsVisible());
    EXPECT_TRUE(script->leftPanel->gameTimer->running);
    EXPECT_FALSE(script->leftPanel->gameTimer->stopped) << "the search's play lets the clock run";
    // Read after the switch, since the search may already have used some of the 65000 while it
    // settled.
    const int before = Remaining(script);
    Run(2000);
    // An exact comparison: 2000 ms of frames must cost 2000 ms of game time, neither lost nor
    // counted twice.
    EXPECT_EQ(Remaining(script), before - 2000);
    Snapshot("search");

    // Back on the map the clock stands, shown and paused.
    script->SwitchToMapScreen(true);
    Settle();
    ASSERT_EQ(script->CurrentScreen, TheScript::kMapScreen);
    EXPECT_TRUE(script->leftPanel->gameTimer->IsVisible());
    EXPECT_TRUE(script->leftPanel->gameTimer->stopped);
    // Taken afresh on the map, so the time spent during the switch does not matter, only that none
    // passes afterwards.
    const int onMap = Remaining(script);
    Run(1000);
    EXPECT_EQ(Remaining(script), onMap);
}

TEST_F(PanelFixture, TheTimeRunsOutOnTheSearchWithTheTimeCue)
{
    ScriptDouble* script = Play();
    // Set while the map holds the clock. The 5000 ms run on the search then outlasts the 3500
    // whatever the settling took.
    script->gameState->timePool->SetBaseTime(3500);
    OpenSearch(script);
    Run(5000);
    EXPECT_TRUE(script->leftPanel->gameTimer->stopped) << "the clock stops at its time-up";
    // The count starts over at the time-up; it does not stay at the 3500 it had reached.
    EXPECT_EQ(script->leftPanel->gameTimer->elapsedMs, 0);
}

TEST_F(PanelFixture, ToolTipQueryIsTrueOffTheBoardScreensAndWithoutTheirScreen)
{
    ScriptDouble* script = Play();
    const int screens[] = {TheScript::kNoScreen,     TheScript::kJournalScreen,
                           TheScript::kMapScreen,    TheScript::kCutsceneScreen,
                           TheScript::kSearchScreen, TheScript::kZovorBoardScreen,
                           TheScript::kMatch3Screen};
    // With kSearchScreen set below, the search is current by its id alone, so the query must
    // answer without following the null pointer.
    script->searchScreen = nullptr;
    const int current = script->CurrentScreen;
    for (int id : screens) {
        SCOPED_TRACE(id);
        // Only the id changes, with no switch and no frames, and the real one is put back after
        // the loop, so no screen runs under a false id.
        script->CurrentScreen = id;
        EXPECT_TRUE(script->NoToolTipsUp());
    }
    script->CurrentScreen = current;
}

TEST_F(PanelFixture, ThePanelCountsTheControllersCounters)
{
    ScriptDouble* script = Play();
    CLeftPanel* panel = script->GetLeftPanel();
    ASSERT_EQ(panel, script->leftPanel);
    // The controller's sum, which the panel's text follows; points may be
    // taken back.
    script->counters.AddScore(1500);
    // 1500 - 266 = 1234, and the score of the level takes the loss as well.
    script->counters.AddScore(-266);
    EXPECT_EQ(script->counters.score, 1234);
    EXPECT_EQ(script->counters.levelScore, 1234);
    EXPECT_EQ(script->leftPanel->scoreText->GetText(), "1,234");
    // The text moves left as it grows: a lone 0 stood at 75, the five characters of 1,234 begin at
    // 48.
    EXPECT_EQ(script->leftPanel->scoreText->GetX(), 48);
    for (int i = 0; i < 10; ++i)
        panel->AddZovor();
    EXPECT_EQ(script->counters.numJewels, 10);
    // Ten is the first count of two digits, which shifts the text from 111 to 105.
    EXPECT_EQ(script->leftPanel->zovorText->GetX(), 105);

    // The third coin with a free slot becomes a hint.
    script->counters.numSpecials = 1;
    // The new player has two slots and one hint. Coins one and two only add up; the third raises
    // numSpecials from 1 to 2 and lights the slot with index 1.
    for (int i = 0; i < 3; ++i) {
        panel->AddCoin();
        panel->RefreshHintCoins(script->counters.numSpecials);
        panel->RefreshCoins();
    }
    EXPECT_EQ(script->counters.numSpecials, 2);
    EXPECT_TRUE(script->leftPanel->hintSlots[1]->GetEnabled());
    panel->ResetCoins();
    EXPECT_EQ(script->counters.numCoins, 0);
}

// The one roll: each call moves the slice of the screen's table from the
// pending points into the score, which the panel shows at once.
TEST_F(PanelFixture, TheRollMovesEachScreensSlicesFromThePendingPointsIntoTheScore)
{
    ScriptDouble* script = Play();
    struct Case {
        const char* screen;
        const ScoreRollTable* table;
        int pending;
        std::vector<int> slices;
    };
    // The slice depends on what is still pending. Of 500 the search takes 143 three times, leaving
    // 71, then 13 four times, leaving 19, which goes in one piece. The match-3 table takes 30 down
    // through 17, 10, 7 and 4 to 0. In each row the slices add up to the pending points.
    const std::vector<Case> cases = {
        {"search", &CSearchScreen::kScoreRoll, 500, {143, 143, 143, 13, 13, 13, 13, 19}},
        {"search", &CSearchScreen::kScoreRoll, 12, {12}},
        {"match-3", &kMatch3ScoreRoll, 12, {7, 5}},
        {"match-3", &kMatch3ScoreRoll, 30, {13, 7, 3, 3, 4}},
    };
    for (const Case& c : cases) {
        // Taken back through AddScore so the panel's text returns to 0 too. The level score is
        // then set outright, as it need not equal the total.
        script->counters.AddScore(-script->counters.score);
        script->counters.levelScore = 0;
        // Adding is enough, because the row before ended with nothing pending, as checked at the
        // end of the loop.
        script->counters.pendingScore += c.pending;
        std::vector<int> slices;
        // A slice of 0 is the sign that nothing is pending any more; the loop ends on it and does
        // not record it.
        for (int slice = script->counters.RollPendingScore(*c.table); slice != 0;
             slice = script->counters.RollPendingScore(*c.table)) {
            slices.push_back(slice);
            // Points are moved, never made or lost: after the first search slice 143 are scored
            // and 357 pending, still 500.
            EXPECT_EQ(script->counters.score + script->counters.pendingScore, c.pending) << c.screen;
            // Plain digits match only because the scores here stay below 1000; from there on the
            // panel writes a comma.
            EXPECT_EQ(script->leftPanel->scoreText->GetText(), std::to_string(script->counters.score))
                << c.screen;
        }
        EXPECT_EQ(slices, c.slices) << c.screen << " " << c.pending;
        EXPECT_EQ(script->counters.pendingScore, 0) << c.screen;
        EXPECT_EQ(script->counters.levelScore, c.pending) << c.screen;
    }
}

TEST_F(PanelFixture, ARewardLandingOnTheSearchCountsPendingPoints)
{
    ScriptDouble* script = Play();
    OpenSearch(script);
    auto* reward = new SFXSDCCastMemberImage(script->leftPanel, 10, "zovor_particle", 400, 300, false);
    // The reward has to be in the panel's list while it flies, since its landing is seen by its
    // leaving that list.
    script->leftPanel->RewardList().push_back(reward);
    // The flight takes 200 ms, so the 400 ms run below covers the landing as well.
    reward->MoveTo(60, 420, 200, kTimeTransformLinear, 1.0f);
    // The sum of both counters is compared, as a roll moves points from one to the other and
    // leaves the sum alone.
    const int before = script->counters.score + script->counters.pendingScore;
    Run(400);
    // The search rolls pending points into the score as they come.
    EXPECT_EQ(script->counters.score + script->counters.pendingScore, before + 100);
    EXPECT_TRUE(script->leftPanel->RewardList().empty()) << "the landed reward leaves the list";
}

TEST_F(PanelFixture, TheJournalSwitchRebuildsAMissingButton)
{
    ScriptDouble* script = Play();
    Cast* scene = script->GetGameCast();
    ASSERT_NE(script->leftPanel->mapButton, nullptr);
    scene->SafeDelete(script->leftPanel->mapButton);
    // Cleared along with the deletion: the null is what marks the button as missing, and an old
    // pointer would pass for one that exists.
    script->leftPanel->mapButton = nullptr;
    // Remembered to tell a repair from a complete rebuild, which would put another background in
    // its place.
    CastMemberImage* background = script->leftPanel->panelBackground;
    script->SwitchToJournalScreen(true);
    Settle();
    ASSERT_NE(script->leftPanel->mapButton, nullptr);
    EXPECT_EQ(script->leftPanel->mapButton->GetCast(), scene);
    EXPECT_EQ(script->leftPanel->panelBackground, background) << "what exists is kept";
    Snapshot("journal");
}

TEST_F(PanelFixture, TheCutSceneHidesThePanelButNotTheClockOrTexts)
{
    ScriptDouble* script = Play();
    // Called directly, with no cut scene played; the score text must stay visible while the
    // background and the menu button go.
    script->leftPanel->ShowLeftPanel(false);
    EXPECT_FALSE(script->leftPanel->panelBackground->IsVisible());
    EXPECT_FALSE(script->leftPanel->menuButton->IsVisible());
    EXPECT_TRUE(script->leftPanel->scoreText->IsVisible());
    script->leftPanel->ShowLeftPanel(true);
    EXPECT_TRUE(script->leftPanel->panelBackground->IsVisible());
}

TEST_F(PanelFixture, SmallControllerOperations)
{
    ScriptDouble* script = Play();
    script->FoundPet("cat", "BaseCamp", 1);
    // The list keeps each find and does not weed out repeats, so its size counts finds, not
    // different pets.
    script->FoundPet("cat", "BaseCamp", 1);
    EXPECT_EQ(script->petsFound.size(), 2u) << "the same pet twice is listed twice";
    script->UpdateStats(60); // no frame-rate text: nothing happens
    script->gameState->timePool->SetBaseTime(10000);
    script->leftPanel->gameTimer->elapsedMs = 2500;
    // 10000 of base time less the 2500 counted gives 7500. The call only works out the difference
    // and leaves the clock's count as it was.
    EXPECT_EQ(script->subtractGameTime(), 7500);
    EXPECT_EQ(script->leftPanel->gameTimer->elapsedMs, 2500) << "the clock's own count stays";
}

TEST_F(PanelFixture, AScreensDonationBoxCountsOnTheGamesPool)
{
    ScriptDouble* script = Play();
    CGameDonations* pool = script->gameState->donationsPool.get();
    pool->SetBaseDonations(30);
    CCommonDonationBox* box = script->NewDonationBox();
    EXPECT_FALSE(box->IsVisible());
    EXPECT_EQ(box->GetCast(), script->GetGameCast());
    // Asks for more than there is: 30 - 50 would be -20, and the pool has to stop at 0.
    box->DecreaseDonations(50);
    Run(1200);
    // Checked only after Flush, so the result does not hang on how much was counted off during the
    // 1200 ms.
    box->Flush();
    EXPECT_EQ(pool->GetDonations(), 0) << "the total never falls below 0";
    // The test asked for the box, so it also takes it down: UnInitialize first, while the box
    // still exists, then deletion through the scene that holds it.
    box->UnInitialize();
    script->GetGameCast()->SafeDelete(box);
}

} // namespace
