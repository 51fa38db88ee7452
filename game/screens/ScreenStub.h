#pragma once
// The placeholder picture of a screen whose own work has not arrived: one
// full-screen button on the screen's hosted scene, showing the screen's
// registry picture, whose click reaches the screen's ButtonClicked. Used by
// the screens' minimal bodies only.

#include <string>

class CastMemberImage;
class CMTarsiScreen;

namespace screenstub {

// The id the placeholder's clicks carry.
constexpr int kStubButtonId = 9001;

// Makes the placeholder on the screen's hosted scene; the scene owns it.
CastMemberImage* MakePicture(CMTarsiScreen* screen, const std::string& imageKey);

} // namespace screenstub
