#pragma once
// Shared pieces of the animation-script tests: a primary animation manager
// on a dummy screen with the game clock under the test's control, the image
// registry of the build's resources, the audio device on the disk driver
// (writing to /dev/null without delay, so sounds end within milliseconds of
// real time), script files written into a temporary folder, and a listener
// that records the script's cues with the game time they arrived at.

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "scene/AnimationManager.h"
#include "media/Audio.h"
#include "media/Canvas.h"
#include "scene/Cast.h"
#include "sprites/CastMemberImage.h"
#include "media/Channel.h"
#include "foundation/ConfigFile.h"
#include "media/CueListener.h"
#include "scene/GameTime.h"
#include "media/ImageResources.h"
#include "media/Music.h"
#include "foundation/Rectangle.h"
#include "sprites/RemoveListener.h"
#include "media/Sound.h"
#include "FakeClock.h"
#include "SceneFixture.h"
#include "TestSupport.h"

namespace scripttest {

using testsupport::GameTicks;

// One cue the script's listener received: Cue (kind 'c') or CuePoint ('p').
struct Heard {
    char kind;
    int code;
    int value;
    Uint32 time;
    CastMember* member;
};

class ScriptListener : public CueListener {
public:
    using CueListener::Cue;
    void Cue(CastMember* member, int code, int value) override
    {
        heard.push_back({'c', code, value, GameTicks(), member});
    }
    void CuePoint(CastMember* member, int code, int value) override
    {
        heard.push_back({'p', code, value, GameTicks(), member});
    }
    // The values of the cue points, in order.
    std::vector<int> Points() const
    {
        std::vector<int> values;
        for (const Heard& h : heard)
            if (h.kind == 'p')
                values.push_back(h.value);
        return values;
    }
    // The game time of the first cue point with that value, or 0.
    Uint32 PointTime(int value) const
    {
        for (const Heard& h : heard)
            if (h.kind == 'p' && h.value == value)
                return h.time;
        return 0;
    }
    // The end cues (code 13 through Cue).
    int Ends() const
    {
        int n = 0;
        for (const Heard& h : heard)
            n += (h.kind == 'c' && h.code == kCueScript) ? 1 : 0;
        return n;
    }
    std::vector<Heard> heard;
};

class RecordingRemoveListener : public RemoveListener {
public:
    void Remove(CastMember* member, bool deleted) override { removals.push_back({member, deleted}); }
    std::vector<std::pair<CastMember*, bool>> removals;
};

// A scripted sprite that records the messages broadcast to it and the states
// it enters; a message "goto:<n>" sends it to state n, as game sprites react
// to their siblings.
class ListeningSprite : public CastMemberImage {
public:
    using CastMemberImage::CastMemberImage;
    using CastMemberImage::OnBroadcast;
    void OnBroadcast(CastMember* sender, const std::string& message, va_list args) override
    {
        (void)args;
        messages.push_back(message);
        senders.push_back(sender);
        if (message.compare(0, 5, "goto:") == 0)
            ChangeState(std::atoi(message.c_str() + 5));
    }
    void DoState(int state) override
    {
        entered.push_back(state);
        enteredAt.push_back(GameTicks());
        CastMemberImage::DoState(state);
    }
    void OnLooped() override { ++looped; }
    std::vector<std::string> messages;
    std::vector<CastMember*> senders;
    std::vector<int> entered;
    std::vector<Uint32> enteredAt;
    int looped = 0;
};

// Sprites leave their scene before they are deleted, as owners must.
struct LeaveAndDelete {
    void operator()(CastMember* sprite) const
    {
        if (sprite->GetCast())
            sprite->SetCast(nullptr);
        delete sprite;
    }
};
template <class T> using SpritePtr = std::unique_ptr<T, LeaveAndDelete>;

// The scene fixture with sound, the build's resources, the global
// configuration and the image registry, and one frame already run; presses
// read SDL's clock.
class AnimationScriptTest : public testsupport::SceneFixture {
protected:
    explicit AnimationScriptTest(int w = 320, int h = 240) : SceneFixture(Options(w, h)) {}

    static testsupport::SceneOptions Options(int w, int h)
    {
        testsupport::SceneOptions o;
        o.w = w;
        o.h = h;
        o.fakeInputClock = false;
        o.sound = true;
        o.resources = true;
        o.firstFrame = true;
        return o;
    }

    // A script file in the test's folder; returns its path.
    std::string WriteScript(const std::string& name, const std::string& text)
    {
        const std::string path = _dir.File(name);
        testsupport::WriteFile(path, text);
        return path;
    }

    // A sprite running the script text, started with the index.
    SpritePtr<CastMemberImage> Start(const std::string& text, CueListener* listener = nullptr, int index = 0)
    {
        SpritePtr<CastMemberImage> sprite(new CastMemberImage(
            WriteScript("s" + std::to_string(++_scripts) + ".cfg", text), nullptr, listener, nullptr));
        sprite->StartAnimation(index, false);
        return sprite;
    }

    SpritePtr<ListeningSprite> StartListening(const std::string& text, CueListener* listener = nullptr)
    {
        SpritePtr<ListeningSprite> sprite(new ListeningSprite(
            WriteScript("s" + std::to_string(++_scripts) + ".cfg", text), nullptr, listener, nullptr));
        sprite->StartAnimation(0, false);
        return sprite;
    }

    // Frames every millisecond (or every step ms) up to and including the
    // time. Longer steps only where nothing is due at an exact tick.
    void RunTo(Uint32 time, Uint32 step = 1)
    {
        while (GameTicks() < time)
            Frame(std::min(time, GameTicks() + step));
    }

    void RunFor(Uint32 ms, Uint32 step = 1) { RunTo(GameTicks() + ms, step); }

    // Frames every millisecond until the condition holds; sounds end in real
    // time, so each frame also waits a real millisecond. False after 3 s.
    bool RunUntil(const std::function<bool()>& condition, Uint32 realMs = 3000)
    {
        const Uint32 start = SDL_GetTicks();
        while (!condition()) {
            if (SDL_GetTicks() - start > realMs)
                return false;
            SDL_Delay(1);
            Frame(GameTicks() + 1);
        }
        return true;
    }

    // Waits until the mixer has played every sound out (at most realMs of
    // real time): the sounds started so far then end within the frame that
    // started them, as seen from game time. False when one still plays.
    static bool WaitForQuietMixer(Uint32 realMs = 3000)
    {
        const Uint32 start = SDL_GetTicks();
        while (Mix_Playing(-1) > 0) {
            if (SDL_GetTicks() - start > realMs)
                return false;
            SDL_Delay(1);
        }
        return true;
    }

    Uint32 Now() const { return GameTicks(); }

    testsupport::TempDir _dir;
    int _scripts = 0;
};

} // namespace scripttest
