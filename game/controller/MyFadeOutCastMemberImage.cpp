/*
 * Passes each alpha change of a picture on to its controller and works out how long a running fade
 * still has.
 */
#include "controller/MyFadeOutCastMemberImage.h"

#include "controller/TheScript.h"

MyFadeOutCastMemberImage::MyFadeOutCastMemberImage(TheScript* owner, int priority,
                                                   const std::string& imageKey, int x, int y)
    : CastMemberImage(owner ? owner->GetCast() : nullptr, imageKey, x, y, priority, false), controller(owner)
{
    SetName("MyFadeOutCastMemberImage");
}

MyFadeOutCastMemberImage::~MyFadeOutCastMemberImage() = default;

void MyFadeOutCastMemberImage::OnAlpha(int alpha)
{
    CastMemberImage::OnAlpha(alpha);
    if (controller)
        controller->LoadingSplashAlpha(alpha);
}

unsigned int MyFadeOutCastMemberImage::FadeMsLeft() const
{
    if (!_fadingIn && !_fadingOut)
        return 0;
    // A fade begun at 1000 for 500 ms has 300 left at step time 1200. Past 1500 the comparison
    // yields 0, where the unsigned subtraction would wrap to a huge wait.
    const unsigned int end = _fadeStart + _fadeDuration;
    return end > StepTime() ? end - StepTime() : 0;
}
