#include "shell/ConfigFileVendor.h"

#include "media/Image.h"

ConfigFileVendor::ConfigFileVendor(const std::string& path) : ConfigFile(path)
{
    SetName("ConfigFileVendor");
    AllowFlushes(false);
    // Read before the global configuration: its missing values are never
    // reported, whatever an earlier file switched on.
    _fastFailureCopy = false;
    _name = Value("vendor", "name", "").Text();
    _canConnect = MultiType::ToInt(Value("vendor", "canConnect", 1.0)) != 0;
    ReadLink("hostlink", _hostLink, true);
    ReadLink("distlink", _distLink, false);
}

ConfigFileVendor::~ConfigFileVendor()
{
    delete _hostLink._image;
    _hostLink._image = nullptr;
    delete _distLink._image;
    _distLink._image = nullptr;
}

void ConfigFileVendor::ReadLink(const std::string& section, ChannelLink& link, bool relPosRequired)
{
    link._url = Value(section, "url", "").Text();
    link._relPos = relPosRequired ? Value(section, "relpos").Text() : Value(section, "relpos", "").Text();
    link._shadow = ValueAsPoint(section, "shadow", FrPoint(0, 0));
    link._useColorKey = MultiType::ToInt(Value(section, "imgusecolorkey", 1.0)) != 0;
    // Four frames in one row: normal, pressed, hover, disabled. A picture
    // that does not load gives no image at all; there is no registry fallback.
    link._image = NewImage(section, "img", !link._useColorKey, 4, 1);
    if (link._image && !link._image->GetCanvas()) {
        delete link._image;
        link._image = nullptr;
    }
    link._perPixel = MultiType::ToInt(Value(section, "imgperpixel", 0.0)) != 0;
    link._perPixelAccuracy = MultiType::ToInt(Value(section, "imgperpixelaccuracy", 1.0)) != 0;
}
