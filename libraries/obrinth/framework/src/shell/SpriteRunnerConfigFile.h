#pragma once
// SpriteRunnerConfigFile: the description of a scripted sprite animation
// (cfg/splashanim.cfg): the background, the animation's length and frame
// time ([main]), an optional subtitle style ([subtitle]) and the sprites with
// their starting state ([animations], one AnimData record each). The same
// file holds the keyframe sections "frameFFFFF-SSSSS"; this reader leaves
// them to the splash animation, which reads them through the configuration
// interface.
//
// Owns its records and its subtitle font. A shipped file: flushes are off,
// so entries the animation drops in memory are never written back.

#include <string>
#include <vector>

#include "foundation/Color.h"
#include "foundation/ConfigFile.h"
#include "foundation/FrPoint.h"

class Font;

// The starting state of one sprite of the animation.
struct AnimData {
    std::string _img; // image file; "0" when the key is missing
    int _frames = 1;  // frames side by side in one row
    FrPoint _pos;
    FrPoint _shadow; // kept; the splash sets no shadow from it
    int _pri = 5;
    int _loops = 0; // 0 no loop, below 0 for ever, else that many loops
    int _speed = 0; // ms per frame of the loop
    int _beginDelay = 0;
    int _loopDelay = 0;
    // 1 colour-key transparency on the sprite, 2 image with per-pixel alpha.
    int _transparency = 1;
    int _alpha = 255;
    bool _visible = true;
    bool _smooth = true;
    float _scale = 1.0f;
    float _rotation = 0.0f;
    int _rotMillis = 0;    // above 0 the sprite keeps turning
    std::string _sequence; // a frame command run at set-up
    std::string _mirror;   // "h", "v" or anything else for none
};

class SpriteRunnerConfigFile : public ConfigFile {
public:
    explicit SpriteRunnerConfigFile(const std::string& path);
    ~SpriteRunnerConfigFile() override;
    SpriteRunnerConfigFile(const SpriteRunnerConfigFile&) = delete;
    SpriteRunnerConfigFile& operator=(const SpriteRunnerConfigFile&) = delete;

    std::string _background; // "0": no animation
    int _bgOffset = 0;
    Color _bgColor;
    int _numAnims = 0; // [animations] num as read, not the records kept
    int _seconds = 60;
    // Never below 1: the animation divides a second by it.
    int _frameMillis = 500;
    std::vector<AnimData*> _anims; // owned, in entry order; skipped entries leave no record

    FrPoint _subtitlePos;
    FrPoint _subtitleShadow;
    Color _subtitleCol;
    Color _subtitleShadowCol;
    int _subtitleJustify = 0;
    int _subtitleWidth = 0;
    std::string _subtitleFont;
    int _subtitleFontStyle = 0;
    int _subtitleFontSize = 0;
    Font* _subtitleFontObj = nullptr; // owned; null without a subtitle

private:
    // A number truncated toward zero, saturating at the int range.
    static int Int(const MultiType& value);
};
