#pragma once
// CueListener: told when a timed or finished action of a sprite, a screen
// fade or a sound reports its cue code (see CueCodes.h). Reporters hold the
// listener as a plain pointer and never own or delete it; a listener that
// dies before its reporter must detach itself; pending sound cues are
// dropped by the destructor. Every operation is empty by
// default, so a listener overrides only what it uses.

#include <string>

#include "media/CueCodes.h"

class CastMember;

class CueListener {
public:
    CueListener() = default;
    // Drops any sound end cue still addressed to this listener, so that no
    // cue reaches it after it is gone.
    virtual ~CueListener();
    CueListener(const CueListener&) = delete;
    CueListener& operator=(const CueListener&) = delete;

    // A numeric cue; member is null for screen fades.
    virtual void Cue(CastMember* member, int code, int value)
    {
        (void)member;
        (void)code;
        (void)value;
    }
    // A cue with a text argument: a finished sound (code 11) with its name.
    virtual void Cue(CastMember* member, int code, std::string text)
    {
        (void)member;
        (void)code;
        (void)text;
    }
    // A cue point of an animation-state script (code 13).
    virtual void CuePoint(CastMember* member, int code, int value)
    {
        (void)member;
        (void)code;
        (void)value;
    }
    // A finished sound that was played with a state number of 0 or more asks
    // its listener to move on to that state, with the parameter given at play
    // time; such sounds send no code 11.
    virtual void ChangeStateSound(int state, int param)
    {
        (void)state;
        (void)param;
    }
};
