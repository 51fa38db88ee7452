// The coin row's fade (see SFXSCastMemberImage.h).
#include "hud/SFXSCastMemberImage.h"

#include <cmath>
#include <cstdlib>

#include "hud/CLeftPanel.h"
#include "hud/SFXSDCCastMemberImage.h"
#include "scene/TimeTransform.h"
#include "state/PlayerCounters.h"

namespace {

// Where the points fly from each of the three fades, and how.
struct Launch {
    int fadeX;  // the fade's x on the panel
    int startX; // the reward's centre starts here
    int points;
    int addedDistance; // lengthens the flight time
    int dx;            // the flight's slant
    int startDx, startDy;
    int targetDx; // the end lies this far left of the slant point
};

const Launch kLaunches[] = {
    {-25, -15, 50, 0, 0, 25, 5, 65},
    {20, 50, 50, 65, 65, 20, 20, 45},
    {65, 105, 150, 110, 110, 0, 25, 45},
};

// The panel's score line: every flight ends there.
const int kScoreLineY = 425;
const float kPixelsPerFourSeconds = 1400.0f;
const double kSlantRadius = 84.0;
const float kDegreesPerRadian = 57.2957795f;
const int kRewardPriority = 10;
const int kLaunchFrameMs = 13;
const int kLaunchPauseMs = 1000;

const Launch& LaunchFor(int fadeX)
{
    // A fade away from the three places flies like the nearest of them.
    const Launch* best = &kLaunches[0];
    for (const Launch& launch : kLaunches)
        if (std::abs(launch.fadeX - fadeX) < std::abs(best->fadeX - fadeX))
            best = &launch;
    return *best;
}

} // namespace

SFXSCastMemberImage::SFXSCastMemberImage(CLeftPanel* owner, int priority, const std::string& key, int x,
                                         int y)
    : CastMemberImage(owner->GetScene(), key, x, y, priority, false), panel(owner), imageKey(key)
{
    SetName("SFXSCastMemberImage");
}

void SFXSCastMemberImage::OnLooped()
{
    if (!armed)
        return;
    armed = false;
    if (imageKey != kFadeKey) {
        panel->Counters().hintAdded = true;
        Hide();
        return;
    }
    if (payOut) {
        payOut = false;
        LaunchPoints();
    }
    Hide();
}

void SFXSCastMemberImage::LaunchPoints()
{
    const int x0 = GetX();
    const int y0 = GetY();
    const Launch& launch = LaunchFor(x0);
    SFXSDCCastMemberImage* reward =
        new SFXSDCCastMemberImage(panel, kRewardPriority, SFXSDCCastMemberImage::kCoinKey, -200, -200, true);
    reward->Hide();
    reward->CenterAt(launch.startX, y0, false);
    reward->SetPoints(launch.points);
    const float distance = static_cast<float>(std::abs(kScoreLineY - y0) + launch.addedDistance);
    const unsigned int duration = static_cast<unsigned int>(distance / kPixelsPerFourSeconds * 4000.0f);
    const double angle = std::atan2(static_cast<double>(y0 - kScoreLineY), static_cast<double>(launch.dx));
    reward->RotateTo(static_cast<float>(angle) * kDegreesPerRadian, 0, nullptr);
    const double ox = kSlantRadius * std::cos(angle);
    double oy = std::sqrt(kSlantRadius * kSlantRadius - ox * ox);
    if (y0 <= kScoreLineY - 1)
        oy = -oy;
    reward->MoveRel(static_cast<int>(ox + launch.startDx), static_cast<int>(oy + launch.startDy));
    reward->Show();
    reward->MoveTo(static_cast<int>(ox - launch.targetDx), static_cast<int>(oy + kScoreLineY), duration,
                   kTimeTransformLogThenLinear, 1.0f);
    reward->Loop(kLaunchFrameMs, 1, 1, kLaunchPauseMs);
    panel->AddRewardEffect(reward);
}
