#pragma once
// The one application object of the process and its main loop. The
// constructor starts SDL and registers the object; the static Execute runs
// OnInit, then passes of event draining, idle report and one frame, then
// OnExit, and returns the quit code:
//   0 normal end, -1 SDL failed to start, -2 a second application object,
//   -3 no application object, -4 OnInit failed.
// Everything here runs on the main thread.

#include <SDL.h>

#include <string>

#include "app/MessageHandler.h"
#include "media/MediaHooks.h"

class Application : public MessageHandler {
public:
    Application();
    ~Application() override;

    // Start-up: writes the debug-log banner; false stops the program (-4).
    virtual bool OnInit(int argc, char** argv);
    virtual void OnEvent(SDL_Event* event);
    // Called for each pass without events with the milliseconds since the
    // event-free stretch began.
    virtual void OnIdle(unsigned ms);
    virtual void OnExit();
    // One frame; runs once per pass of the main loop.
    virtual void DoIt();
    virtual unsigned GetSeed();

    // Computes the idle time and calls OnIdle(ms) of the registered object.
    void OnIdle();

    static int Execute(int argc, char** argv);
    // Ends the main loop at the end of the current pass with this code.
    static int Quit(int code);
    static bool IsQuitting() { return quit; }
    static int GetQuitCode() { return quitCode; }
    static Application* GetApplication() { return theApplication; }
    // Replacing a registered object ends the loop with -2.
    static void SetApplication(Application* app);

    static bool AllowDropShadows(bool allow);
    static bool AllowDialogDropShadows(bool allow);
    // The drop-shadow switch itself lives in media (MediaHooks), which reads it.
    static bool DropShadowsAllowed() { return MediaHooks::DropShadowsAllowed(); }
    static bool DialogDropShadowsAllowed() { return DropShadowsAllowed() && allowDialogDropShadows; }

    // The input-method handler; this platform has none.
    static void* GetIme() { return nullptr; }

    // One pass of the main loop: drains SDL's queue once and runs a frame;
    // false when the loop must end. Execute runs it until then; a driver of
    // its own (a play-through test, a benchmark) runs it pass by pass.
    static bool RunPass(Application* app);

    // What to tell the player when no window could be made: SDL's reason
    // and what to do about it.
    static std::string VideoStartAdvice();

private:
    // SDL's video start; a display that does not answer yet is tried again
    // for a few seconds (waiting through GameTime::Sleep). False when it
    // never answered; its reason is kept for VideoStartAdvice.
    bool StartVideo();
    static std::string videoStartError;

    Uint32 _seed = 0; // SDL ticks at construction

    static Application* theApplication; // not owned; the program entry owns it
    static bool quit;
    static int quitCode;
    static Uint32 idleTime;  // ticks at which the idle stretch began
    static bool idleStarted; // a stretch is running (ticks may be 0 at its start)
    static bool allowDialogDropShadows;
};
