/*
 * Builds one findable item from its layout section and hands it to the screen. The layout file
 * gives the id and position, and the id then names the section of the items file that decides
 * between a registry image and a picture loaded from a file. Both ways end in the same flagging
 * and registration.
 */
#include "screens/search/CSimpleItemFactory.h"

#include "foundation/ConfigFile.h"
#include "media/Canvas.h"
#include "media/Image.h"
#include "screens/search/CSearchConfigFile.h"
#include "screens/search/CSearchScreen.h"
#include "screens/search/CSearchScreenItem.h"

CSimpleItemFactory::CSimpleItemFactory(CSearchScreen* owner, const std::string& objectSection,
                                       ConfigFile& namesFile, ConfigFile& layoutFile, ConfigFile& itemsFile,
                                       bool isJewel, bool isCoin)
    : CSearchItemFactory(owner, objectSection, namesFile, layoutFile, itemsFile), jewel(isJewel), coin(isCoin)
{}

void CSimpleItemFactory::Create()
{
    const std::string id = layout->Value(section, "id", "").Text();
    const FrPoint pos = layout->ValueAsPoint(section, "pos", FrPoint(0, 0));
    // Layout positions are relative to this offset: a pos of (100, 50) with an offset of (20, 8)
    // lands at (120, 58).
    const FrPoint& offset = screen->GetSettings()->searchOffset;
    const std::string animation = items->Value(id, "animation", "").Text();
    CSearchScreenItem* item = nullptr;
    if (!animation.empty()) {
        const std::string image = items->Value(id, "img", "").Text();
        // An animated item marked special isn't made here. Leaving before GetNextHighestPriority
        // means that it uses up no priority.
        if (!items->Value(id, "special", "").Text().empty())
            return;
        const int priority = screen->GetNextHighestPriority();
        item = new CSearchScreenItem(screen, image, pos.x + offset.x, pos.y + offset.y, priority, id, *items);
    } else {
        const std::string path =
            screen->ResolveToUsableFilename(layout->Value(section, "img", "").Text(), false);
        Canvas* canvas = new Canvas(path, Canvas::Format32Alpha());
        Image* image = new Image(canvas);
        image->ForceCanvasDelete();
        const int priority = screen->GetNextHighestPriority();
        item = new CSearchScreenItem(screen, image, pos.x + offset.x, pos.y + offset.y, priority, id, *items,
                                     true);
    }
    // Both flags are set before the hand-over, as the screen files items by kind.
    item->SetIsZovor(jewel);
    item->SetIsCoin(coin);
    screen->AddSearchItem(item, *names);
}
