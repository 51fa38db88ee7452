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

class ImageResources;

namespace testsupport {

struct SceneOptions {
    int w = 200;
    int h = 150;
    Uint32 gameStart = 10000;
    Uint32 inputStart = 50000;
    bool fakeInputClock = true; // false: presses and clicks read SDL's clock
    bool sound = false;         // silent disk audio, the mixer open with 16 channels
    bool resources = false;     // the resources folder as working directory, the global
                                // configuration and the image registry loaded
    bool firstFrame = false;    // one frame at the start, so that the scene knows the clock
};

class SceneFixture : public ::testing::Test {
protected:
    explicit SceneFixture(SceneOptions options = SceneOptions())
        : _w(options.w), _h(options.h), _options(options)
    {}

    void SetUp() override;
    void TearDown() override;

    // One whole frame at the given game time.
    void Frame(Uint32 gameTime);
    Cast* Scene() { return _manager->GetCast(); }

    const int _w;
    const int _h;
    const SceneOptions _options;
    TempUserFolder _user;
    std::unique_ptr<ScopedChdir> _cwd;       // owned; with the resources option
    std::unique_ptr<ScopedFakeClock> _clock; // owned; installed for the test's lifetime
    SDL_Surface* _screen = nullptr;          // owned by SDL
    ImageResources* _images = nullptr;       // owned; with the resources option
    AnimationManager* _manager = nullptr;    // owned
};

} // namespace testsupport
