#pragma once
// ANIMPROPCastMemberImage: an ambient animation of a search scene (a flame,
// a swinging sign), read from the location's anims.cfg. Without special
// steps it is a plain frame loop. With them it plays one pass of its frames
// per step, cycling through the steps: "Normal" (forwards from frame 0),
// "Reverse" (backwards from the last frame), "Stop" (forwards up to a stop
// frame, where it rests for the end delay) and "Fade" (forwards, setting an
// alpha at one frame and fading from there). The step list starts again
// after the end loop delay.
//
// Ownership: a sprite of the screen's hosted scene, deleted by that scene;
// it owns its steps. The screen outlives it (it removes its ambient
// animations before it goes).
//
// Bodies: ANIMPROPCastMemberImage.cpp; when it next steps, for the idle frame
// loop, in SearchDue.cpp.

#include <string>
#include <typeinfo>
#include <vector>

#include "sprites/CastMemberImage.h"

class CSearchScreen;

// One step of an ambient animation with special steps.
struct SpecialLoop {
    std::string mode; // "Normal", "Reverse", "Stop" or "Fade"
    int stopOnFrame = 0;
    int fadeFromFrame = 0;
    int fadeLength = 0; // ms
    int fadeFromAlpha = 0;
    int fadeToAlpha = 0;
};

class ANIMPROPCastMemberImage : public CastMemberImage {
public:
    // Idle pacing: its loop, reversed or not.
    unsigned int NextDueTime(unsigned int now) override;
    static constexpr int kDefaultLoopSpeed = 67;

    // In the screen's hosted scene.
    ANIMPROPCastMemberImage(CSearchScreen* screen, const std::string& imageKey, int x, int y, int priority);
    ANIMPROPCastMemberImage();
    ~ANIMPROPCastMemberImage() override;
    ANIMPROPCastMemberImage(const ANIMPROPCastMemberImage&) = delete;
    ANIMPROPCastMemberImage& operator=(const ANIMPROPCastMemberImage&) = delete;

    void Animate(unsigned int now) override;
    // Its steps go through the plain picture's loop and paint the frame as
    // it stands.
    bool PaintsFrameAsIs() const override { return typeid(*this) == typeid(ANIMPROPCastMemberImage); }
    // With steps on: the next step starts (the first call starts step 1, or
    // step 0 when there is only one).
    void OnLooped() override;

    // Appends a step; a mode other than the four known ones adds nothing.
    void AddStep(const SpecialLoop& step);
    // Steps on, and the first step started. Without a valid step the
    // animation falls back to its plain loop (Loop with its loop values);
    // true when steps run.
    bool StartSteps(int loopTimes);
    const std::vector<SpecialLoop*>& Steps() const { return steps; }
    bool StepsOn() const { return stepsOn; }
    int StepIndex() const { return stepIndex; }

    int loopSpeed = kDefaultLoopSpeed; // ms per frame
    int beginLoopDelay = 0;            // ms
    int endLoopDelay = 0;              // ms

private:
    // A step's frame inside the sheet; a frame at or past the end is clamped
    // (and logged once per step).
    int ClampFrame(int frame, const char* what);
    void StartFadeIfDue();

    CSearchScreen* screen = nullptr; // not owned; outlives its animations
    bool stepsOn = false;
    int stepIndex = 0;
    bool reversing = false;
    bool stopPending = false;
    int stopFrame = 0;
    bool fadePending = false;
    int fadeFrame = 0;
    int fadeLength = 200;
    int fadeFromAlpha = 0;
    int fadeToAlpha = 255;
    std::vector<SpecialLoop*> steps; // owned
};
