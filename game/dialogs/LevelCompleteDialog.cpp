// LevelCompleteDialog: the settlement, the layout and the count-up.

#include "dialogs/LevelCompleteDialog.h"

#include <algorithm>

#include "dialogs/CUConfigFile.h"
#include "dialogs/DialogItem.h"
#include "dialogs/LevelEndHost.h"
#include "foundation/StringUtils.h"
#include "media/Canvas.h"
#include "media/Image.h"
#include "media/Sound.h"

namespace {

constexpr int kFadeMs = 400;
constexpr int kTitleX = 62;
constexpr int kTitleY = 10;
constexpr int kTitleWidth = 100;
constexpr int kLabelX = 40;
constexpr int kLabelWidth = 460;
constexpr int kValueX = 300;
constexpr int kValueWidth = 50;
constexpr int kContinueX = 130;
constexpr int kContinueY = 246;
constexpr int kAlignLeft = 1;
constexpr int kAlignRight = 3;
// Indexed by row, like the labels below, so both must keep the order of the row enum. Rows stand
// 15 apart, except for the gap of 45 that sets the two totals off (154 to 199).
constexpr int kRowY[LevelCompleteDialog::kRows] = {64, 79, 94, 109, 124, 139, 154, 199, 214};
const char* const kLabels[LevelCompleteDialog::kRows] = {
    "Points Earned:",      "Accuracy:",       "Accuracy Bonus:", "Time Remaining:", "Time Bonus:",
    "Specials Remaining:", "Specials Bonus:", "Total Points:",   "New Score:"};
const char* const kRollingSound = "AU_ROLLING_SCORE";

// Whether a counted row's end is marked by the rolling-score sound.
bool SoundAfter(int row)
{
    // A sound at the end of a row also opens the next one. After the specials bonus and the totals
    // the count goes on in silence.
    return row <= LevelCompleteDialog::kSpecialsRemaining;
}

} // namespace

// Gives whole percent, rounded down: 7 of 9 clicks is 77, and 199 of 200 is 99, not 100.
int LevelCompleteDialog::Accuracy(int successfulClicks, int clicks)
{
    // No clicks at all counts as full accuracy, and this also keeps the division below from
    // dividing by zero.
    if (clicks <= 0 || successfulClicks == clicks)
        return 100;
    const float share = static_cast<float>(successfulClicks) / static_cast<float>(clicks) * 100.0f;
    // The clamp matters when the counters disagree, such as more successful clicks than clicks.
    return std::clamp(static_cast<int>(share), 0, 100);
}

// The bands meet without gaps for whole percentages: 91 earns 500, 90 earns 250, and 60 or less
// earns nothing.
int LevelCompleteDialog::AccuracyBonus(int percent)
{
    if (percent == 100)
        return 1000;
    if (percent >= 91 && percent <= 99)
        return 500;
    if (percent >= 81 && percent <= 90)
        return 250;
    if (percent >= 71 && percent <= 80)
        return 100;
    if (percent >= 61 && percent <= 70)
        return 50;
    return 0;
}

// Pays by whole minutes, at a rate that rises after 10, 20 and 30 minutes. With 1540 seconds left,
// 25 minutes count: 10 at 25, 10 at 50 and 5 at 75, which is 250 + 500 + 375 = 1125.
int LevelCompleteDialog::TimeBonus(int seconds)
{
    const int minutes = std::max(0, seconds / 60);
    int bonus = 25 * std::min(minutes, 10);
    bonus += 50 * std::clamp(minutes - 10, 0, 10);
    bonus += 75 * std::clamp(minutes - 20, 0, 10);
    bonus += 100 * std::max(minutes - 30, 0);
    return bonus;
}

std::string LevelCompleteDialog::TimeText(int seconds)
{
    seconds = std::max(0, seconds);
    const int rest = seconds % 60;
    // Seconds below ten get a leading zero: 125 seconds read 2:05.
    return StringUtils::FormatNum(seconds / 60) + (rest <= 9 ? ":0" : ":") + StringUtils::FormatNum(rest);
}

// The step shrinks as the rest does, so large amounts run fast and settle slowly: from 12000 left,
// two steps of 1931 leave 8138, and the next step is 197. RollStep caps the step at what is left.
int LevelCompleteDialog::RollIncrement(int remaining)
{
    if (remaining > 10000)
        return 1931;
    if (remaining > 1000)
        return 197;
    if (remaining > 200)
        return 39;
    if (remaining > 20)
        return 6;
    return 1;
}

LevelCompleteDialog::LevelCompleteDialog(CUConfigFile* layout, LevelEndHost* owner, int id,
                                         DialogAttributes* attributes, DialogListener* listener,
                                         int /*unused*/)
    : CastMemberDialogImage(owner ? owner->GetLevelEndCast() : nullptr, id, attributes, listener),
      layoutConfig(layout),
      ownerScreen(owner)
{
    SetName("LevelCompleteDialog");
    // Settling comes first: Layout writes the remaining time from the figures, and the count-up
    // below starts from the points earned.
    Settle();
    Layout();
    InitFade(kFadeMs, kFadeMs, 255);
    AllowDragging(true);
    isRolling = true;
    rollStep = kPointsEarned;
    rollShown = 0;
    rollRemaining = figures.pointsEarned;
    // The first step runs on the first frame.
    rollTick = GetTicks() / 2 - 1;
    PlayRollingSound();
}

// Works out the bonuses, adds them to the owner's score and clears the level's counters. It must
// run once for a level: a second call would find the counters at zero and report an accuracy of
// 100.
LevelCompleteDialog::Figures LevelCompleteDialog::SettleLevel(LevelEndHost& owner)
{
    Figures f;
    PlayerCounters counters = owner.GetLevelEndCounters();
    f.pointsEarned = counters.levelScore;
    f.totalPoints = f.pointsEarned;
    f.accuracy = Accuracy(counters.levelSuccessfulClicks, counters.levelClicks);
    f.specialsRemaining = std::max(0, counters.numSpecials);
    const bool skipped = counters.skippedMiniGame;
    // A skipped mini-game forfeits the accuracy and time bonuses but not the one for specials. The
    // accuracy itself is still worked out and shown.
    f.accuracyBonus = skipped ? 0 : AccuracyBonus(f.accuracy);
    f.totalPoints += f.accuracyBonus;
    // Part seconds are dropped, so 59999 ms count as 59 seconds, and an overrun clock gives 0.
    f.secondsRemaining = std::max(0, owner.GetClockRemainingMs() / 1000);
    f.timeBonus = skipped || owner.GetPlayVariant() == 2 ? 0 : TimeBonus(f.secondsRemaining);
    f.totalPoints += f.timeBonus;
    f.specialsBonus = f.specialsRemaining * kSpecialBonus;
    f.totalPoints += f.specialsBonus;
    // The level's own points are taken off again, so only the bonuses are added: 1200 earned with
    // bonuses of 500 and 250 passes on 750.
    owner.AddScore(f.totalPoints - counters.levelScore);
    owner.RedrawScoreText();

    // Adding moved the score (and the level's share of it): read it afresh.
    counters = owner.GetLevelEndCounters();
    // The score now includes the bonuses. Using the earlier copy would record the old score here
    // and hand it back in SetLevelEndCounters.
    counters.lastLevelScore = counters.score;
    counters.levelScore = 0;
    counters.levelNumJewels = 0;
    counters.levelSuccessfulClicks = 0;
    counters.levelClicks = 0;
    counters.numSpecials = 0;
    counters.skippedMiniGame = false;
    owner.SetLevelEndCounters(counters);
    return f;
}

void LevelCompleteDialog::Settle()
{
    // Without an owner there is nothing to settle, and the figures keep their initial values.
    if (ownerScreen)
        figures = SettleLevel(*ownerScreen);
}

void LevelCompleteDialog::Layout()
{
    const Color colour = layoutConfig ? layoutConfig->scoreColor : Color(255, 255, 255, 255);
    Font* titleFont = layoutConfig ? layoutConfig->titleFont : nullptr;
    Font* rowFont = layoutConfig ? layoutConfig->descFont2 : nullptr;
    titleItem =
        AddText("Level Complete!", kTitleX, kTitleY, kTextId, colour, titleFont, kAlignLeft, kTitleWidth);
    if (titleItem)
        titleItem->SetShadowDepth(1);
    for (int row = 0; row < kRows; ++row) {
        labelItems[row] =
            AddText(kLabels[row], kLabelX, kRowY[row], kTextId, colour, rowFont, kAlignLeft, kLabelWidth);
        if (labelItems[row])
            labelItems[row]->SetShadowDepth(1);
        // Values start at zero and are counted up later. The time row gets its final text at once,
        // because the count-up passes it over.
        std::string value = row == kAccuracy ? "0%" : "0";
        if (row == kTimeRemaining)
            value = TimeText(figures.secondsRemaining);
        valueItems[row] =
            AddText(value, kValueX, kRowY[row], kTextId, colour, rowFont, kAlignRight, kValueWidth);
        if (valueItems[row])
            valueItems[row]->SetShadowDepth(1);
    }
    AddButton(layoutConfig ? layoutConfig->clearImage : nullptr, layoutConfig ? layoutConfig->clearPos.x : 0,
              layoutConfig ? layoutConfig->clearPos.y : 0, kClearButton, 0);
    continueButton = AddButton(layoutConfig ? layoutConfig->closeImage : nullptr, kContinueX, kContinueY,
                               kContinueButton, 2);
    // Enter and Escape both stand for the continue button.
    SetEnterKeyItem(continueButton);
    SetEscKeyItem(continueButton);
}

int LevelCompleteDialog::RowAmount(int row) const
{
    switch (row) {
    case kPointsEarned:
        return figures.pointsEarned;
    case kAccuracy:
        return figures.accuracy;
    case kAccuracyBonus:
        return figures.accuracyBonus;
    case kTimeBonus:
        return figures.timeBonus;
    case kSpecialsRemaining:
        return figures.specialsRemaining;
    case kSpecialsBonus:
        return figures.specialsBonus;
    case kTotalPoints:
        return figures.totalPoints;
    case kNewScore: {
        // The new score is asked of the owner when its row begins, after SettleLevel has added the
        // bonuses. Without an owner the level's total stands in.
        return ownerScreen ? ownerScreen->GetLevelEndCounters().score : figures.totalPoints;
    }
    default:
        return 0;
    }
}

// Rows with nothing to count are skipped and keep the text Layout gave them. Points earned,
// accuracy and the two totals are not skipped, even at zero.
bool LevelCompleteDialog::PassedOver(int row) const
{
    switch (row) {
    case kAccuracyBonus:
        return figures.accuracyBonus == 0;
    case kTimeRemaining:
        return true;
    case kTimeBonus:
        return figures.timeBonus == 0;
    case kSpecialsRemaining:
        return figures.specialsRemaining == 0;
    case kSpecialsBonus:
        return figures.specialsBonus == 0;
    default:
        return false;
    }
}

void LevelCompleteDialog::ShowValue(int row, int shown)
{
    DialogItem* item = valueItems[row];
    if (!item)
        return;
    item->SetVisible(false);
    item->SetShadowDepth(1);
    item->SetText(StringUtils::FormatNum(shown) + (row == kAccuracy ? "%" : ""));
    item->SetVisible(true);
}

void LevelCompleteDialog::HandOn(bool sound)
{
    ++rollStep;
    rollShown = 0;
    // Past the last row there is no amount to fetch; RollStep sees the row number and ends the
    // count on its next call.
    rollRemaining = rollStep < kRows ? RowAmount(rollStep) : 0;
    if (sound)
        PlayRollingSound();
}

void LevelCompleteDialog::RollStep()
{
    if (!isRolling)
        return;
    // Clearing the flag also ends the constant redraw requests, since NextDueTime answers "now"
    // for as long as it is set.
    if (rollStep >= kRows) {
        isRolling = false;
        rollStep = 0;
        return;
    }
    // Passing over a row uses up a whole step, so at most one row is left behind in each call.
    if (PassedOver(rollStep)) {
        // The Time Remaining row is never counted; its sound marks the
        // start of the time bonus.
        HandOn(rollStep == kTimeRemaining);
        return;
    }
    if (rollRemaining > 0) {
        // Accuracy climbs one percent at a time; the other rows take the larger steps, cut to the
        // rest so that the count ends exactly on the amount.
        const int step = rollStep == kAccuracy ? 1 : std::min(RollIncrement(rollRemaining), rollRemaining);
        rollShown += step;
        rollRemaining -= step;
    }
    // The value must be shown before HandOn, which moves to the next row and sets the shown count
    // back to zero.
    ShowValue(rollStep, rollShown);
    if (rollRemaining <= 0)
        HandOn(SoundAfter(rollStep));
}

void LevelCompleteDialog::PlayRollingSound()
{
    Sound::Play(kRollingSound);
}

void LevelCompleteDialog::Animate(unsigned int now)
{
    CastMemberDialogImage::Animate(now);
    if (!isRolling)
        return;
    // A tick lasts 2 ms, and a frame takes one step however many ticks have gone by: after 16 ms
    // the count moves once, not eight times. Its speed therefore follows the frame rate.
    const unsigned int tick = GetTicks() / 2;
    if (tick == rollTick)
        return;
    rollTick = tick;
    RollStep();
}

void LevelCompleteDialog::UpdateBackground()
{
    CopyBackgroundPlain();
}

void LevelCompleteDialog::DialogButtonClicked(int /*dialogId*/, int itemId, int /*how*/)
{
    // Only the continue button is reported to the owner; a click on another item does nothing
    // here.
    if (itemId == kContinueButton && ownerScreen)
        ownerScreen->ButtonClicked(kContinueMessage, 0);
}
