// UpgradeDialog: rows, purchases, tip balloons and the jewel roll-down.

#include "dialogs/UpgradeDialog.h"

#include <algorithm>
#include <string>

#include "app/Framework.h"
#include "dialogs/CUConfigFile.h"
#include "dialogs/DialogItem.h"
#include "dialogs/LevelEndHost.h"
#include "foundation/StringUtils.h"
#include "media/Canvas.h"
#include "media/Image.h"
#include "media/Sound.h"
#include "scene/GameTime.h"
#include "sprites/CastMemberCursor.h"

namespace {

const Color kTextColour(224, 206, 130, 255);
constexpr int kFadeMs = 400;
constexpr int kIconFrameMs = 67;
// A balloon's position doubles as its state: parked at -200 it counts as hidden, and any x above
// kShownAfter (-100) counts as shown. A new balloon position must keep to that.
constexpr int kParked = -200;
constexpr int kShownAfter = -100;
constexpr int kJewelFieldWidth = 460;
constexpr int kRowFieldWidth = 10;
constexpr int kBuyX = 665;
const int kBuyY[UpgradeDialog::kRowCount] = {90, 182, 285, 376, 466};
const int kIconY[UpgradeDialog::kRowCount] = {70, 161, 256, 349, 443};
constexpr int kIconX = 20;
const char* const kIconFiles[UpgradeDialog::kRowCount] = {
    "images/FlyerMatch/Zelmora/intuition.png", "images/FlyerMatch/Zelmora/journalStudy.png",
    "images/FlyerMatch/Zelmora/zovorSense.png", "images/FlyerMatch/Zelmora/preparation.png",
    "images/FlyerMatch/Zelmora/zovorBoard.png"};
const int kIconFrames[UpgradeDialog::kRowCount] = {20, 37, 36, 50, 35};
const char* const kBalloonFiles[3] = {"images/s/shared_ui/balloon11.gif", "images/s/shared_ui/balloon12.gif",
                                      "images/s/shared_ui/balloon25.gif"};
const char* const kMaxBelowFile = "images/s/shared_ui/balloon11b.gif";
const char* const kDoneFile = "images/s/shared_ui/ddonesmall.gif";
// The first-time balloons the at-maximum and short-of-jewels tips stand for.
constexpr int kMaxBalloonToolTip = 11;
constexpr int kJewelBalloonToolTip = 12;

// A row's skill level among the player's counters.
int& SkillLevel(PlayerCounters& counters, int row)
{
    // The reference points into the counters passed in. Raising a level through it changes only
    // that object, and a caller holding a copy must hand the copy back to the owner. Row 5 is
    // reached through the default case.
    switch (row) {
    case 1:
        return counters.intuitionLevel;
    case 2:
        return counters.journalStudyLevel;
    case 3:
        return counters.zovorSenseLevel;
    case 4:
        return counters.preparationLevel;
    default:
        return counters.zovorBoardLevel;
    }
}

unsigned int TickNow()
{
    // Whole ticks: 1049 gives 20 and 1050 gives 21, so Animate can tell a new tick by comparing
    // two numbers.
    return GameTime::Ticks() / UpgradeDialog::kTickMs;
}

// The roll-down step for what is still to roll.
int RollStep(int pending)
{
    // Large amounts roll fast and the end slows down. Each step is smaller than the threshold
    // above it, so a positive amount is never overshot: 51 goes by 23, 12, 6, 2, 2, 2 and four
    // times 1 down to exactly 0. The caller must not ask with 0 or less, for which the step would
    // still be 1.
    if (pending > 50)
        return 23;
    if (pending > 30)
        return 17;
    if (pending > 20)
        return 12;
    if (pending > 10)
        return 6;
    if (pending > 5)
        return 2;
    return 1;
}

} // namespace

// Both the layout and the owner may be null: positions then fall back to 0, pictures and fonts to
// null, and counts to 0. The order in which items are added matters, because balloons come before
// the row texts and buy buttons in the item list; ShowBalloon makes up for that by moving a
// balloon to the end.
UpgradeDialog::UpgradeDialog(CUConfigFile* layout, LevelEndHost* owner, int dialogId,
                             DialogAttributes* attributes, DialogListener* listener, int /*unused*/)
    : CastMemberDialogImage(owner ? owner->GetLevelEndCast() : nullptr, dialogId, attributes, listener),
      _layout(layout),
      _owner(owner)
{
    SetName("TheHighScoresDialog");
    // Starts at the real count with nothing pending, so no roll-down runs when the dialog opens.
    _shownJewels = _owner ? _owner->GetLevelEndCounters().numJewels : 0;

    for (int i = 0; i < kRowCount; ++i) {
        _icons[i].SetUp(new Image(kIconFiles[i]), kIconFrames[i], kIconFrameMs, -1,
                        FrPoint(kIconX, kIconY[i]), false);
        _icons[i].AddTo(this);
        _icons[i].SetRunning(false);
    }
    // One picture serves all three done buttons, so the dialog keeps it and deletes it once, after
    // the items are gone.
    _donePicture = new Image(kDoneFile);
    _maxBelowPicture = new Image(kMaxBelowFile);
    for (int b = 0; b < 3; ++b) {
        _balloons[b].SetUp(new Image(kBalloonFiles[b]), 1, kIconFrameMs, -1, FrPoint(kParked, kParked),
                           false);
        _balloons[b].AddTo(this);
        if (DialogItem* item = _balloons[b].GetItem())
            item->SetVisible(false);
        // The three done buttons share one id. A click therefore does not say which balloon it
        // belongs to, and DialogButtonClicked asks ShownBalloon instead.
        _doneButtons[b] = AddButton(_donePicture, kParked, kParked, kDoneButton, 0);
        if (_doneButtons[b])
            _doneButtons[b]->SetVisible(false);
    }
    // Equal values keep the first Animate call within the same tick from counting as a new one.
    _currentTick = _lastTick = TickNow();

    const FrPoint title = _layout ? _layout->titlePos : FrPoint(0, 0);
    Color colour = kTextColour;
    _jewelText = AddText(StringUtils::FormatNum(_shownJewels), title.x + 68, title.y + 532, kJewelText,
                         colour, _layout ? _layout->titleTextFont : nullptr, 2, kJewelFieldWidth);
    if (_jewelText)
        _jewelText->SetShadowDepth(2);
    for (int row = 1; row <= kRowCount; ++row) {
        for (int part = 0; part < 2; ++part) {
            // The layout holds two positions for each row, the price first and the level second:
            // row 3 uses entries 4 and 5. _rowTexts is indexed the same way.
            const FrPoint at = _layout ? _layout->numberOffsets[2 * (row - 1) + part] : FrPoint(0, 0);
            DialogItem* item = AddText("", at.x, at.y, kRowText, colour,
                                       _layout ? _layout->bodyFont : nullptr, 2, kRowFieldWidth);
            if (item)
                item->SetShadowDepth(1);
            _rowTexts[2 * (row - 1) + part] = item;
        }
        // Must follow the inner loop, because it fetches both text items back from _rowTexts.
        SetRowTexts(row);
    }

    // A price list shorter than its skill's maximum is a configuration error:
    // the missing levels read "-" and cannot be bought.
    for (int row = 1; _layout && row <= kRowCount; ++row) {
        // The maximum is raised to at least 0 before the cast; a negative one would turn into a
        // huge unsigned number and report every list as short.
        const size_t prices = _layout->priceEntries[row - 1].prices.size();
        if (prices < static_cast<size_t>(std::max(0, Maximum(row))))
            DebugVar2(-1, "%s [Text] Cost%d: %d prices for %d levels; the missing levels cannot be bought",
                      _layout->GetPath().c_str(), row, static_cast<int>(prices), Maximum(row));
    }

    AddButton(_layout ? _layout->clearImage : nullptr, _layout ? _layout->clearPos.x : 0,
              _layout ? _layout->clearPos.y : 0, kClearButton, 0);
    _continueButton = AddButton(_layout ? _layout->closeImage : nullptr, _layout ? _layout->closePos.x : 0,
                                _layout ? _layout->closePos.y : 0, kContinueButton, 2);
    for (int row = 1; row <= kRowCount; ++row) {
        Image* picture = nullptr;
        // Rows 1, 3 and 5 take the green picture, rows 2 and 4 the other one.
        if (_layout)
            picture = row % 2 == 1 ? _layout->greenDoneImage : _layout->doneImage;
        // Ids run from 201 for row 1 to 205 for row 5, and DialogButtonClicked gets the row back
        // by subtracting 200.
        _buyButtons[row - 1] = AddButton(picture, kBuyX, kBuyY[row - 1], kFirstBuyButton + row - 1, 0);
    }
    SetEnterKeyItem(_continueButton);
    SetEscKeyItem(_continueButton);
    InitFade(kFadeMs, kFadeMs, 255);
}

UpgradeDialog::~UpgradeDialog()
{
    // The items point at the pictures: they go first.
    Clear();
    delete _maxBelowPicture;
    delete _donePicture;
}

int UpgradeDialog::Level(int row) const
{
    if (!_owner)
        return 0;
    // SkillLevel needs a counters object it may modify, hence the local copy; the owner's values
    // are not touched.
    PlayerCounters counters = _owner->GetLevelEndCounters();
    return SkillLevel(counters, row);
}

int UpgradeDialog::Maximum(int row) const
{
    if (!_owner)
        return 0;
    const PlayerCounters s = _owner->GetLevelEndCounters();
    const int maxima[kRowCount] = {s.intuitionMax, s.journalStudyMax, s.zovorSenseMax, s.preparationMax,
                                   s.zovorBoardMax};
    // The row indexes the array directly and must be 1 to 5.
    return maxima[row - 1];
}

// The level reached is the index of the next purchase: entry 0 is what a skill at level 0 pays for
// level 1. A result of 0 can also mean that there is no entry, so code that sells must test the
// list's length separately, as SetRowTexts and DialogButtonClicked do.
int UpgradeDialog::Price(int row, int level) const
{
    if (!_layout || level < 0)
        return 0;
    const std::vector<int>& prices = _layout->priceEntries[row - 1].prices;
    return static_cast<size_t>(level) < prices.size() ? prices[static_cast<size_t>(level)] : 0;
}

void UpgradeDialog::SetRowTexts(int row)
{
    const int level = Level(row);
    const int maximum = Maximum(row);
    DialogItem* price = GetPriceText(row);
    DialogItem* reached = GetLevelText(row);
    const FrPoint at = _layout ? _layout->numberOffsets[2 * (row - 1)] : FrPoint(0, 0);
    // A level the price list has no entry for cannot be bought either (the
    // layout reader reported the short list).
    const bool priced = _layout && static_cast<size_t>(level) < _layout->priceEntries[row - 1].prices.size();
    if (price) {
        // A level without a price reads like a finished one in the price column only. With three
        // prices, a maximum of 5 and level 3, the row shows "-" beside "3 of 5".
        const bool atMaximum = level >= maximum || !priced;
        const int cost = Price(row, level);
        const std::string text = atMaximum ? "-" : StringUtils::FormatNum(cost);
        // A dash or a price of two or more digits starts 3 further left: 12 stands at x - 3, 7 at
        // x. The position is taken from the layout each time, so repeated refreshes do not add up
        // the shift.
        price->Move(atMaximum || cost > 9 ? at.x - 3 : at.x, at.y);
        price->SetShadowDepth(1);
        price->SetColor(kTextColour);
        price->SetText(text);
    }
    if (reached) {
        reached->SetShadowDepth(1);
        reached->SetColor(kTextColour);
        reached->SetText(level >= maximum
                             ? std::string("Max")
                             : StringUtils::FormatNum(level) + " of " + StringUtils::FormatNum(maximum));
    }
}

// The jewel text shows _shownJewels, the value still rolling, while the rows reread the owner's
// counters. After a purchase the level therefore changes at once and the jewel count follows tick
// by tick.
void UpgradeDialog::UpdateUpgradeDialogText()
{
    UpdateBackground();
    if (_jewelText) {
        _jewelText->SetVisible(false);
        _jewelText->SetShadowDepth(1);
        _jewelText->SetColor(kTextColour);
        _jewelText->SetText(StringUtils::FormatNum(_shownJewels));
        _jewelText->SetVisible(true);
    }
    for (int row = 1; row <= kRowCount; ++row) {
        for (DialogItem* item : {GetPriceText(row), GetLevelText(row)})
            if (item)
                item->SetVisible(false);
        SetRowTexts(row);
        for (DialogItem* item : {GetPriceText(row), GetLevelText(row)})
            if (item)
                item->SetVisible(true);
    }
    for (int b = 0; b < 3; ++b) {
        DialogItem* item = _balloons[b].GetItem();
        // Parked balloons are skipped; otherwise the SetVisible(true) below would turn on balloons
        // that nobody asked for.
        if (!item || item->GetX() <= kShownAfter)
            continue;
        Sound::Play("AU_POPUP", nullptr, -1, 1);
        item->SetVisible(false);
        item->SetVisible(true);
    }
    RepaintAll(nullptr);
}

// No field remembers which balloon is up. The answer comes from the items' positions, so
// ShowBalloon and HideBalloon must move an item as well as change its visibility.
int UpgradeDialog::ShownBalloon() const
{
    for (int b = 0; b < 3; ++b) {
        DialogItem* item = _balloons[b].GetItem();
        if (item && item->GetX() > kShownAfter)
            return b;
    }
    return kNoBalloon;
}

void UpgradeDialog::BringToFront(DialogItem* item)
{
    if (!item)
        return;
    auto it = std::find(_items.begin(), _items.end(), item);
    // Splicing within the same list relinks the node without copying it, so pointers and iterators
    // to the items stay valid.
    if (it != _items.end())
        _items.splice(_items.end(), _items, it);
}

// The row matters only for the at-maximum balloon, which is placed against that row's level text.
// The short-of-jewels balloon has a fixed place, and the cap balloon belongs to row 2.
void UpgradeDialog::ShowBalloon(int balloon, int row)
{
    DialogItem* item = _balloons[balloon].GetItem();
    DialogItem* done = _doneButtons[balloon];
    if (!item)
        return;
    int x = 0;
    int y = 0;
    int doneDx = 175;
    if (balloon == kMaxBalloon) {
        const int y0 = _layout ? _layout->numberOffsets[2 * (row - 1) + 1].y : 0;
        // The first two rows have the balloon below them, the others above. The picture is set
        // before the frame height is read, because y depends on it: a level text at 200 and a
        // height of 150 give 243. For row 3 and later, a level text at 300 gives 146.
        if (row <= 2) {
            item->SetImage(_maxBelowPicture);
            x = 235;
            y = y0 + item->GetFrameHeight() - 107;
        } else {
            item->SetImage(_balloons[kMaxBalloon].GetImage());
            x = 271;
            y = y0 - 154;
            doneDx = 185;
        }
        if (_owner)
            _owner->MarkToolTipDone(kMaxBalloonToolTip);
    } else if (balloon == kJewelBalloon) {
        x = 241;
        y = 391;
        doneDx = 184;
        if (_owner)
            _owner->MarkToolTipDone(kJewelBalloonToolTip);
    } else {
        // Entry 3 is the level text of row 2, the one row that can raise this balloon. No tool tip
        // is marked for it.
        const int y0 = _layout ? _layout->numberOffsets[3].y : 0;
        x = 235;
        y = y0 + item->GetFrameHeight() - 107;
    }
    item->Move(x, y);
    item->SetVisible(true);
    if (done) {
        // The done button is placed relative to the balloon: for the short-of-jewels one at 241 +
        // 184 = 425 and 391 + 88 + 2 = 481.
        done->Move(x + doneDx, y + 88 + (balloon == kJewelBalloon ? 2 : 0));
        done->SetVisible(true);
    }
    // The done button goes last so that it follows its own balloon in the drawing order; swapping
    // the two calls would put the balloon over it.
    if (balloon != kJewelBalloon) {
        BringToFront(item);
        BringToFront(done);
    }
    RepaintAll(nullptr);
}

void UpgradeDialog::HideBalloon(int balloon)
{
    DialogItem* item = _balloons[balloon].GetItem();
    if (item) {
        // Parking is what makes ShownBalloon stop reporting this balloon; hiding alone would leave
        // it counted as shown.
        item->Move(kParked, kParked);
        item->SetVisible(false);
    }
    if (DialogItem* done = _doneButtons[balloon]) {
        done->Move(kParked, kParked);
        done->SetVisible(false);
    }
    if (_owner) {
        if (balloon == kMaxBalloon)
            _owner->MarkToolTipDone(kMaxBalloonToolTip);
        else if (balloon == kJewelBalloon)
            _owner->MarkToolTipDone(kJewelBalloonToolTip);
    }
    RepaintAll(nullptr);
}

// A buy click either completes the purchase or chooses a balloon, and the balloon is shown only at
// the end, after the owner has redrawn its jewel text. The done button returns early when it
// closes a balloon and skips that redraw.
void UpgradeDialog::DialogButtonClicked(int /*dialogId*/, int buttonId, int /*extra*/)
{
    int balloon = kNoBalloon;
    int balloonRow = 0;
    if (buttonId >= kFirstBuyButton && buttonId < kFirstBuyButton + kRowCount) {
        const int row = buttonId - kClearButton;
        // A working copy of the counters, with level referring into it. Nothing reaches the player
        // until SetLevelEndCounters is called.
        PlayerCounters counters = _owner ? _owner->GetLevelEndCounters() : PlayerCounters();
        int& level = SkillLevel(counters, row);
        const int price = Price(row, level);
        const int jewels = counters.numJewels;
        const bool priced =
            _layout && static_cast<size_t>(level) < _layout->priceEntries[row - 1].prices.size();
        // The first reason that applies wins, so a finished skill shows the at-maximum balloon
        // even when jewels are short. The missing price has to be caught here, because Price
        // returns 0 for it and the jewel test would let it through. The last test keeps Journal
        // Study from passing Intuition: at 3 and 3 it is refused, at 3 and 4 it goes ahead.
        if (level >= Maximum(row) || !priced)
            balloon = kMaxBalloon;
        else if (jewels < price)
            balloon = kJewelBalloon;
        else if (row == 2 && _owner && counters.journalStudyLevel >= counters.intuitionLevel)
            balloon = kCapBalloon;
        // Without an owner there is nowhere to store the purchase, so the click takes the refusal
        // branch, possibly with no balloon to show.
        if (balloon == kNoBalloon && _owner) {
            counters.numJewels = jewels - price;
            // Added to, not replaced, so a second purchase during a roll-down keeps what is still
            // to roll. With 40 jewels and a price of 12, the counter drops to 28 while the display
            // stays at 40 with 12 pending.
            _pendingRollDown += price;
            ++level;
            // The counters must be stored before the refresh, since SetRowTexts reads level and
            // maximum back from the owner.
            _owner->SetLevelEndCounters(counters);
            UpdateUpgradeDialogText();
            Sound::Play("AU_PURCHASE_SKILL", nullptr, -1, 1);
        } else {
            balloonRow = row;
            Sound::Play("AU_FAIL_TO_PURCHASE_SKILL", nullptr, -1, 1);
        }
    } else if (buttonId == kContinueButton) {
        if (_owner)
            _owner->ButtonClicked(kContinueMessage, 0);
    } else if (buttonId == kDoneButton) {
        const int shown = ShownBalloon();
        if (shown != kNoBalloon) {
            HideBalloon(shown);
            return;
        }
    }
    if (_owner)
        _owner->RedrawJewelText();
    if (balloon != kNoBalloon)
        ShowBalloon(balloon, balloonRow);
}

void UpgradeDialog::DialogItemSet(int /*dialogId*/, int /*itemId*/, int /*value*/, bool /*on*/) {}

bool UpgradeDialog::MouseDown(int x, int y, int button)
{
    // The base class handles the press first. Whatever balloon is still up afterwards is closed,
    // wherever the press fell, and the press is reported as handled whatever the base class
    // returned.
    CastMemberDialogImage::MouseDown(x, y, button);
    const int shown = ShownBalloon();
    if (shown != kNoBalloon)
        HideBalloon(shown);
    return true;
}

// Does two separate jobs: it runs the icon of the row under the pointer on every call, and rolls
// the jewel count at most once per 50 ms tick.
void UpgradeDialog::Animate(unsigned int now)
{
    CastMemberDialogImage::Animate(now);

    Framework* app = Framework::GetApp();
    CastMemberCursor* cursor = app ? app->GetCursor() : nullptr;
    if (cursor) {
        const int pointerY = cursor->GetY();
        int hovered = -1;
        for (int i = 0; i < kRowCount && hovered < 0; ++i) {
            DialogItem* item = _icons[i].GetItem();
            if (!item)
                continue;
            // The item's y is relative to the dialog, the pointer's is not. Only the height is
            // compared, so the pointer may be anywhere across the row. With a top of 80 and a
            // frame height of 60, 81 to 139 count as inside.
            const int top = GetY() + item->GetY();
            if (top < pointerY && pointerY < top + item->GetFrameHeight())
                hovered = i;
        }
        // Between two icons nothing is hovered and the running flags stay as they were last set.
        if (hovered >= 0) {
            for (int i = 0; i < kRowCount; ++i)
                _icons[i].SetRunning(i == hovered);
            _icons[hovered].Animate(now, false);
        }
    }

    _currentTick = TickNow();
    // However many ticks passed since the last call, one step is taken; a late call does not catch
    // up.
    if (_currentTick == _lastTick)
        return;
    _lastTick = _currentTick;
    if (_pendingRollDown <= 0)
        return;
    const int step = RollStep(_pendingRollDown);
    // The same step leaves both values, so the shown count lands on the stored one when nothing is
    // pending: 40 shown with 12 pending ends at 28.
    _shownJewels -= step;
    _pendingRollDown -= step;
    UpdateUpgradeDialogText();
}

void UpgradeDialog::UpdateBackground()
{
    CopyBackgroundPlain();
}
