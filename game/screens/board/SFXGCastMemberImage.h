#pragma once
// SFXGCastMemberImage: one picture of a board square (its wooden, gold or
// hot-spot tile) on the screen's scene. When a timed move of it ends (a
// hot-spot slide), it asks the board to end a finished puzzle and to check
// the floating jewels that lay on the squares that moved.
//
// Ownership: made and deleted by the board, through the scene's deferred
// removal; the board outlives it.

#include <string>

#include "sprites/CastMemberImage.h"

class CEJBBoard;

class SFXGCastMemberImage : public CastMemberImage {
public:
    // Idle pacing: nothing clocked beyond the picture's own work.
    unsigned int NextDueTime(unsigned int now) override { return ImageDueTime(now); }
    SFXGCastMemberImage(CEJBBoard* board, int priority, const std::string& key, int x, int y);
    ~SFXGCastMemberImage() override = default;

    // EndGame, the base move end, then CheckFloatingJewels.
    void MoveEnded() override;

private:
    CEJBBoard* _board; // not owned; outlives the sprite
};
