#include "shell/ConfigFileVendor.h"

ConfigFileVendor::ConfigFileVendor(const std::string& path) : ConfigFile(path)
{
    SetName("ConfigFileVendor");
    AllowFlushes(false);
    _name = Value("vendor", "name", "").Text();
    _canConnect = MultiType::ToInt(Value("vendor", "canConnect", 1.0)) != 0;
}
