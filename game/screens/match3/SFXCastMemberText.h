#pragma once
// SFXCastMemberText: the floating "+points" text of a resolved square. It
// rises 14 pixels in 600 ms (started by its creator), then 16 more in 800 ms
// while it fades out, and then leaves the scene and the screen's list.
//
// Ownership: made by the screen in the controller's scene; deleted by the
// scene once it has left it. The font belongs to the screen's layout reader
// and outlives the text.

#include <string>

#include "sprites/CastMemberText.h"

class Match3Host;

class SFXCastMemberText : public CastMemberText {
public:
    // Idle pacing: nothing clocked beyond the sprite's own work.
    unsigned int NextDueTime(unsigned int now) override { return BaseDueTime(now); }
    SFXCastMemberText(Match3Host* screen, const std::string& text, Font* font, const Color& colour,
                      const Color& secondColour, const Color& shadowColour, int boxWidth, int x, int y,
                      int priority);
    ~SFXCastMemberText() override;

    // The first leg: up 14 pixels in 600 ms; deleted when it leaves the scene.
    void StartRising();
    void MoveEnded() override;

    // Not owned; null once the board has gone (it detaches its texts when
    // destroyed, and a text leaving its scene detaches from the board).
    Match3Host* screen;
    bool isFirstLeg = true;
};
