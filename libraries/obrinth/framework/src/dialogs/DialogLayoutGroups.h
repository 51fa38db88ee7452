#pragma once
// DialogLayoutGroups: the groups of keys that the readers of the framework's
// small form dialogs (tell-a-friend, login) read per section: a text, a text
// input and a label. Each group is read with the defaults those readers
// share; "none" defaults read as 0 when missing.
//
// Ownership: a group's font belongs to the reader that read it, which
// releases it with ConfigFile::SafeFontDelete.

#include <string>

#include "foundation/Color.h"
#include "foundation/Dimension.h"
#include "foundation/FrPoint.h"

class ConfigFile;
class Font;

struct DialogTextGroup {
    FrPoint pos;
    Dimension dim;
    int justify = 0;
    Font* font = nullptr; // the reader's
    Color colour;
    int shadowDepth = 0;
    Color shadowColour;
    // pos, dim, justify, font, col, shadowdepth, shadowcol.
    void Read(ConfigFile& cfg, const std::string& section);
};

struct DialogInputGroup {
    FrPoint pos;
    Dimension dim;
    int limit = 0;
    Font* font = nullptr; // the reader's
    Color colour;
    Color backColour;
    // pos, dim, limit, font, col, backcol.
    void Read(ConfigFile& cfg, const std::string& section);
};

struct DialogLabelGroup {
    FrPoint pos;
    int width = 0;
    Font* font = nullptr; // the reader's
    Color colour;
    Color shadowColour;
    // pos, width, font, col, shadowcol.
    void Read(ConfigFile& cfg, const std::string& section);
};
