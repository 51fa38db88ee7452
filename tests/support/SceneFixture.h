#pragma once
// The tests' scene fixture: a primary animation manager on a windowed dummy
// screen, with game time and input time under the test's control (the fake
// clock). No framework object exists, so the manager works with the
// framework's neutral answers. Options give the screen size and the clocks'
// start; a suite passes its own from its fixture's constructor.

#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>

#include "FakeClock.h"
#include "TestSupport.h"
#include "scene/AnimationManager.h"

namespace testsupport {

struct SceneOptions {
    int w = 200;
    int h = 150;
    Uint32 gameStart = 10000;
    Uint32 inputStart = 50000;
};

class SceneFixture : public ::testing::Test {
protected:
    explicit SceneFixture(SceneOptions options = SceneOptions()) : _w(options.w), _h(options.h), _options(options) {}

    void SetUp() override;
    void TearDown() override;

    // One whole frame at the given game time.
    void Frame(Uint32 gameTime);
    Cast* Scene() { return _manager->GetCast(); }

    const int _w;
    const int _h;
    const SceneOptions _options;
    TempUserFolder _user;
    std::unique_ptr<ScopedFakeClock> _clock; // owned; installed for the test's lifetime
    SDL_Surface* _screen = nullptr;          // owned by SDL
    AnimationManager* _manager = nullptr;    // owned
};

} // namespace testsupport
