/*
 * Creates an animated object from two files: the layout section supplies the id, and that id is
 * then the section looked up in items, with the layout's own values as fallback.
 */
#include "screens/search/CAnimationFactory.h"

#include "foundation/ConfigFile.h"
#include "screens/search/CSearchConfigFile.h"
#include "screens/search/CSearchScreen.h"
#include "screens/search/CSearchScreenAnimation.h"

void CAnimationFactory::Create()
{
    const std::string id = layout->Value(section, "id", "").Text();
    const std::string image = items->Value(id, "img", layout->Value(section, "img", "").Text()).Text();
    const FrPoint pos = items->ValueAsPoint(id, "pos", layout->ValueAsPoint(section, "pos", FrPoint(0, 0)));
    // Positions are relative to the scene: pos (10, 20) with offset (5, 0) places the object at
    // (15, 20).
    const FrPoint& offset = screen->GetSettings()->searchOffset;
    const int priority = screen->GetNextHighestPriority();
    CSearchScreenAnimation* object =
        new CSearchScreenAnimation(screen, image, pos.x + offset.x, pos.y + offset.y, priority, id, *items);
    screen->animations.push_back(object);
}
