#pragma once
// A player's input as SDL events pushed into the queue the real main loop
// polls, so that a test meets a fault where the player meets it. The
// sequences take the caller's way of stepping the game (`step(ms)` runs the
// main loop for that long on the driven clock).

#include <SDL.h>

#include <string>

#include "dialogs/CastMemberDialog.h"
#include "dialogs/DialogItem.h"
#include "scene/Cast.h"
#include "sprites/CastMember.h"

namespace testsupport {

// The pointer to (x, y), with the buttons of held down (SDL_BUTTON masks).
inline void PushPointerMove(int x, int y, Uint8 held = 0)
{
    SDL_Event move = {};
    move.type = SDL_MOUSEMOTION;
    move.motion.x = static_cast<Uint16>(x);
    move.motion.y = static_cast<Uint16>(y);
    move.motion.state = held;
    SDL_PushEvent(&move);
}

inline void PushButton(bool down, int x, int y)
{
    SDL_Event press = {};
    press.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    press.button.button = SDL_BUTTON_LEFT;
    press.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    press.button.x = static_cast<Uint16>(x);
    press.button.y = static_cast<Uint16>(y);
    SDL_PushEvent(&press);
}

// The pointer to (x, y), a frame, then pressed and let go there.
template <class Step> void PushClick(int x, int y, Step step)
{
    PushPointerMove(x, y);
    step(10);
    PushButton(true, x, y);
    step(30);
    PushButton(false, x, y);
    step(30);
}

// Pressed at (x0, y0), carried to (x1, y1) in steps with the button held,
// and let go there.
template <class Step> void PushDrag(int x0, int y0, int x1, int y1, Step step)
{
    PushPointerMove(x0, y0);
    step(10);
    PushButton(true, x0, y0);
    step(50);
    const int steps = 12;
    for (int i = 1; i <= steps; ++i) {
        PushPointerMove(x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps, SDL_BUTTON(SDL_BUTTON_LEFT));
        step(20);
    }
    PushButton(false, x1, y1);
    step(50);
}

// A key pressed and let go, with the character it types.
template <class Step> void PushKeyPress(SDLKey key, Uint16 unicode, Step step)
{
    SDL_Event event = {};
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.keysym.sym = key;
    event.key.keysym.unicode = unicode;
    SDL_PushEvent(&event);
    step(20);
    event.type = SDL_KEYUP;
    event.key.state = SDL_RELEASED;
    event.key.keysym.unicode = 0;
    SDL_PushEvent(&event);
    step(20);
}

// Each character as the key that types it.
template <class Step> void PushText(const std::string& text, Step step)
{
    for (char c : text)
        PushKeyPress(static_cast<SDLKey>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c), static_cast<Uint16>(c),
                     step);
}

// A point of the sprite's scene in window coordinates: a hosted scene lies
// where its host sprite lies.
inline void SceneToWindow(CastMember* member, int& x, int& y)
{
    for (Cast* scene = member->GetCast(); scene;) {
        CastMember* host = scene->GetHostMember();
        if (!host)
            break;
        x += host->GetScaledX();
        y += host->GetScaledY();
        scene = host->GetCast();
    }
}

// The middle of a dialog's item (its button picture), in window coordinates.
inline void DialogItemToWindow(CastMemberDialog* dialog, DialogItem* item, int& x, int& y)
{
    const Rectangle area = item->GetPaintRect();
    x = item->GetScreenX() + (area.w > 0 ? area.w / 2 : 10);
    y = item->GetScreenY() + (area.h > 0 ? area.h / 2 : 10);
    SceneToWindow(dialog, x, y);
}

} // namespace testsupport
