#pragma once
// MyFadeOutCastMemberImage: the loading splash that covers a screen switch.
// The controller fades it in; when it is opaque the splash tells the
// controller, which performs the switch's arrival behind it and fades it out
// again; when it is transparent again the controller puts it away. Every
// alpha change (an explicit SetAlpha and each step of a fade) reaches the
// controller through OnAlpha.
//
// Made by the first switch that needs it, at priority 5 of the controller's
// scene, which owns it; the controller outlives it. Main thread only.

#include <string>

#include "sprites/CastMemberImage.h"

class TheScript;

class MyFadeOutCastMemberImage : public CastMemberImage {
public:
    // Idle pacing: nothing clocked beyond the picture's own work.
    unsigned int NextDueTime(unsigned int now) override { return ImageDueTime(now); }
    MyFadeOutCastMemberImage(TheScript* controller, int priority, const std::string& imageKey, int x, int y);
    ~MyFadeOutCastMemberImage() override;

    void OnAlpha(int alpha) override;
    // Milliseconds until the running fade ends; 0 when none runs.
    unsigned int FadeMsLeft() const;

private:
    TheScript* controller; // not owned; the controller outlives its splash
};
