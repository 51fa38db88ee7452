// When the scene's sprites next change by themselves, for the idle frame loop.
#include "scene/Cast.h"

#include "sprites/CastMember.h"

unsigned int Cast::NextDueTime(unsigned int now)
{
    // The frame-rate line changes with every measurement.
    if (_showFps)
        return now;
    unsigned int due = CastMember::kNeverDue;
    unsigned int dueIn = CastMember::kNeverDue; // milliseconds from now
    auto consider = [&](CastMember* member) {
        const unsigned int when = member->NextDueTime(now);
        if (when == CastMember::kNeverDue)
            return;
        if (when - now < dueIn) {
            dueIn = when - now;
            due = when;
        }
    };
    for (CastMember* member : _members) {
        consider(member);
        if (dueIn == 0)
            return now;
    }
    if (!_pixelated && _cursor)
        consider(_cursor);
    return dueIn == 0 ? now : due;
}
