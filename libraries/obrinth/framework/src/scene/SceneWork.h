#pragma once
// scenework: counts what runs a game's handlers between the frames' own
// steps (input, a sound's end cue, the sprites told at a cycle's end that
// they left their scene, a change of screen mode). Any of them may change
// any scene, so that a hosted scene's kept answer to "when is anything
// next due" (AnimationManager) no longer stands. Main thread only.

namespace scenework {

void Note();
// Notes so far.
unsigned int Stamp();

} // namespace scenework
