/*
 * Builds a clickable picture on a screen's cast, with the stub id and the screen as its button
 * listener, or returns null when there is no cast.
 */
#include "screens/ScreenStub.h"

#include "screens/CMTarsiScreen.h"
#include "sprites/CastMemberImage.h"

namespace screenstub {

CastMemberImage* MakePicture(CMTarsiScreen* screen, const std::string& imageKey)
{
    Cast* scene = screen->GetScreenCast();
    if (!scene)
        return nullptr;
    CastMemberImage* picture = new CastMemberImage(scene, imageKey, 0, 0, 500, false);
    picture->SetID(kStubButtonId);
    picture->SetButtonListener(screen);
    picture->SetName(imageKey);
    picture->Show();
    return picture;
}

} // namespace screenstub
