/*
 * Builds a game scene on a dummy screen and takes it down again, with sound and resource files as
 * the options ask. SetUp orders its steps by what the later ones need, TearDown deletes the
 * manager before the images and the sound globals, and Frame runs one update and one paint at a
 * given game time.
 */
#include "SceneFixture.h"

#include <SDL_mixer.h>

#include "foundation/ConfigFile.h"
#include "foundation/Rectangle.h"
#include "media/Audio.h"
#include "media/Canvas.h"
#include "media/Channel.h"
#include "media/ImageResources.h"
#include "media/Sound.h"

namespace testsupport {

void SceneFixture::SetUp()
{
    if (_options.sound)
        UseSilentDiskAudio();
    else
        UseDummyDrivers();
    // Has to precede the relative path cfg/images.cfg below; the directory is held until the last
    // step of TearDown.
    if (_options.resources)
        _cwd.reset(new ScopedChdir(ResourcesDir()));
    _screen = OpenDummyScreen(
        _w, _h, _options.sound ? SDL_INIT_VIDEO | SDL_INIT_AUDIO | SDL_INIT_TIMER : SDL_INIT_VIDEO);
    ASSERT_NE(_screen, nullptr);
    Rectangle::SetScreenWH(_w, _h);
    if (_options.sound) {
        ASSERT_TRUE(Audio::Open(1536, 22050, AUDIO_S16LSB, 2)) << Mix_GetError();
        Channel::Allocate(16);
    }
    _clock.reset(new ScopedFakeClock(_options.gameStart, _options.inputStart, _options.fakeInputClock));
    if (_options.resources) {
        // As at start-up: the global configuration switches on the substitution
        // syntax of defines and random ranges, and ends lookup chains.
        ConfigFile::LoadGlobals();
        _images = new ImageResources("cfg/images.cfg");
    }
    _manager = new AnimationManager(nullptr, _screen, false, true);
    // Passes the clock's present reading back in, so this first frame does not advance game time.
    if (_options.firstFrame)
        Frame(GameTicks());
}

void SceneFixture::TearDown()
{
    if (_options.sound) {
        Channel::StopAll();
        Channel::CheckSoundEndCues();
    }
    delete _manager;
    _manager = nullptr;
    if (_options.resources) {
        delete _images;
        _images = nullptr;
        ConfigFile::DeleteGlobalConfigs();
    }
    if (_options.sound) {
        Channel::Allocate(0);
        Audio::Close();
        Sound::DeleteGlobals();
        Channel::DeleteGlobals();
    }
    _clock.reset();
    // Reset before SDL_Quit, which frees the screen surface along with its pixel format.
    Canvas::SetDefaultPixelFormat(nullptr);
    SDL_Quit();
    _cwd.reset();
}

void SceneFixture::Frame(Uint32 gameTime)
{
    GameTicks() = gameTime;
    _manager->DoIt();
    _manager->Render();
}

} // namespace testsupport
