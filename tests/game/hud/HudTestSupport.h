#pragma once
// Shared by the heads-up display tests: SDL's dummy screen, the build's
// resources folder as the working directory with the [leftpanel] image group
// loaded, a host double that records what the widgets ask of the controller,
// and a fixture with a scene, the counter pools, the controller's counters
// and a clock the test drives frame by frame.

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "FakeClock.h"
#include "foundation/Debug.h"
#include "foundation/Rectangle.h"
#include "framework/media/CanvasTestSupport.h"
#include "framework/scene/SceneTestSupport.h"
#include "hud/HudHost.h"
#include "media/Canvas.h"
#include "media/Font.h"
#include "media/ImageResources.h"
#include "scene/Cast.h"
#include "sprites/CastMember.h"
#include "state/CGameDonations.h"
#include "state/CGameTime.h"
#include "state/GameStateHost.h"
#include "TestSupport.h"

namespace hudtest {

class HudEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        testsupport::UseDummyDrivers();
        _user.reset(new testsupport::TempUserFolder());
        _cwd.reset(new testsupport::ScopedChdir(testsupport::ResourcesDir()));
        ASSERT_NE(nullptr, testsupport::OpenDummyScreen(
                               800, 600, SDL_INIT_VIDEO | SDL_INIT_TIMER | SDL_INIT_NOPARACHUTE));
        ASSERT_EQ(0, TTF_Init()) << TTF_GetError();
        _registry.reset(new ImageResources("cfg/images.cfg", "images", true));
        ImageResources::Load("leftpanel");
    }
    void TearDown() override
    {
        _registry.reset();
        TTF_Quit();
        SDL_Quit();
        Debug::CloseDebugFile();
        _cwd.reset();
        _user.reset();
    }

private:
    std::unique_ptr<testsupport::TempUserFolder> _user;
    std::unique_ptr<testsupport::ScopedChdir> _cwd;
    std::unique_ptr<ImageResources> _registry;
};

inline ::testing::Environment* const kHudEnvironment =
    ::testing::AddGlobalTestEnvironment(new HudEnvironment());

// Records what the widgets ask of the controller, with the clock reading.
class FakeHost : public HudHost {
public:
    explicit FakeHost(Cast* scene) : _scene(scene) {}

    Cast* GetHudCast() override { return _scene; }
    int GetCurrentScreenId() override { return screen; }
    bool NoToolTipsUp() override { return !toolTipUp; }
    void ClockTimeUp(CastMember* clock) override { timeUps.push_back(clock); }
    void PlaySound(const std::string& name, int loops) override { sounds.emplace_back(name, loops); }
    void InitTarsiScreens() override { ++screensInitialised; }
    CGameTime* GetTimePool() override { return timePool; }
    Font* GetStatsFont() override { return font; }
    void AddSearchPendingScore(int points) override { calls.push_back("pending " + std::to_string(points)); }
    void SearchPickedUpZovor() override { calls.push_back("zovor"); }
    void SearchPickedUpCoin() override { calls.push_back("coin"); }

    int Count(const std::string& sound) const
    {
        return static_cast<int>(
            std::count_if(sounds.begin(), sounds.end(),
                          [&](const std::pair<std::string, int>& s) { return s.first == sound; }));
    }

    int screen = GameStateHost::kSearchScreen;
    bool toolTipUp = false;
    CGameTime* timePool = nullptr; // not owned
    Font* font = nullptr;          // not owned
    std::vector<CastMember*> timeUps;
    std::vector<std::pair<std::string, int>> sounds;
    std::vector<std::string> calls;
    int screensInitialised = 0;

private:
    Cast* _scene; // not owned
};

inline Uint32& Ticks()
{
    return testsupport::GameTicks();
}

// A scene with a host that reads the driven clock, the pools and counters.
class HudTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Rectangle::SetScreenWH(800, 600);
        _clock.reset(new testsupport::ScopedFakeClock(100000));
        _castHost.frameTime = Ticks();
        _scene.SetHost(&_castHost);
        _host.timePool = &_time;
    }
    void TearDown() override
    {
        _scene.EndAnimationCycle();
        _clock.reset();
    }

    // One frame at the present time plus ms, as the controller's manager runs it.
    void Frame(unsigned ms)
    {
        Ticks() += ms;
        _castHost.frameTime = Ticks();
        _scene.Animate(Ticks(), false, 0);
        _scene.EndAnimationCycle();
    }
    // Frames of 'step' ms until 'ms' have passed.
    void Run(unsigned ms, unsigned step = 10)
    {
        for (unsigned t = 0; t < ms; t += step)
            Frame(step);
    }

    // Paints the scene over a dark backdrop into the test-output folder.
    void Save(const std::string& name)
    {
        Canvas target(800, 600);
        target.FillRect(Rectangle(0, 0, 800, 600), Color(40, 36, 48));
        target.GetDirtyRects().push_back(Rectangle(0, 0, 800, 600));
        _scene.Paint(&target, true, INT_MIN, INT_MAX);
        target.GetDirtyRects().clear();
        canvastest::SavePng(target.GetSurface(), testsupport::OutputDir() + "/hud_" + name);
    }

    scenetest::TestHost _castHost;
    Cast _scene{nullptr, nullptr};
    FakeHost _host{&_scene};
    CGameTime _time;
    CGameDonations _donations;
    std::unique_ptr<testsupport::ScopedFakeClock> _clock;
};

} // namespace hudtest
