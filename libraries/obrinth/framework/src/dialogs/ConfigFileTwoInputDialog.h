#pragma once
// ConfigFileTwoInputDialog: what the readers of the two-input dialogs share
// (tell-a-friend, login): the body text, the OK and Cancel buttons, two text
// inputs with their labels, the title and the "not valid" text. Each dialog's
// reader adds its own labels and texts. cfg/skin.cfg is the parent.
//
// Ownership: the reader owns the two button images it reads and releases
// its fonts with ConfigFile::SafeFontDelete.

#include <string>

#include "dialogs/DialogLayoutGroups.h"
#include "foundation/ConfigFile.h"

class Image;

class ConfigFileTwoInputDialog : public ConfigFile {
public:
    ~ConfigFileTwoInputDialog() override;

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

protected:
    ConfigFileTwoInputDialog(const std::string& path, ConfigFile* parent, bool yield);
};
