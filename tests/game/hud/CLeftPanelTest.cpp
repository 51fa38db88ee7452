// The left panel: its layout reader, building and showing it, the score and
// jewel texts, the hint slots, the coins with their flashes and fades, and
// the rewards in flight that land on it.
#include "HudTestSupport.h"

#include <cmath>
#include <functional>

#include "hud/CCommonGameTimer.h"
#include "hud/CLeftPanel.h"
#include "hud/CLeftPanelConfigFile.h"
#include "hud/COINPARTICLECastMemberImage.h"
#include "hud/SFXSCastMemberImage.h"
#include "hud/SFXSDCCastMemberImage.h"
#include "sprites/CastMemberButton.h"
#include "sprites/CastMemberImage.h"
#include "sprites/CastMemberText.h"
#include "state/GameStateHost.h"
#include "state/PlayerCounters.h"

using namespace hudtest;

namespace {

// No points, jewels or coins; one hint in two slots.
PlayerCounters StartingCounters()
{
    PlayerCounters counters;
    counters.numSpecials = 1;
    counters.intuitionLevel = 2;
    return counters;
}

// Calls a hook as a sound is played (the landing reward is still listed
// then).
class HookedHost : public FakeHost {
public:
    using FakeHost::FakeHost;
    // The base call comes first, so the sound is already counted when the hook runs. The hook is
    // tested before use because calling an empty std::function throws.
    void PlaySound(const std::string& name, int loops) override
    {
        FakeHost::PlaySound(name, loops);
        if (onSound)
            onSound(name);
    }
    std::function<void(const std::string&)> onSound;
};

class LeftPanelTest : public HudTest {
protected:
    // The host gets its time pool and font before the panel is made, and the layout is read before
    // it is passed on. The panel receives raw pointers to host and layout, so the fixture keeps
    // ownership of both.
    void SetUp() override
    {
        HudTest::SetUp();
        _hooked.timePool = &_time;
        _font.reset(new Font("fonts/LiberationSans-Bold.ttf", 18));
        _hooked.font = _font.get();
        _layout.reset(new CLeftPanelConfigFile("cfg/leftpanel.cfg"));
        _panel.reset(new CLeftPanel(&_hooked, _layout.get(), counters));
        // The controller's part: the panel's text follows each sum.
        counters.scoreWatch.Set([this] { _panel->UpdateScoreText(); });
    }
    void TearDown() override
    {
        // The elements are released while the panel still exists. Frame(0) then gives the scene a
        // pass to drop them before the base fixture is taken down.
        _panel->DestroyElements();
        _panel.reset();
        Frame(0);
        HudTest::TearDown();
    }

    // The panel as a game starts: built, shown, slots and coins drawn.
    void Build()
    {
        _time.SetBaseTime(65000);
        _panel->InitCastMembers();
        _panel->RefreshHintCoins(numSpecials);
        _panel->RefreshCoins();
        Frame(0);
    }

    // The controller's counters, under the names the cases use.
    PlayerCounters counters = StartingCounters();
    // These are aliases into counters, so a test that assigns score changes what the panel reads.
    // Members are initialised in the order they are declared, so counters has to stay above them.
    int& score = counters.score;
    int& levelScore = counters.levelScore;
    int& numJewels = counters.numJewels;
    int& levelNumJewels = counters.levelNumJewels;
    int& numCoins = counters.numCoins;
    int& numSpecials = counters.numSpecials;
    int& intuitionLevel = counters.intuitionLevel;
    bool& hintAdded = counters.hintAdded;
    // The panel talks to this host and not to the base fixture's _host, so sounds, calls and the
    // current screen are set and read here.
    HookedHost _hooked{&_scene};
    std::unique_ptr<Font> _font;
    std::unique_ptr<CLeftPanelConfigFile> _layout;
    // Declared last, so it is destroyed before the layout, font and host it was built with.
    std::unique_ptr<CLeftPanel> _panel;
};

TEST_F(LeftPanelTest, LayoutReaderReadsItsPointsAndDefaultsToTheOrigin)
{
    EXPECT_EQ(0, _layout->backgroundPos.GetX());
    EXPECT_EQ(19, _layout->hintPos.GetX());
    EXPECT_EQ(85, _layout->hintPos.GetY());
    testsupport::TempDir dir;
    const std::string path = dir.File("leftpanel.cfg");
    // One line ends in CRLF and the other in LF, and both have to be read. A value that is no
    // point, a key that is absent and a file that does not exist each leave the point at 0,0.
    testsupport::WriteFile(path, "[UIElements]\r\nmenupos=30,536\r\nmappos=junk\n");
    CLeftPanelConfigFile partial(path);
    EXPECT_EQ(30, partial.menuPos.GetX());
    EXPECT_EQ(536, partial.menuPos.GetY());
    EXPECT_EQ(0, partial.mapPos.GetX());
    EXPECT_EQ(0, partial.evidencePos.GetY());
    CLeftPanelConfigFile missing(dir.File("none.cfg"));
    EXPECT_EQ(0, missing.journalPos.GetX());
}

TEST_F(LeftPanelTest, BuildsEveryElementInItsPlace)
{
    Build();
    CLeftPanel& p = *_panel;
    EXPECT_EQ(1, _hooked.screensInitialised);
    ASSERT_NE(nullptr, p.loadingIndicator);
    EXPECT_FALSE(p.loadingIndicator->IsVisible());
    EXPECT_EQ(1, p.panelPaper->GetX());
    EXPECT_EQ(153, p.panelPaper->GetY());
    EXPECT_EQ(9, p.clockBack->GetX());
    EXPECT_EQ(11, p.clockFront->GetY());
    EXPECT_EQ(20, p.clockFront->GetPriority());
    EXPECT_EQ(115, p.gears[1]->GetX());
    EXPECT_EQ(572, p.gears[3]->GetY());
    EXPECT_TRUE(p.gears[0]->GetLooping());
    EXPECT_EQ(CLeftPanel::kMapButtonId, p.mapButton->GetID());
    EXPECT_EQ(CLeftPanel::kJournalButtonId, p.shelterButton->GetID());
    EXPECT_EQ(CLeftPanel::kMenuButtonId, p.menuButton->GetID());
    EXPECT_EQ(_layout->menuPos.GetX(), p.menuButton->GetX());
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(p.panelCoins[i]->IsVisible());
        EXPECT_FALSE(p.coinFades[i]->IsVisible());
        EXPECT_FALSE(p.coinPulses[i]->IsVisible());
        EXPECT_EQ(20, p.coinFades[i]->GetPriority());
    }
    EXPECT_EQ(20, p.panelCoins[0]->GetX());
    EXPECT_EQ(100, p.panelCoins[2]->GetX());
    // The fades and pulses are placed by their own corners, not the coin's: fade 0 starts 45 left
    // of coin 0 at 20, and pulse 2 starts 16 left of coin 2 at 100.
    EXPECT_EQ(-25, p.coinFades[0]->GetX());
    EXPECT_EQ(84, p.coinPulses[2]->GetX());
    ASSERT_NE(nullptr, p.gameTimer);
    EXPECT_FALSE(p.gameTimer->IsVisible());
    // The clock is built hidden and stopped with its whole time left, so nothing counts down until
    // Show and Resume are called.
    EXPECT_TRUE(p.gameTimer->stopped);
    EXPECT_EQ(65000, p.gameTimer->GetTimeRemained());
    EXPECT_EQ("0", p.scoreText->GetText());
    EXPECT_EQ(75, p.scoreText->GetX());
    EXPECT_EQ(111, p.zovorText->GetX());
}

TEST_F(LeftPanelTest, SecondBuildMakesNothingNewButRestartsGearsAndHidesFades)
{
    Build();
    // The scene's size shows whether a second build lists anything again, and the background
    // pointer shows that the old element was kept rather than replaced. The stopped gear and the
    // shown fade are set by hand to see them put back.
    const int listed = _scene.Size();
    CastMemberImage* background = _panel->panelBackground;
    _panel->gears[0]->StopLooping(0);
    _panel->coinFades[1]->Show();
    _panel->InitCastMembers();
    EXPECT_EQ(listed, _scene.Size());
    EXPECT_EQ(background, _panel->panelBackground);
    EXPECT_TRUE(_panel->gears[0]->GetLooping());
    EXPECT_FALSE(_panel->coinFades[1]->IsVisible());
}

TEST_F(LeftPanelTest, TheShownPanelWithTheClockRunning)
{
    Build();
    _panel->gameTimer->Show();
    _panel->gameTimer->Resume();
    Run(300);
    Save("panel.png");
    Run(1500);
    // At most 1800 ms have been counted, so at least 63200 of the 65000 are left. Whole seconds
    // give 63 even when the first frame after Resume is not counted.
    EXPECT_EQ(63, _panel->gameTimer->GetTimeRemained() / 1000);
    Save("panel_later.png");
}

TEST_F(LeftPanelTest, HidingThePanelLeavesClockTextsAndSplash)
{
    Build();
    // Build leaves the clock hidden, so it is shown first; otherwise its visibility after hiding
    // the panel would prove nothing.
    _panel->gameTimer->Show();
    _panel->ShowLeftPanel(false);
    EXPECT_FALSE(_panel->panelBackground->IsVisible());
    EXPECT_FALSE(_panel->gears[2]->IsVisible());
    EXPECT_FALSE(_panel->hintSlots[0]->IsVisible());
    EXPECT_FALSE(_panel->menuButton->IsVisible());
    EXPECT_TRUE(_panel->gameTimer->IsVisible());
    EXPECT_TRUE(_panel->scoreText->IsVisible());
    EXPECT_TRUE(_panel->zovorText->IsVisible());
    EXPECT_TRUE(_panel->zovorSplash->IsVisible());
    _panel->ShowLeftPanel(true);
    EXPECT_TRUE(_panel->panelBackground->IsVisible());
    EXPECT_TRUE(_panel->gears[2]->GetLooping());
}

TEST_F(LeftPanelTest, LoadingIndicatorShowsOpaque)
{
    Build();
    // A leftover alpha of 40 stands for an indicator that was part faded: showing it must bring it
    // back to 255, not just make it visible.
    _panel->loadingIndicator->SetAlpha(40);
    _panel->ShowLoadingIndicator(true);
    EXPECT_TRUE(_panel->loadingIndicator->IsVisible());
    EXPECT_EQ(255, _panel->loadingIndicator->GetAlpha());
    _panel->ShowLoadingIndicator(false);
    EXPECT_FALSE(_panel->loadingIndicator->IsVisible());
}

TEST_F(LeftPanelTest, ScoreTextStandsByItsNumberOfDigits)
{
    Build();
    // Each further digit moves the text 9 to the left: x = 75 - 9 * (digits - 1), so 1000 gives 75
    // - 27 = 48. Separators and the minus sign are not counted, which is why -5 stands where 9
    // does.
    const std::vector<std::pair<int, int>> cases = {
        {9, 75},     {10, 66},     {99, 66},      {100, 57}, {1000, 48},
        {99999, 39}, {999999, 30}, {1000000, 21}, {-5, 75},
    };
    for (const auto& c : cases) {
        score = c.first;
        _panel->UpdateScoreText();
        EXPECT_EQ(c.second, _panel->scoreText->GetX()) << c.first;
        EXPECT_EQ(475, _panel->scoreText->GetY()) << c.first;
        if (c.first == 1000000) {
            EXPECT_EQ("1,000,000", _panel->scoreText->GetText());
        }
    }
    EXPECT_EQ("-5", _panel->scoreText->GetText());
}

TEST_F(LeftPanelTest, JewelTextStandsByItsNumberOfDigits)
{
    Build();
    // The steps are uneven, 6 from one digit to two and then 7 to three, so a single factor per
    // digit would not give these places. A negative count is placed like a single digit.
    const std::vector<std::pair<int, int>> cases = {{9, 111}, {10, 105}, {99, 105}, {100, 98}, {-3, 111}};
    for (const auto& c : cases) {
        numJewels = c.first;
        _panel->UpdateZovorTextPos();
        EXPECT_EQ(c.second, _panel->zovorText->GetX()) << c.first;
        EXPECT_EQ(427, _panel->zovorText->GetY()) << c.first;
    }
    // AddZovor raises the total and the level's count together: 1233 becomes 1234, while the level
    // goes from 0 to 1. It also redraws the text and starts the splash looping, with no further
    // call from the test.
    numJewels = 1233;
    _panel->AddZovor();
    EXPECT_EQ(1234, numJewels);
    EXPECT_EQ(1, levelNumJewels);
    EXPECT_EQ("1,234", _panel->zovorText->GetText());
    EXPECT_TRUE(_panel->zovorSplash->GetLooping());
}

TEST_F(LeftPanelTest, HintSlotsShowWhatThePlayerHasAndEnableWhatHeHolds)
{
    Build();
    for (int i = 0; i < CLeftPanel::kHintSlots; ++i) {
        // Five slots to a row, 24 apart. Slot 7, for example, stands at 19 + 24 * 2 = 67 in the
        // second row, at y 105.
        EXPECT_EQ(19 + 24 * (i % 5), _panel->hintSlots[i]->GetX()) << i;
        EXPECT_EQ(i < 5 ? 85 : 105, _panel->hintSlots[i]->GetY()) << i;
    }
    // Two separate limits are at work: intuitionLevel 2 decides how many slots are visible, and
    // the 3 hints held decide how many are enabled. Slot 2 is therefore enabled while hidden.
    _panel->RefreshHintCoins(3);
    EXPECT_EQ(3, numSpecials);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(i < 2, _panel->hintSlots[i]->IsVisible()) << i;
        EXPECT_TRUE(_panel->hintSlots[i]->GetEnabled()) << i;
    }
    EXPECT_FALSE(_panel->hintSlots[3]->GetEnabled());
    // Out of range: visibility and the count change, the enabled states stay.
    intuitionLevel = 5;
    _panel->RefreshHintCoins(11);
    EXPECT_EQ(11, numSpecials);
    EXPECT_TRUE(_panel->hintSlots[4]->IsVisible());
    EXPECT_TRUE(_panel->hintSlots[2]->GetEnabled());
    EXPECT_FALSE(_panel->hintSlots[3]->GetEnabled());
    // Zero is within range, unlike 11, so this call does disable the slots. They stay visible
    // because that depends on intuitionLevel, still 5.
    _panel->RefreshHintCoins(0);
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(_panel->hintSlots[i]->IsVisible()) << i;
        EXPECT_FALSE(_panel->hintSlots[i]->GetEnabled()) << i;
    }
    // A level of 11 is not cut down to the slots there are: even the first one is hidden.
    intuitionLevel = 11;
    _panel->RefreshHintCoins(1);
    EXPECT_FALSE(_panel->hintSlots[0]->IsVisible());
}

TEST_F(LeftPanelTest, CoinsLightTheirPlacesAndTheThirdAddsAHint)
{
    Build();
    _panel->AddCoin();
    EXPECT_TRUE(_panel->coinPulses[0]->IsVisible());
    // AddCoin starts the pulse and raises the count; lighting the coin itself is left to
    // RefreshCoins.
    _panel->RefreshCoins();
    EXPECT_TRUE(_panel->panelCoins[0]->IsVisible());
    EXPECT_FALSE(_panel->panelCoins[1]->IsVisible());
    Run(200);
    EXPECT_FALSE(_panel->coinPulses[0]->IsVisible()); // one pass, then it hides
    _panel->AddCoin();
    _panel->RefreshCoins();
    EXPECT_TRUE(_panel->panelCoins[1]->IsVisible());
    Save("panel_two_coins.png");
    _panel->AddCoin();
    EXPECT_EQ(1, _hooked.Count("AU_3_COINS_FOUND"));
    // One hint was held in two slots, so there is room and the third coin turns into a hint: 1 + 1
    // = 2.
    EXPECT_EQ(2, numSpecials);
    _panel->RefreshHintCoins(numSpecials);
    _panel->RefreshCoins();
    EXPECT_FALSE(hintAdded);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(_panel->panelCoins[i]->IsVisible());
        // With three coins RefreshCoins swaps the lit coins for their fades. The fades are armed
        // here and must be disarmed once they have played.
        EXPECT_TRUE(_panel->coinFades[i]->IsVisible());
        EXPECT_TRUE(_panel->coinFades[i]->IsArmed());
    }
    _panel->ResetCoins();
    EXPECT_EQ(0, numCoins);
    Run(100);
    Save("panel_coin_fades.png");
    Run(900);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(_panel->coinFades[i]->IsVisible()) << i;
        EXPECT_FALSE(_panel->coinFades[i]->IsArmed()) << i;
    }
    // The coins were paid as a hint, so the fades must not launch points as well.
    EXPECT_TRUE(_panel->RewardEffects().empty());
}

// The coin places are driven by counts up to three. With four, AddCoin still counts but starts no
// pulse, RefreshCoins leaves a coin shown by hand as it was, and ResetCoins does not clear the
// count.
TEST_F(LeftPanelTest, AFourthCoinChangesNothingOnThePanel)
{
    Build();
    numCoins = 3;
    _panel->AddCoin();
    EXPECT_EQ(4, numCoins);
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(_panel->coinPulses[i]->IsVisible());
    _panel->panelCoins[1]->Show();
    _panel->RefreshCoins();
    EXPECT_TRUE(_panel->panelCoins[1]->IsVisible());
    _panel->ResetCoins();
    EXPECT_EQ(4, numCoins);
}

// With every slot full, the three fades launch 50, 50 and 150 points that
// fly to the score line.
TEST_F(LeftPanelTest, FullSlotsPayTheCoinsOutAsPoints)
{
    Build();
    _hooked.screen = GameStateHost::kMatch3Screen;
    // Two hints with intuitionLevel 2 fill the slots, and two coins are one short of a set. The
    // next AddCoin therefore completes a set that has no slot to go to: no hint sound, no third
    // hint, and the fades are switched to pay-out.
    numSpecials = 2;
    numCoins = 2;
    // One entry for each reward, filled in two steps: points and launch time when the loop first
    // sees it, landing time and place from the sound hook. The landing fields stay 0 if it does
    // not land.
    struct Flight {
        int points;
        Uint32 launched;
        Uint32 landed;
        int x, y;
    };
    std::vector<Flight> flights;
    std::vector<SFXSDCCastMemberImage*> seen;
    _hooked.onSound = [&](const std::string& name) {
        if (name != "AU_ROLLING_SCORE")
            return;
        // The sound does not say which reward landed, so the hook looks for a listed one that has
        // stopped moving. It has to read the place now, because the reward leaves the list after
        // landing.
        for (SFXSDCCastMemberImage* reward : _panel->RewardEffects())
            if (!reward->IsMoving())
                for (size_t k = 0; k < seen.size(); ++k)
                    if (seen[k] == reward) {
                        flights[k].landed = Ticks();
                        flights[k].x = reward->GetX();
                        flights[k].y = reward->GetY();
                    }
    };
    _panel->AddCoin();
    EXPECT_EQ(0, _hooked.Count("AU_3_COINS_FOUND"));
    EXPECT_EQ(2, numSpecials);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(_panel->coinFades[i]->IsPayOut());
    _panel->RefreshCoins();
    numCoins = 0;
    // Steps of 2 ms keep the measured launch and landing times close to the real ones, which the
    // tolerance of 6 ms below relies on.
    for (int t = 0; t < 2500; t += 2) {
        Frame(2);
        for (SFXSDCCastMemberImage* reward : _panel->RewardEffects())
            if (std::find(seen.begin(), seen.end(), reward) == seen.end()) {
                // Both vectors grow together, so index k in the hook means the same reward in
                // each. The order is that of first sight, which the expected points, durations and
                // targets follow.
                seen.push_back(reward);
                flights.push_back({reward->GetPoints(), Ticks(), 0, 0, 0});
            }
        if (t == 700)
            Save("panel_points_flying.png");
    }
    ASSERT_EQ(3u, flights.size());
    const int points[3] = {50, 50, 150};
    const int durations[3] = {900, 1085, 1214};
    const int targets[3][2] = {{-65, 341}, {-28, 342}, {-17, 345}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(points[i], flights[i].points) << i;
        EXPECT_NEAR(durations[i], static_cast<int>(flights[i].landed - flights[i].launched), 6) << i;
        EXPECT_EQ(targets[i][0], flights[i].x) << i;
        EXPECT_EQ(targets[i][1], flights[i].y) << i;
    }
    // 50 + 50 + 150 = 250, added to the game's score and the level's score alike as the rewards
    // land.
    EXPECT_EQ(250, score);
    EXPECT_EQ(250, levelScore);
    EXPECT_EQ(3, _hooked.Count("AU_ROLLING_SCORE"));
    EXPECT_TRUE(_panel->RewardEffects().empty());
    // The second pass of each fade launched nothing more.
    EXPECT_EQ(3u, seen.size());
}

// Where a reward lands decides what it credits.
TEST_F(LeftPanelTest, LandingRewardsCreditByScreen)
{
    Build();
    // The first three fields set up the landing and the last three are what it must leave behind:
    // the calls made to the host, numCoins and score.
    struct Case {
        int screen;
        const char* key;
        bool pointsMode;
        std::vector<std::string> calls;
        int coins;
        int score;
    };
    // On the search screen a reward is passed on to the host, so numCoins stays 0. On the match-3
    // screen a reward without points counts as a coin, even with the zovor_particle key. In points
    // mode both screens add the 40 to the score, and the map and journal screens credit nothing.
    const std::vector<Case> cases = {
        {GameStateHost::kSearchScreen, "zovor_particle", false, {"pending 100", "zovor"}, 0, 0},
        {GameStateHost::kSearchScreen, "coin_particle", false, {"pending 100", "coin"}, 0, 0},
        {GameStateHost::kSearchScreen, "coin_particle", true, {"pending 100"}, 0, 40},
        {GameStateHost::kMatch3Screen, "zovor_particle", false, {}, 1, 0},
        {GameStateHost::kMatch3Screen, "coin_particle", true, {}, 0, 40},
        {GameStateHost::kMapScreen, "coin_particle", false, {}, 0, 0},
        {GameStateHost::kJournalScreen, "zovor_particle", false, {}, 0, 0},
    };
    for (const Case& c : cases) {
        _hooked.screen = c.screen;
        _hooked.calls.clear();
        numCoins = score = 0;
        // Taken before the reward is made, so the same size afterwards shows that the landed
        // reward has also left the scene, not just the panel's list.
        const int listed = _scene.Size();
        SFXSDCCastMemberImage* reward =
            new SFXSDCCastMemberImage(_panel.get(), 10, c.key, 400, 300, c.pointsMode);
        // Set in all cases, so those without points mode also show that the 40 is then ignored.
        reward->SetPoints(40);
        reward->MoveTo(60, 420, 300, kTimeTransformLinear, 1.0f);
        _panel->AddRewardEffect(reward);
        // The flight takes 300 ms, so 400 leaves time for the landing and for the scene to drop
        // the sprite.
        Run(400);
        EXPECT_EQ(c.calls, _hooked.calls) << c.screen << " " << c.key;
        EXPECT_EQ(c.coins, numCoins) << c.screen << " " << c.key;
        EXPECT_EQ(c.score, score) << c.screen << " " << c.key;
        EXPECT_TRUE(_panel->RewardEffects().empty()) << c.screen << " " << c.key;
        EXPECT_EQ(listed, _scene.Size()) << c.screen << " " << c.key;
    }
}

TEST_F(LeftPanelTest, ThirdCoinLandingOnMatch3MakesAHintAndStartsAgain)
{
    Build();
    _hooked.screen = GameStateHost::kMatch3Screen;
    numCoins = 2;
    SFXSDCCastMemberImage* reward =
        new SFXSDCCastMemberImage(_panel.get(), 10, "coin_particle", 400, 300, false);
    // The landing makes it three coins with one slot free. The panel then does the whole exchange
    // by itself: hints go from 1 to 2, coins back to 0, and the second slot is enabled without a
    // refresh from the test.
    reward->MoveTo(60, 160, 200, kTimeTransformLinear, 1.0f);
    _panel->AddRewardEffect(reward);
    Run(300);
    EXPECT_EQ(2, numSpecials);
    EXPECT_EQ(0, numCoins);
    EXPECT_TRUE(_panel->hintSlots[1]->GetEnabled());
    EXPECT_EQ(1, _hooked.Count("AU_3_COINS_FOUND"));
}

TEST_F(LeftPanelTest, AFadeMadeWithAnotherKeyOnlyMarksTheHint)
{
    Build();
    hintAdded = false;
    SFXSCastMemberImage* fade = new SFXSCastMemberImage(_panel.get(), 20, "coin_pulse", 20, 110);
    // Pay-out alone does not launch points: with this key the end of the pass just raises
    // hintAdded and hides the fade.
    fade->SetPayOut(true);
    fade->Loop(10, 1, 0, 0);
    Run(200);
    EXPECT_TRUE(hintAdded);
    EXPECT_FALSE(fade->IsVisible());
    EXPECT_TRUE(_panel->RewardEffects().empty());
    // The test made this fade and it is in none of the panel's own slots, so it is handed to the
    // scene for deletion here.
    _scene.SafeDelete(fade);
}

TEST_F(LeftPanelTest, DestroyingTheElementsEmptiesTheScene)
{
    Build();
    SFXSDCCastMemberImage* reward =
        new SFXSDCCastMemberImage(_panel.get(), 10, "coin_particle", 400, 300, false);
    // A flight of 5000 ms is still under way after the 10 ms frame, so the elements are destroyed
    // with a reward in the air. It must go with them instead of landing on a panel without
    // elements.
    reward->MoveTo(60, 160, 5000, kTimeTransformLinear, 1.0f);
    _panel->AddRewardEffect(reward);
    Frame(10);
    // TearDown calls this again, so a second call with nothing left to release has to work.
    _panel->DestroyElements();
    Frame(0);
    EXPECT_EQ(0, _scene.Size());
    EXPECT_EQ(nullptr, _panel->gameTimer);
    EXPECT_EQ(0, _time.NumTimers());
    EXPECT_TRUE(_panel->RewardEffects().empty());
}

TEST_F(LeftPanelTest, JournalSwitchBuildsOnlyTheMissingFixedElements)
{
    // Build is deliberately not called: this starts from an empty panel, so what is null
    // afterwards is what the journal leaves out.
    _panel->CreateJournalElements(false);
    CLeftPanel& p = *_panel;
    EXPECT_EQ(nullptr, p.gameTimer);
    EXPECT_EQ(nullptr, p.scoreText);
    EXPECT_EQ(nullptr, p.coinPulses[0]);
    EXPECT_EQ(nullptr, p.loadingIndicator);
    EXPECT_EQ(41, p.panelFrame->GetPriority());
    EXPECT_EQ(41, p.menuButton->GetPriority());
    EXPECT_EQ(-6, p.gears[0]->GetX());
    EXPECT_EQ(567, p.gears[3]->GetY());
    EXPECT_EQ(40, p.gears[1]->GetPriority());
    EXPECT_FALSE(p.mapButton->GetEnabled());
    EXPECT_FALSE(p.shelterButton->GetEnabled());
    // The new slots were laid out and drawn from the hints held.
    EXPECT_EQ(19 + 24, p.hintSlots[1]->GetX());
    EXPECT_TRUE(p.hintSlots[0]->GetEnabled());
    EXPECT_FALSE(p.hintSlots[1]->GetEnabled());
    EXPECT_FALSE(p.hintSlots[2]->IsVisible());
    // The game's entry then adds what the journal does not make.
    const int listed = _scene.Size();
    _panel->InitCastMembers();
    EXPECT_NE(nullptr, p.gameTimer);
    // The gears made for the journal are kept, and the game's build does not move them to its own
    // places.
    EXPECT_EQ(-6, p.gears[0]->GetX());
    EXPECT_GT(_scene.Size(), listed);
    const int built = _scene.Size();
    // With all elements present, this call adds nothing to the scene, yet the map button must
    // still end up disabled.
    _panel->CreateJournalElements(true);
    EXPECT_EQ(built, _scene.Size());
    EXPECT_FALSE(p.mapButton->GetEnabled());
}

} // namespace
