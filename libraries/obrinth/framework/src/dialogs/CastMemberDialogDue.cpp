// When a dialog's per-frame work next changes what it shows, so that the
// idle frame loop may sleep while a dialog is up. Hover, presses, tooltips
// and typing follow input, which wakes the loop anyway; what runs by the
// clock is counted here.
#include "dialogs/CastMemberDialog.h"

#include "dialogs/CastMemberDialogImage.h"
#include "dialogs/CastMemberDialogResizable.h"
#include "dialogs/ControlAnimation.h"
#include "dialogs/EnterNameDialog.h"
#include "dialogs/MenuDialog.h"
#include "dialogs/RulesDialog.h"
#include "sprites/DueTime.h"

unsigned int ControlAnimation::NextStepTime(unsigned int now, bool forced) const
{
    if (!_item || _frames < 1 || !(_running || forced))
        return CastMember::kNeverDue;
    // A step comes in the first frame at or after _nextTime.
    return static_cast<int>(_nextTime - now) <= 0 ? now : _nextTime;
}

// The loop asks in every pass; an object's kind is settled once it is made
// (the loop never asks from inside a constructor), so the answer is kept
// for the kind last asked about.
unsigned int CastMemberDialog::DueTimeIfKind(unsigned int now, const std::type_info& kind)
{
    if (&kind != _kindAsked) {
        _kindAsked = &kind;
        _isKindAsked = typeid(*this) == kind;
    }
    return _isKindAsked ? OwnDueTime(now) : now;
}

unsigned int CastMemberDialog::NextDueTime(unsigned int now)
{
    if (_plainKind < 0) {
        const std::type_info& kind = typeid(*this);
        _plainKind = kind == typeid(CastMemberDialog) || kind == typeid(CastMemberDialogImage) ? 1 : 0;
    }
    return _plainKind ? OwnDueTime(now) : now;
}

unsigned int CastMemberDialog::OwnDueTime(unsigned int now)
{
    // Without a time-out, state 1 only looks every 125 ms whether one was
    // set. A time-out is set by a pass of the loop, and the next pass's due
    // time counts that look again, so until then it need not wake the loop.
    const bool idleLook = _timeOut < 1 && GetState() == 1;
    const unsigned int due = BaseDueTime(now, !idleLook);
    if (due == now || !GetCast() || !_shown || !IsVisible())
        return due;
    // A move waiting for the first frame after showing, and a focused text
    // field (its caret blinks, and the dialog repaints every frame while it
    // has the focus).
    if (_moveOnShowPending || _focusedInput)
        return now;
    return due;
}

unsigned int CastMemberDialogResizable::NextDueTime(unsigned int now)
{
    return DueTimeIfKind(now, typeid(CastMemberDialogResizable));
}

unsigned int CastMemberDialogResizable::OwnDueTime(unsigned int now)
{
    unsigned int due = CastMemberDialogImage::OwnDueTime(now);
    // The controls' animations wait while the dialog is hidden.
    if (due == now || !GetCast() || !IsVisible())
        return due;
    for (ControlAnimation* animation : Animations())
        due = duetime::Earlier(now, due, animation->NextStepTime(now, false));
    if (_withCentrePiece)
        due = duetime::Earlier(now, due, theTopImageAnim.NextStepTime(now, true));
    return due;
}

unsigned int RulesDialog::NextDueTime(unsigned int now)
{
    return DueTimeIfKind(now, typeid(RulesDialog));
}

unsigned int MenuDialog::NextDueTime(unsigned int now)
{
    return DueTimeIfKind(now, typeid(MenuDialog));
}

unsigned int EnterNameDialog::NextDueTime(unsigned int now)
{
    return DueTimeIfKind(now, typeid(EnterNameDialog));
}
