#include "app/Application.h"

#include <cstdlib>
#include <cstring>

#include "platform/Platform.h"
#include "scene/GameTime.h"
#include "scene/SceneWork.h"

Application* Application::theApplication = nullptr;
bool Application::quit = false;
int Application::quitCode = 0;
Uint32 Application::idleTime = 0;
bool Application::idleStarted = false;
bool Application::allowDialogDropShadows = true;
std::string Application::videoStartError;

namespace {

// An X server started just before the game refuses its first clients for a
// moment; SDL's start is tried again for this long before the game gives up.
constexpr Uint32 kDisplayWaitMs = 5000;
constexpr Uint32 kDisplayRetryMs = 100;

// Whether waiting can help: SDL's X11 driver (the one it picks unless told
// otherwise) with a display named. Without DISPLAY, or with another driver
// asked for, nothing will change by waiting.
bool DisplayMayStillStart()
{
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver && *driver && std::strcmp(driver, "x11") != 0)
        return false;
    const char* display = std::getenv("DISPLAY");
    return display && *display;
}

} // namespace

bool Application::StartVideo()
{
    videoStartError.clear();
    Uint32 waited = 0;
    while (SDL_Init(SDL_INIT_VIDEO) < 0) {
        const std::string error = SDL_GetError();
        if (waited >= kDisplayWaitMs || !DisplayMayStillStart()) {
            videoStartError = error;
            return false;
        }
        if (waited == 0)
            DebugVar2(0, "The display does not answer yet (%s); trying again for %u ms", error.c_str(),
                      unsigned(kDisplayWaitMs));
        GameTime::Sleep(kDisplayRetryMs);
        waited += kDisplayRetryMs;
    }
    if (waited > 0)
        DebugVar2(0, "The display answered after %u ms", unsigned(waited));
    return true;
}

std::string Application::VideoStartAdvice()
{
    const char* display = std::getenv("DISPLAY");
    std::string advice = "SDL: " + (videoStartError.empty() ? std::string(SDL_GetError()) : videoStartError) +
                         ". The game needs a display to show its window: start it in a desktop session, "
                         "or set DISPLAY to a running X server (";
    advice += display && *display ? std::string("DISPLAY is \"") + display + "\""
                                  : std::string("DISPLAY is not set");
    advice +=
        "); a display that is still starting is waited for " + std::to_string(kDisplayWaitMs / 1000) + " s.";
    return advice;
}

Application::Application()
{
    SetName("Application");
    quit = false;
    quitCode = 0;
    if (theApplication) {
        quit = true;
        quitCode = -2;
    }
    theApplication = this;
    idleTime = 0;
    idleStarted = false;
    _seed = SDL_GetTicks();
    platform::ConfigureMemoryPools();
    // Only what is used: no SDL timers (their thread wakes a thousand times
    // a second), no CD-ROM, no joystick. A machine without sound still plays.
    if (!StartVideo()) {
        if (UsesDebugVar())
            DebugVar2(-1, "Failed to Init SDL: %s", SDL_GetError());
        quit = true;
        quitCode = -1;
    } else {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0)
            DebugVar2(0, "No sound: %s", SDL_GetError());
        platform::CatchQuitSignals();
    }
    SDL_EnableUNICODE(1);
    SDL_EnableKeyRepeat(500, 60);
}

Application::~Application()
{
    // The registration must not outlive the object.
    if (theApplication == this)
        theApplication = nullptr;
}

bool Application::OnInit(int /*argc*/, char** /*argv*/)
{
    DebugInit();
    return true;
}

void Application::OnEvent(SDL_Event* /*event*/) {}

void Application::OnIdle(unsigned /*ms*/) {}

void Application::DoIt() {}

unsigned Application::GetSeed()
{
    return _seed;
}

void Application::OnExit()
{
    if (quitCode == 0)
        DebugOut("Exiting with code", 0); // "%s %d": one blank before the code
    else if (UsesDebugVar())
        DebugVar2(-1, "Exiting (Possibly Abnormally) with code %d", quitCode);
}

void Application::OnIdle()
{
    Uint32 now = SDL_GetTicks();
    unsigned ms = 0;
    // A separate flag marks a running stretch: a stretch that begins at tick
    // 0 must not look unset at the next idle pass.
    if (!idleStarted) {
        idleTime = now;
        idleStarted = true;
    } else {
        ms = now - idleTime;
    }
    if (theApplication)
        theApplication->OnIdle(ms);
}

int Application::Quit(int code)
{
    // Whoever ends the loop says so in the log: a run that ends "by itself"
    // is then never a mystery. A closed log is not opened afresh for it.
    if (!Debug::GetLogPath().empty())
        Debug::LogAs("Application", 0, "Quit with code %d", code);
    quit = true;
    quitCode = code;
    return code;
}

void Application::SetApplication(Application* app)
{
    if (theApplication && theApplication != app)
        Quit(-2);
    theApplication = app;
}

bool Application::AllowDropShadows(bool allow)
{
    MediaHooks::AllowDropShadows(allow);
    return allow;
}

bool Application::AllowDialogDropShadows(bool allow)
{
    allowDialogDropShadows = allow;
    return allow;
}

bool Application::RunPass(Application* app)
{
    int count = 0;
    bool haveMotion = false;
    SDL_Event motion = {};
    SDL_Event event;
    // A quit request from outside (Ctrl+C, a termination request) ends the
    // loop as the window's close box does, behind the events before it.
    if (const int signal = platform::TakeQuitSignal()) {
        app->DebugVar2(0, "Quit requested by signal %d (%s)", signal, strsignal(signal));
        SDL_Event request = {};
        request.type = SDL_QUIT;
        SDL_PushEvent(&request);
    }
    // After an idle wait that saw no input this takes the queued events
    // without reading the display again.
    while (platform::PollEvent(&event)) {
        ++count;
        if (event.type == SDL_QUIT) {
            // Events behind the quit event stay in the queue.
            app->DebugVar2(0, "Quit event: the loop ends");
            quit = true;
            break;
        }
        if (event.type == SDL_MOUSEMOTION) {
            // Only the last motion of a pass is dispatched, after the others.
            motion = event;
            haveMotion = true;
        } else {
            app->OnEvent(&event);
        }
        idleTime = 0;
        idleStarted = false;
    }
    if (quit)
        return false;
    // What the input's handlers did may change any scene.
    if (count > 0)
        scenework::Note();
    if (count == 0)
        app->OnIdle();
    else if (haveMotion)
        app->OnEvent(&motion);
    app->DoIt();
    return true;
}

int Application::Execute(int argc, char** argv)
{
    Application* app = theApplication;
    if (!app)
        return -3;
    if (!app->OnInit(argc, argv)) {
        app->OnExit();
        return -4;
    }
    while (!quit) {
        // A handler may replace the registered object; the loop follows it.
        app = theApplication;
        if (!app || !RunPass(app))
            break;
    }
    if (theApplication)
        theApplication->OnExit();
    return quitCode;
}
