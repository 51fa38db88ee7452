#pragma once
// SearchWalk: the developer's walk over the search locations (game.cfg
// [game] vorn_hack). With kOrderedWalk every location of the order file's
// [GameStateDiagnosticsOrder] is opened in turn, each "repeat" times; when
// that list has run out the final report is due once and the walk goes on
// through the cyclic order [HackedSearchOrder], whose sets run 1 to 4. Any
// other value opens the next location of the cyclic order. It keeps where
// the walk stands for the run; the controller carries each step out.

#include <list>
#include <string>
#include <utility>

class ConfigFile;

class SearchWalk {
public:
    static constexpr int kOrderedWalk = 666;

    // One step: the location set to open, and what comes before it.
    struct Step {
        std::string location;
        int set = 1;
        bool startDiagnostics = false; // the ordered walk's first step
        bool writeFinalReport = false; // the ordered list has just run out
    };
    // The next step of the walk of that kind, read from orderFile.
    Step Next(int walk);

    std::string orderFile = "cfg/searchscreen.cfg"; // its two order sections

private:
    Step OrderedStep(ConfigFile& order);
    Step CyclicStep(ConfigFile& order);

    bool _started = false;
    std::list<std::pair<std::string, int>> _order; // (location, set) still to visit
    bool _doneAll = false;                         // the ordered list has run out
    bool _written = false;                         // the final report was asked for
    int _which = -1;                               // entry of the cyclic order
    int _set = 1;                                  // set of the cyclic order, 1 to 4
};
