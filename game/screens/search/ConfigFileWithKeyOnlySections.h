#pragma once
// ConfigFileWithKeyOnlySections: a configuration file whose bare lines (no
// "=") inside a section are entries whose key and value are the line
// itself. The per-location search files are read with it, so that
// searches.cfg can list ids one per line. Never written back.

#include <string>

#include "foundation/ConfigFile.h"

class ConfigFileWithKeyOnlySections : public ConfigFile {
public:
    ConfigFileWithKeyOnlySections(const std::string& path, bool yield, bool plain, bool requireScrambled,
                                  bool quiet, bool keyOnlyLines)
        : ConfigFile(path, yield, plain, requireScrambled, quiet, keyOnlyLines)
    {
        AllowFlushes(false);
    }
    ~ConfigFileWithKeyOnlySections() override = default;
};
