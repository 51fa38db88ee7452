#pragma once
// AnimatedAppScript: the application script with a keyframed splash
// animation. While the menu resources load in the background it plays the
// timed sprite commands of cfg/splashanim.cfg over the splash, lets the
// player skip them with Return, Space or Escape, and then hands the shell on
// to the splash fade-out (state 6). It fills in the splash states 2 to 5 and
// the two splash hooks of AppScript; the game's script derives from it.
//
// Keyframe sections are named "frameFFFFF-SSSSS" (frame, sprite); each entry
// is one change, its key the command's argument and its value the command
// code. For one sprite, frame and command only one change stays: the entry
// last in byte order; the others are dropped from the file in memory (the
// file is shipped data and never written back).
//
// Ownership: the script owns the animation reader, the keyframe changes, the
// sprite images, the sounds, the music and the background picture; the scene
// owns the sprites and the subtitle (they are deleted when removed from it).
// Main thread only.

#include <map>
#include <string>
#include <vector>

#include "shell/AppScript.h"

class Image;
class Sound;
class SpriteRunnerConfigFile;
struct AnimData;

// One scheduled command of the splash animation.
struct KeyframeChange {
    KeyframeChange(int sprite, int command) : _sprite(sprite), _command(command) {}
    int _sprite;  // position in the script's sprite list
    int _command; // the command code
    std::string _text;
};

class AnimatedAppScript : public AppScript {
public:
    static constexpr int kFrameStepAfterEndMs = 500;
    static constexpr int kNoAnimationWaitMs = 50;
    static constexpr int kSkipDelayMs = 10;

    AnimatedAppScript(Framework* framework, GameTime* clock);
    ~AnimatedAppScript() override;

    void DoState(int state) override;
    // Return, Space or Escape in state 3 skip the animation.
    bool KeyUp(SDLKey key, SDLMod modifiers, unsigned short character, bool alphanumeric) override;
    void CreateSplashObjects() override;
    void DeleteSplashObjects() override;

    // Loads the animation file, its keyframes and the sprite images.
    virtual void BeginAnimation(const std::string& path, bool yield);
    // Removes everything the animation made; with fadeSounds the sounds and
    // music fade first and the main thread waits for them.
    virtual void CleanUpAnimation(bool fadeSounds);
    virtual void ProcessSpriteCommand(CastMemberImage* sprite, int command, const std::string& argument);
    // Removes and frees every change of that frame.
    virtual void DeleteKeyFrame(int frame);
    virtual void AddKeyframeChange(int frame, int command, const std::string& argument, int sprite);
    // Runs the changes of the current frame.
    virtual void ShowStuffAtFrame();
    virtual void GetDefaultStuff(int index, CastMemberImage* sprite, AnimData* data);
    // Stops music and sounds, clears the subtitle and installs the background.
    virtual void ResetGlobalAnimationDefaults();
    // Creates the sprites in their starting state.
    virtual void SetupSprites();

    // ---- read access for the game script and tests ----
    int GetFrame() const { return _frame; }
    int GetFrameCount() const;
    bool HasAnimation() const { return _hasAnimation; }
    SpriteRunnerConfigFile* GetAnimConfig() { return _animConfig; }
    const std::map<int, std::vector<KeyframeChange*>>& GetKeyframes() const { return _keyframes; }
    const std::vector<CastMemberImage*>& GetSprites() const { return _sprites; }
    CastMemberText* GetSubtitle() { return _subtitle; }
    Image* GetBackgroundImage() { return _backgroundImage; }
    size_t GetSoundCount() const { return _sounds.size(); }
    // The animation file the splash plays; cfg/splashanim.cfg.
    virtual std::string SplashAnimationFile() { return "cfg/splashanim.cfg"; }
    // Splits "a,b,c" at commas.
    static std::vector<std::string> SplitArgument(const std::string& argument);

protected:
    using Fields = std::vector<std::string>;
    // The splash's own commands of ProcessSpriteCommand's table: 93 a
    // cross-fade to a new background, 94 music ("fadeout[,ms]" or
    // "file[,ms[,times[,position]]]"), 95 a new background at once, 96 the
    // subtitle's text, 97 a zoom of the background ("scale,x,y"), 98 a sound
    // ("file[,loops]", each file loaded once).
    void SplashCrossFade(const std::string& argument, const Fields& fields);
    void SplashMusic(const std::string& argument, const Fields& fields);
    void SplashBackground(const std::string& argument, const Fields& fields);
    void SplashSubtitle(const std::string& argument, const Fields& fields);
    void SplashZoom(const std::string& argument, const Fields& fields);
    void SplashSound(const std::string& argument, const Fields& fields);
    // A new picture of the file, or of the animation's own background when empty.
    Image* NewBackground(const std::string& file);
    void ReleaseBackground();

    Image* _backgroundImage = nullptr;                      // owned; may be null
    SpriteRunnerConfigFile* _animConfig = nullptr;          // owned; null when no animation is loaded
    std::map<int, std::vector<KeyframeChange*>> _keyframes; // changes owned
    int _frame = 0;
    std::vector<CastMemberImage*> _sprites; // not owned; the scene deletes them
    std::vector<Image*> _spriteImages;      // owned; null for a record without a picture
    std::map<std::string, Sound*> _sounds;  // owned
    CastMemberText* _subtitle = nullptr;    // not owned; the scene deletes it
    Music* _music = nullptr;                // owned; may be null
    bool _hasAnimation = false;
};
