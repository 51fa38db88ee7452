#pragma once
// ConfigFileTellAFriendDialog: the reader of cfg/dtellfriend.cfg: the
// two-input layout (sender and recipient) with the "to" and "from" texts.
// The file also holds the dialog's "dialog" section (frame and OK button)
// and the "confirmation" section shown after sending.

#include <string>

#include "dialogs/ConfigFileTwoInputDialog.h"

class ConfigFileTellAFriendDialog : public ConfigFileTwoInputDialog {
public:
    ConfigFileTellAFriendDialog(const std::string& path, ConfigFile* parent, bool yield);

    std::string to;
    std::string from;
};
