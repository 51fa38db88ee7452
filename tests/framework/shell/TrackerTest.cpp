// The usage tracker: the pause accounting in whole seconds of the tick
// source, and the exact queries of its two reports, which it hands to the
// framework as tracking requests.

#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "FakeClock.h"
#include "HeadlessEnvironment.h"
#include "TestSupport.h"
#include "app/Framework.h"
#include "foundation/Debug.h"
#include "shell/Tracker.h"

namespace {

// SDL's dummy drivers and a user folder of the program's own, for every test.
::testing::Environment* const kHeadless =
    ::testing::AddGlobalTestEnvironment(new testsupport::HeadlessEnvironment());

class TrackerFixture : public ::testing::Test {
protected:
    testsupport::ScopedFakeClock _clock{0, 0, false};
    Uint32& ticks = testsupport::GameTicks();
};

// A framework that records the requests it is asked for instead of sending them.
class RecordingFramework : public Framework {
public:
    using Framework::CreateNewWebUpdater;
    void CreateNewWebUpdater(int mode, const std::string& a, const std::string& b,
                             const std::string& c) override
    {
        requests.push_back({mode, a + "|" + b + "|" + c});
    }
    std::vector<std::pair<int, std::string>> requests;
};

} // namespace

TEST_F(TrackerFixture, PauseAccountingAddsEachPauseAndIgnoresUnmatchedEnds)
{
    ticks = 100999;
    Tracker tracker(nullptr, nullptr);
    EXPECT_FALSE(tracker.TrackerLevelPaused(false)); // an end without a start
    EXPECT_EQ(tracker.GetLevelPausedTotal(), 0);
    EXPECT_TRUE(tracker.TrackerLevelPaused(true)); // second 100
    ticks = 107000;
    EXPECT_FALSE(tracker.TrackerLevelPaused(true)); // already paused: start kept
    ticks = 110500;
    EXPECT_TRUE(tracker.TrackerLevelPaused(false));
    EXPECT_EQ(tracker.GetLevelPausedTotal(), 10);
    tracker.TrackerLevelPaused(true);
    ticks = 113000;
    tracker.TrackerLevelPaused(false);
    EXPECT_EQ(tracker.GetLevelPausedTotal(), 13);

    // A new level starts its pause total afresh; its time excludes pauses.
    ticks = 200000;
    tracker.TrackerLevelStart(10, 3);
    EXPECT_EQ(tracker.GetLevelPausedTotal(), 0);
    tracker.TrackerLevelPaused(true);
    ticks = 204000;
    tracker.TrackerLevelPaused(false);
    ticks = 210000;
    EXPECT_EQ(tracker.GetLevelTimeMinusPauses(), 6);
}

TEST_F(TrackerFixture, ReportsSendTheExactQueriesAsTrackingRequests)
{
    testsupport::TempUserFolder user;
    testsupport::TempDir resources;
    testsupport::ScopedChdir cwd(resources.Path());
    const std::string oldName = Debug::GetProductName();
    const std::string oldVersion = Debug::GetProductVersion();
    Debug::SetProductName("Zelmora Cases");
    Debug::SetProductVersion("1.0 beta");
    {
        RecordingFramework framework;
        const int session = framework.GetSessionId();
        Tracker tracker(&framework, nullptr);

        ticks = 42999;
        tracker.TrackerStartGame("story mode&x=1");
        ASSERT_EQ(framework.requests.size(), 1u);
        EXPECT_EQ(framework.requests[0].first, 3);
        // Texts are encoded, so a blank or an "&" cannot break the query.
        EXPECT_EQ(framework.requests[0].second,
                  "cmd=startgame&id=0&session=" + std::to_string(session) +
                      "&time=42&name=Zelmora%20Cases&var=story%20mode%26x%3D1&ver=1.0%20beta&api=1||");

        // A level end without a start reports zeros for its beginning.
        ticks = 50000;
        tracker.TrackerLevelEnd(2, 500, 1, 4, 77, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10);
        ASSERT_EQ(framework.requests.size(), 2u);
        EXPECT_EQ(framework.requests[1].second,
                  "cmd=endlevel&id=0&session=" + std::to_string(session) +
                      "&level=2&btime=0&etime=50&bscore=0&escore=500&blives=0&elives=1&endcause=4&prevtime=77"
                      "&pausetime=0&misc1=1&misc2=2&misc3=3&misc4=4&misc5=5&misc6=6&misc7=7&misc8=8&misc9=9"
                      "&misc10=10||");

        // With a start: its second, score and lives, and the pauses since.
        tracker.TrackerLevelStart(120, 3);
        tracker.TrackerLevelPaused(true);
        ticks = 53000;
        tracker.TrackerLevelPaused(false);
        ticks = 60000;
        tracker.TrackerLevelEnd(3, 900, 2, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
        EXPECT_NE(
            framework.requests[2].second.find("&level=3&btime=50&etime=60&bscore=120&escore=900&blives=3"
                                              "&elives=2&endcause=1&prevtime=0&pausetime=3&"),
            std::string::npos)
            << framework.requests[2].second;

        // A start report too long for a request is not sent.
        tracker.TrackerStartGame(std::string(1000, 'v'));
        EXPECT_EQ(framework.requests.size(), 3u);
    }
    Debug::SetProductName(oldName);
    Debug::SetProductVersion(oldVersion);
    Framework::ExitChecks();
}
