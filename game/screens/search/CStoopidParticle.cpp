/*
 * Sets up a sparkle's whole life in its constructor, with the drift and the fade running side by
 * side, and ends it when the fade's cue comes in.
 */
#include "screens/search/CStoopidParticle.h"

#include <cmath>

#include "scene/Cast.h"

CStoopidParticle::CStoopidParticle(Cast* scene, const std::string& imageKey, int x, int y,
                                   float directionDegrees, unsigned int moveTime, int distance, int fadeMs,
                                   int priority)
    : CastMemberImage(scene, imageKey, x, y, priority, false), fadeTime(unsigned(fadeMs < 0 ? 0 : fadeMs))
{
    SetName("CStoopidParticle");
    SetScaleOriginCentered(true);
    // Half the size is taken off to centre the picture: 32 pixels wide at x 100 starts at 84.
    const int halfW = GetW() / 2;
    const int halfH = GetH() / 2;
    Move(x - halfW, y - halfH, false);
    Loop(50);
    SetCueListener(this);
    const float radians = directionDegrees * 3.14159f / 180.0f;
    const int toX = x - halfW + int(float(distance) * std::cos(radians));
    const int toY = y - halfH + int(float(distance) * std::sin(radians));
    MoveTo(toX, toY, moveTime, false, 10.0f);
    FadeOut(0, this->fadeTime, this);
}

void CStoopidParticle::Cue(CastMember* member, int code, int value)
{
    (void)member;
    (void)value;
    if (code != kFadeEnded)
        return;
    // Set before leaving the scene, since the removal is what triggers the deletion; nothing may
    // touch the object afterwards.
    DeleteOnRemovedFromCast(true);
    SetCast(nullptr);
}
