#pragma once
// SFXSPARKLECastMemberImage: one sparkle at the cursor while the gold wand is
// armed. It plays once and leaves the scene if the screen still lists it.
//
// Ownership: made by the screen in its own scene; deleted by the scene once
// it has left it.

#include <string>

#include "sprites/CastMemberImage.h"

class Match3Host;

class SFXSPARKLECastMemberImage : public CastMemberImage {
public:
    // Idle pacing: nothing clocked beyond the picture's own work.
    unsigned int NextDueTime(unsigned int now) override { return ImageDueTime(now); }
    SFXSPARKLECastMemberImage(Match3Host* screen, int priority, const std::string& imageKey, int x, int y);
    ~SFXSPARKLECastMemberImage() override;

    void OnLooped() override;

    Match3Host* screen; // not owned; the screen outlives its sparkles
};
