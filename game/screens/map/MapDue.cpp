// When the map screen next changes anything by itself, for the idle frame loop.
#include "scene/GameTime.h"
#include "screens/map/CMapScreen.h"
#include "screens/scarab/AI_ScarabMS.h"
#include "sprites/DueTime.h"
#include "state/ToolTipFlags.h"
#include "screens/ScreenHost.h"

unsigned int CMapScreen::NextDueTime(unsigned int now)
{
    unsigned int due = HostedDueTime(now);
    if (due == now || !screenHost->ToolTips().marketingDone)
        return now;
    // A map built for later (a game resumed elsewhere) or left for another
    // screen: its tips, unlocks and idle seconds wait until it is shown.
    if (!IsScreenActive())
        return due;
    const Uint32 ticks = GameTime::Ticks();
    // The tip and the unlock count the 50 ms ticks that frames see, so each
    // of those ticks gets its frame while they run.
    if (!(screenHost->ToolTips().Done(1) && screenHost->ToolTips().Completed(1)))
        due = duetime::Earlier(now, due, duetime::NextPeriod(now, ticks, kUnlockStepMs));
    if (unlockRunning)
        due = duetime::Earlier(now, due, duetime::NextPeriod(now, ticks, kUnlockStepMs));
    // The idle seconds that bring the beetle in.
    if (scarab)
        due = duetime::Earlier(now, due, duetime::NextPeriod(now, ticks, 1000));
    return due;
}
