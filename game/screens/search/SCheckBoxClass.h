#pragma once
// SCheckBoxClass: the tick box of a search screen's first-time balloon. A
// release on it flips the player's tool-tips switch (for every screen that
// shows balloons) and the box between its frames 0 (clear) and 1 (ticked).
//
// Ownership: made by the screen in the scene that holds the screen sprite
// and deleted through that scene; the screen outlives it or removes it first.

#include <string>

#include "sprites/CastMemberImage.h"

class Cast;
class CSearchScreen;

class SCheckBoxClass : public CastMemberImage {
public:
    // Idle pacing: nothing clocked beyond the picture's own work.
    unsigned int NextDueTime(unsigned int now) override { return ImageDueTime(now); }
    SCheckBoxClass(CSearchScreen* screen, Cast* scene, const std::string& imageKey, int x, int y,
                   int priority);
    ~SCheckBoxClass() override = default;
    SCheckBoxClass(const SCheckBoxClass&) = delete;
    SCheckBoxClass& operator=(const SCheckBoxClass&) = delete;

    bool MouseUp(int x, int y, int button) override;

private:
    CSearchScreen* screen; // not owned; outlives the box
};
