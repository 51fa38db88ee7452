// AnimationManager: mouse input reaches the scene through a queue that the
// manager empties once per frame; keys pass straight through to the scene
// and then the script. Hosted managers translate screen coordinates into
// their own scene's space.

#include "scene/AnimationManager.h"

#include <cstdio>
#include <cstdlib>

#include "scene/Cast.h"
#include "sprites/CastMember.h"
#include "app/Event.h"
#include "app/Framework.h"
#include "foundation/FatalAssert.h"
#include "sprites/HostedSceneSprite.h"
#include "scene/MouseMoveListener.h"
#include "scene/Script.h"

// ---- entry points -------------------------------------------------------------------

bool AnimationManager::MouseDown(int x, int y, int button)
{
    // With master input off the event is dropped, yet the caller still gets true. A queued event
    // belongs to the queue until ProcessMouseEvents takes and deletes it.
    if (_masterInput)
        _events.Push(new Event(Event::kMouseDown, x, y, button));
    return true;
}

bool AnimationManager::MouseUp(int x, int y, int button)
{
    if (_masterInput)
        _events.Push(new Event(Event::kMouseUp, x, y, button));
    return true;
}

bool AnimationManager::MouseMove(int x, int y)
{
    if (_masterInput)
        _events.Push(new Event(Event::kMouseMove, x, y, 0));
    return true;
}

bool AnimationManager::MouseDrag(int x, int y)
{
    if (_masterInput)
        _events.Push(new Event(Event::kMouseDrag, x, y, 0));
    return true;
}

void AnimationManager::MouseWarped(int x, int y)
{
    // ProcessMouseEvents reads -1 in the warp fields as no warp, so other values replace the
    // event's own position there.
    _lastMouseX = _lastJoystickX = _warpX = x;
    _lastMouseY = _lastJoystickY = _warpY = y;
    _warpFrames = 2;
}

// ---- the per-frame mouse step ------------------------------------------------------------

void AnimationManager::UpdateInputSuspended(bool noFocus)
{
    AnimationManager* primary = Cast::GetPrimaryAnimationManager();
    // Without a registered primary host, a manager that is itself primary judges by its own alpha.
    if (!primary && _primary)
        primary = this;
    // Lost focus suspends input only while the primary picture is not fully visible: alpha 254
    // suspends, 255 does not.
    _inputSuspended = noFocus && primary && primary->GetMasterAlpha() <= 254;
}

void AnimationManager::ProcessMouseEvents()
{
    bool tookAny = false;
    while (!_events.Empty()) {
        Event* event = _events.Take();
        tookAny = true;
        Framework* app = App();
        // Without an application object, focus is assumed.
        const bool focus = app ? app->HasInputFocus() : true;
        if (!_cast || !focus || _inputSuspended) {
            // Refreshed here too, so a suspension can end once focus is back. This event and the
            // rest of the queue are still lost; later ones get through.
            UpdateInputSuspended(!focus);
            delete event;
            _events.Clear();
            break;
        }
        // A filtered event leaves the mouse position and the hover clock alone, but still counts
        // as taken for this frame.
        if (!MouseEventFilter(event)) {
            delete event;
            continue;
        }
        // Cleared before each dispatch, so a press or release seen for an earlier event does not
        // carry over to this one.
        _cast->ClearPressSeen();
        _cast->ClearReleaseSeen();
        int x = TranslateX(event->GetX());
        int y = TranslateY(event->GetY());
        TransmogrifyCoordinates(x, y);
        if (_warpX == -1 && _warpY == -1) {
            _lastMouseX = x;
            _lastMouseY = y;
        } else {
            // Each axis falls back to the event when only its own warp value is -1.
            int wx = TranslateX(_warpX != -1 ? _warpX : event->GetX());
            int wy = TranslateY(_warpY != -1 ? _warpY : event->GetY());
            TransmogrifyCoordinates(wx, wy);
            _lastMouseX = wx;
            _lastMouseY = wy;
        }
        _lastEventTicks = CastMember::GetTicks();
        const int type = event->GetType();
        switch (type) {
        case Event::kMouseDown:
            _cast->MouseDown(_lastMouseX, _lastMouseY, event->GetButtonNum());
            break;
        case Event::kMouseUp:
            _cast->MouseUp(_lastMouseX, _lastMouseY, event->GetButtonNum());
            break;
        case Event::kMouseMove:
        case Event::kMouseDrag:
            // The listener is asked about drags as well as moves. Answering true keeps the event
            // from the scene, but the hover and script steps below still run.
            if (_mouseMoveListener && _mouseMoveListener->MouseMoved(x, y))
                break;
            // Reached only when MouseMoved declined the drag, so a listener may be asked twice
            // about one event.
            if (type == Event::kMouseDrag && _mouseMoveListener && _mouseMoveListener->MouseDragged(x, y))
                break;
            if (type == Event::kMouseMove)
                _cast->MouseMove(x, y);
            else
                _cast->MouseDrag(_lastMouseX, _lastMouseY);
            break;
        default:
            break;
        }
        // The dispatch may have switched scenes or dropped the queue; the
        // scene pointer is read again.
        if (_hovering && _cast)
            _hovering = _cast->MouseHoverEnded(_lastMouseX, _lastMouseY, type == Event::kMouseMove);
        if (_script)
            _script->UserActivity(_lastMouseX, _lastMouseY, _lastEventTicks);
        delete event;
    }
    if (tookAny)
        return;
    // No event came to trigger the check, so a quiet frame asks SDL for the focus itself.
    UpdateInputSuspended((SDL_GetAppState() & SDL_APPINPUTFOCUS) == 0);
    // A hover under way waits for the next event: the clock is not read in
    // every resting frame for it.
    if (_hovering && _lastEventTicks != 0)
        return;
    const Uint32 now = CastMember::GetTicks();
    // Zero means no event has been timed yet; the hover delay then counts from this frame.
    if (_lastEventTicks == 0)
        _lastEventTicks = now;
    // With the last event at tick 5000, tick 5999 is too early and 6000 starts the hover. The flag
    // then blocks a second one until MouseHoverEnded returns false.
    if (!_hovering && _cast && now - _lastEventTicks > 999) {
        _hovering = true;
        _cast->MouseHover(_lastMouseX, _lastMouseY);
    }
}

// ---- keys ------------------------------------------------------------------------------------

unsigned short AnimationManager::TranslateKey(SDLKey key, SDLMod modifiers, unsigned short unicode)
{
    (void)key;
    (void)modifiers;
    // Characters beyond ASCII collapse to 127: 65 stays 65, while 233 becomes 127.
    return unicode < 128 ? unicode : 127;
}

bool AnimationManager::AlphaNumeric(SDLKey key, SDLMod modifiers, unsigned short unicode)
{
    (void)unicode;
    // Judged by the key and not the typed character, so Shift has to be considered separately for
    // digits.
    const int k = int(key);
    if (k == ' ' || k == '_' || (k >= 'A' && k <= 'Z') || (k >= 'a' && k <= 'z'))
        return true;
    if (k >= '0' && k <= '9') {
        // Shift with a digit types a symbol on most keyboards.
        const bool shiftOnly = modifiers != 0 && (modifiers & ~(KMOD_LSHIFT | KMOD_RSHIFT)) == 0;
        // Left Shift with 4 gives false, while Ctrl with 4, or Shift and Ctrl together, gives
        // true.
        return !shiftOnly;
    }
    return false;
}

bool AnimationManager::KeyDown(SDLKey key, SDLMod modifiers, unsigned short unicode)
{
    const unsigned short character = TranslateKey(key, modifiers, unicode);
    const bool alphanumeric = AlphaNumeric(key, modifiers, unicode);
    // The scene has first claim, and a key it accepts does not reach the script. Master input off
    // silences only the scene.
    if (_masterInput && _cast && _cast->KeyDown(key, modifiers, character, alphanumeric))
        return true;
    return _script ? _script->KeyDown(key, modifiers, character, alphanumeric) : false;
}

bool AnimationManager::KeyUp(SDLKey key, SDLMod modifiers, unsigned short unicode)
{
    const unsigned short character = TranslateKey(key, modifiers, unicode);
    const bool alphanumeric = AlphaNumeric(key, modifiers, unicode);
    if (_masterInput && _cast && _cast->KeyUp(key, modifiers, character, alphanumeric))
        return true;
    return _script ? _script->KeyUp(key, modifiers, character, alphanumeric) : false;
}

// ---- coordinates of hosted scenes --------------------------------------------------------------

namespace {

// Never returns, so TranslateAxis can use the host right after its null check. The line is passed
// in so that the report points at the caller.
[[noreturn]] void NoHostMember(int line)
{
    FatalAssertFailed(__FILE__, line, "_hostMember != NULL", "a hosted scene's coordinates without its host");
}

} // namespace

int AnimationManager::TranslateX(int v)
{
    return TranslateAxis(v, true);
}

int AnimationManager::TranslateY(int v)
{
    return TranslateAxis(v, false);
}

// Climbs from this manager through its hosts to the primary one, adding up offsets. A primary
// manager returns v unchanged. With one host at origin 100 and scale 2, an input of 300 gives (300
// - 100) / 2 = 100.
int AnimationManager::TranslateAxis(int v, bool horizontal)
{
    int sum = 0;
    AnimationManager* m = this;
    while (!m->_primary) {
        CastMember* h = m->_hostMember;
        if (!h)
            NoHostMember(__LINE__);
        const float scale = horizontal ? h->GetScaleX() : h->GetScaleY();
        const int origin = horizontal ? h->GetScaledX() : h->GetScaledY();
        // A scale of 0 is treated as 1 to avoid dividing by zero; the cast drops the fraction at
        // each level.
        sum += int(float(v - origin) / (scale != 0.0f ? scale : 1.0f));
        // The input is counted once, at the innermost level; levels above contribute only their
        // own origin.
        v = 0;
        m = h->GetAnimationManager();
        // A host that belongs to no manager ends the climb with the sum so far.
        if (!m)
            return sum;
    }
    return sum + v;
}

void AnimationManager::TransmogrifyCoordinates(int& x, int& y)
{
    if (_primary || !_hostMember)
        return;
    // The scene's host may change both coordinates in place, which is why callers translate the
    // two axes first.
    if (_sceneHost)
        _sceneHost->TransmogrifyCoordinates(x, y);
}

bool AnimationManager::MouseEventFilter(Event* event)
{
    // Filtering applies to hosted scenes only; without a host to ask, the event passes.
    if (_primary || !_hostMember)
        return true;
    return _sceneHost ? _sceneHost->MouseEventFilter(event) : true;
}

bool AnimationManager::JoystickEventFilter(Event* event)
{
    if (_primary || !_hostMember)
        return true;
    return _sceneHost ? _sceneHost->JoystickEventFilter(event) : true;
}
