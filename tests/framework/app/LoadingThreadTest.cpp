// The loading thread: loading image groups in the background while the main
// thread only polls IsRunning(), the wait for the start signal, a Kill that
// ends a loader that never started (and one between two images) without
// hanging, deleting a loader that never started, and the modes that load
// nothing.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "media/Canvas.h"
#include "app/Framework.h"
#include "media/ImageResource.h"
#include "media/ImageResources.h"
#include "app/LoadingThread.h"
#include "scene/FrameWake.h"
#include "TestSupport.h"

namespace fs = std::filesystem;

namespace {

// Polls every millisecond, at most about three seconds, for the condition.
template <typename Condition> bool WaitFor(Condition condition, int limitMs = 3000)
{
    for (int i = 0; i < limitMs; ++i) {
        if (condition())
            return true;
        SDL_Delay(1);
    }
    return condition();
}

// A loader whose body the test can wait out.
class JoinableLoader : public LoadingThread {
public:
    using LoadingThread::LoadingThread;
    using LoadingThread::WaitForThread;
};

class LoadingThreadTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        testsupport::UseDummyDrivers();
        ASSERT_NE(nullptr, testsupport::OpenDummyScreen(800, 600, SDL_INIT_VIDEO | SDL_INIT_NOPARACHUTE));
    }
    static void TearDownTestSuite()
    {
        Canvas::SetDefaultPixelFormat(nullptr);
        SDL_Quit();
    }

    // The shipped registry, run from the assembled resources folder.
    void UseShippedRegistry()
    {
        _cwd.reset(new testsupport::ScopedChdir(testsupport::ResourcesDir()));
        _registry.reset(new ImageResources("cfg/images.cfg", "images", true));
    }

    // A registry of one group of n small pictures, in a temporary folder.
    void UseLongGroup(int n)
    {
        fs::create_directories(_dir.File("cfg"));
        fs::create_directories(_dir.File("images"));
        SDL_Surface* tile = SDL_CreateRGBSurface(SDL_SWSURFACE, 8, 8, 32, 0xFF0000, 0xFF00, 0xFF, 0);
        ASSERT_NE(nullptr, tile);
        SDL_FillRect(tile, nullptr, SDL_MapRGB(tile->format, 200, 40, 40));
        ASSERT_EQ(0, SDL_SaveBMP(tile, _dir.File("images/tile.bmp").c_str()));
        SDL_FreeSurface(tile);
        std::string cfg = "[images]\n[long]\n";
        for (int i = 0; i < n; ++i)
            cfg += "tile" + std::to_string(i) + "=images/tile.bmp,1,1,opaque\n";
        testsupport::WriteFile(_dir.File("cfg/images.cfg"), cfg);
        _cwd.reset(new testsupport::ScopedChdir(_dir.Path()));
        _registry.reset(new ImageResources("cfg/images.cfg", "images", true));
    }

    void TearDown() override
    {
        _registry.reset();
        _cwd.reset();
    }

    bool Loaded(const std::string& key) { return _registry->GetAsset(key) != nullptr; }

    testsupport::TempUserFolder _user;
    testsupport::TempDir _dir;
    std::unique_ptr<testsupport::ScopedChdir> _cwd;
    std::unique_ptr<ImageResources> _registry;
};

} // namespace

TEST_F(LoadingThreadTest, LoadsAnImageGroupInTheBackgroundAndReportsTheEnd)
{
    UseShippedRegistry();
    ASSERT_EQ(0u, _registry->Count());
    auto loader = std::make_unique<LoadingThread>(nullptr, 3, true, "demo_group");
    EXPECT_TRUE(loader->WasStarted());
    EXPECT_EQ("LoadingThread", loader->GetName());
    // The main thread only polls, as the shell does.
    ASSERT_TRUE(WaitFor([&] { return !loader->IsRunning(); }));
    EXPECT_EQ(1, loader->GetReturnValue());
    EXPECT_TRUE(Loaded("img_demo_tiles"));
    EXPECT_TRUE(Loaded("img_demo_badge"));
    EXPECT_TRUE(Loaded("img_demo_orbit"));
    EXPECT_EQ(3u, _registry->Count());
    loader.reset();
    // The sheets are usable on the main thread.
    EXPECT_EQ(3, ImageResources::Get("img_demo_tiles")->GetNumFrames());
}

TEST_F(LoadingThreadTest, SecondGroupIsLoadedOnlyInModeThree)
{
    UseShippedRegistry();
    {
        LoadingThread both(nullptr, 3, true, "demo_group", "images");
        ASSERT_TRUE(WaitFor([&] { return !both.IsRunning(); }));
        EXPECT_EQ(1, both.GetReturnValue());
        EXPECT_EQ("images", both.GetGroup2());
    }
    EXPECT_TRUE(Loaded("img_demo_orbit"));
    EXPECT_TRUE(Loaded("img_background"));
    EXPECT_TRUE(Loaded("img_red_star"));

    // Other modes keep no second group.
    LoadingThread other(nullptr, 0, true, "demo_group", "images");
    EXPECT_EQ("", other.GetGroup2());
}

TEST_F(LoadingThreadTest, ALoaderNotYetStartedWaitsThenLoadsOnStartLoading)
{
    UseShippedRegistry();
    LoadingThread loader(nullptr, 3, false, "demo_group");
    EXPECT_FALSE(loader.WasStarted());
    ASSERT_TRUE(WaitFor([&] { return loader.WaitingForStart(); }));
    EXPECT_TRUE(loader.IsRunning());
    EXPECT_EQ(0u, _registry->Count());

    loader.StartLoading();
    EXPECT_TRUE(loader.WasStarted());
    ASSERT_TRUE(WaitFor([&] { return !loader.IsRunning(); }));
    EXPECT_FALSE(loader.WaitingForStart());
    EXPECT_EQ(1, loader.GetReturnValue());
    EXPECT_EQ(3u, _registry->Count());
}

// The start signal given at once, before the body has had a chance to reach
// its wait (most of these loaders are not even scheduled yet), and given
// while it is about to wait: the wait has no time limit, so a signal that
// fell between the body's look at the flag and its wait would leave the
// loader waiting for good and the poll below would run out.
TEST_F(LoadingThreadTest, AStartSignalGivenBeforeTheLoaderWaitsIsNeverLost)
{
    UseLongGroup(1);
    for (int round = 0; round < 200; ++round) {
        LoadingThread loader(nullptr, 0, false, "long");
        loader.StartLoading();
        ASSERT_TRUE(WaitFor([&] { return !loader.IsRunning(); })) << "round " << round;
        EXPECT_EQ(0, loader.GetReturnValue());
    }
    LoadingThread loader(nullptr, 3, false, "long");
    loader.StartLoading();
    ASSERT_TRUE(WaitFor([&] { return !loader.IsRunning(); }));
    EXPECT_EQ(1, loader.GetReturnValue());
    EXPECT_TRUE(Loaded("tile0"));
}

// On a driven clock the frame loop waits for the work in flight: a loader
// counts from its start signal until its body has ended, so that the wait
// ends only once the load is done, and a loader that never starts never
// holds a frame up.
TEST_F(LoadingThreadTest, ALoaderCountsAsWorkInFlightFromItsStartUntilItsLoadIsDone)
{
    // Each picture is followed by a 1 ms yield: the group takes a while.
    const int n = 200;
    UseLongGroup(n);
    ASSERT_EQ(0, FrameWake::WorkInFlight());
    {
        LoadingThread idle(nullptr, 3, false, "long");
        ASSERT_TRUE(WaitFor([&] { return idle.WaitingForStart(); }));
        EXPECT_EQ(0, FrameWake::WorkInFlight()) << "a loader waiting for its start is no work";
    }
    EXPECT_EQ(0, FrameWake::WorkInFlight());

    // A started loader killed before its load ends is no longer work.
    {
        LoadingThread killed(nullptr, 3, true, "long");
        EXPECT_EQ(1, FrameWake::WorkInFlight());
        ASSERT_TRUE(WaitFor([&] { return _registry->Count() >= 2; }));
        killed.Kill();
        EXPECT_EQ(0, FrameWake::WorkInFlight());
    }
    EXPECT_LT(_registry->Count(), size_t(n));

    LoadingThread loader(nullptr, 3, false, "long");
    loader.StartLoading();
    EXPECT_EQ(1, FrameWake::WorkInFlight()) << "counted before the body may begin";
    ASSERT_TRUE(FrameWake::WaitForWork(10000));
    // The count falls only once the body is through: the whole group is in.
    EXPECT_FALSE(loader.IsRunning());
    EXPECT_EQ(size_t(n), _registry->Count());
    EXPECT_EQ(1, loader.GetReturnValue());
}

TEST_F(LoadingThreadTest, KillEndsALoaderThatNeverStarted)
{
    UseShippedRegistry();
    auto loader = std::make_unique<LoadingThread>(nullptr, 3, false, "demo_group");
    ASSERT_TRUE(WaitFor([&] { return loader->WaitingForStart(); }));
    const Uint32 before = SDL_GetTicks();
    loader->Kill();
    // Kill wakes the wait for the start; the wait's own bound is a second.
    EXPECT_LT(SDL_GetTicks() - before, 500u);
    EXPECT_FALSE(loader->IsRunning());
    EXPECT_EQ(-1, loader->GetReturnValue());
    EXPECT_EQ(nullptr, loader->GetThread());
    loader.reset();
    EXPECT_EQ(0u, _registry->Count());
}

TEST_F(LoadingThreadTest, StopEndsALoaderThatNeverStarted)
{
    UseShippedRegistry();
    JoinableLoader loader(nullptr, 3, false, "demo_group");
    ASSERT_TRUE(WaitFor([&] { return loader.WaitingForStart(); }));
    loader.Stop();
    EXPECT_FALSE(loader.IsRunning());
    // The stop wakes the wait, which ends without loading: a start given
    // afterwards finds no body left to begin.
    loader.WaitForThread();
    EXPECT_FALSE(loader.WaitingForStart());
    loader.StartLoading();
    EXPECT_EQ(0, loader.GetReturnValue());
    EXPECT_EQ(0u, _registry->Count());
}

TEST_F(LoadingThreadTest, DeletingALoaderThatNeverStartedDoesNotHang)
{
    UseShippedRegistry();
    auto* loader = new LoadingThread(nullptr, 3, false, "demo_group");
    ASSERT_TRUE(WaitFor([&] { return loader->WaitingForStart(); }));
    const Uint32 before = SDL_GetTicks();
    delete loader;
    EXPECT_LT(SDL_GetTicks() - before, 500u);
    EXPECT_EQ(0u, _registry->Count());
}

TEST_F(LoadingThreadTest, KillStopsAGroupBetweenTwoImages)
{
    const int n = 400;
    UseLongGroup(n);
    LoadingThread loader(nullptr, 3, true, "long");
    ASSERT_TRUE(WaitFor([&] { return _registry->Count() >= 2; }));
    loader.Kill();
    EXPECT_EQ(-1, loader.GetReturnValue());
    // Kill waits for the body: nothing loads after it returns.
    EXPECT_EQ(nullptr, loader.GetThread());
    EXPECT_LT(_registry->Count(), size_t(n));
}

TEST_F(LoadingThreadTest, ModesThatLoadNothingReturnZero)
{
    UseShippedRegistry();
    // 0, 4 and 99 are no mode; 1, 2 and 100 need a framework to load through.
    for (int mode : {0, 4, 99, 1, 2, 100}) {
        SCOPED_TRACE(mode);
        LoadingThread loader(nullptr, mode, true, "demo_group");
        ASSERT_TRUE(WaitFor([&] { return !loader.IsRunning(); }));
        EXPECT_EQ(0, loader.GetReturnValue());
    }
    EXPECT_EQ(0u, _registry->Count());
}

TEST_F(LoadingThreadTest, WithoutARegistryModeThreeFailsWithZero)
{
    LoadingThread loader(nullptr, 3, true, "demo_group");
    ASSERT_TRUE(WaitFor([&] { return !loader.IsRunning(); }));
    EXPECT_EQ(0, loader.GetReturnValue());
}

namespace {

// A framework whose resource hooks record who called them, and how.
class RecordingFramework : public Framework {
public:
    bool LoadMenuResources(bool useThread) override { return Record("menu", 0, useThread); }
    bool LoadGameResources(bool useThread) override { return Record("game", 0, useThread); }
    bool LoadOtherResources(int set, bool useThread) override { return Record("other", set, useThread); }

    bool Record(const char* hook, int set, bool useThread)
    {
        called = hook;
        calledSet = set;
        calledWithThread = useThread;
        calledOn = SDL_ThreadID();
        return answer;
    }

    std::string called;
    int calledSet = -1;
    bool calledWithThread = false;
    Uint32 calledOn = 0;
    bool answer = true;
};

class LoadingThroughFrameworkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::UseDummyDrivers();
        _cwd.reset(new testsupport::ScopedChdir(testsupport::ResourcesDir()));
        _app.reset(new RecordingFramework());
    }
    void TearDown() override
    {
        _app.reset();
        _cwd.reset();
    }

    testsupport::TempUserFolder _user;
    std::unique_ptr<testsupport::ScopedChdir> _cwd;
    std::unique_ptr<RecordingFramework> _app;
};

} // namespace

TEST_F(LoadingThroughFrameworkTest, ResourceSetsAreLoadedThroughTheFrameworkOnTheLoaderThread)
{
    struct Case {
        int mode;
        bool answer;
        const char* hook;
        int set;
        int result;
    };
    const Case cases[] = {
        {1, true, "menu", 0, 1},  {1, false, "menu", 0, 0},     {2, true, "game", 0, 1},
        {2, false, "game", 0, 0}, {100, true, "other", 100, 1}, {150, false, "other", 150, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        _app->called.clear();
        _app->answer = c.answer;
        LoadingThread loader(_app.get(), c.mode, true, "unused");
        EXPECT_EQ(_app.get(), loader.GetParent());
        ASSERT_TRUE(WaitFor([&] { return !loader.IsRunning(); }));
        EXPECT_EQ(c.result, loader.GetReturnValue());
        EXPECT_EQ(c.hook, _app->called);
        EXPECT_EQ(c.set, _app->calledSet);
        EXPECT_TRUE(_app->calledWithThread);
        EXPECT_NE(SDL_ThreadID(), _app->calledOn);
    }
}

TEST_F(LoadingThroughFrameworkTest, TheFrameworksOwnRegistryServesModeThree)
{
    LoadingThread loader(_app.get(), 3, false, "demo_group");
    loader.StartLoading();
    ASSERT_TRUE(WaitFor([&] { return !loader.IsRunning(); }));
    EXPECT_EQ(1, loader.GetReturnValue());
    EXPECT_TRUE(ImageResources::Instance()->GetAsset("img_demo_orbit") != nullptr);
}
