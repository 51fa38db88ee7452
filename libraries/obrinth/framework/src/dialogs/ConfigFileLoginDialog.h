#pragma once
// ConfigFileLoginDialog: the reader of cfg/dlogin.cfg, the layout of a login
// dialog: as the tell-a-friend reader, with a third label and the user name
// and password label texts. Read only for a multiplayer game, which this
// program never is. cfg/skin.cfg is the parent.
//
// Ownership: the reader owns the two button images it reads and releases
// its fonts with ConfigFile::SafeFontDelete.

#include <string>

#include "dialogs/DialogLayoutGroups.h"
#include "foundation/ConfigFile.h"

class Image;

class ConfigFileLoginDialog : public ConfigFile {
public:
    ConfigFileLoginDialog(const std::string& path, ConfigFile* parent, bool yield);
    ~ConfigFileLoginDialog() override;

    DialogTextGroup bodyText;
    Image* okImage = nullptr; // owned
    FrPoint okPos;
    Image* cancelImage = nullptr; // owned
    FrPoint cancelPos;
    DialogInputGroup textInput;
    DialogInputGroup textInput2;
    DialogLabelGroup info;
    DialogLabelGroup info2;
    DialogLabelGroup info3;
    std::string title;
    std::string notValid;
    std::string userName;
    std::string password;
};
