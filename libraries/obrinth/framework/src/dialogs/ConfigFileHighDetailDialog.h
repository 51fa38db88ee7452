#pragma once
// ConfigFileHighDetailDialog: the reader of cfg/dhighdetail.cfg, the layout of
// the high-detail confirmation: a text box control from [bodytext] and a
// button control from [okbutton]. The options dialog keeps it; nothing shows
// it yet. cfg/skin.cfg is the parent.
//
// Ownership: the reader owns both controls.

#include <string>

#include "dialogs/ControlButton.h"
#include "dialogs/ControlTextBox.h"
#include "foundation/ConfigFile.h"

class ConfigFileHighDetailDialog : public ConfigFile {
public:
    ConfigFileHighDetailDialog(const std::string& path, ConfigFile* parent, bool yield);
    ~ConfigFileHighDetailDialog() override = default;

    ControlTextBox _bodyText;
    ControlButton _okButton;
    bool _bodyTextLoaded = false;
    bool _okButtonLoaded = false;
};
