#pragma once
// CPenalizerCfgFile: cfg/penalty.cfg [Main], the settings of the wrong-click
// watcher: how close wrong clicks must follow one another to count as a
// quick run, how long a quick run may get before the watcher falls silent,
// and the penalty time value (kept; nothing uses it). Read once; never
// written back.

#include <string>

#include "foundation/ConfigFile.h"

class CPenalizerCfgFile : public ConfigFile {
public:
    CPenalizerCfgFile(const std::string& path, bool yield);
    ~CPenalizerCfgFile() override = default;

    int acceptablePeriod = 2; // seconds
    int acceptableCount = 5;
    int penaltyTimeValue = 60;
};
