/*
 * A sprite in its screen's cast that asks the screen to drop it from the particles when OnMove
 * runs or, failing that, when it is destroyed.
 */
#include "screens/search/SSFXPCastMemberImage.h"

#include "screens/search/CSearchScreen.h"

SSFXPCastMemberImage::SSFXPCastMemberImage(CSearchScreen* owner, int priority, const std::string& imageKey,
                                           int x, int y)
    : CastMemberImage(owner->GetScreenCast(), imageKey, x, y, priority, false), screen(owner)
{
    SetName("SSFXPCastMemberImage");
}

SSFXPCastMemberImage::SSFXPCastMemberImage() = default;

SSFXPCastMemberImage::~SSFXPCastMemberImage()
{
    if (screen)
        screen->RemoveFromParticles(this);
}

void SSFXPCastMemberImage::OnMove()
{
    if (screen)
        screen->RemoveFromParticles(this);
    // With this cleared, the destructor does not report to the screen again.
    screen = nullptr;
    SetCast(nullptr);
}
