#pragma once
// CStoopidParticle: a one-shot sparkle where an item is collected. It is
// centred on its point, loops its frames every 50 ms, drifts the given
// distance in the given direction, fades out and then leaves its scene,
// which deletes it.
//
// Ownership: its scene's; it deletes itself through the scene when the fade
// ends.

#include <string>

#include "sprites/CastMemberImage.h"

class CStoopidParticle : public CastMemberImage {
public:
    // Idle pacing: nothing clocked beyond the picture's own work.
    unsigned int NextDueTime(unsigned int now) override { return ImageDueTime(now); }
    static constexpr int kFadeEnded = 6;

    CStoopidParticle(Cast* scene, const std::string& imageKey, int x, int y, float directionDegrees,
                     unsigned int moveTime, int distance, int fadeTime, int priority);
    ~CStoopidParticle() override = default;

    using CastMemberImage::Cue;
    void Cue(CastMember* member, int code, int value) override;

    unsigned int fadeTime;
};
