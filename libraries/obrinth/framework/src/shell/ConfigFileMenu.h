#pragma once
// ConfigFileMenu: cfg/menu.cfg, the designer's description of the main
// menu, read once into plain records that the shell's menu builder turns
// into sprites: the background and its music, the greeting line, the news
// lines, the update button with the texts of the update offers, seven fixed
// buttons, up to ten start buttons, the looping animations, the promotion
// link, the process-wide number separator and the player rating titles (the
// titles go to the framework's lists).
//
// Ownership: the reader owns every picture, record and animation it made,
// and its fonts unless they are registered fonts. Sprites built from its
// pictures show copies that share the pictures' sheets, so they must be gone
// before the reader is deleted. Built on the menu loader's thread, used on
// the main thread only once the shell's "menu resources loaded" flag is set.
// A shipped file: never written back.

#include <string>
#include <vector>

#include "foundation/Color.h"
#include "foundation/ConfigFile.h"
#include "foundation/FrPoint.h"

class Font;
class Image;

// One picture sprite of the menu.
struct MenuScreenButton {
    Image* _image = nullptr; // owned by the ConfigFileMenu that made the record; may be null
    FrPoint _pos;
    FrPoint _shadow;
    int _priority = 0;
    int _alpha = 0;
    bool _perPixelAccuracy = false;
};

// One looping menu animation: a picture strip, or an animation script.
struct Anim {
    MenuScreenButton _button;
    std::string _config; // the animation-script file; empty for a picture animation
    int _frames = 0;
    int _loops = 0;
    int _speed = 0;
    int _beginDelay = 0;
    int _loopDelay = 0;
    bool _transparency = false;
};

class ConfigFileMenu : public ConfigFile {
public:
    // The parent is the theme file (cfg/skin.cfg): the theme keys are read
    // from it; without one they take their defaults.
    ConfigFileMenu(const std::string& path, ConfigFile* parent, bool yield);
    ~ConfigFileMenu() override;
    ConfigFileMenu(const ConfigFileMenu&) = delete;
    ConfigFileMenu& operator=(const ConfigFileMenu&) = delete;

    void SetNews(const std::string& text) { _newsText = text; }
    void SetPromo(const std::string& text) { _promoLink = text; }
    // The process-wide number separator: "," until a menu file names another.
    static std::string GetNumSeparator();

    Image* _backgroundImage = nullptr; // owned; may be null
    int _fadeTime = 0;
    std::string _musicName;
    std::string _volumeSound;
    FrPoint _dropShadowDefault{7, 7};

    FrPoint _welcomePos;
    int _welcomeWidth = 0;
    int _welcomeJustify = 0;
    Color _welcomeColor;
    Color _welcomeShadowColor;
    FrPoint _welcomeShadow;
    int _welcomePriority = 0;
    Font* _welcomeFont = nullptr; // owned unless registered; may be null
    int _welcomePlacement = 0;

    int _wrapSplit = 0;
    std::string _wrapEnd;

    FrPoint _newsPos;
    int _newsWidth = 0;
    int _newsJustify = 0;
    Color _newsColor;
    Color _newsShadowColor;
    FrPoint _newsShadow;
    int _newsPriority = 0;
    Font* _newsFont = nullptr; // owned unless registered; may be null
    int _newsLineLength = 0;

    MenuScreenButton* _updateButton = nullptr; // owned
    std::string _updateAvailableText;
    std::string _newerVersionText;
    std::string _newerVersionRequiredText;
    std::string _downloadNowText;
    std::string _specialNewsText;
    std::string _clickYesText;

    MenuScreenButton* _playButton = nullptr;      // owned
    MenuScreenButton* _playerButton = nullptr;    // owned
    MenuScreenButton* _optionsButton = nullptr;   // owned
    MenuScreenButton* _highscoreButton = nullptr; // owned
    MenuScreenButton* _creditsButton = nullptr;   // owned
    MenuScreenButton* _rulesButton = nullptr;     // owned
    MenuScreenButton* _quitButton = nullptr;      // owned

    int _animCount = 0;
    std::vector<Anim*> _anims; // owned, in file order
    int _startButtonCount = 0;
    std::vector<MenuScreenButton*> _startButtons; // owned, in file order

    std::string _promoLink;
    std::string _newsText;

private:
    static int Int(const MultiType& value);
    // The file named by fileKey when it loads, else the registry entry named
    // by nameKey, else null.
    Image* Picture(const std::string& section, const std::string& nameKey, const std::string& fileKey,
                   bool perPixel, int columns, int rows);
    // A fixed button (required pri and alpha) or a start or update button
    // (pri 1 and alpha 255 by default).
    MenuScreenButton* ReadButton(const std::string& section, bool fixed);
    void ReadTitles();
};
