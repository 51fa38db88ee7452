#include "shell/Tracker.h"

#include <ctime>
#include <utility>

namespace {

Tracker::SecondsSource& SecondsHook()
{
    static Tracker::SecondsSource source;
    return source;
}

} // namespace

Tracker::Tracker() : Debug("Tracker") {}

void Tracker::SetSecondsSource(SecondsSource source) { SecondsHook() = std::move(source); }

uint32_t Tracker::NowSeconds()
{
    const SecondsSource& source = SecondsHook();
    return source ? source() : static_cast<uint32_t>(std::time(nullptr));
}

bool Tracker::TrackerLevelPaused(bool paused)
{
    if (paused) {
        if (_paused)
            return false;
        _paused = true;
        _pauseStart = NowSeconds();
        return true;
    }
    if (!_paused)
        return false;
    _paused = false;
    const uint32_t now = NowSeconds();
    // A clock set back during the pause must not add a huge unsigned span.
    if (now > _pauseStart)
        _levelPausedTotal += now - _pauseStart;
    return true;
}
