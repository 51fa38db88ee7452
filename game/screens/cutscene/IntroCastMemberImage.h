#pragma once
// IntroCastMemberImage: one picture of the intro cut-scene's stage. It lives
// in the scene that holds the cut-scene screen (the controller's scene), in
// front of the screen, and reacts to the end of each pass of its frame loop
// by its sheet: the projector's loop goes on from its fifth frame, so its
// four warming-up frames play only once; the curtain hides after its pass;
// any other picture does nothing.
//
// Ownership: the scene owns the sprite; the cut-scene screen keeps a plain
// pointer and outlives it.

#include <string>

#include "sprites/CastMemberImage.h"

class CMTarsiScreen;

class IntroCastMemberImage : public CastMemberImage {
public:
    // Idle pacing: nothing clocked beyond the picture's own work.
    unsigned int NextDueTime(unsigned int now) override { return ImageDueTime(now); }
    static const char* const kProjectorSheet;
    static const char* const kCurtainSheet;
    // The projector's running frames start here.
    static constexpr int kProjectorLoopFrame = 4;

    // Shows the sheet at (x, y) with that priority in the scene of the owner
    // screen.
    IntroCastMemberImage(CMTarsiScreen* owner, int priority, const std::string& sheet, int x, int y);
    ~IntroCastMemberImage() override = default;
    IntroCastMemberImage(const IntroCastMemberImage&) = delete;
    IntroCastMemberImage& operator=(const IntroCastMemberImage&) = delete;

    void OnLooped() override;

    const std::string& GetSheetKey() const { return imageKey; }

private:
    CMTarsiScreen* owner; // not owned; the screen outlives its pictures
    std::string imageKey;
};
