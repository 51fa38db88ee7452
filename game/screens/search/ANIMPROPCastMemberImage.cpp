#include "screens/search/ANIMPROPCastMemberImage.h"

#include "media/Image.h"
#include "screens/search/CSearchScreen.h"

namespace {

bool KnownMode(const std::string& mode)
{
    return mode == "Normal" || mode == "Reverse" || mode == "Stop" || mode == "Fade";
}

} // namespace

ANIMPROPCastMemberImage::ANIMPROPCastMemberImage(CSearchScreen* owner, const std::string& imageKey, int x,
                                                 int y, int priority)
    : CastMemberImage(owner->GetScreenCast(), imageKey, x, y, priority, false), screen(owner)
{
    SetName("ANIMPROPCastMemberImage:" + imageKey);
    stopFrame = GetNumFrames();
}

ANIMPROPCastMemberImage::ANIMPROPCastMemberImage() = default;

ANIMPROPCastMemberImage::~ANIMPROPCastMemberImage()
{
    for (SpecialLoop* step : steps)
        delete step;
    steps.clear();
}

void ANIMPROPCastMemberImage::AddStep(const SpecialLoop& step)
{
    if (KnownMode(step.mode))
        steps.push_back(new SpecialLoop(step));
}

bool ANIMPROPCastMemberImage::StartSteps(int loopTimes)
{
    if (steps.empty()) {
        // "Special" without one usable step: the plain loop rather than a
        // step list with nothing to play.
        DebugOut(-1, "%s: special steps asked for but none is valid; plain loop", GetName().c_str());
        stepsOn = false;
        Loop(loopSpeed, loopTimes, beginLoopDelay, endLoopDelay);
        return false;
    }
    stepsOn = true;
    OnLooped();
    return true;
}

int ANIMPROPCastMemberImage::ClampFrame(int frame, const char* what)
{
    const int frames = GetNumFrames();
    if (frames > 0 && frame >= frames) {
        DebugOut(-1, "%s: %s frame %d lies past the sheet's %d frames; frame %d taken", GetName().c_str(),
                 what, frame, frames, frames - 1);
        return frames - 1;
    }
    return frame;
}

void ANIMPROPCastMemberImage::OnLooped()
{
    if (!stepsOn || steps.empty())
        return;
    // The step before ended: its direction and its stop end with it.
    reversing = false;
    stopPending = false;
    ++stepIndex;
    int wait = 0;
    if (stepIndex >= int(steps.size())) {
        stepIndex = 0;
        wait = endLoopDelay;
    }
    const SpecialLoop& step = *steps[size_t(stepIndex)];
    // A fade of the step before must not carry on into this one.
    if (Fading())
        FadeStop();
    SetAlpha(255);
    if (step.mode == "Normal") {
        Loop(loopSpeed, 1, wait, 0);
        SetFrame(0, 0);
    } else if (step.mode == "Reverse") {
        Loop(loopSpeed, 1, wait, 0);
        reversing = true;
        SetFrame(GetNumFrames() > 0 ? GetNumFrames() - 1 : 0, 0);
    } else if (step.mode == "Stop") {
        stopPending = true;
        stopFrame = ClampFrame(step.stopOnFrame, "stop");
        Loop(loopSpeed, 1, wait, 0);
        SetFrame(0, 0);
    } else if (step.mode == "Fade") {
        fadePending = true;
        fadeFrame = step.fadeFromFrame;
        fadeLength = step.fadeLength;
        fadeFromAlpha = step.fadeFromAlpha;
        fadeToAlpha = step.fadeToAlpha;
        Loop(loopSpeed, 1, wait, 0);
        SetFrame(0, 0);
    }
}

void ANIMPROPCastMemberImage::StartFadeIfDue()
{
    if (!fadePending || GetFrame() != fadeFrame)
        return;
    fadePending = false;
    SetAlpha(fadeFromAlpha);
    const unsigned int ms = fadeLength > 0 ? unsigned(fadeLength) : 0u;
    if (fadeFromAlpha < fadeToAlpha)
        FadeIn(fadeToAlpha, ms, nullptr);
    else
        FadeOut(fadeToAlpha, ms, nullptr);
}

void ANIMPROPCastMemberImage::Animate(unsigned int now)
{
    _curTime = now;
    FrameStep step;
    if (reversing) {
        // Backwards to frame 0, where the next step starts (OnLooped) and
        // goes on from frame 0. A reverse step keeps the pass's extra wait
        // and never starts a fade.
        step.by = -1;
        step.counted = false;
        StepFrameLoop(now, step);
    } else {
        if (stopPending) {
            // The pass ends on the stop frame, and the next step goes on
            // from there rather than from its own first frame.
            step.end = stopFrame;
            step.afterPass = stopFrame;
        } else if (stepsOn) {
            step.afterPass = FrameStep::kShownByOnLooped;
        }
        if (StepFrameLoop(now, step))
            StartFadeIfDue();
    }
    CastMember::Animate(now);
}
