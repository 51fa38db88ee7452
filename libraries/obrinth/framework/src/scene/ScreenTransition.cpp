/*
 * Carries the settings of one picture change and swaps the scene's background when asked. Both
 * background operations reach the scene through the manager and do nothing when either is missing.
 * The delete flag must be set before them, since it decides whether the old image goes. Nothing is
 * scheduled until Start hands the object to the manager.
 */
#include "scene/ScreenTransition.h"

#include "scene/AnimationManager.h"
#include "scene/Cast.h"
#include "media/Image.h"
#include "scene/TimeTransform.h"

ScreenTransition::ScreenTransition(AnimationManager* manager, Image* image, int ms, CueListener* listener)
    : _manager(manager), _image(image), _time(ms), _listener(listener)
{}

void ScreenTransition::DeletePrevBackgroundImage()
{
    _deletePrevBackground = true;
}

void ScreenTransition::SetBackgroundImage(Image* image)
{
    Cast* scene = _manager ? _manager->GetCast() : nullptr;
    if (!scene)
        return;
    // The old pointer is fetched before the swap and deleted after it, once the scene has its new
    // image. Setting the current background again deletes nothing, as that image stays in use.
    Image* previous = scene->GetBackground();
    scene->SetBackground(image);
    if (_deletePrevBackground && previous && previous != image)
        delete previous;
}

void ScreenTransition::DeletePrevBackgroundImageNow()
{
    if (!_deletePrevBackground || !_manager || !_manager->GetCast())
        return;
    // Through the scene, so that it does not keep a pointer to the deleted
    // image.
    _manager->GetCast()->DeleteBackground();
}

void ScreenTransition::SetTimeTransform(int kind, float multiplier)
{
    _timeTransform = kind;
    _multiplier = multiplier;
    switch (kind) {
    case kTimeTransformStartEndSlow:
        _easingTable = startEndSlow;
        break;
    case kTimeTransformRattleEnd1:
        _easingTable = slowStartRattleEnd1;
        _tableEndIndex = 90;
        break;
    case kTimeTransformRattleEnd2:
        _easingTable = slowStartRattleEnd2;
        _tableEndIndex = 83;
        break;
    case kTimeTransformRattleEnd3:
        _easingTable = slowStartRattleEnd3;
        _tableEndIndex = 50;
        break;
    case kTimeTransformOvershoot:
        _easingTable = overshoot;
        _tableEndIndex = 90;
        break;
    default:
        _easingTable = nullptr;
        break;
    }
}

void ScreenTransition::Start()
{
    if (_manager)
        _manager->ScheduleScreenTransition(this);
}
