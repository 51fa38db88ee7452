#pragma once
// ConfigFilePlayAsDialog: the reader of cfg/dplayas.cfg, the layout of the
// player-profile dialog. It reads everything in its constructor: the six
// button pictures and places, the list box's place, size, colours and font,
// and the texts the shell shows while no player is chosen.
//
// Ownership: the button images and the list font belong to the reader.

#include <string>

#include "foundation/Color.h"
#include "foundation/ConfigFile.h"
#include "foundation/Dimension.h"
#include "foundation/FrPoint.h"

class Font;
class Image;

class ConfigFilePlayAsDialog : public ConfigFile {
public:
    ConfigFilePlayAsDialog(const std::string& path, ConfigFile* parent, bool yield);
    ~ConfigFilePlayAsDialog() override;

    std::string _openSound;
    Image* _okImage = nullptr; // owned
    FrPoint _okPos;
    Image* _cancelImage = nullptr; // owned
    FrPoint _cancelPos;
    Image* _deleteImage = nullptr; // owned
    FrPoint _deletePos;
    Image* _addImage = nullptr; // owned; null unless the file names one
    FrPoint _addPos;
    Image* _upImage = nullptr; // owned
    FrPoint _upPos;
    Image* _downImage = nullptr; // owned
    FrPoint _downPos;
    FrPoint _listPos;
    Dimension _listDim;
    Color _textColor;
    Color _hilightColor;
    Color _backColor;
    Font* _listFont = nullptr; // released with SafeFontDelete
    std::string _welcome;
    int _placement = 1;
    std::string _clickHere;
    bool _listBackground = false;

private:
    int Int(const std::string& section, const std::string& key, const std::string& def);
    Image* Button(const std::string& section, FrPoint& pos, bool perPixelKey);
};
