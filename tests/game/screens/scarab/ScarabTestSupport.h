#pragma once
// Shared by the scarab tests: SDL's dummy screen and a silent mixer, the
// build's resources folder as the working directory with its image registry
// and sounds, an owner double, and a fixture with a scene, a clock the test
// drives and a seeded generator.

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include <climits>
#include <functional>
#include <memory>
#include <string>

#include "app/Framework.h"
#include "foundation/ConfigFile.h"
#include "foundation/Debug.h"
#include "foundation/Rectangle.h"
#include "media/Audio.h"
#include "media/Canvas.h"
#include "media/Channel.h"
#include "media/ImageResources.h"
#include "media/Sound.h"
#include "scene/Cast.h"
#include "sprites/CastMember.h"
#include "screens/scarab/AI_Scarab.h"
#include "screens/scarab/AI_ScarabEJB.h"
#include "screens/scarab/AI_ScarabMS.h"
#include "screens/scarab/AI_ScarabZL.h"
#include "screens/scarab/ScarabOwner.h"
#include "framework/media/CanvasTestSupport.h"
#include "TestSupport.h"

namespace scarabtest {

class ScarabEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        testsupport::UseDummyDrivers();
        testsupport::UseSilentDiskAudio();
        _user.reset(new testsupport::TempUserFolder());
        _cwd.reset(new testsupport::ScopedChdir(testsupport::ResourcesDir()));
        ASSERT_NE(nullptr,
                  testsupport::OpenDummyScreen(
                      800, 600, SDL_INIT_VIDEO | SDL_INIT_AUDIO | SDL_INIT_TIMER | SDL_INIT_NOPARACHUTE));
        ASSERT_EQ(0, TTF_Init()) << TTF_GetError();
        ASSERT_TRUE(Audio::Open(1536, 22050, AUDIO_S16LSB, 2)) << Mix_GetError();
        Channel::Allocate(16);
        _registry.reset(new ImageResources("cfg/images.cfg", "images", true));
        // The shipped sound table registers its sounds while it is open.
        _sounds.reset(new ConfigFile("cfg/sounds.cfg"));
        _sounds->AllowFlushes(false);
    }
    void TearDown() override
    {
        Channel::StopAll();
        _sounds.reset();
        _registry.reset();
        Channel::Allocate(0);
        Audio::Close();
        Sound::DeleteGlobals();
        Channel::DeleteGlobals();
        TTF_Quit();
        SDL_Quit();
        Debug::CloseDebugFile();
        _cwd.reset();
        _user.reset();
    }

private:
    std::unique_ptr<testsupport::TempUserFolder> _user; // owned
    std::unique_ptr<testsupport::ScopedChdir> _cwd;     // owned
    std::unique_ptr<ImageResources> _registry;          // owned
    std::unique_ptr<ConfigFile> _sounds;                // owned
};

inline ::testing::Environment* const kScarabEnvironment =
    ::testing::AddGlobalTestEnvironment(new ScarabEnvironment());

// The owner screen: only its scene is asked for.
class FakeOwner : public ScarabOwner {
public:
    explicit FakeOwner(Cast* scene) : _scene(scene) {}
    Cast* GetScreenCast() override { return _scene; }

private:
    Cast* _scene; // not owned
};

inline bool ChannelPlays(int channel)
{
    return channel >= 0 && Mix_Playing(channel) != 0;
}

// A scene, an owner and a driven clock; the test makes one scarab.
class ScarabTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Rectangle::SetScreenWH(800, 600);
        _now = 100000;
        Framework::SetSeed(11);
        Sound::DeleteAllSoundRecords();
    }
    void TearDown() override
    {
        Drop();
        Channel::StopAll();
    }

    // Makes the scarab of that kind at (x, y), shown and parked as its
    // owner leaves it after creation; the clock reads now.
    AI_Scarab* Make(ScarabKind kind, int x = 850, int y = 650,
                    const std::string& sheet = AI_Scarab::kWalkingSheet)
    {
        Drop();
        switch (kind) {
        case ScarabKind::Match3:
            _scarab = new AI_ScarabZL(&_owner, 2, sheet, x, y);
            break;
        case ScarabKind::JewelBoard:
            _scarab = new AI_ScarabEJB(&_owner, 2, sheet, x, y);
            break;
        case ScarabKind::Map:
            _scarab = new AI_ScarabMS(&_owner, 2, sheet, x, y);
            break;
        default:
            _scarab = new AI_Scarab(&_owner, 2, sheet, x, y);
            break;
        }
        _scarab->Show();
        Frame(0);
        _scarab->stepTime = _now;
        return _scarab;
    }
    // Deletes the scarab through the scene, as its screen does.
    void Drop()
    {
        if (!_scarab)
            return;
        _scarab->DeleteOnRemovedFromCast(true);
        _scarab->SetCast(nullptr);
        _scene.EndAnimationCycle();
        _scarab = nullptr;
    }

    // One frame ms after the last.
    void Frame(unsigned ms)
    {
        _now += ms;
        _scene.Animate(_now, false, 0);
        _scene.EndAnimationCycle();
    }
    void Run(unsigned ms, unsigned step = 10)
    {
        for (unsigned t = 0; t < ms; t += step)
            Frame(step);
    }
    // Frames of 'step' ms until the condition holds; false after 'limit' ms.
    bool RunUntil(const std::function<bool()>& condition, unsigned limit = 60000, unsigned step = 1)
    {
        for (unsigned t = 0; t <= limit; t += step) {
            if (condition())
                return true;
            Frame(step);
        }
        return condition();
    }
    // Frames while the beetle stays in 'state', for at most 'limit' ms: one
    // a millisecond, or, given 'due', one at each time it names. The frames
    // taken.
    int FramesWhile(int state, unsigned limit, const std::function<unsigned()>& due = nullptr)
    {
        const unsigned start = _now;
        int frames = 0;
        while (_scarab->scarabState == state && _now - start < limit) {
            unsigned step = 1;
            if (due) {
                const unsigned when = due();
                step = when > _now ? when - _now : 1;
            }
            Frame(step);
            ++frames;
        }
        return frames;
    }
    // One state-machine step now: the frame that reaches the step time.
    void Step()
    {
        const unsigned due = _scarab->stepTime + AI_Scarab::kStepMs;
        Frame(due > _now ? due - _now : 0);
    }

    int X() { return _scarab->GetX(); }
    int Y() { return _scarab->GetY(); }
    std::string Sheet() { return _scarab->GetImageResourceKey(); }

    // The seed whose first decision from idle at (x, y) is a walk to a
    // target that satisfies the condition, with a turn that ends in a walk
    // rather than a lift-off by chance. The scarab is left idle at (x, y)
    // with the generator seeded so, and its target is returned.
    std::pair<int, int> SeedWalk(int x, int y, const std::function<bool(int, int)>& fits)
    {
        for (unsigned seed = 1; seed < 5000; ++seed) {
            Make(ScarabKind::Journal, x, y);
            Framework::SetSeed(seed);
            _scarab->scarabState = SCARAB_IDLE;
            Step();
            if (_scarab->scarabState != SCARAB_TURN || !fits(_scarab->targetX, _scarab->targetY))
                continue;
            // The draw the end of the turn makes next.
            if (Framework::RandInt(0, 10) == 0)
                continue;
            const std::pair<int, int> target(_scarab->targetX, _scarab->targetY);
            Make(ScarabKind::Journal, x, y);
            Framework::SetSeed(seed);
            _scarab->scarabState = SCARAB_IDLE;
            return target;
        }
        ADD_FAILURE() << "no seed gives such a walk";
        return {0, 0};
    }

    // Paints the scene over a book's pages and writes it to the test output.
    void Save(const std::string& name)
    {
        Canvas target(800, 600);
        // An open book: two cream pages either side of a dark spine.
        target.FillRect(Rectangle(0, 0, 800, 600), Color(236, 222, 190));
        target.FillRect(Rectangle(396, 0, 8, 600), Color(92, 64, 40));
        target.GetDirtyRects().push_back(Rectangle(0, 0, 800, 600));
        _scene.Paint(&target, true, INT_MIN, INT_MAX);
        target.GetDirtyRects().clear();
        canvastest::SavePng(target.GetSurface(), testsupport::OutputDir() + "/scarab_" + name);
    }

    Cast _scene{nullptr, nullptr};
    FakeOwner _owner{&_scene};
    AI_Scarab* _scarab = nullptr; // owned through the scene
    unsigned _now = 0;
};

} // namespace scarabtest
