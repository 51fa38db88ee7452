// The slices of a score roll (see ScoreRoll.h).
#include "state/ScoreRoll.h"

int ScoreRollSlice(int pending, const ScoreRollTable& table)
{
    if (pending <= 0)
        return 0;
    for (std::size_t i = 0; i < table.count; ++i)
        if (pending > table.steps[i].above)
            return table.steps[i].slice;
    return pending;
}
