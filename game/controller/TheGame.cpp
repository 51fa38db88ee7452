#include "controller/TheGame.h"

#include <cstdlib>
#include <ctime>

#include "scene/AnimationManager.h"
#include "shell/AnimatedAppScript.h"
#include "scene/Cast.h"
#include "media/Canvas.h"
#include "sprites/CastMemberCursor.h"
#include "foundation/ConfigFileGame.h"
#include "shell/ConfigFileSplash.h"
#include "foundation/File.h"
#include "scene/GameTime.h"
#include "media/Image.h"
#include "media/ImageResource.h"
#include "platform/Platform.h"
#include "foundation/StringUtils.h"

namespace {

const char* const kProductName = "Zelmora Cases: Kestrov";
const char* const kProductVersion = "1.0";
const char* const kProductShortName = "ZLMKSTRV";
const char* const kIconTitle = "images/gameicon.gif";
const char* const kNoFileImage = "images/no_file_indicator.png";
const char* const kJ2kScheme = "j2k://";
const int kDefaultAudioBuffer = 1536;

} // namespace

TheGame::TheGame()
{
    Debug::SetProductVersion(kProductVersion);
    SetName(kProductName);
    Debug::SetProductName(kProductName);
    Debug::SetProductNameShort(kProductShortName);
    SetTitle(kProductName, kIconTitle);
    SetPauseOnTitleBarClick(false);
    Debug::ShowFastFailure(false);
}

TheGame::~TheGame()
{
    SetScript(nullptr);
    delete _appScript;
    _appScript = nullptr;
}

bool TheGame::OnInit(int argc, char** argv)
{
    Application::AllowDropShadows(true);
    if (!Framework::OnInit(argc, argv))
        return false;
    // The shell's script takes over from the first frame: its splash state
    // reads cfg/splash.cfg, builds the cursor and shows the splash.
    AnimationManager* primary = GetAnimationManager();
    _appScript = new AnimatedAppScript(this, primary->GetGameTime());
    SetScript(_appScript);
    primary->SetScript(_appScript);
    primary->SetMasterInput(true);
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    return true;
}

void TheGame::DoIt()
{
    Framework::DoIt();
    // The controller's statistics text joins with the controller; only the
    // counting runs until then.
    if (++_frameCount > 15) {
        AnimationManager* primary = GetAnimationManager();
        if (primary && primary->GetGameTime())
            _statsLastTime = primary->GetGameTime()->Time();
        _frameCount = 0;
    }
}

void TheGame::OnExit() { Framework::OnExit(); }

void TheGame::OnInputFocus()
{
    Framework::OnInputFocus();
    AnimationManager* primary = GetAnimationManager();
    // A pause the player asked for stays until the player ends it.
    if (primary && !primary->PauseButtonPressed())
        UnPauseGame(true);
}

void TheGame::OnInputBlur()
{
    Framework::OnInputBlur();
    AnimationManager* primary = GetAnimationManager();
    if (primary && !primary->PauseMode())
        PauseGame(true, false);
}

void TheGame::AudioFocus(bool on)
{
    AnimationManager* primary = GetAnimationManager();
    if (on && primary && primary->PauseButtonPressed())
        return;
    Framework::AudioFocus(on);
}

void TheGame::OnKeyDown(SDLKey key, SDLMod mod, unsigned short unicode)
{
    Framework::OnKeyDown(key, mod, unicode);
}

void TheGame::OnKeyUp(SDLKey key, SDLMod mod, unsigned short unicode)
{
    // No scene or manager hears key releases; the script does, for the
    // splash's skip keys.
    if (_appScript)
        _appScript->KeyUp(key, mod, unicode, false);
}

void TheGame::CreateFrameworkFonts() {}

void TheGame::CreateCursors(ConfigFileSplash* splash, Cast* scene)
{
    if (!splash || !scene || _cursor)
        return;
    const bool perPixel = splash->_cursorsUsePerPixelAlpha;
    SDL_PixelFormat* format = perPixel ? Canvas::Format32Alpha() : nullptr;
    ImageResource* arrowSheet = new ImageResource(splash->_arrowCursor._img, splash->_arrowCursor._frames, 1, format,
                                                  !perPixel);
    ImageResource* handSheet = new ImageResource(splash->_handCursor._img, splash->_handCursor._frames, 1, format,
                                                 !perPixel);
    // Each image deletes its sheet with itself; the cursor owns the images.
    Image* arrow = new Image(arrowSheet, 0, 0, true);
    Image* hand = new Image(handSheet, 0, 0, true);
    _cursor = new CastMemberCursor(scene, arrow, splash->_arrowCursor._hotSpot, hand, splash->_handCursor._hotSpot,
                                   nullptr, FrPoint(0, 0), nullptr, FrPoint(0, 0), splash->_arrowCursor._loopDelay,
                                   splash->_handCursor._loopDelay, splash->_waitCursor._loopDelay,
                                   splash->_specialCursor._loopDelay);
    _cursor->SetName("cursor");
}

int TheGame::GetAudioBufferSize()
{
    const double value = double(GetGameConfig()->Value("game", "audiobuffersize", -1.0));
    if (value == -1.0)
        return kDefaultAudioBuffer;
    if (!(value > -2147483648.0 && value < 2147483648.0))
        return kDefaultAudioBuffer;
    return static_cast<int>(value);
}

bool TheGame::LoadGameResources(bool /*useThread*/)
{
    // The game controller loads the game's resources; it is not here yet.
    return false;
}

bool TheGame::IsValidForLoadURI(const std::string& name) { return name.find("://") != std::string::npos; }

SDL_Surface* TheGame::LoadURIAsSDLSurface(const std::string& name)
{
    const size_t scheme = name.find(kJ2kScheme);
    if (scheme == std::string::npos)
        return Framework::LoadURIAsSDLSurface(name);
    std::string path = name.substr(scheme + std::string(kJ2kScheme).size());
    const size_t query = path.find('?');
    if (query != std::string::npos)
        path.erase(query);
    SDL_Surface* surface = nullptr;
    unsigned char* bytes = nullptr;
    size_t length = 0;
    if (File::LoadEncryptedFile(path, &bytes, &length)) {
        surface = platform::DecodeJpeg2000(bytes, length);
        delete[] bytes;
    }
    return surface ? surface : GenerateErrorSurfaceIfMissing(name);
}

SDL_Surface* TheGame::GenerateErrorSurfaceIfMissing(const std::string& name)
{
    const std::string trimmed = StringUtils::Trim(name);
    if (FILE* file = std::fopen(trimmed.c_str(), "rb")) {
        std::fclose(file);
        return nullptr;
    }
    return Canvas::LoadImgToSurface(kNoFileImage);
}
