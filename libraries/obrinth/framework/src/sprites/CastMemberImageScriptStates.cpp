// CastMemberImage, the animation-state script's engine: reading the setup
// ([Init], or [Init<n>] falling back to [Init] key by key), entering a state
// (the end at 999, then the commands in their fixed order) and the define
// assignments. The commands themselves are in CastMemberImageScriptCommands.cpp;
// the script's constructor, stack, cues, readers and start operations in
// CastMemberImageScript.cpp.
//
// A script is shipped data: define assignments change the configuration in
// memory only (the sprite opens its scripts with flushes off).

#include "sprites/CastMemberImage.h"

#include <cctype>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "sprites/AnimationScript.h"
#include "media/Canvas.h"
#include "foundation/ConfigFile.h"
#include "media/Font.h"
#include "media/ImageResource.h"

using AnimationScript::kUnset;

namespace {

// Every key a state section may hold: the commands DoState tries and the
// keys they read beside their own.
const char* const kStateKeys[] = {"Alpha",
                                  "Blink",
                                  "BlinkCue",
                                  "BlinkStop",
                                  "BlinkTimeOff",
                                  "BlinkTimeOn",
                                  "Break",
                                  "Broadcast",
                                  "ChangeNextState",
                                  "ChangeState",
                                  "CuePoint",
                                  "Cycle",
                                  "CycleCue",
                                  "CycleDirection",
                                  "CycleStopFrame",
                                  "CycleTime",
                                  "Done",
                                  "FadeTo",
                                  "FadeToCue",
                                  "FadeToTime",
                                  "FontCol",
                                  "Frame",
                                  "FrameSequence",
                                  "Hide",
                                  "Image",
                                  "LoopCounter",
                                  "LoopState",
                                  "LoopTime",
                                  "Move",
                                  "MoveRel",
                                  "MoveTo",
                                  "MoveToCue",
                                  "MoveToRel",
                                  "MoveToTime",
                                  "MoveToTimeTransform",
                                  "MoveToTimeTransformMultiplier",
                                  "MusicFadeOut",
                                  "MusicFadeTime",
                                  "MusicStop",
                                  "NextSequenceFrame",
                                  "PopChangeState",
                                  "Priority",
                                  "PushState",
                                  "Rotate",
                                  "RotateStop",
                                  "RotateStopUpright",
                                  "RotateTime",
                                  "RotateTo",
                                  "RotateToCue",
                                  "RotateToRel",
                                  "RotateToTime",
                                  "RotateToTimeTransform",
                                  "RotateToTimeTransformMultiplier",
                                  "Rotation",
                                  "Row",
                                  "Scale",
                                  "ScaleTo",
                                  "ScaleToCue",
                                  "ScaleToTime",
                                  "ScaleToTimeTransform",
                                  "ScaleToTimeTransformMultiplier",
                                  "ScaleToX",
                                  "ScaleToY",
                                  "ScaleX",
                                  "ScaleY",
                                  "Show",
                                  "SoundCue",
                                  "SoundCueState",
                                  "SoundInit",
                                  "SoundLoops",
                                  "SoundPlay",
                                  "SoundPlayOneOf",
                                  "Spacing",
                                  "Text",
                                  "Trace"};

bool IsStateSection(const std::string& section)
{
    if (section.size() <= 5 || section.compare(0, 5, "State") != 0)
        return false;
    for (size_t i = 5; i < section.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(section[i])))
            return false;
    return true;
}

// A key of a state that no command reads (a misspelt command, say) does
// nothing; each script's states are looked through once, the first time one
// is entered, and every such key is named in the log.
void CheckStateKeys(const ConfigFile& script)
{
    static std::mutex mutex;
    static std::set<std::string> checked;
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (!checked.insert(script.GetPath()).second)
            return;
    }
    static const std::set<std::string> known(std::begin(kStateKeys), std::end(kStateKeys));
    const std::vector<std::string> names = script.GetKeysInSection("Defines");
    const std::set<std::string> defines(names.begin(), names.end());
    for (const auto& entry : script.Entries()) {
        const size_t slash = entry.first.find('/');
        if (slash == std::string::npos || !IsStateSection(entry.first.substr(0, slash)))
            continue;
        const std::string key = entry.first.substr(slash + 1);
        if (known.count(key) == 0 && defines.count(key) == 0)
            Debug::LogAs("AnimationScript", -1,
                         "animation script %s, [%s] %s: no command of a state; it does nothing",
                         script.GetPath().c_str(), entry.first.substr(0, slash).c_str(), key.c_str());
    }
}

} // namespace

// ---- setup ----

void CastMemberImage::InitAnimation(int initIndex)
{
    // Index 0 and below read [Init] alone; a higher index reads [Init<n>]
    // and takes every key it lacks from [Init].
    const std::string section = initIndex > 0 ? "Init" + std::to_string(initIndex) : std::string("Init");
    const std::string fallback = initIndex > 0 ? std::string("Init") : std::string();

    _animName = "None";
    PreInitAnimation();

    if (ReadInt(section, fallback, "Break", 0) != 0)
        AnimationScript::Fail(__FILE__, __LINE__, "false", _animConfig->GetPath(), section, "Break");
    _breakAllStates = ReadInt(section, fallback, "BreakAllStates", 0) != 0;
    _trace = ReadInt(section, fallback, "Trace", 0) != 0;

    // The defines of [Init] are assigned whatever the index, before any other
    // value of the setup is read, so that the setup already sees them.
    SetDefinedVariables("Init");

    _animName = ReadString(section, fallback, "Name", "CastMember Animation");
    SetName(_animName);
    SetNumber(ReadInt(section, fallback, "Number", 0));
    _firstState = ReadInt(section, fallback, "FirstState", 0);
    Show(ReadInt(section, fallback, "Show", 1) != 0);

    _imageFromFile = false;
    _animImageName = ReadString(section, fallback, "Image", "");
    if (_animImageName.empty()) {
        _animImageName = ReadString(section, fallback, "ImageFile", "");
        _imageFromFile = !_animImageName.empty();
    }
    _startDelay = ReadInt(section, fallback, "StartDelay", 1);

    _hasImage = !_animImageName.empty();
    _registeredFont = _animConfig->RegisteredFont(section);
    if (!_registeredFont && !fallback.empty())
        _registeredFont = _animConfig->RegisteredFont(fallback);

    if (!_hasImage)
        _animText = ReadString(section, fallback, "Text", "");
    if (!_hasImage && _animText.empty())
        AnimationScript::Fail(__FILE__, __LINE__, "(_animImageName.size() > 0) || (_animText.size() > 0)",
                              _animConfig->GetPath(), section, "Image");

    int frame = 0;
    int row = 0;
    int fileColumns = 1;
    int fileRows = 1;
    bool filePerPixel = false;
    bool fileTransparency = true;
    if (_hasImage) {
        frame = ReadInt(section, fallback, "Frame", 0);
        row = ReadInt(section, fallback, "Row", 0);
        if (_imageFromFile) {
            fileColumns = ReadInt(section, fallback, "ImageFrames", 1);
            fileRows = ReadInt(section, fallback, "ImageRows", 1);
            filePerPixel = ReadInt(section, fallback, "ImagePerPixel", 0) == 1;
            fileTransparency = ReadInt(section, fallback, "ImageTransparency", 1) == 1;
        }
    } else {
        const int textWidth = ReadInt(section, fallback, "TextWidth", 0);
        Font* oldFont = _animFont;
        _animFont = nullptr;
        if (!_registeredFont) {
            _animFont = _animConfig->NewFont(section, "Font", "FontSize", "FontStyle");
            if (!_animFont && !fallback.empty())
                _animFont = _animConfig->NewFont(fallback, "Font", "FontSize", "FontStyle");
        }
        const Color fontColour = ReadColor(section, fallback, "FontCol", Color(224, 206, 130, 255));
        const Color shadowColour = ReadColor(section, fallback, "ShadowCol", Color(0, 0, 0));
        const FrPoint shadowDist = ReadPoint(section, fallback, "ShadowDist", FrPoint(0, 0));
        const int shadowAlpha = ReadInt(section, fallback, "ShadowAlpha", 255);
        const int justify = ReadInt(section, fallback, "Justify", 1);
        const int spacing = ReadInt(section, fallback, "Spacing", 0);
        Init(_animText, _registeredFont ? _registeredFont : _animFont, fontColour, textWidth, spacing);
        // The text kind has let go of the previous font by now.
        delete oldFont;
        if (shadowDist.x != 0 || shadowDist.y != 0)
            SetDropShadow(shadowDist.x, shadowDist.y, shadowColour, shadowAlpha);
        Justify(justify, true);
    }

    const FrPoint move = ReadPoint(section, fallback, "Move", FrPoint(kUnset, kUnset));
    const FrPoint moveRel = ReadPoint(section, fallback, "MoveRel", FrPoint(kUnset, kUnset));
    const int alpha = ReadInt(section, fallback, "Alpha", 255);
    double scaleX = ReadDouble(section, fallback, "ScaleX", 1.0);
    double scaleY = ReadDouble(section, fallback, "ScaleY", 1.0);
    const double scale = ReadDouble(section, fallback, "Scale", AnimationScript::kUnsetDouble);
    if (scale != AnimationScript::kUnsetDouble)
        scaleX = scaleY = scale;
    const double rotation = ReadDouble(section, fallback, "Rotation", 0.0);
    const int priority = ReadInt(section, fallback, "Priority", 1);
    UseSmoothing(ReadInt(section, fallback, "UseSmoothing", 1) != 0);

    _currentStateStr = "State0";
    _loopCounter = 0;
    ResetScript();

    if (_hasImage) {
        if (_imageFromFile) {
            ImageResource* sheet = new ImageResource(_animImageName, fileColumns, fileRows,
                                                     filePerPixel ? Canvas::Format32Alpha() : nullptr,
                                                     filePerPixel ? false : fileTransparency, false);
            _imageFromFileResource = sheet;
            // The Image that shows the sheet owns it, so the sheet goes with
            // that Image, whether a later image replaces it or the sprite dies.
            const bool useAsIs = _useAsIs;
            _useAsIs = true;
            SetImageResource(sheet, 0, 0, false);
            _useAsIs = useAsIs;
        } else {
            SetImageResource(_animImageName);
        }
    }

    SetAlpha(alpha);
    // An unset MoveRel coordinate adds nothing; an unset Move coordinate
    // stays -999, off the screen, until the caller or a state places it.
    // Script points may be any int: their sum is taken in double.
    Move(MultiType::ToInt(double(move.x) + (moveRel.x == kUnset ? 0 : moveRel.x)),
         MultiType::ToInt(double(move.y) + (moveRel.y == kUnset ? 0 : moveRel.y)), true);
    SetPriority(priority, true);
    SetPrevPri(priority);
    if (scaleX != 1.0 || scaleY != 1.0)
        SetScale(float(scaleX), float(scaleY));
    SetRotation(float(rotation));
    StopRotating(false);

    SetPauseable(ReadInt(section, fallback, "Pauseable", 1) != 0);

    if (_hasImage && _img && (frame != 0 || row != 0))
        SetFrame(frame, row);
}

// ---- entering a state ----

void CastMemberImage::DoState(int state)
{
    if (!_animConfig || state > AnimationScript::kDoneState)
        return;

    if (state == AnimationScript::kDoneState) {
        const int number = GetNumber();
        // The scene finishes the removal at the end of its animation cycle
        // (and deletes the sprite then when so set), so the listener below
        // still talks to a live sprite.
        if (_removeOnDone || _deleteOnRemoval)
            SetCast(nullptr);
        if (_animListener)
            _animListener->Cue(this, kCueScript, number);
        return;
    }

    CheckStateKeys(*_animConfig);
    SetCurrentStateStr(state);
    TryTrace();
    if (_breakAllStates)
        AnimationScript::Fail(__FILE__, __LINE__, "false", _animConfig->GetPath(), _currentStateStr,
                              "BreakAllStates");
    TryBreak();
    SetDefinedVariables(_currentStateStr);
    TryHide();
    TryShow();

    // A running loop: each entry counts down, and the looped state comes
    // back after the loop time until the count is spent, then its successor.
    // Any state request of the commands below overrides this one.
    if (_loopCounter > 0) {
        --_loopCounter;
        ChangeState(_loopCounter > 0 ? state : state + 1, _loopTime);
    }

    TryMusicStop();
    TryMusicFadeOut();
    TrySoundInit();
    TrySoundPlay();
    TrySoundPlayOneOf();
    TryFrameSequence();
    TryNextSequenceFrame();
    TrySetImage();
    TrySetFrame();
    TrySetText();
    TrySetSpacing();
    TrySetPriority();
    TryMove();
    TryMoveRel();
    TryMoveTo();
    TryMoveToRel();
    TryCycle();
    TrySetAlpha();
    TryFadeTo();
    TrySetScale();
    TryScaleTo();
    TrySetRotation();
    TryRotate();
    TryRotateStop();
    TryRotateTo();
    TryBlinkStop();
    TryBlink();
    TryPushState();
    TryPopChangeState();
    TryChangeNextState();
    TryChangeState();
    TryLoopState();
    TryCuePoint();
    TryBroadcast();
    TryDone();
}

// ---- defines ----

void CastMemberImage::SetDefinedVariables(const std::string& section)
{
    if (!_animConfig || section.empty())
        return;
    // Only names the script itself defines can be assigned; the value is
    // resolved now (its own defines and random ranges included), so later
    // readers see one fixed value.
    const std::vector<std::string> names = _animConfig->GetKeysInSection("Defines");
    for (const std::string& name : names) {
        if (!_animConfig->ValueExists(section, name))
            continue;
        const std::string value = _animConfig->Value(section, name, "NoDefault").Text();
        _animConfig->Write("Defines", name, value);
    }
}
