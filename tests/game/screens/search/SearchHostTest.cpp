// The search screen's rules seen from its host, without the game: what a
// find counts, how found points reach the score, what a landed reward
// counts and where, what the third wrong click costs, what a hint spends,
// and what the won search hands back. The screen stands on a scene of the
// test's own; a recording host stands in for the controller.

#include <gtest/gtest.h>

#include <SDL_ttf.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "SceneFixture.h"
#include "TestSupport.h"
#include "game/screens/search/SearchTestHost.h"
#include "media/ImageResources.h"
#include "scene/Cast.h"
#include "screens/search/CMClueText.h"
#include "screens/search/CSearchScreen.h"
#include "game/screens/search/SearchLocations.h"
#include "screens/search/CSearchScreenItem.h"

using searchtest::RecordingSearchHost;

namespace {

// Sounds are heard here rather than played, and time penalties counted
// (the host has no clock to take them).
class ListeningScreen : public CSearchScreen {
public:
    explicit ListeningScreen(ScreenHost* host) : CSearchScreen(host) {}
    void PlaySound(const std::string& name) override { sounds.push_back(name); }
    // The seconds are kept in order rather than summed, so a test can tell one penalty from two.
    void TakeTimePenalty(int seconds) override { penalties.push_back(seconds); }
    // Matches the whole name, so counting AU_WIN does not also count AU_WIN_STING_1.
    int Count(const std::string& sound) const
    {
        return static_cast<int>(std::count(sounds.begin(), sounds.end(), sound));
    }
    std::vector<std::string> sounds;
    std::vector<int> penalties;
};

testsupport::SceneOptions Options()
{
    testsupport::SceneOptions options;
    options.w = 800;
    options.h = 600;
    options.resources = true;
    options.firstFrame = true;
    return options;
}

// Fixture that stands a search screen on a bare scene with a recording host. The host holds the
// counters, score and balloon flags that the tests read back, while the screens belong to the
// fixture until TearDown.
class HostedSearch : public testsupport::SceneFixture {
protected:
    HostedSearch() : SceneFixture(Options()) {}

    void SetUp() override
    {
        // The base must be set up first, because the host is given its scene below.
        SceneFixture::SetUp();
        // The clue list's fonts.
        if (!TTF_WasInit()) {
            // The font library is started once for the process and stays up for later tests;
            // TTF_Init returns 0 on success.
            ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
        }
        // Both picture groups are loaded before a test builds its screen.
        ImageResources::Load("searchscreen");
        ImageResources::Load("leftpanel");
        _host.reset(new RecordingSearchHost(Scene()));
    }

    void TearDown() override
    {
        // Screens go first, because they were built with a pointer to the host. Two frames then
        // run while the host and scene still exist, and after the shared layouts and the files the
        // host is released, with the scene last.
        searchtest::DestroyScreens(_screens);
        Advance(20);
        searchtest::ReleaseSharedLayouts();
        _locations.RemoveAll();
        _host.reset();
        SceneFixture::TearDown();
    }

    // A location of two clue items, a jewel and a coin, all required by set 1.
    std::string WriteLocation()
    {
        // There is no background here, so element_0 is already a clue item: cup becomes
        // clueItems[0] and key clueItems[1].
        return _locations.Write(
            {{"layout.cfg", "[elements]\nelements=4\n"
                            "[element_0]\nid=cup\ntype=item\nimg=cup.png\npos=200,200\n"
                            "[element_1]\nid=key\ntype=item\nimg=key.png\npos=300,200\n"
                            "[element_2]\nid=gem\nzovor=zovor\nimg=gem.png\npos=300,400\n"
                            "[element_3]\nid=coin\ncoin=coin\nimg=coin.png\npos=500,400\n"},
             {"searches.cfg", "[search_1_required]\ncup\nkey\ngem\ncoin\n"}});
    }

    // A screen built as the controller builds one, current on the host.
    ListeningScreen* Build()
    {
        // The screen is held by a plain pointer in _screens and deleted by TearDown. A test may
        // build several; the earlier ones stay alive on the same scene, and the newest becomes the
        // current search.
        ListeningScreen* screen = new ListeningScreen(_host.get());
        _screens.push_back(screen);
        const std::string location = WriteLocation();
        // The three loading steps run in this order, all for set 1, and the screen becomes current
        // on the host after the last.
        screen->PreLoadSearchScreenElements(location, 1, false);
        screen->LoadImageResources();
        screen->LoadSearchScreenElements(location, 1, false, true);
        _host->currentSearch = screen;
        return screen;
    }

    // Frames over the milliseconds, 10 ms apart.
    void Advance(Uint32 ms)
    {
        // Time is rounded up to whole frames, so 15 ms would run two of them.
        for (Uint32 t = 0; t < ms; t += 10)
            Frame(testsupport::GameTicks() + 10);
    }

    // Frames until the screen rests in play.
    void EnterPlay(CSearchScreen* screen)
    {
        // ChangeState schedules the state and the frames carry it out. A next state of -1 then
        // shows that nothing else is waiting, which the hint slot and the map button require. The
        // assertions leave just this helper when they fail, not the calling test.
        screen->ChangeState(CSearchScreen::kStatePlaying);
        Advance(20);
        ASSERT_EQ(screen->GetState(), CSearchScreen::kStatePlaying);
        ASSERT_EQ(screen->GetNextState(), -1);
    }

    std::unique_ptr<RecordingSearchHost> _host;
    std::vector<CSearchScreen*> _screens; // deleted by TearDown
    searchtest::TestLocations _locations;
};

TEST_F(HostedSearch, AClueItemFoundCountsAClickAndPointsAndTheLastOneWins)
{
    ListeningScreen* screen = Build();
    ASSERT_EQ(screen->clueItems.size(), 2u);
    ASSERT_EQ(screen->jewels.size(), 1u);
    ASSERT_EQ(screen->coins.size(), 1u);

    // The finds are reported directly, without clicks or reward flights, so the counts show what
    // collecting does by itself.
    screen->CollectSearchItem(screen->jewels[0]);
    screen->CollectSearchItem(screen->coins[0]);
    EXPECT_EQ(_host->successfulClicks, 2) << "a jewel and a coin are finds too";
    EXPECT_EQ(_host->clicks, 2) << "each find counts as a click of the level too";
    EXPECT_EQ(_host->pendingScore, 0) << "a jewel or a coin earns its points only when its reward lands";
    EXPECT_EQ(screen->GetNextState(), CSearchScreen::kStatePlaying);

    screen->CollectSearchItem(screen->clueItems[0]);
    EXPECT_EQ(_host->successfulClicks, 3);
    EXPECT_EQ(_host->pendingScore, CSearchScreen::kClueItemPoints);
    EXPECT_EQ(screen->GetNextState(), CSearchScreen::kStatePlaying) << "a clue item is left";

    // The same item is collected a second time. The search is won although clueItems[1] was never
    // found, so the win depends on how many clue finds there were, not on which items they were.
    screen->CollectSearchItem(screen->clueItems[0]);
    EXPECT_EQ(_host->successfulClicks, 4);
    EXPECT_EQ(_host->pendingScore, 2 * CSearchScreen::kClueItemPoints);
    EXPECT_EQ(screen->GetNextState(), CSearchScreen::kStateWon);
    // The points are still pending on the host at this moment; moving them to the score is the job
    // of RollScore.
    EXPECT_TRUE(_host->banked.empty()) << "nothing reaches the score before the roll";
}

TEST_F(HostedSearch, FoundPointsReachTheScoreOnlyThroughTheHostsHandOverOneSliceATick)
{
    ListeningScreen* screen = Build();
    screen->CollectSearchItem(screen->clueItems[0]);
    // Two calls without any time passing: the roll is tied to the 50 ms tick and not to how often
    // it is called.
    screen->RollScore();
    screen->RollScore();
    EXPECT_TRUE(_host->banked.empty()) << "no new tick yet";
    // The bound stops the loop if the pending points never run out; the check after it would then
    // fail.
    for (int tick = 0; tick < 40 && _host->pendingScore > 0; ++tick) {
        // GameTicks returns a reference, so adding 50 moves the clock exactly one tick. The second
        // call in the same tick must add no slice, which is why the count has to equal tick + 1.
        testsupport::GameTicks() += 50;
        screen->RollScore();
        screen->RollScore();
        EXPECT_EQ(_host->banked.size(), size_t(tick + 1)) << "one slice per tick";
    }
    EXPECT_EQ(_host->pendingScore, 0);
    EXPECT_EQ(_host->score, CSearchScreen::kClueItemPoints);
    // The slices must add up to the full points, so nothing is lost or doubled by dividing them.
    EXPECT_EQ(std::accumulate(_host->banked.begin(), _host->banked.end(), 0), CSearchScreen::kClueItemPoints);
}

TEST_F(HostedSearch, ALandedRewardCountsOnlyOnTheCurrentSearch)
{
    // A reward counts when two things hold: the search screen is up and this search is the current
    // one. The last two rows break one condition each, and counted names the host call expected,
    // or null for none.
    struct Case {
        bool jewel;
        int currentScreen;
        bool current;
        int points;
        const char* counted;
        const char* why;
    } cases[] = {
        {false, GameStateHost::kSearchScreen, true, CSearchScreen::kRewardPoints, "CountFoundCoin", "a coin"},
        {true, GameStateHost::kSearchScreen, true, CSearchScreen::kRewardPoints, "AddZovor", "a jewel"},
        {false, GameStateHost::kMapScreen, true, 0, nullptr, "the map is up"},
        {true, GameStateHost::kSearchScreen, false, 0, nullptr, "another search is current"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // The host is shared by all rows, so its record and pending points are emptied first.
        _host->calls.clear();
        _host->pendingScore = 0;
        ListeningScreen* screen = Build();
        _host->currentScreen = c.currentScreen;
        // Build has just made the new screen current, so the row's own choice must be set after
        // it.
        _host->currentSearch = c.current ? screen : nullptr;
        screen->LaunchReward(c.jewel, 400, 300);
        ASSERT_EQ(screen->rewardsInFlight.size(), 1u);
        // Runs frame by frame until the flight ends, for at most 5 s. The reward has to land in
        // the uncounted rows too, or a missing count would prove nothing.
        for (int ms = 0; ms < 5000 && !screen->rewardsInFlight.empty(); ms += 10)
            Advance(10);
        ASSERT_TRUE(screen->rewardsInFlight.empty()) << "the reward lands";
        EXPECT_EQ(_host->pendingScore, c.points);
        // The sum covers both kinds, so a reward counted as the wrong kind fails as well as one
        // counted twice.
        EXPECT_EQ(_host->Count("CountFoundCoin") + _host->Count("AddZovor"), c.counted ? 1 : 0);
        if (c.counted) {
            EXPECT_EQ(_host->Count(c.counted), 1);
        }
    }
}

TEST_F(HostedSearch, CoinRewardsTakeTheCoinPlacesInTurn)
{
    ListeningScreen* screen = Build();
    // The host keeps the place used last, and a launch moves on before taking one: from 2 the
    // places are 3, then 1, then 2.
    _host->coinSlot = 2;
    std::vector<int> slots;
    for (int i = 0; i < 3; ++i) {
        screen->LaunchReward(false, 400, 300);
        slots.push_back(_host->coinSlot);
    }
    EXPECT_EQ(slots, (std::vector<int>{3, 1, 2})) << "after the third place the first comes again";
    screen->LaunchReward(true, 400, 300);
    EXPECT_EQ(_host->coinSlot, 2) << "a jewel takes no coin place";
}

TEST_F(HostedSearch, TheThirdWrongClickTakesThirtySecondsOffAndOpensTheTimeBalloonOnce)
{
    ListeningScreen* screen = Build();
    _host->toolTipsOn = true;
    screen->JudgeWrongClick();
    screen->JudgeWrongClick();
    EXPECT_TRUE(screen->penalties.empty()) << "the allowance is three";
    screen->JudgeWrongClick();
    // No host call is recorded for the penalty: it goes through the screen's TakeTimePenalty,
    // which this test's screen overrides.
    EXPECT_TRUE(_host->calls.empty());
    EXPECT_EQ(screen->penalties, (std::vector<int>{30}));
    EXPECT_EQ(screen->Count("AU_TIME_LOST"), 1);
    EXPECT_TRUE(_host->toolTips.Done(4)) << "balloon 04 tells why, and the host keeps that it was shown";
    // The allowance is refilled when the penalty is taken, so another three wrong clicks are
    // needed for the next one.
    EXPECT_EQ(screen->wrongClickAllowance, CSearchScreen::kWrongClickAllowance);

    // Removes the balloon but keeps its shown flag on the host, and that flag is what stops a
    // second offer below.
    screen->KillToolTips();
    for (int i = 0; i < 3; ++i)
        screen->JudgeWrongClick();
    EXPECT_EQ(screen->penalties, (std::vector<int>{30, 30}));
    EXPECT_EQ(screen->Count("AU_POPUP"), 1) << "the balloon is not offered twice";
}

TEST_F(HostedSearch, AWrongClickDuringACollectionCostsNothing)
{
    ListeningScreen* screen = Build();
    // An item that is not findable stands for one being collected. Five clicks exceed the
    // allowance of three, so a penalty would show if they counted; they still make the mismatch
    // sound.
    screen->clueItems[1]->findable = false;
    for (int i = 0; i < 5; ++i)
        screen->JudgeWrongClick();
    EXPECT_EQ(screen->Count("AU_MISMATCH"), 5);
    EXPECT_TRUE(screen->penalties.empty());
    EXPECT_EQ(screen->wrongClickAllowance, CSearchScreen::kWrongClickAllowance);
}

TEST_F(HostedSearch, AHintSpendsOneHintCoinOnlyWhenItShowsInPlay)
{
    ListeningScreen* screen = Build();
    EnterPlay(screen);
    screen->ButtonClicked(CSearchScreen::kHintSlotId, 1);
    EXPECT_TRUE(_host->calls.empty()) << "no hint coin held: nothing at all";
    EXPECT_TRUE(screen->sounds.empty());

    _host->numSpecials = 2;
    screen->ButtonClicked(CSearchScreen::kHintSlotId, 1);
    // The number in the recorded call is what remains after the hint: one of the two coins.
    EXPECT_EQ(_host->calls, (std::vector<std::string>{"RefreshHintCoins:1"}));
    EXPECT_EQ(screen->Count("AU_HINT_USE"), 1);
    EXPECT_FALSE(screen->hintSparkles.empty());

    // No frame has run since the hint, so its pause is still on and the click is dropped before
    // the coins are touched.
    screen->ButtonClicked(CSearchScreen::kHintSlotId, 1);
    EXPECT_EQ(_host->numSpecials, 1) << "the hint's own pause is no play";

    _host->calls.clear();
    screen->ButtonClicked(CSearchScreen::kMapButtonId, 3);
    EXPECT_TRUE(_host->calls.empty()) << "nor for the map button";
}

TEST_F(HostedSearch, TheMapButtonInPlayGoesOnToTheHostWithTheUndismissedBalloonsOfferedAgain)
{
    ListeningScreen* screen = Build();
    EnterPlay(screen);
    // Balloon 03 is marked shown and dismissed, balloon 05 shown but not dismissed. The arrays
    // start at 0, hence the minus 1.
    _host->toolTips.done[3 - 1] = _host->toolTips.completed[3 - 1] = true;
    _host->toolTips.done[5 - 1] = true;
    screen->ButtonClicked(CSearchScreen::kMapButtonId, 3);
    EXPECT_EQ(_host->Count("MapButtonClicked:3"), 1);
    // Being the last recorded call, it comes after anything else the click asked of the host.
    EXPECT_EQ(_host->calls.back(), "MapButtonClicked:3") << "the balloons' flags are set first";
    EXPECT_TRUE(_host->toolTips.Done(3)) << "a dismissed balloon stays shown";
    EXPECT_FALSE(_host->toolTips.Done(5)) << "one never dismissed is offered again";
}

TEST_F(HostedSearch, TheWonSearchLeavesThePendingSetsAndShowsItsResultOnlyWhenCurrent)
{
    struct Case {
        int currentScreen;
        bool levelDone;
        const char* sting;
        const char* why;
    } cases[] = {
        {GameStateHost::kSearchScreen, false, "AU_WIN_STING_1", "more searches to go"},
        {GameStateHost::kSearchScreen, true, "AU_WIN_STING_2", "the level's last search"},
        {GameStateHost::kMapScreen, true, nullptr, "the map came up first"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        _host->calls.clear();
        ListeningScreen* screen = Build();
        _host->currentScreen = c.currentScreen;
        _host->levelDone = c.levelDone;
        // The queue is filled so that emptying it can be seen; an empty one would pass without the
        // music being stopped.
        _host->music.musicQueue = {"music/search1.ogg", "music/search2.ogg"};
        // The state's handler is called directly, so its effects are there at once and no frames
        // are needed.
        screen->DoState(CSearchScreen::kStateWon);
        EXPECT_TRUE(_host->music.musicQueue.empty()) << "the search's music stops";
        // The recorded call carries the location's name and the set number, 1, as passed to Build.
        EXPECT_EQ(_host->Count("ForgetWonSearch:" + screen->locationName + ":1"), 1)
            << "the won set is no longer the map's to offer";
        EXPECT_EQ(screen->Count("AU_WIN"), 1);
        // The dialog and its sting go together. With the map up neither appears, though the win
        // itself is still sounded and the set forgotten.
        EXPECT_EQ(screen->resultDialog != nullptr, c.sting != nullptr);
        EXPECT_EQ(screen->Count("AU_WIN_STING_1") + screen->Count("AU_WIN_STING_2"), c.sting ? 1 : 0);
        if (c.sting) {
            EXPECT_EQ(screen->Count(c.sting), 1);
        }
    }
}

TEST_F(HostedSearch, TheResultsWaysOnAskTheHost)
{
    ListeningScreen* screen = Build();
    screen->DoState(CSearchScreen::kStateMenu);
    EXPECT_EQ(_host->calls, (std::vector<std::string>{"RequestMainMenu:500"}));
    // The record is emptied between the two states so that the second check sees just what the
    // ready state asked for.
    _host->calls.clear();
    screen->DoState(CSearchScreen::kStateReady);
    EXPECT_EQ(_host->Count("ShowLoadingIndicator:0"), 1) << "the search is ready: the indicator goes";
}

TEST_F(HostedSearch, AForcedSearchReplacesTheLocationAndSetAsked)
{
    _host->forcedLocation = "Forced";
    _host->forcedSet = 3;
    // Built by hand instead of through Build, because the preload step alone is tested; no
    // pictures or elements are loaded.
    ListeningScreen* screen = new ListeningScreen(_host.get());
    _screens.push_back(screen);
    // The host's forced location and set win over both arguments, and the screen keeps them as its
    // own name and number from then on.
    screen->PreLoadSearchScreenElements("Asked", 1, false);
    EXPECT_EQ(screen->locationName, "Forced");
    EXPECT_EQ(screen->setNumber, 3);
}

} // namespace
