#pragma once
// SoakPlayer: a careless, quick player made of a seeded generator. Between two
// passes of the main loop it pushes the SDL events that are due (a press, the
// release a moment later, the steps of a drag, the keys of a word) and, when
// the last action is done and its pause is over, picks the next one from what
// the screen offers: most often what the screen is for (Play in the menu, the
// items of the dialog in front, a search item, two neighbouring jewels, a
// jewel dragged onto the jewel board), else any sprite that takes input, any
// point, Escape, Return, letters, a word typed, the pointer wandering, the
// window losing its focus, a right press or the wheel, and rarely a click on
// the window's close box.
//
// Every action goes to the log, one line each, so that the last seconds
// before a fault can be read back. Main thread only.

#include <SDL.h>

#include <cstdio>
#include <deque>
#include <random>
#include <string>

#include "SoakView.h"

class SoakPlayer {
public:
    // log: where the actions are written (not owned; may be null).
    SoakPlayer(unsigned seed, int width, int height, std::FILE* log);

    // Pushes the events due at now (SDL ticks).
    void Push(Uint32 now);
    // Every event of the last action is pushed and its pause is over.
    bool Ready(Uint32 now) const;
    // Plans the next action on what the screen shows now.
    void Plan(Uint32 now, long frame, const SoakView& view);

    long Actions() const { return _actions; }
    std::mt19937& Random() { return _random; }

private:
    struct Pending {
        Uint32 due;
        SDL_Event event;
    };
    enum Action {
        kGoal,
        kTarget,
        kAnywhere,
        kDrag,
        kKey,
        kType,
        kWander,
        kFocus,
        kOddButton,
        kClose,
        kActionCount
    };

    Action Choose(const SoakView& view);
    // What the screen is for; false when it offers nothing of the kind.
    bool Goal(const SoakView& view, std::string& what);

    // ---- the events of an action, queued from _cursor on ----
    void At(Uint32 delay, const SDL_Event& event);
    void MoveTo(int x, int y, Uint8 held = 0);
    void Press(Uint8 button, bool down, int x, int y);
    void Click(int x, int y, Uint8 button = SDL_BUTTON_LEFT);
    void Drag(int fromX, int fromY, int toX, int toY);
    void Key(SDLKey key, Uint16 unicode, SDLMod mod = KMOD_NONE);
    void Word();
    std::string AnyKey();

    int Uniform(int low, int high); // low to high, both included
    bool Chance(int percent);
    void RandomPoint(int& x, int& y);
    void Note(Uint32 now, long frame, const SoakView& view, const std::string& what);

    std::mt19937 _random;
    const int _width;
    const int _height;
    std::FILE* _log; // not owned
    std::deque<Pending> _pending;
    Uint32 _cursor = 0;     // where the next queued event of the action falls
    Uint32 _nextPlan = 0;   // no new action before then
    Uint32 _startTicks = 0; // the first step's ticks: the log counts from there
    bool _started = false;
    long _actions = 0;
};
