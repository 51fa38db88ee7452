// ConfigFileTellAFriendDialog: reading cfg/dtellfriend.cfg.

#include "dialogs/ConfigFileTellAFriendDialog.h"

// Adds two label texts to the shared two-input layout. Both are strings, so the base destructor
// still covers all images and fonts.
ConfigFileTellAFriendDialog::ConfigFileTellAFriendDialog(const std::string& path, ConfigFile* parent,
                                                         bool yield)
    : ConfigFileTwoInputDialog(path, parent, yield)
{
    SetName("ConfigFileTellAFriendDialog");
    to = std::string(Value("text", "to", "NoDefault"));
    from = std::string(Value("text", "from", "NoDefault"));
}
