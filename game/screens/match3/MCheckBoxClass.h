#pragma once
// MCheckBoxClass: the check box on a first-time balloon of the match-3
// screen. A click flips the game's tool-tips switch and shows the box's
// other frame.
//
// Ownership: made by the screen in the controller's scene and deleted
// through it.

#include <string>

#include "sprites/CastMemberImage.h"

class Match3Host;

class MCheckBoxClass : public CastMemberImage {
public:
    // Idle pacing: nothing clocked beyond the picture's own work.
    unsigned int NextDueTime(unsigned int now) override { return ImageDueTime(now); }
    MCheckBoxClass(Match3Host* screen, const std::string& imageKey, int x, int y, int priority);
    ~MCheckBoxClass() override;

    bool MouseUp(int x, int y, int button) override;

    Match3Host* screen; // not owned; the screen outlives its balloons
};
