// TheScript: the developer's walk over the search locations (game.cfg [game]
// vorn_hack). With 666 every location of cfg/searchscreen.cfg
// [GameStateDiagnosticsOrder] is opened in turn, each "repeat" times; when
// that list has run out the final report is written once and the walk goes
// on through the cyclic order [HackedSearchOrder], whose sets run 1 to 4.
// Any other value opens the next location of the cyclic order.

#include "controller/TheScript.h"

#include <cstdlib>

#include "controller/SearchItemDiagnostics.h"
#include "controller/TheGame.h"
#include "foundation/ConfigFile.h"
#include "foundation/ConfigFileGame.h"
#include "foundation/MultiType.h"

namespace {

const char* const kOrderSection = "GameStateDiagnosticsOrder";
const char* const kCyclicSection = "HackedSearchOrder";
const char* const kFinalReport = "final_diagnostics.txt";
const int kOrderedWalk = 666;
const int kDefaultCyclicCount = 22;
const int kSetsInCycle = 4;

int Number(ConfigFile& file, const char* section, const char* key, double def)
{
    return MultiType::ToInt(double(file.Value(section, key, def)));
}

// "search_%03d" of the section, the base camp when missing; split at its
// first ":" into the location and, after it, the set (hasSet tells).
std::string Entry(ConfigFile& file, const char* section, int number, int& set, bool& hasSet)
{
    const std::string baseCamp = std::string(file.Value("Defines", "BaseCamp", "BaseCamp"));
    char key[32];
    std::snprintf(key, sizeof(key), "search_%03d", number);
    const std::string value = std::string(file.Value(section, key, baseCamp));
    const size_t colon = value.find(':');
    hasSet = colon != std::string::npos;
    if (!hasSet)
        return value;
    set = static_cast<int>(std::strtol(value.c_str() + colon + 1, nullptr, 10));
    return value.substr(0, colon);
}

} // namespace

void TheScript::SwitchToNextSearchScreen()
{
    PlaceHintSlots();
    RefreshCoins();
    RefreshHintCoins(counters.numSpecials);

    ConfigFile* settings = game ? game->GetGameConfig() : nullptr;
    const int walk = settings ? MultiType::ToInt(double(settings->Value("game", "vorn_hack", 0.0))) : 0;
    ConfigFile order(diagnosticsWalk.orderFile);
    order.AllowFlushes(false);
    if (walk == kOrderedWalk && !diagnosticsWalk.doneAll) {
        DiagnosticsOrderedStep(order);
        return;
    }
    if (walk == kOrderedWalk && !diagnosticsWalk.written) {
        SearchItemDiagnostics::SaveDiagnosticsTo(SearchItemDiagnostics::ReportPath(kFinalReport), this);
        diagnosticsWalk.written = true;
    }
    DiagnosticsCyclicStep(order);
}

void TheScript::DiagnosticsOrderedStep(ConfigFile& order)
{
    DiagnosticsWalk& w = diagnosticsWalk;
    if (!w.started) {
        w.started = true;
        SearchItemDiagnostics::Start();
        const int count = Number(order, kOrderSection, "count", 1.0);
        const int first = Number(order, kOrderSection, "starting_number", 1.0);
        const int repeat = Number(order, kOrderSection, "repeat", 1.0);
        for (int i = first; i <= count; ++i) {
            int set = 1;
            bool hasSet = false;
            const std::string location = Entry(order, kOrderSection, i, set, hasSet);
            for (int r = 0; r < repeat; ++r)
                w.order.emplace_back(location, hasSet ? set : 1);
        }
        if (w.order.empty()) {
            w.doneAll = true;
            DiagnosticsCyclicStep(order);
            return;
        }
    }
    DestroyLoadedSearchScreens();
    const std::pair<std::string, int> next = w.order.front();
    w.order.pop_front();
    if (w.order.empty())
        w.doneAll = true;
    SwitchToSearchScreen(next.first, next.second, false, false);
}

void TheScript::DiagnosticsCyclicStep(ConfigFile& order)
{
    DiagnosticsWalk& w = diagnosticsWalk;
    DestroyLoadedSearchScreens();
    if (w.which == -1)
        w.which = Number(order, kCyclicSection, "starting_number", 0.0) - 1;
    ++w.which;
    if (w.which > Number(order, kCyclicSection, "count", kDefaultCyclicCount)) {
        w.which = 1;
        w.set = w.set + 1 > kSetsInCycle ? 1 : w.set + 1;
    }
    int set = w.set;
    bool hasSet = false;
    const std::string location = Entry(order, kCyclicSection, w.which, set, hasSet);
    if (hasSet)
        w.set = set;
    SwitchToSearchScreen(location, w.set, false, false);
}
