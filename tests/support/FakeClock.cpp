/*
 * Keeps two process-wide tick counters and points the tick sources of GameTime, Sound and
 * CastMember at them; sound follows the game counter. The scoped types install fixed sources when
 * they end and do not save the earlier ones, so a recorder or an input override must begin and end
 * inside the clock's lifetime.
 */
#include "FakeClock.h"

#include "media/Sound.h"
#include "scene/GameTime.h"
#include "sprites/CastMember.h"

namespace testsupport {

Uint32& GameTicks()
{
    static Uint32 ticks = 0;
    return ticks;
}

Uint32& InputTicks()
{
    static Uint32 ticks = 0;
    return ticks;
}

Uint32 ReadGameTicks()
{
    return GameTicks();
}
Uint32 ReadInputTicks()
{
    return InputTicks();
}

ScopedFakeClock::ScopedFakeClock(Uint32 gameStart, Uint32 inputStart, bool input)
{
    GameTicks() = gameStart;
    InputTicks() = inputStart;
    GameTime::SetTickSource([] { return GameTicks(); });
    GameTime::SetSleeper([](uint32_t) {});
    Sound::SetTickSource(&ReadGameTicks);
    if (input)
        CastMember::SetTickSource(&ReadInputTicks);
}

ScopedFakeClock::ScopedFakeClock(Uint32 start) : ScopedFakeClock(start, start, false)
{
    CastMember::SetTickSource(&ReadGameTicks);
}

ScopedFakeClock::~ScopedFakeClock()
{
    GameTime::SetTickSource(nullptr);
    GameTime::SetSleeper(nullptr);
    CastMember::SetTickSource(nullptr);
    Sound::SetTickSource(nullptr);
}

ScopedRecordedSleeps::ScopedRecordedSleeps(bool advance)
{
    // The lambda holds this, so the sleeper must be replaced before the object goes. With advance,
    // a sleep of 30 at tick 100 is recorded and leaves the counter at 130.
    GameTime::SetSleeper([this, advance](uint32_t ms) {
        sleeps.push_back(ms);
        if (advance)
            GameTicks() += ms;
    });
}

ScopedRecordedSleeps::~ScopedRecordedSleeps()
{
    GameTime::SetSleeper([](uint32_t) {});
}

ScopedInputOnGameTicks::ScopedInputOnGameTicks(bool inputCounterAfter) : _inputCounterAfter(inputCounterAfter)
{
    CastMember::SetTickSource(&ReadGameTicks);
}

ScopedInputOnGameTicks::~ScopedInputOnGameTicks()
{
    CastMember::SetTickSource(_inputCounterAfter ? &ReadInputTicks : nullptr);
}

} // namespace testsupport
