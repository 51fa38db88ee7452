#pragma once
// COINPARTICLECastMemberImage: the one-pass flash over a coin place of the
// left panel. The panel shows it and plays it once when a coin arrives; it
// hides itself at the end of the pass.
//
// Ownership: the left panel makes three and lets them go with itself; they
// live in the controller's scene.

#include <string>

#include "sprites/CastMemberImage.h"

class CLeftPanel;

class COINPARTICLECastMemberImage : public CastMemberImage {
public:
    // Idle pacing: nothing clocked beyond the picture's own work.
    unsigned int NextDueTime(unsigned int now) override { return ImageDueTime(now); }
    COINPARTICLECastMemberImage(CLeftPanel* panel, int priority, const std::string& key, int x, int y);
    ~COINPARTICLECastMemberImage() override = default;

    // Hides the flash.
    void OnLooped() override;

private:
    CLeftPanel* panel; // not owned; the panel outlives its flashes
};
