#pragma once
// ECheckBoxClass: the check box of a jewel-board tutorial balloon. A click
// flips the game's switch for the first-time balloons (for every screen
// that shows them) and the box between its frames 0 and 1.
//
// Ownership: made by the screen in the controller's scene and deleted
// through that scene; the screen outlives it.

#include <string>

#include "sprites/CastMemberImage.h"

class CEarlyZovorBoardScreen;

class ECheckBoxClass : public CastMemberImage {
public:
    // Idle pacing: nothing clocked beyond the picture's own work.
    unsigned int NextDueTime(unsigned int now) override { return ImageDueTime(now); }
    ECheckBoxClass(CEarlyZovorBoardScreen* screen, const std::string& key, int x, int y, int priority);
    ~ECheckBoxClass() override = default;

    bool MouseUp(int x, int y, int button) override;

private:
    CEarlyZovorBoardScreen* _screen; // not owned; outlives the box
};
