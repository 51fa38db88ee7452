#pragma once
// The tests' one fake clock. The framework reads time from two tick sources:
// game time (GameTime, which drives scripts, moves and fades) and input time
// (CastMember, which times presses, clicks and hovers). Tests set both
// counters by hand; a ScopedFakeClock points the framework at them for its
// lifetime, and back at SDL's clock afterwards.

#include <SDL.h>

#include <cstdint>
#include <vector>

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

// Under a fake clock: GameTime's sleeps are recorded rather than skipped,
// and with advance each one moves the game counter on by its length, as a
// real sleep would move SDL's clock. At the end GameTime sleeps not at all
// again, as under the fake clock.
class ScopedRecordedSleeps {
public:
    explicit ScopedRecordedSleeps(bool advance = false);
    ~ScopedRecordedSleeps();
    ScopedRecordedSleeps(const ScopedRecordedSleeps&) = delete;
    ScopedRecordedSleeps& operator=(const ScopedRecordedSleeps&) = delete;

    std::vector<uint32_t> sleeps; // the lengths asked for, in order
};

// Inside a ScopedFakeClock: presses, clicks and hovers read the game counter
// for the object's lifetime, for tests whose input timing (a dialog's attach
// block, a double click) must follow the frames they run. At the end input
// time reads the input counter again, or, without inputCounterAfter, SDL's
// clock (for a fake clock made without input).
class ScopedInputOnGameTicks {
public:
    explicit ScopedInputOnGameTicks(bool inputCounterAfter = true);
    ~ScopedInputOnGameTicks();
    ScopedInputOnGameTicks(const ScopedInputOnGameTicks&) = delete;
    ScopedInputOnGameTicks& operator=(const ScopedInputOnGameTicks&) = delete;

private:
    const bool _inputCounterAfter;
};

} // namespace testsupport
