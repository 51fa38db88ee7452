/*
 * Builds a scene sprite that ignores interaction, names itself after its config section and starts
 * its animation script during construction.
 */
#include "screens/search/CSearchScreenAnimation.h"

CSearchScreenAnimation::CSearchScreenAnimation(CSearchScreen* owner, const std::string& imageKey, int x,
                                               int y, int priority, const std::string& section,
                                               ConfigFile& file)
    : CSearchCastMemberBase(owner, imageKey, x, y, priority, section, file)
{
    SetName("Search.Anim:{id:" + section + "}");
    SetInteractionEnable(false);
    LoadAnimationNow(section, file);
    // The pointer stays null for a section without a script.
    if (animationScript)
        ContinueAnimation(animationScript, nullptr, 0, 1);
}
