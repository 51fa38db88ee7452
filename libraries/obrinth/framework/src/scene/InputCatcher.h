#pragma once
// InputCatcher: an observer that a scene tells about every input dispatch,
// after the dispatch, with whether a sprite or dialog took the event. The
// scene holds it as a plain pointer and never owns it; a catcher that dies
// before the scene must detach itself (Cast::SetInputCatcher(nullptr)).
// Every operation is empty by default; the key operations answer whether
// the catcher took a key that no sprite took.

#include <SDL.h>

class CastMember;

class InputCatcher {
public:
    InputCatcher() = default;
    virtual ~InputCatcher() = default;
    InputCatcher(const InputCatcher&) = delete;
    InputCatcher& operator=(const InputCatcher&) = delete;

    virtual void CatchMouseDown(int x, int y, int button, bool taken)
    {
        (void)x;
        (void)y;
        (void)button;
        (void)taken;
    }
    virtual void CatchMouseUp(int x, int y, int button, bool taken)
    {
        (void)x;
        (void)y;
        (void)button;
        (void)taken;
    }
    virtual void CatchMouseDrag(int x, int y, bool taken)
    {
        (void)x;
        (void)y;
        (void)taken;
    }
    virtual void CatchMouseMove(int x, int y, bool taken)
    {
        (void)x;
        (void)y;
        (void)taken;
    }
    virtual void CatchMouseHover(int x, int y, bool taken)
    {
        (void)x;
        (void)y;
        (void)taken;
    }
    virtual void CatchMouseHoverEnded(int x, int y, bool taken)
    {
        (void)x;
        (void)y;
        (void)taken;
    }
    virtual void CatchJoystickButtonDown(int x, int y, int button, bool taken)
    {
        (void)x;
        (void)y;
        (void)button;
        (void)taken;
    }
    virtual void CatchJoystickButtonUp(int x, int y, int button, bool taken)
    {
        (void)x;
        (void)y;
        (void)button;
        (void)taken;
    }
    virtual void CatchJoystickTriggerMove(int a, int b, int c, int d, bool taken)
    {
        (void)a;
        (void)b;
        (void)c;
        (void)d;
        (void)taken;
    }
    virtual void CatchJoystickMove(int x, int y, bool taken)
    {
        (void)x;
        (void)y;
        (void)taken;
    }
    virtual bool CatchKeyDown(SDLKey key, SDLMod modifiers, unsigned short character, bool alphanumeric)
    {
        (void)key;
        (void)modifiers;
        (void)character;
        (void)alphanumeric;
        return false;
    }
    virtual bool CatchKeyUp(SDLKey key, SDLMod modifiers, unsigned short character, bool alphanumeric)
    {
        (void)key;
        (void)modifiers;
        (void)character;
        (void)alphanumeric;
        return false;
    }
    // No receiver took a sprite's click (isDrop false) or drop (isDrop true);
    // refused is true when some receiver under it was asked and declined.
    virtual void CatchNoReceiver(CastMember* member, bool isDrop, bool refused)
    {
        (void)member;
        (void)isDrop;
        (void)refused;
    }
};
