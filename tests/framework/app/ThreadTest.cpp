// Threads: the states an owner sees (start, pause, resume, stop, the end of
// the body), one thread per Start while running, a cooperative Kill, and a
// destructor that waits for its body.

#include <gtest/gtest.h>

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

#include "HeadlessEnvironment.h"
#include "TestSupport.h"
#include "app/Thread.h"

namespace {

// SDL's dummy drivers and a user folder of the program's own, for every test.
::testing::Environment* const kHeadless =
    ::testing::AddGlobalTestEnvironment(new testsupport::HeadlessEnvironment());

// Waits up to about two seconds for the condition; the bound keeps a broken
// thread from hanging the test.
template <typename Condition> bool WaitFor(Condition condition)
{
    for (int i = 0; i < 2000; ++i) {
        if (condition())
            return true;
        SDL_Delay(1);
    }
    return condition();
}

// A body that counts its runs and its notifications. It works until it is
// stopped or cancelled, or, when given a result, returns that at once.
class ProbeThread : public Thread {
public:
    explicit ProbeThread(int immediateResult = -1000) : _immediate(immediateResult) {}
    ~ProbeThread() override
    {
        deleting = true;
        ClearRunning();
        WaitForThread();
    }

    int OnExecute() override
    {
        bodyId = SDL_ThreadID();
        ++bodies;
        if (_immediate != -1000)
            return _immediate;
        while (IsRunning() && !CancelRequested() && !ignoreStop.load())
            SDL_Delay(1);
        // A body that keeps working a while after being told to stop.
        while (ignoreStop.load() && !release.load())
            SDL_Delay(1);
        if (finished)
            finished->store(true);
        return 7;
    }
    using Thread::WaitForThread;
    void OnStart() override { ++starts; }
    void OnStop() override { ++stops; }
    void OnPause() override { ++pauses; }
    void OnResume() override { ++resumes; }

    std::atomic<int> bodies{0};
    std::atomic<int> starts{0};
    std::atomic<int> stops{0};
    std::atomic<int> pauses{0};
    std::atomic<int> resumes{0};
    std::atomic<bool> ignoreStop{false};
    std::atomic<bool> release{false};
    std::atomic<bool> deleting{false};     // the delete has begun
    std::atomic<bool>* finished = nullptr; // not owned; outlives the thread
    std::atomic<Uint32> bodyId{0};         // the id the body saw for its own thread

    void QuickStart() { StartWithoutWaiting(true); }

private:
    int _immediate;
};

class ThreadTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ASSERT_EQ(0, SDL_Init(SDL_INIT_TIMER | SDL_INIT_NOPARACHUTE)) << SDL_GetError();
    }
    static void TearDownTestSuite() { SDL_Quit(); }
};

} // namespace

TEST_F(ThreadTest, NewObjectIsIdleUntilStarted)
{
    ProbeThread t;
    EXPECT_FALSE(t.IsRunning());
    EXPECT_FALSE(t.IsPaused());
    EXPECT_EQ(nullptr, t.GetThread());
    EXPECT_EQ(0u, t.GetThreadID());
    EXPECT_EQ(0, t.GetReturnValue());
    // No thread exists, so no body can run.
    EXPECT_EQ(0, t.bodies.load());
}

TEST_F(ThreadTest, StartPauseResumeStopAsTheOwnerSeesThem)
{
    ProbeThread t;
    t.Start();
    EXPECT_TRUE(t.IsRunning());
    EXPECT_NE(nullptr, t.GetThread());
    EXPECT_NE(0u, t.GetThreadID());
    EXPECT_EQ(1, t.starts.load());
    ASSERT_TRUE(WaitFor([&] { return t.bodies.load() == 1; }));

    t.Pause();
    EXPECT_TRUE(t.IsPaused());
    EXPECT_TRUE(t.IsRunning());
    EXPECT_EQ(1, t.pauses.load());
    t.Resume();
    EXPECT_FALSE(t.IsPaused());
    EXPECT_EQ(1, t.resumes.load());

    t.Stop();
    EXPECT_FALSE(t.IsRunning());
    EXPECT_EQ(1, t.stops.load());
}

TEST_F(ThreadTest, StartWhileRunningMakesNoSecondThread)
{
    ProbeThread t;
    t.Start();
    SDL_Thread* first = t.GetThread();
    t.Start();
    t.Start();
    EXPECT_EQ(first, t.GetThread());
    EXPECT_EQ(1, t.starts.load());
    ASSERT_TRUE(WaitFor([&] { return t.bodies.load() >= 1; }));
    t.Stop();
    t.WaitForThread();
    EXPECT_EQ(1, t.bodies.load());
}

TEST_F(ThreadTest, BodyThatEndsByItselfStopsTheObjectAndKeepsItsResult)
{
    ProbeThread t(42);
    t.Start();
    ASSERT_TRUE(WaitFor([&] { return !t.IsRunning(); }));
    // The thread function stops the object on the thread, once.
    ASSERT_TRUE(WaitFor([&] { return t.stops.load() == 1; }));
    EXPECT_EQ(42, t.GetReturnValue());
}

TEST_F(ThreadTest, ObjectCanBeStartedAgainAfterItsBodyEnded)
{
    ProbeThread t(5);
    t.Start();
    ASSERT_TRUE(WaitFor([&] { return !t.IsRunning(); }));
    t.Start();
    ASSERT_TRUE(WaitFor([&] { return t.bodies.load() == 2 && !t.IsRunning(); }));
    EXPECT_EQ(2, t.starts.load());
}

TEST_F(ThreadTest, KillEndsACooperativeBodyAndReportsMinusOne)
{
    ProbeThread t;
    t.Start();
    ASSERT_TRUE(WaitFor([&] { return t.bodies.load() == 1; }));
    const Uint32 before = SDL_GetTicks();
    t.Kill();
    EXPECT_LT(SDL_GetTicks() - before, 1000u);
    EXPECT_FALSE(t.IsRunning());
    EXPECT_EQ(-1, t.GetReturnValue());
    EXPECT_EQ(nullptr, t.GetThread());
    EXPECT_EQ(0u, t.GetThreadID());
    EXPECT_GE(t.stops.load(), 1);
}

TEST_F(ThreadTest, KillWithoutAThreadOnlyStops)
{
    ProbeThread t;
    t.Kill();
    EXPECT_FALSE(t.IsRunning());
    EXPECT_EQ(0, t.GetReturnValue());
    EXPECT_EQ(1, t.stops.load());
}

TEST_F(ThreadTest, DeletingARunningThreadWaitsForItsBody)
{
    std::atomic<bool> finished{false};
    auto* t = new ProbeThread();
    t->finished = &finished;
    t->ignoreStop = true;
    t->Start();
    ASSERT_TRUE(WaitFor([&] { return t->bodies.load() == 1; }));
    // The body is let go only after the delete has begun, so a delete that
    // returns with the body finished has waited for it.
    SDL_Thread* releaser = SDL_CreateThread(
        [](void* data) -> int {
            auto* probe = static_cast<ProbeThread*>(data);
            while (!probe->deleting.load())
                SDL_Delay(1);
            probe->release.store(true);
            return 0;
        },
        t);
    ASSERT_NE(nullptr, releaser);
    delete t;
    EXPECT_TRUE(finished.load());
    SDL_WaitThread(releaser, nullptr);
}

TEST_F(ThreadTest, BaseBodyReturnsZero)
{
    Thread t;
    t.Start();
    ASSERT_TRUE(WaitFor([&] { return !t.IsRunning(); }));
    EXPECT_EQ(0, t.GetReturnValue());
}

// ---- threads started without waiting for them to run ----------------------------

TEST_F(ThreadTest, AQuickStartedBodyRunsWithItsIdAndResultButNoSdlRecord)
{
    ProbeThread t(42);
    t.QuickStart();
    t.Start();
    EXPECT_EQ(1, t.starts.load());
    EXPECT_EQ(nullptr, t.GetThread());
    const Uint32 id = t.GetThreadID();
    EXPECT_NE(0u, id);
    ASSERT_TRUE(WaitFor([&] { return !t.IsRunning() && t.stops.load() == 1; }));
    EXPECT_EQ(id, t.bodyId.load()) << "the owner and the body see the same id";
    EXPECT_EQ(42, t.GetReturnValue());

    // Started again, it waits for the finished body first and runs a second one.
    t.Start();
    ASSERT_TRUE(WaitFor([&] { return t.bodies.load() == 2 && !t.IsRunning(); }));
    EXPECT_EQ(2, t.starts.load());
}

TEST_F(ThreadTest, AQuickStartedBodyIsKilledAndWaitedForAsAnyOther)
{
    ProbeThread killed;
    killed.QuickStart();
    killed.Start();
    ASSERT_TRUE(WaitFor([&] { return killed.bodies.load() == 1; }));
    killed.Kill();
    EXPECT_FALSE(killed.IsRunning());
    EXPECT_EQ(-1, killed.GetReturnValue());
    EXPECT_EQ(0u, killed.GetThreadID());

    std::atomic<bool> finished{false};
    auto* deleted = new ProbeThread();
    deleted->finished = &finished;
    deleted->ignoreStop = true;
    deleted->QuickStart();
    deleted->Start();
    ASSERT_TRUE(WaitFor([&] { return deleted->bodies.load() == 1; }));
    std::thread releaser([deleted] {
        while (!deleted->deleting.load())
            SDL_Delay(1);
        deleted->release.store(true);
    });
    delete deleted;
    EXPECT_TRUE(finished.load()) << "the delete waited for the body";
    releaser.join();
}
