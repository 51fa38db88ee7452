/*
 * Reads the vendor section's settings once, at construction.
 */
#include "ConfigFileVendor.h"

ConfigFileVendor::ConfigFileVendor(const std::string& path) : ConfigFile(path)
{
    SetName("ConfigFileVendor");
    AllowFlushes(false);
    _name = Value("vendor", "name", "").Text();
    // Cut to an integer before the test, so 0.5 counts as false.
    _canConnect = static_cast<int>(double(Value("vendor", "canConnect", 1.0))) != 0;
}
