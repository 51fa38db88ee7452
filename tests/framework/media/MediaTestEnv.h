#pragma once
// Shared set-up of the font, text and sound tests: a temporary user folder
// for the debug log, SDL started headless (dummy video; the disk audio driver
// writing to /dev/null without delay, so that sounds are mixed as fast as the
// CPU allows and end within milliseconds), the TrueType library, and the
// audio device at the framework's parameters with 16 mixer channels. Tests
// run with the resources folder of the build as working directory, as the
// game does, so sounds and fonts are named as in the configuration files.

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "media/Audio.h"
#include "media/Channel.h"
#include "media/CueListener.h"
#include "foundation/Debug.h"
#include "media/Sound.h"
#include "HeadlessEnvironment.h"
#include "TestSupport.h"

namespace mediatest {

class MediaEnvironment : public testsupport::HeadlessEnvironment {
public:
    MediaEnvironment() : HeadlessEnvironment(Options()) {}
    void SetUp() override
    {
        HeadlessEnvironment::SetUp();
        ASSERT_TRUE(Audio::Open(1536, 22050, AUDIO_S16LSB, 2)) << Mix_GetError();
        Channel::Allocate(16);
    }
    void TearDown() override
    {
        Channel::StopAll();
        Channel::DetachCueListener(nullptr);
        Channel::Allocate(0);
        Audio::Close();
        Sound::DeleteGlobals();
        Channel::DeleteGlobals();
        HeadlessEnvironment::TearDown();
    }

private:
    static testsupport::HeadlessOptions Options()
    {
        testsupport::HeadlessOptions o;
        o.video = true;
        o.audio = testsupport::HeadlessOptions::AudioDriver::SilentDisk;
        o.resourcesFolder = true;
        o.fonts = true;
        return o;
    }
};

inline ::testing::Environment* const kMediaEnvironment =
    ::testing::AddGlobalTestEnvironment(new MediaEnvironment());

// Polls the condition every millisecond for up to ms milliseconds.
inline bool WaitFor(const std::function<bool()>& condition, int ms = 3000)
{
    Uint32 start = SDL_GetTicks();
    while (!condition()) {
        if (SDL_GetTicks() - start > static_cast<Uint32>(ms))
            return false;
        SDL_Delay(1);
    }
    return true;
}

// Everything that reached a listener, in order, with the thread it came on.
class RecordingListener : public CueListener {
public:
    using CueListener::Cue;
    ~RecordingListener() override { Channel::DetachCueListener(this); }

    void Cue(CastMember* member, int code, std::string text) override
    {
        events.push_back("cue " + std::to_string(code) + " " + text + (member ? " member" : ""));
        threads.push_back(SDL_ThreadID());
        if (onCue)
            onCue();
    }
    void ChangeStateSound(int state, int param) override
    {
        events.push_back("state " + std::to_string(state) + " " + std::to_string(param));
        threads.push_back(SDL_ThreadID());
    }

    std::vector<std::string> events;
    std::vector<Uint32> threads;
    std::function<void()> onCue;
};

// Whole-file helper for the debug log.
inline std::string ReadLog()
{
    std::string path = Debug::GetLogPath();
    return path.empty() ? std::string() : testsupport::ReadFile(path);
}

} // namespace mediatest
