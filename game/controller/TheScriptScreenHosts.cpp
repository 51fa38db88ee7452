// The controller as the host of the journal, map, jewel-board and match-3
// screens: the operations that are more than a forward (see TheScript.h).
#include <initializer_list>

#include "controller/MyFadeOutCastMemberImage.h"
#include "controller/TheGame.h"
#include "controller/TheScript.h"
#include "scene/Cast.h"
#include "screens/search/CSearchScreen.h"
#include "sprites/CastMemberImage.h"

namespace {

constexpr int kGoodWorkPriority = 10;

} // namespace

ConfigFile* TheScript::GetThemeSkin()
{
    // Null while there is no game, so a caller has to cope with having no skin.
    return game ? game->GetThemeConfig() : nullptr;
}

bool TheScript::IsCoveredByLoadingSplash()
{
    // The cast gives both pointers one type, which the braced list needs to compile. A splash that
    // is shown at alpha 0, as at the start of its fade-in, does not count as covering.
    for (CastMemberImage* splash : {static_cast<CastMemberImage*>(loadingSplash), loadingIndicator})
        if (splash && splash->IsVisible() && splash->GetAlpha() > 0)
            return true;
    return false;
}

CastMemberImage* TheScript::GetGoodWorkImage()
{
    // Made on the first call that finds a scene and kept from then on; without a scene the result
    // is null.
    if (!goodWorkImage && GetCast())
        goodWorkImage = new CastMemberImage(GetCast(), "img_goodwork", 0, 0, kGoodWorkPriority, false);
    return goodWorkImage;
}

void TheScript::HideGoodWorkImage()
{
    if (goodWorkImage)
        goodWorkImage->Hide();
}

bool TheScript::IsCachedSearchFinished(const std::string& location, int set, bool replay)
{
    auto cached = searchScreenCache.find(SearchKey(location, set, replay));
    // A search that is not in the cache counts as unfinished. The name is compared as well, so an
    // entry now holding another location is not taken for this one.
    return cached != searchScreenCache.end() && cached->second && cached->second->locationName == location &&
           cached->second->GetCluesCount() == 0;
}
