#pragma once
// KeyListener: keys handed on by a sprite together with a text (the game's
// controller listens to it). Dialogs neither call nor implement it. Both
// operations are empty by default; a listener is never owned by its caller.

#include <SDL.h>

#include <string>

class CastMember;

class KeyListener {
public:
    KeyListener() = default;
    virtual ~KeyListener() = default;
    KeyListener(const KeyListener&) = delete;
    KeyListener& operator=(const KeyListener&) = delete;

    virtual void OnEnterKey(CastMember* member, std::string text)
    {
        (void)member;
        (void)text;
    }
    virtual void OnKeyDown(CastMember* member, SDLKey key, SDLMod mod, unsigned short unicode,
                           bool alphaNumeric, std::string text)
    {
        (void)member;
        (void)key;
        (void)mod;
        (void)unicode;
        (void)alphaNumeric;
        (void)text;
    }
};
