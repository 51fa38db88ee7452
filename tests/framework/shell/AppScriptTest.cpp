// The shell script's usage tracker exists only when game.cfg asks for it,
// and then it is made once and kept.

#include <gtest/gtest.h>

#include <ostream>

#include <cstdlib>
#include <string>

#include "shell/AppScript.h"
#include "app/Framework.h"
#include "scene/GameTime.h"
#include "platform/Platform.h"
#include "TestSupport.h"
#include "shell/Tracker.h"

namespace {

struct TrackerCase {
    const char* settings; // the [game] section of game.cfg, or null for no file
    bool tracked;
};

inline void PrintTo(const TrackerCase& c, std::ostream* os)
{
    *os << (c.settings ? ::testing::PrintToString(std::string(c.settings)) : std::string("no settings file"));
}

class AppScriptTrackerTest : public ::testing::TestWithParam<TrackerCase> {};

TEST_P(AppScriptTrackerTest, TheTrackerFollowsTheBetaTrackerSetting)
{
    testsupport::UseDummyDrivers();
    testsupport::TempUserFolder user;
    testsupport::TempDir resources;
    testsupport::ScopedChdir cwd(resources.Path());
    if (GetParam().settings)
        testsupport::WriteFile(platform::GetApplicationSupportFolder() + "game.cfg", GetParam().settings);
    {
        Framework framework;
        GameTime clock;
        AppScript script(&clock);
        Tracker* tracker = script.GetTracker();
        EXPECT_EQ(tracker != nullptr, GetParam().tracked);
        EXPECT_EQ(script.GetTracker(), tracker) << "made once and kept";
    }
    Framework::ExitChecks();
}

INSTANTIATE_TEST_SUITE_P(Settings, AppScriptTrackerTest,
                         ::testing::Values(TrackerCase{"[game]\r\nbetatracker=1\r\n", true},
                                           TrackerCase{"[game]\r\nbetatracker=0\r\n", false},
                                           TrackerCase{nullptr, false}));

TEST(AppScriptWithoutFramework, HasNoTracker)
{
    GameTime clock;
    AppScript script(&clock);
    EXPECT_EQ(script.GetTracker(), nullptr);
}

} // namespace
