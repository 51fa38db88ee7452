#pragma once
// CMButton: one jewel sprite of the match-3 board: the jewel itself or one
// of its buried overlays. It forwards presses and drags to the screen (the
// jewel never follows the pointer), plays the hover animation, performs the
// jewel's timed moves and tells the screen when a move ends. It runs its
// moves, fades and cues only while no tooltip balloon is up and no effect
// sprite is alive, so every effect freezes the board until it has played;
// a frozen move resumes where it stood, and one started while the jewel is
// frozen starts when it thaws. Its frame loops (hover, hint, overlay) run
// through a freeze. The jewel shows only inside the board while it falls
// in; it leaves it only when it flies off.
//
// Ownership: made by the screen in its own scene and deleted through the
// scene's deferred removal. The screen outlives its jewels.
//
// Bodies: CMButton.cpp; when the jewel next steps, for the idle frame loop,
// in Match3Due.cpp.

#include <string>

#include "sprites/CastMemberImage.h"

class Match3Host;

class CMButton : public CastMemberImage {
public:
    // Idle pacing: its loop, its rewind and its freezing.
    unsigned int NextDueTime(unsigned int now) override;
    // A frozen jewel's clock stands (Animate): the board's rests leave it.
    bool FollowsSceneTime() const override { return !_frozen; }
    CMButton(Match3Host* screen, int priority, const std::string& name, const std::string& imageKey, int x,
             int y, int row, int column, int zovorType, bool buried);
    ~CMButton() override;

    // Starts a move; toEmptySpace chooses the screen's hand-off at its end.
    virtual CastMember* MoveTo(int x, int y, unsigned int ms, bool useSpeed, float speed, bool toEmptySpace);

    bool MouseDown(int x, int y, int button) override;
    bool MouseUp(int x, int y, int button) override;
    bool MouseDrag(int x, int y) override;
    bool MouseMove(int x, int y, bool over) override;
    CastMember* MoveTo(int x, int y, unsigned int ms, double* table, float multiplier, int points) override;
    CastMember* MoveTo(int x, int y, unsigned int ms, TimeTransform kind, float multiplier) override;
    using CastMemberImage::MoveTo;
    void MoveEnded() override;
    void Animate(unsigned int now) override;
    // A jewel is drawn only inside the board, so that one falling in from
    // above the screen never shows over the frame; overlays and jewels
    // flying off the board are drawn wherever they are.
    void Paint(Canvas* canvas, Rectangle* clip) override;
    void AdjustPauseTimes(unsigned int ms) override;
    CastMemberImage* Loop(int speed, int times, int firstDelay, int loopDelay) override;
    using CastMemberImage::Loop;
    void UnInitialize() {}

    int row = 0;
    int column = 0;
    bool movesToEmptySpace = false;
    bool playsLandingSound = false;
    int hoverTargetFrame = 0;
    bool isHoverPlaying = false;
    int zovorType = 0;
    bool isHoverRewinding = false;
    bool buried = false;
    bool flyingOff = false; // leaves the board for good: not kept inside it
    Match3Host* screen;     // not owned; the screen outlives its jewels

private:
    void StepLoop(unsigned int now);
    void Thaw(unsigned int now);

    bool _frozen = false;
    unsigned int _frozenSince = 0;
};
