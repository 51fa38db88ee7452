#pragma once
// ConfigFileLoginDialog: the reader of cfg/dlogin.cfg, the layout of a login
// dialog: the two-input layout with a third label and the user name and
// password label texts. Read only for a multiplayer game, which this program
// never is.

#include <string>

#include "dialogs/ConfigFileTwoInputDialog.h"

class ConfigFileLoginDialog : public ConfigFileTwoInputDialog {
public:
    ConfigFileLoginDialog(const std::string& path, ConfigFile* parent, bool yield);
    ~ConfigFileLoginDialog() override;

    DialogLabelGroup info3;
    std::string userName;
    std::string password;
};
