// When the controller's own sprites next have work, for the idle frame loop.
#include "controller/CMusicContoller.h"
#include "controller/TheScript.h"
#include "media/Music.h"

unsigned int CMusicContoller::NextDueTime(unsigned int now)
{
    const unsigned int due = BaseDueTime(now);
    if (due == now || !controller)
        return due;
    // A finished stream is released, and a sequence moves on once nothing
    // plays (TheScript::Cue); while a piece plays there is nothing to do.
    if (Music::FinishPending())
        return now;
    if (!controller->musicQueue.empty() && Music::IsMusicOn() &&
        (!controller->currentMusic || !Music::IsPlaying()))
        return now;
    return due;
}
