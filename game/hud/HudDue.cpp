// When the left panel's clock and counters next change what they show, so
// that the idle frame loop sleeps until then.
#include <algorithm>

#include "hud/CCommonDonationBox.h"
#include "hud/CCommonGameTimer.h"
#include "hud/HudHost.h"
#include "sprites/DueTime.h"

unsigned int CCommonGameTimer::NextDueTime(unsigned int now)
{
    const unsigned int due = BaseDueTime(now);
    if (due == now || resync || animRemaining > 0)
        return now;
    if (!OnTimedScreen())
        return due;
    const bool noToolTips = host->NoToolTipsUp();
    if (running && !stopped && noToolTips) {
        if (!timePool)
            return now;
        // The time runs down by the frames' spans; the digits change when it
        // crosses a whole second (the last one is the time-up).
        const int left = GetTimeRemained();
        unsigned int when =
            duetime::Earlier(now, due, lastTime + static_cast<unsigned int>(left % 1000) + 1u);
        // A roll steps in the first frame past each step's span and, before
        // its first step, past its delay.
        if (rolling) {
            unsigned int step = lastRollStep + static_cast<unsigned int>(kRollStepMs) + 1u;
            if (!jumped)
                step = std::max(step, rollStart + 1u);
            when = duetime::Earlier(now, when, step);
        }
        return when;
    }
    // A tool-tip that came up meanwhile stops the roll in the next frame.
    return active && !noToolTips ? now : due;
}

unsigned int CCommonDonationBox::NextDueTime(unsigned int now)
{
    return animRemaining > 0 ? now : BaseDueTime(now);
}
