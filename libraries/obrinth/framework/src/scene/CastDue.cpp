// When the scene's sprites next change by themselves, for the idle frame loop.
#include "scene/Cast.h"

#include "scene/AnimationManager.h"
#include "sprites/CastMember.h"
#include "sprites/CastMemberAnimationManager.h"

unsigned int Cast::NextDueTime(unsigned int now, bool paused)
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
        // A paused scene steps only the sprites that never pause; a hosted
        // scene runs on (in its own pause) whether its sprite steps or not.
        if (paused && member->Pauseable()) {
            auto* host = dynamic_cast<CastMemberAnimationManager*>(member);
            AnimationManager* hosted = host ? host->GetSecondaryAnim() : nullptr;
            const uint32_t hostedIn = hosted ? hosted->DueIn() : AnimationManager::kNothingDue;
            if (hostedIn != AnimationManager::kNothingDue && hostedIn < dueIn) {
                dueIn = hostedIn;
                due = now + hostedIn;
            }
            if (dueIn == 0)
                return now;
            continue;
        }
        consider(member);
        if (dueIn == 0)
            return now;
    }
    if (!_pixelated && _cursor)
        consider(_cursor);
    return dueIn == 0 ? now : due;
}
