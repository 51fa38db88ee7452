#pragma once
// ScreenTransitionCrossFade: blends the old picture into the new one. At the
// start the picture just painted (the old screen) is copied into the
// manager's fade layer and the new image becomes the scene's background;
// while the master alpha falls from 255 to 0 the layer is drawn as the old
// picture at the master alpha over the new one at 255 minus it. At the end
// the layer is black and transparent again and the scene shows the new
// background unfaded. Owns nothing (see ScreenTransition).

#include "scene/ScreenTransition.h"

class ScreenTransitionCrossFade : public ScreenTransition {
public:
    ScreenTransitionCrossFade(AnimationManager* manager, Image* image, int ms, CueListener* listener);
    ~ScreenTransitionCrossFade() override = default;

    void TransitionBegin() override;
    void DoIt(Canvas* canvas, Rectangle* rect) override;
    void TransitionEnded() override;
};
