// CSearchScreen: hints and the first-time tool-tip balloons.
//
// A hint throws pairs of sparkles out of the centre of one clue item still to
// be found; the first pair's fade ends the hint. The balloons teach the
// player the screen the first time a situation comes up: finding an item
// (03), the time lost by random clicks (04), jewels (05), coins (06), the
// third coin with the hint slots full (22) or not (23), and the hint slots
// (24). Which balloons a player has seen (shown) and closed (dismissed) is
// the controller's, saved with the player; the tick box of any balloon turns
// them all off.
#include "screens/search/CSearchScreen.h"

#include <algorithm>
#include <cmath>

#include "app/Framework.h"
#include "hud/CCommonGameTimer.h"
#include "scene/Cast.h"
#include "screens/search/CSearchConfigFile.h"
#include "screens/search/CSearchScreenItem.h"
#include "screens/search/SCheckBoxClass.h"
#include "sprites/CastMemberButton.h"
#include "sprites/CastMemberImage.h"
#include "sprites/DueTime.h"
#include "state/GameStateHost.h"
#include "state/ToolTipFlags.h"
#include "state/PlayerCounters.h"
#include "screens/ScreenHost.h"

namespace {

// Balloon countdowns are counted in ticks of kBalloonTickMs, so 250 ticks for 12.5 s means 50 ms
// each, and kCountdownBeforeFirst comes to 1.5 s.
const int kFadeInMs = 100;
const int kCountdownAfterLesson = 250; // 12.5 s
const int kCountdownShort = 80;        // 4 s
const int kCountdownBeforeFirst = 30;
const int kScreenRight = 789;
const int kLeftEdge = 160;
const int kTopEdge = 10;

// Where a balloon's parts stand, from its top-left corner; the tick box of
// balloon 05 also moves by half the item's width.
struct BalloonLayout {
    int number;
    int boxX, boxY;
    int doneX, doneY;
    bool controllerScene;
};

// Rows must stand in the order of CSearchScreen::kBalloonNumbers, because OpenBalloon picks the
// row by the index IndexOf finds there. The last column sends 22, 23 and 24 to the controller's
// scene and the others to the screen's own.
const BalloonLayout kLayouts[CSearchScreen::kBalloonCount] = {
    {3, 84, 91, 182, 88, false}, {4, 121, 94, 220, 91, false}, {5, 84, 90, 166, 84, false},
    {6, 84, 91, 182, 89, false}, {22, 134, 91, 221, 91, true}, {23, 159, 91, 239, 86, true},
    {24, 157, 91, 240, 83, true}};

// Gives -1 for an unknown number; OpenBalloon then opens nothing, while BalloonOf falls back to
// the first entry.
int IndexOf(int number)
{
    for (int i = 0; i < CSearchScreen::kBalloonCount; ++i)
        if (CSearchScreen::kBalloonNumbers[i] == number)
            return i;
    return -1;
}

// Pads to two digits to match the image keys: 3 gives img_toolTipBalloon03 and 22 gives
// img_toolTipBalloon22.
std::string KeyOf(int number)
{
    return std::string("img_toolTipBalloon") + (number < 10 ? "0" : "") + std::to_string(number);
}

bool Visible(CastMember* sprite)
{
    return sprite && sprite->IsVisible();
}

// Shown, then hidden and faded in to full opacity.
void FadeSpriteIn(CastMember* sprite)
{
    if (!sprite)
        return;
    sprite->Hide();
    sprite->FadeShow(255, kFadeInMs, nullptr);
}

} // namespace

// ---------------------------------------------------------------- hints

std::vector<CSearchScreenItem*> CSearchScreen::HintCandidates(const std::vector<CSearchScreenItem*>& items,
                                                              int lines)
{
    std::vector<CSearchScreenItem*> candidates;
    // The list order is kept, so the cut below leaves the earliest clues: of seven candidates with
    // five lines, the first five remain. An item that is already hinted is passed over until
    // ShowHint starts a new round.
    for (CSearchScreenItem* item : items)
        if (item->HasClue() && item->IsFindable() && !item->hinted)
            candidates.push_back(item);
    // The pick stays among the lines the clue list shows; a list set to no
    // lines limits nothing.
    if (lines > 0 && candidates.size() > size_t(lines))
        candidates.resize(size_t(lines));
    return candidates;
}

bool CSearchScreen::ShowHint()
{
    if (clueItems.empty())
        return false;
    // open means some item can be pointed at now; unhinted also takes in items no longer findable
    // because their collection is under way. The two together tell "wait for those items" from
    // "every clue has had its hint".
    bool open = false;
    bool unhinted = false;
    for (CSearchScreenItem* item : clueItems) {
        if (item->HasClue() && item->IsFindable() && !item->hinted)
            open = true;
        if (item->HasClue() && !item->hinted)
            unhinted = true;
    }
    if (!open) {
        // Unhinted items left are all under way: nothing to point at.
        if (unhinted)
            return false;
        // Every clue item has been hinted, so a new round starts with all flags cleared. The
        // candidate list can still come out empty if none of them is findable any more.
        for (CSearchScreenItem* item : clueItems)
            if (item->HasClue())
                item->hinted = false;
    }
    // The sparkles of the last hint are still listed until HideHint clears them, so hints can't
    // overlap.
    if (!hintSparkles.empty()) {
        PlaySound("AU_FAIL_TO_PURCHASE_SKILL");
        return false;
    }
    PlaySound("AU_HINT_REVEAL");
    const std::vector<CSearchScreenItem*> candidates = HintCandidates(clueItems, settings->clueLines);
    if (candidates.empty())
        return false;
    CSearchScreenItem* picked = candidates[size_t(Framework::RandInt(0, int(candidates.size()) - 1))];
    const int cx = picked->GetX() + picked->GetW() / 2;
    const int cy = picked->GetY() + picked->GetH() / 2;
    // Marked at once, so that the next hint goes to another item until the round is used up.
    picked->hinted = true;

    const int count = settings->sparklesCount;
    const int radius = settings->sparkleRadius;
    const int life = settings->sparkleLifetime > 0 ? settings->sparkleLifetime : 0;
    const int half = count / 2;
    // Angles are in units of two degrees, since 90 of them make theta 3.14. With 12 pairs the step
    // is 15, or 30 degrees: j from 0 to 5 gives u from 0 to 75, and j from 6 to 11 runs through
    // the same angles again with negative distances, which fills the other half of the circle.
    const int step = count > 0 ? 180 / count : 0;
    Cast* scene = GetScreenCast();
    for (int j = 0; scene && j < count; ++j) {
        const bool sparkle = Framework::RandInt(0, 100) <= 49;
        const int u = j < half ? step * j : step * (j - half);
        const float theta = float(u) / 90.0f * 3.14f;
        // d of the first and second sprite, and their fade times.
        int d[2];
        // d is a multiple of the radius: at radius 40, 2 flies 80 pixels out and -1 flies 40
        // pixels the opposite way.
        if (sparkle) {
            d[0] = j < half ? 1 : -1;
            d[1] = j < half ? 2 : -2;
        } else {
            d[0] = j < half ? 2 : -1;
            d[1] = j < half ? 1 : -1;
        }
        // In each pair but the first, one sprite fades in half the time. With a life of 1000 the
        // first pair fades in 1000 and 1000, the others in 1000 and 500, so no sprite is given a
        // longer fade than the pair that reports to the screen.
        const int later = j == 0 ? life : life / 2;
        const int fade[2] = {sparkle ? life : later, sparkle ? later : life};
        for (int s = 0; s < 2; ++s) {
            CastMemberImage* sprite = new CastMemberImage(scene, sparkle ? "img_sparkle" : "img_whitestar",
                                                          cx, cy, kHintSparklePriority, false);
            sprite->SetName("HintSparkle");
            AddToGroup(sprite);
            const float reach = float(d[s] * radius);
            sprite->MoveTo(int(float(cx) + reach * std::sin(theta)), int(float(cy) + reach * std::cos(theta)),
                           unsigned(life), false, 10.0f);
            sprite->FadeHide(unsigned(fade[s]), j == 0 ? this : nullptr);
            hintSparkles.push_back(sprite);
        }
    }
    ChangeState(kStateHint);
    return true;
}

// Emptying the list is what allows ShowHint to run again; until then it answers with the failure
// sound.
void CSearchScreen::HideHint()
{
    for (CastMemberImage*& sprite : hintSparkles) {
        RemoveSprite(sprite);
        sprite = nullptr;
    }
    hintSparkles.clear();
}

void CSearchScreen::RemoveHintCoins()
{
    for (CastMemberButton*& button : hintCoins) {
        RemoveSprite(button);
        button = nullptr;
    }
    hintCoins.clear();
}

// ---------------------------------------------------------------- balloon flags

ToolTipFlags& CSearchScreen::ToolTips() const
{
    // Done(n) is set when balloon n opens, Completed(n) when its lesson is closed or learnt. The
    // difference between them lets ResetToolTips offer an unfinished balloon again.
    return screenHost->ToolTips();
}

// An unknown number yields the first balloon, not an error, so pass only numbers found in
// kBalloonNumbers.
CSearchScreen::Balloon& CSearchScreen::BalloonOf(int number)
{
    const int index = IndexOf(number);
    return balloons[index < 0 ? 0 : index];
}

void CSearchScreen::ToggleToolTips()
{
    ToolTips().SetOn(!ToolTips().On());
}

// Held means stopped or not running; without a clock the answer is false, and the balloon sequence
// goes on.
bool CSearchScreen::ClockHeld()
{
    CCommonGameTimer* clock = GameClock();
    return clock && (clock->stopped || !clock->running);
}

// ---------------------------------------------------------------- balloon sprites

bool CSearchScreen::NoToolTipsActive()
{
    // Visibility decides, not the pointer: BalloonDone only hides the sprites, so a closed balloon
    // may still exist here without counting as active.
    for (const Balloon& balloon : balloons)
        if (Visible(balloon.image))
            return false;
    return true;
}

bool CSearchScreen::OnToolTip(int x, int y)
{
    for (const Balloon& balloon : balloons)
        if (Visible(balloon.image) && balloon.image->OnPixel(x, y))
            return true;
    return false;
}

// Checks the place OpenItemBalloon would use. For balloon 03 the item's centre must lie at x 206
// to 590 and at y 162 or more. The others measure the left side from the item's own left edge,
// which must be beyond 205, so wide items are held to a stricter limit.
bool CSearchScreen::BalloonFits(int number, CSearchScreenItem* item)
{
    if (!item)
        return false;
    const int cx = item->GetX() + item->GetW() / 2;
    const int cy = item->GetY() + item->GetH() / 2;
    const int left = number == 3 ? cx - 45 : item->GetX() - 45;
    return cx + 199 <= kScreenRight && left > kLeftEdge && cy - 151 > kTopEdge;
}

namespace {

// The balloon and its parts leave their scene (deleted at the end of its
// cycle); the pointers are cleared.
template <typename T> void Drop(CSearchScreen* screen, T*& sprite)
{
    if (!sprite)
        return;
    screen->RemoveFromGroup(sprite);
    // Must come before SetCast(nullptr), as leaving the scene is what leads to the deletion.
    sprite->DeleteOnRemovedFromCast(true);
    sprite->SetCast(nullptr);
    sprite = nullptr;
}

// Removes sprites only. shownHere and target stay as they are, so a caller that wants the balloon
// forgotten has to clear shownHere itself.
void DropBalloon(CSearchScreen* screen, CSearchScreen::Balloon& balloon)
{
    Drop(screen, balloon.image);
    Drop(screen, balloon.box);
    Drop(screen, balloon.done);
}

} // namespace

// Puts up one balloon with its tick box and done button, the image's top-left corner at x, y. It
// doesn't check whether balloons are on, seen before or already up; the callers do that.
void CSearchScreen::OpenBalloon(int number, int x, int y, CSearchScreenItem* target)
{
    const int index = IndexOf(number);
    if (index < 0)
        return;
    const BalloonLayout& layout = kLayouts[index];
    Balloon& balloon = balloons[index];
    // Lets this item's Clicked go on while the balloon is up; items without the mark ignore clicks
    // until it closes.
    if (target)
        target->balloonShown = true;
    PlaySound("AU_POPUP");
    balloon.shownHere = true;
    // An earlier showing may have been hidden but not removed, and its pointers are about to be
    // overwritten.
    DropBalloon(this, balloon);
    Cast* scene = layout.controllerScene ? ControllerCast() : GetCast();
    if (!scene)
        scene = ControllerCast();
    if (!scene)
        return;
    balloon.image = new CastMemberImage(scene, KeyOf(number), x, y, kBalloonPriority, false);
    balloon.image->Show();
    AddToGroup(balloon.image);
    // The item's id is kept, not its pointer, so the balloon doesn't depend on the item staying
    // alive. CloseItemBalloons compares these ids.
    balloon.target = target ? target->GetITEMID() : std::string();
    ToolTips().SetDone(number, true);
    // For balloon 05 over a jewel 40 wide the shift is 20, so the box stands at x + 104 and the
    // done button at x + 186.
    const int shift = number == 5 && target ? target->GetW() / 2 : 0;
    balloon.box = new SCheckBoxClass(this, scene, "img_checkBox", x + shift + layout.boxX, y + layout.boxY,
                                     kBalloonPartPriority);
    balloon.box->Show();
    AddToGroup(balloon.box);
    balloon.done = new CastMemberButton(scene, "img_ddonesmall", kBalloonDoneId, x + shift + layout.doneX,
                                        y + layout.doneY, kBalloonPartPriority);
    balloon.done->SetButtonListener(this);
    balloon.done->Show();
    AddToGroup(balloon.done);
    FadeSpriteIn(balloon.done);
    FadeSpriteIn(balloon.box);
    FadeSpriteIn(balloon.image);
}

// The corner lies 45 left of and 151 above the item's centre. The item must not be null; callers
// ask BalloonFits first, which also refuses null.
void CSearchScreen::OpenItemBalloon(int number, CSearchScreenItem* item)
{
    const int cx = item->GetX() + item->GetW() / 2;
    const int cy = item->GetY() + item->GetH() / 2;
    OpenBalloon(number, cx - 45, cy - 151, item);
}

// Opened at a fixed place and outside the sequence, at most once while its Done flag stays set.
void CSearchScreen::TimeToolTip()
{
    if (!ToolTips().On() || !NoToolTipsActive() || ToolTips().Done(4))
        return;
    OpenBalloon(4, 160, 10, nullptr);
}

void CSearchScreen::OfferCoinBalloon()
{
    if (screenHost->Counters().numCoins != 2)
        return;
    // With one special and an intuition level of 2 a slot is free and 23 is chosen; with two
    // specials it is 22.
    const int number = screenHost->Counters().numSpecials < screenHost->Counters().intuitionLevel ? 23 : 22;
    if (!ToolTips().On() || !NoToolTipsActive() || ToolTips().Done(number))
        return;
    if (number == 23)
        OpenBalloon(23, 73, 100, nullptr);
    else
        OpenBalloon(22, 67, 94, nullptr);
}

void CSearchScreen::ResetToolTips()
{
    for (int i = 0; i < kBalloonCount; ++i) {
        // Testing the image is enough, since OpenBalloon makes the box and button only after it.
        if (balloons[i].image)
            DropBalloon(this, balloons[i]);
        balloons[i].shownHere = false;
    }
    // Shown but never closed counts as not shown, so such a lesson comes up again; completed ones
    // stay away.
    for (int number : kBalloonNumbers)
        ToolTips().SetDone(number, ToolTips().Completed(number));
}

// Takes the sprites away but leaves shownHere and the flags, so finding the target item can still
// complete its lesson.
void CSearchScreen::KillToolTips()
{
    for (Balloon& balloon : balloons)
        DropBalloon(this, balloon);
}

void CSearchScreen::RestartBalloonSequence()
{
    // Going back to step 0 repeats no lesson, because each step passes over a balloon whose Done
    // flag is set.
    balloonStep = 0;
    balloonCountdown = kBalloonFirstCountdown;
    // The next frame's tick counts once, whenever the last one was seen.
    balloonTick = Tick(kBalloonTickMs) - 1;
}

unsigned int CSearchScreen::BalloonDueTime(unsigned int now, Uint32 ticks) const
{
    // A countdown seen in this tick ends in the tick countdown ticks on.
    const Uint32 period = Uint32(kBalloonTickMs);
    const Uint32 tick = ticks / period;
    // With 50 ms ticks, a countdown of 80 seen at 1020 ms, which is tick 20, ends at 100 * 50 =
    // 5000, so the result is now + 3980. A countdown of 1 or less, or a tick not yet handled,
    // needs the very next tick instead.
    if (balloonCountdown > 1 && tick == balloonTick)
        return now + (tick + Uint32(balloonCountdown)) * period - ticks;
    return duetime::NextPeriod(now, ticks, period);
}

// ---------------------------------------------------------------- the sequence

void CSearchScreen::RunBalloonSequence()
{
    if (!ToolTips().On())
        return;
    const Uint32 tick = Tick(kBalloonTickMs);
    if (tick == balloonTick)
        return;
    // The idle loop sleeps through the ticks of a countdown (BalloonDueTime):
    // those since the last frame count too, a few at most, so that a longer
    // gap (the screen away, a stall) counts no more than a frame.
    const int passed = int(std::min<Uint32>(tick - balloonTick, kBalloonCatchUpTicks));
    // Stored before the waiting test below, so ticks that pass while a balloon is up or the clock
    // is held are dropped and not charged to the countdown later.
    balloonTick = tick;
    // Waiting removes nothing: the balloons up stay up.
    if (winInProgress || !NoToolTipsActive() || ClockHeld())
        return;
    // A running countdown stops at exactly 0: 3 left and 5 passed takes off 3. From 0 on it drops
    // by one a tick, so the current step is tried again on every tick until something sets a new
    // countdown.
    balloonCountdown -= balloonCountdown > 0 ? std::min(passed, balloonCountdown) : 1;
    if (balloonCountdown > 0)
        return;
    // Step 0 is a pause and steps 1 to 4 offer balloons 03, 05, 06 and 24. From 05 on, each needs
    // the one before it completed, otherwise the step is passed over. After step 4 it starts
    // again, so with all lessons seen it merely runs round.
    switch (balloonStep) {
    case 0:
        balloonCountdown = kCountdownBeforeFirst;
        balloonStep = 1;
        break;
    case 1:
        if (ToolTips().Done(3)) {
            balloonStep = 2;
            break;
        }
        // The first clue item with room for the balloon gets it. If none has room the step stays,
        // and the next tick looks again.
        for (CSearchScreenItem* item : clueItems) {
            if (BalloonFits(3, item)) {
                OpenItemBalloon(3, item);
                break;
            }
        }
        break;
    case 2:
        if (!ToolTips().Completed(3) || ToolTips().Done(5)) {
            balloonStep = 3;
            break;
        }
        for (CSearchScreenItem* item : jewels) {
            if (BalloonFits(5, item)) {
                OpenItemBalloon(5, item);
                break;
            }
        }
        break;
    case 3:
        if (!ToolTips().Completed(5) || ToolTips().Done(6)) {
            balloonStep = 4;
            break;
        }
        for (CSearchScreenItem* item : coins) {
            if (BalloonFits(6, item)) {
                OpenItemBalloon(6, item);
                break;
            }
        }
        break;
    case 4:
        if (!ToolTips().Completed(6) || ToolTips().Done(24)) {
            balloonStep = 0;
            break;
        }
        if (ToolTips().On() && NoToolTipsActive())
            OpenBalloon(24, 69, 100, nullptr);
        break;
    default:
        balloonStep = 0;
        break;
    }
}

// Closes the first visible balloon and no more. The sprites are only hidden here; a later
// DropBalloon removes them.
void CSearchScreen::BalloonDone()
{
    for (int i = 0; i < kBalloonCount; ++i) {
        Balloon& balloon = balloons[i];
        if (!Visible(balloon.image))
            continue;
        balloon.image->Hide();
        if (balloon.box)
            balloon.box->Hide();
        if (balloon.done)
            balloon.done->Hide();
        const int number = kBalloonNumbers[i];
        ToolTips().SetCompleted(number, true);
        // Balloons 03, 04 and 05 bring the long pause and the next step, 06 the short pause and
        // the next step. The rest keep the step; after 24, step 4 finds it done and goes to 0.
        if (number <= 5) {
            balloonCountdown = kCountdownAfterLesson;
            ++balloonStep;
        } else if (number == 6) {
            balloonCountdown = kCountdownShort;
            ++balloonStep;
        } else {
            balloonCountdown = kCountdownShort;
        }
        return;
    }
}

// ---------------------------------------------------------------- item clicks

bool CSearchScreen::OfferItemBalloon(CSearchScreenItem* item)
{
    // True means the click was spent on opening a balloon and the item stays in place. As its Done
    // flag is now set, the next click on the item isn't caught here again.
    if (!ToolTips().On() || !item)
        return false;
    int number = 0;
    if (item->IsZovor() && !ToolTips().Done(5))
        number = 5;
    else if (item->IsCoin() && !ToolTips().Done(6))
        number = 6;
    if (number == 0 || !BalloonFits(number, item))
        return false;
    OpenItemBalloon(number, item);
    return true;
}

void CSearchScreen::CloseItemBalloons(CSearchScreenItem* item)
{
    // Run for each click that counts as a find. Any find completes lesson 03, while 05 and 06
    // complete only when the item found is the one their balloon was opened for.
    const std::string id = item ? item->GetITEMID() : std::string();
    Balloon& lesson = BalloonOf(3);
    if (lesson.shownHere && lesson.target == id) {
        DropBalloon(this, lesson);
        lesson.shownHere = false;
        ToolTips().SetCompleted(3, true);
        balloonCountdown = kCountdownAfterLesson;
    }
    // The first item found completes the lesson of balloon 03.
    if (!ToolTips().Completed(3)) {
        DropBalloon(this, lesson);
        lesson.shownHere = false;
        // Marked as shown even if it never was, so the sequence won't teach what the player has
        // already done.
        ToolTips().SetDone(3, true);
        ToolTips().SetCompleted(3, true);
        balloonCountdown = kCountdownAfterLesson;
    }
    for (int number : {5, 6}) {
        Balloon& balloon = BalloonOf(number);
        if (balloon.shownHere && balloon.target == id) {
            DropBalloon(this, balloon);
            balloon.shownHere = false;
            ToolTips().SetCompleted(number, true);
            balloonCountdown = kCountdownAfterLesson;
        }
    }
}
