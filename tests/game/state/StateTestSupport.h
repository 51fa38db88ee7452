#pragma once
// Shared by the game-state tests: every test runs in an empty working folder
// with scrambled mode off, the debug log lives in one temporary user folder
// for the whole program (so a test can look for the line it expects), and
// save-file objects are made the way the save file opens them: raw user
// files that a test may flush and open again.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/ConfigFile.h"
#include "HeadlessEnvironment.h"
#include "LogWatch.h"
#include "TestSupport.h"

namespace statetest {

inline ::testing::Environment* const kUserFolder =
    ::testing::AddGlobalTestEnvironment(new testsupport::HeadlessEnvironment());

using testsupport::LogWatch;

class StateTest : public ::testing::Test {
protected:
    void SetUp() override { ConfigFile::TurnEncryption(false); }

    // A save-file object over a file of the test folder (empty when the file
    // does not exist yet).
    static std::unique_ptr<ConfigFile> OpenSave(const std::string& name = "save.cfg")
    {
        return std::unique_ptr<ConfigFile>(new ConfigFile(name, false, false, false, true, false, true));
    }
    // Writes the text as the file, then opens it as a save file.
    static std::unique_ptr<ConfigFile> SaveWith(const std::string& text, const std::string& name = "save.cfg")
    {
        testsupport::WriteFile(name, text);
        return OpenSave(name);
    }
    // Flushes the object and opens its file anew, as a later load would.
    static std::unique_ptr<ConfigFile> Reopen(std::unique_ptr<ConfigFile> save)
    {
        const std::string path = save->GetPath();
        EXPECT_TRUE(save->Flush());
        save.reset();
        return OpenSave(path);
    }
    static std::vector<std::string> Keys(const ConfigFile& file, const std::string& section)
    {
        return file.GetKeysInSection(section);
    }
    static bool HasKey(const ConfigFile& file, const std::string& section, const std::string& key)
    {
        return file.ValueExists(section, key);
    }

    testsupport::TempDir _dir;
    testsupport::ScopedChdir _cd{_dir.Path()};
};

} // namespace statetest
