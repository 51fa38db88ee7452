#pragma once
// The tests' one fake clock. The framework reads time from two tick sources:
// game time (GameTime, which drives scripts, moves and fades) and input time
// (CastMember, which times presses, clicks and hovers). Tests set both
// counters by hand; a ScopedFakeClock points the framework at them for its
// lifetime, and back at SDL's clock afterwards.

#include <SDL.h>

#include <cstdint>

namespace testsupport {

Uint32& GameTicks();
Uint32& InputTicks();
Uint32 ReadGameTicks();
Uint32 ReadInputTicks();

class ScopedFakeClock {
public:
    // Sets the counters and installs them; GameTime sleeps not at all.
    // Without input, presses and clicks keep reading SDL's clock.
    ScopedFakeClock(Uint32 gameStart, Uint32 inputStart, bool input = true);
    // One counter for both: input time reads GameTicks() too, so that a
    // fixture that steps game time steps presses and clicks with it.
    explicit ScopedFakeClock(Uint32 start);
    ~ScopedFakeClock();
    ScopedFakeClock(const ScopedFakeClock&) = delete;
    ScopedFakeClock& operator=(const ScopedFakeClock&) = delete;
};

} // namespace testsupport
