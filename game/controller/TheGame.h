#pragma once
// The game's application object. It narrows the framework where the game
// needs its own answers: no framework fonts, its own two-image cursor, its
// own audio buffer size, pausing when the window loses the keyboard, and
// the decoding of the "j2k://" search-scene pictures.
//
// It creates the game controller, TheScript, as the primary manager's
// script once the framework has started, and owns it. Key presses and
// releases go to the match-3 screen once it exists, and the developer keys
// (left Control + left Shift + left Alt + Z, then Control+1 to 4) are
// recognised here.

#include <SDL.h>

#include <string>

#include "app/Framework.h"

class GameTime;
class TheScript;

class TheGame : public Framework {
public:
    TheGame();
    ~TheGame() override;

    bool OnInit(int argc, char** argv) override;
    void DoIt() override;
    void OnExit() override;
    void OnInputFocus() override;
    void OnInputBlur() override;
    void AudioFocus(bool on) override;
    void OnKeyDown(SDLKey key, SDLMod mod, unsigned short unicode) override;
    // The game's own key handling only; the framework's is not asked. The
    // script hears releases (Return, Space, Escape skip the splash).
    void OnKeyUp(SDLKey key, SDLMod mod, unsigned short unicode) override;
    // The game has no framework fonts.
    void CreateFrameworkFonts() override;
    // An arrow and a hand cursor, no shadow, no looping.
    void CreateCursors(ConfigFileSplash* splash, Cast* scene) override;
    // [game] audiobuffersize, read anew; 1536 when missing (-1).
    int GetAudioBufferSize() override;
    bool MultiplayerGame() override { return false; }
    // The controller's game resources; false while there is no controller.
    bool LoadGameResources(bool useThread) override;
    int GetCPUThreshold() override { return 800; }
    bool IsValidForLoadURI(const std::string& name) override;
    // The splash's stage and its sprites' pictures, as its animation names them.
    std::vector<std::string> PicturesShownFirst() override;
    // "j2k://" names are decoded here; the caller owns the surface.
    SDL_Surface* LoadURIAsSDLSurface(const std::string& name) override;

    static constexpr int kWidth = 800;
    static constexpr int kHeight = 600;

    // The missing-file picture when no file of that name opens; else null.
    SDL_Surface* GenerateErrorSurfaceIfMissing(const std::string& name);

    static TheGame* theApp; // the one application object; null outside its life

    TheScript* GetTheScript() { return _script; }
    // The developer keys' acknowledgement (AU_CHEAT_SOUND, no cue).
    virtual void PlayCheatSound();
    // Makes the controller on the primary manager's clock; tests make theirs.
    virtual TheScript* CreateScript(GameTime* clock);
    bool DeveloperKeys() const { return _developerKeys; }

private:
    TheScript* _script = nullptr; // owned; the primary manager's script
    bool _developerKeys = false;
    Uint32 _statsLastTime = 0;
    int _frameCount = 0;
    bool _loadingIndicatorImage = false;
};
