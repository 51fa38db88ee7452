#pragma once
// Turns each SDL event into a call of a virtual handler. Every handler is
// empty here; the framework overrides what it routes.

#include "app/Application.h"

class EventHandler : public Application {
public:
    EventHandler() = default;
    ~EventHandler() override = default;

    void OnEvent(SDL_Event* event) override;

    // True consumes the event before it is dispatched.
    virtual bool FilterEvent(SDL_Event* event);
    virtual void OnInputFocus() {}
    virtual void OnInputBlur() {}
    virtual void OnMouseFocus() {}
    virtual void OnMouseBlur() {}
    virtual void ResetScreenMode() {}
    virtual void OnMinimize() {}
    virtual void OnRestore() {}
    virtual void OnKeyDown(SDLKey key, SDLMod mod, unsigned short unicode);
    virtual void OnKeyUp(SDLKey key, SDLMod mod, unsigned short unicode);
    virtual void OnMouseMove(unsigned short x, unsigned short y, short relX, short relY, bool left,
                             bool right, bool middle, bool fourth);
    virtual void OnLButtonDown(unsigned short x, unsigned short y);
    virtual void OnLButtonUp(unsigned short x, unsigned short y);
    virtual void OnRButtonDown(unsigned short x, unsigned short y);
    virtual void OnRButtonUp(unsigned short x, unsigned short y);
    virtual void OnMButtonDown(unsigned short x, unsigned short y);
    virtual void OnMButtonUp(unsigned short x, unsigned short y);
    virtual void OnJoyAxis(unsigned char which, unsigned char axis, short value);
    virtual void OnJoyButtonDown(unsigned char which, unsigned char button);
    virtual void OnJoyButtonUp(unsigned char which, unsigned char button);
    virtual void OnJoyHat(unsigned char which, unsigned char hat, unsigned char value);
    virtual void OnJoyBall(unsigned char which, unsigned char ball, short relX, short relY);
    // Never called by OnEvent; the framework forwards them to its scene.
    virtual void OnJoystickMove(unsigned char, unsigned char, unsigned char, short, short) {}
    virtual void OnJoystickButtonDown(unsigned char, unsigned char) {}
    virtual void OnJoystickButtonUp(unsigned char, unsigned char) {}
    virtual void OnJoystickTrigger(unsigned char, unsigned char, short, short) {}
    virtual void OnResize(int w, int h);
    virtual void OnExpose() {}
    virtual void OnUser(unsigned char type, int code, void* data1, void* data2);

    // True after a joystick event, false after a key event.
    bool UsedJoystick() const { return _usedJoystick; }

private:
    bool _usedJoystick = false;
};
