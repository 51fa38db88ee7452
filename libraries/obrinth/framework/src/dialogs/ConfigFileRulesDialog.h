#pragma once
// ConfigFileRulesDialog: the reader of cfg/drules.cfg: the pages (a title and
// a rule text each), the picture strip with one column per page, the done,
// next and previous buttons and the look of the title and the text.
// cfg/skin.cfg is the parent.
//
// Ownership: the reader owns the picture strip and the button controls and
// releases its fonts with ConfigFile::SafeFontDelete.

#include <string>
#include <vector>

#include "dialogs/ControlButton.h"
#include "foundation/Color.h"
#include "foundation/ConfigFile.h"
#include "foundation/Dimension.h"
#include "foundation/FrPoint.h"

class Font;
class Image;

class ConfigFileRulesDialog : public ConfigFile {
public:
    ConfigFileRulesDialog(const std::string& path, ConfigFile* parent, bool yield);
    ~ConfigFileRulesDialog() override;

    int _pages;
    Image* _rulesImage; // owned
    FrPoint _rulesImagePos;
    bool _rulesPerPixel;
    ControlButton _doneButton;
    ControlButton _nextButton;
    ControlButton _prevButton;
    Font* _titleFont; // released with SafeFontDelete
    Color _titleColor;
    FrPoint _titlePos;
    int _titleWidth;
    int _titleJustify;
    Color _titleShadowColor;
    int _titleShadowDepth;
    Font* _textFont; // released with SafeFontDelete
    Color _textColor;
    FrPoint _textPos;
    Dimension _textDim;
    int _textJustify;
    Color _textShadowColor;
    int _textShadowDepth;
    std::vector<std::string> _titles;
    std::vector<std::string> _rules;

private:
    int Int(const std::string& section, const std::string& key, const std::string& def);
};
