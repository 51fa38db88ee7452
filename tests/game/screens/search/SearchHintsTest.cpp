// Hints and the first-time balloons of a search screen: which item a hint
// may point at, the ring its sparkles fly out in, what a refused hint costs,
// where each balloon opens and when, what its done button and tick box do,
// and what resetting and killing the balloons keep.

#include "game/screens/search/SearchTestSupport.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "app/Framework.h"
#include "hud/CCommonGameTimer.h"
#include "screens/search/CSearchConfigFile.h"
#include "screens/search/SCheckBoxClass.h"
#include "sprites/CastMemberButton.h"
#include "sprites/CastMemberImage.h"
#include "state/CDKGameStateData.h"
#include "state/CGameTime.h"

using namespace searchtest;

namespace {

// Reads the target of a sprite's timed move and the length of its fade.
struct Peek : CastMemberImage {
    // The member pointer is named through Peek, which passes the access check for a protected
    // member. Its type still belongs to the class that declares the field, so it can be applied to
    // a plain CastMember pointer without casting the sprite to Peek.
    static int TargetX(CastMember* m) { return m->*(&Peek::_moveTargetX); }
    static int TargetY(CastMember* m) { return m->*(&Peek::_moveTargetY); }
    static unsigned FadeMs(CastMember* m) { return m->*(&Peek::_fadeDuration); }
};

// A location of n clue items in a row, then a jewel and a coin; every item
// required by set 1.
std::map<std::string, std::string> ItemsLocation(int n)
{
    // The count is n + 3 because element_0 is the background, elements 1 to n are the clue items,
    // and the jewel and the coin follow as n + 1 and n + 2. It has to match the sections written
    // below.
    std::string layout =
        "[elements]\nelements=" + std::to_string(n + 3) + "\n[element_0]\nimg=back.png\npos=0,0\n";
    std::string required = "[search_1_required]\n";
    // Items wrap into rows by their number: item 9 lies at 560,200, item 10 at 200,350 and item 12
    // at 280,350. Numbering starts at 1, so item i is expected at clueItems[i - 1].
    for (int i = 1; i <= n; ++i) {
        const std::string id = "item" + std::to_string(i);
        layout += "[element_" + std::to_string(i) + "]\nid=" + id + "\ntype=item\nimg=" + id +
                  ".png\npos=" + std::to_string(200 + 40 * (i % 10)) + "," +
                  std::to_string(200 + 150 * (i / 10)) + "\n";
        required += id + "\n";
    }
    // The jewel and the coin go into the layout alone; the required list holds just the clue
    // items. Tests that need the jewel take it from the screen's jewels.
    layout += "[element_" + std::to_string(n + 1) + "]\nid=gem\nzovor=zovor\nimg=gem.png\npos=300,400\n";
    layout += "[element_" + std::to_string(n + 2) + "]\nid=coin\ncoin=coin\nimg=coin.png\npos=500,400\n";
    return {{"layout.cfg", layout}, {"searches.cfg", required}};
}

// Fixture for the hint tests. Its helpers work on the public state of the screen: the hinted flag
// of the clue items and the list of flying sparkles.
class Hints : public SearchFixture {
protected:
    // The test's items, entered and played up to the play state.
    RecordingScreen* Playing(int items)
    {
        // The order matters: the fixture begins first, the screen is built from the files on disk,
        // then entered, then run until it rests in play. A screen that never gets there is
        // reported here but still returned.
        Begin();
        RecordingScreen* screen = Build(WriteLocation(ItemsLocation(items)), 1);
        Enter(screen);
        EXPECT_TRUE(RunUntilPlaying(screen));
        return screen;
    }
    // Returns the lowest flagged index, or -1 when nothing is flagged. Flags stay set from one
    // hint to the next, so the answer names the latest hint only if the flags were cleared before
    // it.
    int HintedIndex(CSearchScreen* screen)
    {
        for (size_t i = 0; i < screen->clueItems.size(); ++i)
            if (screen->clueItems[i]->hinted)
                return int(i);
        return -1;
    }
    // The indexes a fresh hint picks over a few seeds.
    std::set<int> Picks(CSearchScreen* screen, unsigned seeds)
    {
        std::set<int> picks;
        for (unsigned seed = 1; seed <= seeds; ++seed) {
            // Clearing the flags gives each seed the full set of candidates, and HideHint takes
            // away the sparkles of the previous round, since ShowHint refuses while any still fly.
            // Seeding just before the call makes the pick repeatable.
            for (CSearchScreenItem* item : screen->clueItems)
                item->hinted = false;
            screen->HideHint();
            Framework::SetSeed(seed);
            EXPECT_TRUE(screen->ShowHint());
            picks.insert(HintedIndex(screen));
        }
        // The last round's sparkles are removed, but its item keeps the hinted flag; findable
        // flags are never touched here.
        screen->HideHint();
        return picks;
    }
    // Turns item pointers into positions in clueItems, so that expectations can be written as
    // numbers. A pointer that is not a clue item becomes -1, which no expected set contains, so a
    // stray candidate fails the comparison.
    static std::set<int> IndexesOf(CSearchScreen* screen, const std::vector<CSearchScreenItem*>& items)
    {
        std::set<int> indexes;
        for (CSearchScreenItem* item : items) {
            const auto at = std::find(screen->clueItems.begin(), screen->clueItems.end(), item);
            indexes.insert(at == screen->clueItems.end() ? -1 : int(at - screen->clueItems.begin()));
        }
        return indexes;
    }
};

TEST_F(Hints, TheHintPicksAmongTheCluesTheListShows)
{
    Begin();
    RecordingScreen* screen = Build(WriteLocation(ItemsLocation(12)), 1);
    ASSERT_EQ(screen->clueItems.size(), 12u);
    const std::set<int> all = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    // One row sets up the flags of all twelve items and the number of visible lines, then names
    // the candidates expected. The two middle sets hold indexes into clueItems.
    struct Case {
        int lines;
        std::set<int> unfindable;
        std::set<int> hinted;
        std::set<int> candidates;
        const char* why;
    };
    // In the row with three lines, item 0 is not findable and item 2 is hinted already. Both are
    // passed over without using up a line, so the three places go to 1, 3 and 4. Counting items
    // instead would have stopped after index 2 and left just item 1.
    const Case cases[] = {
        {8, {}, {}, {0, 1, 2, 3, 4, 5, 6, 7}, "the first eight in load order"},
        {0, {}, {}, all, "no visible-line limit: any candidate"},
        {20, {}, {}, all, "more lines than items"},
        {8, {0, 1, 2, 3}, {}, {4, 5, 6, 7, 8, 9, 10, 11}, "items already under way are no candidates"},
        {8, {}, {1, 5}, {0, 2, 3, 4, 6, 7, 8, 9}, "items hinted already are no candidates"},
        {3, {0}, {2}, {1, 3, 4}, "the limit counts candidates, not items"},
        {8, all, {}, {}, "nothing findable: no candidate"},
    };
    for (const Case& c : cases) {
        // Both flags are written for all items in every round, so nothing carries over from the
        // row before.
        for (size_t i = 0; i < screen->clueItems.size(); ++i) {
            screen->clueItems[i]->findable = c.unfindable.count(int(i)) == 0;
            screen->clueItems[i]->hinted = c.hinted.count(int(i)) != 0;
        }
        EXPECT_EQ(IndexesOf(screen, CSearchScreen::HintCandidates(screen->clueItems, c.lines)), c.candidates)
            << c.why;
    }

    // The screen's own hint picks among those candidates, not always the same.
    for (CSearchScreenItem* item : screen->clueItems)
        item->findable = true;
    // Eight lines with items 0 to 3 under way leave 4 to 11, the same set as the fourth row above.
    // This time the screen's own ShowHint has to respect it.
    screen->GetSettings()->clueLines = 8;
    for (int i = 0; i < 4; ++i)
        screen->clueItems[size_t(i)]->findable = false;
    const std::set<int> picks = Picks(screen, 24);
    // With 24 seeds and eight candidates, a single repeated pick would mean that the choice
    // ignores the random generator.
    EXPECT_GT(picks.size(), 1u);
    for (int pick : picks)
        EXPECT_TRUE(pick >= 4 && pick <= 11) << pick;
}

TEST_F(Hints, EightSparklePairsFlyOutInARingWithTheirFadeTimes)
{
    Begin();
    RecordingScreen* screen = Build(WriteLocation(ItemsLocation(1)), 1);
    CSearchConfigFile* settings = screen->GetSettings();
    settings->sparklesCount = 8;
    settings->sparkleRadius = 40;
    settings->sparkleLifetime = 800;
    // The fixed seed keeps the pictures the same from run to run. The loop still reads which
    // picture a pair got and derives its expectations from that, so it does not depend on a
    // particular draw.
    Framework::SetSeed(77);
    ASSERT_TRUE(screen->ShowHint());
    CSearchScreenItem* item = screen->clueItems[0];
    // The centre uses the same integer halving for both axes; an item 41 wide counts 20 from its
    // left edge.
    const int cx = item->GetX() + item->GetW() / 2;
    const int cy = item->GetY() + item->GetH() / 2;
    // A count of eight means eight pairs, so 16 sprites, stored as first and second of pair j at
    // 2j and 2j + 1.
    ASSERT_EQ(screen->hintSparkles.size(), 16u);
    // Four angles serve eight pairs: pairs 4 to 7 reuse them through j % 4 and get negative
    // distances, which puts them on the opposite side of the centre.
    const float angles[4] = {0.0f, 0.7676f, 1.5351f, 2.3027f};
    for (int j = 0; j < 8; ++j) {
        CastMemberImage* first = screen->hintSparkles[size_t(2 * j)];
        CastMemberImage* second = screen->hintSparkles[size_t(2 * j + 1)];
        const bool sparkle = first->GetImageResourceKey() == "img_sparkle";
        EXPECT_EQ(first->GetImageResourceKey(), second->GetImageResourceKey()) << "a pair shares its picture";
        EXPECT_EQ(first->GetName(), "HintSparkle");
        EXPECT_EQ(first->GetX(), cx) << "they set off from the centre";
        EXPECT_EQ(first->GetPriority(), 30);
        const bool out = j < 4;
        // Distances are in units of the radius. Pairs with the sparkle picture fly to 1 and 2, or
        // -1 and -2 on the far side; pairs with the other picture fly to 2 and 1, or -1 and -1. So
        // the two sprites of a far pair with the other picture share one target.
        const int d1 = sparkle ? (out ? 1 : -1) : (out ? 2 : -1);
        const int d2 = sparkle ? (out ? 2 : -2) : (out ? 1 : -1);
        const float theta = angles[j % 4];
        for (int s = 0; s < 2; ++s) {
            CastMemberImage* sprite = s == 0 ? first : second;
            const int d = s == 0 ? d1 : d2;
            // Sine drives x and cosine drives y, so angle 0 points straight down. For pair 1 at
            // distance 1 the target is about 40 * 0.694 = 27.8 right of and 40 * 0.720 = 28.8
            // below the centre. The tolerance leaves room for a pixel lost when the target becomes
            // an integer.
            EXPECT_NEAR(Peek::TargetX(sprite), cx + d * 40 * std::sin(theta), 1.01) << j << "/" << s;
            EXPECT_NEAR(Peek::TargetY(sprite), cy + d * 40 * std::cos(theta), 1.01) << j << "/" << s;
        }
        // In each pair one sprite fades over the full lifetime of 800 and the other over half of
        // it, except in pair 0, where both take 800. Which of the two is the long one depends on
        // the picture: the first for a sparkle, the second otherwise.
        const unsigned later = j == 0 ? 800u : 400u;
        EXPECT_EQ(Peek::FadeMs(first), sparkle ? 800u : later) << j;
        EXPECT_EQ(Peek::FadeMs(second), sparkle ? later : 800u) << j;
    }
    EXPECT_EQ(screen->Count("AU_HINT_REVEAL"), 1);
}

TEST_F(Hints, AHintSlotSpendsAHintOnlyWhenOneShows)
{
    RecordingScreen* screen = Playing(3);
    _script->counters.numSpecials = 0;
    // With no hints held the click makes no sound, not even the refusal sound, which is kept for a
    // hint that is held but cannot be shown.
    screen->ButtonClicked(CSearchScreen::kHintSlotId, 1);
    EXPECT_TRUE(screen->sounds.empty()) << "no hints held: nothing at all";

    _script->counters.numSpecials = 2;
    screen->ButtonClicked(CSearchScreen::kHintSlotId, 1);
    EXPECT_EQ(_script->counters.numSpecials, 1);
    EXPECT_EQ(screen->Count("AU_HINT_USE"), 1);
    // The click itself pays for the hint and plays AU_HINT_USE. AU_HINT comes later, when the
    // following frames run the hint's state, so a few frames are needed before it can be counted.
    Run(20);
    EXPECT_EQ(screen->Count("AU_HINT"), 1) << "the hint's own state ran";
    EXPECT_EQ(screen->GetNextState(), CSearchScreen::kStatePlaying) << "play resumes after a pause";
    // A state is still scheduled here, so the screen does not count as being in play and the click
    // is dropped without a sound. This differs from the refusal below, which happens in play and
    // is heard.
    screen->ButtonClicked(CSearchScreen::kHintSlotId, 1);
    EXPECT_EQ(_script->counters.numSpecials, 1) << "outside play nothing happens";
    EXPECT_EQ(screen->Count("AU_FAIL_TO_PURCHASE_SKILL"), 0);
    Run(600);
    // A next state of -1 means nothing is scheduled any more. Play must have resumed before the
    // next click, or the click would be ignored rather than refused.
    ASSERT_EQ(screen->GetNextState(), -1);
    ASSERT_FALSE(screen->hintSparkles.empty()) << "the sparkles still fly";
    screen->ButtonClicked(CSearchScreen::kHintSlotId, 1);
    EXPECT_EQ(screen->Count("AU_FAIL_TO_PURCHASE_SKILL"), 1);
    EXPECT_EQ(_script->counters.numSpecials, 1) << "a refused hint costs nothing";
    Run(2200);
    EXPECT_TRUE(screen->hintSparkles.empty()) << "the first pair's fade ends the hint";
    // Once the sparkles are gone the same click succeeds again and takes the last hint, from 1 to
    // 0.
    screen->ButtonClicked(CSearchScreen::kHintSlotId, 1);
    EXPECT_EQ(_script->counters.numSpecials, 0);
}

TEST_F(Hints, WithoutSparklesAHintReturnsToPlayThroughItsOwnState)
{
    RecordingScreen* screen = Playing(3);
    // A count of zero leaves no sparkles whose end could finish the hint, so the way back to play
    // has to come from the hint's scheduled state alone.
    screen->GetSettings()->sparklesCount = 0;
    ASSERT_TRUE(screen->ShowHint());
    EXPECT_TRUE(screen->hintSparkles.empty());
    Run(20);
    EXPECT_EQ(screen->Count("AU_HINT"), 1) << "the hint's own state ran";
    EXPECT_EQ(screen->GetNextState(), CSearchScreen::kStatePlaying);
    Run(600);
    EXPECT_EQ(screen->GetState(), CSearchScreen::kStatePlaying);
    EXPECT_EQ(screen->GetNextState(), -1);
    EXPECT_TRUE(screen->ShowHint()) << "nothing flies, so the next hint is not refused";
}

TEST_F(Hints, OnceEveryClueWasHintedTheHintsStartOver)
{
    Begin();
    RecordingScreen* screen = Build(WriteLocation(ItemsLocation(3)), 1);
    for (int i = 0; i < 3; ++i) {
        // HideHint between the rounds is needed because a hint is refused while sparkles fly.
        // Three hints on three items also show that no item is picked twice before all have had
        // their turn.
        ASSERT_TRUE(screen->ShowHint());
        screen->HideHint();
    }
    for (CSearchScreenItem* item : screen->clueItems)
        EXPECT_TRUE(item->hinted);
    // With all three flagged there is no candidate left, so ShowHint clears the flags and picks
    // afresh. That leaves exactly one flag set, the new pick's.
    ASSERT_TRUE(screen->ShowHint());
    int hinted = 0;
    for (CSearchScreenItem* item : screen->clueItems)
        hinted += item->hinted ? 1 : 0;
    EXPECT_EQ(hinted, 1);
    screen->HideHint();
    // Unhinted items that are all under way leave nothing to point at.
    for (CSearchScreenItem* item : screen->clueItems)
        item->findable = item->hinted;
    // One item is findable but hinted, the other two are unhinted but not findable, so there is no
    // candidate. The flags are not started over either, because that needs all clues to have been
    // hinted, and the call reports failure.
    EXPECT_FALSE(screen->ShowHint());
}

// ---------------------------------------------------------------- balloons

class Balloons : public Hints {
protected:
    // The balloon switch is turned on after the hand-over is past. Tests that measure the
    // countdown then call RestartBalloonSequence themselves, to start from a known point.
    RecordingScreen* Tips(int items)
    {
        RecordingScreen* screen = Playing(items);
        Run(1100); // the hand-over from the loading splash ends
        _script->toolTips.SetOn(true);
        return screen;
    }
    // Puts an item so that its centre lies on (cx, cy).
    void Centre(CSearchScreenItem* item, int cx, int cy)
    {
        // Move takes the top left corner, so half the size is taken off, with the same integer
        // halving the sparkle test uses to find the centre.
        item->Move(cx - item->GetW() / 2, cy - item->GetH() / 2, false);
    }
    // Balloon numbers start at 1 and the arrays at 0. The array called done records that a balloon
    // was shown; completed records that it was dismissed. Mixing up the two reverses what a reset
    // is expected to keep.
    bool Shown(int n) { return _script->toolTips.done[n - 1]; }
    bool Dismissed(int n) { return _script->toolTips.completed[n - 1]; }
};

TEST_F(Balloons, PositionRulesKeepTheBalloonOnTheScreen)
{
    Begin();
    RecordingScreen* screen = Build(WriteLocation(ItemsLocation(1)), 1);
    CSearchScreenItem* item = screen->clueItems[0];
    // The rows stand on both sides of three limits: centre x from 206 to 590, and centre y from
    // 162. Balloon 03 opens 45 left of and 151 above the centre, so these limits put its left edge
    // between 161 and 545 and its top at 11 or lower.
    struct Case {
        int cx, cy;
        bool fits;
    } centres[] = {{590, 300, true},  {591, 300, false}, {206, 300, true},
                   {205, 300, false}, {400, 162, true},  {400, 161, false}};
    for (const Case& c : centres) {
        Centre(item, c.cx, c.cy);
        EXPECT_EQ(CSearchScreen::BalloonFits(3, item), c.fits) << c.cx << "," << c.cy;
    }
    // Balloons 05 and 06 test the item's left edge instead of its centre.
    for (int number : {5, 6}) {
        item->Move(206, 300, false);
        EXPECT_TRUE(CSearchScreen::BalloonFits(number, item));
        // At a left edge of 205 the centre of an item two or more pixels wide would still be at
        // 206 or beyond and pass. The refusal therefore shows that the edge is what counts.
        item->Move(205, 300, false);
        EXPECT_FALSE(CSearchScreen::BalloonFits(number, item));
    }
}

TEST_F(Balloons, Balloon03OpensAfter530TicksOfPlayAboveTheFirstItemThatFits)
{
    RecordingScreen* screen = Tips(3);
    CSearchScreenItem* first = screen->clueItems[0];
    CSearchScreenItem* second = screen->clueItems[1];
    Centre(first, 400, 100); // too high for a balloon
    Centre(second, 400, 300);
    screen->RestartBalloonSequence();
    int ticks = 0;
    // Time is compared in whole ticks of 50 ms, the unit of the sequence, so 530 ticks are 26.5
    // seconds of play.
    const Uint32 start = controllertest::Ticks() / 50;
    // The limit of 700 ticks ends the loop if no balloon ever opens; the range checks below then
    // fail instead of the test hanging.
    for (; ticks < 700 && screen->NoToolTipsActive(); ticks = int(controllertest::Ticks() / 50 - start))
        Run(10);
    EXPECT_GE(ticks, 529);
    EXPECT_LE(ticks, 531) << "500 ticks, then 30 more";
    CSearchScreen::Balloon& balloon = screen->BalloonOf(3);
    ASSERT_NE(balloon.image, nullptr);
    // The balloon hangs on the second item's centre at 400,300, which puts its corner at 355,149.
    // The tick box and the done button are placed from that corner, not from the item.
    EXPECT_EQ(balloon.image->GetX(), 400 - 45);
    EXPECT_EQ(balloon.image->GetY(), 300 - 151);
    EXPECT_EQ(balloon.box->GetX(), 355 + 84);
    EXPECT_EQ(balloon.box->GetY(), 149 + 91);
    EXPECT_EQ(balloon.done->GetX(), 355 + 182);
    EXPECT_EQ(balloon.done->GetY(), 149 + 88);
    // The target keeps the item's id, which later decides whose clicks still get through. The
    // first item was skipped because its centre, at y 100, lies above the limit of 162.
    EXPECT_EQ(balloon.target, second->GetITEMID());
    EXPECT_TRUE(second->balloonShown);
    EXPECT_TRUE(Shown(3));
    EXPECT_EQ(screen->Count("AU_POPUP"), 1);
    // Its parts fade in over 100 ms.
    EXPECT_LT(balloon.image->GetAlpha(), 255);
    EXPECT_LT(balloon.done->GetAlpha(), 255);
    // Slightly longer than the fade, so that the frame that completes it is included.
    Run(120);
    EXPECT_EQ(balloon.image->GetAlpha(), 255);
    // A 50 ms boundary while the sequence waits removes nothing.
    Run(500);
    EXPECT_NE(screen->BalloonOf(3).image, nullptr);
    EXPECT_TRUE(balloon.image->IsVisible());
    // While it is up, presses and clicks on other items are held back.
    first->findable = true;
    // Clicked returns true although nothing was collected: the item reports the click as handled.
    // The findable flag is what tells a swallowed click from a find.
    EXPECT_TRUE(first->Clicked(nullptr, 1));
    EXPECT_TRUE(first->IsFindable()) << "a click on an item the balloon does not point at is swallowed";
}

// The idle loop may sleep through the countdown: the sequence is due only in
// the tick that ends it, and frames 100 ms apart count the ticks between them
// (a gap longer than the loop's longest wait counts no more than that wait).
TEST_F(Balloons, TheCountdownLetsTheLoopSleepAndCountsTheTicksBetweenFrames)
{
    RecordingScreen* screen = Tips(3);
    Centre(screen->clueItems[0], 400, 300);
    screen->RestartBalloonSequence();
    Run(10);
    const Uint32 ticks = controllertest::Ticks();
    const int left = screen->balloonCountdown;
    // A large remainder shows that the countdown has started and is far from its end, so the due
    // time below is computed in the middle of the wait.
    ASSERT_GT(left, 400);
    // The due time is the first argument plus the milliseconds until the tick that ends the
    // countdown. With the tick clock at 10020 and 499 ticks left, that tick begins at (200 + 499)
    // * 50 = 34950, which is 24930 ms away, so the result is 25930.
    EXPECT_EQ(screen->BalloonDueTime(1000, ticks), 1000 + (ticks / 50 + Uint32(left)) * 50 - ticks);

    int elapsed = 0;
    // Some ticks were already counted in the run above. Taking them off the current tick gives the
    // tick at which the countdown began, so elapsed covers the whole wait.
    const Uint32 start = ticks / 50 - Uint32(CSearchScreen::kBalloonFirstCountdown - left);
    // Frames of 100 ms see every second tick, so the balloon can open later than with short
    // frames; hence the upper bound of 533 instead of 531.
    for (; elapsed < 700 && screen->NoToolTipsActive(); elapsed = int(controllertest::Ticks() / 50 - start))
        Run(100, 100);
    EXPECT_GE(elapsed, 529);
    EXPECT_LE(elapsed, 533) << "500 ticks, then 30 more, in frames of two ticks";
    EXPECT_NE(screen->BalloonOf(3).image, nullptr);

    screen->KillToolTips();
    screen->RestartBalloonSequence();
    Run(10);
    const int before = screen->balloonCountdown;
    // One single frame of 2 s spans 40 ticks, yet the countdown may drop by no more than
    // kBalloonCatchUpTicks.
    Run(2000, 2000);
    EXPECT_EQ(before - screen->balloonCountdown, int(CSearchScreen::kBalloonCatchUpTicks))
        << "a stall of 2 s";
}

TEST_F(Balloons, NoBalloonWhileTheClockIsPausedOrTheSwitchIsOff)
{
    RecordingScreen* screen = Tips(3);
    _script->gameState->timePool->SetBaseTime(6000000);
    // The clock is handed over stopped, and the switch is already on, so the clock is the one
    // thing holding the countdown in the first run.
    GiveClock(true);
    screen->RestartBalloonSequence();
    // The sequence counts 50 ms ticks, one a frame at most: frames of 50 ms
    // count every tick that frames of 10 ms would.
    Run(600 * 50, 50);
    EXPECT_TRUE(screen->NoToolTipsActive()) << "a paused clock holds the countdown";
    EXPECT_EQ(screen->balloonCountdown, CSearchScreen::kBalloonFirstCountdown);
    // Now the clock runs and the switch is off, which tests the second condition by itself. Each
    // run lasts 600 ticks, more than the 530 a balloon needs, so staying empty is not a matter of
    // too little time.
    _script->leftPanel->gameTimer->stopped = false;
    _script->toolTips.SetOn(false);
    Run(600 * 50, 50);
    EXPECT_TRUE(screen->NoToolTipsActive());
    _script->toolTips.SetOn(true);
    Run(600 * 50, 50);
    EXPECT_FALSE(screen->NoToolTipsActive());
}

TEST_F(Balloons, TheDoneButtonClosesTheFirstVisibleBalloonAndMovesTheSequenceOn)
{
    RecordingScreen* screen = Tips(3);
    // Balloons 03 to 06 set a countdown of 250 and advance the step; 22 to 24 set 80 and leave the
    // step alone. Balloon 06 is the mixed case: it advances the step but waits just 80.
    struct Case {
        int number;
        int countdown;
        int stepChange;
    } cases[] = {{3, 250, 1}, {4, 250, 1}, {5, 250, 1}, {6, 80, 1}, {22, 80, 0}, {23, 80, 0}, {24, 80, 0}};
    for (const Case& c : cases) {
        // The step is put back to 2 in each round, so the change belongs to this balloon alone.
        screen->balloonStep = 2;
        // Balloons 03, 05 and 06 point at an item; 04 and the ones from 22 on stand by themselves
        // and get no target.
        screen->OpenBalloon(c.number, 300, 200,
                            c.number <= 6 && c.number != 4 ? screen->clueItems[0] : nullptr);
        ASSERT_FALSE(screen->NoToolTipsActive()) << c.number;
        screen->ButtonClicked(CSearchScreen::kBalloonDoneId, 1);
        // Whether a tip is active depends on visibility, not existence: the sprites checked below
        // are still there.
        EXPECT_TRUE(screen->NoToolTipsActive()) << c.number;
        EXPECT_TRUE(Dismissed(c.number)) << c.number;
        EXPECT_EQ(screen->balloonCountdown, c.countdown) << c.number;
        EXPECT_EQ(screen->balloonStep, 2 + c.stepChange) << c.number;
        CSearchScreen::Balloon& balloon = screen->BalloonOf(c.number);
        ASSERT_NE(balloon.image, nullptr) << "closed balloons stay, hidden, until a reset or kill";
        EXPECT_FALSE(balloon.box->IsVisible());
        EXPECT_FALSE(balloon.done->IsVisible());
    }
    // With nothing up the button does nothing.
    screen->balloonCountdown = 7;
    screen->ButtonClicked(CSearchScreen::kBalloonDoneId, 1);
    EXPECT_EQ(screen->balloonCountdown, 7);
}

TEST_F(Balloons, ResetOffersUndismissedBalloonsAgainAndKillKeepsTheFlags)
{
    RecordingScreen* screen = Tips(3);
    // Balloon 03 is opened and dismissed, balloon 04 merely opened. Both count as shown, and the
    // difference between them is what the reset has to respect.
    screen->OpenBalloon(3, 300, 200, screen->clueItems[0]);
    screen->ButtonClicked(CSearchScreen::kBalloonDoneId, 1);
    screen->OpenBalloon(4, 160, 10, nullptr);
    EXPECT_TRUE(Shown(3));
    EXPECT_TRUE(Shown(4));
    screen->KillToolTips();
    EXPECT_EQ(screen->BalloonOf(4).image, nullptr);
    EXPECT_TRUE(Shown(4)) << "killing keeps the flags";
    EXPECT_FALSE(Dismissed(4));
    // Opened again so that the reset has a live balloon to remove, as well as a flag to clear.
    screen->OpenBalloon(4, 160, 10, nullptr);
    screen->ResetToolTips();
    EXPECT_EQ(screen->BalloonOf(3).image, nullptr);
    EXPECT_EQ(screen->BalloonOf(4).image, nullptr);
    EXPECT_FALSE(screen->BalloonOf(4).shownHere);
    EXPECT_TRUE(Shown(3)) << "dismissed: stays shown";
    EXPECT_FALSE(Shown(4)) << "never dismissed: offered again";
}

TEST_F(Balloons, TheTickBoxTurnsEveryLaterBalloonOff)
{
    RecordingScreen* screen = Tips(3);
    screen->OpenBalloon(4, 160, 10, nullptr);
    SCheckBoxClass* box = screen->BalloonOf(4).box;
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetFrame(), 0);
    // Frame 0 goes with the switch on and frame 1 with it off; releasing the mouse on the box
    // flips both together.
    box->MouseUp(0, 0, 1);
    EXPECT_FALSE(_script->toolTips.On());
    EXPECT_EQ(box->GetFrame(), 1);
    EXPECT_FALSE(screen->NoToolTipsActive()) << "the balloon up stays until its done button";
    screen->ButtonClicked(CSearchScreen::kBalloonDoneId, 1);
    // Balloon 04 is not offered again once its shown flag is set. Clearing the flag leaves the
    // switch as the sole reason why the next call opens nothing.
    _script->toolTips.done[4 - 1] = false;
    screen->TimeToolTip();
    EXPECT_TRUE(screen->NoToolTipsActive()) << "switched off: no balloon 04";
    // The done button hid the box but did not delete it, so it can still be toggled here to turn
    // the balloons back on.
    box->MouseUp(0, 0, 1);
    EXPECT_TRUE(_script->toolTips.On());
    screen->TimeToolTip();
    EXPECT_FALSE(screen->NoToolTipsActive());
    EXPECT_EQ(screen->BalloonOf(4).image->GetX(), 160);
    EXPECT_EQ(screen->BalloonOf(4).image->GetY(), 10);
}

TEST_F(Balloons, AJewelsFirstClickOpensItsBalloonAndAFindClosesIt)
{
    RecordingScreen* screen = Tips(3);
    CSearchScreenItem* gem = screen->jewels.at(0);
    // The position is well inside the limits for balloon 05; if the balloon did not fit, the first
    // click could not show it.
    Centre(gem, 400, 350);
    EXPECT_TRUE(gem->Clicked(nullptr, 1));
    CSearchScreen::Balloon& balloon = screen->BalloonOf(5);
    ASSERT_NE(balloon.image, nullptr);
    EXPECT_TRUE(gem->IsFindable()) << "that click does nothing else";
    // This balloon sits half the item's width further right than one hung on the centre. For a
    // jewel 40 wide its box is at 400 - 45 + 20 + 84 = 459.
    EXPECT_EQ(balloon.box->GetX(), 400 - 45 + gem->GetW() / 2 + 84);
    EXPECT_TRUE(gem->balloonShown);
    Run(20);
    gem->Clicked(nullptr, 1);
    EXPECT_FALSE(gem->IsFindable()) << "the item the balloon points at stays clickable";
    // A find removes the balloon's sprites altogether, where the done button would have hidden
    // them, and still marks it dismissed.
    EXPECT_EQ(screen->BalloonOf(5).image, nullptr);
    EXPECT_TRUE(Dismissed(5));
    // Balloon 03 was never opened in this test; the find sets both of its flags, so a later reset
    // will not offer it.
    EXPECT_TRUE(Shown(3) && Dismissed(3)) << "the first find completes the lesson of balloon 03";
    EXPECT_EQ(screen->balloonCountdown, 250);
}

TEST_F(Balloons, TheThirdCoinOpens23WithAFreeSlotAnd22WithoutOne)
{
    RecordingScreen* screen = Tips(3);
    struct Case {
        int hints;
        int balloon;
        int x, y;
    } cases[] = {{0, 23, 73, 100}, {2, 22, 67, 94}};
    for (const Case& c : cases) {
        // With a level of 2, no hints held leave a free slot and two hints fill both. Starting
        // from two coins makes the next one the third.
        _script->counters.intuitionLevel = 2;
        _script->counters.numSpecials = c.hints;
        _script->counters.numCoins = 2;
        screen->PickedUpCoin();
        CSearchScreen::Balloon& balloon = screen->BalloonOf(c.balloon);
        ASSERT_NE(balloon.image, nullptr) << c.balloon;
        EXPECT_EQ(balloon.image->GetX(), c.x);
        EXPECT_EQ(balloon.image->GetY(), c.y);
        // The third coin brings the count back to 0 whether or not there was a free slot.
        EXPECT_EQ(_script->counters.numCoins, 0) << "the coin still counts";
        screen->KillToolTips();
    }
    // The first two coins open nothing.
    _script->counters.numCoins = 0;
    // The first row left balloon 23 marked as shown. Clearing that lets the coin count alone
    // explain why nothing opens.
    _script->toolTips.done[23 - 1] = false;
    screen->PickedUpCoin();
    EXPECT_TRUE(screen->NoToolTipsActive());
}

} // namespace
