#pragma once
// AppScript: the application shell's top-level script (splash, menu, the
// hand-over to the game and back). This is the part the frame loop and the
// scene call today; the shell's states grow on it, and the game controller
// derives from it.
//
// The script owns its usage tracker and its two loading threads (menu and
// game resources). Main thread only.

#include "scene/Script.h"

class CastMember;
class GameTime;
class Thread;
class Tracker;

class AppScript : public Script {
public:
    explicit AppScript(GameTime* clock);
    ~AppScript() override;
    AppScript(const AppScript&) = delete;
    AppScript& operator=(const AppScript&) = delete;

    // The usage tracker: null unless game.cfg betatracker is on; made on the
    // first call that finds it on, and kept.
    virtual Tracker* GetTracker();
    // Tells the tracker, when there is one, that the level paused or resumed.
    void LevelPaused(bool paused) override;
    // Forgets the sprite when it is one the shell keeps a pointer to, so a
    // scene deleting it leaves no stale pointer behind; returns the sprite.
    virtual CastMember* OptionsRulesCheck(CastMember* member);
    // Called by the framework as the main loop ends: waits, polling every
    // 20 ms, for the menu and then the game loading thread to finish, and
    // deletes each. It does not end a thread that never finishes.
    void WaitOnThreads() override;
    // Hands the current player's names to the framework; nothing while the
    // shell has no player list.
    virtual void SetPlayAsNames();

protected:
    Thread* _menuLoader = nullptr; // owned; the menu resources' loading thread
    Thread* _gameLoader = nullptr; // owned; the game resources' loading thread

private:
    Tracker* _tracker = nullptr; // owned
};
