// The jewel-board screen: the four first-time tutorial balloons (see
// CEarlyZovorBoardScreen.h). Balloon 07 stands over a square that has just
// turned gold, 08 over an in-laid border jewel, 09 over a floating jewel and
// 10 over a coin that belongs on a hot spot. Each is offered once per player
// while the game's switch is on; the checks run on 50 ms ticks while the
// clock runs.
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

const unsigned int kBalloonTickMs = 50;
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

// The done button of balloon n (07, 09, 10), or -1 for 08.
int DoneIndex(int number)
{
    switch (number) {
    case 7:
        return 0;
    case 9:
        return 1;
    case 10:
        return 2;
    default:
        return -1;
    }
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
    const int done = DoneIndex(number);
    if (done >= 0 && toolTipDoneButtons[done])
        toolTipDoneButtons[done]->Hide();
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

ECheckBoxClass* CEarlyZovorBoardScreen::MakeCheckBox(int number, int x, int y)
{
    ECheckBoxClass*& box = toolTipCheckBoxes[number - kFirstBalloon];
    if (!box) {
        box = new ECheckBoxClass(this, "img_checkBox", x, y, kBoxPriority);
        // The box shows the switch: ticked (frame 1) once balloons are off.
        box->SetFrame(ToolTipsOn() ? 0 : 1, 0);
    }
    return box;
}

CastMemberButton* CEarlyZovorBoardScreen::MakeDoneButton(int number, int x, int y)
{
    CastMemberButton*& done = toolTipDoneButtons[DoneIndex(number)];
    if (!done) {
        done = new CastMemberButton(GetCast(), "img_ddonesmall", kDoneButtonId, x, y, kBoxPriority);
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
    balloonTickStamp = tick;
    if (--balloonTicks > 0)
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
    LaidZovor* chosen = jewels[0]->laidZovor;
    for (inLayedZovor* jewel : jewels) {
        LaidZovor* button = jewel->laidZovor;
        const int cx = button->GetX() + button->GetW() / 2;
        const int cy = button->GetY() + button->GetH() / 2;
        if (cx + 233 <= 789 && cx - 11 > 160 && cy - 180 > 10) {
            chosen = button;
            break;
        }
    }
    const int cx = chosen->GetX() + chosen->GetW() / 2;
    const int cy = chosen->GetY() + chosen->GetH() / 2;
    PlayScreenSound("AU_POPUP");
    CastMemberImage* balloon = MakeBalloon(8, cx, cy);
    SetToolTipDone(8);
    ECheckBoxClass* box = MakeCheckBox(8, balloon->GetX() + 155, balloon->GetY() + 91);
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
    CEJBButton* chosen = nullptr;
    for (floatingZovor* jewel : jewels) {
        CEJBButton* button = jewel->zovorButton;
        if (IsIdleJewel(button->GetImageResourceKey()) && !button->IsDragging() && button->GetX() >= 161 &&
            button->GetX() <= 789 && button->GetY() > 204) {
            chosen = button;
            break;
        }
    }
    if (!chosen)
        return false;
    PlayScreenSound("AU_POPUP");
    CastMemberImage* balloon = MakeBalloon(9, chosen->GetX() - 18, chosen->GetY() - 137);
    SetToolTipDone(9);
    ECheckBoxClass* box = MakeCheckBox(9, balloon->GetX() + 86, balloon->GetY() + 91);
    CastMemberButton* done = MakeDoneButton(9, balloon->GetX() + 184, balloon->GetY() + 88);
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
    PlayScreenSound("AU_POPUP");
    const int cx = coin->GetX() + coin->GetW() / 2;
    const int cy = coin->GetY() + coin->GetH() / 2;
    CastMemberImage* balloon = MakeBalloon(10, cx - 57, cy - 163);
    balloon->Show();
    SetToolTipDone(10);
    MakeCheckBox(10, balloon->GetX() + 85, balloon->GetY() + 91)->Show();
    MakeDoneButton(10, balloon->GetX() + 183, balloon->GetY() + 88)->Show();
    return true;
}

// Balloon 07, when a gold-earned flash ends while others still play.
void CEarlyZovorBoardScreen::OnGoldFlashEnded()
{
    const std::vector<SFXECastMemberImage*>& flashes = board->goldEarnedAnims;
    if (ToolTipDone(7) || flashes.empty() || !ToolTipsOn() || !IsAToolTipVisible())
        return;
    SFXECastMemberImage* chosen = nullptr;
    for (auto it = flashes.rbegin(); it != flashes.rend(); ++it) {
        const int cx = (*it)->GetX() + (*it)->GetW() / 2;
        const int cy = (*it)->GetY() + (*it)->GetH() / 2;
        if (cx + 187 < 790 && cx - 57 > 160 && cy - 197 > 10) {
            chosen = *it;
            break;
        }
    }
    if (!chosen)
        return;
    const int cx = chosen->GetX() + chosen->GetW() / 2;
    const int cy = chosen->GetY() + chosen->GetH() / 2;
    PlayScreenSound("AU_POPUP");
    CastMemberImage* balloon = MakeBalloon(7, cx - 57, cy - 163);
    SetToolTipDone(7);
    MakeCheckBox(7, balloon->GetX() + 85, balloon->GetY() + 91)->Show();
    CastMemberButton* done = MakeDoneButton(7, balloon->GetX() + 183, balloon->GetY() + 88);
    FadeSpriteIn(done);
    FadeSpriteIn(toolTipCheckBoxes[0]);
    FadeSpriteIn(balloon);
}
