// The left panel's layout (see CLeftPanelConfigFile.h).
#include "hud/CLeftPanelConfigFile.h"

namespace {

// Looks up the panel's positions once, during construction, and keeps them as plain members, so
// their users need no key names.
const char* const kSection = "UIElements";

} // namespace

CLeftPanelConfigFile::CLeftPanelConfigFile(const std::string& path) : ConfigFile(path)
{
    SetName("CLeftPanelConfigFile");
    AllowFlushes(false);
    const FrPoint origin(0, 0);
    backgroundPos = ValueAsPoint(kSection, "bgpos", origin);
    // Key and member names differ here; a key renamed only in this code would no longer match the
    // layout file and would yield 0,0.
    framePos = ValueAsPoint(kSection, "timerbgpos", origin);
    journalPos = ValueAsPoint(kSection, "shelterpos", origin);
    donationBoxPos = ValueAsPoint(kSection, "donationboxpos", origin);
    menuPos = ValueAsPoint(kSection, "menupos", origin);
    mapPos = ValueAsPoint(kSection, "mappos", origin);
    hintPos = ValueAsPoint(kSection, "hintpos", origin);
    evidencePos = ValueAsPoint(kSection, "evidencepos", origin);
}
