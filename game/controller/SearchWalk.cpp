// SearchWalk: the steps of the developer's walk (see SearchWalk.h).
#include "controller/SearchWalk.h"

#include <cstdio>
#include <cstdlib>

#include "foundation/ConfigFile.h"
#include "foundation/MultiType.h"

namespace {

const char* const kOrderSection = "GameStateDiagnosticsOrder";
const char* const kCyclicSection = "HackedSearchOrder";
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
    // The base camp's own name comes from [Defines], with a literal as the last resort, so a
    // missing entry still leads to a location.
    const std::string baseCamp = std::string(file.Value("Defines", "BaseCamp", "BaseCamp"));
    char key[32];
    std::snprintf(key, sizeof(key), "search_%03d", number);
    const std::string value = std::string(file.Value(section, key, baseCamp));
    const size_t colon = value.find(':');
    hasSet = colon != std::string::npos;
    if (!hasSet)
        return value;
    // "attic:3" gives the location "attic" and set 3; without digits after the colon strtol gives
    // 0. An entry without a colon leaves the caller's set as it was.
    set = static_cast<int>(std::strtol(value.c_str() + colon + 1, nullptr, 10));
    return value.substr(0, colon);
}

} // namespace

SearchWalk::Step SearchWalk::Next(int walk)
{
    ConfigFile order(orderFile);
    order.AllowFlushes(false);
    if (walk == kOrderedWalk && !_doneAll)
        return OrderedStep(order);
    // True for one call only: the first ordered call after the list has run out. Calls for another
    // kind of walk leave the report pending.
    const bool report = walk == kOrderedWalk && !_written;
    _written = _written || report;
    Step step = CyclicStep(order);
    step.writeFinalReport = report;
    return step;
}

SearchWalk::Step SearchWalk::OrderedStep(ConfigFile& order)
{
    const bool first = !_started;
    if (first) {
        _started = true;
        const int count = Number(order, kOrderSection, "count", 1.0);
        const int start = Number(order, kOrderSection, "starting_number", 1.0);
        const int repeat = Number(order, kOrderSection, "repeat", 1.0);
        // "count" is the last entry number, not an amount: starting_number 3 with count 5 queues
        // entries 3, 4 and 5.
        for (int i = start; i <= count; ++i) {
            int set = 1;
            bool hasSet = false;
            const std::string location = Entry(order, kOrderSection, i, set, hasSet);
            for (int r = 0; r < repeat; ++r)
                _order.emplace_back(location, hasSet ? set : 1);
        }
        // Happens when starting_number lies above count or repeat is below 1. The diagnostics
        // still start here, and the final report falls to the next ordered call.
        if (_order.empty()) {
            _doneAll = true;
            Step step = CyclicStep(order);
            step.startDiagnostics = true;
            return step;
        }
    }
    Step step;
    step.location = _order.front().first;
    step.set = _order.front().second;
    step.startDiagnostics = first;
    _order.pop_front();
    // Set while the last entry is being handed out, so the report comes with the following step
    // and not with this one.
    if (_order.empty())
        _doneAll = true;
    return step;
}

SearchWalk::Step SearchWalk::CyclicStep(ConfigFile& order)
{
    // -1 means the cycle has not begun. One is taken off because the increment below runs on this
    // first call too.
    if (_which == -1)
        _which = Number(order, kCyclicSection, "starting_number", 0.0) - 1;
    ++_which;
    // With a count of 22, entry 22 is followed by entry 1 of the next set; after set 4 comes set
    // 1.
    if (_which > Number(order, kCyclicSection, "count", kDefaultCyclicCount)) {
        _which = 1;
        _set = _set + 1 > kSetsInCycle ? 1 : _set + 1;
    }
    Step step;
    bool hasSet = false;
    step.set = _set;
    step.location = Entry(order, kCyclicSection, _which, step.set, hasSet);
    // A set named by an entry also holds for the entries after it, until one names another or the
    // cycle wraps.
    if (hasSet)
        _set = step.set;
    return step;
}
