#pragma once
// ConfigFileVendor: the distribution-channel file cfg/vendor.cfg. It names
// the channel through which this copy reached the player (the product's
// distributor for the whole run), says whether the start-up update check
// may connect at all, and describes the two optional logo buttons of the
// main menu: the host's link and the distributor's link. The framework reads
// it in its constructor, keeps it for the whole run and deletes it at exit;
// the menu builder makes the logo buttons from the links.
//
// The reader owns the two logo pictures; the menu's logo sprites show copies
// of them and must be gone before the reader is deleted. A shipped file:
// never written back.

#include <string>

#include "foundation/ConfigFile.h"
#include "foundation/FrPoint.h"

class Image;

// One logo button of the main menu.
struct ChannelLink {
    // The web address a click opens; empty makes the logo button disabled.
    std::string _url;
    // The key, in the menu.cfg section named like this link's section, whose
    // point places the logo.
    std::string _relPos;
    // Where the logo stands: 0,0 after reading; the menu builder stores the
    // point it found through _relPos here.
    FrPoint _pos;
    FrPoint _shadow;
    Image* _image = nullptr; // owned by the reader; may be null
    bool _useColorKey = true;
    // The picture carries its own alpha: the logo gets no drop shadow.
    bool _perPixel = false;
    bool _perPixelAccuracy = true;
};

class ConfigFileVendor : public ConfigFile {
public:
    explicit ConfigFileVendor(const std::string& path);
    ~ConfigFileVendor() override;
    ConfigFileVendor(const ConfigFileVendor&) = delete;
    ConfigFileVendor& operator=(const ConfigFileVendor&) = delete;

    // The distribution channel identifier; empty when the key is missing.
    std::string _name;
    // [vendor] canConnect (default 1): the start-up update check may run.
    bool _canConnect = true;
    ChannelLink _hostLink; // [hostlink]
    ChannelLink _distLink; // [distlink]

private:
    void ReadLink(const std::string& section, ChannelLink& link, bool relPosRequired);
};
