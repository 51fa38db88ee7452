/*
 * Runs a callable once, from the state change requested at construction.
 */
#include "screens/search/CSearchDeferredStep.h"

#include "scene/Cast.h"

CSearchDeferredStep::CSearchDeferredStep(Cast* scene, std::function<void()> work)
    : CastMember(scene, 0, 0, 0), step(std::move(work))
{
    SetName("CSearchDeferredStep");
    ChangeState(1, 1);
}

void CSearchDeferredStep::DoState(int state)
{
    if (state != 1 || !step)
        return;
    std::function<void()> work;
    // A repeated state 1 finds step empty, and the call doesn't depend on this sprite.
    work.swap(step);
    if (Cast* scene = GetCast())
        scene->SafeDelete(this);
    work();
}
