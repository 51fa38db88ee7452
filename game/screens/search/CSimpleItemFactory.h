#pragma once
// CSimpleItemFactory: builds one findable item (clue item, jewel or coin):
// a scripted item showing a registry image when its items.cfg section names
// an animation, else an item showing its picture from the location folder.
// The item is registered with the screen (clue list, jewel or coin lists).

#include "screens/search/CSearchItemFactory.h"

class CSimpleItemFactory : public CSearchItemFactory {
public:
    CSimpleItemFactory(CSearchScreen* screen, const std::string& section, ConfigFile& names,
                       ConfigFile& layout, ConfigFile& items, bool jewel, bool coin);
    ~CSimpleItemFactory() override = default;

    void Create() override;

private:
    bool jewel;
    bool coin;
};
