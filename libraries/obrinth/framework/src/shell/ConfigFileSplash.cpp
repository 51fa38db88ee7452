/*
 * Reads the splash settings into plain fields in the constructor, with one pass over the
 * background section and one ReadCursor call for each of the four cursor sections. Numbers go
 * through Number, which cuts them to int and logs the ones that do not fit.
 */
#include "shell/ConfigFileSplash.h"

#include <cmath>

ConfigFileSplash::ConfigFileSplash(const std::string& path) : ConfigFile(path)
{
    SetName("ConfigFileSplash");
    AllowFlushes(false);
    _backgroundImg = Value("background", "img").Text();
    _fadeTime = Number("background", "fadetime", Value("background", "fadetime"));
    _music = Value("background", "music", "").Text();
    // A flag counts as set when its whole part is not zero, so 0.5 is cut to 0 and reads as false.
    _noMenu = Number("background", "nomenu", Value("background", "nomenu", 0.0)) != 0;
    _defaultFont = Value("background", "defaultfont", "fonts/arial.ttf").Text();
    _cursorsUsePerPixelAlpha = Number("background", "cursorsuseperpixelalpha",
                                      Value("background", "cursorsuseperpixelalpha", 0.0)) != 0;
    _cursorShadow = ValueAsPoint("background", "cursorshadow", FrPoint(4, 4));
    ReadCursor("arrowcursor", _arrowCursor);
    ReadCursor("specialcursor", _specialCursor);
    ReadCursor("handcursor", _handCursor);
    ReadCursor("waitcursor", _waitCursor);
}

int ConfigFileSplash::Number(const std::string& section, const std::string& key, const MultiType& value)
{
    // Truncated toward zero; a value beyond the int range saturates, and is
    // worth a line because the file surely meant something else.
    const double number = double(value);
    const int result = MultiType::ToInt(number);
    // Comparing with the truncated value keeps a plain fraction quiet: 2.7 gives 2 on both sides,
    // while 3e9 saturates, differs and is logged.
    if (std::isnan(number) || double(result) != std::trunc(number))
        DebugVar2(-1, "%s: [%s] %s is out of range", GetPath().c_str(), section.c_str(), key.c_str());
    return result;
}

void ConfigFileSplash::ReadCursor(const std::string& section, CursorRecord& record)
{
    record._img = Value(section, "img").Text();
    record._frames = Number(section, "frames", Value(section, "frames"));
    record._hotSpot = ValueAsPoint(section, "hotspot", FrPoint(0, 0));
    record._loopDelay = Number(section, "loopdelay", Value(section, "loopdelay", 32.0));
}
