#pragma once
// SSFXPCastMemberImage: the second kind of effect sprite of a search
// screen's hosted scene; OnMove() takes it out of the screen's second
// particle list and out of its scene. The search screen keeps that list
// but makes no sprites of this kind.
//
// Ownership: as SFXPCastMemberImage.

#include <string>

#include "sprites/CastMemberImage.h"

class CSearchScreen;

class SSFXPCastMemberImage : public CastMemberImage {
public:
    // Idle pacing: nothing clocked beyond the picture's own work.
    unsigned int NextDueTime(unsigned int now) override { return ImageDueTime(now); }
    SSFXPCastMemberImage(CSearchScreen* screen, int priority, const std::string& imageKey, int x, int y);
    SSFXPCastMemberImage();
    ~SSFXPCastMemberImage() override;
    SSFXPCastMemberImage(const SSFXPCastMemberImage&) = delete;
    SSFXPCastMemberImage& operator=(const SSFXPCastMemberImage&) = delete;

    // Not the framework's OnMove(x, y, moving): the sprite's own end.
    virtual void OnMove();
    using CastMemberImage::OnMove;
    void DetachScreen() { screen = nullptr; }

private:
    CSearchScreen* screen = nullptr; // not owned; detaches itself before it dies
};
