// Event: the queued mouse record.

#include "app/Event.h"

Event::Event(int type)
    : Debug("EVENT 3"), _type(type), _x(-1), _y(-1), _button(-1), _key(SDLK_UNKNOWN), _joystickData(-1)
{}

Event::Event(int type, int x, int y, int button)
    : Debug("EVENT 1"), _type(type), _x(x), _y(y), _button(button), _key(SDLK_UNKNOWN), _joystickData(-1)
{}

// Joystick data comes before the button: (1, 5, 6, 0) stores button 0, while (1, 5, 6, 0, 2)
// stores joystick data 0 and button 2.
Event::Event(int type, int x, int y, int joystickData, int button)
    : Debug("EVENT JOY"),
      _type(type),
      _x(x),
      _y(y),
      _button(button),
      _key(SDLK_UNKNOWN),
      _joystickData(joystickData)
{}

// The key is copied, so the caller's variable need not outlive the record.
Event::Event(int type, SDLKey& key)
    : Debug("EVENT 2"), _type(type), _x(-1), _y(-1), _button(-1), _key(key), _joystickData(-1)
{}
