// The [DonationBox] section of cfg/commonobjects.cfg (see CDonationBoxConfigFile.h).
#include "hud/CDonationBoxConfigFile.h"

#include "foundation/MultiType.h"

// Hands the path to ConfigFile, turns flushes off, then copies two values into plain fields that
// the donation box reads without further lookups.
CDonationBoxConfigFile::CDonationBoxConfigFile(const std::string& path) : ConfigFile(path)
{
    SetName("CDonationBoxConfigFile");
    AllowFlushes(false);
    pos = ValueAsPoint("DonationBox", "Pos", FrPoint(0, 0));
    animationTime = MultiType::ToInt(Value("DonationBox", "AnimationTime", 1000.0));
}
