#pragma once
// CYNConfigFile: the jewel board's reader of the yes/no layout (skip question).

#include <string>

#include "dialogs/DialogLayoutConfigFile.h"

class CYNConfigFile : public DialogLayoutConfigFile {
public:
    explicit CYNConfigFile(const std::string& path = "cfg/yesNoDialog.cfg")
        : DialogLayoutConfigFile(path, kYesNo, "CYNConfigFile")
    {}
    ~CYNConfigFile() override = default;
};
