/*
 * Reads the game's fade time, menu button position and stats look from its settings file, once, on
 * construction; the fields then keep those values. The destructor gives up only the font.
 */
#include "controller/TheConfigFile.h"

#include "media/Font.h"
#include "foundation/MultiType.h"

TheConfigFile::TheConfigFile(const std::string& path, bool yield) : ConfigFile(path, yield)
{
    SetName("TheConfigFile");
    screenFadeTime = MultiType::ToInt(double(Value("zls", "screenfadetime", double(kDefaultScreenFadeTime))));
    menuButtonPos = ValueAsPoint("menubutton", "pos", FrPoint(0, 0));
    statsPos = ValueAsPoint("stats", "pos", FrPoint(0, 0));
    statsColor = ValueAsColor("stats", "col", Color(0, 0, 0, 255));
    statsWidth = MultiType::ToInt(double(Value("stats", "width", 0.0)));
    statsFont = GetFont("stats");
}

TheConfigFile::~TheConfigFile()
{
    // The base class's helper decides whether the font is really deleted, since a registered one
    // is not owned here.
    ConfigFile::SafeFontDelete(statsFont);
    statsFont = nullptr;
}
