#pragma once
// CLeftPanelConfigFile: cfg/leftpanel.cfg, which lays out the left panel.
// Its constructor reads eight points of section [UIElements], each 0,0 when
// missing. Sections "vehicleslot<N>" belong to the pet slots, which nothing
// in the game builds.
//
// Ownership: the controller owns the reader for its whole life. Shipped
// data: never written back.

#include <string>

#include "foundation/ConfigFile.h"
#include "foundation/FrPoint.h"

class CLeftPanelConfigFile : public ConfigFile {
public:
    explicit CLeftPanelConfigFile(const std::string& path);
    ~CLeftPanelConfigFile() override = default;

    FrPoint backgroundPos;  // "bgpos": the background; paper and clock face stand relative to it
    FrPoint framePos;       // "timerbgpos": the frame
    FrPoint journalPos;     // "shelterpos": the journal button
    FrPoint donationBoxPos; // "donationboxpos": read, placed nothing
    FrPoint menuPos;        // "menupos": the menu button
    FrPoint mapPos;         // "mappos": the map button
    FrPoint hintPos;        // "hintpos": the hint slots when made
    FrPoint evidencePos;    // "evidencepos": the evidence case
};
