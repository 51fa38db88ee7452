#pragma once
// ConfigFileSplash: the application shell's start-up settings, cfg/splash.cfg:
// the splash picture, fade time and music, whether the menu is skipped, the
// default font, and the four software cursors that the framework builds its
// cursor sprite from. The shell creates it at start and keeps it for the
// whole run. All values are read once, in the constructor, into plain
// fields. A shipped file: never written back.

#include <string>

#include "foundation/ConfigFile.h"
#include "foundation/FrPoint.h"

class ConfigFileSplash : public ConfigFile {
public:
    // One software cursor: a strip of frames side by side in one row.
    struct CursorRecord {
        std::string _img; // image file; "0" when the key is missing
        int _frames = 0;
        FrPoint _hotSpot;    // the pixel of a frame that marks the pointer
        int _loopDelay = 32; // ms between animation loops
    };

    explicit ConfigFileSplash(const std::string& path);
    ~ConfigFileSplash() override = default;

    std::string _backgroundImg;
    int _fadeTime = 0;
    bool _noMenu = false;
    std::string _music;
    std::string _defaultFont;
    bool _cursorsUsePerPixelAlpha = false;
    FrPoint _cursorShadow{4, 4};
    CursorRecord _arrowCursor;
    CursorRecord _specialCursor;
    CursorRecord _handCursor;
    CursorRecord _waitCursor;

private:
    int Number(const std::string& section, const std::string& key, const MultiType& value);
    void ReadCursor(const std::string& section, CursorRecord& record);
};
