#pragma once
// Script: the base of every state machine that the frame loop drives (the
// application shell's script, the game controller, ...). Its animation
// manager calls DoScript once per frame with the frame time. A change of
// state is requested with a delay in milliseconds of game time: the new state
// number is visible at once, and the state's one-shot entry DoState runs in
// the first frame at least that delay after the frame of the request.
//
// A script never owns its clock or its sub-script; the owner deletes the
// script and the sub-script, and detaches a sub-script before deleting it.
// Used on the main thread only.

#include <SDL.h>

#include <cstdint>

#include "foundation/Debug.h"

class GameTime;

class Script : public Debug {
public:
    explicit Script(GameTime* clock);
    ~Script() override = default;

    // The one-shot entry of a state; empty here. Per-frame work belongs in
    // the animate operations of the owners, not here.
    virtual void DoState(int state);
    // Called once per frame by the animation manager with the frame time.
    virtual void DoScript(uint32_t now);
    // The frame time at which DoScript next has work: the pending state
    // entry (or the sub-script's), `now` when every frame has, 0xFFFFFFFF
    // when none is scheduled. A script whose DoScript does more answers for
    // that too.
    virtual uint32_t NextDueTime(uint32_t now);

    virtual int GetState() const { return _state; }
    virtual int GetPrevState() const { return _prevState; }
    // The state whose entry is pending; -1 once that entry has run.
    virtual int GetNextState() const { return _nextState; }

    // The current state + 1, after 1 ms.
    virtual void ChangeState();
    virtual void ChangeState(int state);
    // state -1 means the current state + 1. A delay of 0 or less switches
    // the state silently: its DoState never runs. Ignored while locked.
    virtual void ChangeState(int state, int delay);
    // While locked, change requests are ignored; running the pending entry
    // clears the lock.
    virtual void ChangeStateLock(bool locked);
    // Re-enters the current state.
    virtual void SameState();
    virtual void SameState(int delay);
    // Overwrites the current state number only; schedules nothing.
    virtual void SetState(int state);

    // Called around a screen-mode change; empty here.
    virtual void PositionCursor();
    // Told after each mouse event the animation manager dispatched; empty.
    virtual void UserActivity(int x, int y, uint32_t ticks);
    // A key that no sprite took. The base passes it to the sub-script and
    // answers false (not handled) whatever the sub-script said.
    virtual bool KeyDown(SDLKey key, SDLMod modifiers, unsigned short character, bool alphanumeric);
    virtual bool KeyUp(SDLKey key, SDLMod modifiers, unsigned short character, bool alphanumeric);
    // The application gained or lost the input focus; empty here.
    virtual void OnInputFocus();
    virtual void OnInputBlur();
    // The shell loads its menu resources here; false in the base.
    virtual bool LoadMenuResources(bool useThread);
    // Called by the animation manager when its pause ends, with the pause's
    // length, so the paused time does not count against a pending delay.
    virtual void AdjustPauseTime(uint32_t ms);
    // The primary scene paused or resumed; the shell's script tells its
    // tracker. The default does nothing.
    virtual void LevelPaused(bool /*paused*/) {}
    // The main loop ends: a script that runs loading threads waits for them
    // (the shell's script does). The default has none.
    virtual void WaitOnThreads() {}
    // Attaches (or with null detaches) the script that runs first each frame.
    virtual void SetSubScript(Script* sub);

    Script* GetSubScript() const { return _subScript; }
    bool IsChangeLocked() const { return _changeLock; }
    int GetPendingDelay() const { return _pendingDelay; }

protected:
    int32_t _state = 0;
    int32_t _nextState = 0;
    int32_t _prevState = 0;
    int32_t _pendingDelay = 1;
    uint32_t _changeTime = 0;
    uint32_t _lastFrameTime = 0;
    GameTime* _gameTime; // not owned; the animation manager's clock outlives its script
    bool _changeLock = false;
    Script* _subScript = nullptr; // not owned; the owner detaches it before deleting it
};
