#pragma once
// CGameTimerConfigFile: section [GameTimer] of cfg/commonobjects.cfg, read once when
// constructed: where the HUD clock stands ("Pos", default 0,0) and how long its
// count animation runs ("AnimationTime", default 1000 ms).
//
// Ownership: the widget owns its reader. Shipped data: never written back.

#include <string>

#include "foundation/ConfigFile.h"
#include "foundation/FrPoint.h"

class CGameTimerConfigFile : public ConfigFile {
public:
    explicit CGameTimerConfigFile(const std::string& path);
    ~CGameTimerConfigFile() override = default;

    FrPoint pos;
    int animationTime = 1000;
};
