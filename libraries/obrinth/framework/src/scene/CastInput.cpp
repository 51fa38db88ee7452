// Cast, input dispatch: which sprite or dialog gets each press, release,
// drag, motion, hover and key; the two dialog slots; receivers of clicks and
// drops. A sprite that starts a drag or tracks a press registers itself and
// then gets the following drags and the release wherever the pointer is.
// Press timing uses the wall clock of input (CastMember::GetTicks).

#include "scene/Cast.h"

#include <string>
#include <vector>

#include "scene/CastHost.h"
#include "sprites/CastMember.h"
#include "sprites/DialogSprite.h"
#include "scene/DialogAttachListener.h"
#include "scene/InputCatcher.h"
#include "scene/Receiver.h"

namespace {

// Presses this soon after a dialog was attached were aimed at what was
// there before it.
constexpr Uint32 kPressBlockMs = 350;
// A release here cancels a drag or tracked press without a click or a drop.
constexpr int kCancelPosition = 10000;
// A dialog parked beyond this x is out of play.
constexpr int kParkedX = -5000;

} // namespace

// A sprite may end an input dispatch by throwing a text; the dispatch then
// ends silently. Nothing else is caught.
#define CAST_DISPATCH_GUARDED(statement)                                                                     \
    try {                                                                                                    \
        statement;                                                                                           \
    } catch (const char*) {                                                                                  \
    } catch (const std::string&) {                                                                           \
    }

// ---- mouse ----

void Cast::MouseDown(int x, int y, int button)
{
    // The flag starts true and is cleared only when the walk over the sprites finds no taker. A
    // press that returns early, because a gesture is running, the attach block holds or a modal
    // dialog is up, therefore counts as seen, and the input catcher is not told of it.
    _pressSeen = true;
    if (_dragObj || _trackObj)
        return;
    // Measured as a difference, so that the wrap of the tick count cannot block
    // presses for good.
    if (_dialogAttachTime != 0 && CastMember::GetTicks() - _dialogAttachTime < kPressBlockMs)
        return;
    // MouseUp gives a release to a dialog slot only if this names that dialog, so each new press
    // has to earn it again.
    _pressedDialog = nullptr;
    // This must come before the slots are tested, or a dialog parked out of play would go on
    // swallowing presses.
    DropParkedDialogs();
    if (_stackedDialog) {
        PressDialog(_stackedDialog, x, y, button);
        return;
    }
    // A modeless dialog does not claim the press here. If it is in the sprite list, the walk below
    // offers it the press in its turn.
    if (_attachedDialog && !_attachedDialog->IsModeless()) {
        PressDialog(_attachedDialog, x, y, button);
        return;
    }
    bool taken = false;
    // A press may re-sort the list (a dragged sprite comes to the front).
    std::vector<CastMember*> members(_members.begin(), _members.end());
    // The guard encloses the whole walk. A text thrown by one sprite ends it with taken still
    // false, so no later sprite is asked and the catcher hears of an untaken press.
    CAST_DISPATCH_GUARDED(for (CastMember* member
                               : members) {
        // An earlier handler in this walk may have removed the sprite, so the live list is asked
        // before the copied pointer is used.
        if (!Contains(member))
            continue;
        if (!member->IsVisible() || !member->AllowInput() || !member->Contains(x, y))
            continue;
        if (member->MouseDown(x, y, button)) {
            taken = true;
            break;
        }
    })
    if (!taken)
        _pressSeen = false;
    if (_inputCatcher)
        _inputCatcher->CatchMouseDown(x, y, button, taken);
}

void Cast::PressDialog(DialogSprite* dialog, int x, int y, int button)
{
    if (dialog->Contains(x, y) && dialog->OnPixel(x, y)) {
        // Set before the handler runs: if the handler closes the dialog, AttachDialog(nullptr)
        // clears this pointer, and setting it afterwards would bring back a dialog that has left.
        _pressedDialog = dialog;
        CAST_DISPATCH_GUARDED(dialog->MouseDown(x, y, button))
    } else {
        // The dialog learns of the miss, but _pressedDialog stays null, so the matching release
        // will not reach it through its slot.
        dialog->MouseDownOutsideOfDialog();
    }
}

// The release follows whoever owns the gesture, not the pointer: first the dragged sprite, then
// the tracking one, then a dialog that is still in its slot and took the press.
void Cast::MouseUp(int x, int y, int button)
{
    _releaseSeen = true;
    CastMember* target = nullptr;
    if (_dragObj)
        target = _dragObj;
    else if (_trackObj)
        target = _trackObj;
    else if (_stackedDialog && _stackedDialog == _pressedDialog)
        target = _stackedDialog;
    else if (_attachedDialog && _attachedDialog == _pressedDialog)
        target = _attachedDialog;

    if (target) {
        const bool closing = target == _attachedDialog && _attachedDialog->IsFadingToDetach();
        // A target parked out of play, or an attached dialog already fading away, gets no release.
        // Its slot is emptied instead, and the catcher is still told that the release was taken.
        if (target->GetX() < kParkedX || closing) {
            if (target == _stackedDialog)
                _stackedDialog = nullptr;
            if (target == _attachedDialog)
                _attachedDialog = nullptr;
        } else {
            CAST_DISPATCH_GUARDED(target->MouseUp(x, y, button))
        }
        if (_inputCatcher)
            _inputCatcher->CatchMouseUp(x, y, button, true);
    } else {
        _releaseSeen = false;
        if (_inputCatcher)
            _inputCatcher->CatchMouseUp(x, y, button, false);
    }
    // Cleared only after the handler, because DetermineReceiverOnDrag looks for a drop target only
    // while _dragObj is set. A sprite that asks for its receiver from MouseUp depends on this
    // order.
    _dragObj = nullptr;
    _trackObj = nullptr;
    _pressedDialog = nullptr;
}

// Without a gesture owner the drag goes to the upper dialog, even a modeless one and even if the
// press did not land on it. Sprites that registered neither a drag nor a track get no drags.
void Cast::MouseDrag(int x, int y)
{
    _dragSeen = true;
    CastMember* target = nullptr;
    if (_dragObj)
        target = _dragObj;
    else if (_trackObj)
        target = _trackObj;
    else if (_stackedDialog)
        target = _stackedDialog;
    else if (_attachedDialog)
        target = _attachedDialog;
    if (target) {
        CAST_DISPATCH_GUARDED(target->MouseDrag(x, y))
    } else {
        _dragSeen = false;
    }
    if (_inputCatcher)
        _inputCatcher->CatchMouseDrag(x, y, target != nullptr);
}

void Cast::MouseMove(int x, int y)
{
    _moveSeen = true;
    if (_host && !_host->CastHasInputFocus())
        return;
    // A stacked dialog takes the motion whether modeless or not; an attached one does so only if
    // it is modal. The last argument of MouseMove tells the dialog whether the pointer is within
    // its rectangle.
    DialogSprite* dialog = _stackedDialog;
    if (!dialog && _attachedDialog && !_attachedDialog->IsModeless())
        dialog = _attachedDialog;
    if (dialog) {
        CAST_DISPATCH_GUARDED(dialog->MouseMove(x, y, dialog->Contains(x, y)))
        if (_inputCatcher)
            _inputCatcher->CatchMouseMove(x, y, true);
        // Forgetting the sprite here means that, once the dialog is gone, the one under the
        // pointer is offered entry afresh.
        _mouseOverObj = nullptr;
        return;
    }
    std::vector<CastMember*> members(_members.begin(), _members.end());
    for (CastMember* member : members) {
        if (!Contains(member))
            continue;
        // The cursor sprite is passed over so that it cannot hide what it points at. OnPixel comes
        // last, so it is asked only for sprites whose rectangle holds the point.
        if (member->GetClassMemberType() == CastMember::kTypeCursor || !member->IsVisible() ||
            !member->Contains(x, y) || !member->OnPixel(x, y))
            continue;
        // Sprites hear of entering and leaving, not of each motion: the one already entered is not
        // called again while it stays the first hit.
        if (member != _mouseOverObj) {
            bool entered = false;
            CAST_DISPATCH_GUARDED(entered = member->MouseMove(x, y, true))
            if (entered) {
                // The old sprite is told to leave only once the new one has accepted. If the new
                // one refuses, the old one stays the entered sprite and the new one is asked again
                // at the next motion.
                CastMember* previous = _mouseOverObj;
                _mouseOverObj = member;
                if (previous && Contains(previous))
                    CAST_DISPATCH_GUARDED(previous->MouseMove(x, y, false))
            }
        }
        if (_inputCatcher)
            _inputCatcher->CatchMouseMove(x, y, true);
        // The first sprite hit ends the walk even if it refused entry, so nothing behind it is
        // entered through it.
        return;
    }
    CastMember* previous = _mouseOverObj;
    // Emptied before the leave call, so a handler that comes back into the scene no longer finds
    // the old sprite entered.
    _mouseOverObj = nullptr;
    if (previous && Contains(previous))
        CAST_DISPATCH_GUARDED(previous->MouseMove(x, y, false))
    _moveSeen = false;
    if (_inputCatcher)
        _inputCatcher->CatchMouseMove(x, y, false);
}

void Cast::MouseHover(int x, int y)
{
    if (_host && !_host->CastHasInputFocus())
        return;
    // A hover still open is closed first, even if the same sprite is about to be hovered again, so
    // each start is preceded by the end of the one before.
    if (_hoverObj) {
        CastMember* previous = _hoverObj;
        _hoverObj = nullptr;
        CAST_DISPATCH_GUARDED(previous->OnMouseHoverEnded())
    }
    std::vector<CastMember*> members(_members.begin(), _members.end());
    for (CastMember* member : members) {
        // Hover goes by the rectangle alone; transparent pixels count, unlike in MouseMove.
        if (!Contains(member) || !member->IsVisible() || !member->Contains(x, y))
            continue;
        _hoverObj = member;
        CAST_DISPATCH_GUARDED(member->OnMouseHover(x, y))
        if (_inputCatcher)
            _inputCatcher->CatchMouseHover(x, y, true);
        return;
    }
    if (_inputCatcher)
        _inputCatcher->CatchMouseHover(x, y, false);
}

// Returns true only if the hover goes on, which takes a motion that still has the hovered sprite
// as the first one under the pointer. Otherwise an open hover is closed and the result is false.
bool Cast::MouseHoverEnded(int x, int y, bool motion)
{
    if (!_hoverObj) {
        if (_inputCatcher)
            _inputCatcher->CatchMouseHoverEnded(x, y, false);
        return false;
    }
    if (motion) {
        // The live list is walked without a copy, since the method returns straight after the one
        // handler it calls.
        for (CastMember* member : _members) {
            if (!member->Contains(x, y))
                continue;
            if (member == _hoverObj)
                return true;
            CastMember* previous = _hoverObj;
            _hoverObj = nullptr;
            CAST_DISPATCH_GUARDED(previous->OnMouseHoverEnded())
            if (_inputCatcher)
                _inputCatcher->CatchMouseHoverEnded(x, y, true);
            return false;
        }
    }
    // Reached when the hover ends without motion, or when the pointer has moved to where no sprite
    // lies. The catcher then gets false, while a move onto another sprite gives it true.
    CastMember* previous = _hoverObj;
    _hoverObj = nullptr;
    CAST_DISPATCH_GUARDED(previous->OnMouseHoverEnded())
    if (_inputCatcher)
        _inputCatcher->CatchMouseHoverEnded(x, y, false);
    return false;
}

// ---- keys ----

bool Cast::KeyDown(SDLKey key, SDLMod modifiers, unsigned short character, bool alphanumeric)
{
    // Keys are offered in list order until one sprite returns true. An open dialog does not divert
    // them: a sprite that must stay silent has to say so through AllowInput or AllowKeystrokes.
    std::vector<CastMember*> members(_members.begin(), _members.end());
    for (CastMember* member : members) {
        if (!Contains(member) || !member->IsVisible() || !member->AllowInput() || !member->AllowKeystrokes())
            continue;
        if (member->KeyDown(key, modifiers, character, alphanumeric))
            return true;
    }
    // Unlike the mouse hooks, which also hear of events already taken, this one is asked only when
    // no sprite wanted the key, and its answer becomes the result.
    return _inputCatcher ? _inputCatcher->CatchKeyDown(key, modifiers, character, alphanumeric) : false;
}

bool Cast::KeyUp(SDLKey key, SDLMod modifiers, unsigned short character, bool alphanumeric)
{
    std::vector<CastMember*> members(_members.begin(), _members.end());
    for (CastMember* member : members) {
        if (!Contains(member) || !member->IsVisible() || !member->AllowInput() || !member->AllowKeystrokes())
            continue;
        if (member->KeyUp(key, modifiers, character, alphanumeric))
            return true;
    }
    return _inputCatcher ? _inputCatcher->CatchKeyUp(key, modifiers, character, alphanumeric) : false;
}

// ---- joystick: no part of the framework sends these ----

void Cast::JoystickButtonDown(int x, int y, int button)
{
    // The joystick flags work the other way round from the mouse flags: they start false and turn
    // true when a sprite responds.
    _joyPressSeen = false;
    std::vector<CastMember*> members(_members.begin(), _members.end());
    for (CastMember* member : members) {
        if (Contains(member) && member->IsVisible() && member->AllowInput() && member->Contains(x, y) &&
            member->JoystickButtonDown(x, y, button)) {
            _joyPressSeen = true;
            break;
        }
    }
    if (_inputCatcher)
        _inputCatcher->CatchJoystickButtonDown(x, y, button, _joyPressSeen);
}

void Cast::JoystickButtonUp(int x, int y, int button)
{
    _joyReleaseSeen = false;
    std::vector<CastMember*> members(_members.begin(), _members.end());
    for (CastMember* member : members) {
        if (Contains(member) && member->IsVisible() && member->AllowInput() && member->Contains(x, y) &&
            member->JoystickButtonUp(x, y, button)) {
            _joyReleaseSeen = true;
            break;
        }
    }
    if (_inputCatcher)
        _inputCatcher->CatchJoystickButtonUp(x, y, button, _joyReleaseSeen);
}

void Cast::JoystickTriggerMove(int a, int b, int c, int d)
{
    _joyTriggerSeen = false;
    std::vector<CastMember*> members(_members.begin(), _members.end());
    for (CastMember* member : members) {
        if (Contains(member) && member->IsVisible() && member->AllowInput() &&
            member->JoystickTriggerMove(a, d)) {
            _joyTriggerSeen = true;
            break;
        }
    }
    if (_inputCatcher)
        _inputCatcher->CatchJoystickTriggerMove(a, b, c, d, _joyTriggerSeen);
}

void Cast::JoystickMove(int x, int y, int a, int b, int c, int d)
{
    _joyMoveSeen = false;
    if (_host && !_host->CastHasInputFocus())
        return;
    std::vector<CastMember*> members(_members.begin(), _members.end());
    for (CastMember* member : members) {
        if (!Contains(member) || member->GetClassMemberType() == CastMember::kTypeCursor ||
            !member->IsVisible() || !member->Contains(x, y) || !member->OnPixel(x, y))
            continue;
        // Being under the point is enough to count as seen, even if the sprite then refuses the
        // entry.
        _joyMoveSeen = true;
        // The last argument means leaving: false on entry and true on exit, the reverse of the
        // flag MouseMove takes.
        if (member != _joystickOverObj && member->JoystickMove(a, b, c, d, false)) {
            CastMember* previous = _joystickOverObj;
            _joystickOverObj = member;
            if (previous && Contains(previous))
                previous->JoystickMove(a, b, c, d, true);
        }
        break;
    }
    if (!_joyMoveSeen) {
        CastMember* previous = _joystickOverObj;
        _joystickOverObj = nullptr;
        if (previous && Contains(previous))
            previous->JoystickMove(a, b, c, d, true);
    }
    if (_inputCatcher)
        _inputCatcher->CatchJoystickMove(x, y, _joyMoveSeen);
}

// ---- dialog slots ----

bool Cast::AttachDialog(DialogSprite* dialog, bool keepInput, bool stacked)
{
    // Cleared at once, so that a refused call, or one that removes the last dialog, leaves no
    // press block behind.
    _dialogAttachTime = 0;
    if (dialog) {
        // While a dialog is stacked no other can be attached; the slots hold one attached dialog
        // and at most one above it.
        if (_stackedDialog)
            return false;
        if (stacked) {
            if (!_attachedDialog)
                return false;
            // A stacked dialog cuts off a running drag or press whatever the caller asked for.
            keepInput = false;
            _stackedDialog = dialog;
            if (_dialogAttachListener)
                _dialogAttachListener->DialogAttached(dialog->AsDialog(), dialog->GetID(), true);
            _attachedDialog->SetMembersDirty();
        } else {
            if (_attachedDialog && !_attachedDialog->IsModeless())
                return false;
            _attachedDialog = dialog;
            if (_dialogAttachListener)
                _dialogAttachListener->DialogAttached(dialog->AsDialog(), dialog->GetID(), false);
        }
    } else {
        keepInput = false;
        if (!_stackedDialog && !_attachedDialog)
            return false;
        if (_stackedDialog) {
            DialogSprite* leaving = _stackedDialog;
            // The slot is emptied and the press forgotten before Detach, so code called from there
            // already sees the dialog gone.
            _stackedDialog = nullptr;
            if (_pressedDialog == leaving)
                _pressedDialog = nullptr;
            leaving->Detach();
            if (_dialogAttachListener)
                _dialogAttachListener->DialogDetached(leaving->AsDialog(), leaving->GetID(), true);
            // The dialog beneath is on top again, so the listener hears of it as attached a second
            // time.
            if (_attachedDialog && _dialogAttachListener)
                _dialogAttachListener->DialogAttached(_attachedDialog->AsDialog(), _attachedDialog->GetID(),
                                                      false);
        } else {
            DialogSprite* leaving = _attachedDialog;
            _attachedDialog = nullptr;
            if (_pressedDialog == leaving)
                _pressedDialog = nullptr;
            leaving->Detach();
            if (_dialogAttachListener)
                _dialogAttachListener->DialogDetached(leaving->AsDialog(), leaving->GetID(), false);
            // Nothing is left to protect, so there is no press block and a running gesture goes
            // on. Removing a stacked dialog falls through instead, which cancels the gesture,
            // blocks presses for the dialog beneath and returns true.
            return false;
        }
    }
    if (!keepInput)
        CancelGestureAfterAttach();
    // With the clock at 1000, presses are ignored up to 1349 and pass from 1350 on. Across the
    // wrap, an attachment at 4294967200 and a press at 100 are 196 ms apart, so that press is
    // still blocked.
    _dialogAttachTime = CastMember::GetTicks();
    // 0 means "no attachment"; a clock that reads 0 still blocks presses.
    if (_dialogAttachTime == 0)
        _dialogAttachTime = 1;
    return true;
}

void Cast::CancelGestureAfterAttach()
{
    // The owner gets its release while still registered, always as button 1, whichever button
    // began the gesture. The pointers are cleared afterwards, so later drags and the real release
    // no longer go to it.
    CastMember* gesture = _dragObj ? _dragObj : _trackObj;
    if (gesture)
        gesture->MouseUp(kCancelPosition, kCancelPosition, 1);
    _dragObj = nullptr;
    _trackObj = nullptr;
    CastMember* over = _mouseOverObj;
    _mouseOverObj = nullptr;
    if (over && Contains(over))
        over->MouseMove(kCancelPosition, kCancelPosition, false);
}

CastMemberDialog* Cast::GetDialog()
{
    DialogSprite* top = _stackedDialog ? _stackedDialog : _attachedDialog;
    return top ? top->AsDialog() : nullptr;
}

CastMemberDialog* Cast::GetAttachedDialog()
{
    return _attachedDialog ? _attachedDialog->AsDialog() : nullptr;
}
CastMemberDialog* Cast::GetStackedDialog()
{
    return _stackedDialog ? _stackedDialog->AsDialog() : nullptr;
}

// Only the slots are emptied: Detach is not called and the listener is not told. The limit itself
// is still in play, so a dialog at x = -5000 keeps its slot and one at -5001 loses it.
void Cast::DropParkedDialogs()
{
    if (_stackedDialog && _stackedDialog->GetX() < kParkedX)
        _stackedDialog = nullptr;
    if (_attachedDialog && _attachedDialog->GetX() < kParkedX)
        _attachedDialog = nullptr;
}

// This query also changes state, since it empties the slots of parked dialogs first; NextDueTime
// relies on it too. A stacked dialog counts as modal without being asked.
bool Cast::ModalDialogUp()
{
    DropParkedDialogs();
    return _stackedDialog != nullptr || (_attachedDialog && !_attachedDialog->IsModeless());
}

// Only the upper dialog is asked, so an area covered just by the one beneath counts as seen. With
// that dialog at priority 10, a sprite at 20 can be hidden, while sprites at 10 or 5 cannot.
bool Cast::HiddenByModalDialog(CastMember* member, const Rectangle& area)
{
    DialogSprite* top = _stackedDialog ? _stackedDialog : _attachedDialog;
    if (!top || top == member || !ModalDialogUp())
        return false;
    // A lower value is nearer; sprites of equal priority may stand either way.
    if (member->PriorityValue() <= top->PriorityValue())
        return false;
    return top->HidesArea(area);
}

// Works on the dialogs in the sprite list, whether or not they hold a slot, and returns whether
// there were any. The walk uses a copy because detaching may change the list.
bool Cast::ForceDialogsDispose(bool detachFirst)
{
    bool found = false;
    std::vector<CastMember*> members(_members.begin(), _members.end());
    for (CastMember* member : members) {
        if (!Contains(member) || !member->IsADialog())
            continue;
        found = true;
        // The cast is unchecked: a class that answers true to IsADialog must derive from
        // DialogSprite.
        DialogSprite* dialog = static_cast<DialogSprite*>(member);
        if (detachFirst)
            dialog->DetachDialog();
        dialog->Detach();
    }
    // Cleared even if the list held no dialog, so neither slot can outlast this call.
    _attachedDialog = nullptr;
    _stackedDialog = nullptr;
    _pressedDialog = nullptr;
    return found;
}

// ---- receivers ----

Receiver* Cast::DetermineReceiverOnClick(CastMember* member)
{
    // Position plays no part in a click: the first unrestricted receiver in list order that
    // accepts the sprite wins. The second argument of AcceptMember is false for a click and true
    // for a drag.
    for (Receiver* receiver : _receivers) {
        if (RestrictedContains(receiver))
            continue;
        if (receiver->AcceptMember(member, false))
            return receiver;
    }
    if (_inputCatcher)
        _inputCatcher->CatchNoReceiver(member, false, false);
    return nullptr;
}

// refused is only ever set here, not reset, so it adds up over several points; the caller must
// start it at false.
Receiver* Cast::AskReceiversAt(CastMember* member, int x, int y, bool& refused)
{
    for (Receiver* receiver : _receivers) {
        if (RestrictedContains(receiver) || !receiver->ReceiverContains(x, y))
            continue;
        if (receiver->AcceptMember(member, true))
            return receiver;
        refused = true;
    }
    return nullptr;
}

Receiver* Cast::DetermineReceiverOnDrag(CastMember* member)
{
    bool refused = false;
    if (_dragObj && member) {
        const int x = member->GetX();
        const int y = member->GetY();
        const int w = member->GetW();
        const int h = member->GetH();
        // The centre decides first. Only if no receiver there accepts are the quarter points
        // tried, so a sprite dropped slightly off its target can still land.
        if (Receiver* r = AskReceiversAt(member, x + w / 2, y + h / 2, refused))
            return r;
        // A sprite at (100, 40) sized 50 by 30 has its centre at (125, 55). Integer division makes
        // the quarters 12 and 7, so the other points lie at x 112 or 136 and y 47 or 61.
        const int qx1 = x + w / 4;
        const int qx3 = x + 3 * (w / 4);
        const int qy1 = y + h / 4;
        const int qy3 = y + 3 * (h / 4);
        const int points[4][2] = {{qx1, qy1}, {qx1, qy3}, {qx3, qy1}, {qx3, qy3}};
        for (const auto& p : points)
            if (Receiver* r = AskReceiversAt(member, p[0], p[1], refused))
                return r;
    }
    // refused separates a drop on receivers that all declined from one that met no receiver, or
    // that came without a drag under way.
    if (_inputCatcher)
        _inputCatcher->CatchNoReceiver(member, true, refused);
    return nullptr;
}
