#pragma once
// Framework: the application object of every game built on the framework.
// There is exactly one; GetApp() returns it from anywhere, and the game's
// application object derives from it and overrides the virtual hooks it
// needs (fonts, cursors, resource loading, image URIs).
//
// It owns the settings file game.cfg, the distribution-channel settings
// (cfg/vendor.cfg), the image registry, the Mersenne twister, the primary
// animation manager (the screen), the framework fonts, the software cursor
// sprite, the theme configuration (cfg/skin.cfg) and the current web
// request. It never owns the script, nor the secondary animation managers
// (their host sprites do).
//
// Everything here runs on the main thread, except LoadMenuResources,
// LoadGameResources and LoadOtherResources, which a loading thread may call:
// they only read settings and forward to the script.
//
// The bodies are split by behaviour: Framework.cpp (construction, start-up,
// shutdown, fonts), FrameworkInput.cpp (the frame, input routing, focus,
// cursor), FrameworkVideo.cpp (video mode, hiding the application),
// FrameworkServices.cpp (volumes, player data, frame rate, loading hooks,
// web requests, saved games). The random helpers forward to foundation's Random.

#include <SDL.h>

#include <list>
#include <string>
#include <vector>

#include "app/EventHandler.h"
#include "foundation/FrPoint.h"
#include "foundation/Random.h"
#include "media/UriImageSource.h"

class AnimationManager;
class Cast;
class CastMemberCursor;
class ConfigFile;
class ConfigFileGame;
class ConfigFileSplash;
class ConfigFileVendor;
class Font;
class Image;
class ImageResources;
class Script;
class WebUpdater;

class Framework : public EventHandler, public UriImageSource {
public:
    Framework();
    ~Framework() override;
    Framework(const Framework&) = delete;
    Framework& operator=(const Framework&) = delete;

    // The one framework object, or null before it exists and after it is gone.
    static Framework* GetApp() { return _theApp; }
    // Asked by the program entry before anything starts: false ends the
    // process at once. There is no start-up restriction on this platform.
    static bool OkToRun(int code, const std::string& text, bool flag)
    {
        (void)code;
        (void)text;
        (void)flag;
        return true;
    }

    // After the framework object is deleted: releases the sound and channel
    // registries and closes the debug log.
    static void ExitChecks();

    // ---- start-up and shutdown (Framework.cpp) ----
    bool OnInit(int argc, char** argv) override;
    void OnExit() override;
    void OnIdle(unsigned ms) override;

    // Registers the fonts named in [registeredfonts] of a fonts file.
    void CreateRegisteredFonts(ConfigFile* fonts);
    int GetDefaultFontSize() const { return _defaultFontSize; }
    int GetDefaultSmallFontSize() const { return _defaultSmallFontSize; }
    int GetDefaultDialogSize() const { return _defaultDialogFontSize; }
    void SetDefaultFontName(const std::string& name) { _defaultFontName = name; }
    // Framework font 1..9 (table in CreateFrameworkFonts); null when not made.
    Font* GetFrameworkFont(int number) const;

    // cfg/skin.cfg, opened on the first call and kept.
    virtual ConfigFile* GetThemeConfig();
    virtual void CloseFrameworkFonts();
    virtual void CreateFrameworkFonts();
    virtual std::string GetGameName();
    // Sets the video mode and returns the new primary manager, or null.
    virtual AnimationManager* CreateAnimationManager(bool fullScreen);
    virtual void CreateFonts();
    virtual void SetDialogAttributes();
    virtual void ParseOPParams(int param);
    // Sets the window's caption and its icon caption.
    virtual void SetTitle(const char* title, const char* iconTitle);
    virtual std::string GetDefaultFontName();
    // The pixel format of the primary manager's paint surface; null without one.
    virtual SDL_PixelFormat* GetSWPixelFormat();
    virtual bool HasInputFocus() { return _inputFocus; }
    virtual void IconifyWindow();
    virtual void SetScript(Script* script);
    virtual Script* GetScript() { return _script; }
    virtual bool AllowDoubleBufferMode();
    virtual bool AllowLoadingThread();
    virtual int GetAppWidth();
    virtual int GetAppHeight();
    // Bits per pixel of the video mode (game.cfg appbytesperpixel, 32).
    virtual int GetAppBytesPerPixel();
    // The chunk size the audio device is opened with.
    virtual int GetAudioBufferSize();
    virtual int GetCPUThreshold();
    virtual int GetSessionId() { return _sessionId; }
    virtual void SetPauseOnTitleBarClick(bool on) { _pauseOnTitleBarClick = on; }
    virtual bool GetPauseOnTitleBarClick() { return _pauseOnTitleBarClick; }
    virtual bool IsFlashAvailable() { return false; }
    virtual int GetNumAudioChannels() { return 16; }
    virtual void WriteRichSavedGameAppData(SDL_RWops* file);
    // Image loading asks these for every name: a name the application can load
    // itself (such as "j2k://...") comes back as a new surface that the caller
    // owns; null lets image loading treat the name as a file path.
    // A picture decoded ahead (PicturesShownFirst) is one of those names
    // until its first load takes it.
    SDL_Surface* LoadURIAsSDLSurface(const std::string& name) override;
    bool IsValidForLoadURI(const std::string& name) override;
    // The pictures the start shows first (the splash's), by file path: each
    // is decoded on a thread of its own from the start of OnInit on, while
    // the window, the sound and the fonts are set up, and the first load of
    // that path takes the decoded picture instead of reading the file. None
    // by default.
    virtual std::vector<std::string> PicturesShownFirst() { return {}; }
    virtual bool MultiplayerGame() { return false; }

    // The settings file game.cfg; it exists from construction to destruction.
    virtual ConfigFileGame* GetGameConfig() { return _gameConfig; }
    ConfigFileVendor* GetVendorConfig() { return _vendorConfig; }
    // The primary animation manager (the screen); null before OnInit.
    AnimationManager* GetAnimationManager() { return _animationManager; }
    CastMemberCursor* GetCursor() { return _cursor; }

    // ---- frame, input routing and focus (FrameworkInput.cpp) ----
    void DoIt() override;
    void OnInputFocus() override;
    void OnInputBlur() override;
    void OnMouseFocus() override;
    void OnMouseBlur() override;
    void ResetScreenMode() override;
    void OnMinimize() override;
    void OnRestore() override;
    void OnExpose() override;
    void OnKeyDown(SDLKey key, SDLMod mod, unsigned short unicode) override;
    void OnKeyUp(SDLKey key, SDLMod mod, unsigned short unicode) override;
    void OnMouseMove(unsigned short x, unsigned short y, short relX, short relY, bool left, bool right,
                     bool middle, bool fourth) override;
    void OnLButtonDown(unsigned short x, unsigned short y) override;
    void OnLButtonUp(unsigned short x, unsigned short y) override;
    void OnRButtonDown(unsigned short x, unsigned short y) override;
    void OnRButtonUp(unsigned short x, unsigned short y) override;
    void OnMButtonDown(unsigned short x, unsigned short y) override;
    void OnMButtonUp(unsigned short x, unsigned short y) override;
    void OnJoystickMove(unsigned char which, unsigned char axis, unsigned char value, short x,
                        short y) override;
    void OnJoystickButtonDown(unsigned char which, unsigned char button) override;
    void OnJoystickButtonUp(unsigned char which, unsigned char button) override;
    void OnJoystickTrigger(unsigned char which, unsigned char trigger, short x, short y) override;

    // Music and sounds paused (false) or resumed (true).
    virtual void AudioFocus(bool on);
    virtual void ShowCursor();
    virtual void HideCursor();
    virtual bool CursorVisible() { return _cursorVisible; }
    virtual void PauseGame(bool withAudio, bool byButton);
    virtual void UnPauseGame(bool withAudio);
    // Builds the software cursor from the splash configuration's cursor
    // records into the scene; the framework owns the sprite.
    virtual void CreateCursors(ConfigFileSplash* splash, Cast* scene);
    // Warps the system pointer and tells every manager.
    virtual void ForceMousePosition(int x, int y);
    // Adds (add true) or removes a secondary manager; hosted-scene sprites
    // call it as their scenes start and stop.
    virtual void RegisterSecondaryAnimationManager(AnimationManager* manager, bool add);
    virtual void SecondaryAnimsMouseDown(int x, int y, int button);
    virtual void SecondaryAnimsMouseUp(int x, int y, int button);
    virtual void SecondaryAnimsRepaintAll();
    virtual void SecondaryAnimsGameTime(bool run);
    // Whether the manager's host sprite is in the current scene and visible.
    virtual bool AnimAllowedToRun(AnimationManager* manager);
    // Whether the outermost host of the manager lies in the primary
    // manager's current scene.
    bool InCurrentCast(AnimationManager* manager);
    const std::list<AnimationManager*>& GetSecondaryAnimationManagers() const { return _secondaryAnims; }

    // ---- services (FrameworkServices.cpp) ----
    virtual bool ToggleDropShadows(bool on);
    virtual void SetVolumeSounds(int volume);
    virtual void SetVolumeMusic(int volume);
    virtual void SetHighDetail(bool on) { _highDetail = on; }
    virtual bool GetHighDetail() { return _highDetail; }
    virtual std::string GetPlayerFileName() { return _playerFileName; }
    virtual std::string GetPlayerName() { return _playerName; }
    virtual std::string GetPlayerNameOnly() { return _playerNameOnly; }
    virtual std::string GetPlayerLocation() { return _playerLocation; }
    virtual void SetPlayerLocation(const std::string& location) { _playerLocation = location; }
    virtual void SetPlayerRating(int rating) { _playerRating = rating; }
    int GetPlayerRating() const { return _playerRating; }
    // The shell writes the current player's three names when a player is chosen.
    void SetPlayerFileName(const std::string& name) { _playerFileName = name; }
    void SetPlayerName(const std::string& name) { _playerName = name; }
    void SetPlayerNameOnly(const std::string& name) { _playerNameOnly = name; }

    // Player titles by rating range (x inclusive, y exclusive).
    int GetTitleIndexWithRating(int rating, int offset);
    std::string GetPlayerTitle(int rating, int offset);
    FrPoint GetPlayerTitleRange(int rating, int offset);
    void SetPlayerTitle(int rating, const std::string& title);
    void SetPlayerTitleRange(int index, const FrPoint& range);
    // Appends a title and its range (the menu configuration fills the list).
    void AddPlayerTitle(const std::string& title, const FrPoint& range);

    virtual bool ShowFPS() { return _showFPS; }
    virtual void ShowFPS(bool on) { _showFPS = on; }
    virtual void SetFPS(int fps);
    virtual int GetFPS() { return _fps; }
    virtual int GetMovingAverageFPS();

    // Called on a loading thread as well as on the main thread.
    virtual bool LoadMenuResources(bool useThread);
    virtual bool LoadGameResources(bool useThread);
    virtual bool LoadOtherResources(int set, bool useThread);

    // Replaces the current web request (waiting for the old one) by a new one.
    virtual void CreateNewWebUpdater(int mode, const std::string& a, const std::string& c);
    virtual void CreateNewWebUpdater(int mode, const std::string& a, const std::string& b,
                                     const std::string& c);
    WebUpdater* GetWebUpdater() { return _webUpdater; }
    // Deletes the finished current request (the shell does so after reading it).
    void DeleteWebUpdater();

    // The user folder without its final "/", cut to fit the buffer.
    void GetSavedGamesPath(char* buffer, int size, const std::string& name);
    void WriteRichSavedGame(const std::string& name, const std::string& extension, const std::string& text,
                            int number, const std::string& gameId, const std::string& text2);
    // Parses "{8-4-4-4-12}" hexadecimal digits into 16 bytes; false (all
    // zero) when the text does not match.
    static bool ConvertStringToGUID(const std::string& text, unsigned char guid[16]);

    int JoystickXToMouseX(int value);
    int JoystickYToMouseY(int value);

    virtual bool WasLaunchedFromSaveGame() { return false; }
    virtual int InitFlashPlayer() { return 0; }
    virtual void FreeFlashPlayer() {}
    virtual void DumpFlashVersion() {}
    virtual void ErrorMessage(const std::string& text) { (void)text; }
    virtual bool IsVistaOrLater() { return false; }
    virtual int GetOSVersion() { return _OSVersionNum; }
    virtual void DetermineOSVersion();
    static bool WasAKeyPressed() { return _aKeyWasPressed; }
    static void AKeyWasPressed(bool on) { _aKeyWasPressed = on; }

    // ---- random helpers: they forward to foundation's Random ----
    static void SetSeed(unsigned seed) { Random::SetSeed(seed); }
    static int RandInt(int a, int b) { return Random::Int(a, b); }
    static float RandFloat(float a, float b) { return Random::Float(a, b); }
    static unsigned RandInt32(unsigned a, unsigned b) { return Random::Int32(a, b); }
    // Reseeds the Mersenne twister; the framework does it once, from the clock.
    static void SeedRandom32(unsigned seed) { Random::SeedInt32(seed); }

    // Strings this platform neither fills nor reads, kept for games that do.
    static std::string ApplicationName;
    static std::string MutexName;
    static std::string _saveGameToLaunch;
    static std::string _cmdLineArgList[10];
    static int _cmdLineNumArgs;
    static std::string _OSVersionName;
    static int _OSVersionNum;

protected:
    // Cursor sprite of the application; a game's own CreateCursors stores
    // its sprite here.
    CastMemberCursor* _cursor = nullptr; // owned
    bool _cursorVisible = true;
    AnimationManager* _animationManager = nullptr; // owned; the screen's manager
    ConfigFileGame* _gameConfig = nullptr;         // owned
    ConfigFileVendor* _vendorConfig = nullptr;     // owned
    Font* _fonts[9] = {};                          // owned; framework fonts 1..9
    WebUpdater* _webUpdater = nullptr;             // owned; the current web request
    struct DecodedAhead;
    // Starts decoding each picture of PicturesShownFirst.
    void DecodeAhead();
    // The decoded picture of that path, taken once (its thread ended); null
    // when none was decoded ahead or it did not decode.
    SDL_Surface* TakeDecodedAhead(const std::string& path);
    // Hands the threads the screen's layout to convert their pictures to
    // (null: none); the first call counts.
    void GiveAheadLayout(const SDL_PixelFormat* format);
    // Waits for the threads and frees what no load took.
    void EndDecodeAhead();
    std::vector<DecodedAhead*> _decodedAhead; // owned

    std::string _playerFileName;
    std::string _playerName;
    std::string _playerNameOnly;
    std::string _playerLocation;
    int _playerRating = 1500;
    std::vector<std::string> _playerTitles;
    std::vector<FrPoint> _playerTitleRanges;

    bool _inputFocus = true;
    bool _swallowDelete = false;
    bool _highDetail = true;
    std::string _defaultFontName;
    int _defaultFontSize = 16;
    int _defaultSmallFontSize = 12;
    int _defaultDialogFontSize = 16;

    int _fpsSamples = 0;
    int _fps = 0;
    bool _showFPS = false;
    int _movingAverageFPS = 0;
    int* _fpsRing = nullptr; // owned; the last 20 rates, oldest first

    std::list<AnimationManager*> _secondaryAnims; // not owned; their host sprites own them
    bool _secondaryAnimsChanged = false;
    // Passes run before the first picture; the audio device begins opening
    // with the first picture, or after kPassesBeforeAudio passes of black.
    static constexpr int kPassesBeforeAudio = 20;
    int _passesBeforePicture = 0;
    Script* _script = nullptr;                 // not owned; the game deletes its script
    ConfigFile* _themeConfig = nullptr;        // owned; cfg/skin.cfg once asked for
    ImageResources* _imageResources = nullptr; // owned
    int _sessionId = 0;
    bool _pauseOnTitleBarClick = true;
    bool _exitCalled = false;
    // game.cfg usedebugvar: the framework's own failure notices are logged.
    bool _verbose = false;
    Image* _customCursorImage = nullptr; // owned; image 4 of the cursor sprite, which does not own it

private:
    // Replaces a press reported at (0, 0) by the cursor sprite's position.
    void CursorPosition(unsigned short& x, unsigned short& y);
    void ButtonDown(unsigned short x, unsigned short y, int button);
    void ButtonUp(unsigned short x, unsigned short y, int button);
    // Waits up to 5 s for the current web request, then deletes it.
    void EndWebUpdater();
    // Clears unfinished saves from the user folder and says once, on stderr
    // too, when nothing can be saved there.
    void CheckUserFolder(const std::string& userFolder);
    // First run: the shipped defaults become the user's game.cfg.
    static void SeedUserSettings(const std::string& userPath);

    static Framework* _theApp; // not owned; the program entry owns it
    static bool _aKeyWasPressed;
};

// Platform operations that take the program out of full screen and hide it.
void GotoTempWindowedMode();
void HideApplication();
void NextApplication();
