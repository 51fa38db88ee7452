#pragma once
// Shared pieces of the animation-manager tests: a small dummy screen, a
// controllable game clock and input clock, sprites that paint a solid box
// and record what the frame does to them, and a recording cue listener.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "scene/AnimationManager.h"
#include "framework/sprites/BoxTestSupport.h"
#include "media/Canvas.h"
#include "scene/Cast.h"
#include "sprites/CastMember.h"
#include "foundation/Color.h"
#include "media/CueListener.h"
#include "scene/GameTime.h"
#include "foundation/Rectangle.h"
#include "scene/Script.h"
#include "TestSupport.h"

// Readable colours in failure messages.
inline void PrintTo(const Color& c, std::ostream* os)
{
    *os << "(" << int(c.GetR()) << ", " << int(c.GetG()) << ", " << int(c.GetB()) << ", " << int(c.GetA()) << ")";
}

namespace managertest {

// Game time and input time, both set by the test.
inline Uint32& GameTicks()
{
    static Uint32 ticks = 0;
    return ticks;
}
inline Uint32& InputTicks()
{
    static Uint32 ticks = 0;
    return ticks;
}
inline Uint32 ReadInputTicks() { return InputTicks(); }

// A shared log of what happened in a frame, in order.
inline std::vector<std::string>& Log()
{
    static std::vector<std::string> log;
    return log;
}

class RecordingCueListener : public CueListener {
public:
    using CueListener::Cue;
    void Cue(CastMember* member, int code, int value) override
    {
        (void)value;
        EXPECT_EQ(member, nullptr);
        codes.push_back(code);
        Log().push_back("cue" + std::to_string(code));
    }
    std::vector<int> codes;
};

// A visible sprite that paints a solid box and records its frame hooks.
class BoxSprite : public boxtest::SolidBox {
public:
    using SolidBox::SolidBox;
    void Animate(unsigned int now) override
    {
        animateTimes.push_back(now);
        Log().push_back("animate");
        CastMember::Animate(now);
    }
    bool MouseDown(int x, int y, int button) override
    {
        presses.push_back({x, y});
        Log().push_back("press");
        (void)button;
        return true;
    }
    bool MouseMove(int x, int y, bool entering) override
    {
        motions.push_back({x, y});
        Log().push_back(entering ? "enter" : "leave");
        return true;
    }
    bool MouseUp(int x, int y, int button) override
    {
        (void)button;
        releases.push_back({x, y});
        Log().push_back("release");
        return true;
    }
    void OnMouseHover(int x, int y) override
    {
        (void)x;
        (void)y;
        ++hovers;
    }
    void OnMouseHoverEnded() override { ++hoverEnds; }
    void AdjustPauseTimes(unsigned int ms) override
    {
        pauseShifts.push_back(ms);
        CastMember::AdjustPauseTimes(ms);
    }

    std::vector<unsigned> animateTimes;
    std::vector<std::pair<int, int>> presses;
    std::vector<std::pair<int, int>> motions;
    std::vector<std::pair<int, int>> releases;
    std::vector<unsigned> pauseShifts;
    int hovers = 0;
    int hoverEnds = 0;
};

using boxtest::PixelAt;

// A primary manager on a windowed dummy screen (200 by 150 unless a test
// asks for another size), with the game clock and the input clock under the
// test's control. No framework object exists, so the manager works with the
// framework's neutral answers.
class ManagerTest : public ::testing::Test {
protected:
    static constexpr int kW = 200;
    static constexpr int kH = 150;

    explicit ManagerTest(int w = kW, int h = kH, Uint32 startTime = 10000) : _w(w), _h(h), _startTime(startTime) {}

    void SetUp() override
    {
        testsupport::UseDummyDrivers();
        _screen = testsupport::OpenDummyScreen(_w, _h);
        ASSERT_NE(_screen, nullptr);
        Rectangle::SetScreenWH(_w, _h);
        GameTicks() = _startTime;
        InputTicks() = 50000;
        GameTime::SetTickSource([] { return GameTicks(); });
        GameTime::SetSleeper([](uint32_t) {});
        CastMember::SetTickSource(&ReadInputTicks);
        Log().clear();
        _manager = new AnimationManager(nullptr, _screen, false, true);
    }

    void TearDown() override
    {
        delete _manager;
        _manager = nullptr;
        GameTime::SetTickSource(nullptr);
        GameTime::SetSleeper(nullptr);
        CastMember::SetTickSource(nullptr);
        Canvas::SetDefaultPixelFormat(nullptr);
        SDL_Quit();
    }

    // One whole frame at the given game time.
    void Frame(Uint32 gameTime)
    {
        GameTicks() = gameTime;
        _manager->DoIt();
        _manager->Render();
    }

    Cast* Scene() { return _manager->GetCast(); }

    const int _w;
    const int _h;
    const Uint32 _startTime;
    testsupport::TempUserFolder _user;
    SDL_Surface* _screen = nullptr;       // owned by SDL
    AnimationManager* _manager = nullptr; // owned
};

} // namespace managertest
