/*
 * Prepares a test program for headless SDL. Drivers, user folder and working directory are set
 * before SDL starts, then come the subsystems the options ask for and last the fonts. TearDown()
 * closes the debug log before the user folder that holds it is removed.
 */
#include "HeadlessEnvironment.h"

#include <SDL_ttf.h>

#include "foundation/Debug.h"

namespace testsupport {

void HeadlessEnvironment::SetUp()
{
    if (_options.audio == HeadlessOptions::AudioDriver::SilentDisk)
        UseSilentDiskAudio();
    else
        UseDummyDrivers();
    if (_options.userFolder)
        _user.reset(new TempUserFolder());
    if (_options.resourcesFolder)
        _cwd.reset(new ScopedChdir(ResourcesDir()));

    Uint32 subsystems = SDL_INIT_NOPARACHUTE | SDL_INIT_TIMER;
    if (_options.video || _options.screenW > 0)
        subsystems |= SDL_INIT_VIDEO;
    if (_options.audio != HeadlessOptions::AudioDriver::None)
        subsystems |= SDL_INIT_AUDIO;
    // Both sizes are needed for a screen; a width alone only brings up video. With neither video
    // nor audio asked for, SDL_Init is not called at all.
    if (_options.screenW > 0 && _options.screenH > 0) {
        ASSERT_NE(nullptr, OpenDummyScreen(_options.screenW, _options.screenH, subsystems));
    } else if (subsystems & (SDL_INIT_VIDEO | SDL_INIT_AUDIO)) {
        ASSERT_EQ(0, SDL_Init(subsystems)) << SDL_GetError();
    }
    if (_options.fonts) {
        ASSERT_EQ(0, TTF_Init()) << TTF_GetError();
    }
}

void HeadlessEnvironment::TearDown()
{
    if (_options.fonts && TTF_WasInit())
        TTF_Quit();
    SDL_Quit();
    Debug::CloseDebugFile();
    _cwd.reset();
    _user.reset();
}

void HeadlessEnvironment::EnsureVideo()
{
    if (!SDL_WasInit(SDL_INIT_VIDEO))
        SDL_Init(SDL_INIT_VIDEO | SDL_INIT_NOPARACHUTE);
}

} // namespace testsupport
