#pragma once
// CSearchRewardSprite: a found jewel or coin flying from its place in the
// scene to the left panel. The search screen makes it at the item's centre,
// turned along its path, and starts the timed move; when the move ends the
// sprite tells the screen (which credits 100 pending points and the jewel or
// coin) and leaves its scene, which deletes it.
//
// It stands in for the controller's reward sprite until the controller
// hands the search screen its left panel; the flight is the same.
//
// Ownership: its scene's. The screen lists it (not owned) while it flies
// and forgets it with Detach when the screen goes first.

#include "sprites/CastMemberImage.h"

class CSearchScreen;

// The path of a reward from the item's centre (cx, cy) to the panel target
// (tx, ty): flight time, turn, and the offset (a, b) of the start and end
// points along the direction from the target to the item.
struct RewardFlight {
    unsigned int ms = 1;
    float angleDegrees = 0.0f;
    float a = 0.0f;
    float b = 0.0f;
    int endX = 0; // the top-left corner at the end of the move
    int endY = 0;

    // threshold: b is negative unless cy lies below it (393 for jewels, 132
    // for coins). The time is at least 1 ms.
    static RewardFlight Plan(int cx, int cy, int tx, int ty, int threshold);
};

class CSearchRewardSprite : public CastMemberImage {
public:
    // Idle pacing: nothing clocked beyond the picture's own work.
    unsigned int NextDueTime(unsigned int now) override { return ImageDueTime(now); }
    static constexpr int kJewelTargetX = 7;
    static constexpr int kJewelTargetY = 394;
    static constexpr int kJewelThreshold = 393;
    static constexpr int kCoinTargetY = 133;
    static constexpr int kCoinThreshold = 132;
    static constexpr int kPriority = 10;

    // The panel target of coin slot 1, 2 or 3.
    static int CoinTargetX(int slot);

    CSearchRewardSprite(CSearchScreen* screen, Cast* scene, bool jewel, int cx, int cy, int coinSlot);
    ~CSearchRewardSprite() override = default;

    void MoveEnded() override;
    void Detach() { screen = nullptr; }
    bool IsJewel() const { return jewel; }
    const RewardFlight& GetFlight() const { return flight; }

private:
    CSearchScreen* screen; // not owned; Detach when the screen dies first
    bool jewel;
    RewardFlight flight;
};
