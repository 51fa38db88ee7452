#pragma once
// ConfigFileDeleteNameDialog: the reader of cfg/ddelname.cfg: a body text, a
// delete text (always combined into the background), Yes and No buttons,
// and the texts around the player's name. cfg/skin.cfg is the parent.
//
// Ownership: the four controls are members and die with the reader.

#include <string>

#include "dialogs/ControlButton.h"
#include "dialogs/ControlLabel.h"
#include "dialogs/ControlTextBox.h"
#include "foundation/ConfigFile.h"

class ConfigFileDeleteNameDialog : public ConfigFile {
public:
    ConfigFileDeleteNameDialog(const std::string& path, ConfigFile* parent, bool yield);
    ~ConfigFileDeleteNameDialog() override = default;

    ControlTextBox bodyText;
    ControlLabel deleteText;
    ControlButton yesButton;
    ControlButton noButton;
    std::string beforeName;
    std::string afterName;
};
