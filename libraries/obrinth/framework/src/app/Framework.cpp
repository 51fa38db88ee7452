// The framework's construction, start-up, shutdown and fonts.
#include "app/Framework.h"

#include <SDL_ttf.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "scene/AnimationManager.h"
#include "media/Audio.h"
#include "media/Canvas.h"
#include "scene/Cast.h"
#include "sprites/CastMemberCursor.h"
#include "media/Channel.h"
#include "foundation/ConfigFile.h"
#include "foundation/ConfigFileGame.h"
#include "shell/ConfigFileVendor.h"
#include "foundation/File.h"
#include "foundation/ScrambleKeys.h"
#include "foundation/StringUtils.h"
#include "media/Font.h"
#include "media/Image.h"
#include "media/MediaHooks.h"
#include "media/ImageResource.h"
#include "media/ImageResources.h"
#include "media/Music.h"
#include "media/MusicStore.h"
#include "scene/FrameWake.h"
#include "platform/Platform.h"
#include "scene/Script.h"
#include "media/Sound.h"
#include "media/SDL_VideoWrapper.h"
#include "shell/WebUpdater.h"

std::string Framework::ApplicationName;
std::string Framework::MutexName;
std::string Framework::_saveGameToLaunch;
std::string Framework::_cmdLineArgList[10];
int Framework::_cmdLineNumArgs = 0;
std::string Framework::_OSVersionName = "Version Undefined";
int Framework::_OSVersionNum = 0;
bool Framework::_aKeyWasPressed = false;
Framework* Framework::_theApp = nullptr;

namespace {

const char* const kSettingsName = "game.cfg";
// The shipped defaults of the settings file, copied to the user folder on
// the first run (windowed, web requests off).
const char* const kShippedSettings = "cfg/game.cfg";
const char* const kVendorFile = "cfg/vendor.cfg";
const char* const kImageRegistry = "cfg/images.cfg";
const char* const kFontsFile = "cfg/fonts.cfg";
const char* const kThemeFile = "cfg/skin.cfg";
const int kFpsRingSize = 20;
// A request about to finish may at quit; one that waits on its server is
// cancelled, so that a quit ends the program within a second.
const int kWebWaitMs = 200;
const int kWebPollMs = 20;

} // namespace

// ---- construction ---------------------------------------------------------

Framework::Framework()
{
    SetName("Framework");
    _theApp = this;
    MediaHooks::SetUriImageSource(this);
    MusicStore::SetWorkHooks(FrameWake::WorkQueued, FrameWake::WorkDone);
    Canvas::SetDefaultPixelFormat(nullptr);

    const std::string userFolder = platform::GetApplicationSupportFolder();
    CheckUserFolder(userFolder);
    SeedUserSettings(userFolder);
    _gameConfig = new ConfigFileGame(userFolder + kSettingsName);
    _verbose = MultiType::ToInt(double(_gameConfig->Value("game", "usedebugvar", 0.0))) != 0;
    ImageResource::SetUseNewSetFrame(_gameConfig->GetUseNewSetFrame() == 1);
    SDL_VideoWrapper::ForceStretch(_gameConfig->GetStretchWideScreen());

    _vendorConfig = new ConfigFileVendor(kVendorFile);
    Debug::SetProductDistributor(_vendorConfig->_name);

    _imageResources = new ImageResources(kImageRegistry, "images");

    SeedRandom32(SDL_GetTicks());

    _fpsRing = new int[kFpsRingSize]();
    _sessionId = static_cast<int>(RandInt32(0, 2147483647u));
}

void Framework::CheckUserFolder(const std::string& userFolder)
{
    const int stale = File::RemoveStaleTemporaries(userFolder);
    if (stale > 0)
        DebugOut(0, "Removed %d unfinished save(s) left in %s", stale, userFolder.c_str());
    if (File::IsFolderWritable(userFolder))
        return;
    // Said once, where it can be seen even when the log itself cannot be written.
    const std::string where = userFolder.empty() ? std::string("the working directory") : userFolder;
    std::fprintf(stderr, "%s cannot be written: settings and progress will not be kept\n", where.c_str());
    DebugOut(-1, "%s cannot be written: settings and progress will not be kept", where.c_str());
}

void Framework::SeedUserSettings(const std::string& userFolder)
{
    const std::string target = userFolder + kSettingsName;
    if (File::Exists(target) || !File::Exists(kShippedSettings))
        return;
    std::string defaults;
    File shipped(kShippedSettings);
    if (!shipped.LoadData(defaults))
        return;
    shipped.Close();
    // A failure here only means the built-in defaults serve this run.
    File::WriteWholeFile(target, defaults.data(), defaults.size());
}

// ---- start-up ---------------------------------------------------------------

// ---- pictures decoded ahead ----------------------------------------------

struct Framework::DecodedAhead {
    std::string path;
    std::thread thread;
    SDL_Surface* surface = nullptr; // the thread's until it is joined
    bool taken = false;
};

namespace {

// Guards the list's taken marks (image loading asks from any thread) and
// the screen's format handed to the decoding threads.
std::mutex g_aheadMutex;
std::condition_variable g_aheadFormatSet;
// The screen's pixel layout once the window is open; until then (and when
// the start ends without one) the decoded pictures stay as they decoded.
struct ScreenLayout {
    bool known = false;
    bool given = false; // known, or never to be
    int bits = 0;
    Uint32 r = 0, g = 0, b = 0, a = 0;
};
ScreenLayout g_aheadLayout;

// The decoded picture in the screen's layout, as image loading would turn
// it (a blit onto a new surface of that layout): done here, the load's own
// conversion is a plain copy.
SDL_Surface* InScreenLayout(SDL_Surface* decoded)
{
    ScreenLayout layout;
    {
        std::unique_lock<std::mutex> lock(g_aheadMutex);
        g_aheadFormatSet.wait(lock, [] { return g_aheadLayout.given; });
        layout = g_aheadLayout;
    }
    // Only where nothing can be lost whichever way the load then turns it
    // (a sheet with per-pixel alpha asks for alpha; a colour key must keep
    // its exact colour): opaque pictures of true colour, onto a screen of 32
    // bits.
    if (!decoded || !layout.known || layout.bits != 32 || decoded->format->Amask != 0 ||
        decoded->format->BytesPerPixel < 3 || decoded->format->palette)
        return decoded;
    if (SDL_Surface* fast = Canvas::OpaqueTo32(decoded, layout.r, layout.g, layout.b, layout.a))
        return fast;
    SDL_Surface* converted = SDL_CreateRGBSurface(SDL_SWSURFACE, decoded->w, decoded->h, layout.bits,
                                                  layout.r, layout.g, layout.b, layout.a);
    if (!converted)
        return decoded;
    SDL_BlitSurface(decoded, nullptr, converted, nullptr);
    SDL_FreeSurface(decoded);
    return converted;
}

// What image loading would make of the file, from its scrambled twin; null
// when there is no twin (the load then goes its usual way, which makes one).
SDL_Surface* DecodeTwin(const std::string& path)
{
    std::ifstream file(path + ScrambleKeys::TwinSuffix, std::ios::binary);
    if (!file)
        return nullptr;
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)),
                                     std::istreambuf_iterator<char>());
    if (bytes.empty())
        return nullptr;
    File::DecryptData(bytes.data(), bytes.size());
    return InScreenLayout(Canvas::DecodeImageData(bytes.data(), bytes.size(), path));
}

} // namespace

void Framework::DecodeAhead()
{
    {
        std::lock_guard<std::mutex> lock(g_aheadMutex);
        g_aheadLayout = ScreenLayout();
    }
    for (const std::string& path : PicturesShownFirst()) {
        if (path.empty() || path == "0")
            continue;
        DecodedAhead* ahead = new DecodedAhead;
        ahead->path = StringUtils::Trim(path);
        ahead->thread = std::thread([ahead] { ahead->surface = DecodeTwin(ahead->path); });
        _decodedAhead.push_back(ahead);
    }
}

SDL_Surface* Framework::TakeDecodedAhead(const std::string& path)
{
    DecodedAhead* found = nullptr;
    {
        std::lock_guard<std::mutex> lock(g_aheadMutex);
        const std::string trimmed = StringUtils::Trim(path);
        for (DecodedAhead* ahead : _decodedAhead) {
            if (!ahead->taken && ahead->path == trimmed) {
                ahead->taken = true;
                found = ahead;
                break;
            }
        }
    }
    if (!found)
        return nullptr;
    // A load before the window opened: the thread is not to wait for it.
    GiveAheadLayout(Canvas::GetDefaultPixelFormat());
    found->thread.join();

    SDL_Surface* surface = found->surface;
    found->surface = nullptr;
    return surface;
}

void Framework::GiveAheadLayout(const SDL_PixelFormat* format)
{
    {
        std::lock_guard<std::mutex> lock(g_aheadMutex);
        if (g_aheadLayout.given)
            return;
        g_aheadLayout.given = true;
        // Only the layouts image loading converts to by a blit.
        if (format && format->BytesPerPixel >= 2 && !format->palette && format != Canvas::Format32Alpha()) {
            g_aheadLayout.known = true;
            g_aheadLayout.bits = format->BitsPerPixel;
            g_aheadLayout.r = format->Rmask;
            g_aheadLayout.g = format->Gmask;
            g_aheadLayout.b = format->Bmask;
            g_aheadLayout.a = format->Amask;
        }
    }
    g_aheadFormatSet.notify_all();
}

void Framework::EndDecodeAhead()
{
    GiveAheadLayout(nullptr);
    for (DecodedAhead* ahead : _decodedAhead) {
        if (ahead->thread.joinable())
            ahead->thread.join();
        if (ahead->surface)
            SDL_FreeSurface(ahead->surface);
        delete ahead;
    }
    _decodedAhead.clear();
}

bool Framework::OnInit(int argc, char** argv)
{
    // The first pictures decode while the rest of the start goes on.
    DecodeAhead();
    ConfigFile::LoadGlobals();
    Application::OnInit(argc, argv);

    // The framework draws its own pointer.
    SDL_ShowCursor(SDL_DISABLE);

    const bool webUpdater = _gameConfig->GetAllowWebUpdater();
    if (webUpdater) {
        const int canConnect = MultiType::ToInt(double(_vendorConfig->Value("vendor", "canConnect", 1.0)));
        if (canConnect != 0)
            CreateNewWebUpdater(0, "", "", "");
    }

    // A window keeps a firewall prompt of the update check visible.
    const bool fullScreen = (MultiplayerGame() || webUpdater) ? false : _gameConfig->GetFullScreen();
    _animationManager = CreateAnimationManager(fullScreen);
    if (!_animationManager) {
        GiveAheadLayout(nullptr);
        return false;
    }
    _animationManager->SetMasterInput(false);
    Canvas::SetDefaultPixelFormat(GetSWPixelFormat());
    GiveAheadLayout(GetSWPixelFormat());

    // The device opens, with the mixer library, on a thread of its own once
    // the first picture is up (DoIt); a mixer call before then waits for it,
    // but for those that only ask what plays (media/Mixer.h). The follow-up
    // runs by the end of the shutdown at the latest, where the channels are
    // released.
    const int channels =
        _gameConfig->GetAudioChannels() >= 1 ? _gameConfig->GetAudioChannels() : GetNumAudioChannels();
    Audio::OpenInBackground(GetAudioBufferSize(), 22050, AUDIO_S16SYS, 2, [this, channels](bool opened) {
        const bool verbose = _verbose;
        if (!opened) {
            // A machine without a sound card: said once here, and nothing
            // that would have sounded reports a failure of its own.
            DebugOut(0, "No audio device: the game plays silent");
            if (verbose)
                DebugVar2(-1, "Failed to Open Audio");
            Music::MusicOff();
        }
        if (!Channel::Allocate(channels) && verbose)
            DebugVar2(-1, "Could not Allocate all requested sound channels. Some may have initialized");
    });

    if (!TTF_WasInit() && TTF_Init() < 0) {
        if (_verbose)
            DebugVar2(-1, "Could not initialize TTF system");
        return false;
    }

    ConfigFile* fonts = new ConfigFile(kFontsFile);
    fonts->AllowFlushes(false);
    _defaultFontName = fonts->Value("font", "name", "NoDefault").Text();
    _defaultFontSize = MultiType::ToInt(double(fonts->Value("font", "size", "NoDefault")));
    _defaultSmallFontSize = MultiType::ToInt(double(fonts->Value("font", "smallsize", "NoDefault")));
    _defaultDialogFontSize = MultiType::ToInt(double(fonts->Value("font", "dialogsize", "NoDefault")));
    CreateRegisteredFonts(fonts);
    delete fonts;

    CreateFonts();
    SetDialogAttributes();
    return true;
}

void Framework::CreateRegisteredFonts(ConfigFile* fonts)
{
    if (!fonts)
        return;
    for (const std::string& key : fonts->GetKeysInSection("registeredfonts")) {
        const std::string section = fonts->Value("registeredfonts", key, "").Text();
        const std::string fontName = fonts->Value(section, "font", "").Text();
        // A font the layouts name cannot be left out: the program stops.
        if (fontName.empty())
            ConfigFile::FatalConfigError(__FILE__, __LINE__, "fontName != W(\"\")", fonts->GetPath(), section,
                                         "font");
        const int size = MultiType::ToInt(double(fonts->Value(section, "fontsize", 16.0)));
        const int style = MultiType::ToInt(double(fonts->Value(section, "fontstyle", 0.0)));
        Font* font = new Font(fontName, size, style);
        // A name registered twice keeps the first font; the second must not leak.
        if (ConfigFile::GetRegisteredFont(section)) {
            DebugVar2(-1, "%s: font %s is registered twice", fonts->GetPath().c_str(), section.c_str());
            delete font;
            continue;
        }
        ConfigFile::RegisterFont(font, section);
    }
}

void Framework::OnIdle(unsigned /*ms*/) {}

// ---- shutdown ---------------------------------------------------------------

void Framework::OnExit()
{
    _exitCalled = true;
    Application::OnExit();
    if (_script)
        _script->WaitOnThreads();
}

Framework::~Framework()
{
    EndDecodeAhead();
    CloseFrameworkFonts();
    delete _themeConfig;
    _themeConfig = nullptr;

    ConfigFile::DeleteGlobalConfigs();

    delete _gameConfig; // writes game.cfg back when it changed
    _gameConfig = nullptr;
    delete _vendorConfig;
    _vendorConfig = nullptr;

    EndWebUpdater();

    Channel::Allocate(0);
    Audio::Close();

    if (_cursor) {
        // The scene keeps the cursor outside its sprite list: clear that slot too.
        Cast* scene = _cursor->GetCast();
        if (scene && scene->GetCursor() == _cursor)
            scene->SetCursor(nullptr);
        _cursor->SetCast(nullptr);
        delete _cursor;
        _cursor = nullptr;
    }
    delete _customCursorImage;
    _customCursorImage = nullptr;
    if (_animationManager) {
        // SDL owns the screen surface; the canvas must not free it.
        _animationManager->SetSurface(nullptr);
        delete _animationManager;
        _animationManager = nullptr;
    }
    delete[] _fpsRing;
    _fpsRing = nullptr;

    ConfigFile::DestroyRegisteredFonts();
    if (TTF_WasInit())
        TTF_Quit();

    _secondaryAnims.clear();

    // Surfaces must go while SDL still runs.
    delete _imageResources;
    _imageResources = nullptr;
    Canvas::SetDefaultPixelFormat(nullptr);

    if (MediaHooks::GetUriImageSource() == this)
        MediaHooks::SetUriImageSource(nullptr);
    if (_theApp == this)
        _theApp = nullptr;
    SDL_Quit();
}

void Framework::EndWebUpdater()
{
    if (!_webUpdater)
        return;
    const Uint32 start = SDL_GetTicks();
    while (_webUpdater->IsRunning() && SDL_GetTicks() - start < Uint32(kWebWaitMs))
        SDL_Delay(kWebPollMs);
    if (_webUpdater->IsRunning() && _verbose)
        DebugVar2(0, "web request did not finish; continuing");
    delete _webUpdater; // waits for its thread
    _webUpdater = nullptr;
}

void Framework::ExitChecks()
{
    Sound::DeleteGlobals();
    Channel::DeleteGlobals();
    Debug::CloseDebugFile();
}

// ---- fonts, theme, hooks ----------------------------------------------------------

ConfigFile* Framework::GetThemeConfig()
{
    if (!_themeConfig) {
        _themeConfig = new ConfigFile(kThemeFile);
        _themeConfig->AllowFlushes(false);
    }
    return _themeConfig;
}

void Framework::CloseFrameworkFonts()
{
    for (Font*& font : _fonts) {
        delete font;
        font = nullptr;
    }
}

void Framework::CreateFrameworkFonts()
{
    if (_defaultFontName.empty()) {
        DebugVar2(-1, "No default font name: the framework fonts are not made");
        return;
    }
    const struct {
        int size;
        int style;
    } table[9] = {
        {_defaultFontSize, TTF_STYLE_NORMAL},      {_defaultFontSize, TTF_STYLE_BOLD},
        {_defaultFontSize, TTF_STYLE_ITALIC},      {_defaultFontSize, TTF_STYLE_UNDERLINE},
        {_defaultSmallFontSize, TTF_STYLE_NORMAL}, {_defaultSmallFontSize, TTF_STYLE_BOLD},
        {_defaultSmallFontSize, TTF_STYLE_ITALIC}, {_defaultSmallFontSize, TTF_STYLE_UNDERLINE},
        {_defaultDialogFontSize, TTF_STYLE_BOLD},
    };
    for (int i = 0; i < 9; ++i) {
        delete _fonts[i];
        _fonts[i] = new Font(_defaultFontName, table[i].size, table[i].style);
    }
}

Font* Framework::GetFrameworkFont(int number) const
{
    return (number >= 1 && number <= 9) ? _fonts[number - 1] : nullptr;
}

void Framework::CreateFonts()
{
    CloseFrameworkFonts();
    CreateFrameworkFonts();
}

void Framework::SetDialogAttributes() {}

void Framework::ParseOPParams(int /*param*/) {}

std::string Framework::GetGameName()
{
    return "None";
}

void Framework::SetTitle(const char* title, const char* iconTitle)
{
    SDL_WM_SetCaption(title, iconTitle);
}

std::string Framework::GetDefaultFontName()
{
    return _defaultFontName;
}

SDL_PixelFormat* Framework::GetSWPixelFormat()
{
    if (!_animationManager)
        return nullptr;
    Canvas* paint = _animationManager->CastPaintCanvas();
    SDL_Surface* surface = paint ? paint->GetSurface() : nullptr;
    return surface ? surface->format : nullptr;
}

void Framework::IconifyWindow()
{
    SDL_WM_IconifyWindow();
}

void Framework::SetScript(Script* script)
{
    _script = script;
    if (_animationManager)
        _animationManager->SetScript(script);
}

bool Framework::AllowDoubleBufferMode()
{
    return _gameConfig->GetAllowDoubleBuffered();
}
bool Framework::AllowLoadingThread()
{
    return _gameConfig->GetAllowLoadingThread();
}
int Framework::GetAppWidth()
{
    return _gameConfig->GetAppWidth();
}
int Framework::GetAppHeight()
{
    return _gameConfig->GetAppHeight();
}
int Framework::GetAppBytesPerPixel()
{
    return _gameConfig->GetAppBytesPerPixel();
}
int Framework::GetAudioBufferSize()
{
    return _gameConfig->GetAudioBufferSize();
}
int Framework::GetCPUThreshold()
{
    return _gameConfig->GetCpuThreshold();
}

void Framework::WriteRichSavedGameAppData(SDL_RWops* /*file*/) {}

SDL_Surface* Framework::LoadURIAsSDLSurface(const std::string& name)
{
    return TakeDecodedAhead(name);
}

bool Framework::IsValidForLoadURI(const std::string& name)
{
    if (name.find("://") != std::string::npos)
        return true;
    std::lock_guard<std::mutex> lock(g_aheadMutex);
    if (_decodedAhead.empty())
        return false;
    const std::string trimmed = StringUtils::Trim(name);
    for (const DecodedAhead* ahead : _decodedAhead)
        if (!ahead->taken && ahead->path == trimmed)
            return true;
    return false;
}
