#pragma once
// SFXSDCCastMemberImage: a reward in flight to the left panel. Its creator
// puts it at the pick-up point (priority 10), starts a timed move towards
// the panel and lists it with the panel (CLeftPanel::AddRewardEffect); when
// the move ends, the reward credits what it carries by the current screen
// and leaves the scene, which deletes it.
//
// What it carries: any key but "coin_particle" is a jewel; "coin_particle"
// is a coin, or with points mode that many points.
//
// Ownership: the scene deletes it after it lands; the panel lists it (not
// owned) and lets it go when the panel dies first.

#include <string>

#include "sprites/CastMemberImage.h"

class CLeftPanel;

class SFXSDCCastMemberImage : public CastMemberImage {
public:
    // Idle pacing: nothing clocked beyond the picture's own work.
    unsigned int NextDueTime(unsigned int now) override { return ImageDueTime(now); }
    static constexpr const char* kCoinKey = "coin_particle";
    // A search screen counts this much pending score for any landing reward.
    static constexpr int kSearchPendingPoints = 100;

    SFXSDCCastMemberImage(CLeftPanel* panel, int priority, const std::string& key, int x, int y,
                          bool pointsMode);
    ~SFXSDCCastMemberImage() override = default;

    // The reward arrives.
    void MoveEnded() override;

    bool IsPointsMode() const { return pointsMode; }
    int GetPoints() const { return points; }
    void SetPoints(int n) { points = n; }

private:
    // The points reach the controller's score with the rolling sound.
    void CreditPoints();

    CLeftPanel* panel; // not owned; the panel outlives its listed rewards
    bool pointsMode;
    int points = 0;
};
