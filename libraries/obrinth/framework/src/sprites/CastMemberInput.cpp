// CastMember, input and gestures: the input switches, presses, drags,
// motion and releases as the scene offers them, clicks (a press and release
// close in place and time), drags that drop on a receiver or go back, tracked
// presses, hovers with their tooltip balloon, keys and the joystick.
// Press and click timing uses the wall clock (SDL ticks), not game time.

#include "sprites/CastMember.h"

#include <algorithm>
#include <cstdlib>

#include "scene/Cast.h"
#include "foundation/ConfigFile.h"
#include "media/CueListener.h"
#include "sprites/CastMemberTooltip.h"
#include "sprites/DraggingListener.h"
#include "scene/Receiver.h"

// Turns the scene's pointer events into gestures on one sprite. MouseDown stores the place and
// time of the press and starts a drag or a tracked press; MouseDrag moves the sprite or reports
// crossings of its edge; MouseUp decides between click, drop and cancel and clears the flags. The
// methods share this press record, so a release makes sense only after its press. The empty mouse
// handlers leave room for a sprite's own behaviour, while the results of Clicked and Dragged say
// whether a click was handled or a drop accepted.
Uint32 (*CastMember::_tickSource)() = nullptr;

namespace {

// A release here cancels a drag or a tracked press: no click, no drop.
constexpr int kCancelX = 10000;
// A glide back from a refused drop.
constexpr unsigned int kGlideBackMs = 300;

} // namespace

Uint32 CastMember::GetTicks()
{
    return _tickSource ? _tickSource() : SDL_GetTicks();
}
void CastMember::SetTickSource(Uint32 (*source)())
{
    _tickSource = source;
}

// ---- switches ----

CastMember* CastMember::AllowInput(bool allow)
{
    _inputAllowed = allow;
    return this;
}
bool CastMember::AllowInput()
{
    return _inputAllowed;
}
CastMember* CastMember::AllowDragging(bool allow)
{
    _draggingAllowed = allow;
    return this;
}
bool CastMember::AllowDragging()
{
    return _draggingAllowed;
}
CastMember* CastMember::AllowTracking(bool allow)
{
    _trackingAllowed = allow;
    return this;
}
bool CastMember::AllowTracking()
{
    return _trackingAllowed;
}
CastMember* CastMember::AllowClicks(bool allow)
{
    _clicksAllowed = allow;
    return this;
}
bool CastMember::AllowClicks()
{
    return _clicksAllowed;
}
CastMember* CastMember::AllowKeystrokes(bool allow)
{
    _keystrokesAllowed = allow;
    return this;
}
bool CastMember::AllowKeystrokes()
{
    return _keystrokesAllowed;
}
CastMember* CastMember::AllowMouseMoves(bool allow)
{
    (void)allow;
    return this;
}
bool CastMember::AllowMouseMoves()
{
    return true;
}

bool CastMember::PreventInput()
{
    // A sprite on the move takes no input, so one gliding home after a refused drop cannot be
    // grabbed until HandleMove has cleared _moving.
    return !_visible || !_inputAllowed || _moving || CheckInputOverride();
}

bool CastMember::CheckInputOverride()
{
    return false;
}

// ---- mouse ----

bool CastMember::MouseDown(int x, int y, int button)
{
    if (PreventInput() || !OnPixel(x, y))
        return false;
    // The home position must be stored before the press adjustment moves the sprite, or going back
    // would end at the adjusted place.
    RecordPress(x, y);
    Move(GetX() + _pressAdjustX, GetY() + _pressAdjustY, true);
    if (_draggingAllowed) {
        // Measured after the adjustment, so the grabbed point stays under the pointer: a sprite at
        // x 100, adjusted by 5 and pressed at 120, has the offset 15, and a drag to 130 puts it at
        // 115.
        _grabOffsetX = x - GetX();
        _grabOffsetY = y - GetY();
        SetDragPriority(0);
    }
    BeginDragOrTrack();
    OnMouseDown(x, y, button);
    return true;
}

void CastMember::RecordPress(int x, int y)
{
    _pressTime = GetTicks();
    _pressX = x;
    _pressY = y;
    SetPrevPosition(GetX(), GetY());
}

void CastMember::BeginDragOrTrack()
{
    if (_draggingAllowed) {
        if (_cast)
            _cast->Dragging(this);
        StartDragging();
        if (_draggingListener)
            _draggingListener->DragStarted(this);
    } else if (_trackingAllowed) {
        _tracking = true;
        if (_cast)
            _cast->Tracking(this);
        // 1 means that the pointer is on the sprite's pixels, 2 that it has left them. MouseDrag
        // switches between the two, and a tracked release counts as a click at 1.
        _trackPosition = 1;
    }
}

bool CastMember::MouseDrag(int x, int y)
{
    if (_dragging) {
        Move(x - _grabOffsetX, y - _grabOffsetY, true);
        OnMouseDrag(x, y);
    } else if (_cast && !_cast->ModalDialogUp()) {
        if (_trackPosition == 1 && !OnPixel(x, y)) {
            _trackPosition = 2;
            OnMouseExit(x, y);
        } else if (_trackPosition == 2 && OnPixel(x, y)) {
            _trackPosition = 1;
            OnMouseEnter(x, y);
        }
    }
    return true;
}

bool CastMember::MouseMove(int x, int y, bool entering)
{
    if (entering && !OnPixel(x, y))
        return false;
    OnMouseOver(x, y, entering);
    return true;
}

// Tries the gestures in order: a click first, even on a draggable sprite, then the end of a
// tracked press, then a drop.
bool CastMember::MouseUp(int x, int y, int button)
{
    if (PreventInput())
        return false;

    // The limits are inclusive and the distance counts per axis: a press at (100, 100) let go at
    // (108, 95) after 900 ms is a click, one let go at (111, 100) is not.
    const int clickDistance = GetClickDistance();
    if (_clicksAllowed && std::abs(x - _pressX) <= clickDistance && std::abs(y - _pressY) <= clickDistance &&
        GetTicks() - _pressTime <= GetClickTime()) {
        // The sprite goes back while _dragging still holds, because MoveToPrev needs that flag to
        // restore the raised priority.
        MoveToPrev();
        bool handled = _cast ? Clicked(_cast->DetermineReceiverOnClick(this), button) : false;
        OnMouseUp(x, y, button);
        _dragging = false;
        _tracking = false;
        if (_cast)
            _cast->Dragging(nullptr);
        _pressTime = 0;
        if (_draggingAllowed && _draggingListener)
            _draggingListener->DragEnded(this, !handled);
        return true;
    }

    const bool cancelled = x == kCancelX;
    if (_tracking) {
        MoveToPrev();
        // A tracked press released on the sprite is a click whatever its
        // distance and time.
        if (!cancelled && _trackPosition == 1 && _cast)
            Clicked(_cast->DetermineReceiverOnClick(this), button);
    } else if (_draggingAllowed && _cast) {
        // A cancelled drag is no drop: receivers are not asked to take it.
        bool accepted = cancelled ? false : Dragged(_cast->DetermineReceiverOnDrag(this));
        // Taken before the way back starts: a snap home would make it 0, and the priority test
        // below needs to know how far the drag went.
        int distance = GetPrevDistance();
        bool glidingBack = false;
        if (cancelled || !accepted)
            glidingBack = !HandleMouseCanceled();
        else if (_cueListener)
            _cueListener->Cue(this, kCueDropAccepted, 0);
        // A glide back restores the priority itself when it arrives.
        if (_raiseOnDrag && _dragging && !glidingBack && distance > GetSnapDistance())
            SetPriority(GetPrevPri(), false);
        if (_draggingListener)
            _draggingListener->DragEnded(this, !accepted);
    }

    OnMouseUp(x, y, button);
    if (_cast) {
        _cast->Dragging(nullptr);
        _cast->Tracking(nullptr);
    }
    // Cleared this late because the priority tests above and in HandleMouseCanceled read
    // _dragging.
    _dragging = false;
    _tracking = false;
    _pressTime = 0;
    return true;
}

void CastMember::OnMouseDown(int x, int y, int button)
{
    (void)x;
    (void)y;
    (void)button;
}
void CastMember::OnMouseUp(int x, int y, int button)
{
    (void)x;
    (void)y;
    (void)button;
}
void CastMember::OnMouseDrag(int x, int y)
{
    (void)x;
    (void)y;
}
void CastMember::OnMouseEnter(int x, int y)
{
    (void)x;
    (void)y;
}
void CastMember::OnMouseExit(int x, int y)
{
    (void)x;
    (void)y;
}
void CastMember::OnMouseOver(int x, int y, bool entering)
{
    (void)x;
    (void)y;
    (void)entering;
}
void CastMember::StartDragging() {}

// By default a click is not handled, but its receiver is remembered, null included. HandleMove
// later tells that receiver when a move of the sprite ends.
bool CastMember::Clicked(Receiver* receiver, int button)
{
    (void)button;
    SetReceiver(receiver);
    return false;
}

// False refuses the drop, so a dragged sprite goes home by default; one that should stay where it
// was dropped must answer true.
bool CastMember::Dragged(Receiver* receiver)
{
    SetReceiver(receiver);
    return false;
}

Receiver* CastMember::GetReceiver()
{
    return _receiver;
}
CastMember* CastMember::SetReceiver(Receiver* receiver)
{
    _receiver = receiver;
    return this;
}
// Takes the normal release path with the cancel place as x, so listener, cast and flags are
// updated as on a real release. PreventInput applies here too.
void CastMember::CancelDragging()
{
    MouseUp(kCancelX, 0, 1);
}
void CastMember::CancelTracking()
{
    MouseUp(kCancelX, 0, 1);
}

// ---- going back ----

int CastMember::GetPrevDistance()
{
    // The larger of the two axis distances, not the diagonal: 30 across and 12 down count as 30.
    return std::max(std::abs(GetX() - _prevX), std::abs(GetY() - _prevY));
}

// Snaps home within the snap distance and otherwise leaves the sprite where it is. The result is
// the distance before the snap, which tells the caller whether one took place.
int CastMember::MoveToPrev()
{
    int distance = GetPrevDistance();
    if (distance <= GetSnapDistance()) {
        HandleMoveToForMoveToPrev();
        // Only a press that raised the sprite for a drag gives the priority
        // back; a plain click must not change the sprite's depth.
        if (_raiseOnDrag && _dragging)
            SetPriority(GetPrevPri(), false);
    }
    return distance;
}

void CastMember::HandleMoveToForMoveToPrev()
{
    Move(_prevX, _prevY, true);
}

// True means that the sprite is home already, false that a glide is under way and MouseUp must
// leave the priority alone.
bool CastMember::HandleMouseCanceled()
{
    if (MoveToPrev() <= GetSnapDistance())
        return true;
    // Sets _moving, so input is refused on the way; HandleMove restores the priority on arrival if
    // the flag below is set.
    MoveTo(_prevX, _prevY, kGlideBackMs, kTimeTransformStartEndSlow, 1.0f);
    _restorePriorityAfterMove = _raiseOnDrag && _dragging;
    return false;
}

CastMember* CastMember::SetPrevPosition(int x, int y)
{
    _prevX = x;
    _prevY = y;
    return this;
}

int CastMember::GetPrevX()
{
    return _prevX;
}
int CastMember::GetPrevY()
{
    return _prevY;
}

CastMember* CastMember::SetMouseDownAdjustment(int dx, int dy)
{
    _pressAdjustX = dx;
    _pressAdjustY = dy;
    return this;
}

int CastMember::GetMouseDownAdjustmentX()
{
    return _pressAdjustX;
}
int CastMember::GetMouseDownAdjustmentY()
{
    return _pressAdjustY;
}
CastMember* CastMember::SetDraggingListener(DraggingListener* listener)
{
    _draggingListener = listener;
    return this;
}
CastMember* CastMember::MoveBackOnNoReceiver(bool on)
{
    _moveBackOnNoReceiver = on;
    return this;
}

// ---- gesture limits ----

int CastMember::GetSnapDistance()
{
    return 30;
}
int CastMember::GetClickDistance()
{
    return 10;
}
unsigned int CastMember::GetClickTime()
{
    return 1000;
}

// ---- hover and tooltips ----

void CastMember::OnMouseHover(int x, int y)
{
    if (!_tooltipCfg)
        return;
    // A fade-out from the last hover may still be waiting for its end; without this, Animate could
    // hide the balloon that is coming back.
    _tooltipHidePending = false;
    if (!_tooltip) {
        _tooltip = new CastMemberTooltip(_cast, "", x, y, 1, _tooltipCfg);
        return;
    }
    CastMemberTooltip* balloon = static_cast<CastMemberTooltip*>(_tooltip);
    balloon->MoveWithOffsets(x, y);
    balloon->SetPriority(1, false);
    balloon->Show();
    balloon->FadeIn(balloon->GetFadeAlphaMax(), balloon->GetFadeInSpeed(), nullptr);
}

void CastMember::OnMouseHoverEnded()
{
    if (!_tooltip)
        return;
    CastMemberTooltip* balloon = static_cast<CastMemberTooltip*>(_tooltip);
    balloon->FadeOut(0, balloon->GetFadeOutSpeed(), nullptr);
    // The balloon is only fading so far: Animate hides it once its alpha has reached 0.
    _tooltipHidePending = true;
}

// Takes ownership of the config. Null drops the present config together with the balloon, and the
// comparison keeps a config that is set twice from being deleted while in use.
bool CastMember::SetTooltipCfg(ConfigFile* config)
{
    if (!config) {
        FreeTooltip(true);
        return true;
    }
    if (config != _tooltipCfg)
        delete _tooltipCfg;
    _tooltipCfg = config;
    return true;
}

bool CastMember::SetTooltipCfg(const std::string& file)
{
    if (file.empty())
        return false;
    return SetTooltipCfg(new ConfigFile(file));
}

ConfigFile* CastMember::GetTooltipCfg()
{
    return _tooltipCfg;
}

void CastMember::FreeTooltip(bool deleteTooltip)
{
    delete _tooltipCfg;
    _tooltipCfg = nullptr;
    if (deleteTooltip && _tooltip) {
        // The balloon's own cast comes first, then the sprite's; the plain delete is for a balloon
        // with neither.
        Cast* scene = _tooltip->GetCast() ? _tooltip->GetCast() : _cast;
        if (scene)
            scene->SafeDelete(_tooltip);
        else
            delete _tooltip;
        _tooltip = nullptr;
        _tooltipHidePending = false;
    }
}

// ---- keys and joystick ----

bool CastMember::KeyDown(SDLKey key, SDLMod modifiers, unsigned short character, bool alphanumeric)
{
    (void)key;
    (void)modifiers;
    (void)character;
    (void)alphanumeric;
    return false;
}

bool CastMember::KeyUp(SDLKey key, SDLMod modifiers, unsigned short character, bool alphanumeric)
{
    (void)key;
    (void)modifiers;
    (void)character;
    (void)alphanumeric;
    return false;
}

bool CastMember::JoystickButtonDown(int x, int y, int button)
{
    return PreventInput() ? false : OnJoystickButtonDown(x, y, button);
}

bool CastMember::JoystickButtonUp(int x, int y, int button)
{
    return PreventInput() ? false : OnJoystickButtonUp(x, y, button);
}

bool CastMember::JoystickTriggerMove(int a, int b)
{
    return PreventInput() ? false : OnJoystickTriggerMove(a, b);
}

// Unlike the buttons and the trigger, this is not checked with PreventInput: the caller decides
// through skip.
bool CastMember::JoystickMove(int a, int b, int c, int d, bool skip)
{
    return skip ? false : OnJoystickMove(a, b, c, d);
}

bool CastMember::OnJoystickButtonDown(int x, int y, int button)
{
    (void)x;
    (void)y;
    (void)button;
    return false;
}
bool CastMember::OnJoystickButtonUp(int x, int y, int button)
{
    (void)x;
    (void)y;
    (void)button;
    return false;
}
bool CastMember::OnJoystickTriggerMove(int a, int b)
{
    (void)a;
    (void)b;
    return false;
}
bool CastMember::OnJoystickMove(int a, int b, int c, int d)
{
    (void)a;
    (void)b;
    (void)c;
    (void)d;
    return false;
}
