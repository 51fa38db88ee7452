#include "screens/search/CSearchScreenItem.h"

CSearchScreenItem::CSearchScreenItem(Cast* scene, const std::string& key, const std::string& itemId, int x,
                                     int y, int priority)
    : CSearchCastMemberBase(scene, key, itemId, x, y, priority)
{}

CSearchScreenItem::~CSearchScreenItem() = default;
