/*
 * Sorts SDL events by type and passes their fields to virtual handlers, so a derived class
 * overrides just the ones it needs. OnEvent first offers the event to FilterEvent, then switches
 * on the type and calls the matching handlers before it returns. Key events clear the joystick
 * flag and joystick events set it, in both cases before the handler runs, so that handler already
 * sees the new UsedJoystick answer. Mouse and window events leave the flag as it was.
 */
#include "app/EventHandler.h"

void EventHandler::OnEvent(SDL_Event* event)
{
    // The null test comes first, so a FilterEvent override is never handed null from here. A
    // consumed event also leaves _usedJoystick unchanged.
    if (!event || FilterEvent(event))
        return;
    switch (event->type) {
    case SDL_ACTIVEEVENT: {
        // One activation event may carry several of the three states; they
        // are handled in this order.
        const SDL_ActiveEvent& a = event->active;
        // The states are separate bits that share one gain value, hence three independent tests
        // instead of an else chain. Mouse and input focus together with gain 0 call OnMouseBlur,
        // then OnInputBlur.
        if (a.state & SDL_APPMOUSEFOCUS) {
            if (a.gain)
                OnMouseFocus();
            else
                OnMouseBlur();
        }
        if (a.state & SDL_APPINPUTFOCUS) {
            if (a.gain)
                OnInputFocus();
            else
                OnInputBlur();
        }
        if (a.state & SDL_APPACTIVE) {
            if (a.gain) {
                // The mode is reset first, so OnRestore runs after ResetScreenMode has returned.
                ResetScreenMode();
                OnRestore();
            } else {
                OnMinimize();
            }
        }
        break;
    }
    case SDL_KEYDOWN:
        _usedJoystick = false;
        OnKeyDown(event->key.keysym.sym, event->key.keysym.mod, event->key.keysym.unicode);
        break;
    case SDL_KEYUP:
        _usedJoystick = false;
        OnKeyUp(event->key.keysym.sym, event->key.keysym.mod, event->key.keysym.unicode);
        break;
    case SDL_MOUSEMOTION: {
        const SDL_MouseMotionEvent& m = event->motion;
        // The state is a mask of held buttons, with left as 1, middle as 2 and right as 4: a state
        // of 5 passes left and right true, middle false. The handler takes right before middle,
        // unlike SDL's numbering, and its fourth flag is always false here.
        OnMouseMove(m.x, m.y, m.xrel, m.yrel, (m.state & SDL_BUTTON(SDL_BUTTON_LEFT)) != 0,
                    (m.state & SDL_BUTTON(SDL_BUTTON_RIGHT)) != 0,
                    (m.state & SDL_BUTTON(SDL_BUTTON_MIDDLE)) != 0, false);
        break;
    }
    case SDL_MOUSEBUTTONDOWN: {
        const SDL_MouseButtonEvent& b = event->button;
        // The wheel arrives as buttons 4 and 5 and is not a press.
        if (b.button == SDL_BUTTON_LEFT)
            OnLButtonDown(b.x, b.y);
        else if (b.button == SDL_BUTTON_RIGHT)
            OnRButtonDown(b.x, b.y);
        else if (b.button == SDL_BUTTON_MIDDLE)
            OnMButtonDown(b.x, b.y);
        break;
    }
    case SDL_MOUSEBUTTONUP: {
        // Wheel releases match no branch either, so they are dropped just as their presses are.
        const SDL_MouseButtonEvent& b = event->button;
        if (b.button == SDL_BUTTON_LEFT)
            OnLButtonUp(b.x, b.y);
        else if (b.button == SDL_BUTTON_RIGHT)
            OnRButtonUp(b.x, b.y);
        else if (b.button == SDL_BUTTON_MIDDLE)
            OnMButtonUp(b.x, b.y);
        break;
    }
    case SDL_JOYAXISMOTION:
        _usedJoystick = true;
        OnJoyAxis(event->jaxis.which, event->jaxis.axis, event->jaxis.value);
        break;
    case SDL_JOYBALLMOTION:
        _usedJoystick = true;
        OnJoyBall(event->jball.which, event->jball.ball, event->jball.xrel, event->jball.yrel);
        break;
    case SDL_JOYHATMOTION:
        _usedJoystick = true;
        OnJoyHat(event->jhat.which, event->jhat.hat, event->jhat.value);
        break;
    case SDL_JOYBUTTONDOWN:
        _usedJoystick = true;
        OnJoyButtonDown(event->jbutton.which, event->jbutton.button);
        break;
    case SDL_JOYBUTTONUP:
        _usedJoystick = true;
        OnJoyButtonUp(event->jbutton.which, event->jbutton.button);
        break;
    // Named here so that they end without a handler; otherwise the default case would pass them to
    // OnUser.
    case SDL_QUIT:
    case SDL_SYSWMEVENT:
        break;
    case SDL_VIDEORESIZE:
        OnResize(event->resize.w, event->resize.h);
        break;
    case SDL_VIDEOEXPOSE:
        OnExpose();
        break;
    // The fields are read through the user member of the event union whatever the type is, so an
    // override must check the type before using the code or the pointers.
    default:
        // SDL_NOEVENT, the reserved types and every user type.
        OnUser(event->user.type, event->user.code, event->user.data1, event->user.data2);
        break;
    }
}

bool EventHandler::FilterEvent(SDL_Event* /*event*/)
{
    return false;
}

void EventHandler::OnKeyDown(SDLKey /*key*/, SDLMod /*mod*/, unsigned short /*unicode*/) {}
void EventHandler::OnKeyUp(SDLKey /*key*/, SDLMod /*mod*/, unsigned short /*unicode*/) {}
void EventHandler::OnMouseMove(unsigned short /*x*/, unsigned short /*y*/, short /*relX*/, short /*relY*/,
                               bool /*left*/, bool /*right*/, bool /*middle*/, bool /*fourth*/)
{}
void EventHandler::OnLButtonDown(unsigned short /*x*/, unsigned short /*y*/) {}
void EventHandler::OnLButtonUp(unsigned short /*x*/, unsigned short /*y*/) {}
void EventHandler::OnRButtonDown(unsigned short /*x*/, unsigned short /*y*/) {}
void EventHandler::OnRButtonUp(unsigned short /*x*/, unsigned short /*y*/) {}
void EventHandler::OnMButtonDown(unsigned short /*x*/, unsigned short /*y*/) {}
void EventHandler::OnMButtonUp(unsigned short /*x*/, unsigned short /*y*/) {}
void EventHandler::OnJoyAxis(unsigned char /*which*/, unsigned char /*axis*/, short /*value*/) {}
void EventHandler::OnJoyButtonDown(unsigned char /*which*/, unsigned char /*button*/) {}
void EventHandler::OnJoyButtonUp(unsigned char /*which*/, unsigned char /*button*/) {}
void EventHandler::OnJoyHat(unsigned char /*which*/, unsigned char /*hat*/, unsigned char /*value*/) {}
void EventHandler::OnJoyBall(unsigned char /*which*/, unsigned char /*ball*/, short /*relX*/, short /*relY*/)
{}
void EventHandler::OnResize(int /*w*/, int /*h*/) {}
// The data pointers are ignored and not freed.
void EventHandler::OnUser(unsigned char /*type*/, int /*code*/, void* /*data1*/, void* /*data2*/) {}
