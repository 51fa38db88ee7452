#pragma once
// CRMConfigFile: the shell's reader of the relaxed-mode layout; its base object reads the same file, so the
// layout's sounds stay registered for the reader's life. The game controller's override of the shell's
// CreateRelaxedConfig() hook makes it.

#include <string>

#include "dialogs/DialogLayoutConfigFile.h"

class CRMConfigFile : public DialogLayoutConfigFile {
public:
    explicit CRMConfigFile(const std::string& path = "cfg/relaxedDialog.cfg")
        : DialogLayoutConfigFile(path, kRelaxed, "CRMConfigFile")
    {}
    ~CRMConfigFile() override = default;
};
