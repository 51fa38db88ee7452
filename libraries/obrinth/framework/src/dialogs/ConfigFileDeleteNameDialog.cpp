// ConfigFileDeleteNameDialog: reading cfg/ddelname.cfg.

#include "dialogs/ConfigFileDeleteNameDialog.h"

// Loads two text controls and two buttons from their own sections, then reads the strings placed
// around a name. With the defaults, a player called Bob gives "Delete Bob?".
ConfigFileDeleteNameDialog::ConfigFileDeleteNameDialog(const std::string& path, ConfigFile* parent,
                                                       bool yield)
    : ConfigFile(path, parent, yield)
{
    SetName("ConfigFileDeleteNameDialog");
    bodyText.Load(this, "bodytext");
    deleteText.Load(this, "deletetext");
    deleteText.SetCombine(true);
    yesButton.Load(this, "yesbutton");
    noButton.Load(this, "nobutton");
    beforeName = std::string(Value("deletetext2", "beforename", "Delete "));
    afterName = std::string(Value("deletetext2", "aftername", "?"));
}
