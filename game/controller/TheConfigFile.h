#pragma once
// TheConfigFile: the reader of cfg/thegame.cfg, the game's own settings: the
// time of the dimming fades around popups and dialogs, and the look of the
// frame-rate text (which the game never makes; the left panel's score and
// jewel texts take their font from the same [stats] section). Everything is
// read in the constructor. The reader owns its font unless it is a
// registered one. Shipped data: never written back.

#include "foundation/Color.h"
#include "foundation/ConfigFile.h"
#include "foundation/FrPoint.h"

class Font;

class TheConfigFile : public ConfigFile {
public:
    static constexpr int kDefaultScreenFadeTime = 500;

    TheConfigFile(const std::string& path, bool yield);
    ~TheConfigFile() override;

    int screenFadeTime = kDefaultScreenFadeTime; // [zls] screenfadetime, ms
    FrPoint menuButtonPos;                       // [menubutton] pos; read, unused
    FrPoint statsPos;                            // [stats] pos
    Color statsColor;                            // [stats] col
    int statsWidth = 0;                          // [stats] width
    Font* statsFont = nullptr;                   // owned unless registered; the font of [stats]
};
