#pragma once
// ConfigFileTellAFriendDialog: the reader of cfg/dtellfriend.cfg: the title,
// the sender and recipient inputs with their labels, and the texts. The file
// also holds the dialog's "dialog" section (frame and OK button) and the
// "confirmation" section shown after sending. cfg/skin.cfg is the parent.
//
// Ownership: the reader owns the two button images it reads and releases
// its fonts with ConfigFile::SafeFontDelete.

#include <string>

#include "dialogs/DialogLayoutGroups.h"
#include "foundation/ConfigFile.h"

class Image;

class ConfigFileTellAFriendDialog : public ConfigFile {
public:
    ConfigFileTellAFriendDialog(const std::string& path, ConfigFile* parent, bool yield);
    ~ConfigFileTellAFriendDialog() override;

    DialogTextGroup bodyText;
    Image* okImage = nullptr; // owned
    FrPoint okPos;
    Image* cancelImage = nullptr; // owned
    FrPoint cancelPos;
    DialogInputGroup textInput;
    DialogInputGroup textInput2;
    DialogLabelGroup info;
    DialogLabelGroup info2;
    std::string title;
    std::string notValid;
    std::string to;
    std::string from;
};
