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

inline void PushPointerMove(int x, int y)
{
    SDL_Event move = {};
    move.type = SDL_MOUSEMOTION;
    move.motion.x = static_cast<Uint16>(x);
    move.motion.y = static_cast<Uint16>(y);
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
