/*
 * Gives the music player its turn in each frame of the scene, and turns the state changes the
 * player asks for into the start of the next queued file.
 */
#include "screens/CMusicContoller.h"

#include "screens/MusicPlayer.h"

CMusicContoller::CMusicContoller(MusicPlayer* player, Cast* scene) : CastMember(scene, 0, 0, 0), music(player)
{
    SetName("CMusicContoller");
}

CMusicContoller::~CMusicContoller() = default;

void CMusicContoller::Animate(unsigned int now)
{
    CastMember::Animate(now);
    if (!music)
        return;
    // Releasing an ended stream first lets SequenceFrame start the next file in the same frame.
    music->MusicFrameStep();
    if (!music->musicQueue.empty())
        music->SequenceFrame();
}

void CMusicContoller::DoState(int state)
{
    CastMember::DoState(state);
    if (music && (state == kStateStart || state == kStateNext))
        music->PlayNextMusicInQueue(false);
}
