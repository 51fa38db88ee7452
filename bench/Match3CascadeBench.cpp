// The main loop's frames through a match-3 cascade with the tips on: the
// real game (headless) plays a level of the demo storyline's first match-3
// board, swaps two jewels that make a line (the board's own list of
// possible moves), and times every pass of the main loop (Application::
// RunPass: input, the frame, its push and its pacing) while the cascade
// falls, the score rolls and the first tip balloon opens. It prints the
// median, the 99th percentile and the longest pass, and which pass that was.
// Aim: no pass over 33 ms on an idle machine (the pacing itself waits up to
// a display frame of 16.7 ms, so a pass of a busy frame is that plus its
// work). A pass whose pacing sleeps longer than a display frame waits, by
// design, for the next change of a screen at rest (the board under a
// balloon, say): such resting passes are counted apart, and their sleep
// beyond a display frame is not counted against the aim (SDL_Delay is seen
// on its way to SDL).
//
//     Match3CascadeBench [--rounds N] [--seconds S]

#include <SDL.h>

#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "BenchGameStart.h"
#include "app/Application.h"
#include "app/Framework.h"
#include "controller/TheGame.h"
#include "controller/TheScript.h"
#include "media/Music.h"
#include "scene/Cast.h"
#include "screens/match3/CMButton.h"
#include "screens/match3/CMatch3.h"
#include "screens/match3/Match3Board.h"
#include "screens/match3/Match3Records.h"

namespace {

using Clock = std::chrono::steady_clock;

const double kDisplayFrameMs = 1000.0 / 60.0;

struct Pass {
    double ms = 0;        // the pass, less its sleep beyond a display frame
    Uint32 at = 0;        // ms from the swap
    bool balloon = false; // a tip balloon was up after it
    bool resting = false; // it slept longer than a display frame
};

// The sleeps of this thread inside SDL_Delay, in ms.
thread_local double t_sleptMs = 0;

class Cascade {
public:
    bool Start()
    {
        Music::MusicOff();
        _game = benchgame::StartHeadlessGame("/tmp/match3cascade");
        if (!_game)
            return false;
        _script = dynamic_cast<TheScript*>(_game->GetScript());
        return _script && benchgame::PlayFromMenu(_script, [&](const std::function<bool()>& done, Uint32 ms) {
                   return RunUntil(done, ms);
               });
    }
    ~Cascade()
    {
        if (_game) {
            _game->OnExit();
            delete _game;
            Framework::ExitChecks();
        }
    }

    // A fresh board of the level with the tips on, at rest with a move.
    bool Board()
    {
        _script->toolTips.SetOn(true);
        for (bool& done : _script->toolTips.done)
            done = false;
        _script->SwitchToZelmoraScreen("Mini1", true, false);
        _board = nullptr;
        return RunUntil(
            [&] {
                CMatch3* screen = _script->match3Screen;
                if (!screen || _script->CurrentScreen != TheScript::kMatch3Screen ||
                    _script->GetNextState() != -1)
                    return false;
                Match3Board& b = screen->board;
                if (b.freshFillPending || b.introPending || !b.allJewelsLanded || !b.acceptsMoves ||
                    b.possibleMoves.size() < 2 || !screen->noToolTipsActive())
                    return false;
                _board = screen;
                return true;
            },
            60000);
    }

    // Swaps the first possible move's two jewels and times the passes for
    // that long.
    std::vector<Pass> SwapAndTime(Uint32 ms)
    {
        std::vector<Pass> passes;
        const Match3Board& b = _board->board;
        const Match3Position first = b.possibleMoves[0];
        const Match3Position second = b.possibleMoves[1];
        for (const Match3Position& p : {first, second}) {
            Match3Square* square = SquareAt(b.squareGrid, p.row, p.column);
            if (!square || !square->zovor || !square->zovor->sprite)
                return passes;
            int x = square->zovor->sprite->GetX() + square->zovor->sprite->GetW() / 2;
            int y = square->zovor->sprite->GetY() + square->zovor->sprite->GetH() / 2;
            x += _board->GetScaledX();
            y += _board->GetScaledY();
            Click(x, y);
        }
        const Uint32 start = SDL_GetTicks();
        while (SDL_GetTicks() - start < ms) {
            const double sleptBefore = t_sleptMs;
            const Clock::time_point before = Clock::now();
            if (!Application::RunPass(_game))
                break;
            Pass pass;
            pass.ms = std::chrono::duration<double, std::milli>(Clock::now() - before).count();
            const double slept = t_sleptMs - sleptBefore;
            pass.resting = slept > kDisplayFrameMs;
            if (pass.resting)
                pass.ms -= slept - kDisplayFrameMs;
            pass.at = SDL_GetTicks() - start;
            pass.balloon = !_board->noToolTipsActive();
            passes.push_back(pass);
        }
        return passes;
    }

private:
    bool RunUntil(const std::function<bool()>& done, Uint32 ms)
    {
        return benchgame::RunPassesUntil(_game, done, ms);
    }
    void RunFor(Uint32 ms)
    {
        const Uint32 start = SDL_GetTicks();
        RunUntil([&] { return SDL_GetTicks() - start >= ms; }, ms + 1000);
    }
    void Click(int x, int y)
    {
        SDL_Event event = {};
        event.type = SDL_MOUSEMOTION;
        event.motion.x = Uint16(x);
        event.motion.y = Uint16(y);
        SDL_PushEvent(&event);
        RunFor(40);
        event = SDL_Event{};
        event.type = SDL_MOUSEBUTTONDOWN;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = SDL_PRESSED;
        event.button.x = Uint16(x);
        event.button.y = Uint16(y);
        SDL_PushEvent(&event);
        RunFor(40);
        event.type = SDL_MOUSEBUTTONUP;
        event.button.state = SDL_RELEASED;
        SDL_PushEvent(&event);
        RunFor(60);
    }

    TheGame* _game = nullptr; // owned
    TheScript* _script = nullptr;
    CMatch3* _board = nullptr;
};

double Percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t i = std::min(values.size() - 1, size_t(p * double(values.size() - 1) + 0.5));
    return values[i];
}

std::string LoadAverage()
{
    std::ifstream in("/proc/loadavg");
    std::string one, five, fifteen;
    in >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

} // namespace

// The game's pacing sleeps through this.
extern "C" DECLSPEC void SDLCALL SDL_Delay(Uint32 ms)
{
    using Fn = void (*)(Uint32);
    static Fn real = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, "SDL_Delay"));
    const Clock::time_point before = Clock::now();
    real(ms);
    t_sleptMs += std::chrono::duration<double, std::milli>(Clock::now() - before).count();
}

int main(int argc, char** argv)
{
    int rounds = 3;
    int seconds = 6;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--rounds" && i + 1 < argc)
            rounds = std::max(1, std::atoi(argv[++i]));
        else if (arg == "--seconds" && i + 1 < argc)
            seconds = std::max(1, std::atoi(argv[++i]));
    }
    Cascade cascade;
    if (!cascade.Start()) {
        std::fprintf(stderr, "Match3CascadeBench: the game did not reach its story\n");
        return 1;
    }
    std::printf(
        "Match3CascadeBench: main-loop passes through a match-3 cascade with the tips on\n"
        "  each round: a fresh board of the first match-3 level, a swap that makes a line, then every\n"
        "  pass of the real loop (headless, music off) timed for %d s; load average %s\n\n",
        seconds, LoadAverage().c_str());
    std::vector<double> all;
    double longest = 0;
    for (int round = 0; round < rounds; ++round) {
        if (!cascade.Board()) {
            std::fprintf(stderr, "Match3CascadeBench: the board did not come to rest with a move\n");
            return 1;
        }
        const std::vector<Pass> passes = cascade.SwapAndTime(Uint32(seconds) * 1000u);
        std::vector<double> ms;
        const Pass* worst = nullptr;
        Uint32 balloonAt = 0;
        long resting = 0;
        for (const Pass& pass : passes) {
            resting += pass.resting ? 1 : 0;
            ms.push_back(pass.ms);
            all.push_back(pass.ms);
            if (!worst || pass.ms > worst->ms)
                worst = &pass;
            if (pass.balloon && balloonAt == 0)
                balloonAt = pass.at;
        }
        if (worst)
            longest = std::max(longest, worst->ms);
        std::printf("  round %d: %zu passes (%ld resting), median %.2f ms, 99th percentile %.2f ms, longest "
                    "%.2f ms at "
                    "%u ms after the swap%s; first balloon %s\n",
                    round + 1, passes.size(), resting, Percentile(ms, 0.5), Percentile(ms, 0.99),
                    worst ? worst->ms : 0.0, worst ? worst->at : 0u,
                    worst && worst->balloon ? " (a balloon up)" : "",
                    balloonAt ? (std::to_string(balloonAt) + " ms after the swap").c_str() : "none");
    }
    std::printf(
        "\nall rounds: median %.2f ms, 99th percentile %.2f ms, longest %.2f ms (aim: none over 33 ms on "
        "an idle machine; load average %s at the end)\n",
        Percentile(all, 0.5), Percentile(all, 0.99), longest, LoadAverage().c_str());
    return 0;
}
