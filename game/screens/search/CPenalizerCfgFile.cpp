/*
 * Reads the three numbers during construction, once the base has the file, with 2, 5 and 60
 * standing in for absent keys.
 */
#include "screens/search/CPenalizerCfgFile.h"

#include "foundation/MultiType.h"

CPenalizerCfgFile::CPenalizerCfgFile(const std::string& path, bool yield) : ConfigFile(path, yield)
{
    SetName("CPenalizerCfgFile");
    AllowFlushes(false);
    acceptablePeriod = MultiType::ToInt(double(Value("Main", "AcceptableWrongClickPeriod", 2.0)));
    acceptableCount = MultiType::ToInt(double(Value("Main", "AcceptableWrongClicksCount", 5.0)));
    penaltyTimeValue = MultiType::ToInt(double(Value("Main", "PenaltyTimeValue", 60.0)));
}
