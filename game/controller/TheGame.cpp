/*
 * Ties the framework to the game's controller: it names the product, starts the framework, creates
 * the script on the primary manager's clock and hands it to both. Afterwards frames, focus changes
 * and keys arrive here, go through the framework where it has a part, and reach the script or its
 * match-3 screen. The script exists only after a successful OnInit, so the handlers that use it
 * test it first. Cursor making, audio buffer size and picture loading are answers the framework
 * asks for, with fallbacks for missing settings and pictures.
 */
#include "controller/TheGame.h"

#include <cstdlib>
#include <ctime>
#include <string>

#include "scene/AnimationManager.h"
#include "controller/TheScript.h"
#include "dialogs/CastMemberDialog.h"
#include "media/Sound.h"
#include "screens/match3/CMatch3.h"
#include "scene/Cast.h"
#include "media/Canvas.h"
#include "sprites/CastMemberCursor.h"
#include "foundation/ConfigFile.h"
#include "foundation/ConfigFileGame.h"
#include "shell/ConfigFileSplash.h"
#include "foundation/File.h"
#include "scene/GameTime.h"
#include "media/Image.h"
#include "media/ImageResource.h"
#include "platform/Platform.h"
#include "screens/search/J2KHelper.h"
#include "foundation/StringUtils.h"

namespace {

const char* const kProductName = "Zelmora Cases: Kestrov";
const char* const kProductVersion = "1.0";
const char* const kProductShortName = "ZLMKSTRV";
const char* const kIconTitle = "images/gameicon.gif";
const char* const kNotice = "Zelmora Cases: Kestrov - a case of the Zelmora files, 2026, the Zelmora team";
const char* const kCheatSound = "AU_CHEAT_SOUND";
const char* const kNoFileImage = "images/no_file_indicator.png";
const char* const kJ2kScheme = "j2k://";
const int kDefaultAudioBuffer = 1536;
// The splash's animation (the shell's default).
const char* const kSplashAnimation = "cfg/splashanim.cfg";

} // namespace

TheGame* TheGame::theApp = nullptr;

TheGame::TheGame()
{
    CastMemberDialog::EnableAlphaBlendedDialogBackgrounds(true);
    DebugRaw(kNotice);
    Debug::SetProductVersion(kProductVersion);
    SetName(kProductName);
    Debug::SetProductName(kProductName);
    Debug::SetProductNameShort(kProductShortName);
    SetTitle(kProductName, kIconTitle);
    SetPauseOnTitleBarClick(false);
    Debug::ShowFastFailure(false);
    theApp = this;
}

TheGame::~TheGame()
{
    // Both the primary manager and the framework hold the script's pointer, so both are cleared
    // before the script is deleted; otherwise they would be left pointing at freed memory.
    if (AnimationManager* primary = GetAnimationManager())
        primary->SetScript(nullptr);
    SetScript(nullptr);
    delete _script;
    _script = nullptr;
    // Another application object may have taken the pointer since; only its current holder clears
    // it.
    if (theApp == this)
        theApp = nullptr;
}

bool TheGame::OnInit(int argc, char** argv)
{
    Application::AllowDropShadows(true);
    if (!Framework::OnInit(argc, argv))
        return false;
    // The shell's splash state reads cfg/splash.cfg, builds the cursor and
    // shows the splash; the controller takes the frames from the first one.
    AnimationManager* primary = GetAnimationManager();
    // Must follow the framework's start, which provides the primary manager and its clock. When
    // that start fails, OnInit has already returned and the script stays null.
    _script = CreateScript(primary->GetGameTime());
    SetScript(_script);
    primary->SetScript(_script);
    primary->SetMasterInput(true);
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    return true;
}

TheScript* TheGame::CreateScript(GameTime* clock)
{
    return new TheScript(this, clock);
}

void TheGame::DoIt()
{
    Framework::DoIt();
    // The controller never makes its frame-rate text, so only the counting
    // runs.
    if (++_frameCount > 15) {
        // Reached on every sixteenth call: the counter passes 15, and is set back to 0 below.
        AnimationManager* primary = GetAnimationManager();
        if (_script && _script->statsText && primary && primary->GetGameTime())
            _statsLastTime = primary->GetGameTime()->Time();
        _frameCount = 0;
    }
}

void TheGame::OnExit()
{
    // Progress is kept before the framework begins its own exit work, while the controller is
    // still in place.
    if (_script)
        _script->KeepProgressOnQuit();
    Framework::OnExit();
}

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
    // A game that is already paused is not paused a second time when the window loses the
    // keyboard.
    if (primary && !primary->PauseMode())
        PauseGame(true, false);
}

void TheGame::AudioFocus(bool on)
{
    AnimationManager* primary = GetAnimationManager();
    // Only switching the sound on is held back by the player's pause; switching it off passes
    // through to the framework.
    if (on && primary && primary->PauseButtonPressed())
        return;
    Framework::AudioFocus(on);
}

void TheGame::OnKeyDown(SDLKey key, SDLMod mod, unsigned short unicode)
{
    Framework::OnKeyDown(key, mod, unicode);
    if (_script && _script->match3Screen)
        _script->match3Screen->OnKeyDown(key, mod, unicode);
    if (!_developerKeys) {
        const int held = KMOD_LCTRL | KMOD_LSHIFT | KMOD_LALT;
        // All three left-hand modifiers must be down together; comparing with the whole mask
        // rejects a partial combination, while further modifiers do no harm.
        if (key == SDLK_z && (mod & held) == held) {
            PlayCheatSound();
            // Nothing here sets this back, so the keys stay unlocked for the object's life. The
            // digits are tested in the else branch, so they count only from a later key press.
            _developerKeys = true;
        }
    } else if (key >= SDLK_1 && key <= SDLK_4 && (mod & KMOD_CTRL)) {
        PlayCheatSound();
    }
}

void TheGame::PlayCheatSound()
{
    Sound::Play(kCheatSound, nullptr, -1, 1);
}

void TheGame::OnKeyUp(SDLKey key, SDLMod mod, unsigned short unicode)
{
    // No scene or manager hears key releases; the script does, for the
    // splash's skip keys, and the match-3 board once it exists.
    if (_script)
        _script->KeyUp(key, mod, unicode, false);
    if (_script && _script->match3Screen)
        _script->match3Screen->OnKeyUp(key, mod, unicode);
}

void TheGame::CreateFrameworkFonts() {}

void TheGame::CreateCursors(ConfigFileSplash* splash, Cast* scene)
{
    // The cursor is made once; a later call keeps the existing one and allocates nothing.
    if (!splash || !scene || _cursor)
        return;
    // The two ways exclude each other: per-pixel alpha passes a 32-bit alpha format and turns the
    // last argument off, otherwise the format is null and that argument is on.
    const bool perPixel = splash->_cursorsUsePerPixelAlpha;
    SDL_PixelFormat* format = perPixel ? Canvas::Format32Alpha() : nullptr;
    ImageResource* arrowSheet =
        new ImageResource(splash->_arrowCursor._img, splash->_arrowCursor._frames, 1, format, !perPixel);
    ImageResource* handSheet =
        new ImageResource(splash->_handCursor._img, splash->_handCursor._frames, 1, format, !perPixel);
    // Each image deletes its sheet with itself; the cursor owns the images.
    Image* arrow = new Image(arrowSheet, 0, 0, true);
    Image* hand = new Image(handSheet, 0, 0, true);
    // The last two cursor kinds get no image and a zero hot spot, though their loop delays are
    // still passed.
    _cursor = new CastMemberCursor(
        scene, arrow, splash->_arrowCursor._hotSpot, hand, splash->_handCursor._hotSpot, nullptr,
        FrPoint(0, 0), nullptr, FrPoint(0, 0), splash->_arrowCursor._loopDelay,
        splash->_handCursor._loopDelay, splash->_waitCursor._loopDelay, splash->_specialCursor._loopDelay);
    _cursor->SetName("cursor");
}

int TheGame::GetAudioBufferSize()
{
    const double value = double(GetGameConfig()->Value("game", "audiobuffersize", -1.0));
    if (value == -1.0)
        return kDefaultAudioBuffer;
    // Written as a negated range test so that NaN fails it as well. Converting a double outside
    // the int range is undefined, so such values take the default; one inside loses its fraction,
    // 2048.7 becoming 2048.
    if (!(value > -2147483648.0 && value < 2147483648.0))
        return kDefaultAudioBuffer;
    return static_cast<int>(value);
}

bool TheGame::LoadGameResources(bool useThread)
{
    return _script ? _script->LoadGameResources(useThread) : false;
}

bool TheGame::IsValidForLoadURI(const std::string& name)
{
    // Any name with a scheme separator is accepted, not just the j2k one; plain names are left to
    // the framework's judgement.
    return name.find("://") != std::string::npos || Framework::IsValidForLoadURI(name);
}

std::vector<std::string> TheGame::PicturesShownFirst()
{
    // Read as plain settings: the splash's own reading makes its subtitle
    // font, and the fonts are not started yet.
    ConfigFile splash(kSplashAnimation);
    splash.AllowFlushes(false);
    // The background comes first, then the sprites in number order: a "num" of 2 adds anim0img and
    // anim1img. A missing setting puts "0" in the list instead of shortening it.
    std::vector<std::string> pictures = {splash.Value("main", "background", "0").Text()};
    const int anims = MultiType::ToInt(double(splash.Value("animations", "num", 0.0)));
    for (int i = 0; i < anims; ++i)
        pictures.push_back(splash.Value("animations", "anim" + std::to_string(i) + "img", "0").Text());
    return pictures;
}

SDL_Surface* TheGame::LoadURIAsSDLSurface(const std::string& name)
{
    if (name.find(kJ2kScheme) == std::string::npos)
        return Framework::LoadURIAsSDLSurface(name);
    // Whatever stands before the scheme is dropped, but the scheme itself is passed on to the
    // decoder.
    SDL_Surface* surface = J2KHelperLoadAsSDLSurface(name.substr(name.find(kJ2kScheme)));
    // A failed decode falls back to the missing-file picture, looked up under the full name. The
    // result can still be null, when a file of that name opens.
    return surface ? surface : GenerateErrorSurfaceIfMissing(name);
}

SDL_Surface* TheGame::GenerateErrorSurfaceIfMissing(const std::string& name)
{
    const std::string trimmed = StringUtils::Trim(name);
    // The file is opened only to learn whether it exists. If it does, null tells the caller that
    // the trouble is not a missing file, and no substitute picture hides it.
    if (FILE* file = std::fopen(trimmed.c_str(), "rb")) {
        std::fclose(file);
        return nullptr;
    }
    _loadingIndicatorImage = true;
    SDL_Surface* surface = Canvas::LoadImgToSurface(kNoFileImage);
    _loadingIndicatorImage = false;
    return surface;
}
