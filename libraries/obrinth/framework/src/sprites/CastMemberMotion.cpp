// CastMember, the time-driven half: the per-frame Animate and everything it
// advances (timed, eased and speed moves, gravity moves, scale, rotation,
// skew, fades, blinking), drop shadows and pause shifts. All times are the
// frame times of the scene's game clock, in milliseconds.

#include "sprites/CastMember.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "media/MediaHooks.h"
#include "scene/Cast.h"
#include "media/CueListener.h"
#include "foundation/MultiType.h"
#include "scene/Receiver.h"

// Advances the running effects of a sprite frame by frame. The calls that start a move, turn,
// scale or fade store a start time and start values and raise a flag; Animate takes the frame time
// and lets the handlers whose flags are up work out the present value from that record. StepTime
// is their common clock, and a pause is made good by moving the start times forward. A finished
// effect clears its flag before hooks, listeners or the receiver hear of it. MoveDueTime and
// TurnDueTime use the same formulas to predict the next step worth taking.
int CastMember::_systemGravity = 600;

namespace {

// Positions beyond this band are off the stage: a move that leaves it ends.
constexpr float kStageMin = -1000.0f;
constexpr float kStageMax = 5000.0f;
// A slow timed move is looked at again after this long when its place has
// not changed by then.
constexpr uint64_t kMoveLookAheadMs = 250;
// A speed-limited move ends after this many frames at the latest.
constexpr int kMaxSpeedMoveFrames = 10000;
// A gravity move counts at most 50 ms of a stall longer than 100 ms.
constexpr unsigned int kVelocityStall = 100;
constexpr unsigned int kVelocityStallKept = 50;

bool OffStage(float x, float y)
{
    return x < kStageMin || x > kStageMax || y < kStageMin || y > kStageMax;
}

} // namespace

// ---- frame ----

void CastMember::Animate(unsigned int now)
{
    // Must come first, since the handlers below measure their progress by the frame time.
    TakeFrameTime(now);
    if (_moving)
        HandleMove();
    if (_cycling)
        HandleCycle();
    if (_timeCueLength > 0 && _cueListener)
        DoTimeCue();
    if (_blinkDelay > 0)
        DoBlinkScript();
    if (_fadingIn || _fadingOut)
        DoAlpha();
    if (_tooltipHidePending && _tooltip && _tooltip->GetAlpha() <= 0) {
        _tooltip->Hide();
        _tooltipHidePending = false;
    }
    DoScript();
    // Runs after DoScript, so a turn or scale started there gets its first step in this same
    // frame.
    HandleScaleAndRotate();
}

void CastMember::HandleCycle() {}
bool CastMember::CanMove(int x, int y)
{
    (void)x;
    (void)y;
    return true;
}

// ---- moves ----

CastMember* CastMember::MoveTo(int x, int y, unsigned int ms, bool bySpeed, float speed)
{
    // The easing is reset here, so the overloads with a curve must set theirs after this call and
    // not before it.
    _moveEasing = TimeTransformCurve();
    _moveStartTime = StepTime();
    _moveStartX = GetX();
    _moveStartY = GetY();
    _moveTargetX = x;
    _moveTargetY = y;
    _moveDuration = ms;
    _bySpeed = bySpeed;
    _moveFrameCount = 0;
    _moveDone = false;
    _floatX = static_cast<float>(_moveStartX);
    _floatY = static_cast<float>(_moveStartY);
    _speed = bySpeed ? speed : 0.0f;
    _moving = true;
    NoteChange();
    StartMoving();
    return this;
}

CastMember* CastMember::MoveTo(int x, int y, unsigned int ms, TimeTransform kind, float multiplier)
{
    MoveTo(x, y, ms, false, 10.0f);
    _moveEasing = TimeTransformCurve::ForKind(kind, multiplier);
    return this;
}

CastMember* CastMember::MoveTo(int x, int y, unsigned int ms, double* table, float multiplier, int threshold)
{
    MoveTo(x, y, ms, kTimeTransformTable, multiplier);
    _moveEasing = TimeTransformCurve::ForTable(table, multiplier, threshold);
    return this;
}

bool CastMember::IsMoving()
{
    return _moving;
}
void CastMember::OnMove(int x, int y, bool moving)
{
    (void)x;
    (void)y;
    (void)moving;
}
void CastMember::StartMoving() {}

// Rounds the float place where HandleMove truncates it: 12.7 gives 13 here, while the sprite is
// drawn at 12.
FrPoint CastMember::PredictNextLocation()
{
    return FrPoint(static_cast<int>(_floatX + 0.5f), static_cast<int>(_floatY + 0.5f));
}

// The end of a move takes two frames: one reaches the target and sets _moveDone, the next reports
// it. A gravity move that lands is the exception and reports at once.
void CastMember::HandleMove()
{
    if (!_moving)
        return;
    if (_moveDone) {
        // The end was reached in the previous frame; report it now.
        ++_moveFrameCount;
        // Cleared before MoveEnded and the receiver are called, so either may start a new move
        // without having it switched off here.
        _moving = false;
        // A gravity move stopped off the stage keeps no velocity, so a later
        // MoveTo is a plain move again.
        if (HasVelocity() || _gravityMove)
            ResetVelocity();
        if (_restorePriorityAfterMove) {
            _restorePriorityAfterMove = false;
            SetPriority(GetPrevPri(), false);
        }
        MoveEnded();
        if (_receiver)
            _receiver->MemberArrived(this);
        return;
    }
    // A gravity move from rest has no velocity yet, and is one all the same.
    if (HasVelocity() || _gravityMove) {
        HandleSpriteVelocityMove();
        return;
    }
    if (_bySpeed) {
        ++_moveFrameCount;
        float dx = _floatX - static_cast<float>(_moveTargetX);
        float dy = _floatY - static_cast<float>(_moveTargetY);
        float distance = std::sqrt(dx * dx + dy * dy);
        // The share of the remaining way to cover in this frame, which makes the speed pixels per
        // frame: at speed 10 a distance of 50 gives 0.2 and the next one, 40, gives 0.25, both 10
        // pixels. A distance of 0 counts as arrived and avoids the division.
        float f = distance > 0.0f ? std::min(1.0f, _speed / distance) : 1.0f;
        // With speed 0 the sprite gets no nearer, so the frame limit ends the move; a negative
        // speed drives it away from the target until it is off the stage. In either case it is
        // then put on the target.
        _moveDone = f >= 1.0f || _moveFrameCount > kMaxSpeedMoveFrames ||
                    (std::fabs(dx) < 1.0f && std::fabs(dy) < 1.0f) ||
                    (f < 0.0f && OffStage(_floatX, _floatY));
        _moveProgress = f;
        if (_moveDone) {
            _floatX = static_cast<float>(_moveTargetX);
            _floatY = static_cast<float>(_moveTargetY);
            Move(_moveTargetX, _moveTargetY, false);
        } else {
            _floatX -= dx * f;
            _floatY -= dy * f;
            Move(static_cast<int>(_floatX), static_cast<int>(_floatY), false);
        }
    } else {
        float t;
        const unsigned int time = StepTime();
        // A start time later than the frame time would wrap round in the unsigned subtraction of
        // TimedMoveProgress and look like a finished move, so progress is held at 0 instead.
        if (time >= _moveStartTime) {
            t = TimedMoveProgress(time);
        } else {
            t = 0.0f;
            if (GetDebugFlag()) {
                DebugVar2(-1, "ERROR: _curTime is < _moveToStartTime - THIS SHOULD NEVER HAPPEN");
                DebugFlush();
            }
        }
        _moveDone = t >= 1.0f;
        if (_moveDone)
            t = 1.0f;
        _moveProgress = t;
        if (_moveDone) {
            // Uses the target itself and not the value of the curve, so no rounding or odd curve
            // end leaves the sprite beside it.
            _floatX = static_cast<float>(_moveTargetX);
            _floatY = static_cast<float>(_moveTargetY);
            Move(_moveTargetX, _moveTargetY, false);
        } else {
            TimedMovePlace(t, _floatX, _floatY);
            if (_floatX == static_cast<float>(GetX()) && _floatY == static_cast<float>(GetY()))
                return;
            if (OffStage(_floatX, _floatY)) {
                // The sprite does not stop where it left the band: it jumps to the target, and the
                // next frame reports the end.
                _moveDone = true;
                _floatX = static_cast<float>(_moveTargetX);
                _floatY = static_cast<float>(_moveTargetY);
            }
            Move(static_cast<int>(_floatX), static_cast<int>(_floatY), false);
        }
    }
    OnMove(static_cast<int>(_floatX), static_cast<int>(_floatY), true);
}

// Needs a time that is not before the start. With a start at 1000 and a duration of 400, time 1100
// gives 0.25; a duration of 0 is finished at once.
float CastMember::TimedMoveProgress(unsigned int time) const
{
    return _moveDuration == 0 ? 1.0f
                              : static_cast<float>(time - _moveStartTime) / static_cast<float>(_moveDuration);
}

// Works from the start and not from the last place, so rounding does not add up and a late frame
// still lands right: from 100 to 300 a curve value of 0.25 gives 150.
void CastMember::TimedMovePlace(float t, float& x, float& y) const
{
    const double e = _moveEasing.Value(t);
    x = static_cast<float>(_moveStartX + (_moveTargetX - _moveStartX) * e);
    y = static_cast<float>(_moveStartY + (_moveTargetY - _moveStartY) * e);
}

// Finds the time at which the move next needs a step, by trying the coming milliseconds one by
// one. On a linear curve, 64 pixels to the right in 6400 ms shift the sprite by a pixel after 100
// ms, so at the start the answer is now + 100.
unsigned int CastMember::MoveDueTime(unsigned int now, bool seen)
{
    // Moves by speed and by velocity take a step with every frame.
    if (_moveDone || _bySpeed || HasVelocity() || _gravityMove || now < _moveStartTime)
        return now;
    // An empty stage stands for a sprite that is seen, or has no cast: then a shift by one whole
    // pixel is enough to make a step due.
    const Rectangle stage = !seen && _cast ? _cast->Stage() : Rectangle(0, 0, 0, 0);
    const Rectangle area = CastMember::OwnChangeArea();
    // Counted in 64 bits, since a start time near the top of the unsigned range would wrap when
    // the duration is added.
    const uint64_t end = uint64_t(_moveStartTime) + _moveDuration;
    const uint64_t last = std::min(end, uint64_t(now) + kMoveLookAheadMs);
    for (uint64_t when = now; when <= last; ++when) {
        const float t = TimedMoveProgress(static_cast<unsigned int>(when));
        if (t >= 1.0f)
            return static_cast<unsigned int>(when);
        float x;
        float y;
        TimedMovePlace(t, x, y);
        // Leaving the band ends the move, so that moment is due even if nothing of the sprite can
        // be seen.
        if (OffStage(x, y))
            return static_cast<unsigned int>(when);
        const int dx = static_cast<int>(x) - _rect.x;
        const int dy = static_cast<int>(y) - _rect.y;
        if (stage.w > 0) {
            // Off the stage the place matters only once any of the picture
            // would show there.
            const Rectangle there(Sint16(area.x + dx), Sint16(area.y + dy), area.w, area.h);
            if (there.Intersects(stage))
                return static_cast<unsigned int>(when);
            continue;
        }
        if (dx != 0 || dy != 0)
            return static_cast<unsigned int>(when);
    }
    // Nothing changes within the span looked at, so the caller should ask again just after it, at
    // most 251 ms from now.
    return static_cast<unsigned int>(last + 1);
}

// The counterpart of MoveDueTime for a RotateTo. A continuous turn is due with each call, because
// StepRotation keeps its interval itself.
unsigned int CastMember::TurnDueTime(unsigned int now)
{
    if (_continuous || _rotationInterval <= 0 || now < _rotationTime)
        return now;
    // The angle through which the far corner, half the diagonal from the
    // middle, moves a pixel: a small picture turns in coarser steps.
    const double halfDiagonal = 0.5 * ScaledDiagonal();
    // One radian in degrees divided by the radius: a half diagonal of 100 gives about 0.57
    // degrees. The lower bound of 1 keeps an empty picture from dividing by 0.
    const double pixel = 57.29577951308232 / std::max(halfDiagonal, 1.0);
    const uint64_t end = uint64_t(_rotationTime) + static_cast<unsigned int>(_rotationInterval);
    const uint64_t last = std::min(end, uint64_t(now) + kMoveLookAheadMs);
    for (uint64_t when = now; when <= last; ++when) {
        const float t =
            std::min(1.0f, static_cast<float>(when - _rotationTime) / static_cast<float>(_rotationInterval));
        if (t >= 1.0f)
            return static_cast<unsigned int>(when);
        const double angle = _rotationStart + (_rotationTarget - _rotationStart) * _rotationEasing.Value(t);
        // Compared with the angle now shown, not with the last one tried, so small changes add up
        // until they are worth a redraw.
        if (std::fabs(angle - double(_rotation)) >= pixel)
            return static_cast<unsigned int>(when);
    }
    return static_cast<unsigned int>(last + 1);
}

// ---- gravity moves ----

CastMember* CastMember::SetVelocity(float vx, float vy, bool unused, int gravity, int acceleration)
{
    (void)unused;
    // The fall is computed from this place and the time since the start, so both must be set
    // together.
    _floatX = static_cast<float>(GetX());
    _floatY = static_cast<float>(GetY());
    // -1 asks for the system value here and in the next line, so it cannot be given as a value of
    // its own.
    _gravity = gravity == -1 ? _systemGravity : gravity;
    _accelerationX = acceleration == -1 ? _systemGravity : acceleration;
    // The sign is turned against the velocity, so GetCurVelX reports a slowing sprite: 200 with an
    // acceleration of 600 is down to 140 after 100 ms.
    if (vx > 0.0f)
        _accelerationX = -_accelerationX;
    _velX = vx;
    _velY = vy;
    _gravityMove = true;
    _moving = true;
    _moveDone = false;
    _velocityStartTime = StepTime();
    _lastVelocityStep = StepTime();
    NoteChange();
    return this;
}

// Ends the move as well, but silently: a caller that owes a report must call MoveEnded and tell
// the receiver itself.
void CastMember::ResetVelocity()
{
    _velX = 0.0f;
    _velY = 0.0f;
    _accelerationX = 0;
    _gravityMove = false;
    _moveDone = true;
    _moving = false;
}

bool CastMember::HasVelocity()
{
    return _velX != 0.0f || _velY != 0.0f;
}
float CastMember::GetVelX()
{
    return _velX;
}
float CastMember::GetVelY()
{
    return _velY;
}
CastMember* CastMember::SetVelX(float vx)
{
    _velX = vx;
    NoteChange();
    return this;
}
CastMember* CastMember::SetVelY(float vy)
{
    _velY = vy;
    NoteChange();
    return this;
}

float CastMember::GetCurVelX()
{
    if (_accelerationX != 0 && _velX != 0.0f) {
        int elapsed = static_cast<int>(StepTime() - _velocityStartTime);
        return _velX + static_cast<float>((_accelerationX * elapsed) / 1000);
    }
    return _velX;
}

// The starting velocity plus what gravity has added: from rest at 600, half a second gives 300
// downwards.
float CastMember::GetCurVelY()
{
    unsigned int elapsed = StepTime() - _velocityStartTime;
    return _velY + static_cast<float>((elapsed * static_cast<unsigned int>(_gravity)) / 1000u);
}

float CastMember::GetVelocitySquared()
{
    float vx = GetCurVelX();
    float vy = GetCurVelY();
    return vx * vx + vy * vy;
}

bool CastMember::IsMovingDown()
{
    return GetCurVelY() > 0.0f;
}
void CastMember::SetSystemGravity(int gravity)
{
    _systemGravity = gravity;
}
int CastMember::GetSystemGravity()
{
    return _systemGravity;
}

// Places the sprite by the time since the start. The target y of the last MoveTo serves as the
// floor, because SetVelocity sets no target of its own.
void CastMember::HandleSpriteVelocityMove()
{
    // The time of the last step is left as it is, so a longer pause looks like a stall afterwards
    // and is cut by the rule below.
    if (_cast && _cast->VelocityPaused())
        return;
    const unsigned int time = StepTime();
    unsigned int gap = time - _lastVelocityStep;
    // Moving the start forward hides the stall from the fall: a gap of 300 ms shifts it by 250, so
    // 50 ms count, while a gap of 90 ms counts in full.
    if (gap > kVelocityStall)
        _velocityStartTime += gap - kVelocityStallKept;
    _lastVelocityStep = time;

    const double t = static_cast<double>(time - _velocityStartTime);
    const int x = GetX();
    // A long fall leaves the int range (t grows without bound): saturated.
    const int rising = MultiType::ToInt(static_cast<float>(t) * _velY / 1000.0f + _floatY);
    // Half of gravity times time squared, with the time in milliseconds: from y 400 at velocity
    // -200 and gravity 600, one second gives 400 - 200 + 300 = 500.
    const int newY = MultiType::ToInt(rising + static_cast<double>(_gravity) * t * t / 2000000.0);
    // A refused place does not end the move. Time runs on, and the next frame tries again with a
    // later place.
    if (!CanMove(x, newY))
        return;
    // Past the floor the sprite is set on the target, and the end is reported in this frame.
    // HandleMove's delayed report cannot follow, since _moving is cleared.
    if (_moveTargetY < newY) {
        _moveDone = true;
        Move(_moveTargetX, _moveTargetY, true);
        OnMove(_moveTargetX, _moveTargetY, true);
        ResetVelocity();
        _moving = false;
        if (_restorePriorityAfterMove) {
            _restorePriorityAfterMove = false;
            SetPriority(GetPrevPri(), false);
        }
        MoveEnded();
        if (_receiver)
            _receiver->MemberArrived(this);
    } else if (OffStage(static_cast<float>(x), static_cast<float>(newY))) {
        // Leaves the rest to HandleMove, which resets the velocity and reports the end in the next
        // frame.
        _moveDone = true;
    } else {
        Move(x, newY, false);
        OnMove(x, newY, true);
    }
}

// ---- scale ----

CastMember* CastMember::SetScale(float sx, float sy)
{
    _scaledSurfaceStale = false;
    // Called while the old scale is still set, before the size of the sprite changes.
    SetDirtyRect();
    // A NaN scale from a script would pass the clamp and later become an int
    // through undefined conversions: it means full size.
    _scaleX = std::isnan(sx) ? 1.0f : std::clamp(sx, 0.1f, 10.0f);
    // A vertical scale of 0 means the same as the horizontal one, already clamped: 20 and 0 give
    // 10 for both.
    _scaleY = sy == 0.0f ? _scaleX : std::isnan(sy) ? 1.0f : std::clamp(sy, 0.1f, 10.0f);
    if (_scaledSurface) {
        SDL_FreeSurface(_scaledSurface);
        _scaledSurface = nullptr;
        RefactorDropShadow();
    }
    // An unturned sprite at full size has no scaled surface, so the pointer stays null here.
    if (!ScaleIsFullSize())
        _scaledSurface = CreateScaledSurface(_rotation, _scaleX, _scaleY, _smoothing);
    _scaledRect.w = static_cast<Sint16>(GetScaledWidth());
    _scaledRect.h = static_cast<Sint16>(GetScaledHeight());
    if (ShowDropShadow())
        RefactorDropShadow();
    Repaint();
    OnScale();
    return this;
}

// Resets the two factors alone, without the surface work and the OnScale call of SetScale.
CastMember* CastMember::SetUnscaled()
{
    _scaleX = 1.0f;
    _scaleY = 1.0f;
    return this;
}

float CastMember::GetScale()
{
    return _scaleX;
}
float CastMember::GetScaleX()
{
    return _scaleX;
}
float CastMember::GetScaleY()
{
    return _scaleY;
}
bool CastMember::ScaleIsFullSize()
{
    return _scaleX == 1.0f && _scaleY == 1.0f && _rotation == 0.0f;
}

// Starts from the present scale, so a call during a running ScaleTo carries on from there; the new
// listener replaces the old one, which gets no cue. The target is not clamped here but by SetScale
// on the way: 20 ends at 10.
CastMember* CastMember::ScaleTo(float sx, int ms, CueListener* listener, float sy)
{
    _scaleEasing = TimeTransformCurve();
    _scaling = true;
    _scaleTargetX = sx;
    _scaleTargetY = sy == 0.0f ? sx : sy;
    _scaleDuration = ms;
    _scaleListener = listener;
    _scaleStartX = _scaleX;
    _scaleStartY = _scaleY;
    _scaleStartTime = StepTime();
    Repaint();
    return this;
}

CastMember* CastMember::ScaleTo(float sx, int ms, CueListener* listener, TimeTransform kind, float multiplier,
                                float sy)
{
    ScaleTo(sx, ms, listener, sy);
    _scaleEasing = TimeTransformCurve::ForKind(kind, multiplier);
    return this;
}

CastMember* CastMember::ScaleTo(float sx, int ms, CueListener* listener, double* table, float multiplier,
                                int threshold, float sy)
{
    ScaleTo(sx, ms, listener, kTimeTransformTable, multiplier, sy);
    _scaleEasing = TimeTransformCurve::ForTable(table, multiplier, threshold);
    return this;
}

CastMember* CastMember::UseSmoothing(bool on)
{
    _smoothing = on;
    return this;
}
CastMember* CastMember::SetScaleOriginCentered(bool on)
{
    _scaleOriginCentered = on;
    return this;
}

// The base class has no picture to scale. It gives no surface, and the size methods below give 0,
// which SetScale then stores in _scaledRect.
SDL_Surface* CastMember::CreateScaledSurface(float rotation, float sx, float sy, bool smoothing)
{
    (void)rotation;
    (void)sx;
    (void)sy;
    (void)smoothing;
    return nullptr;
}

void CastMember::RefactorDropShadow() {}
int CastMember::GetScaledX()
{
    return 0;
}
int CastMember::GetScaledY()
{
    return 0;
}
int CastMember::GetScaledWidth()
{
    return 0;
}
int CastMember::GetScaledHeight()
{
    return 0;
}
void CastMember::OnScale() {}
void CastMember::OnScaled() {}

// ---- rotation ----

CastMember* CastMember::SetRotation(float rotation)
{
    _rotation = rotation;
    RebuildScaled();
    return this;
}

float CastMember::GetRotation()
{
    return _rotation;
}

CastMember* CastMember::Rotate(float increment, int ms)
{
    _rotating = true;
    _continuous = true;
    // A step of at most one full turn lets StepRotation bring the angle back into range with a
    // single correction.
    _increment = std::clamp(increment, -360.0f, 360.0f);
    _rotationInterval = ms;
    _rotationTime = StepTime();
    Repaint();
    return this;
}

CastMember* CastMember::StopRotating(bool atZero)
{
    // With atZero the turn goes on until a step of StepRotation comes close enough to 0; without
    // it the turn stops at once, at its present angle.
    _stopAtZero = atZero;
    if (!atZero)
        _rotating = false;
    return this;
}

CastMember* CastMember::RotateTo(float angle, int ms, CueListener* listener)
{
    _rotationEasing = TimeTransformCurve();
    _rotating = true;
    _continuous = false;
    // The angle is stored with its sign turned, unlike in SetRotation: from 0, RotateTo(90) heads
    // for -90. The increment below merely records the direction.
    _rotationTarget = -angle;
    _increment = _rotation > _rotationTarget ? -1.0f : 1.0f;
    _rotationInterval = ms;
    _rotationListener = listener;
    _rotationStart = _rotation;
    _rotationTime = StepTime();
    Repaint();
    return this;
}

CastMember* CastMember::RotateTo(float angle, int ms, CueListener* listener, TimeTransform kind,
                                 float multiplier)
{
    RotateTo(angle, ms, listener);
    _rotationEasing = TimeTransformCurve::ForKind(kind, multiplier);
    return this;
}

CastMember* CastMember::RotateTo(float angle, int ms, CueListener* listener, double* table, float multiplier,
                                 int threshold)
{
    RotateTo(angle, ms, listener);
    _rotationEasing = TimeTransformCurve::ForTable(table, multiplier, threshold);
    return this;
}

int CastMember::GetRotatingMills()
{
    return _rotationInterval;
}
float CastMember::GetRotatingIncrement()
{
    return _increment;
}
void CastMember::OnRotated() {}

void CastMember::StepRotation(bool& pictureChanged)
{
    Repaint();
    if (_continuous) {
        // Takes one increment per interval however late the frame is, as the interval starts
        // afresh from now: with 50 ms and frames 120 ms apart, each frame turns by one increment.
        if (StepTime() < _rotationTime + static_cast<unsigned int>(_rotationInterval))
            return;
        _rotationTime = StepTime();
        _rotation += _increment;
        // Keeps the angle within 0 to 360: 350 plus 20 becomes 10, and 10 minus 30 becomes 340.
        if (_rotation < 0.0f)
            _rotation += 360.0f;
        else if (_rotation > 360.0f)
            _rotation -= 360.0f;
        // Within one increment of 0 counts as there: at 15 degrees a step, 350 goes to 5 and is
        // set to 0.
        if (_stopAtZero && _rotation <= std::fabs(_increment)) {
            _rotation = 0.0f;
            _rotating = false;
            _stopAtZero = false;
            OnRotated();
        }
        pictureChanged = true;
        return;
    }
    float t = _rotationInterval <= 0 ? 1.0f
                                     : std::min(1.0f, static_cast<float>(StepTime() - _rotationTime) /
                                                          static_cast<float>(_rotationInterval));
    double e = _rotationEasing.Value(t);
    float before = _rotation;
    _rotation = static_cast<float>(_rotationStart + (_rotationTarget - _rotationStart) * e);
    pictureChanged = _rotation != before;
    if (t >= 1.0f) {
        // Cleared before OnRotated and the cue, so either can start the next turn.
        _rotating = false;
        _rotation = _rotationTarget;
        OnRotated();
        if (_rotationListener)
            _rotationListener->Cue(this, kCueRotationEnded, 0);
        pictureChanged = true;
    }
}

// The result says whether SetScale ran, which has rebuilt the picture already.
bool CastMember::StepScale()
{
    float t = _scaleDuration <= 0 ? 1.0f
                                  : std::min(1.0f, static_cast<float>(StepTime() - _scaleStartTime) /
                                                       static_cast<float>(_scaleDuration));
    double e = _scaleEasing.Value(t);
    float sx = static_cast<float>(_scaleStartX + (_scaleTargetX - _scaleStartX) * e);
    float sy = static_cast<float>(_scaleStartY + (_scaleTargetY - _scaleStartY) * e);
    bool scaled = false;
    if (sx != _scaleX || sy != _scaleY) {
        SetScale(sx, sy);
        scaled = true;
    }
    if (t >= 1.0f) {
        // The last value may equal the present scale, so that SetScale was skipped; it is called
        // once more for the target before the end is reported.
        if (!scaled) {
            SetScale(_scaleTargetX, _scaleTargetY);
            scaled = true;
        }
        _scaling = false;
        OnScaled();
        if (_scaleListener)
            _scaleListener->Cue(this, kCueScaleEnded, 0);
    }
    return scaled;
}

void CastMember::HandleScaleAndRotate()
{
    // A hidden sprite takes no steps, but the clock of a timed turn or scale runs on: shown again,
    // it jumps to where it would be by then.
    if (!_visible)
        return;
    bool pictureChanged = false;
    if (_rotating)
        StepRotation(pictureChanged);
    bool scaled = false;
    if (_scaling)
        scaled = StepScale();
    // A change of angle needs a rebuild of its own. A stale surface does not if SetScale has just
    // replaced it.
    if (pictureChanged || (_scaledSurfaceStale && _scaledSurface && !scaled))
        RebuildScaled();
}

// ---- skew ----

bool CastMember::SetSkew(double percent, bool narrowTop)
{
    // Written so that NaN is refused too.
    if (!(percent >= 0.0 && percent <= 100.0))
        return false;
    // Fractions are dropped: 12.9 percent becomes 12. A refused value leaves the skew as it was.
    _skew = static_cast<int>(percent);
    _skewNarrowsTop = narrowTop;
    RebuildScaled();
    return true;
}

int CastMember::GetSkew()
{
    return _skew;
}
bool CastMember::SkewTowardTop()
{
    return _skewNarrowsTop;
}

// ---- alpha and fades ----

CastMember* CastMember::SetAlpha(int alpha)
{
    if (alpha < 0)
        return this;
    _alpha = LimitAlpha(alpha);
    // The hook gets the value as asked for, not as limited: for 300 it sees 300 while _alpha is
    // 255.
    OnAlpha(alpha);
    return this;
}

int CastMember::GetAlpha()
{
    return _alpha;
}
void CastMember::OnAlpha(int alpha)
{
    (void)alpha;
}
int CastMember::LimitAlpha(int alpha)
{
    return std::clamp(alpha, 0, 255);
}

void CastMember::BeginFade(int alpha, unsigned int ms, CueListener* listener, bool fadingIn)
{
    // A hidden sprite starts no fade, and its listener gets no cue; FadeShow therefore shows the
    // sprite first.
    if (!_visible)
        return;
    _fadeFrom = _alpha;
    _fadeStart = StepTime();
    NoteChange();
    // DoAlpha divides by the duration, so 0 becomes 1 ms and the fade ends with the first later
    // frame.
    _fadeDuration = ms == 0 ? 1 : ms;
    _fadeTo = LimitAlpha(alpha);
    _fadingIn = fadingIn;
    _fadingOut = !fadingIn;
    _fadeListener = listener;
}

CastMember* CastMember::FadeIn(int alpha, unsigned int ms, CueListener* listener)
{
    BeginFade(alpha, ms, listener, true);
    _hideAfterFade = false;
    return this;
}

CastMember* CastMember::FadeOut(int alpha, unsigned int ms, CueListener* listener)
{
    BeginFade(alpha, ms, listener, false);
    return this;
}

CastMember* CastMember::FadeShow(int alpha, unsigned int ms, CueListener* listener)
{
    if (!_visible) {
        // Set before Show, so the sprite does not appear at its old alpha for a moment.
        SetAlpha(0);
        Show();
    }
    return FadeIn(alpha, ms, listener);
}

CastMember* CastMember::FadeHide(unsigned int ms, CueListener* listener)
{
    if (_visible) {
        // FadeIn clears _hideAfterFade and sets the direction, so the three flags must be set
        // after it.
        FadeIn(0, ms, listener);
        _hideAfterFade = true;
        _fadingOut = true;
        _fadingIn = false;
    }
    return this;
}

CastMember* CastMember::FadeStop()
{
    // The alpha stays where the fade had brought it, and the listener gets no cue.
    _fadingIn = false;
    _fadingOut = false;
    return this;
}

bool CastMember::Fading()
{
    return _fadingIn || _fadingOut;
}
bool CastMember::FadingIn()
{
    return _fadingIn;
}
bool CastMember::FadingOut()
{
    return _fadingOut;
}

void CastMember::DoAlpha()
{
    // A start that was shifted past the present frame time counts as no progress yet.
    unsigned int elapsed = StepTime() >= _fadeStart ? StepTime() - _fadeStart : 0;
    float t = std::min(1.0f, static_cast<float>(elapsed) / static_cast<float>(_fadeDuration));
    int span = std::abs(_fadeFrom - _fadeTo);
    // The fade always heads for its target: a fade asked for in the wrong
    // direction would otherwise stick at 0 or 255 and never end.
    int step = static_cast<int>(t * static_cast<float>(span));
    // From 200 to 50 in 300 ms, the frame at 150 ms has t 0.5 and a step of 75, which gives 125.
    int alpha = _fadeTo >= _fadeFrom ? _fadeFrom + step : _fadeFrom - step;
    alpha = LimitAlpha(alpha);
    if (alpha != _alpha)
        SetAlpha(alpha);
    // The end is judged by the value, so a fade to the present alpha ends with its first step.
    // Flags and hiding are settled before the cue, which lets the listener start another fade.
    if (alpha == _fadeTo) {
        _fadingIn = false;
        _fadingOut = false;
        if (_hideAfterFade) {
            Hide();
            _hideAfterFade = false;
        }
        if (_fadeListener)
            _fadeListener->Cue(this, kCueAlphaFadeEnded, 0);
    }
}

// ---- blinking ----

CastMember* CastMember::Blink()
{
    _blinkCount = 1;
    ChangeBlinkState(1);
    return this;
}

CastMember* CastMember::Blink(int count)
{
    _blinkCount = count;
    ChangeBlinkState(1);
    return this;
}

CastMember* CastMember::Blink(int count, int onTime)
{
    // Stays in force for later blinks too, not just for this one.
    _blinkOnTime = onTime;
    return Blink(count);
}

// Does not cancel the step that is waiting. With a count of 0 the next showing is the last, so the
// sprite is hidden at most once more and is not left hidden halfway through a blink.
CastMember* CastMember::StopBlinking()
{
    _blinkCount = 0;
    _blinkCounter = 0;
    return this;
}

CastMember* CastMember::Flash()
{
    return Blink();
}
CastMember* CastMember::Flash(int count)
{
    return Blink(count);
}
CastMember* CastMember::Flash(int count, int onTime)
{
    return Blink(count, onTime);
}
CastMember* CastMember::StopFlashing()
{
    return StopBlinking();
}

CastMember* CastMember::SetBlinkRate(int ms)
{
    _blinkOnTime = ms;
    _blinkOffTime = ms;
    return this;
}

CastMember* CastMember::SetBlinkRate(int onTime, int offTime)
{
    _blinkOnTime = onTime;
    _blinkOffTime = offTime;
    return this;
}

CastMember* CastMember::HideAfterBlink(bool hide)
{
    _hideAfterBlink = hide;
    return this;
}
void CastMember::ChangeBlinkState(int state)
{
    // 1 ms is the shortest delay that works, because 0 means that no step is waiting.
    ChangeBlinkState(state, 1);
}

void CastMember::ChangeBlinkState(int state, int delay)
{
    _nextBlinkState = state;
    _blinkState = state;
    _blinkDelay = delay;
    _blinkStart = StepTime();
    NoteChange();
}

void CastMember::DoBlinkScript()
{
    if (_blinkDelay <= 0 || StepTime() - _blinkStart < static_cast<unsigned int>(_blinkDelay))
        return;
    _blinkState = _nextBlinkState;
    _nextBlinkState = -1;
    // Must be cleared before DoBlinkState, which may set the delay of the following step.
    _blinkDelay = 0;
    DoBlinkState(_blinkState);
}

// State 1 starts the count, 2 hides, 3 shows and counts. With a count of 2 the steps are 1, 2, 3,
// 2, 3 and then 0, which has no case of its own and schedules nothing, so the blinking stops.
void CastMember::DoBlinkState(int state)
{
    switch (state) {
    case 1:
        _blinkCounter = 0;
        ChangeBlinkState(2);
        break;
    case 2:
        Hide();
        ChangeBlinkState(3, _blinkOffTime);
        break;
    case 3:
        Show();
        ++_blinkCounter;
        if (_blinkCounter < _blinkCount) {
            ChangeBlinkState(2, _blinkOnTime);
            break;
        }
        if (_hideAfterBlink)
            Hide();
        if (_cueListener && _blinkCue) {
            _blinkCue = false;
            _cueListener->Cue(this, kCueBlinkEnded, 0);
        }
        ChangeBlinkState(0);
        break;
    default:
        break;
    }
}

// ---- drop shadow ----

CastMember* CastMember::SetDropShadow(int dx, int dy, Color colour, int alpha)
{
    _shadowDx = dx;
    _shadowDy = dy;
    _shadowColor = colour;
    _shadowAlpha = alpha;
    if (!(_scaleX == 1.0f && _scaleY == 1.0f) || _rotation != 0.0f)
        RebuildScaled();
    Repaint();
    return this;
}

FrPoint CastMember::GetShadowPos()
{
    return FrPoint(_shadowDx, _shadowDy);
}

// An offset of 0 in both directions means no shadow, whatever its alpha.
bool CastMember::ShowDropShadow()
{
    return (_shadowDx != 0 || _shadowDy != 0) && MediaHooks::DropShadowsAllowed();
}

// The shadow fades with its sprite: a shadow alpha of 128 on a sprite at 128 gives 64.
int CastMember::GetEffectiveShadowAlpha() const
{
    // The product is scaled back to 0..255 and clamped; taking it modulo 255
    // instead would make a faint shadow of an opaque sprite come out wrong
    // (255 x 255 would give 0).
    return std::clamp(_shadowAlpha * _alpha / 255, 0, 255);
}

// ---- pausing ----

CastMember* CastMember::SetPauseable(bool on)
{
    _pauseable = on;
    NoteChange();
    return this;
}
bool CastMember::Pauseable()
{
    return _pauseable;
}
CastMember* CastMember::HideOnPause(bool on)
{
    _hideOnPause = on;
    return this;
}
void CastMember::OnPause() {}
void CastMember::OnResume() {}

// Moves the start times of the running effects by the length of the pause, so their progress
// stands still: a fade begun at 1000 and paused from 1200 to 6200 then starts at 6000 and is still
// 200 ms old. Sprites that are not pauseable are left alone.
void CastMember::AdjustPauseTimes(unsigned int ms)
{
    if (!_pauseable)
        return;
    if (_cueListener && _timeCueLength > 0)
        _timeCueStart += ms;
    if (_blinkDelay > 0)
        _blinkStart += ms;
    if (_stateDelay > 0 && _cast)
        _stateChangeTime += ms;
    if (_fadingIn || _fadingOut)
        _fadeStart += ms;
    if (_rotating)
        _rotationTime += ms;
    if (_scaling)
        _scaleStartTime += ms;
    // The start of a gravity move is a separate field and is not shifted here;
    // HandleSpriteVelocityMove deals with long gaps itself.
    if (_moving)
        _moveStartTime += ms;
}

// Shifts a running fade alone, and does so whether or not the sprite is pauseable.
void CastMember::ShiftFadeStart(unsigned int ms)
{
    if (_fadingIn || _fadingOut)
        _fadeStart += ms;
}

// ---- easing ----

double CastMember::GetTimeTransformValue(double t, int kind, const double* table, double multiplier,
                                         int threshold)
{
    // The leading colons pick the free function; without them the method would call itself without
    // end.
    return ::GetTimeTransformValue(t, kind, table, multiplier, threshold);
}
