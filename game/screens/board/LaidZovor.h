#pragma once
// LaidZovor: an in-laid border jewel, a button whose click switches its beam
// (the board's MyButtonClick, reached through the screen's button listener).
// While its beam is lit (isLit) it shows frame 3 and pressing, hovering,
// entering and leaving no longer change the frame. Under a tutorial balloon
// it takes presses and releases only when the balloon is balloon 08, the
// one that teaches it.
//
// Ownership: made and deleted by the board, through the scene's deferred
// removal; the board outlives it.

#include <string>

#include "sprites/CastMemberButton.h"

class CEJBBoard;

class LaidZovor : public CastMemberButton {
public:
    // Idle pacing: nothing clocked beyond the picture's own work.
    unsigned int NextDueTime(unsigned int now) override { return ImageDueTime(now); }
    static constexpr int kLitFrame = 3;

    LaidZovor(CEJBBoard* board, const std::string& key, int id, int x, int y, int priority);
    ~LaidZovor() override = default;

    bool MouseDown(int x, int y, int button) override;
    bool MouseUp(int x, int y, int button) override;
    void OnMouseEnter(int x, int y) override;
    void OnMouseExit(int x, int y) override;
    void OnMouseDown(int x, int y, int button) override;
    void OnMouseUp(int x, int y, int button) override;
    void OnMouseOver(int x, int y, bool over) override;

    bool isLit = false;

private:
    // A press or release goes on: no balloon up, or balloon 08.
    bool InputGateOpen();
    bool FramesFrozen() { return isLit || !GetEnabled(); }

    CEJBBoard* _board; // not owned; outlives the sprite
};
