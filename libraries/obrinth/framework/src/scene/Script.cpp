#include "scene/Script.h"

#include <cstdint>

Script::Script(GameTime* clock) : Debug("Script"), _gameTime(clock) {}

void Script::DoState(int /*state*/) {}

void Script::DoScript(uint32_t now)
{
    if (_subScript)
        _subScript->DoScript(now);

    _lastFrameTime = now;
    // Unsigned subtraction, so a tick count that wraps still measures right.
    if (_pendingDelay > 0 && now - _changeTime >= static_cast<uint32_t>(_pendingDelay)) {
        _changeLock = false;
        // The recorded state wins over a SetState made while the entry was
        // pending.
        _state = _nextState;
        _nextState = -1;
        _pendingDelay = 0;
        DoState(_state);
    }
}

uint32_t Script::NextDueTime(uint32_t now)
{
    uint32_t due = 0xFFFFFFFFu;
    if (_pendingDelay > 0) {
        const uint32_t when = _changeTime + static_cast<uint32_t>(_pendingDelay);
        if (static_cast<int32_t>(when - now) <= 0)
            return now;
        due = when;
    }
    if (_subScript) {
        const uint32_t sub = _subScript->NextDueTime(now);
        if (sub != 0xFFFFFFFFu && (due == 0xFFFFFFFFu || sub - now < due - now))
            due = sub;
    }
    return due;
}

void Script::ChangeState()
{
    ChangeState(_state + 1, 1);
}

void Script::ChangeState(int state)
{
    ChangeState(state, 1);
}

void Script::ChangeState(int state, int delay)
{
    if (_changeLock)
        return;
    _nextState = (state == -1) ? _state + 1 : state;
    _prevState = _state;
    _state = _nextState;
    _pendingDelay = delay;
    // Measured from the frame of the request, not from a fresh clock
    // reading, so every script of a frame sees the same time.
    _changeTime = _lastFrameTime;
}

void Script::ChangeStateLock(bool locked)
{
    _changeLock = locked;
}

void Script::SameState()
{
    ChangeState(_state, 1);
}

void Script::SameState(int delay)
{
    ChangeState(_state, delay);
}

void Script::SetState(int state)
{
    _state = state;
}

void Script::PositionCursor() {}

void Script::UserActivity(int /*x*/, int /*y*/, uint32_t /*ticks*/) {}

bool Script::KeyDown(SDLKey key, SDLMod modifiers, unsigned short character, bool alphanumeric)
{
    if (_subScript)
        _subScript->KeyDown(key, modifiers, character, alphanumeric);
    return false;
}

bool Script::KeyUp(SDLKey key, SDLMod modifiers, unsigned short character, bool alphanumeric)
{
    if (_subScript)
        _subScript->KeyUp(key, modifiers, character, alphanumeric);
    return false;
}

void Script::OnInputFocus() {}

void Script::OnInputBlur() {}

bool Script::LoadMenuResources(bool /*useThread*/)
{
    return false;
}

void Script::AdjustPauseTime(uint32_t ms)
{
    if (_subScript)
        _subScript->AdjustPauseTime(ms);
    // The pause lengthens the wait rather than moving the change time: a
    // change time pushed past the frame time would make the unsigned
    // difference above wrap and run the entry at once.
    if (_pendingDelay > 0) {
        const int64_t delay = static_cast<int64_t>(_pendingDelay) + ms;
        _pendingDelay = delay > INT32_MAX ? INT32_MAX : static_cast<int32_t>(delay);
    }
}

void Script::SetSubScript(Script* sub)
{
    // A script that runs itself first would recurse for ever.
    _subScript = (sub == this) ? nullptr : sub;
}
