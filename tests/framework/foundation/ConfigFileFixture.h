#pragma once
// Shared set-up of the configuration-file tests: every test runs in an empty
// working folder (so that "cfg/globals.cfg" means a file of the test), with
// scrambled mode off, no global files and fast failure off. The debug log
// lives in one temporary user folder for the whole test program, so that
// tests can look for the lines they expect in it.

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "foundation/ConfigFile.h"
#include "HeadlessEnvironment.h"
#include "LogWatch.h"
#include "TestSupport.h"

namespace cftest {

inline ::testing::Environment* const kUserFolder =
    ::testing::AddGlobalTestEnvironment(new testsupport::HeadlessEnvironment());

using Entries = std::map<std::string, std::string>;

inline Entries EntriesOf(const ConfigFile& file)
{
    Entries out;
    for (const auto& entry : file.Entries())
        out[entry.first] = entry.second.Text();
    return out;
}

inline void ResetConfigState()
{
    ConfigFile::DeleteGlobalConfigs();
    ConfigFile::TurnEncryption(false);
    ConfigFile::SetFastFailure(false);
}

using testsupport::LogWatch;

class ConfigFileTestBase : public ::testing::Test {
protected:
    void SetUp() override { ResetConfigState(); }
    void TearDown() override { ResetConfigState(); }

    // Writes cfg/globals.cfg and cfg/strings.cfg and loads them.
    void LoadGlobals(const std::string& globals, const std::string& strings)
    {
        testsupport::WriteFile("cfg/globals.cfg", globals);
        std::remove("cfg/strings.cfg");
        std::remove("cfg/strings.cfge");
        if (!strings.empty())
            testsupport::WriteFile("cfg/strings.cfg", strings);
        ConfigFile::LoadGlobals();
        ASSERT_NE(ConfigFile::_globalCfg, nullptr);
    }

    testsupport::TempDir _dir;
    testsupport::ScopedChdir _cd{_dir.Path()};
};

} // namespace cftest
