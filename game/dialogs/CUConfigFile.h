#pragma once
// CUConfigFile: the reader of the extended layout (skills purchase and level complete): a green done picture, 26
// text lines and [DescFont2].

#include <string>

#include "dialogs/DialogLayoutConfigFile.h"

class CUConfigFile : public DialogLayoutConfigFile {
public:
    explicit CUConfigFile(const std::string& path = "cfg/upgradeDialog.cfg")
        : DialogLayoutConfigFile(path, kUpgrade, "CUConfigFile")
    {}
    ~CUConfigFile() override = default;
};
