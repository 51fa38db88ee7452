#pragma once
// Event: one queued mouse record. The framework's event handling hands each
// press, release, motion and drag to an animation manager, which stores it as
// an Event in its EventQueue and delivers it to its scene in the next frame.
// Keys are not queued; the key form of the record exists for completeness.
// An Event carries plain values only and owns nothing.

#include <SDL.h>

#include "foundation/Debug.h"

class Event : public Debug {
public:
    // The kinds of record that are queued.
    enum Type : int {
        kMouseDown = 1, // a button was pressed
        kMouseUp = 2,   // a button was released
        kMouseMove = 3, // the pointer moved with no button held
        kMouseDrag = 4  // the pointer moved with a button held
    };

    explicit Event(int type);
    // The form the framework creates: button 0 for motion and drag.
    Event(int type, int x, int y, int button);
    Event(int type, int x, int y, int joystickData, int button);
    Event(int type, SDLKey& key);
    ~Event() override = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    int GetType() const { return _type; }
    int GetX() const { return _x; }
    int GetY() const { return _y; }
    int GetButtonNum() const { return _button; }
    SDLKey& GetKey() { return _key; }
    int GetJoyData() const { return _joystickData; }

private:
    int _type;
    int _x;            // -1 when not given
    int _y;            // -1 when not given
    int _button;       // -1 when not given
    SDLKey _key;       // SDLK_UNKNOWN unless the key form was used
    int _joystickData; // -1 unless the joystick form was used
};
