// When the music sequencer next has work, for the idle frame loop.
#include "media/Music.h"
#include "screens/CMusicContoller.h"
#include "screens/MusicPlayer.h"

unsigned int CMusicContoller::NextDueTime(unsigned int now)
{
    const unsigned int due = BaseDueTime(now);
    if (due == now || !music)
        return due;
    // A finished stream is released, and a sequence moves on once nothing
    // plays (MusicPlayer::SequenceFrame); while a piece plays there is
    // nothing to do.
    if (Music::FinishPending())
        return now;
    if (!music->musicQueue.empty() && Music::IsMusicOn() && (!music->currentMusic || !Music::IsPlaying()))
        return now;
    return due;
}
