#pragma once
// The shared vocabulary of the animation-state script that drives image
// sprites (CastMemberImageAnimation.cpp reads the setup and enters states,
// CastMemberImageCommands.cpp runs the state commands): the values that mean
// "not given", the end state, and how a script error stops the program.
//
// Scripts are shipped data written by hand; an error in one (no picture, a
// pop of an empty state stack, a cycle without passes, a developer
// breakpoint) stops the program at once with a line naming the script file,
// the section and the key, so the author finds the line to mend.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "foundation/Debug.h"

namespace AnimationScript {

// A number, floating-point value or point coordinate read as this was not
// given: an absent key and a key written as -999 are the same.
const int kUnset = -999;
const double kUnsetDouble = -999.0;
// The default of list values (PushState, Broadcast, FrameSequence).
const char* const kUnsetList = "$(NoTsEt)$";
// Sound names of one character or less count as not given.
const char* const kUnsetSound = "0";
// Entering this state ends the script; higher numbers are never entered.
const int kDoneState = 999;

// Names the script file, section and key on the standard error stream and in
// the debug log (through the sprite), then stops the program.
[[noreturn]] inline void Fail(Debug* sprite, const char* file, int line, const char* condition,
                              const std::string& script, const std::string& section, const std::string& key)
{
    if (sprite) {
        sprite->DebugVar2(-1, "ANIMATION SCRIPT ERROR: %s [%s] %s: `%s' failed (%s:%d)", script.c_str(),
                          section.c_str(), key.c_str(), condition, file, line);
        sprite->DebugFlush();
    }
    std::fprintf(stderr, "%s:%d: animation script %s, [%s] %s: Assertion `%s' failed.\n", file, line,
                 script.c_str(), section.c_str(), key.c_str(), condition);
    std::fflush(stderr);
    std::abort();
}

} // namespace AnimationScript
