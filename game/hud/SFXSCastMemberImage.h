#pragma once
// SFXSCastMemberImage: the fade played over a full row of three coins on the
// left panel. Only the first end of pass after it was armed counts: when the
// third coin found every hint slot full, the fade launches a points reward
// in flight to the panel (SFXSDCCastMemberImage); otherwise it just hides.
//
// Ownership: the left panel makes three and lets them go with itself; they
// live in the controller's scene.

#include <string>

#include "sprites/CastMemberImage.h"

class CLeftPanel;

class SFXSCastMemberImage : public CastMemberImage {
public:
    // Idle pacing: nothing clocked beyond the picture's own work.
    unsigned int NextDueTime(unsigned int now) override { return ImageDueTime(now); }
    static constexpr const char* kFadeKey = "img_goldCoinFade";

    SFXSCastMemberImage(CLeftPanel* panel, int priority, const std::string& key, int x, int y);
    ~SFXSCastMemberImage() override = default;

    // The end of a pass of the fade.
    void OnLooped() override;

    void Arm() { armed = true; }
    bool IsArmed() const { return armed; }
    // Marks the coin under the fade to be paid out as points.
    void SetPayOut(bool on) { payOut = on; }
    bool IsPayOut() const { return payOut; }

private:
    void LaunchPoints();

    CLeftPanel* panel; // not owned; the panel outlives its fades
    std::string imageKey;
    bool armed = true;
    bool payOut = false;
};
