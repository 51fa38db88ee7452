/*
 * Plays a short board effect that takes itself off the screen when done. PlayOnce sets up the
 * ending: several frames end through OnLooped, a single frame through a deadline that Animate
 * checks. The _finished flag lets only one ending happen.
 */
#include "screens/match3/SFXCastMemberImage.h"

#include "screens/match3/Match3Host.h"

SFXCastMemberImage::SFXCastMemberImage(Match3Host* owner, int priority, const std::string& imageKey, int x,
                                       int y, bool fade)
    : CastMemberImage(owner->BoardCast(), imageKey, x, y, priority, false),
      isZovorFade(fade),
      screen(owner),
      _key(imageKey)
{
    _curTime = screen->BoardTime();
}

SFXCastMemberImage::~SFXCastMemberImage() = default;

void SFXCastMemberImage::PlayOnce(int frameMs, int delayMs)
{
    DeleteOnRemovedFromCast(true);
    if (GetNumFrames() > 1) {
        Loop(frameMs, 1, delayMs, 0);
        return;
    }
    const unsigned int ms =
        static_cast<unsigned int>((frameMs > 0 ? frameMs : 0) + (delayMs > 0 ? delayMs : 0));
    // A lone frame has no loop to wait for, so it gets a time instead, at least 1 ms ahead.
    _singleFrameEnd = StepTime() + (ms > 0 ? ms : 1);
}

void SFXCastMemberImage::FallTo(int y, int ms)
{
    PlayOnce(35, 0);
    CastMember::MoveTo(GetX(), y, static_cast<unsigned int>(ms), kTimeTransformLogThenLinear, 1.0f);
}

void SFXCastMemberImage::Finish()
{
    if (_finished)
        return;
    _finished = true;
    // Leaves the screen's list before the scene, since removal from the scene is what leads to
    // deletion.
    screen->RemoveFromGoldEarnedAnims(this);
    SetCast(nullptr);
}

void SFXCastMemberImage::OnLooped()
{
    Finish();
}

void SFXCastMemberImage::Animate(unsigned int now)
{
    CastMemberImage::Animate(now);
    if (_finished)
        return;
    if (_singleFrameEnd != 0 && now >= _singleFrameEnd) {
        _singleFrameEnd = 0;
        Finish();
        return;
    }
    if (_key == "img_goldCoinFall") {
        // Tests the coin's centre on each frame, so the catch follows the fall.
        if (screen->CatchCoinAt(GetX() + GetW() / 2, GetY() + GetH() / 2)) {
            _finished = true;
            _caught = true;
            DeleteOnRemovedFromCast(true);
            screen->RemoveFromGoldEarnedAnims(this);
            SetCast(nullptr);
        }
    } else if (_key == "img_goldCoinFade" && !tingPlayed && GetFrame() == 7) {
        // Frame 7 can last several calls; tingPlayed keeps the sound to one.
        screen->PlaySound("AU_FREEGOLDTING");
        tingPlayed = true;
    }
}
