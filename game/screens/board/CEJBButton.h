#pragma once
// CEJBButton: the sprite of a floating jewel, dragged by the player onto the
// board. Its press, drag and release go to the board (zovorButtonPicked,
// zovorButtonMoved, zovorButtonReleased) behind three gates: the tutorial
// balloons, its red flash, and a short lock-out after every release (10
// ticks of 20 ms, 75 after a correct hot spot). A refused jewel blinks red
// and glides home (FlashRed); a slide of the jewel that ends away from home
// has the board check it (CheckSlidingCoin).
//
// Ownership: made and deleted by the board, through the scene's deferred
// removal; the board outlives it. thenImage is never owned.

#include <SDL.h>

#include <climits>
#include <string>

#include "sprites/CastMemberImage.h"

class CEJBBoard;

class CEJBButton : public CastMemberImage {
public:
    static constexpr int kLockoutTickMs = 20;
    static constexpr unsigned int kGlideHomeMs = 500;
    static constexpr int kLockoutFloor = -1000000;

    CEJBButton(CEJBBoard* board, int priority, const std::string& name, const std::string& key, int x, int y);
    ~CEJBButton() override = default;

    // Blinks 'times' times between its picture and 'image', 'interval' ms
    // apart, then glides to (x, y) over 500 ms.
    virtual void FlashRed(int times, int interval, const std::string& image, int x, int y);
    // Plays the frames 'times' times, 'speed' ms each; when a pass ends the
    // sprite takes thenImage's picture (when given). backwards runs from the
    // last frame down.
    virtual void Loop(int speed, int times, int startDelay, int loopDelay, CastMemberImage* thenImage,
                      bool backwards);
    void UnInitialize() {}

    bool MouseDown(int x, int y, int button) override;
    bool MouseUp(int x, int y, int button) override;
    bool MouseDrag(int x, int y) override;
    void OnMouseExit(int x, int y) override;
    CastMember* Show() override { return CastMemberImage::Show(); }
    CastMember* Hide() override { return CastMemberImage::Hide(); }
    void MoveEnded() override;
    void Animate(unsigned int now) override;
    // Its loop and moves, its flashes, and the lockout's ticks while it holds.
    unsigned int NextDueTime(unsigned int now) override;
    void OnLooped() override;
    // A click leaves the jewel where it was let go.
    int MoveToPrev() override { return 0; }

    using CastMember::Show;
    using CastMemberImage::Loop;

    bool IsFlashing() const { return flashing; }
    int GetLockoutTicks() const { return lockoutTicks; }
    int GetReturnX() const { return returnX; }
    int GetReturnY() const { return returnY; }

protected:
    CastMemberImage* thenImage = nullptr; // not owned
    int returnX = INT_MIN;                // no sprite stands there before the first flash
    int returnY = INT_MIN;
    bool flashing = false;
    int flashesLeft = 0;
    unsigned int lastFlashTime = 0;
    int flashInterval = 0;
    std::string flashImage;
    int lockoutTicks = 0;
    unsigned int lastLockoutTick = 0;
    CEJBBoard* _board; // not owned; outlives the sprite
    bool backwards = false;

private:
    void StepFlash(unsigned int now);
    // The frame step of a backwards loop; false when the loop runs forwards.
    bool StepBackwards(unsigned int now);
};
