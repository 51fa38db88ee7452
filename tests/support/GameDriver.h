#pragma once
// The real game, started headless in the assembled resources folder with a
// temporary user folder, run on a driven clock (game time and input time
// move 10 ms a frame) and played through its own input path: presses, moves
// and keys are SDL events pushed into the queue that the main loop polls.
// Tests that play the game as a player (a fresh start, the tour of every
// screen) hold one for their whole run.

#include <SDL.h>

#include <functional>
#include <memory>
#include <string>

#include "FakeClock.h"
#include "TestSupport.h"

class Cast;
class CastMember;
class CastMemberDialog;
class TheGame;
class TheScript;

namespace testsupport {

// The game waits for what a worker thread delivers (its resources, a
// search's props).
bool GameWaitsForWorkers(TheScript* script);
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
    void Shutdown();
    TheGame* Game() const { return _game; }
    TheScript* Script() const { return _script; }

    // From the menu into a new normal game as a fresh player: the player
    // made and chosen, the play dialog's normal game, until the intro plays;
    // false when the game never gets there.
    bool StartNewGame(const std::string& player);

    // One pass of the main loop, 10 ms later; false once the loop ends.
    bool Frame();
    void Run(Uint32 ms);
    // Frames until the condition holds (at most maxMs of game time). Work
    // handed to a worker thread (a loader) ends within the frame that handed
    // it over: on the driven clock the frame loop waits for it.
    bool RunUntil(const std::function<bool()>& done, Uint32 maxMs = 60000);

    // The player's hands.
    void Move(int x, int y);
    void Button(bool down, int x, int y);
    void Click(int x, int y);
    // Pressed at one point, carried to the other with the button held, let go.
    void Drag(int x0, int y0, int x1, int y1);
    void Key(SDLKey key, Uint16 unicode = 0);
    void Type(const std::string& text);
    // A press in the middle of the sprite, in window coordinates; false when
    // the sprite is missing or lies off the window.
    bool ClickMember(CastMember* member);
    // The middle of one sprite carried onto the middle of the other; false
    // when either is missing or lies off the window.
    bool DragMember(CastMember* member, CastMember* onto);

    // A press on the dialog's button with that id (the first active one
    // when id is -1); false when there is none.
    bool PressDialogButton(CastMemberDialog* dialog, int id = -1);

    // The dialog up in the current screen's scene, the game scene or the
    // menu; null when none is.
    CastMemberDialog* OpenDialog();
    // The visible sprite with that id in the scene, or null.
    static CastMember* FindById(Cast* scene, int id);
    // A point of the sprite (x, y in its scene) in window coordinates.
    static void ToWindow(CastMember* member, int& x, int& y);

    // The window's picture as it is now, into the test-output folder.
    void Snapshot(const std::string& name);

private:
    TempUserFolder _user;
    std::unique_ptr<ScopedChdir> _cwd;
    std::unique_ptr<ScopedFakeClock> _clock;
    ScopedWholePushes _wholePushes;
    TheGame* _game = nullptr;     // owned
    TheScript* _script = nullptr; // not owned; the game's
    bool _seeded = false;
};

} // namespace testsupport
