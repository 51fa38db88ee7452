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
    if (_looping && _img && _img->GetNumFrames() > 1 &&
        now >= _lastFrameTime + unsigned(_loopSpeed) + unsigned(_pendingDelay)) {
        _lastFrameTime = now;
        if (reversing) {
            const int frame = GetFrame();
            if (frame > 0) {
                SetFrame(frame - 1, 0);
            } else {
                // The step that OnLooped starts goes on from frame 0.
                reversing = false;
                StopLooping(0);
                OnLooped();
                SetFrame(0, 0);
            }
        } else {
            _pendingDelay = 0;
            int next = 0;
            if (_sequenceLength > 0) {
                ++_sequenceIndex;
                if (_sequenceIndex >= _sequenceLength) {
                    _pendingDelay = _loopDelay;
                    if (_loopTimes > 0)
                        --_loopTimes;
                    _sequenceIndex = 0;
                    OnLooped();
                }
                if (_sequenceIndex < 0 || _sequenceIndex >= _sequenceLength)
                    _sequenceIndex = 0;
                next = _frameSequence[_sequenceIndex];
            } else {
                next = GetFrame() + 1;
                if (stopPending && next >= stopFrame) {
                    _pendingDelay = _loopDelay;
                    if (_loopTimes > 0)
                        --_loopTimes;
                    stopPending = false;
                    StopLooping(stopFrame);
                    OnLooped();
                    next = stopFrame;
                } else if (!stopPending && next >= GetNumFrames()) {
                    _pendingDelay = _loopDelay;
                    if (_loopTimes > 0)
                        --_loopTimes;
                    OnLooped();
                    next = reversing ? GetFrame() : 0;
                }
            }
            SetFrame(next, 0);
            if (_loopTimes == 0)
                StopLooping(0);
            StartFadeIfDue();
        }
    }
    CastMember::Animate(now);
}
