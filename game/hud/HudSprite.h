#pragma once
// Helpers of the heads-up display's widgets for the sprites they make.

class CastMember;

namespace hud {

// Lets go of a sprite a widget made: a sprite listed in its scene leaves it
// and is deleted at the end of the cycle; one in no scene is deleted now.
// Null is ignored.
void ReleaseSprite(CastMember* sprite);

} // namespace hud
