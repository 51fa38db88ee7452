#pragma once
// MouseMoveListener: an optional observer that an animation manager offers
// pointer motion before its scene sees it. Each operation gets the point in
// the scene's coordinates and answers whether it consumed the motion (the
// scene then hears nothing of it). The manager holds it as a plain pointer
// and never owns it; a listener that dies first must detach itself
// (SetMouseMoveListener(nullptr)). Both answer false by default.

class MouseMoveListener {
public:
    MouseMoveListener() = default;
    virtual ~MouseMoveListener() = default;
    MouseMoveListener(const MouseMoveListener&) = delete;
    MouseMoveListener& operator=(const MouseMoveListener&) = delete;

    // Offered every motion and every drag.
    virtual bool MouseMoved(int x, int y)
    {
        (void)x;
        (void)y;
        return false;
    }
    // Offered drags that MouseMoved did not consume.
    virtual bool MouseDragged(int x, int y)
    {
        (void)x;
        (void)y;
        return false;
    }
};
