// Helpers of the heads-up display's widgets (see HudSprite.h).
#include "hud/HudSprite.h"

#include "scene/Cast.h"
#include "sprites/CastMember.h"

namespace hud {

void ReleaseSprite(CastMember* sprite)
{
    if (!sprite)
        return;
    if (Cast* scene = sprite->GetCast())
        scene->SafeDelete(sprite);
    else
        delete sprite;
}

} // namespace hud
