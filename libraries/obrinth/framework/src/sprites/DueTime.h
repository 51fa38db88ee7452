#pragma once
// Due times of the idle frame loop: game times at which per-frame work next
// changes what a sprite or dialog shows (CastMember::kNeverDue for none).
#include <cstdint>

#include "sprites/CastMember.h"

namespace duetime {

// The earlier of due and when, both due times, seen from now; a time that
// has passed counts as now.
inline unsigned int Earlier(unsigned int now, unsigned int due, unsigned int when)
{
    if (when == CastMember::kNeverDue)
        return due;
    if (static_cast<int>(when - now) <= 0)
        return now;
    return due == CastMember::kNeverDue || when - now < due - now ? when : due;
}

// The due time of a step that runs when ticks / period changes (ticks read
// from a clock that runs at the pace of now's): the start of the next period.
inline unsigned int NextPeriod(unsigned int now, uint32_t ticks, uint32_t period)
{
    return now + (period - ticks % period);
}

} // namespace duetime
