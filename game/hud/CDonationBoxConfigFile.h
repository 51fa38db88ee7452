#pragma once
// CDonationBoxConfigFile: section [DonationBox] of cfg/commonobjects.cfg, read once when
// constructed: where the donation box stands ("Pos", default 0,0) and how long its
// count animation runs ("AnimationTime", default 1000 ms).
//
// Ownership: the widget owns its reader. Shipped data: never written back.

#include <string>

#include "foundation/ConfigFile.h"
#include "foundation/FrPoint.h"

class CDonationBoxConfigFile : public ConfigFile {
public:
    explicit CDonationBoxConfigFile(const std::string& path);
    ~CDonationBoxConfigFile() override = default;

    FrPoint pos;
    int animationTime = 1000;
};
