// When the search screen and its own sprite kinds next change anything by
// themselves, for the idle frame loop.
#include "scene/GameTime.h"
#include "screens/search/ANIMPROPCastMemberImage.h"
#include "screens/search/CPenalizer.h"
#include "screens/search/CSearchScreen.h"
#include "screens/search/CSearchScreenLoadThread.h"
#include "sprites/DueTime.h"
#include "state/ToolTipFlags.h"
#include "state/PlayerCounters.h"
#include "screens/ScreenHost.h"

unsigned int CSearchScreen::NextDueTime(unsigned int now)
{
    unsigned int due = HostedDueTime(now);
    if (due == now || clickSuppression > 0 || (propQueue && !propQueue->Empty()))
        return now;
    const Uint32 ticks = GameTime::Ticks();
    // The splash, the score roll and the balloons count the ticks that
    // frames see: each of those ticks gets its frame while they run.
    if (splashActive)
        return duetime::Earlier(now, due, duetime::NextPeriod(now, ticks, 100));
    if (screenHost->Counters().pendingScore > 0)
        due = duetime::Earlier(now, due, duetime::NextPeriod(now, ticks, 50));
    const bool balloonsLeft =
        !(ToolTips().Done(3) && ToolTips().Done(5) && ToolTips().Done(6) && ToolTips().Done(24));
    if (ToolTips().On() && balloonsLeft && !winInProgress && NoToolTipsActive() && !ClockHeld())
        due = duetime::Earlier(now, due, BalloonDueTime(now, ticks));
    // The sense's sparkles while the pointer rests near a jewel; the rest of
    // its work follows the pointer, which wakes the loop anyway.
    if (senseActive && nearJewel && screenHost->Counters().zovorSenseLevel >= 1 && GetState() != kStateLost &&
        GetState() != kStateWon)
        due = duetime::Earlier(now, due, duetime::NextPeriod(now, ticks, Uint32(sensePeriod)));
    return due;
}

unsigned int CPenalizer::NextDueTime(unsigned int now)
{
    const unsigned int due = BaseDueTime(now);
    if (due == now || !active)
        return due;
    if (resync)
        return now;
    // The quiet time adds up the frames' spans; the quick clicks are
    // forgotten in the first frame after it reached the period.
    if (quietTime < Period())
        return duetime::Earlier(now, due, unsigned(lastFrameTime) + unsigned(Period() - quietTime));
    return quickClicks > 0 ? now : due;
}

unsigned int ANIMPROPCastMemberImage::NextDueTime(unsigned int now)
{
    // Its loop steps (forward, reversed or to a stop frame) come when the
    // picture's loop would step.
    return ImageDueTime(now);
}
