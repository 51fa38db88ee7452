// ConfigFilePlayAsDialog: reading cfg/dplayas.cfg.

#include "dialogs/ConfigFilePlayAsDialog.h"

#include "foundation/MultiType.h"
#include "media/Image.h"

// Reads the profile dialog's layout in one pass, with Button loading each picture and its position
// together. The add button is the optional one and is looked up before it is loaded. The
// destructor frees what was loaded.
ConfigFilePlayAsDialog::ConfigFilePlayAsDialog(const std::string& path, ConfigFile* parent, bool yield)
    : ConfigFile(path, parent, yield)
{
    SetName("ConfigFilePlayAsDialog");
    _openSound = std::string(Value("openanim", "sound", "none"));
    _okImage = Button("okbutton", _okPos, true);
    _cancelImage = Button("cancelbutton", _cancelPos, true);
    _deleteImage = Button("deletebutton", _deletePos, true);
    // Either key can name the add picture: "imgname" is tried first, then "img". With both empty,
    // Button is not called, so _addImage stays null and _addPos keeps its initial value.
    std::string addName = std::string(Value("addbutton", "imgname", ""));
    if (addName.empty())
        addName = std::string(Value("addbutton", "img", ""));
    if (!addName.empty())
        _addImage = Button("addbutton", _addPos, true);
    // The arrows pass false, so a "perpixel" key in their sections is not read.
    _upImage = Button("upbutton", _upPos, false);
    _downImage = Button("downbutton", _downPos, false);
    _listPos = ValueAsPoint("playerlist", "pos", FrPoint(0, 0));
    _listDim = ValueAsDimension("playerlist", "dim", Dimension(0, 0));
    _textColor = ValueAsColor("playerlist", "textcol", Color(0, 0, 0, 255));
    _hilightColor = ValueAsColor("playerlist", "hilightcol", Color(0, 0, 0, 255));
    _backColor = ValueAsColor("playerlist", "backcol", Color(0, 0, 0, 255));
    // A back colour with alpha 0 means that the list has no background of its own. The default has
    // alpha 255, so leaving out "backcol" gives an opaque black one.
    _listBackground = _backColor.GetA() != 0;
    _listFont = GetFont("playerlist");
    _welcome = std::string(Value("text", "welcome", "NoDefault"));
    _placement = Int("text", "placement", "1");
    _clickHere = std::string(Value("text", "clickhere", "NoDefault"));
}

ConfigFilePlayAsDialog::~ConfigFilePlayAsDialog()
{
    // _addImage may be null here, which delete accepts.
    Image* images[] = {_okImage, _cancelImage, _deleteImage, _addImage, _upImage, _downImage};
    for (Image* image : images)
        delete image;
    SafeFontDelete(_listFont);
}

int ConfigFilePlayAsDialog::Int(const std::string& section, const std::string& key, const std::string& def)
{
    return MultiType::ToInt(Value(section, key, def));
}

// Returns a picture the caller must own and writes its position through pos.
Image* ConfigFilePlayAsDialog::Button(const std::string& section, FrPoint& pos, bool perPixelKey)
{
    // The test of perPixelKey comes first, so the key is looked up only for buttons that allow it.
    const bool perPixel = perPixelKey && Int(section, "perpixel", "0") != 0;
    Image* image = SmartNewImage(section, "imgname", "img", perPixel, 1, 1);
    pos = ValueAsPoint(section, "pos", FrPoint(0, 0));
    return image;
}
