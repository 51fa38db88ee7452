#pragma once
// CYNM3ConfigFile: the match-3 board's reader of the yes/no layout (skip question).

#include <string>

#include "dialogs/DialogLayoutConfigFile.h"

class CYNM3ConfigFile : public DialogLayoutConfigFile {
public:
    explicit CYNM3ConfigFile(const std::string& path = "cfg/yesNoDialog.cfg")
        : DialogLayoutConfigFile(path, kYesNo, "CYNM3ConfigFile")
    {}
    ~CYNM3ConfigFile() override = default;
};
