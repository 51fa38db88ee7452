#pragma once
// ScoreRoll: how pending points count up into the score, one slice a tick.
// Each screen that earns points keeps its own step table as data (the
// search screen rolls faster at the end than the match-3 board) and its own
// tick gate, since each screen paces the roll by its own clock; the points
// themselves have one owner, the controller, which moves each slice.

#include <cstddef>

// Above `above` pending points a tick moves `slice` of them.
struct ScoreRollStep {
    int above;
    int slice;
};

// A screen's steps, largest threshold first; each threshold at least its
// slice, so that a slice never exceeds the points that wait.
struct ScoreRollTable {
    const ScoreRollStep* steps;
    std::size_t count;
};

template <std::size_t N> constexpr ScoreRollTable MakeScoreRollTable(const ScoreRollStep (&steps)[N])
{
    return ScoreRollTable{steps, N};
}

// The slice one tick moves: that of the first step whose threshold the
// pending points exceed, else all that is left; nothing when none is.
int ScoreRollSlice(int pending, const ScoreRollTable& table);

// One slice per tick: a tick is due once, and a restart makes the roll wait
// for the next tick after the one given (new points start counting a tick
// after they came).
class ScoreRollGate {
public:
    void Restart(unsigned int tick) { last = tick; }
    // True, once, for a tick other than the last one seen.
    bool Due(unsigned int tick)
    {
        if (tick == last)
            return false;
        last = tick;
        return true;
    }
    unsigned int LastTick() const { return last; }

private:
    unsigned int last = 0;
};
