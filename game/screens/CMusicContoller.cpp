#include "controller/CMusicContoller.h"

#include "controller/TheScript.h"

CMusicContoller::CMusicContoller(TheScript* owner)
    : CastMember(owner ? owner->GetCast() : nullptr, 0, 0, 0), controller(owner)
{
    SetName("CMusicContoller");
}

CMusicContoller::~CMusicContoller() = default;

void CMusicContoller::Animate(unsigned int now)
{
    CastMember::Animate(now);
    if (!controller)
        return;
    controller->MusicFrameStep();
    if (!controller->musicQueue.empty())
        controller->Cue(this, TheScript::CUE_MUSIC_DONE, std::string());
}

void CMusicContoller::DoState(int state)
{
    CastMember::DoState(state);
    if (controller && (state == kStateStart || state == kStateNext))
        controller->PlayNextMusicInQueue(false);
}
