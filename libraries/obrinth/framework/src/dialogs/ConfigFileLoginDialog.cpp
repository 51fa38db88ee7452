// ConfigFileLoginDialog: reading cfg/dlogin.cfg.

#include "dialogs/ConfigFileLoginDialog.h"

// Adds a third label and two label texts to what the base constructor has already read from the
// same file.
ConfigFileLoginDialog::ConfigFileLoginDialog(const std::string& path, ConfigFile* parent, bool yield)
    : ConfigFileTwoInputDialog(path, parent, yield)
{
    SetName("ConfigFileLoginDialog");
    info3.Read(*this, "info3");
    userName = std::string(Value("text", "username", "NoDefault"));
    password = std::string(Value("text", "password", "NoDefault"));
}

// Releases only the font added here; the base destructor runs next and frees the shared images and
// fonts.
ConfigFileLoginDialog::~ConfigFileLoginDialog()
{
    SafeFontDelete(info3.font);
}
