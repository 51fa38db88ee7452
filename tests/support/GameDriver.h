#pragma once
// The real game, started headless in the assembled resources folder with a
// temporary user folder, run on a driven clock (game time and input time
// move 10 ms a frame) and played through its own input path: presses, moves
// and keys are SDL events pushed into the queue that the main loop polls.
// Tests that play the game as a player hold one for their whole run, or
// build their fixture on it (GameDriverTest).

#include <gtest/gtest.h>

#include <SDL.h>

#include <functional>
#include <memory>
#include <string>

#include "FakeClock.h"
#include "TestSupport.h"

class Cast;
class CastMember;
class CastMemberDialog;
class CMTarsiScreen;
class TheGame;
class TheScript;

namespace testsupport {

// The loading splash, a search switch or a requested state still covers
// the current screen.
bool GameScreenCovered(TheScript* script);

class GameDriver {
public:
    // Points the clocks at the driver and writes the settings (windowed,
    // the loading thread on) into the temporary user folder.
    GameDriver();
    // Ends the game as main does once its loop has ended.
    ~GameDriver();
    GameDriver(const GameDriver&) = delete;
    GameDriver& operator=(const GameDriver&) = delete;

    // Makes the game object and runs its start-up; false when it fails.
    bool Launch();
    // What main does once the loop has ended.
    void Shutdown();
    TheGame* Game() const { return _game; }
    TheScript* Script() const { return _script; }
    // The game's working directory from now on: a test's own resources
    // folder in place of the build's.
    void RunIn(const std::string& resources);

    // From the menu into a new normal game as a fresh player: the player
    // made and chosen, the play dialog's normal game, until the intro plays;
    // false when the game never gets there.
    bool StartNewGame(const std::string& player);

    // One pass of the main loop, 10 ms later; false once the loop ends. Once
    // the menu has seeded the generators from the wall clock, they are
    // seeded again from a fixed seed, so that every run plays alike.
    bool Frame();
    void Run(Uint32 ms);
    // The player waits before the next move: nothing is watched meanwhile,
    // so the frames are as long as a slow machine's (50 ms).
    void Wait(Uint32 ms);
    // Frames until the condition holds (at most maxMs of game time). Work
    // handed to a worker thread (a loader) ends within the frame that handed
    // it over: on the driven clock the frame loop waits for it.
    bool RunUntil(const std::function<bool()>& done, Uint32 maxMs = 60000);
    // Frames until the current screen is shown and the loading splash has
    // been gone for 100 ms.
    void Settle();
    bool Covered() const { return GameScreenCovered(_script); }
    // The frames run and the clicks and drags made since the driver began.
    long Frames() const { return _frames; }
    int Clicks() const { return _clicks; }

    // The player's hands.
    static void Push(SDL_Event event) { SDL_PushEvent(&event); }
    // The window's close box.
    static void PushQuit();
    // The pointer moved to (x, y), with the buttons of held down.
    void Move(int x, int y, Uint8 held = 0);
    // The left button pressed or let go at (x, y).
    void Button(bool down, int x, int y);
    void Click(int x, int y);
    // Pressed at one point, carried to the other with the button held, let go.
    void Drag(int x0, int y0, int x1, int y1);
    void Key(SDLKey key, Uint16 unicode = 0);
    void Type(const std::string& text);
    // A press on the point of the sprite nearest its middle that it answers
    // (on its picture, not on a transparent corner); with inFront, only
    // where no nearer sprite of its scene answers first (a search's clue
    // behind its props). False when there is no such point in the window.
    bool ClickMember(CastMember* member, bool inFront = false);
    // The middle of one sprite carried onto the middle of the other; false
    // when either is missing or lies off the window.
    bool DragMember(CastMember* member, CastMember* onto);
    // A press on the dialog's button with that id (the first active one
    // when id is -1); false when there is none.
    bool PressDialogButton(CastMemberDialog* dialog, int id = -1);

    // A player's walks. Each adds a fatal failure where the game does not
    // follow: the caller checks HasFatalFailure.
    // Every clue item of the current search clicked where it lies free (the
    // point of it nearest its middle that no nearer sprite answers), until
    // none is left.
    void ClickEveryClue();
    // The panel's menu button, the pause menu's "Main menu" and the
    // question's Yes: back to the main menu. What the test wants to see under
    // the pause menu, it sees there.
    void LeaveForMainMenu(const std::function<void()>& underPauseMenu = {});

    // Seeing the screen.
    // The screen shown now, or null.
    CMTarsiScreen* Current() const;
    // The dialog up in the current screen's scene, the game scene or the
    // menu; null when none is.
    CastMemberDialog* OpenDialog() const;
    // The visible sprite with that id in the scene, or null.
    static CastMember* FindById(Cast* scene, int id);
    // The nearest sprite of the scene that takes a press at (x, y), as the
    // scene's dispatch offers it.
    static CastMember* FrontAt(Cast* scene, int x, int y);
    // The point of the sprite (scene coordinates) that ClickMember presses;
    // false when there is none.
    static bool FreePoint(CastMember* member, int& x, int& y, bool inFront);
    // A point of the sprite (x, y in its scene) in window coordinates:
    // hosted scenes lie where their host sprite lies.
    static void ToWindow(CastMember* member, int& x, int& y);
    // The window's picture as it is now, into the test-output folder.
    void Snapshot(const std::string& name);

protected:
    TheGame* _game = nullptr;     // owned
    TheScript* _script = nullptr; // not owned; the game's

private:
    bool Step(Uint32 ms);

    TempUserFolder _user;
    std::unique_ptr<ScopedChdir> _cwd;
    std::unique_ptr<ScopedFakeClock> _clock;
    ScopedWholePushes _wholePushes;
    bool _seeded = false;
    long _frames = 0;
    int _clicks = 0;
};

// A test fixture that plays the game: each case starts a driver of its own
// and ends the game before the fixture's own members go.
class GameDriverTest : public ::testing::Test, protected GameDriver {
protected:
    void TearDown() override { Shutdown(); }
    // The driver's, not the test's own run.
    using GameDriver::Run;
};

} // namespace testsupport
