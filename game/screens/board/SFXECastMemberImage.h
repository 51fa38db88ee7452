#pragma once
// SFXECastMemberImage: the flash over a square that has just turned gold
// ("img_goldTileEarned"). It plays its frames once; when the loop wraps it
// tells the board and leaves the scene, which deletes it.
//
// Ownership: made by the board, deleted by the scene on removal; the board
// lists it until its loop ends and outlives it.

#include <string>

#include "sprites/CastMemberImage.h"

class CEJBBoard;

class SFXECastMemberImage : public CastMemberImage {
public:
    // Idle pacing: nothing clocked beyond the picture's own work.
    unsigned int NextDueTime(unsigned int now) override { return ImageDueTime(now); }
    SFXECastMemberImage(CEJBBoard* board, int priority, const std::string& key, int x, int y);
    ~SFXECastMemberImage() override = default;

    // RemoveFromGoldEarnedAnims, then leaves the scene.
    void OnLooped() override;

private:
    CEJBBoard* _board; // not owned; outlives the sprite
};
