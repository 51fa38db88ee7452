#pragma once
// AI_ScarabMS: the map's scarab. It rests off screen (Park) and flies in to a
// pointer left idle (FlyInTo); the next pointer movement (MouseDown(0, 0,
// 1)) sends it off again, or parks it where it is while it still comes in
// from off the screen.
// Everything else is AI_Scarab's, with the rules of this screen's kind.

#include <string>

#include "screens/scarab/AI_Scarab.h"

class AI_ScarabMS : public AI_Scarab {
public:
    AI_ScarabMS(ScarabOwner* owner, int priority, const std::string& sheet, int x, int y)
        : AI_Scarab(owner, priority, sheet, x, y, ScarabKind::Map)
    {
        SetName("AI_ScarabMS");
    }
    ~AI_ScarabMS() override = default;
};
