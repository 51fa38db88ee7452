#include "SceneFixture.h"

#include "foundation/Rectangle.h"
#include "media/Canvas.h"

namespace testsupport {

void SceneFixture::SetUp()
{
    UseDummyDrivers();
    _screen = OpenDummyScreen(_w, _h);
    ASSERT_NE(_screen, nullptr);
    Rectangle::SetScreenWH(_w, _h);
    _clock.reset(new ScopedFakeClock(_options.gameStart, _options.inputStart));
    _manager = new AnimationManager(nullptr, _screen, false, true);
}

void SceneFixture::TearDown()
{
    delete _manager;
    _manager = nullptr;
    _clock.reset();
    Canvas::SetDefaultPixelFormat(nullptr);
    SDL_Quit();
}

void SceneFixture::Frame(Uint32 gameTime)
{
    GameTicks() = gameTime;
    _manager->DoIt();
    _manager->Render();
}

} // namespace testsupport
