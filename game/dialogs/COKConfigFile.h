#pragma once
// COKConfigFile: the jewel board's reader of the OK layout.

#include <string>

#include "dialogs/DialogLayoutConfigFile.h"

class COKConfigFile : public DialogLayoutConfigFile {
public:
    explicit COKConfigFile(const std::string& path = "cfg/ok3BDialog.cfg")
        : DialogLayoutConfigFile(path, kOk, "COKConfigFile")
    {}
    ~COKConfigFile() override = default;
};
