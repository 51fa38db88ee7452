/*
 * Keeps the time account of the running level and turns it, with the player and session numbers,
 * into query strings that go out through the framework's web requests. TrackerLevelStart sets the
 * base values, TrackerLevelPaused adds up finished pauses, and TrackerLevelEnd reports both. The
 * start call therefore has to come first, or the report carries the values of an earlier level or
 * the initial zeros.
 */
#include "shell/Tracker.h"

#include <cstdio>
#include <vector>

#include "app/Framework.h"
#include "foundation/ConfigFilePlayers.h"
#include "foundation/StringUtils.h"
#include "scene/GameTime.h"
#include "shell/AppScript.h"
#include "shell/WebUpdater.h"

namespace {

// printf into a string of the needed size.
template <typename... Args> std::string Compose(const char* format, Args... args)
{
    // The first pass only measures. Its result leaves out the terminating zero, hence the extra
    // byte in the buffer, which the returned string drops again. An empty result or a format error
    // gives an empty string.
    const int size = std::snprintf(nullptr, 0, format, args...);
    if (size <= 0)
        return std::string();
    std::vector<char> buffer(static_cast<size_t>(size) + 1);
    std::snprintf(buffer.data(), buffer.size(), format, args...);
    return std::string(buffer.data(), static_cast<size_t>(size));
}

} // namespace

Tracker::Tracker(Framework* framework, AppScript* script) : _framework(framework), _script(script)
{
    SetName("Tracker");
}

int Tracker::NowSeconds()
{
    // The division drops the fraction: 1999 ms is second 1.
    return static_cast<int>(GameTime::Ticks() / 1000);
}

void Tracker::TrackerLevelStart(int beginScore, int beginLives)
{
    _pauseTotalSecs = 0;
    _beginScore = beginScore;
    _beginLives = beginLives;
    _levelStartSecs = NowSeconds();
}

bool Tracker::TrackerLevelPaused(bool paused)
{
    if (paused) {
        if (_paused)
            return false;
        _paused = true;
        _pauseStartSecs = NowSeconds();
        return true;
    }
    if (!_paused)
        return false;
    _paused = false;
    const int now = NowSeconds();
    // Only a later second counts, so the total can't shrink. A pause from second 12 to 15 adds 3;
    // one that begins and ends within the same second adds nothing.
    if (now > _pauseStartSecs)
        _pauseTotalSecs += now - _pauseStartSecs;
    // The end of a pause returns true as well: the result says that the state changed, not in
    // which direction.
    return true;
}

int Tracker::GetLevelTimeMinusPauses() const
{
    // A pause still running is not subtracted until it ends. With a start at 100, 15 paused
    // seconds and now 160, the result is 45.
    return NowSeconds() - _levelStartSecs - _pauseTotalSecs;
}

int Tracker::PlayerId() const
{
    // Looked up anew for each report, so it names the player current at that moment; 0 stands for
    // no script or no player list.
    ConfigFilePlayers* players = _script ? _script->GetPlayers() : nullptr;
    return players ? players->GetCurrentPlayerId() : 0;
}

int Tracker::SessionId() const
{
    return _framework ? _framework->GetSessionId() : 0;
}

// The encoded strings are temporaries that live until the whole Compose call is over, so their
// c_str() pointers stay valid while it formats.
std::string Tracker::StartGameQuery(const std::string& var) const
{
    // The texts may hold blanks and marks that a request cannot carry.
    return Compose("cmd=startgame&id=%d&session=%d&time=%d&name=%s&var=%s&ver=%s&api=1", PlayerId(),
                   SessionId(), NowSeconds(), StringUtils::URLEncode(Debug::GetProductName()).c_str(),
                   StringUtils::URLEncode(var).c_str(),
                   StringUtils::URLEncode(Debug::GetProductVersion()).c_str());
}

std::string Tracker::LevelEndQuery(int level, int escore, int elives, int endcause, int prevtime,
                                   const int misc[10]) const
{
    // The arguments must follow the order of the placeholders: all are %d, so two swapped values
    // would still compile and be sent under each other's key. The span from btime to etime
    // includes pauses, whose finished seconds go separately as pausetime.
    return Compose(
        "cmd=endlevel&id=%d&session=%d&level=%d&btime=%d&etime=%d&bscore=%d&escore=%d&blives=%d"
        "&elives=%d&endcause=%d&prevtime=%d&pausetime=%d&misc1=%d&misc2=%d&misc3=%d&misc4=%d&misc5=%d"
        "&misc6=%d&misc7=%d&misc8=%d&misc9=%d&misc10=%d",
        PlayerId(), SessionId(), level, _levelStartSecs, NowSeconds(), _beginScore, escore, _beginLives,
        elives, endcause, prevtime, _pauseTotalSecs, misc[0], misc[1], misc[2], misc[3], misc[4], misc[5],
        misc[6], misc[7], misc[8], misc[9]);
}

void Tracker::Send(const std::string& query)
{
    // This measures the query alone; WebUpdater::BuildRequest checks again with the path and the
    // rest of the request line counted in.
    if (query.size() > WebUpdater::kMaxRequest) {
        DebugVar2(-1, "tracking report not sent: %d characters is too long", static_cast<int>(query.size()));
        return;
    }
    // Without a framework the report is dropped silently.
    if (_framework)
        _framework->CreateNewWebUpdater(3, query, "", "");
}

void Tracker::TrackerStartGame(const std::string& var)
{
    Send(StartGameQuery(var));
}

void Tracker::TrackerLevelEnd(int level, int escore, int elives, int endcause, int prevtime, int misc1,
                              int misc2, int misc3, int misc4, int misc5, int misc6, int misc7, int misc8,
                              int misc9, int misc10)
{
    // misc1 lands in misc[0], and LevelEndQuery writes that element back out under the key misc1.
    const int misc[10] = {misc1, misc2, misc3, misc4, misc5, misc6, misc7, misc8, misc9, misc10};
    Send(LevelEndQuery(level, escore, elives, endcause, prevtime, misc));
}
