// CMatch3: the first-time balloons 13 to 22 of the match-3 board. Each is
// offered once per player (its Done flag in the controller), only while the
// tool-tips switch is on, no balloon is up and the intro is over; it points
// at what it explains, holds the switch's check box and a done button, and
// while it is visible the board and the clock stand still. A done button or
// a press anywhere but on a check box closes it (its Completed flag); the
// first continue of a won level takes every balloon away. A balloon over
// the board is shown only where it lies wholly inside the window: an anchor
// in the right-hand columns, whose balloon would reach past the edge, gets
// none, and the next anchor that fits is tried where there is a choice.

#include "scene/Cast.h"
#include "screens/match3/CMatch3.h"
#include "screens/match3/MCheckBoxClass.h"
#include "screens/match3/Match3Level.h"
#include "screens/match3/Match3Play.h"
#include "sprites/CastMemberButton.h"
#include "sprites/CastMemberImage.h"
#include "state/ToolTipFlags.h"
#include "screens/ScreenHost.h"

namespace {

constexpr int kBalloonPriority = 20;
constexpr int kControlPriority = 19;
constexpr int kFadeInMs = 100;
constexpr int kTipX = 57;  // the tail's tip, from the balloon's left edge
constexpr int kTipY = 163; // and from its top
constexpr int kCoinSize = 40;
constexpr int kPanelBalloonX = 67;
constexpr int kPanelBalloonY = 94;
constexpr int kScreenRight = 799;
constexpr int kScreenTop = 10;
constexpr int kScreenBottom = 600;
constexpr int kFewSquaresLeft = 5;
constexpr int kCoinSquaresLeft = 34;
const char* const kDoneImage = "img_ddonesmall";
const char* const kOkImage = "img_okButton";
const char* const kCheckBoxImage = "img_checkBox";

// Takes the sprite off its scene to be deleted there, and forgets it.
template <typename T> void Drop(T*& sprite)
{
    if (!sprite)
        return;
    sprite->DeleteOnRemovedFromCast(true);
    if (sprite->GetCast())
        sprite->SetCast(nullptr);
    else
        delete sprite;
    sprite = nullptr;
}

bool Visible(CastMember* sprite)
{
    return sprite && sprite->IsVisible();
}

} // namespace

bool CMatch3::noToolTipsActive()
{
    for (CastMemberImage* balloon : toolTipBalloons)
        if (Visible(balloon))
            return false;
    return true;
}

bool CMatch3::IsAToolTipVisible()
{
    for (CastMemberImage* balloon : toolTipBalloons)
        if (balloon)
            return !balloon->IsVisible();
    return true;
}

bool CMatch3::OnToolTip(int x, int y)
{
    for (CastMemberImage* balloon : toolTipBalloons)
        if (Visible(balloon) && balloon->OnPixel(x, y))
            return true;
    return false;
}

void CMatch3::RemoveBalloon(int slot)
{
    Drop(toolTipBalloons[slot]);
    Drop(toolTipCheckBoxes[slot]);
    Drop(toolTipDoneButtons[slot]);
}

void CMatch3::KillToolTips()
{
    for (int k = 0; k < kBalloonSlots; ++k)
        RemoveBalloon(k);
}

void CMatch3::ToggleToolTips()
{
    screenHost->ToolTips().SetOn(!screenHost->ToolTips().On());
}

bool CMatch3::ShowBalloon(int number, int x, int y, int w, int h, FrPoint boxAt, FrPoint doneAt,
                          const char* doneImage, const char* sound, bool mustFit)
{
    const int k = number - kFirstBalloon;
    if (k < 0 || k >= kBalloonSlots)
        return false;
    // Once no square is left to turn gold the board is finishing: a tip
    // then would only hold the level's end (it keeps for a later board).
    if (!screenHost->ToolTips().On() || !noToolTipsActive() || !IsAToolTipVisible() || board.introPending ||
        board.squaresLeft < 1 || screenHost->ToolTips().Done(number))
        return false;
    Cast* scene = GetCast();
    if (!scene)
        return false;
    const int bx = x + w / 2 - kTipX;
    const int by = y + h / 2 - kTipY;
    const std::string key = "img_toolTipBalloon" + std::to_string(number);
    CastMemberImage* balloon = new CastMemberImage(scene, key, bx, by, kBalloonPriority, false);
    if (mustFit && (bx < 0 || bx + balloon->GetW() > kScreenRight || by <= kScreenTop ||
                    by + balloon->GetH() > kScreenBottom)) {
        Drop(balloon);
        return false;
    }
    PlaySound(sound);
    toolTipShowing[k] = true;
    balloonJustShown = true;
    // A closed balloon of the same slot makes way (its flags stay).
    RemoveBalloon(k);
    toolTipBalloons[k] = balloon;
    screenHost->ToolTips().SetDone(number, true);
    if (!toolTipCheckBoxes[k]) {
        MCheckBoxClass* box =
            new MCheckBoxClass(this, kCheckBoxImage, bx + boxAt.x, by + boxAt.y, kControlPriority);
        // The box reads "No more tips", as on every screen: clear while the
        // tips are on, which they are whenever a balloon is offered.
        box->SetFrame(0, 0);
        box->Show();
        toolTipCheckBoxes[k] = box;
    }
    if (!toolTipDoneButtons[k]) {
        CastMemberButton* done = new CastMemberButton(scene, doneImage, kBalloonDoneId, bx + doneAt.x,
                                                      by + doneAt.y, kControlPriority);
        done->SetButtonListener(this);
        done->Show();
        toolTipDoneButtons[k] = done;
    }
    for (CastMember* sprite :
         {static_cast<CastMember*>(toolTipDoneButtons[k]), static_cast<CastMember*>(toolTipCheckBoxes[k]),
          static_cast<CastMember*>(balloon)}) {
        sprite->Hide();
        sprite->FadeShow(255, kFadeInMs, nullptr);
    }
    return true;
}

bool CMatch3::OfferShown(int number, int x, int y)
{
    switch (number) {
    case 17:
        return ShowBalloon(number, x, y, kCoinSize, kCoinSize, FrPoint(87, 91), FrPoint(185, 90), kDoneImage,
                           "AU_POPUP", true);
    case 18:
        // Over the panel's hint slots, wherever the coin landed.
        return ShowBalloon(number, kPanelBalloonX + kTipX, kPanelBalloonY + kTipY, 0, 0, FrPoint(149, 91),
                           FrPoint(237, 85), kDoneImage, "AU_POPUP", false);
    case 22:
        // The searches' picture of the full purse: its box and button
        // stand where that picture has room for them.
        return ShowBalloon(number, kPanelBalloonX + kTipX, kPanelBalloonY + kTipY, 0, 0, FrPoint(134, 91),
                           FrPoint(221, 91), kDoneImage, "AU_POPUP", false);
    case 14:
        return ShowBalloon(number, x, y, kTileSize, kTileSize, FrPoint(86, 91), FrPoint(184, 89), kDoneImage,
                           "AU_POPUP", true);
    default:
        return ShowBalloon(number, x, y, kTileSize, kTileSize, FrPoint(87, 91), FrPoint(185, 89), kDoneImage,
                           "AU_POPUP", true);
    }
}

void CMatch3::OfferBalloon(int number, int x, int y)
{
    OfferShown(number, x, y);
}

void CMatch3::OfferSlideGoldBalloon(int x, int y)
{
    // Check box and OK button below the tail, relative to the balloon.
    ShowBalloon(13, x, y, kTileSize, kTileSize, FrPoint(kTipX - 7, kTipY - 123), FrPoint(0, kTipY - 83),
                kOkImage, "AU_PLACEHOLDER", true);
}

void CMatch3::OfferSquaresLeftBalloons()
{
    if (!board.squareGrid)
        return;
    // Balloon N at the first square of the test, in row order, where it fits.
    const auto atFirstSquare = [this](int number, bool (*test)(const Match3Square*)) {
        for (Match3SquareRow* row : board.squareGrid->rows)
            for (Match3Square* s : row->squares)
                if (s->isEnabled && test(s) && OfferShown(number, s->x, s->y))
                    return;
    };
    const int left = board.squaresLeft;
    if (left >= 1 && left <= kFewSquaresLeft)
        for (Match3SquareRow* row : board.squareGrid->rows)
            for (Match3Square* s : row->squares)
                if (s->isEnabled && !s->isGold &&
                    ShowBalloon(14, s->x, s->y, kTileSize, kTileSize, FrPoint(86, 91), FrPoint(184, 89),
                                kDoneImage, "AU_POPUP", true))
                    return;
    if (left >= 1 && left <= kCoinSquaresLeft)
        atFirstSquare(16, [](const Match3Square* q) { return q->zovor && q->zovor->type == kGoldCoinType; });
    if (board.allJewelsLanded)
        atFirstSquare(19, [](const Match3Square* q) { return q->isBuried || q->isTotalBuried; });
}

bool CMatch3::BalloonToDismiss(int x, int y)
{
    // The press that brought a tip (the gold wand's) does not close it: the
    // player has not seen it yet.
    if (noToolTipsActive() || balloonJustShown)
        return false;
    for (MCheckBoxClass* box : toolTipCheckBoxes)
        if (Visible(box) && x >= box->GetX() && x < box->GetX() + box->GetW() && y >= box->GetY() &&
            y < box->GetY() + box->GetH())
            return false;
    return true;
}

void CMatch3::CloseFirstBalloon()
{
    for (int k = 0; k < kBalloonSlots; ++k) {
        if (!Visible(toolTipBalloons[k]))
            continue;
        toolTipBalloons[k]->Hide();
        if (toolTipCheckBoxes[k])
            toolTipCheckBoxes[k]->Hide();
        if (toolTipDoneButtons[k])
            toolTipDoneButtons[k]->Hide();
        screenHost->ToolTips().SetCompleted(kFirstBalloon + k, true);
        return;
    }
}
