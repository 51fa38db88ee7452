// A reward in flight (see SFXSDCCastMemberImage.h).
#include "hud/SFXSDCCastMemberImage.h"

#include "hud/CLeftPanel.h"
#include "hud/HudHost.h"
#include "scene/Cast.h"
#include "state/GameStateHost.h"
#include "state/PlayerCounters.h"

// The scene is taken from the panel, so the panel must exist first. The points start at 0, so a
// points reward needs SetPoints before it lands or it credits nothing.
SFXSDCCastMemberImage::SFXSDCCastMemberImage(CLeftPanel* owner, int priority, const std::string& key, int x,
                                             int y, bool carriesPoints)
    : CastMemberImage(owner->GetScene(), key, x, y, priority, false), panel(owner), pointsMode(carriesPoints)
{
    SetName("SFXSDCCastMemberImage");
}

void SFXSDCCastMemberImage::CreditPoints()
{
    HudHost* host = panel->GetHost();
    host->PlaySound("AU_ROLLING_SCORE");
    panel->Counters().AddScore(points);
}

void SFXSDCCastMemberImage::MoveEnded()
{
    HudHost* host = panel->GetHost();
    PlayerCounters& counters = panel->Counters();
    const bool coinKey = _imageKey == kCoinKey;
    switch (host->GetCurrentScreenId()) {
    case GameStateHost::kMatch3Screen:
        if (!pointsMode) {
            // On the match-3 board any reward without points is a coin.
            panel->AddCoin();
            // Both redraws come before the reset below, so they run while a third coin still
            // counts as 3 rather than 0.
            panel->RefreshHintCoins(counters.numSpecials);
            panel->RefreshCoins();
            if (counters.numCoins == 3)
                counters.numCoins = 0;
        } else if (points > 0) {
            CreditPoints();
        }
        break;
    case GameStateHost::kSearchScreen:
        // Added before the kind is looked at: a points reward of 50 brings 100 pending points here
        // and 50 more through CreditPoints.
        host->AddSearchPendingScore(kSearchPendingPoints);
        // The key is tested before the mode, so a jewel counts as a jewel even with points mode
        // on.
        if (!coinKey)
            host->SearchPickedUpZovor();
        else if (!pointsMode)
            host->SearchPickedUpCoin();
        else if (points >= 1)
            CreditPoints();
        break;
    default:
        break;
    }
    // The panel must forget the reward before it is deleted, or its list would keep a dangling
    // pointer.
    panel->RemoveRewardEffect(this);
    if (Cast* scene = GetCast())
        scene->SafeDelete(this);
    else
        DeleteOnRemovedFromCast(true);
}
