// The [GameTimer] section of cfg/commonobjects.cfg (see CGameTimerConfigFile.h).
#include "hud/CGameTimerConfigFile.h"

#include "foundation/MultiType.h"

// Copies the clock's position and animation time into fields once; the time goes through MultiType
// to become an int.
CGameTimerConfigFile::CGameTimerConfigFile(const std::string& path) : ConfigFile(path)
{
    SetName("CGameTimerConfigFile");
    AllowFlushes(false);
    pos = ValueAsPoint("GameTimer", "Pos", FrPoint(0, 0));
    animationTime = MultiType::ToInt(Value("GameTimer", "AnimationTime", 1000.0));
}
