#pragma once
// ConfigFileEnterNameDialog: the reader of cfg/dentername.cfg, the layout of
// the name-entry dialog: prompt, name input, optional location prompt and
// input, info line, message texts and the key-click switch. Everything is
// read in the constructor; cfg/skin.cfg is the parent.
//
// Ownership: the reader owns the OK and Cancel images it reads and releases
// every font it made with ConfigFile::SafeFontDelete.

#include <string>

#include "foundation/Color.h"
#include "foundation/ConfigFile.h"
#include "foundation/Dimension.h"
#include "foundation/FrPoint.h"

class Font;
class Image;

class ConfigFileEnterNameDialog : public ConfigFile {
public:
    struct TextGroup {
        std::string text;
        FrPoint pos;
        Dimension dim;
        int justify = 0;
        Font* font = nullptr; // released by the reader
        Color colour;
        int shadowDepth = 0;
        Color shadowColour;
    };
    struct InputGroup {
        Font* font = nullptr; // released by the reader
        FrPoint pos;
        Dimension dim;
        int limit = 0;
        Color colour;
        Color backColour;
    };
    struct InfoGroup {
        Font* font = nullptr; // released by the reader
        FrPoint pos;
        int width = 0;
        Color colour;
        Color shadowColour;
        int justify = 1;
    };

    static constexpr int kMaxNameLength = 12;

    ConfigFileEnterNameDialog(const std::string& path, ConfigFile* parent, bool yield);
    ~ConfigFileEnterNameDialog() override;

    TextGroup bodyText;
    TextGroup bodyTextLocation;
    Image* okImage = nullptr; // owned
    FrPoint okPos;
    Image* cancelImage = nullptr; // owned
    FrPoint cancelPos;
    InputGroup textInput;
    InputGroup textInputLocation;
    InfoGroup info;
    std::string enter1;
    std::string enter2;
    std::string cannotBeEmpty;
    std::string alreadyInUse;
    bool playClick = false;

private:
    int Int(const std::string& section, const std::string& key, const std::string& def);
    void ReadText(TextGroup& group, const std::string& section, const std::string& strDef,
                  const std::string& justifyDef, const Color& colourDef, const std::string& shadowDef);
    void ReadInput(InputGroup& group, const std::string& section, const std::string& limitDef,
                   const Color& colourDef);
};
