#pragma once
// COKM3ConfigFile: the match-3 board's reader of the OK layout.

#include <string>

#include "dialogs/DialogLayoutConfigFile.h"

class COKM3ConfigFile : public DialogLayoutConfigFile {
public:
    explicit COKM3ConfigFile(const std::string& path = "cfg/ok3BDialog.cfg")
        : DialogLayoutConfigFile(path, kOk, "COKM3ConfigFile")
    {}
    ~COKM3ConfigFile() override = default;
};
