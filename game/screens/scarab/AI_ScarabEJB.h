#pragma once
// AI_ScarabEJB: the jewel board's scarab. It sits on a square until a click on
// its picture, a dropped jewel or a square turning gold under it sends it
// off; it lands parked where its flight ends, and the screen may seat it
// again once its flight sound is stopped (StopFlightSound).
// Everything else is AI_Scarab's, with the rules of this screen's kind.

#include <string>

#include "screens/scarab/AI_Scarab.h"

class AI_ScarabEJB : public AI_Scarab {
public:
    AI_ScarabEJB(ScarabOwner* owner, int priority, const std::string& sheet, int x, int y)
        : AI_Scarab(owner, priority, sheet, x, y, ScarabKind::JewelBoard)
    {
        SetName("AI_ScarabEJB");
    }
    ~AI_ScarabEJB() override = default;
};
