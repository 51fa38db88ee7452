#pragma once
// MenuTitles: the main menu's title images: the logo, its frame, the Play
// button's glow and the two title animations, which loop. Made once in the
// menu scene, each named after its picture; they belong to their scene, and
// leave it (deleted on the way out) when released. Main thread only.

#include "foundation/FrPoint.h"

class Cast;
class CastMemberImage;

struct MenuTitles {
    // The images still missing, in the scene; the logo at that place.
    void Create(Cast* scene, FrPoint logo);
    void Release();

    CastMemberImage* titleFrame = nullptr;
    CastMemberImage* titlePlayGlow = nullptr;
    CastMemberImage* titleImage = nullptr;
    CastMemberImage* titleSmallAnim = nullptr;
    CastMemberImage* titleLargeAnim = nullptr;
};
