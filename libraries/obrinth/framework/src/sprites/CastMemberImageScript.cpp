// CastMemberImage, the animation-state script's half: the script-driven
// constructor, the state stack, the cue reactions, the value readers and
// the start operations. The setup reader (InitAnimation), the state entry
// (DoState) and the define assignments are in CastMemberImageScriptStates.cpp,
// the state commands (Try...) in CastMemberImageScriptCommands.cpp.

#include "sprites/CastMemberImage.h"

#include <cstdio>
#include <cstdlib>

#include "foundation/FatalAssert.h"
#include "scene/Cast.h"
#include "foundation/ConfigFile.h"

namespace {

// Stands for "no value": no state waiting in _pendingSoundCueState, and a setting the trace leaves
// out. A real state or setting cannot use this number.
const int kUnset = -999;

} // namespace

// A config name that is not empty wins: the sprite makes a ConfigFile of its own and ignores
// animConfig. Otherwise it uses the caller's, and having neither is fatal.
CastMemberImage::CastMemberImage(const std::string& animConfigName, ConfigFile* animConfig,
                                 CueListener* listener, RemoveListener* removeListener)
    : CastMember()
{
    Init();
    if (!animConfigName.empty()) {
        _ownedAnimConfig = new ConfigFile(animConfigName);
        // Scripts are shipped data: their defines change in memory only.
        _ownedAnimConfig->AllowFlushes(false);
        // Two pointers, because _animConfig may later point to another caller's config while
        // _ownedAnimConfig still marks the one made here.
        _animConfig = _ownedAnimConfig;
    } else {
        _animConfig = animConfig;
    }
    if (!_animConfig)
        FatalAssertFailed(__FILE__, __LINE__, "_animConfig", "");
    // The sprite listens to its own cues, which is how a finished action moves the script on
    // through Cue. The caller's listener is kept apart in _animListener and hears what CuePoint
    // passes on.
    SetCueListener(this);
    _animListener = listener;
    SetRemoveListener(removeListener);
    _removeOnDone = ReadInt("Init", "RemoveOnDone", 0) != 0;
    // Deleting happens through removal from the cast, so this setting turns on removal too, even
    // if RemoveOnDone reads 0.
    if (ReadInt("Init", "DeleteOnDone", 0) != 0) {
        _deleteOnDone = true;
        _removeOnDone = true;
        DeleteOnRemovedFromCast(true);
    }
}

// ---- state stack ----

void CastMemberImage::PushState(int state)
{
    _stateStack.push_back(state);
}

// The last state pushed comes out first. Popping more than was pushed is fatal, so a script must
// push before it returns.
int CastMemberImage::PopState()
{
    if (_stateStack.empty())
        FatalAssertFailed(__FILE__, __LINE__, "!_stateStack.empty()", "");
    const int state = _stateStack.back();
    _stateStack.pop_back();
    return state;
}

// A delay of -1 means none was given and calls ChangeState without one; other values, 0 included,
// are passed on.
void CastMemberImage::PopChangeState(int delay)
{
    const int state = PopState();
    if (delay == -1)
        ChangeState(state);
    else
        ChangeState(state, delay);
}

void CastMemberImage::ClearStateStack()
{
    _stateStack.clear();
}

// ---- cues ----

void CastMemberImage::Cue(CastMember* member, int code, int value)
{
    (void)member;
    (void)code;
    (void)value;
    // Whatever the code, the script goes to the next number: a cue in state 4 leads to state 5. A
    // state that waits for a cue therefore needs its successor directly after it.
    ChangeState(GetState() + 1);
}

void CastMemberImage::Cue(CastMember* member, int code, std::string value)
{
    (void)member;
    (void)value;
    // Unlike the overload with a number, this one reacts to the end of a sound alone.
    if (code != kCueSoundFinished)
        return;
    // A sound may have been given its own following state. That state is used instead of the next
    // number, the loop counter starts again from 0, and the mark is taken away so that it serves
    // once.
    if (_pendingSoundCueState != kUnset) {
        _loopCounter = 0;
        ChangeState(_pendingSoundCueState);
        _pendingSoundCueState = kUnset;
        return;
    }
    ChangeState(GetState() + 1);
}

// The script's way to tell the outside listener something; without a listener the value is
// dropped.
void CastMemberImage::CuePoint(int value)
{
    if (_animListener)
        _animListener->CuePoint(this, kCueScript, value);
}

// ---- starting ----

void CastMemberImage::StartAnimation(int initIndex, bool noStart)
{
    // Set again on each start, since another listener may have been put in place since the
    // constructor ran.
    SetCueListener(this);
    InitAnimation(initIndex);
    // Read only after InitAnimation, which does the setup. With noStart or a negative first state
    // the sprite is set up but enters no state.
    if (!noStart && _firstState >= 0)
        ChangeState(_firstState, _startDelay);
}

// Switches the sprite to another script and starts it from its setup. The config is only pointed
// to and not owned, so it must live as long as the sprite reads from it.
void CastMemberImage::StartNewAnimation(ConfigFile* animConfig, CueListener* listener, int initIndex)
{
    SetCueListener(this);
    if (!animConfig)
        FatalAssertFailed(__FILE__, __LINE__, "_animConfig", "");
    _animConfig = animConfig;
    _animListener = listener;
    StartAnimation(initIndex, false);
}

// Enters the new script at a given state without InitAnimation, so what an earlier setup left on
// the sprite stays. As in StartNewAnimation, the config remains the caller's.
void CastMemberImage::ContinueAnimation(ConfigFile* animConfig, CueListener* listener, int state, int delay)
{
    SetCueListener(this);
    if (!animConfig)
        FatalAssertFailed(__FILE__, __LINE__, "_animConfig", "");
    _animConfig = animConfig;
    _animListener = listener;
    PreInitAnimation();
    ChangeState(state, delay);
}

// Forgets a state still waiting for a sound, which would otherwise send the new script to a state
// number of the old one. A cast already set is kept; the default one only fills a gap.
void CastMemberImage::PreInitAnimation()
{
    _pendingSoundCueState = kUnset;
    if (!_cast)
        SetCast(GetDefaultCast());
}

void CastMemberImage::SetCurrentStateStr(int state)
{
    _currentStateStr = "State" + std::to_string(state);
}

// Text hooks: the text-image sprite gives them effect.
void CastMemberImage::Init(const std::string& text, Font* font, const Color& colour, int width, int spacing)
{
    (void)text;
    (void)font;
    (void)colour;
    (void)width;
    (void)spacing;
}

void CastMemberImage::Justify(int mode, bool rebuild)
{
    (void)mode;
    (void)rebuild;
}
// Paint adds this to the x position. An override that returns something other than 0 also turns
// off the partial repaint of scaled frames and the claim in OpaqueArea, as both test for 0.
int CastMemberImage::JustifyOffset()
{
    return 0;
}

// ---- value readers ----
// The section, or the fallback when the script itself has no such key
// there; an empty chosen section gives the default without any lookup.

namespace {

// Without a config the result is empty, which the readers take as "use the default", so they never
// touch a null _animConfig. The fallback is not checked for the key: if it lacks it too, the
// lookup's own default answers.
std::string ChooseSection(ConfigFile* config, const std::string& section, const std::string& fallback,
                          const std::string& key)
{
    if (!config)
        return std::string();
    return config->ValueExists(section, key) ? section : fallback;
}

} // namespace

std::string CastMemberImage::ReadString(const std::string& section, const std::string& fallback,
                                        const std::string& key, const std::string& def)
{
    const std::string chosen = ChooseSection(_animConfig, section, fallback, key);
    if (chosen.empty())
        return def;
    const std::string value = _animConfig->Value(chosen, key, def).Text();
    // Empty and one-character values are not traced.
    if (_trace && UsesDebugVar() && value.size() > 1)
        DebugVar2(0, "ANIMATION TRACE: Name:%s, Number:%7d, Section:%8s, Setting:%15s, Value:%s",
                  _animName.c_str(), GetNumber(), chosen.c_str(), key.c_str(), value.c_str());
    return value;
}

int CastMemberImage::ReadInt(const std::string& section, const std::string& fallback, const std::string& key,
                             int def)
{
    const std::string chosen = ChooseSection(_animConfig, section, fallback, key);
    if (chosen.empty())
        return def;
    // Numbers travel as double in both directions; ToInt brings the result back to int.
    const int value = MultiType::ToInt(_animConfig->Value(chosen, key, double(def)));
    if (_trace && UsesDebugVar() && value != kUnset)
        DebugVar2(0, "ANIMATION TRACE: Name:%s, Number:%7d, Section:%8s, Setting:%15s, Value:%d",
                  _animName.c_str(), GetNumber(), chosen.c_str(), key.c_str(), value);
    return value;
}

double CastMemberImage::ReadDouble(const std::string& section, const std::string& fallback,
                                   const std::string& key, double def)
{
    const std::string chosen = ChooseSection(_animConfig, section, fallback, key);
    if (chosen.empty())
        return def;
    const double value = double(_animConfig->Value(chosen, key, def));
    if (_trace && UsesDebugVar() && value != double(kUnset))
        DebugVar2(0, "ANIMATION TRACE: Name:%s, Number:%7d, Section:%8s, Setting:%15s, Value:%f",
                  _animName.c_str(), GetNumber(), chosen.c_str(), key.c_str(), value);
    return value;
}

FrPoint CastMemberImage::ReadPoint(const std::string& section, const std::string& fallback,
                                   const std::string& key, const FrPoint& def)
{
    const std::string chosen = ChooseSection(_animConfig, section, fallback, key);
    if (chosen.empty())
        return def;
    const FrPoint value = _animConfig->ValueAsPoint(chosen, key, def);
    // Left out of the trace only when both coordinates are unset; a point with -999 in just one is
    // still shown.
    if (_trace && UsesDebugVar() && !(value.x == kUnset && value.y == kUnset))
        DebugVar2(0, "ANIMATION TRACE: Name:%s, Number:%7d, Section:%8s, Setting:%15s, Value:%d, %d",
                  _animName.c_str(), GetNumber(), chosen.c_str(), key.c_str(), value.x, value.y);
    return value;
}

Color CastMemberImage::ReadColor(const std::string& section, const std::string& fallback,
                                 const std::string& key, const Color& def)
{
    const std::string chosen = ChooseSection(_animConfig, section, fallback, key);
    if (chosen.empty())
        return def;
    const Color value = _animConfig->ValueAsColor(chosen, key, def);
    // A colour has no unset mark, so defaults are traced as well.
    if (_trace && UsesDebugVar())
        DebugVar2(0, "ANIMATION TRACE: Name:%s, Number:%7d, Section:%8s, Setting:%15s, Value:%d, %d, %d",
                  _animName.c_str(), GetNumber(), chosen.c_str(), key.c_str(), value.GetR(), value.GetG(),
                  value.GetB());
    return value;
}

// The short forms pass an empty fallback: a key missing from the section gives the default at
// once, with no lookup and no trace line.
std::string CastMemberImage::ReadString(const std::string& section, const std::string& key,
                                        const std::string& def)
{
    return ReadString(section, std::string(), key, def);
}

int CastMemberImage::ReadInt(const std::string& section, const std::string& key, int def)
{
    return ReadInt(section, std::string(), key, def);
}

double CastMemberImage::ReadDouble(const std::string& section, const std::string& key, double def)
{
    return ReadDouble(section, std::string(), key, def);
}

FrPoint CastMemberImage::ReadPoint(const std::string& section, const std::string& key, const FrPoint& def)
{
    return ReadPoint(section, std::string(), key, def);
}

Color CastMemberImage::ReadColor(const std::string& section, const std::string& key, const Color& def)
{
    return ReadColor(section, std::string(), key, def);
}
