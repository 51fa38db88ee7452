#pragma once
// One way to start the real framework (or the whole game) headless for a
// test: the dummy drivers, the assembled resources folder as the working
// folder, a temporary user folder with the [game] settings of the test, and
// game time on the shared fake clock (input keeps SDL's clock), stepped by
// the fixture in frames. A script double records the states it enters and
// the tick of each through StateRecord.

#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "FakeClock.h"
#include "TestSupport.h"
#include "app/Framework.h"
#include "platform/Platform.h"

namespace testsupport {

// The states a script double entered, each with the game tick it ran at.
class StateRecord {
public:
    void Note(int state) { states.push_back({state, GameTicks()}); }

    // The tick at which the nth arrival in a state ran; 0 when it did not.
    Uint32 TickOf(int state, int nth = 1) const
    {
        for (const auto& entry : states)
            if (entry.first == state && --nth == 0)
                return entry.second;
        return 0;
    }
    int Count(int state) const
    {
        int count = 0;
        for (const auto& entry : states)
            count += entry.first == state ? 1 : 0;
        return count;
    }
    std::vector<int> StatesFrom(size_t index) const
    {
        std::vector<int> result;
        for (size_t i = index; i < states.size(); ++i)
            result.push_back(states[i].first);
        return result;
    }

    std::vector<std::pair<int, Uint32>> states;
};

// ScriptT: the script double the fixture's frames are judged by (its state
// and its next state).
template <class ScriptT> class HeadlessStart : public ::testing::Test {
protected:
    static constexpr Uint32 kStartTicks = 100000;

    void SetUp() override
    {
        UseDummyDrivers();
        _cwd.reset(new ScopedChdir(ResourcesDir()));
        // Presses, clicks and the sprites' own timing (the match-3 board's
        // sequences time themselves on the input clock) read the game's
        // counter: nothing of a started game runs on real time.
        _clock.reset(new ScopedFakeClock(kStartTicks));
    }
    // After the fixture has deleted what it started.
    void TearDown() override
    {
        Framework::ExitChecks();
        _clock.reset();
        _cwd.reset();
    }

    // The [game] settings the next start reads.
    static void WriteSettings(const std::string& settings)
    {
        WriteFile(platform::GetApplicationSupportFolder() + "game.cfg", "[game]\n" + settings);
    }

    // One pass of the main loop at the current tick.
    virtual void Frame() = 0;
    // Frames of 10 ms (or of the step given) for that long. Work handed to
    // a worker ends within the frame that handed it over: on the driven
    // clock the frame loop waits for it.
    void Run(Uint32 ms, Uint32 step = 10)
    {
        for (Uint32 t = 0; t < ms; t += step) {
            GameTicks() += step;
            Frame();
        }
    }
    bool Resting(int state) const { return _script->GetState() == state && _script->GetNextState() == -1; }
    // Frames until the script rests in the state (at most maxMs); true when it did.
    bool RunUntil(int state, Uint32 maxMs = 20000)
    {
        for (Uint32 t = 0; t < maxMs && !Resting(state); t += 10)
            Run(10);
        return Resting(state);
    }
    // Frames until the script has entered the state once (at most maxMs).
    bool RunUntilEntered(int state, Uint32 maxMs = 20000)
    {
        for (Uint32 t = 0; t < maxMs && _script->Count(state) == 0; t += 10)
            Run(10);
        return _script->Count(state) > 0;
    }

    TempUserFolder _user;
    std::unique_ptr<ScopedChdir> _cwd;
    std::unique_ptr<ScopedFakeClock> _clock;
    ScopedWholePushes _wholePushes;
    ScriptT* _script = nullptr; // the fixture's script double
};

} // namespace testsupport
