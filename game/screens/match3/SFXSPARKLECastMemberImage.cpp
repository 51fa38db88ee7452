/*
 * Places a picture in the board's scene and takes it out again when a loop ends.
 */
#include "screens/match3/SFXSPARKLECastMemberImage.h"

#include "screens/match3/Match3Host.h"

SFXSPARKLECastMemberImage::SFXSPARKLECastMemberImage(Match3Host* owner, int priority,
                                                     const std::string& imageKey, int x, int y)
    : CastMemberImage(owner->BoardCast(), imageKey, x, y, priority, false), screen(owner)
{
    // Timing set from here on counts from the board's clock.
    _curTime = screen->BoardTime();
}

SFXSPARKLECastMemberImage::~SFXSPARKLECastMemberImage() = default;

void SFXSPARKLECastMemberImage::OnLooped()
{
    if (screen->RemoveSparkle(this))
        SetCast(nullptr);
}
