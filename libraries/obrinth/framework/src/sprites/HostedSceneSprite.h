#pragma once
// HostedSceneSprite: what a sprite that shows a secondary animation manager's
// picture inside another scene offers that manager. The hosted-scene sprite
// implements it next to CastMember; the manager finds it on its host sprite
// and never owns it. Every operation has the answer of a host that changes
// nothing.

class Event;

class HostedSceneSprite {
public:
    HostedSceneSprite() = default;
    virtual ~HostedSceneSprite() = default;
    HostedSceneSprite(const HostedSceneSprite&) = delete;
    HostedSceneSprite& operator=(const HostedSceneSprite&) = delete;

    // The manager has painted its scene in this frame.
    virtual void SceneRendered() {}
    // Adjusts a point already translated into the hosted scene.
    virtual void TransmogrifyCoordinates(int& x, int& y)
    {
        (void)x;
        (void)y;
    }
    // Whether a queued mouse (or joystick) event may reach the hosted scene.
    virtual bool MouseEventFilter(Event* event)
    {
        (void)event;
        return true;
    }
    virtual bool JoystickEventFilter(Event* event)
    {
        (void)event;
        return true;
    }
};
