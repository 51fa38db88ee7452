#pragma once
// The shared vocabulary of the animation-state script that drives image
// sprites (CastMemberImageScriptStates.cpp reads the setup and enters states,
// CastMemberImageScriptCommands.cpp runs the state commands): the values that mean
// "not given", the end state, and how a script error stops the program.
//
// Scripts are shipped data written by hand; an error in one (no picture, a
// pop of an empty state stack, a cycle without passes, a developer
// breakpoint) stops the program at once with a line naming the script file,
// the section and the key, so the author finds the line to mend.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "foundation/FatalAssert.h"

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

// Stops the program through the one fatal assertion, naming the script
// file, section and key beside the caller's file and line.
[[noreturn]] inline void Fail(const char* file, int line, const char* condition, const std::string& script,
                              const std::string& section, const std::string& key)
{
    FatalAssertFailed(file, line, condition, "animation script " + script + ", [" + section + "] " + key);
}

} // namespace AnimationScript
