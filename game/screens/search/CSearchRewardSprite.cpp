/*
 * Flies a reward picture to the panel in one timed move: the constructor plans the path, places
 * and turns the sprite and starts the move, then MoveEnded reports the landing and takes the
 * sprite out.
 */
#include "screens/search/CSearchRewardSprite.h"

#include <cmath>

#include "scene/Cast.h"
#include "scene/TimeTransform.h"
#include "screens/search/CSearchScreen.h"

RewardFlight RewardFlight::Plan(int cx, int cy, int tx, int ty, int threshold)
{
    RewardFlight plan;
    // The horizontal term keeps its sign: items left of the target fly faster.
    const float time = (float(cx - tx) + std::fabs(float(cy - ty))) / 1400.0f * 1000.0f;
    // A jewel at (407, 394) bound for (7, 394) gets 400 / 1400 * 1000, cut to 285 ms; anything
    // under 1 ms, even a negative time, becomes 1.
    const long ms = long(time);
    plan.ms = ms < 1 ? 1u : unsigned(ms);
    const float theta = std::atan2(float(cy - ty), float(cx - tx));
    plan.angleDegrees = theta * 57.2957795f;
    plan.a = 84.0f * std::cos(theta);
    const float rest = 7056.0f - plan.a * plan.a;
    plan.b = std::sqrt(rest > 0.0f ? rest : 0.0f);
    // The root loses the sign. Both thresholds used here are the target's y minus 1, so b is
    // negative exactly when cy < ty.
    if (!(cy > threshold))
        plan.b = -plan.b;
    plan.endX = tx + int(std::floor(plan.a));
    plan.endY = ty + int(std::floor(plan.b));
    return plan;
}

int CSearchRewardSprite::CoinTargetX(int slot)
{
    switch (slot) {
    case 1:
        return -71;
    case 2:
        return -31;
    default:
        return 10;
    }
}

CSearchRewardSprite::CSearchRewardSprite(CSearchScreen* owner, Cast* scene, bool isJewel, int cx, int cy,
                                         int coinSlot)
    : CastMemberImage(scene, isJewel ? "zovor_particle" : "coin_particle", cx, cy, kPriority, false),
      screen(owner),
      jewel(isJewel)
{
    SetName(isJewel ? "Search.Reward:jewel" : "Search.Reward:coin");
    const int tx = isJewel ? kJewelTargetX : CoinTargetX(coinSlot);
    const int ty = isJewel ? kJewelTargetY : kCoinTargetY;
    flight = RewardFlight::Plan(cx, cy, tx, ty, isJewel ? kJewelThreshold : kCoinThreshold);
    Move(cx - GetW() / 2, cy - GetH() / 2, false);
    RotateTo(flight.angleDegrees, 0, nullptr);
    MoveRel(int(std::floor(flight.a)), int(std::floor(flight.b)));
    MoveTo(flight.endX, flight.endY, flight.ms, kTimeTransformLogThenLinear, 1.0f);
    Loop(13, 1, 0, 0);
}

void CSearchRewardSprite::MoveEnded()
{
    CastMemberImage::MoveEnded();
    CSearchScreen* owner = screen;
    // Cleared before the call, so the screen hears of the landing at most once.
    screen = nullptr;
    if (owner)
        owner->RewardLanded(this);
    // Must precede SetCast(nullptr), which then deletes this sprite; touch no member afterwards.
    DeleteOnRemovedFromCast(true);
    SetCast(nullptr);
}
