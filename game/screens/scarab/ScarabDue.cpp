// When the beetle next steps, for the idle frame loop.
#include "screens/scarab/AI_Scarab.h"
#include "sprites/DueTime.h"

unsigned int AI_Scarab::NextDueTime(unsigned int now)
{
    const unsigned int due = ImageDueTime(now);
    if (due == now)
        return due;
    // Parked, and idle on the screens where it does not wander, it waits
    // for its owner.
    if (scarabState == SCARAB_PARKED ||
        (scarabState == SCARAB_IDLE && _kind != ScarabKind::Journal && _kind != ScarabKind::Match3))
        return due;
    if (GetNumFrames() <= 1)
        return due;
    unsigned int step = stepTime + kStepMs;
    // A wait counts the steps that passed (Animate), so it ends on time.
    if (scarabState == SCARAB_WAIT && waitFrames > 0)
        step += static_cast<unsigned int>(waitFrames) * kStepMs;
    return duetime::Earlier(now, due, step);
}

unsigned int AI_Scarab::UnseenDueTime(unsigned int now)
{
    // Unseen (off the page, before it comes in), a turn, a walk and a flight
    // change only the picture (its angle and frames) until the beetle comes
    // onto the page or the turn or move ends, when OnRotated or MoveEnded
    // decides what follows. The other states' steps decide.
    if (scarabState != SCARAB_TURN && scarabState != SCARAB_WALK && scarabState != SCARAB_FLY)
        return NextDueTime(now);
    return ImageDueTime(now, false);
}
