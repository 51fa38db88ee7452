// CastMemberImage, the commands of an animation-state script's state
// sections. DoState (CastMemberImageScriptStates.cpp) tries them in one fixed
// order each time the sprite enters a state; each reads its key and sub-keys
// from the state's own section only (no fallback), and a key that is absent
// or written as the unset value does nothing, its sub-keys unread. Every
// command is virtual so that a sprite kind can replace one while the order
// stays.
//
// A command that asks for a cue passes the sprite itself as the listener: the
// end of the move, fade, scale, rotation, blink, cycle or sound moves the
// script on to the next state (Cue, in CastMemberImageScript.cpp).

#include "sprites/CastMemberImage.h"

#include <cctype>
#include <cstdlib>
#include <string>
#include <vector>

#include "sprites/AnimationScript.h"
#include "foundation/ConfigFile.h"
#include "media/Music.h"
#include "media/Sound.h"
#include "foundation/StringUtils.h"

using AnimationScript::kUnset;
using AnimationScript::kUnsetDouble;

namespace {

bool Given(const FrPoint& point)
{
    return point.x != kUnset && point.y != kUnset;
}

const FrPoint kUnsetPoint(kUnset, kUnset);

// Times below 0 would wrap to weeks in the unsigned timers; 0 ends at once.
unsigned int Duration(int ms)
{
    return ms < 0 ? 0u : unsigned(ms);
}

} // namespace

// ---- diagnostics and visibility ----

void CastMemberImage::TryTrace()
{
    const int trace = ReadInt(_currentStateStr, "Trace", kUnset);
    if (trace != kUnset)
        _trace = trace != 0;
}

void CastMemberImage::TryBreak()
{
    if (ReadInt(_currentStateStr, "Break", 0) != 0)
        AnimationScript::Fail(__FILE__, __LINE__, "false", _animConfig->GetPath(), _currentStateStr, "Break");
}

void CastMemberImage::TryHide()
{
    const int hide = ReadInt(_currentStateStr, "Hide", kUnset);
    if (hide != kUnset && hide != 0)
        Hide();
}

void CastMemberImage::TryShow()
{
    const int show = ReadInt(_currentStateStr, "Show", kUnset);
    if (show != kUnset)
        Show(show != 0);
}

// ---- music and sound effects ----

void CastMemberImage::TryMusicStop()
{
    if (ReadInt(_currentStateStr, "MusicStop", 0) != 0)
        Music::Stop();
}

void CastMemberImage::TryMusicFadeOut()
{
    if (ReadInt(_currentStateStr, "MusicFadeOut", 0) != 0)
        Music::FadeOut(ReadInt(_currentStateStr, "MusicFadeTime", 1000));
}

void CastMemberImage::TrySoundInit()
{
    const std::string name = ReadString(_currentStateStr, "SoundInit", AnimationScript::kUnsetSound);
    if (name.size() > 1)
        Sound::Init(name);
}

namespace {

// Plays a registered sound, or one member of a sound group, for a state:
// SoundLoops plays in all, and the end moves the script on when the state
// asks for it (SoundCueState to a given state, SoundCue to the next one).
void PlayScriptSound(CastMemberImage& sprite, const std::string& section, const std::string& name,
                     bool oneOfGroup, int& pendingSoundCueState, bool tracing, const std::string& animName)
{
    const int cueState = sprite.ReadInt(section, "SoundCueState", kUnset);
    int loops = sprite.ReadInt(section, "SoundLoops", 1);
    if (loops < 1)
        loops = 1;

    CueListener* listener = nullptr;
    if (cueState != kUnset) {
        // The end of this sound leads to that state rather than the next.
        pendingSoundCueState = cueState;
        listener = &sprite;
    } else if (sprite.ReadInt(section, "SoundCue", 0) != 0) {
        if (pendingSoundCueState != kUnset) {
            // Its end would be taken for the end of the pending sound.
            if (tracing)
                sprite.DebugVar2(
                    0,
                    "ANIMATION TRACE: Name:%s, Number:%7d, NOTICE: A SoundCue was ignored because "
                    "there is a pending SoundCueState in effect.",
                    animName.c_str(), sprite.GetNumber());
        } else {
            listener = &sprite;
        }
    }

    // The mixer counts repetitions after the first play; the end cue is the
    // general one (cue 11 with the sound's name).
    if (oneOfGroup)
        Sound::PlayOneOf(name, loops - 1, listener, -1, 1, false);
    else
        Sound::Play(name, loops - 1, listener, -1, 1);
}

// A timed move to (x, y) with the MoveTo sub-keys, which both move commands
// share.
void StartScriptMove(CastMemberImage& sprite, const std::string& section, int x, int y)
{
    const int cue = sprite.ReadInt(section, "MoveToCue", 0);
    const int ms = sprite.ReadInt(section, "MoveToTime", 1000);
    const int kind = sprite.ReadInt(section, "MoveToTimeTransform", 0);
    const double multiplier = sprite.ReadDouble(section, "MoveToTimeTransformMultiplier", 1.0);
    if (cue != 0)
        sprite.SetMoveCue();
    sprite.MoveTo(x, y, Duration(ms), static_cast<TimeTransform>(kind), float(multiplier));
}

} // namespace

void CastMemberImage::TrySoundPlay()
{
    const std::string name = ReadString(_currentStateStr, "SoundPlay", AnimationScript::kUnsetSound);
    if (name.size() > 1)
        PlayScriptSound(*this, _currentStateStr, name, false, _pendingSoundCueState, _trace && UsesDebugVar(),
                        _animName);
}

void CastMemberImage::TrySoundPlayOneOf()
{
    const std::string group = ReadString(_currentStateStr, "SoundPlayOneOf", AnimationScript::kUnsetSound);
    if (group.size() > 1)
        PlayScriptSound(*this, _currentStateStr, group, true, _pendingSoundCueState, _trace && UsesDebugVar(),
                        _animName);
}

// ---- frames, image and text ----

void CastMemberImage::TryFrameSequence()
{
    const std::string text = ReadString(_currentStateStr, "FrameSequence", AnimationScript::kUnsetList);
    if (text == AnimationScript::kUnsetList)
        return;
    if (!text.empty() && std::isdigit(static_cast<unsigned char>(text[0])))
        NewFrameSequence(text);
    else
        NewFrameSequence(static_cast<int*>(nullptr), 0, false);
}

void CastMemberImage::TryNextSequenceFrame()
{
    const int next = ReadInt(_currentStateStr, "NextSequenceFrame", kUnset);
    if (next == kUnset || next == 0 || _sequenceLength < 1 || !_frameSequence)
        return;
    // A step of the script's, not of the loop: it neither waits nor counts.
    FrameStep step;
    step.row = GetRow();
    step.clocked = false;
    step.counted = false;
    StepFrameLoop(StepTime(), step);
}

void CastMemberImage::TrySetImage()
{
    if (!_hasImage)
        return;
    const std::string key = ReadString(_currentStateStr, "Image", "");
    if (key.empty())
        return;
    _animImageName = key;
    _imageFromFile = false;
    SetImageResource(key);
}

void CastMemberImage::TrySetFrame()
{
    if (!_hasImage || !_img)
        return;
    const int frame = ReadInt(_currentStateStr, "Frame", kUnset);
    const int row = ReadInt(_currentStateStr, "Row", kUnset);
    if (frame == kUnset && row == kUnset)
        return;
    SetFrame(frame == kUnset ? GetFrame() : frame, row == kUnset ? GetRow() : row);
}

// The text commands belong to the text-image sprite; a plain image sprite
// has no text to change.
void CastMemberImage::TrySetText() {}
void CastMemberImage::TrySetSpacing() {}

// ---- priority and movement ----

void CastMemberImage::TrySetPriority()
{
    const int priority = ReadInt(_currentStateStr, "Priority", kUnset);
    if (priority != kUnset)
        SetPriority(priority, true);
}

void CastMemberImage::TryMove()
{
    const FrPoint to = ReadPoint(_currentStateStr, "Move", kUnsetPoint);
    if (Given(to))
        Move(to.x, to.y, true);
}

void CastMemberImage::TryMoveRel()
{
    const FrPoint by = ReadPoint(_currentStateStr, "MoveRel", kUnsetPoint);
    if (Given(by))
        MoveRel(by.x, by.y);
}

void CastMemberImage::TryMoveTo()
{
    const FrPoint to = ReadPoint(_currentStateStr, "MoveTo", kUnsetPoint);
    if (Given(to))
        StartScriptMove(*this, _currentStateStr, to.x, to.y);
}

void CastMemberImage::TryMoveToRel()
{
    const FrPoint by = ReadPoint(_currentStateStr, "MoveToRel", kUnsetPoint);
    if (Given(by))
        StartScriptMove(*this, _currentStateStr, MultiType::ToInt(double(GetX()) + by.x),
                        MultiType::ToInt(double(GetY()) + by.y));
}

// ---- frame cycle ----

void CastMemberImage::TryCycle()
{
    if (!_hasImage || !_img)
        return;
    const int passes = ReadInt(_currentStateStr, "Cycle", kUnset);
    if (passes == kUnset)
        return;
    int stopFrame = ReadInt(_currentStateStr, "CycleStopFrame", 0);
    const int cue = ReadInt(_currentStateStr, "CycleCue", 0);
    const int ms = ReadInt(_currentStateStr, "CycleTime", 1000);
    const int direction = ReadInt(_currentStateStr, "CycleDirection", 1);
    if (passes < 1)
        AnimationScript::Fail(__FILE__, __LINE__, "loops >= 1", _animConfig->GetPath(), _currentStateStr,
                              "Cycle");
    if (ms <= 0)
        AnimationScript::Fail(__FILE__, __LINE__, "_cycleDuration > 0", _animConfig->GetPath(),
                              _currentStateStr, "CycleTime");
    const int frames = GetNumFrames();
    if (stopFrame > frames)
        stopFrame = frames;
    if (stopFrame < 0)
        stopFrame = 0;
    if (cue != 0)
        SetCycleCue();
    Cycle(ms, passes, direction == -1 ? kCycleBackward : kCycleForward, kCycleStopAtFrame, stopFrame);
}

// ---- alpha ----

void CastMemberImage::TrySetAlpha()
{
    const int alpha = ReadInt(_currentStateStr, "Alpha", kUnset);
    if (alpha != kUnset)
        SetAlpha(alpha);
}

void CastMemberImage::TryFadeTo()
{
    const int target = ReadInt(_currentStateStr, "FadeTo", kUnset);
    if (target == kUnset)
        return;
    const int cue = ReadInt(_currentStateStr, "FadeToCue", 0);
    const int ms = ReadInt(_currentStateStr, "FadeToTime", 1000);
    CueListener* listener = cue != 0 ? this : nullptr;
    if (GetAlpha() < target)
        FadeIn(target, Duration(ms), listener);
    else
        FadeOut(target, Duration(ms), listener);
}

// ---- scale ----

void CastMemberImage::TrySetScale()
{
    const double scale = ReadDouble(_currentStateStr, "Scale", kUnsetDouble);
    if (scale != kUnsetDouble) {
        SetScale(float(scale), float(scale));
        return;
    }
    const double scaleX = ReadDouble(_currentStateStr, "ScaleX", kUnsetDouble);
    const double scaleY = ReadDouble(_currentStateStr, "ScaleY", kUnsetDouble);
    if (scaleX == kUnsetDouble && scaleY == kUnsetDouble)
        return;
    SetScale(scaleX == kUnsetDouble ? GetScaleX() : float(scaleX),
             scaleY == kUnsetDouble ? GetScaleY() : float(scaleY));
}

void CastMemberImage::TryScaleTo()
{
    double targetX = ReadDouble(_currentStateStr, "ScaleTo", kUnsetDouble);
    double targetY = targetX;
    if (targetX == kUnsetDouble) {
        targetX = ReadDouble(_currentStateStr, "ScaleToX", kUnsetDouble);
        targetY = ReadDouble(_currentStateStr, "ScaleToY", kUnsetDouble);
        if (targetX == kUnsetDouble && targetY == kUnsetDouble)
            return;
        if (targetX == kUnsetDouble)
            targetX = GetScaleX();
        if (targetY == kUnsetDouble)
            targetY = GetScaleY();
    }
    const int cue = ReadInt(_currentStateStr, "ScaleToCue", 0);
    const int ms = ReadInt(_currentStateStr, "ScaleToTime", 1000);
    const int kind = ReadInt(_currentStateStr, "ScaleToTimeTransform", 0);
    const double multiplier = ReadDouble(_currentStateStr, "ScaleToTimeTransformMultiplier", 1.0);
    ScaleTo(float(targetX), ms, cue != 0 ? this : nullptr, static_cast<TimeTransform>(kind),
            float(multiplier), float(targetY));
}

// ---- rotation ----

void CastMemberImage::TrySetRotation()
{
    const double rotation = ReadDouble(_currentStateStr, "Rotation", kUnsetDouble);
    if (rotation != kUnsetDouble)
        SetRotation(float(rotation));
}

void CastMemberImage::TryRotate()
{
    const double step = ReadDouble(_currentStateStr, "Rotate", kUnsetDouble);
    if (step == kUnsetDouble)
        return;
    Rotate(float(step), ReadInt(_currentStateStr, "RotateTime", 1));
}

void CastMemberImage::TryRotateStop()
{
    if (ReadInt(_currentStateStr, "RotateStop", 0) == 0)
        return;
    StopRotating(ReadInt(_currentStateStr, "RotateStopUpright", 1) != 0);
}

void CastMemberImage::TryRotateTo()
{
    const int cue = ReadInt(_currentStateStr, "RotateToCue", 0);
    const int ms = ReadInt(_currentStateStr, "RotateToTime", 1000);
    const int kind = ReadInt(_currentStateStr, "RotateToTimeTransform", 0);
    const double multiplier = ReadDouble(_currentStateStr, "RotateToTimeTransformMultiplier", 1.0);
    CueListener* listener = cue != 0 ? this : nullptr;

    double angle = ReadDouble(_currentStateStr, "RotateTo", kUnsetDouble);
    if (angle == kUnsetDouble) {
        const double by = ReadDouble(_currentStateStr, "RotateToRel", kUnsetDouble);
        if (by == kUnsetDouble)
            return;
        // RotateTo takes angles in the opposite sense to the stored rotation,
        // so the current angle in its terms is the negated rotation.
        angle = -double(GetRotation()) + by;
    }
    RotateTo(float(angle), ms, listener, static_cast<TimeTransform>(kind), float(multiplier));
}

// ---- blinking ----

void CastMemberImage::TryBlinkStop()
{
    if (ReadInt(_currentStateStr, "BlinkStop", 0) != 0)
        StopBlinking();
}

void CastMemberImage::TryBlink()
{
    const int count = ReadInt(_currentStateStr, "Blink", kUnset);
    if (count < 1)
        return;
    const int onTime = ReadInt(_currentStateStr, "BlinkTimeOn", 1000);
    const int offTime = ReadInt(_currentStateStr, "BlinkTimeOff", 1000);
    if (ReadInt(_currentStateStr, "BlinkCue", 0) != 0)
        SetBlinkCue();
    SetBlinkRate(onTime, offTime);
    Blink(count);
}

// ---- flow ----

void CastMemberImage::TryPushState()
{
    const std::string list = ReadString(_currentStateStr, "PushState", AnimationScript::kUnsetList);
    if (list == AnimationScript::kUnsetList)
        return;
    std::vector<std::string> items;
    StringUtils::Tokenize(list, items, ",", false);
    for (const std::string& item : items)
        PushState(MultiType::ToInt(double(std::strtol(item.c_str(), nullptr, 10))));
}

void CastMemberImage::TryPopChangeState()
{
    const int delay = ReadInt(_currentStateStr, "PopChangeState", kUnset);
    if (delay == kUnset)
        return;
    if (_stateStack.empty())
        AnimationScript::Fail(__FILE__, __LINE__, "!_stateStack.empty()", _animConfig->GetPath(),
                              _currentStateStr, "PopChangeState");
    PopChangeState(delay);
}

void CastMemberImage::TryChangeNextState()
{
    const int delay = ReadInt(_currentStateStr, "ChangeNextState", kUnset);
    if (delay == kUnset)
        return;
    _loopCounter = 0;
    ChangeState(GetState() + 1, delay < 1 ? 1 : delay);
}

void CastMemberImage::TryChangeState()
{
    const FrPoint change = ReadPoint(_currentStateStr, "ChangeState", kUnsetPoint);
    if (!Given(change))
        return;
    _loopCounter = 0;
    ChangeState(change.x, change.y);
}

void CastMemberImage::TryLoopState()
{
    const FrPoint loop = ReadPoint(_currentStateStr, "LoopState", kUnsetPoint);
    if (!Given(loop))
        return;
    const int count = ReadInt(_currentStateStr, "LoopCounter", 1);
    _loopCounter = count < 1 ? 1 : count;
    _loopTime = ReadInt(_currentStateStr, "LoopTime", 100);
    ChangeState(loop.x, loop.y);
}

void CastMemberImage::TryCuePoint()
{
    const int value = ReadInt(_currentStateStr, "CuePoint", kUnset);
    if (value != kUnset)
        CuePoint(value);
}

void CastMemberImage::TryBroadcast()
{
    const std::string list = ReadString(_currentStateStr, "Broadcast", AnimationScript::kUnsetList);
    if (list == AnimationScript::kUnsetList || !_cast)
        return;
    std::vector<std::string> messages;
    StringUtils::Tokenize(list, messages, "|", false);
    for (const std::string& message : messages)
        BroadcastToSiblings(this, message.c_str());
}

void CastMemberImage::TryDone()
{
    if (ReadInt(_currentStateStr, "Done", kUnset) != kUnset)
        ChangeState(AnimationScript::kDoneState, 1);
}
