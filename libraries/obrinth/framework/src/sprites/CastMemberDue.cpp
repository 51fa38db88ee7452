// When a sprite's per-frame work next changes anything: the idle frame loop
// sleeps until the earliest such time of its scene.
#include "sprites/CastMember.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "media/Image.h"
#include "scene/AnimationManager.h"
#include "sprites/CastMemberAnimationManager.h"
#include "sprites/CastMemberButton.h"
#include "sprites/CastMemberCursor.h"
#include "sprites/CastMemberImage.h"
#include "sprites/CastMemberText.h"
#include "sprites/CastMemberTextImage.h"
#include "sprites/CastMemberTooltip.h"
#include "sprites/DueTime.h"

unsigned int CastMember::NextDueTime(unsigned int now)
{
    // A derived kind may animate in ways this class cannot see; text does
    // nothing per frame of its own.
    const std::type_info& kind = typeid(*this);
    if (kind != typeid(CastMember) && kind != typeid(CastMemberText))
        return now;
    return BaseDueTime(now);
}

bool CastMember::StepsOnlyWhenDue() const
{
    const std::type_info& kind = typeid(*this);
    return kind == typeid(CastMember) || kind == typeid(CastMemberText);
}

unsigned int CastMember::KeptDueTime(unsigned int now, unsigned int stamp)
{
    if (RestsAt(now, stamp))
        return _keptDue;
    const unsigned int due = NextDueTime(now);
    if (!WaitsForDue())
        return due;
    _keptDueHolds = due != now;
    _keptDue = due;
    _keptDueAt = now;
    _keptDueStamp = stamp;
    return due;
}

bool CastMember::KeptDueStands(unsigned int now, unsigned int stamp) const
{
    return _keptDueStamp == stamp && now - _keptDueAt < AnimationManager::kKeptAnswerMostMs &&
           (_keptDue == kNeverDue || static_cast<int>(now - _keptDue) < 0);
}

Rectangle CastMember::TurningArea()
{
    // The turned picture's box is never wider than the picture's diagonal
    // (and a pixel of rounding each side); it is centred on the picture's
    // centre or starts at its corner, with its shadow beside it.
    const int side = static_cast<int>(std::ceil(ScaledDiagonal())) + 2;
    const int cx = _rect.x + _rect.w / 2;
    const int cy = _rect.y + _rect.h / 2;
    Rectangle area(Sint16(cx - side / 2), Sint16(cy - side / 2), Sint16(side), Sint16(side));
    area.Union(Rectangle(_rect.x, _rect.y, Sint16(side), Sint16(side)));
    return WithShadow(area);
}

double CastMember::ScaledDiagonal() const
{
    return std::hypot(double(_rect.w) * std::fabs(_scaleX), double(_rect.h) * std::fabs(_scaleY));
}

Rectangle CastMember::WithShadow(Rectangle area) const
{
    if (_shadowDx != 0 || _shadowDy != 0) {
        Rectangle shadow = area;
        shadow.x = Sint16(shadow.x + _shadowDx);
        shadow.y = Sint16(shadow.y + _shadowDy);
        area.Union(shadow);
    }
    return area;
}

unsigned int CastMember::BaseDueTime(unsigned int now, bool withState, bool seen)
{
    if (_cycling || (_timeCueLength > 0 && _cueListener) || _fadingIn || _fadingOut || _tooltipHidePending ||
        _scaling || (_scaledSurfaceStale && _scaledSurface))
        return now;
    unsigned int due = kNeverDue;
    if (_rotating) {
        // A timed turn shows a change where its corner has moved a pixel
        // (TurnDueTime); unseen, it changes nothing but the picture until
        // it ends, when OnRotated runs and its cue goes out.
        if (_continuous)
            return now;
        due = duetime::Earlier(now, due,
                               seen ? TurnDueTime(now)
                                    : _rotationTime +
                                          static_cast<unsigned int>(std::max(_rotationInterval, 0)));
        if (due == now)
            return now;
    }
    if (_moving) {
        due = duetime::Earlier(now, due, MoveDueTime(now, seen));
        if (due == now)
            return now;
    }
    if (_blinkDelay > 0)
        due = duetime::Earlier(now, due, _blinkStart + static_cast<unsigned int>(_blinkDelay));
    if (withState && _cast && _stateDelay > 0)
        due = duetime::Earlier(now, due, _stateChangeTime + static_cast<unsigned int>(_stateDelay));
    return due;
}

namespace {

// Only the framework's own picture kinds are known to do no more per frame
// than their loops (the cursor's extra work follows the pointer, which wakes
// the loop anyway).
bool FrameworkPictureKind(const std::type_info& kind)
{
    return kind == typeid(CastMemberImage) || kind == typeid(CastMemberButton) ||
           kind == typeid(CastMemberTextImage) || kind == typeid(CastMemberTooltip) ||
           kind == typeid(CastMemberCursor);
}

} // namespace

bool CastMemberImage::StepsOnlyWhenDue() const
{
    // The cursor is stepped apart, after the scene's sprites.
    const std::type_info& kind = typeid(*this);
    return FrameworkPictureKind(kind) && kind != typeid(CastMemberCursor);
}

unsigned int CastMemberImage::NextDueTime(unsigned int now)
{
    if (!FrameworkPictureKind(typeid(*this)))
        return now;
    return ImageDueTime(now);
}

unsigned int CastMemberImage::UnseenDueTime(unsigned int now)
{
    if (!FrameworkPictureKind(typeid(*this)))
        return NextDueTime(now);
    // An endless loop only turns the picture over: unseen, its steps wait.
    // A counted one ends, and what it stops on may be read.
    if (_looping && _loopTimes < 0)
        return BaseDueTime(now, true, false);
    return ImageDueTime(now, false);
}

unsigned int CastMemberImage::ImageDueTime(unsigned int now, bool seen)
{
    unsigned int due = BaseDueTime(now, true, seen);
    if (due == now)
        return now;
    if (_looping && _img && _img->GetNumFrames() > 1)
        due = duetime::Earlier(now, due, _lastFrameTime + unsigned(_loopSpeed) + unsigned(_pendingDelay));
    return due;
}

unsigned int CastMemberAnimationManager::NextDueTime(unsigned int now)
{
    if (typeid(*this) != typeid(CastMemberAnimationManager))
        return now;
    return HostedDueTime(now);
}

unsigned int CastMemberAnimationManager::HostedDueTime(unsigned int now)
{
    // A turned picture is rebuilt from the hosted scene every frame.
    if (_rotation != 0.0f)
        return now;
    unsigned int due = ImageDueTime(now);
    if (due == now || !_secondaryAnim)
        return due;
    // A hosted manager that was never started (a screen built for later)
    // runs no frame at all, whatever it holds pending.
    if (!_managerStarted)
        return due;
    // The hosted manager runs on a clock of its own: its answer is a span.
    // Hidden, the sprite's scene runs but is not rendered.
    const uint32_t dueIn = _secondaryAnim->DueIn(Active());
    if (dueIn == AnimationManager::kNothingDue)
        return due;
    return duetime::Earlier(now, due, now + dueIn);
}
