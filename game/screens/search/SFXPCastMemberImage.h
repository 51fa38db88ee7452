#pragma once
// SFXPCastMemberImage: an effect sprite of a search screen's hosted scene
// that leaves its scene, and the screen's first particle list, when its frame
// loop completes a pass. The screen's Zovor Sense sparkles are of this kind
// (one pass of their frames, deleted by the scene when they leave it).
//
// Ownership: its scene's once the maker has asked for deletion on removal;
// the screen's particle list only points at it. The screen outlives it or
// detaches it first (DetachScreen).

#include <string>

#include "sprites/CastMemberImage.h"

class CSearchScreen;

class SFXPCastMemberImage : public CastMemberImage {
public:
    // Idle pacing: nothing clocked beyond the picture's own work.
    unsigned int NextDueTime(unsigned int now) override { return ImageDueTime(now); }
    SFXPCastMemberImage(CSearchScreen* screen, int priority, const std::string& imageKey, int x, int y);
    SFXPCastMemberImage();
    ~SFXPCastMemberImage() override;
    SFXPCastMemberImage(const SFXPCastMemberImage&) = delete;
    SFXPCastMemberImage& operator=(const SFXPCastMemberImage&) = delete;

    // The first completed pass: out of the screen's list and out of the scene.
    void OnLooped() override;
    // Once out of the scene after its pass the sprite only waits for its
    // deletion: the frame the loop would turn to next is not copied.
    CastMemberImage* SetFrame(int frame, int row) override;
    // The screen goes first: the sprite reports to nobody afterwards.
    void DetachScreen() { screen = nullptr; }

private:
    CSearchScreen* screen = nullptr; // not owned; detaches itself before it dies
    bool passDone = false;
};
