// The jewel-board screen: the four first-time tutorial balloons (see
// CEarlyZovorBoardScreen.h). Balloon 07 stands over a square that has just
// turned gold, 08 over an in-laid border jewel, 09 over a floating jewel and
// 10 over a coin that belongs on a hot spot. Each is offered once per player
// while the game's switch is on; the checks run on 50 ms ticks while the
// clock runs. Every balloon has a done button, and a balloon is shown only
// where it lies wholly inside the play area: the floating jewels wait at the
// right edge, so the balloons over them reach back to the left.
#include <algorithm>

#include "scene/Cast.h"
#include "screens/board/BoardRules.h"
#include "screens/board/CEJBBoard.h"
#include "screens/board/CEJBButton.h"
#include "screens/board/CEarlyZovorBoardScreen.h"
#include "screens/board/ECheckBoxClass.h"
#include "screens/board/LaidZovor.h"
#include "screens/board/SFXECastMemberImage.h"
#include "screens/board/SFXGCastMemberImage.h"
#include "sprites/CastMemberButton.h"
#include "sprites/CastMemberImage.h"

namespace {

const int kBalloonPriority = 20;
const int kBoxPriority = 19;
const int kFadeMs = 100;
const char* const kBalloonKeys[4] = {"img_toolTipBalloon07", "img_toolTipBalloon08", "img_toolTipBalloon09",
                                     "img_toolTipBalloon10"};

template <typename T> void Retire(T*& sprite)
{
    if (!sprite)
        return;
    sprite->DeleteOnRemovedFromCast(true);
    if (Cast* scene = sprite->GetCast())
        scene->SafeDelete(sprite);
    else
        delete sprite;
    sprite = nullptr;
}

bool Visible(CastMember* sprite)
{
    return sprite && sprite->IsVisible();
}

// Shown, then hidden and faded in.
void FadeSpriteIn(CastMember* sprite)
{
    if (!sprite)
        return;
    sprite->Show();
    sprite->Hide();
    sprite->FadeShow(255, kFadeMs, nullptr);
}

// The area right of the left panel that the release keeps jewels in: a
// balloon, with the box and the button laid over it, stands inside it.
const int kAreaLeft = 160;
const int kAreaTop = 10;
const int kAreaRight = 790;
const int kAreaBottom = 590;

bool InsideArea(CastMember* balloon)
{
    return balloon->GetX() >= kAreaLeft && balloon->GetY() >= kAreaTop &&
           balloon->GetX() + balloon->GetW() <= kAreaRight &&
           balloon->GetY() + balloon->GetH() <= kAreaBottom;
}

// Where each balloon's tail ends, from its top-left corner (the pictures'
// tip= of data/images.txt), and where its box and done button lie.
struct BalloonLayout {
    int tipX, tipY;
    int boxX, boxY;
    int doneX, doneY;
};

const BalloonLayout kLayouts[4] = {{57, 163, 85, 91, 183, 88},   // 07: down to a square's flash
                                   {0, 0, 87, 113, 185, 110},    // 08: up to a border jewel's middle
                                   {212, 138, 86, 91, 184, 88},  // 09: down to the top of a jewel
                                   {193, 163, 85, 91, 183, 88}}; // 10: down to a coin's middle

const BalloonLayout& LayoutOf(int number)
{
    return kLayouts[number - CEarlyZovorBoardScreen::kFirstBalloon];
}

bool IsIdleJewel(const std::string& key)
{
    return key == "img_greenIdle" || key == "img_redIdle" || key == "img_blueIdle" ||
           key == "img_whiteIdle" || key == "img_purpleIdle";
}

} // namespace

bool CEarlyZovorBoardScreen::IsAToolTipVisible()
{
    for (CastMemberImage* balloon : toolTipBalloons)
        if (Visible(balloon))
            return false;
    return true;
}

bool CEarlyZovorBoardScreen::IsBalloonVisible(int number)
{
    const int index = number - kFirstBalloon;
    return index >= 0 && index < kBalloons && Visible(toolTipBalloons[index]);
}

bool CEarlyZovorBoardScreen::OnToolTip(int x, int y)
{
    for (CastMemberImage* balloon : toolTipBalloons)
        if (Visible(balloon) && balloon->OnPixel(x, y))
            return true;
    return false;
}

void CEarlyZovorBoardScreen::KillToolTips()
{
    for (CastMemberImage*& balloon : toolTipBalloons)
        Retire(balloon);
    for (ECheckBoxClass*& box : toolTipCheckBoxes)
        Retire(box);
    for (CastMemberButton*& done : toolTipDoneButtons)
        Retire(done);
}

void CEarlyZovorBoardScreen::HideBalloon(int number)
{
    const int index = number - kFirstBalloon;
    if (index < 0 || index >= kBalloons)
        return;
    if (toolTipBalloons[index])
        toolTipBalloons[index]->Hide();
    if (toolTipCheckBoxes[index])
        toolTipCheckBoxes[index]->Hide();
    if (toolTipDoneButtons[index])
        toolTipDoneButtons[index]->Hide();
}

void CEarlyZovorBoardScreen::CompleteToolTip(int number, bool hideBalloon)
{
    if (ToolTipCompleted(number))
        return;
    SetToolTipDone(number);
    SetToolTipCompleted(number);
    if (hideBalloon)
        HideBalloon(number);
}

void CEarlyZovorBoardScreen::ToggleToolTips()
{
    SetToolTipsOn(!ToolTipsOn());
}

CastMemberImage* CEarlyZovorBoardScreen::MakeBalloon(int number, int x, int y)
{
    CastMemberImage*& balloon = toolTipBalloons[number - kFirstBalloon];
    // A balloon made again replaces the member; the old sprite goes.
    Retire(balloon);
    balloon =
        new CastMemberImage(GetCast(), kBalloonKeys[number - kFirstBalloon], x, y, kBalloonPriority, false);
    return balloon;
}

CastMemberImage* CEarlyZovorBoardScreen::MakeBalloonAt(int number, int pointX, int pointY)
{
    const BalloonLayout& layout = LayoutOf(number);
    CastMemberImage* balloon = MakeBalloon(number, pointX - layout.tipX, pointY - layout.tipY);
    if (InsideArea(balloon))
        return balloon;
    Retire(toolTipBalloons[number - kFirstBalloon]);
    return nullptr;
}

ECheckBoxClass* CEarlyZovorBoardScreen::MakeCheckBox(int number)
{
    ECheckBoxClass*& box = toolTipCheckBoxes[number - kFirstBalloon];
    CastMemberImage* balloon = toolTipBalloons[number - kFirstBalloon];
    const BalloonLayout& layout = LayoutOf(number);
    if (!box)
        box = new ECheckBoxClass(this, "img_checkBox", balloon->GetX() + layout.boxX,
                                 balloon->GetY() + layout.boxY, kBoxPriority);
    // The box reads "No more tips": clear while the tips are on.
    box->SetFrame(ToolTipsOn() ? 0 : 1, 0);
    return box;
}

CastMemberButton* CEarlyZovorBoardScreen::MakeDoneButton(int number)
{
    CastMemberButton*& done = toolTipDoneButtons[number - kFirstBalloon];
    CastMemberImage* balloon = toolTipBalloons[number - kFirstBalloon];
    const BalloonLayout& layout = LayoutOf(number);
    if (!done) {
        done =
            new CastMemberButton(GetCast(), "img_ddonesmall", kDoneButtonId, balloon->GetX() + layout.doneX,
                                 balloon->GetY() + layout.doneY, kBoxPriority);
        done->SetButtonListener(this);
    }
    return done;
}

bool CEarlyZovorBoardScreen::AnyJewelDragged()
{
    for (floatingZovor* jewel : board->floatingJewels)
        if (jewel->zovorButton->IsDragging())
            return true;
    return false;
}

void CEarlyZovorBoardScreen::StepBalloons()
{
    const unsigned int tick = Now() / kBalloonTickMs;
    if (tick == balloonTickStamp)
        return;
    const int passed = static_cast<int>(tick - balloonTickStamp);
    balloonTickStamp = tick;
    // Below 0 only its sign counts.
    balloonTicks = std::max(balloonTicks - passed, 0);
    if (balloonTicks > 0)
        return;
    switch (balloonStep) {
    case 0:
        balloonTicks = 10;
        balloonStep = 1;
        break;
    case 1:
        if (BalloonStepInLaid())
            balloonStep = 2;
        break;
    case 2:
        if (BalloonStepDrag())
            balloonStep = 3;
        break;
    case 3:
        if (BalloonStepCoin())
            balloonStep = 4;
        break;
    default:
        balloonStep = 0;
        balloonTicks = 50;
        break;
    }
}

// Balloon 08: true when the check passes on to the next step.
bool CEarlyZovorBoardScreen::BalloonStepInLaid()
{
    const std::vector<inLayedZovor*>& jewels = board->inLayedJewels;
    if (ToolTipDone(8) || jewels.empty() || !ToolTipsOn() || isWinSequence || !IsAToolTipVisible())
        return true;
    if (AnyJewelDragged())
        return false;
    // The first border jewel whose centre leaves the balloon room; with
    // none, the board goes on without this lesson until the next round.
    CastMemberImage* balloon = nullptr;
    for (inLayedZovor* jewel : jewels) {
        LaidZovor* button = jewel->laidZovor;
        const int cx = button->GetX() + button->GetW() / 2;
        const int cy = button->GetY() + button->GetH() / 2;
        if (cx + 233 <= 789 && cx - 11 > 160 && cy - 180 > 10 && (balloon = MakeBalloonAt(8, cx, cy)))
            break;
    }
    if (!balloon)
        return true;
    PlayScreenSound("AU_POPUP");
    SetToolTipDone(8);
    CastMemberButton* done = MakeDoneButton(8);
    ECheckBoxClass* box = MakeCheckBox(8);
    FadeSpriteIn(done);
    FadeSpriteIn(box);
    FadeSpriteIn(balloon);
    return false;
}

// Balloon 09.
bool CEarlyZovorBoardScreen::BalloonStepDrag()
{
    const std::vector<floatingZovor*>& jewels = board->floatingJewels;
    if (ToolTipDone(9) || jewels.empty() || !ToolTipsOn() || isWinSequence || !IsAToolTipVisible())
        return true;
    if (AnyJewelDragged())
        return false;
    // The tail ends on the middle of the jewel's top edge.
    CastMemberImage* balloon = nullptr;
    for (floatingZovor* jewel : jewels) {
        CEJBButton* button = jewel->zovorButton;
        if (IsIdleJewel(button->GetImageResourceKey()) && !button->IsDragging() && button->GetX() >= 161 &&
            button->GetX() <= 789 && button->GetY() > 204 &&
            (balloon = MakeBalloonAt(9, button->GetX() + 20, button->GetY() + 1)))
            break;
    }
    if (!balloon)
        return false;
    PlayScreenSound("AU_POPUP");
    SetToolTipDone(9);
    CastMemberButton* done = MakeDoneButton(9);
    ECheckBoxClass* box = MakeCheckBox(9);
    FadeSpriteIn(done);
    FadeSpriteIn(box);
    FadeSpriteIn(balloon);
    return true;
}

// Balloon 10: only once balloon 09 has been dealt with.
bool CEarlyZovorBoardScreen::BalloonStepCoin()
{
    const std::vector<floatingZovor*>& jewels = board->floatingJewels;
    if (!(ToolTipCompleted(9) && !ToolTipDone(10)) || jewels.empty() || !ToolTipsOn() || isWinSequence ||
        !IsAToolTipVisible())
        return true;
    if (AnyJewelDragged())
        return false;
    CEJBButton* coin = nullptr;
    for (floatingZovor* jewel : jewels) {
        CEJBButton* button = jewel->zovorButton;
        if (ejbrules::IsCoinImage(button->GetImageResourceKey()) && !button->IsDragging() &&
            (!coin || button->GetY() > coin->GetY()))
            coin = button;
    }
    SFXGCastMemberImage* spot = nullptr;
    if (board->zovorGrid)
        for (gSquareRow* row : board->zovorGrid->rows)
            for (gSquare* square : row->squares)
                if (square->isHotSpot && (!spot || square->woodenTile->GetY() > spot->GetY()))
                    spot = square->woodenTile;
    if (!coin || !spot)
        return false;
    CastMemberImage* balloon =
        MakeBalloonAt(10, coin->GetX() + coin->GetW() / 2, coin->GetY() + coin->GetH() / 2);
    if (!balloon)
        return false;
    PlayScreenSound("AU_POPUP");
    balloon->Show();
    SetToolTipDone(10);
    MakeCheckBox(10)->Show();
    MakeDoneButton(10)->Show();
    return true;
}

// Balloon 07, when a gold-earned flash ends while others still play.
void CEarlyZovorBoardScreen::OnGoldFlashEnded()
{
    const std::vector<SFXECastMemberImage*>& flashes = board->goldEarnedAnims;
    if (ToolTipDone(7) || flashes.empty() || !ToolTipsOn() || !IsAToolTipVisible())
        return;
    CastMemberImage* balloon = nullptr;
    for (auto it = flashes.rbegin(); it != flashes.rend(); ++it) {
        const int cx = (*it)->GetX() + (*it)->GetW() / 2;
        const int cy = (*it)->GetY() + (*it)->GetH() / 2;
        if (cx + 187 < 790 && cx - 57 > 160 && cy - 197 > 10 && (balloon = MakeBalloonAt(7, cx, cy)))
            break;
    }
    if (!balloon)
        return;
    PlayScreenSound("AU_POPUP");
    SetToolTipDone(7);
    MakeCheckBox(7)->Show();
    CastMemberButton* done = MakeDoneButton(7);
    FadeSpriteIn(done);
    FadeSpriteIn(toolTipCheckBoxes[0]);
    FadeSpriteIn(balloon);
}
