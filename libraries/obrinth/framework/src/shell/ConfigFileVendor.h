#pragma once
// ConfigFileVendor: the distribution-channel file cfg/vendor.cfg. It names
// the channel through which this copy reached the player (the product's
// distributor for the whole run) and says whether the start-up update check
// may connect at all. The framework reads it in its constructor, keeps it
// for the whole run and deletes it at exit.
//
// This is the part the framework reads; the menu's logo links join it with
// the application shell. A shipped file: never written back.

#include <string>

#include "foundation/ConfigFile.h"

class ConfigFileVendor : public ConfigFile {
public:
    explicit ConfigFileVendor(const std::string& path);
    ~ConfigFileVendor() override = default;

    // The distribution channel identifier; empty when the key is missing.
    std::string _name;
    // [vendor] canConnect (default 1): the start-up update check may run.
    bool _canConnect = true;
};
