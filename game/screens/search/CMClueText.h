#pragma once
// CMClueText: one line of a search screen's clue list: the text of a clue
// group ("Key (x3)"). It lives in the controller's game scene so that its
// position is a window position. When its group is complete it runs the
// going-away script (state 200 of the shared ClueTextAnimations.cfg); the
// lines below slide up by one line spacing each time a line above goes
// (state 1001); slides requested before the state runs add up.
//
// Ownership: the screen owns the lines of its clue list and removes them
// through their scene; a line that went away belongs to its scene and its
// script.

#include <string>

#include "sprites/CastMemberTextImage.h"

class CSearchScreen;

class CMClueText : public CastMemberTextImage {
public:
    // Idle pacing: nothing clocked beyond the picture's own work.
    unsigned int NextDueTime(unsigned int now) override { return ImageDueTime(now); }
    static constexpr int kSlideState = 1001;
    static constexpr int kGoAwayState = 200;
    static constexpr int kWidth = 115;

    CMClueText(CSearchScreen* screen, Cast* scene, const std::string& text, Font* font, const Color& colour,
               int x, int y, int priority, int width, int spacing);
    ~CMClueText() override = default;

    void MoveUp(int delay);
    // One line spacing up at once (a line above it left without a slide).
    void JumpUp();
    void GoAway(int delay);
    void DoState(int state) override;
    using CastMemberTextImage::Cue;
    void Cue(CastMember* member, int code, int value) override;

    int GetPendingOffset() const { return pendingOffset; }
    // ClueTextAnimations.cfg of the search folder, made on first use.
    static ConfigFile* GetSharedAnimationCfg();
    static void ReleaseSharedAnimationCfg();

private:
    // A line still sliding jumps to where its slide ends.
    void FinishMove();

    CSearchScreen* screen; // not owned; the screen outlives the lines it keeps
    int pendingOffset = 0;
    int targetY = 0; // where the running slide ends
};
