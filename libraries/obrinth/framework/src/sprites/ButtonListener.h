#pragma once
// ButtonListener: told about clicks and hovering on buttons and clickable
// sprites. Reporters hold the listener as a plain pointer and never own or
// delete it; a listener that dies before its reporter must detach itself.
// Every operation is empty by default, so a listener overrides only what it
// uses.

class ButtonListener {
public:
    ButtonListener() = default;
    virtual ~ButtonListener() = default;
    ButtonListener(const ButtonListener&) = delete;
    ButtonListener& operator=(const ButtonListener&) = delete;

    // A press and release on the sprite made a click; id is the sprite's id,
    // button the mouse button of the release.
    virtual void ButtonClicked(int id, int button)
    {
        (void)id;
        (void)button;
    }
    // The pointer entered (true) or left (false) an enabled button.
    virtual void OnButtonOver(int id, bool over)
    {
        (void)id;
        (void)over;
    }
    // The mouse was released on an enabled button, click or not.
    virtual void OnMouseUp(int id) { (void)id; }
};
