#pragma once
// EJBBoardHost: what the jewel board (CEJBBoard) needs of the screen that
// shows it: the scene its sprites live in, sounds and music, the tutorial
// balloons and their flags, the scarab, and the screen's part of set-up and
// of the solved-board presentation (buttons, clock, good-work picture, win
// sequence). The jewel-board screen implements it; tests use a double.
//
// Defaults are neutral: no balloon up, no scarab, nothing else happens. The
// host outlives its board and every sprite of the board.

#include <string>

class ButtonListener;
class Cast;

class EJBBoardHost {
public:
    // Who asks for the solved-board presentation; each caller differs a
    // little in what the screen does around it.
    enum class SolvedBy {
        Recount,   // the recount found every square odd
        EndGame,   // the end of a square's slide, with both end flags set
        AutoSolve, // the skip button's auto-solve
        EndCheck   // the per-frame end check of a hot-spot puzzle
    };

    virtual ~EJBBoardHost() = default;

    // The screen's own scene, where every board sprite lives. Never null.
    virtual Cast* GetScreenCast() = 0;
    // Who hears the clicks of the in-laid jewels (ids 17850 + k).
    virtual ButtonListener* GetButtonListener() { return nullptr; }
    // Plays a registered sound once.
    virtual void PlaySound(const std::string& name) { (void)name; }
    virtual void FadeOutMusic(int ms) { (void)ms; }
    // The player's current level number ("hiddenloc_" + number).
    virtual int GetCurrentLevelNumber() { return 0; }

    // ---- balloons ----
    // True when NO tutorial balloon is up (the name says the opposite; the
    // clock of the left panel relies on this answer).
    virtual bool IsAToolTipVisible() { return true; }
    // Whether balloon n exists and is visible.
    virtual bool IsBalloonVisible(int number)
    {
        (void)number;
        return false;
    }
    // The player did what balloon n teaches: when its completed flag is
    // clear, set its shown and completed flags, and when hideBalloon, hide
    // the balloon with its check box and done button.
    virtual void CompleteToolTip(int number, bool hideBalloon)
    {
        (void)number;
        (void)hideBalloon;
    }
    // A gold-earned flash ended while others still play (balloon 07's check).
    virtual void OnGoldFlashEnded() {}

    // ---- the scarab ----
    virtual bool HasScarab() { return false; }
    // The scarab flies off when its picture is opaque at (x, y).
    virtual void ScareScarabAt(int x, int y)
    {
        (void)x;
        (void)y;
    }
    // Shows the scarab and seats it with its corner at (x, y).
    virtual void PlaceScarab(int x, int y)
    {
        (void)x;
        (void)y;
    }

    // ---- the screen's part of set-up and of the solved board ----
    // First step of every set-up: show the reset and skip buttons, reset the
    // scarab for a board and turn it, reset the screen's per-level state
    // (good-work skip, idle ticks, the clues-remaining text's input).
    virtual void OnBoardSetUpStarting() {}
    // Between the music fade and the squares of the presentation (the
    // auto-solve pauses the clock and takes the hint coins here).
    virtual void OnBoardSolving(SolvedBy by) { (void)by; }
    // The end of the presentation: hide the good-work picture, arm the win
    // sequence, refuse the clues-remaining text's input, hide the skip and
    // reset buttons, pause the clock (not for EndGame).
    virtual void OnBoardSolved(SolvedBy by) { (void)by; }
};
