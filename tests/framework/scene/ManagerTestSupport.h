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
#include "FakeClock.h"
#include "RecordingListeners.h"
#include "SceneFixture.h"
#include "TestSupport.h"

// Readable colours in failure messages.
inline void PrintTo(const Color& c, std::ostream* os)
{
    *os << "(" << int(c.GetR()) << ", " << int(c.GetG()) << ", " << int(c.GetB()) << ", " << int(c.GetA())
        << ")";
}

namespace managertest {

using testsupport::GameTicks;
using testsupport::InputTicks;
using testsupport::ReadInputTicks;

// A shared log of what happened in a frame, in order.
inline std::vector<std::string>& Log()
{
    static std::vector<std::string> log;
    return log;
}

// Screen cues come without a sprite, and join the frame's log.
class RecordingCueListener : public testsupport::RecordingCueListener {
public:
    RecordingCueListener()
    {
        onCue = [](const Entry& e) {
            EXPECT_EQ(e.member, nullptr);
            Log().push_back("cue" + std::to_string(e.code));
        };
    }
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

// The shared scene fixture, 200 by 150 unless a suite asks for another size,
// with the frame's log cleared before each test.
class ManagerTest : public testsupport::SceneFixture {
protected:
    static constexpr int kW = 200;
    static constexpr int kH = 150;

    explicit ManagerTest(int w = kW, int h = kH, Uint32 startTime = 10000)
        : SceneFixture(testsupport::SceneOptions{w, h, startTime, 50000})
    {}

    void SetUp() override
    {
        Log().clear();
        SceneFixture::SetUp();
    }
};

} // namespace managertest
