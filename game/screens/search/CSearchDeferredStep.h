#pragma once
// CSearchDeferredStep: runs one step of the game state (the next story step,
// a level restart) on the next frame, from a sprite of the controller's
// scene rather than from the search screen's own state machine. Those steps
// may destroy the loaded search screens, the calling one included, which
// must not happen while that screen is still on the call stack.
//
// Ownership: its scene's; it leaves the scene, which deletes it, once it
// has run.

#include <functional>

#include "sprites/CastMember.h"

class CSearchDeferredStep : public CastMember {
public:
    // Idle pacing: nothing clocked beyond the sprite's own work.
    unsigned int NextDueTime(unsigned int now) override { return BaseDueTime(now); }
    CSearchDeferredStep(Cast* scene, std::function<void()> step);
    ~CSearchDeferredStep() override = default;

    void DoState(int state) override;

private:
    std::function<void()> step;
};
