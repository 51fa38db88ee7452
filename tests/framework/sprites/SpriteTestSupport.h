#pragma once
// Shared pieces of the sprite tests: a controllable wall clock for presses
// and clicks, a recording cue listener, a probe sprite that counts its hooks,
// and a fixture with a scene on an 800 by 600 stage in a temporary user
// folder (sprites log to debug.txt there).

#include <gtest/gtest.h>

#include <cstdlib>
#include <utility>
#include <vector>

#include "scene/Cast.h"
#include "sprites/CastMember.h"
#include "media/CueListener.h"
#include "foundation/Rectangle.h"
#include "FakeClock.h"
#include "HeadlessEnvironment.h"
#include "RecordingListeners.h"
#include "TestSupport.h"

namespace spritetest {

using testsupport::InputTicks;
using testsupport::ReadInputTicks;
using testsupport::RecordingCueListener;

// A sprite that counts the hooks the base class calls.
class ProbeSprite : public CastMember {
public:
    ProbeSprite(Cast* scene, int x, int y, int w, int h, int priority = 5) : CastMember(scene, x, y, priority)
    {
        SetDimensions(w, h);
        Show();
    }
    ~ProbeSprite() override { ++Destroyed(); }
    using CastMember::OnBroadcast;

    static int& Destroyed()
    {
        static int count = 0;
        return count;
    }

    void DoState(int state) override { states.push_back(state); }
    void OnMove(int x, int y, bool moving) override
    {
        if (moving)
            moves.emplace_back(x, y);
    }
    void OnScaled() override { ++scaled; }
    void OnRotated() override { ++rotated; }
    void OnMouseUp(int, int, int) override { ++mouseUps; }
    void OnMouseEnter(int, int) override { trackEvents.push_back(1); }
    void OnMouseExit(int, int) override { trackEvents.push_back(2); }
    bool Clicked(Receiver* receiver, int button) override
    {
        ++clicks;
        return CastMember::Clicked(receiver, button);
    }
    // Like the drawing kinds: a drop is accepted when a receiver took it.
    bool Dragged(Receiver* receiver) override
    {
        CastMember::Dragged(receiver);
        return receiver != nullptr;
    }
    void OnBroadcast(CastMember* sender, const std::string& message, va_list args) override
    {
        broadcasts.push_back(message + ":" + std::to_string(va_arg(args, int)));
        lastSender = sender;
    }

    std::vector<int> states;
    std::vector<std::pair<int, int>> moves;
    int scaled = 0;
    int rotated = 0;
    int mouseUps = 0;
    int clicks = 0;
    std::vector<int> trackEvents;
    std::vector<std::string> broadcasts;
    CastMember* lastSender = nullptr;
};

// SDL's dummy drivers and a user folder of the program's own, for every test.
inline ::testing::Environment* const kHeadlessEnvironment =
    ::testing::AddGlobalTestEnvironment(new testsupport::HeadlessEnvironment());

class SpriteTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Rectangle::SetScreenWH(800, 600);
        ProbeSprite::Destroyed() = 0;
    }

    // Animates the sprite at every step from 'from' to 'to' inclusive.
    static void Run(CastMember* sprite, unsigned from, unsigned to, unsigned step)
    {
        for (unsigned t = from; t <= to; t += step)
            sprite->Animate(t);
    }

    testsupport::ScopedFakeClock _clock{0, 100000};
    Cast _scene{nullptr, nullptr};
};

} // namespace spritetest
