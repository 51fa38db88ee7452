#pragma once
// AI_ScarabZL: the match-3 screen's scarab. It waits parked below the board and,
// when a gold coin falls, climbs off the top (CarryCoinAway), catching the
// coin on its way (CatchCoinAt); it never lands, and after a click flight it
// ignores clicks until the next board (ResetForBoard).
// Everything else is AI_Scarab's, with the rules of this screen's kind.

#include <string>

#include "screens/scarab/AI_Scarab.h"

class AI_ScarabZL : public AI_Scarab {
public:
    AI_ScarabZL(ScarabOwner* owner, int priority, const std::string& sheet, int x, int y)
        : AI_Scarab(owner, priority, sheet, x, y, ScarabKind::Match3)
    {
        SetName("AI_ScarabZL");
    }
    ~AI_ScarabZL() override = default;
};
