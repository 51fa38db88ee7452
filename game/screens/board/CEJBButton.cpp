// The sprite of a floating jewel (see CEJBButton.h).
#include "sprites/DueTime.h"
#include "screens/board/CEJBButton.h"

#include "media/Image.h"
#include "scene/TimeTransform.h"
#include "screens/board/CEJBBoard.h"

// Puts a floating jewel's sprite under the board's control. A press, drag or release first passes
// the gates and then goes to the board, which decides what it means; a release brings back the
// number of lockout ticks. Animate drives the timed parts: it counts the lockout down, steps a red
// flash, and moves the frames either backwards here or forwards in the base class. NextDueTime has
// to name the same moments, or those steps would wait for an unrelated frame.
CEJBButton::CEJBButton(CEJBBoard* board, int priority, const std::string& name, const std::string& key, int x,
                       int y)
    : CastMemberImage(board->GetScreenCast(), key, x, y, priority, false), _board(board)
{
    SetName(name);
    AllowClicks(true);
    AllowInput(true);
}

void CEJBButton::FlashRed(int times, int interval, const std::string& image, int x, int y)
{
    returnX = x;
    returnY = y;
    flashing = true;
    // Each step swaps the two pictures, so an even count ends on the jewel's own one. With times 3
    // and interval 100 there are six swaps, and the glide home starts one interval later, about
    // 700 ms in.
    flashesLeft = 2 * times;
    flashInterval = interval;
    flashImage = image;
    lastFlashTime = GetCurTime();
    StopLooping(0);
}

void CEJBButton::Loop(int speed, int times, int startDelay, int loopDelay, CastMemberImage* then, bool back)
{
    backwards = back;
    thenImage = then;
    // A backwards pass has to start on the last frame, since StepBackwards only counts down from
    // where the sprite stands.
    if (backwards && GetNumFrames() > 0)
        SetFrame(GetNumFrames() - 1, 0);
    if (GetNumFrames() > 1)
        CastMemberImage::Loop(speed, times, startDelay, loopDelay);
}

bool CEJBButton::MouseDown(int x, int y, int button)
{
    if (!_board->PressGateOpen(this))
        return true;
    if (flashing || lockoutTicks > 0 || _board->AnyHotSpotMoving())
        return true;
    if (PreventInput() || !OnPixel(x, y))
        return false;
    _board->zovorButtonPicked(this);
    CastMemberImage::MouseDown(x, y, button);
    return true;
}

bool CEJBButton::MouseDrag(int x, int y)
{
    if (!_board->PressGateOpen(this))
        return true;
    floatingZovor* jewel = _board->FindJewel(this);
    if (jewel) {
        const bool coin = ejbrules::IsCoinImage(GetImageResourceKey());
        _board->GetHost()->CompleteToolTip(coin ? 10 : 9, true);
    }
    if (flashing || lockoutTicks > 0)
        return true;
    CastMemberImage::MouseDrag(x, y);
    _board->zovorButtonMoved(this, x, y);
    return true;
}

bool CEJBButton::MouseUp(int x, int y, int button)
{
    // A false IsAToolTipVisible blocks the release, the same sense in which the screen's
    // ButtonClicked takes it to mean that a balloon is up.
    if (!_board->GetHost()->IsAToolTipVisible() || flashing || lockoutTicks > 0)
        return true;
    Loop(30, 1, 0, 0, nullptr, false);

    int left = GetX();
    int top = GetY();
    // Keeps the whole sprite inside x 160 to 790 and y 10 to 590. A jewel 60 wide let go at x 760
    // is moved to 730.
    if (left <= 159)
        left = 160;
    else if (left + GetW() > 790)
        left = 790 - GetW();
    if (top <= 9)
        top = 10;
    else if (top + GetH() > 590)
        top = 590 - GetH();
    if (left != GetX() || top != GetY())
        Move(left, top, true);

    // Asked only after the clamp, so the board judges the position where the jewel really stands.
    lockoutTicks = _board->zovorButtonReleased(this);
    if (PreventInput())
        return false;
    CastMemberImage::MouseUp(x, y, button);
    return true;
}

void CEJBButton::OnMouseExit(int x, int y)
{
    (void)x;
    (void)y;
    _board->HideTilesOf(this);
}

void CEJBButton::MoveEnded()
{
    // A move that ends at the return point is the glide home and needs no check.
    if (GetX() != returnX || GetY() != returnY)
        _board->CheckSlidingCoin(this);
}

void CEJBButton::OnLooped()
{
    if (thenImage) {
        SetImage(thenImage->GetImage());
        // Cleared so that the picture is taken over once, not again after each later pass.
        thenImage = nullptr;
    }
}

void CEJBButton::StepFlash(unsigned int now)
{
    if (!flashing || now < lastFlashTime + static_cast<unsigned int>(flashInterval))
        return;
    lastFlashTime = now;
    if (flashesLeft > 0) {
        const std::string shown = GetImageResourceKey();
        SetImageResource(flashImage);
        SetFrame(0, 0);
        // Keeps the picture just replaced, so the next step puts it back.
        flashImage = shown;
        --flashesLeft;
    } else {
        MoveTo(returnX, returnY, kGlideHomeMs, kTimeTransformStartEndSlow, 1.0f);
        flashing = false;
    }
}

bool CEJBButton::StepBackwards(unsigned int now)
{
    if (!backwards || !GetLooping() || GetNumFrames() < 2 || GetSequenceLength() > 0)
        return false;
    // From the last frame down; the pass ends below frame 2 and shows 0.
    FrameStep step;
    step.by = -1;
    step.first = 2;
    StepFrameLoop(now, step);
    return true;
}

unsigned int CEJBButton::NextDueTime(unsigned int now)
{
    unsigned int due = ImageDueTime(now);
    if (due == now)
        return now;
    // Only whether the lockout holds is read: its ticks count while it does.
    if (lockoutTicks > 0)
        due = duetime::Earlier(now, due, duetime::NextPeriod(now, CastMember::GetTicks(), kLockoutTickMs));
    if (flashing)
        due = duetime::Earlier(now, due, lastFlashTime + static_cast<unsigned int>(flashInterval));
    return due;
}

void CEJBButton::Animate(unsigned int now)
{
    _curTime = now;
    const unsigned int tick = CastMember::GetTicks() / kLockoutTickMs;
    // At most one tick is taken off per call, however many have passed; NextDueTime therefore asks
    // for a frame at each tick while the lockout holds.
    if (tick != lastLockoutTick) {
        // It may run below 0, but not around.
        if (lockoutTicks > kLockoutFloor)
            --lockoutTicks;
        lastLockoutTick = tick;
    }
    StepFlash(now);
    // The base image's Animate is bypassed after a backwards step, because it would step the
    // frames a second time.
    if (StepBackwards(now))
        CastMember::Animate(now);
    else
        CastMemberImage::Animate(now);
}
