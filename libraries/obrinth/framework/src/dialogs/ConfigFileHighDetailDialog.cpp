// ConfigFileHighDetailDialog: reading cfg/dhighdetail.cfg.

#include "dialogs/ConfigFileHighDetailDialog.h"

// Switches flushes off before loading a text box and a button, and keeps each Load result so that
// a holder can check both controls.
ConfigFileHighDetailDialog::ConfigFileHighDetailDialog(const std::string& path, ConfigFile* parent,
                                                       bool yield)
    : ConfigFile(path, parent, yield)
{
    SetName("ConfigFileHighDetailDialog");
    AllowFlushes(false);
    _bodyTextLoaded = _bodyText.Load(this, "bodytext");
    _okButtonLoaded = _okButton.Load(this, "okbutton");
}
