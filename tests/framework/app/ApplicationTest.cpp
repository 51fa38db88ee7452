// The main loop driven by pushed SDL events under the dummy video driver.
#include "app/EventHandler.h"
#include "FakeClock.h"
#include "HeadlessEnvironment.h"
#include "TestSupport.h"
#include "foundation/Debug.h"
#include "scene/GameTime.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

// SDL's dummy drivers and a user folder of the program's own, for every test.
::testing::Environment* const kHeadless =
    ::testing::AddGlobalTestEnvironment(new testsupport::HeadlessEnvironment());

// Records every handler call in order; DoIt runs a per-frame script.
class Recorder : public EventHandler {
public:
    // The base class starts up for real, but its result is dropped: a test chooses success or
    // failure through initResult.
    bool OnInit(int argc, char** argv) override
    {
        ++initCalls;
        Application::OnInit(argc, argv);
        return initResult;
    }
    // The call is recorded before the base class runs its own exit, so it keeps its place in the
    // order even if that exit calls other handlers.
    void OnExit() override
    {
        ++exitCalls;
        calls.push_back("exit");
        Application::OnExit();
    }
    void OnIdle(unsigned ms) override
    {
        idles.push_back(ms);
        calls.push_back("idle");
    }
    // The frame is counted before the script runs, so scripts see 1 for the first frame. A script
    // is the usual place for a test to push events for the next pass or to quit; without one and
    // without a quit event Execute would not return.
    void DoIt() override
    {
        ++frames;
        calls.push_back("frame");
        if (onFrame)
            onFrame(frames);
    }
    // Keys are recorded by number, so SDLK_a becomes "key:97". The script runs after the entry is
    // made, so a key that quits is still in the list.
    void OnKeyDown(SDLKey key, SDLMod, unsigned short) override
    {
        calls.push_back("key:" + std::to_string(int(key)));
        if (onKey)
            onKey(key);
    }
    // The relative part is recorded too, because it shows whether collapsed motions are added up
    // or dropped. The four flags are left out of the entry.
    void OnMouseMove(unsigned short x, unsigned short y, short relX, short relY, bool, bool, bool,
                     bool) override
    {
        calls.push_back("move:" + std::to_string(x) + "," + std::to_string(y) + " rel " +
                        std::to_string(relX) + "," + std::to_string(relY));
    }
    void OnLButtonDown(unsigned short x, unsigned short y) override
    {
        calls.push_back("down:" + std::to_string(x) + "," + std::to_string(y));
    }

    // Read by OnInit at the time of the call, so it must be set before Execute.
    bool initResult = true;
    int initCalls = 0;
    int exitCalls = 0;
    int frames = 0;
    // All kinds of calls share this one list; comparing it whole checks the order and also that
    // nothing else was called.
    std::vector<std::string> calls;
    std::vector<unsigned> idles;
    std::function<void(int frame)> onFrame;
    std::function<void(SDLKey)> onKey;
};

// SDL copies the event into its queue, so a local one will do. The function returns void because
// ASSERT_EQ leaves it with a plain return; a failure here marks the test as failed but does not
// stop the test's own body.
void PushKey(SDLKey key)
{
    SDL_Event e = {};
    e.type = SDL_KEYDOWN;
    e.key.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = key;
    ASSERT_EQ(SDL_PushEvent(&e), 0);
}

// The relative values are given separately and need not match the positions, so a test can tell
// which motion's values were passed on.
void PushMotion(int x, int y, int relX, int relY)
{
    SDL_Event e = {};
    e.type = SDL_MOUSEMOTION;
    e.motion.type = SDL_MOUSEMOTION;
    e.motion.x = Uint16(x);
    e.motion.y = Uint16(y);
    e.motion.xrel = Sint16(relX);
    e.motion.yrel = Sint16(relY);
    ASSERT_EQ(SDL_PushEvent(&e), 0);
}

void PushPress(int x, int y)
{
    SDL_Event e = {};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = SDL_PRESSED;
    e.button.x = Uint16(x);
    e.button.y = Uint16(y);
    ASSERT_EQ(SDL_PushEvent(&e), 0);
}

void PushQuit()
{
    SDL_Event e = {};
    e.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&e), 0);
}

// Polling also makes SDL collect events from the video driver, so those caused by starting the
// video go as well. Left in the queue they would add calls to the lists the tests compare.
void DrainQueue()
{
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
}

class MainLoop : public ::testing::Test {
protected:
    // Runs after each test and by hand between rounds. The pointer is cleared so that a second run
    // deletes nothing twice, and the application goes before SDL is shut down.
    void TearDown() override
    {
        delete _app;
        _app = nullptr;
        SDL_Quit();
    }
    // A fresh registered application with an empty event queue.
    Recorder& App()
    {
        // The constructor registers the object and starts SDL, so the queue can be drained only
        // after it. The former pointer is overwritten without a delete: a test that calls this
        // twice has to delete the first object in between.
        _app = new Recorder();
        DrainQueue();
        return *_app;
    }

    testsupport::TempUserFolder _user;
    Recorder* _app = nullptr; // owned
};

} // namespace

// One pass with a press between two motions. The press is handed on as it is polled, while motion
// waits until the queue is empty. The first motion is dropped and not added in: the result is rel
// 10,10 and not 13,14.
TEST_F(MainLoop, MotionIsCollapsedToTheLastAndDispatchedAfterTheOthers)
{
    Recorder& app = App();
    ASSERT_EQ(Application::GetQuitCode(), 0);
    PushMotion(10, 10, 3, 4);
    PushPress(10, 10);
    PushMotion(20, 20, 10, 10);
    // Quitting inside a frame lets that frame finish, then the loop exits; without it the passes
    // would go on with idle calls.
    app.onFrame = [](int) { Application::Quit(0); };

    EXPECT_EQ(Application::Execute(0, nullptr), 0);
    const std::vector<std::string> want = {"down:10,10", "move:20,20 rel 10,10", "frame", "exit"};
    EXPECT_EQ(app.calls, want);
}

// The motion kept back belongs to one pass. The first frame pushes two more, which the second pass
// collapses by itself: four motions give two calls, and the last of each pair keeps its own rel
// 1,1.
TEST_F(MainLoop, EachPassCollapsesItsOwnMotion)
{
    Recorder& app = App();
    PushMotion(1, 1, 1, 1);
    PushMotion(2, 2, 1, 1);
    app.onFrame = [](int frame) {
        if (frame == 1) {
            PushMotion(5, 5, 3, 3);
            PushMotion(6, 6, 1, 1);
        } else {
            Application::Quit(0);
        }
    };
    EXPECT_EQ(Application::Execute(0, nullptr), 0);
    const std::vector<std::string> want = {"move:2,2 rel 1,1", "frame", "move:6,6 rel 1,1", "frame", "exit"};
    EXPECT_EQ(app.calls, want);
}

// The quit event stops the polling where it stands. The key before it was already handed on, the
// motion was still held back and is lost, and no frame follows.
TEST_F(MainLoop, QuitEventEndsThePassAtOnceWithoutAFrame)
{
    Recorder& app = App();
    PushKey(SDLK_a);
    PushMotion(5, 5, 1, 1);
    PushQuit();
    PushKey(SDLK_b);

    EXPECT_EQ(Application::Execute(0, nullptr), 0);
    const std::vector<std::string> want = {"key:97", "exit"};
    EXPECT_EQ(app.calls, want);
    EXPECT_EQ(app.frames, 0);
    EXPECT_EQ(app.exitCalls, 1);

    // The key behind the quit event was never polled.
    SDL_Event e;
    // Execute has returned, so polling here shows what it left in the queue.
    ASSERT_EQ(SDL_PollEvent(&e), 1);
    EXPECT_EQ(e.type, SDL_KEYDOWN);
    EXPECT_EQ(e.key.keysym.sym, SDLK_b);
}

// Unlike the quit event, Quit called from a handler only marks the end: the x key behind it is
// still delivered. The mark is looked at once the queue is empty, before the held motion and the
// frame.
TEST_F(MainLoop, QuitFromAHandlerFinishesDrainingButRunsNoMotionAndNoFrame)
{
    Recorder& app = App();
    app.onKey = [](SDLKey key) {
        if (key == SDLK_q)
            Application::Quit(0);
    };
    PushMotion(5, 5, 1, 1);
    PushKey(SDLK_q);
    PushKey(SDLK_x);

    EXPECT_EQ(Application::Execute(0, nullptr), 0);
    const std::vector<std::string> want = {"key:113", "key:120", "exit"};
    EXPECT_EQ(app.calls, want);
}

// Ctrl+C or a termination request from another program ends the loop as
// the window's close box does, behind the events already queued, and the log
// says which signal it was: a run ended from outside never looks as if it
// had ended by itself.
TEST_F(MainLoop, AQuitSignalEndsTheLoopAsTheCloseBoxDoesAndTheLogNamesIt)
{
    // The switch is static and outlives the test, so its value is kept and put back at the end.
    const bool allowed = Debug::_AllowDebugDotText;
    Debug::_AllowDebugDotText = true;
    for (int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        // The log of this test's user folder.
        Debug::CloseDebugFile();
        Recorder& app = App();
        const std::string log = Debug::GetLogPath();
        app.onFrame = [signal](int frame) {
            if (frame == 1) {
                // The key goes in before the signal is raised, so it must come out before the
                // quit. Pass 1 is "idle" and "frame"; pass 2 delivers the key, meets the quit
                // event and ends with no second frame.
                PushKey(SDLK_a);
                std::raise(signal);
            }
        };
        EXPECT_EQ(Application::Execute(0, nullptr), 0);
        const std::vector<std::string> want = {"idle", "frame", "key:97", "exit"};
        EXPECT_EQ(app.calls, want);
        // Lines still held in memory must reach the file before it is read back.
        app.DebugFlush();
        const std::string text = testsupport::ReadFile(log);
        EXPECT_NE(text.find("Quit requested by signal " + std::to_string(signal)), std::string::npos) << text;
        EXPECT_NE(text.find("Quit event"), std::string::npos);
        // Ends the round as the test framework would, so the second signal meets a new application
        // and a freshly started SDL. The folder is a member of the fixture and stays the same for
        // both rounds.
        TearDown();
        SetUp();
    }
    Debug::CloseDebugFile();
    Debug::_AllowDebugDotText = allowed;
}

// Passes 1 to 3 find no event and report about 0, 20 and 40 ms. The key pushed in frame 3 is
// handled in pass 4, which therefore has no idle call, and pass 5 starts again at 0. That makes
// five frames but four idle reports.
TEST_F(MainLoop, IdleReportsTimeSinceTheEventFreeStretchBegan)
{
    Recorder& app = App();
    app.onFrame = [](int frame) {
        // The main loop counts idle time on SDL's clock, which no test clock
        // drives: each pass lets 20 ms pass for real.
        SDL_Delay(20);
        if (frame == 3)
            PushKey(SDLK_k); // ends the stretch in pass 4
        if (frame == 5)
            Application::Quit(0);
    };
    EXPECT_EQ(Application::Execute(0, nullptr), 0);

    const std::vector<std::string> want = {"idle",    "frame", "idle", "frame", "idle", "frame",
                                           "key:107", "frame", "idle", "frame", "exit"};
    EXPECT_EQ(app.calls, want);
    ASSERT_EQ(app.idles.size(), 4u);
    // Exactly 0, since the stretch begins with this pass. The later values are only checked from
    // below, because a delay may last longer than asked.
    EXPECT_EQ(app.idles[0], 0u);
    EXPECT_GE(app.idles[1], 20u);
    EXPECT_GE(app.idles[2], app.idles[1] + 20u);
    EXPECT_EQ(app.idles[3], 0u); // a new stretch after the key
}

TEST_F(MainLoop, OnlyVideoAndSoundAreStarted)
{
    // No timer thread waking a thousand times a second, no joystick, no CD.
    SDL_Quit();
    // Built on the stack and not through App, so _app stays null and TearDown has nothing to
    // delete. The constructor alone starts SDL; no loop is run.
    Recorder app;
    EXPECT_NE(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    EXPECT_NE(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    // The mask asks for three parts at once and the answer holds those that are running, so 0
    // means none of them is.
    EXPECT_EQ(SDL_WasInit(SDL_INIT_TIMER | SDL_INIT_JOYSTICK | SDL_INIT_CDROM), 0u);
}

// A refused start still gets its matching exit, once. The -4 is just what Execute returns: the
// stored quit code stays 0.
TEST_F(MainLoop, FailedInitReturnsMinusFourAfterOneExit)
{
    Recorder& app = App();
    app.initResult = false;
    PushKey(SDLK_a);
    EXPECT_EQ(Application::Execute(0, nullptr), -4);
    EXPECT_EQ(app.exitCalls, 1);
    EXPECT_EQ(app.frames, 0);
    EXPECT_EQ(Application::GetQuitCode(), 0);
}

TEST_F(MainLoop, SecondApplicationObjectReturnsMinusTwoWithoutAPass)
{
    // Held by a plain pointer because the fixture owns one application, the second. Constructing
    // the second takes the registration away from this one.
    Recorder* first = new Recorder();
    Recorder& second = App();
    EXPECT_EQ(Application::GetApplication(), &second);
    EXPECT_EQ(Application::Execute(0, nullptr), -2);
    // The newer object is initialised and exited although the quit code was set before the loop
    // began; the code stops the passes and not the start.
    EXPECT_EQ(second.initCalls, 1);
    EXPECT_EQ(second.exitCalls, 1);
    EXPECT_EQ(second.frames, 0);
    EXPECT_EQ(first->initCalls, 0);
    delete first;
    // Deleting the older object leaves the newer one registered.
    EXPECT_EQ(Application::GetApplication(), &second);
}

// The constructor of the other object already takes over the registration; setting the first one
// back replaces it once more. The other is then no longer the registered one, so deleting it must
// leave the registration alone.
TEST_F(MainLoop, SetApplicationReplacingAnotherQuitsWithMinusTwo)
{
    Recorder& app = App();
    Recorder* other = new Recorder(); // registers itself, quit -2
    Application::SetApplication(&app);
    EXPECT_TRUE(Application::IsQuitting());
    EXPECT_EQ(Application::GetQuitCode(), -2);
    delete other;
    EXPECT_EQ(Application::GetApplication(), &app);
}

// App is not called here, so nothing is registered, and TearDown gets a null pointer.
TEST_F(MainLoop, NoApplicationObjectReturnsMinusThree)
{
    EXPECT_EQ(Application::GetApplication(), nullptr);
    EXPECT_EQ(Application::Execute(0, nullptr), -3);
}

TEST_F(MainLoop, SdlThatCannotStartGivesMinusOneAfterInitAndNoPass)
{
    // The driver's name matters while the constructor starts SDL, so it is put back right after,
    // or later tests could not open a display. The failure is kept as quit code -1, which Execute
    // returns after OnInit and without a frame.
    setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
    Recorder& app = App();
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    EXPECT_EQ(Application::GetQuitCode(), -1);
    EXPECT_EQ(Application::Execute(0, nullptr), -1);
    EXPECT_EQ(app.initCalls, 1);
    EXPECT_EQ(app.frames, 0);
}

// A display that is still starting: SDL's X11 driver finds no server at
// first and the start is tried again until it answers (here the dummy
// driver stands in for the server that has come up) or the wait is over.
class VideoStart : public MainLoop {
protected:
    // Points SDL at a display that cannot answer before a test creates its application. The old
    // value is copied to a string first, since the text getenv returns may change with the next
    // setenv.
    void SetUp() override
    {
        setenv("SDL_VIDEODRIVER", "x11", 1);
        const char* display = std::getenv("DISPLAY");
        _display = display ? display : "";
        _hadDisplay = display != nullptr;
        setenv("DISPLAY", ":9999", 1); // no server there
    }
    // The environment belongs to the whole process, so it is put back for the tests that follow.
    void TearDown() override
    {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        if (_hadDisplay)
            setenv("DISPLAY", _display.c_str(), 1);
        else
            unsetenv("DISPLAY");
        MainLoop::TearDown();
    }
    std::string _display;
    // Tells a variable that was missing from one that was empty: _display is the same empty text
    // for both, but TearDown unsets the one and sets the other.
    bool _hadDisplay = false;
    // As a member it is in place before SetUp and lasts until after TearDown, so the whole life of
    // the application falls under it.
    testsupport::ScopedFakeClock _clock{1000};
};

TEST_F(VideoStart, ADisplayThatAnswersAfterAMomentStartsTheGame)
{
    testsupport::ScopedRecordedSleeps sleeps;
    // Replaces the real sleep, so no time passes. The first three waits are noted, and the third
    // also switches the driver, so the try after it succeeds: three waits of 100 ms and quit code
    // 0.
    GameTime::SetSleeper([&](uint32_t ms) {
        sleeps.sleeps.push_back(ms);
        if (sleeps.sleeps.size() == 3)
            setenv("SDL_VIDEODRIVER", "dummy", 1); // the server is up
    });
    Recorder& app = App();
    EXPECT_EQ(Application::GetQuitCode(), 0);
    EXPECT_NE(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    EXPECT_EQ(sleeps.sleeps, (std::vector<uint32_t>{100, 100, 100}));
    // The application that started late must run like any other; a quit event ends it at once.
    PushQuit();
    EXPECT_EQ(Application::Execute(0, nullptr), 0);
    EXPECT_EQ(app.initCalls, 1);
}

TEST_F(VideoStart, NoDisplayGivesUpAndSaysWhatToDo)
{
    const struct {
        const char* display; // null: DISPLAY not set
        // With waits of 100 ms, five seconds make 50.
        size_t waits;
        const char* advice;
    } rows[] = {
        {":9999", 50, "DISPLAY is \":9999\""}, // five seconds of waiting
        {nullptr, 0, "DISPLAY is not set"},    // nothing to wait for
    };
    // The advice has to name the state of DISPLAY, carry SDL's own reason and tell the player what
    // to do, whichever way the start failed.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.advice);
        if (row.display)
            setenv("DISPLAY", row.display, 1);
        else
            unsetenv("DISPLAY");
        testsupport::ScopedRecordedSleeps sleeps;
        Recorder& app = App();
        EXPECT_EQ(Application::GetQuitCode(), -1);
        EXPECT_EQ(sleeps.sleeps.size(), row.waits);
        const std::string advice = Application::VideoStartAdvice();
        EXPECT_NE(advice.find(row.advice), std::string::npos) << advice;
        EXPECT_NE(advice.find("SDL: "), std::string::npos) << "SDL's reason";
        EXPECT_NE(advice.find("start it in a desktop session"), std::string::npos) << advice;
        EXPECT_EQ(Application::Execute(0, nullptr), -1);
        EXPECT_EQ(app.frames, 0);
        // Deleted here because the next row's App would overwrite the pointer. Clearing it keeps
        // TearDown from deleting the last one again.
        delete _app;
        _app = nullptr;
    }
}

TEST_F(MainLoop, DeletedApplicationUnregistersItself)
{
    Recorder& app = App();
    EXPECT_EQ(Application::GetApplication(), &app);
    delete _app;
    _app = nullptr;
    EXPECT_EQ(Application::GetApplication(), nullptr);
}

// The dialog switch counts only while the general one is on. Turning the general one off makes
// both answers false; with it on again, the dialog switch alone decides about dialogs.
TEST(ApplicationSwitches, DialogShadowsNeedBothSwitches)
{
    EXPECT_TRUE(Application::DropShadowsAllowed());
    EXPECT_TRUE(Application::DialogDropShadowsAllowed());
    // The call returns the new state: it was true before, and false comes back.
    EXPECT_FALSE(Application::AllowDropShadows(false));
    EXPECT_FALSE(Application::DialogDropShadowsAllowed());
    Application::AllowDropShadows(true);
    Application::AllowDialogDropShadows(false);
    EXPECT_TRUE(Application::DropShadowsAllowed());
    EXPECT_FALSE(Application::DialogDropShadowsAllowed());
    // Both switches are static, so they are left on, as the next test expects them.
    Application::AllowDialogDropShadows(true);
}
